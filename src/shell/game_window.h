// What the game asks of the window it runs in: the picture it draws on, the
// frame timer, the simulation timer whose interval is one step's length, the
// title menu's timer it starts and stops, and the window whose timers a pause
// holds together.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms.h"

struct GameWindow {
  TForm& form;
  TImage& image;
  TTimer& painting;
  TTimer& simulation;
  TTimer& menu;

  TCanvas& Canvas() const { return image.Canvas(); }
  // The time one simulation step stands for: the timer's interval as the
  // platform's resolution lets it tick.
  int64_t StepMs() const { return simulation.EffectiveInterval(); }
  // Every timer of the window held, or let go on the counts they had.
  bool Paused() const { return form.TimersSuspended(); }
  void Pause() const { form.SuspendTimers(); }
  void Resume() const { form.ResumeTimers(); }
};

// A game in a window of the platform's own, with the four timers of the
// game's window and their intervals but none of its handlers: for tests and
// benchmarks that call the game's handlers themselves, one at a time.
#pragma once

#include "platform/forms.h"
#include "shell/game.h"

struct BareGame {
  BareGame() {
    form.SetClientWidth(320);
    form.SetClientHeight(240);
    painting.SetInterval(50);
    simulation.SetInterval(1);
    menu.SetInterval(50);
    clock.SetInterval(100);
  }

  TForm form;
  TImage image{&form};
  TTimer painting{&form};
  TTimer simulation{&form};
  TTimer menu{&form};
  TTimer clock{&form};
  Game game{GameWindow{form, image, painting, simulation, menu}};
};

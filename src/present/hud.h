// The head-up display: energy bar, race clock, gap to the rival with its sign,
// place, lap counter, previous and current lap times, speedometer and needle.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "shell/catalogue.h"
#include "race/game_state.h"

// Draws the display as the last layer of a race frame. Empty clock and gap texts
// are shown, and stored, as zeros. Raises EConvertError for a character in a
// shown text that is not a decimal digit.
void DrawHud(TCanvas& canvas, GameState& state, const Catalogue& pictures);

// The needle's tip for a travel factor: 50 pixels from the corner at 1/256 turns.
struct NeedleTip {
  int x, y;
};
NeedleTip NeedleTipFor(int32_t stride);

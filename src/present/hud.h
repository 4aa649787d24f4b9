// The head-up display: energy bar, race clock, gap to the rival with its sign,
// place, lap counter, previous and current lap times, speedometer and needle.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "present/catalogue.h"
#include "race/game_state.h"

// The display's own writes to the game state, before a race frame is drawn:
// empty clock and gap texts become zeros (and keep them), and DigitX, the
// glyph cursor, moves to where this frame's digit rows leave it: 0 when every
// row is drawn whole, else the place of the glyph that stops the frame.
// Returns the cursor the first row starts at: where the last frame left it.
int32_t SettleHud(GameState& state);

// Draws the display as the last layer of a race frame, its first digit row
// from the cursor SettleHud returned. Raises EConvertError for a character in
// a shown text that is not a decimal digit.
void DrawHud(TCanvas& canvas, const GameState& state, const Catalogue& pictures, int32_t cursor);

// The needle's direction for a travel factor, in 1/256 turns from straight
// down (0) towards the right: a quarter turn (64) points along the top edge.
int32_t NeedleStepFor(int32_t stride);

// The needle's tip for a travel factor: 50 pixels from the corner at 1/256 turns.
struct NeedleTip {
  int x, y;
};
NeedleTip NeedleTipFor(int32_t stride);

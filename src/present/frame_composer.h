// The frame composer: a frame is a function of the game state and the
// pictures. Before it is composed, the frame makes its own few writes to the
// state (PrepareFrame); the composing itself only reads.
#pragma once

#include <cstdint>
#include <span>

#include "platform/canvas.h"
#include "present/catalogue.h"
#include "present/ghost_view.h"
#include "race/game_state.h"
#include "world/dib256.h"
#include "world/track_maps.h"

// SkyScroll brought toward -320 .. 0 by at most one correction each way.
int32_t SkyScrollInRange(int32_t scroll);

// What PrepareFrame hands on to the composing.
struct FramePrep {
  int32_t hudCursor = 0;  // where the display's first digit row starts
};

// The frame's writes to the game state, in the order the frame has always
// made them: the probes sampled and the camera wrapped onto the map (the
// ground), the sky's scroll brought into range, and in a race the head-up
// display's texts and glyph cursor (SettleHud).
FramePrep PrepareFrame(GameState& state, const TrackMaps& maps);

// Composes the frame back to front on the canvas: the ground cast into the
// palette buffer and copied over the whole surface, the scrolling sky, the
// title and menu buttons the flags ask for, and in a race the ghosts (none
// unless the player asks for them), the vehicle (or its explosion) and the
// head-up display. Raises the display's conversion error
// where a shown text holds a foreign character; what is drawn by then stays.
void ComposeFrame(TCanvas& canvas, TDIB256& dib, const GameState& state, const Catalogue& pictures,
                  const TrackMaps& maps, const FramePrep& prep, std::span<const GhostDraw> ghosts = {});

// The title menu's readout in the window caption.
#pragma once

#include <cstdint>
#include <string>

// "  A: <Angle> T:  X: <PosX> Y: <PosY> G: <MenuPhase>": the camera as the menu
// tick finds it. " T: " is followed directly by " X: ", with no value between.
std::string MenuCaption(int32_t angle, int32_t x, int32_t y, int32_t phase);

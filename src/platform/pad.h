// The game's pad controls: the buttons and directions of a gamepad that mean
// something to the game, each pressed or released. The window back-end turns
// the analog stick and triggers into these digital controls, with their dead
// zone, and translates its own identifiers into them through one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class PadControl : uint8_t {
  A,
  B,
  Start,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  ShoulderLeft,
  ShoulderRight,
  StickLeft,  // the left stick pushed left past its dead zone
  StickRight,
  StickUp,
  StickDown,
  TriggerLeft,  // the left trigger pulled past its threshold
  TriggerRight,
  Back,  // Back, also called Select or View
  Y,     // the top face button (Y on an Xbox pad, the triangle on a PlayStation one)
};

constexpr int kPadControlCount = int(PadControl::Y) + 1;

// Full deflection of a stick or trigger as the back-end measures it.
constexpr int kPadAxisMax = 32767;
// A stick direction or trigger counts as pressed from a third of its full
// deflection on, and as released again only below a quarter: the gap keeps a
// stick resting near the edge of the dead zone from chattering.
constexpr int kPadPressAt = kPadAxisMax / 3;
constexpr int kPadReleaseBelow = kPadAxisMax / 4;

// The name a journal writes for a control ("A", "DpadUp", "TriggerRight"), and
// the control of a name (exactly as written), if there is one.
std::string_view PadControlName(PadControl control);
std::optional<PadControl> PadControlFromName(std::string_view name);

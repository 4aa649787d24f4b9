// The names of the pad controls in journals.
#include "platform/pad.h"

#include <array>

namespace {

// Indexed by the enumerator's value, so the order must match PadControl exactly.
constexpr std::array<std::string_view, kPadControlCount> kNames = {
    "A",          "B",         "Start",        "DpadUp",        "DpadDown",
    "DpadLeft",   "DpadRight", "ShoulderLeft", "ShoulderRight", "StickLeft",
    "StickRight", "StickUp",   "StickDown",    "TriggerLeft",   "TriggerRight",
    "Back",       "Y",
};

}  // namespace

std::string_view PadControlName(PadControl control) { return kNames[size_t(control)]; }

std::optional<PadControl> PadControlFromName(std::string_view name) {
  // The index found is the control's value; the comparison is case-sensitive, and an unknown name
  // gives nullopt.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return PadControl(i);
  return std::nullopt;
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace forms {

// The number fields read as the settings file does.
using platform::ReadNumber;

// "Es sind nur Zahlen zwischen <min> und <max> erlaubt."
std::string RangeMessage(int32_t min, int32_t max);

// What a range edit accepts on OK: a number (as ReadNumber reads it) within
// min..max.
bool NumberInRange(std::string_view text, int32_t min, int32_t max);

inline constexpr char kInputErrorCaption[] = "Eingabefehler";

}  // namespace forms

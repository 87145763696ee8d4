#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

// Reads a whole number as the number fields take it: leading blanks, an
// optional "+" or "-", then decimal digits or "$" and hexadecimal digits
// (either case), and nothing after them. Empty, a sign alone, any other
// character (a trailing blank too) or a value outside the signed 32-bit range
// give nothing.
std::optional<int32_t> ReadNumber(std::string_view text);

// "Es sind nur Zahlen zwischen <min> und <max> erlaubt."
std::string RangeMessage(int32_t min, int32_t max);

inline constexpr char kInputErrorCaption[] = "Eingabefehler";

}  // namespace dialogs

/*
 * Words the refusal for a number out of range and tests typed text against inclusive bounds; text
 * that yields no number fails.
 */
#include "forms/numbertext.h"

namespace forms {

std::string RangeMessage(int32_t min, int32_t max) {
  return "Es sind nur Zahlen zwischen " + std::to_string(min) + " und " + std::to_string(max) +
         " erlaubt.";
}

bool NumberInRange(std::string_view text, int32_t min, int32_t max) {
  const std::optional<int32_t> value = ReadNumber(text.substr(0, 128));
  return value && min <= *value && *value <= max;
}

}  // namespace forms

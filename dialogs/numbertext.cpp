/*
 * Builds the German range error text, writing both limits as plain decimals.
 */
#include "dialogs/numbertext.h"

namespace dialogs {

std::string RangeMessage(int32_t min, int32_t max) {
  return "Es sind nur Zahlen zwischen " + std::to_string(min) + " und " + std::to_string(max) +
         " erlaubt.";
}

}  // namespace dialogs

#pragma once

#include <cstdint>

namespace platform {

// One scroll bar's range and value in a record, three signed 16-bit words.
struct ScrollBarData {
  int16_t Low;
  int16_t High;
  int16_t Position;
};

}  // namespace platform

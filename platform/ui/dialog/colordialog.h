#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/draw/gdi.h"

namespace platform {

class Window;

// Flags of the colour dialog's record, by their old numbers.
enum : uint32_t {
  CC_RGBINIT = 0x0001,          // preselect Color
  CC_FULLOPEN = 0x0002,         // Qt's dialog is always the full one
  CC_PREVENTFULLOPEN = 0x0004,  // no custom colours can be defined in it
};

inline constexpr int kCustomColorCount = 16;
using CustomColorArray = std::array<COLORREF, kCustomColorCount>;

// What the colour dialog is opened with, and what it gives back.
struct ChooseColorRecord {
  const Window* Owner = nullptr;
  COLORREF Color = 0;  // initial (with CC_RGBINIT) and chosen colour
  CustomColorArray* CustomColors = nullptr;
  uint32_t Flags = 0;
};

// Runs Qt's own colour dialog modally (never the desktop's). It offers the
// record's custom colours; without CC_PREVENTFULLOPEN the ones the user
// defines come back in the array. True with the chosen colour in Color after
// OK; false when the user cancelled, or when there is no screen to show it on.
bool ChooseColor(ChooseColorRecord& record);

}  // namespace platform

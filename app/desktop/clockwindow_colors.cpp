// The colour choice of the "Farben" commands: one colour of the colour table
// picked in the colour dialog.

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/clockwindow.h"
#include "app/desktop/settings.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/profile.h"
#include "platform/core/program.h"
#include "platform/core/text.h"
#include "platform/ui/dialog/colordialog.h"
#include "platform/ui/dialog/messagebox.h"
#include "schedule/eventlog.h"

namespace app {
namespace {

constexpr const auto& kFaultyBackground =
    "In der Datei WIN.INI ist der Eintrag für Background in der Rubrik [Colors] fehlerhaft !"_cp_array;

// The dialog's custom colours, kept for the whole run; only the first one is
// ever set, to the desktop colour of the last background command.
platform::CustomColorArray& CustomColors() {
  static platform::CustomColorArray colors = [] {
    platform::CustomColorArray all;
    all.fill(0xFFFFFFFF);
    return all;
  }();
  return colors;
}

int ColorIndexOf(unsigned id) {
  switch (id) {
    case CM_HOURCOLOR:
      return iconclock::HourColor;
    case CM_MINUTECOLOR:
      return iconclock::MinuteColor;
    case CM_SECONDCOLOR:
      return iconclock::SecondColor;
    default:
      return iconclock::BackgroundColor;
  }
}

// WIN.INI [COLORS] BACKGROUND, "red green blue", as the first custom colour.
// An entry that is not exactly three numbers is reported and leaves the
// custom colours as they were; a missing or empty one says nothing.
void OfferDesktopColor(const platform::Window* owner) {
  const std::string text = platform::GetProfileString("COLORS", "BACKGROUND", "", 255);
  if (text.empty()) return;
  const std::vector<std::string> words = platform::SplitWords(text);
  std::optional<int16_t> rgb[3];
  bool faulty = words.size() != 3;
  for (size_t i = 0; i < 3 && !faulty; ++i) {
    rgb[i] = ParseProfileNumber(words[i]);
    faulty = !rgb[i];
  }
  if (faulty) {
    platform::MessageBox(owner, kFaultyBackground, schedule::LogFailureCaption(),
                         platform::MB_ICONERROR);
    return;
  }
  CustomColors()[0] = platform::RGB(uint8_t(*rgb[0]), uint8_t(*rgb[1]), uint8_t(*rgb[2]));
}

}  // namespace

void TClockWindow::ChooseColorEntry(unsigned id, uint16_t& changed) {
  changed = 0;
  const int index = ColorIndexOf(id);
  if (index == iconclock::BackgroundColor) OfferDesktopColor(this);

  iconclock::TPaletteEntry& entry = ColorTable_.Entries[index];
  const platform::COLORREF initial = platform::RGB(entry.Red, entry.Green, entry.Blue);
  platform::ChooseColorRecord record;
  record.Owner = this;
  record.Color = initial;
  record.CustomColors = &CustomColors();
  record.Flags = platform::CC_RGBINIT | platform::CC_PREVENTFULLOPEN;
  if (!platform::ChooseColor(record) || record.Color == initial) return;
  entry.Red = platform::GetRValue(record.Color);
  entry.Green = platform::GetGValue(record.Color);
  entry.Blue = platform::GetBValue(record.Color);
  changed = 1;
}

}  // namespace app

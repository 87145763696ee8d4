/*
 * Moves the clock's settings between the records in memory and a profile file made of sections and
 * keys. Two constant tables, one for the hands and one for the colours, give loading and saving
 * the same sections, so both directions agree. Loading goes through typed readers that put the
 * caller's default in place of a missing or unreadable value. Saving is split: SaveSettings leaves
 * the colours to SaveColors, and it ends by passing the autostart switch on to the system's entry.
 */
#include "app/desktop/settings.h"

#include <algorithm>
#include <optional>

#include "app/desktop/autostart.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/ui/window/cursor.h"

namespace app {
namespace {

using iconclock::TClockSettings;
using iconclock::TColorTable;

// Buffer sizes of the old profile reads; a value is cut to one byte less.
constexpr std::size_t kNumberBuffer = 127;
constexpr std::size_t kYesNoBuffer = 80;
constexpr std::size_t kStyleBuffer = 127;

// The cursor shows the hourglass while a save runs.
class WaitCursor {
 public:
  WaitCursor() { platform::SetCursor(platform::Cursor::Wait); }
  // Runs on return and while an exception unwinds the save; it sets the arrow, not whatever cursor
  // was shown before.
  ~WaitCursor() { platform::SetCursor(platform::Cursor::Arrow); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// One hand's members of the record and its section with its defaults; the
// three hands are copied in and out through this one table.
struct HandMembers {
  const char* Section;
  int16_t DefaultEnd;
  // Pointers to members let one loop body serve the three hands: settings.*hand.Start picks that
  // hand's field in whichever record is passed in.
  iconclock::TScrollBarData TClockSettings::*Start;
  iconclock::TScrollBarData TClockSettings::*End;
  iconclock::TScrollBarData TClockSettings::*Width;
  uint16_t TClockSettings::*Line;
  uint16_t TClockSettings::*Triangle;
};

constexpr HandMembers kHands[3] = {
    {kHourSection, 13, &TClockSettings::HourStart, &TClockSettings::HourEnd,
     &TClockSettings::HourWidth, &TClockSettings::HourLine, &TClockSettings::HourTriangle},
    {kMinuteSection, 17, &TClockSettings::MinuteStart, &TClockSettings::MinuteEnd,
     &TClockSettings::MinuteWidth, &TClockSettings::MinuteLine, &TClockSettings::MinuteTriangle},
    {kSecondSection, 17, &TClockSettings::SecondStart, &TClockSettings::SecondEnd,
     &TClockSettings::SecondWidth, &TClockSettings::SecondLine, &TClockSettings::SecondTriangle},
};
// With the ends in the table, a hand without entries runs from -5 to 13 for the hours and from -5
// to 17 for the other two, at width 1.
constexpr int16_t kDefaultStart = -5;
constexpr int16_t kDefaultWidth = 1;

struct ColorKeys {
  const char* Section;
  int16_t Red;
  int16_t Green;
  int16_t Blue;
};

// Entries 0..3 of the colour table, in this order.
constexpr ColorKeys kColors[4] = {{kHourSection, 255, 0, 0},
                                  {kMinuteSection, 0, 255, 0},
                                  {kSecondSection, 0, 0, 255},
                                  {kBackgroundSection, 127, 127, 127}};

// The record keeps its switches as 16-bit words. Loading stores exactly 0 or 1, while saving takes
// any nonzero value as on.
uint16_t Flag(bool on) { return on ? 1 : 0; }

// Clamping before the cast keeps a far coordinate at the edge: 40000 becomes 32767, where the bare
// cast would give -25536.
int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

// The number fields' rule; a value outside the 16-bit range does not fit the
// record and counts as unreadable.
std::optional<int16_t> ParseProfileNumber(std::string_view text) {
  const auto value = platform::ReadNumber(text);
  // The range is tested before the cast, so 40000 gives no value instead of wrapping to a negative
  // one; -32768 and 32767 themselves pass.
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*value);
}

int16_t ReadProfileNumber(std::string_view section, std::string_view key, int16_t defaultValue,
                          const std::string& fileName) {
  const std::string text =
      platform::GetPrivateProfileString(section, key, "", kNumberBuffer, fileName);
  // The empty fallback in the read makes a missing entry and an empty one look alike; both end in
  // defaultValue.
  if (text.empty()) return defaultValue;
  return ParseProfileNumber(text).value_or(defaultValue);
}

bool ReadProfileYesNo(std::string_view section, std::string_view key, bool defaultValue,
                      const std::string& fileName) {
  const std::string text =
      platform::GetPrivateProfileString(section, key, "", kYesNoBuffer, fileName);
  // The comparison is exact, so "ja" or "1" gives the default, whichever way that points.
  if (text == kYes) return true;
  if (text == kNo) return false;
  return defaultValue;
}

void WriteProfileNumber(std::string_view section, std::string_view key, int16_t value,
                        const std::string& fileName) {
  // Numbers go out in decimal, even where the entry was read in the "$" form: "$1F" is written
  // back as 31.
  platform::WritePrivateProfileString(section, key, std::to_string(value), fileName);
}

void WriteProfileYesNo(std::string_view section, std::string_view key, bool value,
                       const std::string& fileName) {
  platform::WritePrivateProfileString(section, key, value ? kYes : kNo, fileName);
}

void LoadSettings(const std::string& fileName, TClockSettings& settings, TColorTable& colors,
                  int16_t& iconX, int16_t& iconY) {
  // Thirty-one values, one reading of the file.
  platform::ProfileReadBatch batch;
  for (int i = 0; i < 4; ++i) {
    const ColorKeys& c = kColors[i];
    // Only the low 8 bits count: 300 is taken as 44.
    colors.Entries[i].Red =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kRedKey, c.Red, fileName));
    // The cast wraps what passed the 16-bit check: -1 becomes 255, while 40000 has already been
    // replaced by the default.
    colors.Entries[i].Green =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kGreenKey, c.Green, fileName));
    colors.Entries[i].Blue =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kBlueKey, c.Blue, fileName));
  }
  for (const HandMembers& hand : kHands) {
    (settings.*hand.Start).Position =
        ReadProfileNumber(hand.Section, kStartKey, kDefaultStart, fileName);
    (settings.*hand.End).Position =
        ReadProfileNumber(hand.Section, kEndKey, hand.DefaultEnd, fileName);
    (settings.*hand.Width).Position =
        ReadProfileNumber(hand.Section, kWidthKey, kDefaultWidth, fileName);
    // An unknown style (also "dreieck", or an empty entry) leaves the hand
    // without a style, and it is not drawn; only a missing entry is "Linie".
    const std::string style = platform::GetPrivateProfileString(hand.Section, kStyleKey, kLineStyle,
                                                                kStyleBuffer, fileName);
    // One text cannot equal both names, so at most one of the two words becomes 1, and a style the
    // record held before is cleared.
    settings.*hand.Line = Flag(style == kLineStyle);
    settings.*hand.Triangle = Flag(style == kTriangleStyle);
  }
  settings.ShowSeconds = Flag(ReadProfileYesNo(kSecondSection, kShowKey, true, fileName));
  settings.RememberIconPos = Flag(ReadProfileYesNo(kGeneralSection, kRememberKey, false, fileName));
  settings.ShowClock = Flag(ReadProfileYesNo(kGeneralSection, kShowKey, true, fileName));
  settings.Autostart = Flag(ReadProfileYesNo(kGeneralSection, kAutostartKey, false, fileName));
  settings.KeepLog = Flag(ReadProfileYesNo(kGeneralSection, kLogKey, false, fileName));
  // The position is read whether or not RememberIconPos is set; using it or not is left to the
  // caller.
  iconX = ReadProfileNumber(kGeneralSection, kXKey, 0, fileName);
  iconY = ReadProfileNumber(kGeneralSection, kYKey, 0, fileName);
}

TMenuSwitches LoadMenuSwitches(const std::string& fileName) {
  platform::ProfileReadBatch batch;  // one reading of the file for all of them
  // A default-built TMenuSwitches supplies the fallbacks, so its member initialisers are the one
  // place to change them.
  const TMenuSwitches defaults;
  // The values fill the struct by position, so their order must follow the members: Notify,
  // ReportMissed, Tray.
  return {ReadProfileYesNo(kGeneralSection, kNotifyKey, defaults.Notify, fileName),
          ReadProfileYesNo(kGeneralSection, kMissedKey, defaults.ReportMissed, fileName),
          ReadProfileYesNo(kGeneralSection, kTrayKey, defaults.Tray, fileName)};
}

void SaveSettings(const std::string& fileName, const TClockSettings& settings,
                  const IconPositionSource& iconPosition, const std::string& programPath) {
  WaitCursor wait;
  for (const HandMembers& hand : kHands) {
    WriteProfileNumber(hand.Section, kStartKey, (settings.*hand.Start).Position, fileName);
    WriteProfileNumber(hand.Section, kEndKey, (settings.*hand.End).Position, fileName);
    WriteProfileNumber(hand.Section, kWidthKey, (settings.*hand.Width).Position, fileName);
  }
  for (const HandMembers& hand : kHands) {
    // "Linie", then "Dreieck", as the file is described: with both set the
    // second write stands. A hand with neither keeps the entry it has.
    if (settings.*hand.Line != 0) {
      platform::WritePrivateProfileString(hand.Section, kStyleKey, kLineStyle, fileName);
    }
    if (settings.*hand.Triangle != 0) {
      platform::WritePrivateProfileString(hand.Section, kStyleKey, kTriangleStyle, fileName);
    }
  }
  WriteProfileYesNo(kSecondSection, kShowKey, settings.ShowSeconds != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kRememberKey, settings.RememberIconPos != 0, fileName);
  // With the switch off, "X" and "Y" are not touched, so a position saved earlier stays in the
  // file.
  if (settings.RememberIconPos != 0) SaveIconPosition(fileName, iconPosition);
  WriteProfileYesNo(kGeneralSection, kShowKey, settings.ShowClock != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kAutostartKey, settings.Autostart != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kLogKey, settings.KeepLog != 0, fileName);
  // Called for off as well as on, so that switching autostart off reaches the system's entry too.
  UpdateAutostartEntry(settings.Autostart != 0, programPath);
}

void SaveColors(const std::string& fileName, const TColorTable& colors) {
  WaitCursor wait;
  for (int i = 0; i < 4; ++i) {
    WriteProfileNumber(kColors[i].Section, kRedKey, colors.Entries[i].Red, fileName);
    WriteProfileNumber(kColors[i].Section, kGreenKey, colors.Entries[i].Green, fileName);
    WriteProfileNumber(kColors[i].Section, kBlueKey, colors.Entries[i].Blue, fileName);
  }
}

void SaveIconPosition(const std::string& fileName, const IconPositionSource& iconPosition) {
  // Calling an empty std::function would throw; without a source the old entries are kept.
  if (!iconPosition) return;
  const TScreenPoint point = iconPosition();
  WriteProfileNumber(kGeneralSection, kXKey, Clamp16(point.X), fileName);
  WriteProfileNumber(kGeneralSection, kYKey, Clamp16(point.Y), fileName);
}

}  // namespace app

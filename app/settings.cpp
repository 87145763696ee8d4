/*
 * Reads and writes the clock's settings as text entries in a profile file. The colour and hand
 * tables name the sections and defaults, and GetHand and SetHand carry one hand's values between
 * the record and a plain struct, so the loops can treat the three hands alike. The typed readers
 * turn text into a value or fall back to a default, and the typed writers do the reverse.
 * SaveSettings also stores the icon position when asked to and updates the autostart entry last;
 * the colours have their own save.
 */
#include "app/settings.h"

#include <algorithm>
#include <optional>

#include "app/autostart.h"
#include "dialogs/numbertext.h"
#include "platform/cursor.h"
#include "platform/profile.h"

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
  // The destructor restores the arrow even when the save is left by an exception, so no exit path
  // needs a call of its own.
  ~WaitCursor() { platform::SetCursor(platform::Cursor::Arrow); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// One hand's part of the record. The record is packed, so its fields are
// copied in and out by name rather than bound to references.
struct HandValues {
  int16_t Start;
  int16_t End;
  int16_t Width;
  uint16_t Line;
  uint16_t Triangle;
};

// What differs between the hands when reading: the section and the fallback for the end. Start and
// width share one default for all three.
struct HandKeys {
  const char* Section;
  int16_t DefaultEnd;
};

// The row number is also the hand number that GetHand and SetHand take: 0 hours, 1 minutes, 2
// seconds.
constexpr HandKeys kHands[3] = {{kHourSection, 13}, {kMinuteSection, 17}, {kSecondSection, 17}};
constexpr int16_t kDefaultStart = -5;
constexpr int16_t kDefaultWidth = 1;

// Returns a copy, so a change reaches the record only through SetHand. Numbers other than 0 and 1
// fall to the second hand.
HandValues GetHand(const TClockSettings& s, int hand) {
  switch (hand) {
    case 0:
      return {s.HourStart.Position, s.HourEnd.Position, s.HourWidth.Position, s.HourLine,
              s.HourTriangle};
    case 1:
      return {s.MinuteStart.Position, s.MinuteEnd.Position, s.MinuteWidth.Position, s.MinuteLine,
              s.MinuteTriangle};
    default:
      return {s.SecondStart.Position, s.SecondEnd.Position, s.SecondWidth.Position, s.SecondLine,
              s.SecondTriangle};
  }
}

// Writes all five fields, so a caller that means to change only some must start from GetHand's
// copy or it overwrites the rest.
void SetHand(TClockSettings& s, int hand, const HandValues& v) {
  switch (hand) {
    case 0:
      s.HourStart.Position = v.Start;
      s.HourEnd.Position = v.End;
      s.HourWidth.Position = v.Width;
      s.HourLine = v.Line;
      s.HourTriangle = v.Triangle;
      break;
    case 1:
      s.MinuteStart.Position = v.Start;
      s.MinuteEnd.Position = v.End;
      s.MinuteWidth.Position = v.Width;
      s.MinuteLine = v.Line;
      s.MinuteTriangle = v.Triangle;
      break;
    default:
      s.SecondStart.Position = v.Start;
      s.SecondEnd.Position = v.End;
      s.SecondWidth.Position = v.Width;
      s.SecondLine = v.Line;
      s.SecondTriangle = v.Triangle;
      break;
  }
}

// The three numbers are fallbacks for missing or unreadable entries, not limits on what is loaded.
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

// Turns a bool into the record's 16-bit switch, exactly 0 or 1.
uint16_t Flag(bool on) { return on ? 1 : 0; }

// Coordinates may lie outside the 16-bit range; -40000 is stored as -32768 rather than wrapping to
// 25536.
int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

// The number fields' rule; a value outside the 16-bit range does not fit the
// record and counts as unreadable.
std::optional<int16_t> ParseProfileNumber(std::string_view text) {
  const auto value = dialogs::ReadNumber(text);
  // Both limits belong to the range. The test has to precede the cast, which would turn 32768 into
  // -32768 without notice.
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*value);
}

int16_t ReadProfileNumber(std::string_view section, std::string_view key, int16_t defaultValue,
                          const std::string& fileName) {
  const std::string text =
      platform::GetPrivateProfileString(section, key, "", kNumberBuffer, fileName);
  // A missing entry arrives as the empty text asked for above, so it cannot be told from an empty
  // one; both give the default.
  if (text.empty()) return defaultValue;
  return ParseProfileNumber(text).value_or(defaultValue);
}

bool ReadProfileYesNo(std::string_view section, std::string_view key, bool defaultValue,
                      const std::string& fileName) {
  const std::string text =
      platform::GetPrivateProfileString(section, key, "", kYesNoBuffer, fileName);
  // Case and spelling must match exactly; "JA" counts as neither answer and gives the default.
  if (text == kYes) return true;
  if (text == kNo) return false;
  return defaultValue;
}

void WriteProfileNumber(std::string_view section, std::string_view key, int16_t value,
                        const std::string& fileName) {
  platform::WritePrivateProfileString(section, key, std::to_string(value), fileName);
}

void WriteProfileYesNo(std::string_view section, std::string_view key, bool value,
                       const std::string& fileName) {
  platform::WritePrivateProfileString(section, key, value ? kYes : kNo, fileName);
}

void LoadSettings(const std::string& fileName, TClockSettings& settings, TColorTable& colors,
                  int16_t& iconX, int16_t& iconY) {
  for (int i = 0; i < 4; ++i) {
    const ColorKeys& c = kColors[i];
    // Only the low 8 bits count: 300 is taken as 44.
    colors.Entries[i].Red =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kRedKey, c.Red, fileName));
    // A negative number wraps as well: -1 is stored as 255. Numbers beyond 16 bits do not get this
    // far, since the reader has replaced them by the default.
    colors.Entries[i].Green =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kGreenKey, c.Green, fileName));
    colors.Entries[i].Blue =
        static_cast<uint8_t>(ReadProfileNumber(c.Section, kBlueKey, c.Blue, fileName));
  }
  for (int i = 0; i < 3; ++i) {
    // Starting from the present values keeps Line and Triangle through SetHand; this loop changes
    // the geometry only.
    HandValues hand = GetHand(settings, i);
    hand.Start = ReadProfileNumber(kHands[i].Section, kStartKey, kDefaultStart, fileName);
    hand.End = ReadProfileNumber(kHands[i].Section, kEndKey, kHands[i].DefaultEnd, fileName);
    hand.Width = ReadProfileNumber(kHands[i].Section, kWidthKey, kDefaultWidth, fileName);
    SetHand(settings, i, hand);
  }
  for (int i = 0; i < 3; ++i) {
    // An unknown style (also "dreieck", or an empty entry) leaves the hand
    // without a style, and it is not drawn; only a missing entry is "Linie".
    const std::string style = platform::GetPrivateProfileString(kHands[i].Section, kStyleKey,
                                                                kLineStyle, kStyleBuffer, fileName);
    // Fetched again so that the geometry stored by the loop above survives; the two style words
    // are both set anew.
    HandValues hand = GetHand(settings, i);
    hand.Line = Flag(style == kLineStyle);
    hand.Triangle = Flag(style == kTriangleStyle);
    SetHand(settings, i, hand);
  }
  settings.ShowSeconds = Flag(ReadProfileYesNo(kSecondSection, kShowKey, true, fileName));
  settings.RememberIconPos = Flag(ReadProfileYesNo(kGeneralSection, kRememberKey, false, fileName));
  settings.ShowClock = Flag(ReadProfileYesNo(kGeneralSection, kShowKey, true, fileName));
  settings.Autostart = Flag(ReadProfileYesNo(kGeneralSection, kAutostartKey, false, fileName));
  settings.KeepLog = Flag(ReadProfileYesNo(kGeneralSection, kLogKey, false, fileName));
  // Loaded regardless of RememberIconPos; a missing coordinate becomes 0.
  iconX = ReadProfileNumber(kGeneralSection, kXKey, 0, fileName);
  iconY = ReadProfileNumber(kGeneralSection, kYKey, 0, fileName);
}

void SaveSettings(const std::string& fileName, const TClockSettings& settings,
                  const IconPositionSource& iconPosition, const std::string& programPath) {
  WaitCursor wait;
  for (int i = 0; i < 3; ++i) {
    const HandValues hand = GetHand(settings, i);
    WriteProfileNumber(kHands[i].Section, kStartKey, hand.Start, fileName);
    WriteProfileNumber(kHands[i].Section, kEndKey, hand.End, fileName);
    WriteProfileNumber(kHands[i].Section, kWidthKey, hand.Width, fileName);
  }
  for (int i = 0; i < 3; ++i) {
    // A hand with neither style keeps the entry it has; both set means line.
    const HandValues hand = GetHand(settings, i);
    // The two writes go to the same key, so their order decides: the line is written second and
    // replaces the triangle when both words are set.
    if (hand.Triangle != 0) {
      platform::WritePrivateProfileString(kHands[i].Section, kStyleKey, kTriangleStyle, fileName);
    }
    if (hand.Line != 0) {
      platform::WritePrivateProfileString(kHands[i].Section, kStyleKey, kLineStyle, fileName);
    }
  }
  WriteProfileYesNo(kSecondSection, kShowKey, settings.ShowSeconds != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kRememberKey, settings.RememberIconPos != 0, fileName);
  // Skipped when the position is not to be remembered, which leaves the "X" and "Y" of an earlier
  // save in the file.
  if (settings.RememberIconPos != 0) SaveIconPosition(fileName, iconPosition);
  WriteProfileYesNo(kGeneralSection, kShowKey, settings.ShowClock != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kAutostartKey, settings.Autostart != 0, fileName);
  WriteProfileYesNo(kGeneralSection, kLogKey, settings.KeepLog != 0, fileName);
  // Runs with the switch on or off, so that turning autostart off is passed on too.
  UpdateAutostartEntry(settings.Autostart != 0, programPath);
}

void SaveColors(const std::string& fileName, const TColorTable& colors) {
  WaitCursor wait;
  for (int i = 0; i < 4; ++i) {
    // A colour byte is written as 0 to 255, which the reader's range check and cast give back
    // unchanged.
    WriteProfileNumber(kColors[i].Section, kRedKey, colors.Entries[i].Red, fileName);
    WriteProfileNumber(kColors[i].Section, kGreenKey, colors.Entries[i].Green, fileName);
    WriteProfileNumber(kColors[i].Section, kBlueKey, colors.Entries[i].Blue, fileName);
  }
}

void SaveIconPosition(const std::string& fileName, const IconPositionSource& iconPosition) {
  // An empty function must not be called, as std::function would throw; the entries then stay as
  // they are.
  if (!iconPosition) return;
  const TScreenPoint point = iconPosition();
  WriteProfileNumber(kGeneralSection, kXKey, Clamp16(point.X), fileName);
  WriteProfileNumber(kGeneralSection, kYKey, Clamp16(point.Y), fileName);
}

}  // namespace app

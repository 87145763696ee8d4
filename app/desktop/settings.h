#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "clock/clocksettings.h"
#include "platform/core/cp1252literal.h"

namespace app {

// Sections and keys of the settings file (Windows-1252 bytes).
inline constexpr char kHourSection[] = "Stundenzeiger";
inline constexpr char kMinuteSection[] = "Minutenzeiger";
inline constexpr char kSecondSection[] = "Sekundenzeiger";
inline constexpr char kBackgroundSection[] = "Hintergrund";
inline constexpr char kGeneralSection[] = "Allgemeines";
inline constexpr char kRedKey[] = "Rot";
inline constexpr const auto& kGreenKey = "Grün"_cp_array;
inline constexpr char kBlueKey[] = "Blau";
inline constexpr char kStartKey[] = "Anfang";
inline constexpr char kEndKey[] = "Ende";
inline constexpr const auto& kWidthKey = "Stärke"_cp_array;
inline constexpr char kStyleKey[] = "Darstellung";
inline constexpr char kShowKey[] = "Anzeigen";
inline constexpr char kRememberKey[] = "BenutzerXY";
inline constexpr char kXKey[] = "X";
inline constexpr char kYKey[] = "Y";
inline constexpr char kAutostartKey[] = "Autostart";
inline constexpr char kLogKey[] = "Protokoll";
inline constexpr char kNotifyKey[] = "Benachrichtigung";
inline constexpr char kMissedKey[] = "Verpasst";
inline constexpr char kTrayKey[] = "Systembereich";
inline constexpr char kLineStyle[] = "Linie";
inline constexpr char kTriangleStyle[] = "Dreieck";
inline constexpr char kYes[] = "Ja";
inline constexpr char kNo[] = "Nein";

// A number as the settings file holds it: blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits up to the end of the text;
// nothing for any other text or a number outside the 16-bit range.
std::optional<int16_t> ParseProfileNumber(std::string_view text);

// The value functions. `fileName` is the settings file's name as the profile
// functions take it: a bare name lives in the settings directory.

// A decimal number, or "$" and hexadecimal digits, after an optional sign;
// anything else, an empty or missing entry, or a number outside the 16-bit
// range gives `defaultValue`.
int16_t ReadProfileNumber(std::string_view section, std::string_view key, int16_t defaultValue,
                          const std::string& fileName);
// Exactly "Ja" or "Nein" (with case); anything else gives `defaultValue`.
bool ReadProfileYesNo(std::string_view section, std::string_view key, bool defaultValue,
                      const std::string& fileName);
void WriteProfileNumber(std::string_view section, std::string_view key, int16_t value,
                        const std::string& fileName);
void WriteProfileYesNo(std::string_view section, std::string_view key, bool value,
                       const std::string& fileName);

// A screen position in pixels.
struct TScreenPoint {
  int X = 0;
  int Y = 0;
};
// The screen position of the icon's client point (0, 0). The main window
// hands in its icon; an empty function means no icon, and nothing is saved.
using IconPositionSource = std::function<TScreenPoint()>;

// Fills the twelve colour bytes, the Position of the nine scroll-bar records,
// the style words, the switches and the saved icon position. Low and High are
// the sizing rule's business and stay as they are.
void LoadSettings(const std::string& fileName, iconclock::TClockSettings& settings,
                  iconclock::TColorTable& colors, int16_t& iconX, int16_t& iconY);

// The switches of the icon's menu, beside the settings dialog's record:
// message entries as desktop notifications ("Benachrichtigung", off unless
// set), the window of runs skipped while away ("Verpasst", on unless set),
// the clock in the panel's tray instead of on the desktop ("Systembereich",
// off unless set). Each is written as soon as the menu changes it.
struct TMenuSwitches {
  bool Notify = false;
  bool ReportMissed = true;
  bool Tray = false;
};
TMenuSwitches LoadMenuSwitches(const std::string& fileName);

// Writes the hands' geometry and styles and the switches, the icon position
// when it is to be remembered, then the autostart entry for `programPath`
// (the program's full path as the system gives it). The colours are not
// written, and the icon position in memory is not changed.
void SaveSettings(const std::string& fileName, const iconclock::TClockSettings& settings,
                  const IconPositionSource& iconPosition, const std::string& programPath);

// Writes the twelve colour bytes.
void SaveColors(const std::string& fileName, const iconclock::TColorTable& colors);

// Writes the icon's present screen position as "X" and "Y"; it takes effect
// at the next start. Coordinates beyond the 16-bit range are clamped.
void SaveIconPosition(const std::string& fileName, const IconPositionSource& iconPosition);

}  // namespace app

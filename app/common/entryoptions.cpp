/*
 * Converts the values of the entry form to and from words, for the command line and for the
 * channel. Each row of kOptions pairs a Read, which fills the form from words, with a Write that
 * gives back words the same Read takes. FindFormOption picks a row by name, and kFormOptions lets
 * a sender walk all of them. A Read reports a refusal as a string and success as an empty
 * optional, so callers test whether a value is present, not what it says.
 */
#include "app/common/entryoptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/core/codepage.h"

namespace app {
namespace {

using forms::TEntryForm;
using Words = std::span<const std::string>;
using Written = std::optional<std::vector<std::string>>;

// The position is the form's Unit number, so the order must not change: "tage" is 3. The names
// stay in lower case because IndexOf lowers only the word it looks for.
constexpr std::array<const char*, 6> kUnitNames = {"einmalig", "minuten", "stunden",
                                                   "tage",     "monate",  "jahre"};
constexpr std::array<const char*, 7> kDayNames = {"mo", "di", "mi", "do", "fr", "sa", "so"};
// In the order of TEntryForm::CatchUp.
constexpr std::array<const char*, 3> kCatchUpNames = {"alle", "letzte", "keine"};

// Changes only ASCII letters, whatever the locale, and leaves the bytes of other UTF-8 characters
// as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The index of `word` (case ignored) in `names`, or -1.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& word) {
  const auto found = std::find(names.begin(), names.end(), Lower(word));
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// "TT.MM.JJJJ HH:MM" into day, month, year, hour, minute; each part is then
// checked as the dialog checks its field.
std::optional<std::array<std::string, 5>> SplitFirstRun(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string date = text.substr(0, blank);
  const std::string time = text.substr(text.find_first_not_of(' ', blank));
  const std::size_t dot1 = date.find('.');
  // Without a first dot, dot2 becomes npos as well, so the one test below covers both missing
  // dots; it also refuses a third.
  const std::size_t dot2 = dot1 == std::string::npos ? dot1 : date.find('.', dot1 + 1);
  const std::size_t colon = time.find(':');
  if (dot2 == std::string::npos || date.find('.', dot2 + 1) != std::string::npos ||
      colon == std::string::npos)
    return std::nullopt;
  std::array<std::string, 5> parts = {date.substr(0, dot1), date.substr(dot1 + 1, dot2 - dot1 - 1),
                                      date.substr(dot2 + 1), time.substr(0, colon),
                                      time.substr(colon + 1)};
  for (const std::string& p : parts)
    if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return parts;
}

std::optional<std::array<bool, 7>> SplitDays(const std::string& text) {
  std::array<bool, 7> days{};
  if (text.empty()) return days;  // no weekday at all, as the dialog allows
  // Goes on while start equals the size, so a trailing comma is refused: "Mo," gives "Mo" and then
  // an empty word, for which IndexOf returns -1.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const int day = IndexOf(kDayNames, text.substr(start, comma - start));
    if (day < 0) return std::nullopt;
    days[static_cast<std::size_t>(day)] = true;
    start = comma + 1;
  }
  return days;
}

// An imported run as "day month year hour minute second".
std::string StampText(const schedule::TTimeStamp& s) {
  // Six numbers of 16 bits take at most 36 characters; with five blanks and the NUL that makes 42,
  // so the text fits.
  char text[48];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d", s.Day, s.Month, s.Year, s.Hour, s.Minute,
                s.Second);
  return text;
}

std::optional<schedule::TTimeStamp> StampOfText(std::string_view text) {
  int16_t v[6];
  for (int i = 0; i < 6; ++i) {
    const std::size_t blank = text.find(' ');
    const std::optional<int> n = ChannelNumber(text.substr(0, blank));
    // A blank must follow each number but the sixth, which fixes the count at six. The range is
    // tested before the cast: 70000 would otherwise turn into 4464.
    if (!n || *n < INT16_MIN || *n > INT16_MAX || (blank == std::string_view::npos) != (i == 5))
      return std::nullopt;
    v[i] = static_cast<int16_t>(*n);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }
  return schedule::TTimeStamp(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// --programm and --nachricht: the kind and its text.
template <bool IsMessage>
std::optional<std::string> ReadKind(TEntryForm& f, Words w) {
  f.IsMessage = IsMessage;
  f.Command = w[0];
  return std::nullopt;
}
template <bool IsMessage>
Written WriteKind(const TEntryForm& f) {
  // Just one of the two kind rows writes, so the key itself tells the receiver whether the text is
  // a program or a message.
  if (f.IsMessage != IsMessage) return std::nullopt;
  return std::vector{f.Command};
}

std::optional<std::string> ReadFirstRun(TEntryForm& f, Words w) {
  f.FirstRun = SplitFirstRun(w[0]);
  if (!f.FirstRun) return "Keine Zeitangabe TT.MM.JJJJ HH:MM: " + QuotedUtf8AsCp1252(w[0]);
  return std::nullopt;
}
Written WriteFirstRun(const TEntryForm& f) {
  if (!f.FirstRun) return std::nullopt;
  const auto& p = *f.FirstRun;
  return std::vector{p[0] + '.' + p[1] + '.' + p[2] + ' ' + p[3] + ':' + p[4]};
}

std::optional<std::string> ReadInterval(TEntryForm& f, Words w) {
  // The count is taken over as text; only the unit is checked here.
  f.Count = w[0];
  const int unit = IndexOf(kUnitNames, w[1]);
  if (unit < 0) {
    return "Keine Einheit (einmalig, minuten, stunden, tage, monate, jahre): " +
           QuotedUtf8AsCp1252(w[1]);
  }
  f.Unit = unit;
  return std::nullopt;
}
Written WriteInterval(const TEntryForm& f) {
  if (!f.Count || !f.Unit) return std::nullopt;
  return std::vector<std::string>{*f.Count, kUnitNames[static_cast<std::size_t>(*f.Unit)]};
}

std::optional<std::string> ReadDays(TEntryForm& f, Words w) {
  f.Days = SplitDays(w[0]);
  if (!f.Days) return "Keine Wochentage (Mo,Di,Mi,Do,Fr,Sa,So): " + QuotedUtf8AsCp1252(w[0]);
  return std::nullopt;
}
Written WriteDays(const TEntryForm& f) {
  if (!f.Days) return std::nullopt;
  // With no day set the word is empty, which SplitDays reads back as no weekday; a form without
  // Days sends nothing at all.
  std::string days;
  for (std::size_t i = 0; i < 7; ++i) {
    if (!(*f.Days)[i]) continue;
    if (!days.empty()) days += ',';
    days += kDayNames[i];
  }
  return std::vector{days};
}

std::optional<std::string> ReadCatchUp(TEntryForm& f, Words w) {
  const int mode = IndexOf(kCatchUpNames, w[0]);
  if (mode < 0) return "Nachholen: alle, letzte oder keine, nicht " + QuotedUtf8AsCp1252(w[0]);
  f.CatchUpMode = static_cast<TEntryForm::CatchUp>(mode);
  return std::nullopt;
}
Written WriteCatchUp(const TEntryForm& f) {
  if (!f.CatchUpMode) return std::nullopt;
  return std::vector<std::string>{kCatchUpNames[static_cast<std::size_t>(*f.CatchUpMode)]};
}

std::optional<std::string> ReadNotMinimized(TEntryForm& f, Words) {
  f.NotMinimized = true;
  return std::nullopt;
}
Written WriteNotMinimized(const TEntryForm& f) {
  if (!f.NotMinimized) return std::nullopt;
  // No words, yet a value: the option's name alone says it.
  return std::vector<std::string>{};
}

// The imported runs; refused words need no message (only the channel reads them).
template <std::optional<schedule::TTimeStamp> TEntryForm::*Run>
std::optional<std::string> ReadRun(TEntryForm& f, Words w) {
  f.*Run = StampOfText(w[0]);
  // An empty text is still a refusal, since the optional holds a value.
  if (!(f.*Run)) return std::string();
  return std::nullopt;
}
template <std::optional<schedule::TTimeStamp> TEntryForm::*Run>
Written WriteRun(const TEntryForm& f) {
  // Both runs are tested, not just the one written, because DecodeRequests refuses a request that
  // carries one without the other.
  if (!f.LastRun || !f.NextRun) return std::nullopt;
  return std::vector{StampText(*(f.*Run))};
}

// The word count must cover what Read indexes: ReadInterval uses w[1], so its row says 2. The
// names travel as keys, so both ends of the channel must agree on them.
constexpr TFormOption kOptions[] = {
    {"--programm", 1, true, true, ReadKind<false>, WriteKind<false>},
    {"--nachricht", 1, true, true, ReadKind<true>, WriteKind<true>},
    {"--erste", 1, true, false, ReadFirstRun, WriteFirstRun},
    {"--abstand", 2, true, false, ReadInterval, WriteInterval},
    {"--tage", 1, true, false, ReadDays, WriteDays},
    {"--nachholen", 1, true, false, ReadCatchUp, WriteCatchUp},
    {"--nicht-als-symbol", 0, true, false, ReadNotMinimized, WriteNotMinimized},
    {"letzte", 1, false, false, ReadRun<&TEntryForm::LastRun>, WriteRun<&TEntryForm::LastRun>},
    {"naechste", 1, false, false, ReadRun<&TEntryForm::NextRun>, WriteRun<&TEntryForm::NextRun>},
};

}  // namespace

std::optional<int> ChannelNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not belong, so the end must be compared:
  // "12a" yields 12 but is refused, as are "+5", " 5" and a number too large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Appended, not "\"" + text: GCC 12 at -O3 (a Release build) takes that
// for an overlapping copy (-Wrestrict, a false alarm).
std::string QuotedUtf8AsCp1252(const std::string& utf8) {
  std::string quoted = "\"";
  quoted += platform::Utf8ToCp1252(utf8);
  quoted += '"';
  return quoted;
}

const std::span<const TFormOption> kFormOptions = kOptions;

// Names are compared exactly, case included. The pointer leads into the static table and stays
// valid.
const TFormOption* FindFormOption(std::string_view name) {
  const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [name](const TFormOption& o) { return name == o.Name; });
  return found == std::end(kOptions) ? nullptr : found;
}

}  // namespace app

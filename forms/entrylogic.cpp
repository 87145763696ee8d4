/*
 * Holds the rules for entry texts and moves entries into and out of the dialog records. Typed text
 * arrives as UTF-8 and is checked and stored as Windows-1252; the UTF-8 form is kept beside it,
 * because only there can unstorable characters still be named. A record is filled from the clock
 * or from an existing entry, then edited, and EntryFromData reads it back. Months are 0-based in
 * the record and 1-based in the entry, so both directions must shift by one.
 */
#include "forms/entrylogic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/text.h"
#include "schedule/timestamp.h"

namespace forms {

using platform::CopyText;
using platform::FileNamePart;
using schedule::TEntry;

// The first dot counts, not the last: "archive.tar.gz" gives "archive.tar". Without a dot, find
// returns npos, the minimum is 8 and no extension is added. A program's result has at most 8 + 4 =
// 12 characters, so the final cut matters only for messages.
std::string DefaultDescription(std::string_view command, bool isProgram) {
  std::string text(command);
  if (isProgram) {
    const std::string file = FileNamePart(command);
    const std::size_t dot = file.find('.');
    text = file.substr(0, std::min<std::size_t>(dot, 8));
    if (dot != std::string::npos) text += file.substr(dot, 4);
  }
  return text.substr(0, kDescriptionLength);
}

// An index outside 0..11, such as -1, never reaches MonthLength, which takes the month 1-based.
int LastDayOfMonth(int monthIndex, int year) {
  if (monthIndex < 0 || monthIndex > 11) return 0;
  return schedule::MonthLength(static_cast<int16_t>(monthIndex + 1), static_cast<int16_t>(year));
}

namespace {

// Beyond these the message names no more, so that a pasted paragraph in
// another script still gives a box that fits the screen.
constexpr std::size_t kNamedCharacters = 8;

// Pads to at least four hex digits, while higher code points take more, as in U+1F600. Even eight
// digits fit the buffer: 2 + 8 + 1 = 11 characters.
std::string CodeOf(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

}  // namespace

// The result is UTF-8 throughout, so the Windows-1252 constant is converted before it is joined
// on. With nine characters found, eight are named and ", …" stands for the rest.
std::string UnstorableMessage(std::string_view subject, std::string_view text) {
  const std::u32string characters = platform::UnstorableCharacters(text);
  if (characters.empty()) return {};
  std::string message = std::string(subject) + platform::Cp1252ToUtf8(kUnstorableText);
  for (std::size_t i = 0; i < characters.size() && i < kNamedCharacters; ++i) {
    if (i > 0) message += ", ";
    message += std::string("„") + platform::Utf8Of(characters[i]) + std::string("“") + " (" +
               CodeOf(characters[i]) + ")";
  }
  if (characters.size() > kNamedCharacters) message += ", …";
  return message + ".";
}

std::string UnstorablePathMessage(std::string_view path) {
  return UnstorableMessage("Der Pfad " + std::string("„") + std::string(path) + std::string("“"),
                           path);
}

std::string DeleteQuestion(std::string_view description) {
  return "Sind Sie sicher, daß der Eintrag \""_cp + std::string(description) +
         "\" gelöscht werden soll ?\""_cp;
}

// An Unstorable message is UTF-8 already; converting it again would turn each "ä" into "Ã¤".
std::string TEntryRefusal::Utf8() const {
  return Kind == RefusalKind::Unstorable ? Message : platform::Cp1252ToUtf8(Message);
}

std::variant<TEntryTexts, TEntryRefusal> CheckEntryTexts(std::string_view description,
                                                         std::string_view command, bool isMessage,
                                                         bool isProgram,
                                                         const DescriptionTaken& taken) {
  const std::string typedDescription = platform::OneLineUtf8(description);
  const std::string typedCommand = platform::OneLineUtf8(command);
  // The lengths below are measured on these converted texts, where a character is one byte. "ä"
  // therefore counts once, though it takes two bytes in UTF-8.
  TEntryTexts texts{platform::Utf8ToCp1252(typedDescription), platform::Utf8ToCp1252(typedCommand)};
  if (texts.Command.empty()) {
    return TEntryRefusal{
        EntryField::Command, RefusalKind::Empty, isMessage ? kNoMessage : kNoCommand, {}};
  }
  if (texts.Command.size() > kCommandLength) {
    return TEntryRefusal{EntryField::Command,
                         RefusalKind::TooLong,
                         isMessage ? kMessageTooLong : kCommandTooLong,
                         {}};
  }
  if (texts.Description.size() > kDescriptionLength) {
    return TEntryRefusal{EntryField::Description, RefusalKind::TooLong, kDescriptionTooLong, {}};
  }
  // This looks at the UTF-8 text, since the converted one no longer holds the characters to be
  // named. Length was tested first, so a text that is both too long and unstorable is refused as
  // TooLong.
  if (std::string refusal = UnstorableMessage(kDescriptionSubject, typedDescription);
      !refusal.empty()) {
    return TEntryRefusal{EntryField::Description, RefusalKind::Unstorable, std::move(refusal), {}};
  }
  if (std::string refusal =
          UnstorableMessage(isMessage ? kMessageSubject : kCommandSubject, typedCommand);
      !refusal.empty()) {
    return TEntryRefusal{EntryField::Command, RefusalKind::Unstorable, std::move(refusal), {}};
  }
  // The default is made from the converted command and is already cut to kDescriptionLength, so it
  // can follow the length check. It must come before the duplicate check, which applies to it as
  // well.
  if (texts.Description.empty()) texts.Description = DefaultDescription(texts.Command, isProgram);
  if (taken(texts.Description)) {
    return TEntryRefusal{EntryField::Description, RefusalKind::Duplicate, kDuplicateDescription,
                         texts.Description};
  }
  return texts;
}

namespace {

// The position is not clamped to the range; a year of 2100 stays 2100 and is left to later checks.
TScrollBarData Spin(int low, int high, int position) {
  return {static_cast<int16_t>(low), static_cast<int16_t>(high), static_cast<int16_t>(position)};
}

// Any nonzero flag becomes exactly 1.
uint16_t Word(uint8_t flag) { return flag ? 1 : 0; }

}  // namespace

void FillAddData(TEntryDialogData& data, const platform::LocalTime& now, std::string_view command) {
  CopyText(data.CommandLabel, kCommandLabel);
  CopyText(data.Description, "");
  CopyText(data.Command, command);
  for (char* text : {data.HourText, data.MinuteText, data.DayText, data.YearText, data.CountText})
    text[0] = '\0';
  // The first run defaults to the current minute. The day's limit is 31 whatever the month;
  // AcceptEntryForm lowers it once month and year are known.
  data.HourSpin = Spin(0, 23, now.Hour);
  data.MinuteSpin = Spin(0, 59, now.Minute);
  data.DaySpin = Spin(1, 31, now.Day);
  data.YearSpin = Spin(kFirstYear, kLastYear, now.Year);
  data.CountSpin = Spin(1, 999, 1);
  std::fill(std::begin(data.Days), std::end(data.Days), uint16_t{1});
  data.CatchUpAll = 0;
  data.CatchUpLast = 1;
  data.CatchUpNone = 0;
  data.IsMessage = 0;
  data.IsProgram = 1;
  data.Minimized = 1;
  data.MonthIndex = static_cast<int16_t>(now.Month - 1);
  data.UnitIndex = static_cast<int16_t>(schedule::IntervalUnit::Days);
}

void FillChangeData(TEntryDialogData& data, const TEntry& old) {
  // An entry that is neither message nor program gets an empty label.
  CopyText(data.CommandLabel, old.IsMessage ? kMessageLabel : old.IsProgram ? kCommandLabel : "");
  CopyText(data.Description, old.Description);
  CopyText(data.Command, old.Command);
  const schedule::TTimeStamp& first = old.FirstRun;
  data.HourSpin = Spin(0, 23, first.Hour);
  data.MinuteSpin = Spin(0, 59, first.Minute);
  data.DaySpin = Spin(1, 31, first.Day);
  data.YearSpin = Spin(kFirstYear, kLastYear, first.Year);
  data.CountSpin = Spin(1, 999, old.IntervalCount);
  for (int i = 0; i < 7; ++i) data.Days[i] = Word(old.Days[i]);
  data.CatchUpAll = Word(old.CatchUpAll);
  data.CatchUpLast = Word(old.CatchUpLast);
  data.CatchUpNone = Word(old.CatchUpNone);
  data.IsMessage = Word(old.IsMessage);
  data.IsProgram = Word(old.IsProgram);
  data.Minimized = Word(old.Minimized);
  data.MonthIndex = static_cast<int16_t>(first.Month - 1);
  data.UnitIndex = old.IntervalUnit;
}

// The constructor takes its arguments by position, and the weekdays (Monday first) and flags are
// all plain truth values, so two swapped ones would still compile. The day is passed on as it
// stands and must already fit the month.
std::unique_ptr<TEntry> EntryFromData(const TEntryDialogData& data) {
  const auto& d = data.Days;
  return std::make_unique<TEntry>(
      schedule::FieldText(data.Description), schedule::FieldText(data.Command),
      static_cast<uint8_t>(data.HourSpin.Position), static_cast<uint8_t>(data.MinuteSpin.Position),
      data.DaySpin.Position, static_cast<int16_t>(data.MonthIndex + 1), data.YearSpin.Position,
      d[0] != 0, d[1] != 0, d[2] != 0, d[3] != 0, d[4] != 0, d[5] != 0, d[6] != 0,
      data.CatchUpAll != 0, data.CatchUpLast != 0, data.CatchUpNone != 0, data.IsMessage != 0,
      data.IsProgram != 0, data.Minimized != 0, data.CountSpin.Position, data.UnitIndex);
}

// TViewDialog::SetupWindow later replaces Description, Command and KindText with the uncut texts;
// the other fields are shown as cut here.
void FillViewData(TViewDialogData& data, const schedule::TViewTexts& texts) {
  CopyText(data.KindLabel, texts.KindLabel);
  CopyText(data.Description, texts.Description);
  CopyText(data.Command, texts.Command);
  CopyText(data.FirstRunText, texts.FirstRunText);
  CopyText(data.IntervalText, texts.IntervalText);
  CopyText(data.DaysText, texts.DaysText);
  CopyText(data.LastRunText, texts.LastRunText);
  CopyText(data.NextRunText, texts.NextRunText);
  CopyText(data.KindText, texts.KindText);
}

}  // namespace forms

/*
 * Builds a new entry from typed form values without a dialog, or tells why they are refused. A
 * dialog record is first filled with the defaults for the given time and the form's choices; the
 * numbers and texts are then checked, written into the record, and EntryFromData turns it into the
 * entry. The checks run in a fixed order and the first failure ends the attempt, so a refusal
 * concerns one field.
 */
#include "forms/entryform.h"

#include <algorithm>
#include <cstdio>

#include "forms/numbertext.h"
#include "forms/transferrecords.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/text.h"

namespace forms {
namespace {

// The record the dialog opens with for a new entry, with the form's choices
// that are no number fields.
TEntryDialogData Choices(const TEntryForm& form, const platform::LocalTime& now) {
  TEntryDialogData data{};
  FillAddData(data, now, "");
  // FillAddData has already set IsProgram to 1, so both words are written; a message has to clear
  // the other one.
  data.IsMessage = form.IsMessage ? 1 : 0;
  data.IsProgram = form.IsMessage ? 0 : 1;
  if (form.NotMinimized) data.Minimized = 0;
  if (form.Unit) data.UnitIndex = static_cast<int16_t>(*form.Unit);
  if (form.Days)
    for (int i = 0; i < 7; ++i) data.Days[i] = (*form.Days)[static_cast<std::size_t>(i)] ? 1 : 0;
  // All three words are written because FillAddData has set CatchUpLast to 1; one alone may stay
  // set.
  if (form.CatchUpMode) {
    data.CatchUpAll = *form.CatchUpMode == TEntryForm::CatchUp::All;
    data.CatchUpLast = *form.CatchUpMode == TEntryForm::CatchUp::Last;
    data.CatchUpNone = *form.CatchUpMode == TEntryForm::CatchUp::None;
  }
  return data;
}

// The zero stamp stands for no run and passes. The month is tested before MonthLength is called,
// so that call only sees 1 to 12.
bool RunInRange(const schedule::TTimeStamp& run) {
  if (run.IsZero()) return true;
  return run.Year >= kYearRange.Min && run.Year <= kYearRange.Max && run.Month >= 1 &&
         run.Month <= 12 && run.Day >= 1 && run.Day <= schedule::MonthLength(run.Month, run.Year) &&
         run.Hour >= 0 && run.Hour <= 23 && run.Minute >= 0 && run.Minute <= 59 &&
         run.Second >= 0 && run.Second <= 59;
}

}  // namespace

std::variant<std::unique_ptr<schedule::TEntry>, TEntryRefusal> AcceptEntryForm(
    const TEntryForm& form, const platform::LocalTime& now, const DescriptionTaken& taken) {
  TEntryDialogData data = Choices(form, now);
  // What the dialog's number fields show for a new entry, unless typed
  // otherwise; in the order they are checked.
  const auto shown = [](int16_t n) { return std::to_string(n); };
  // The order is that of TEntryForm::FirstRun, which replaces all five at once. At 8:05 on 5
  // December 1993 the defaults are "5", "12", "1993", "8" and "5".
  std::array<std::string, 5> first = {shown(data.DaySpin.Position), shown(data.MonthIndex + 1),
                                      shown(data.YearSpin.Position), shown(data.HourSpin.Position),
                                      shown(data.MinuteSpin.Position)};
  if (form.FirstRun) first = *form.FirstRun;
  const std::string count = form.Count.value_or(shown(data.CountSpin.Position));
  struct Number {
    EntryField Field;
    const std::string& Text;
    TNumberRange Range;
  };
  // Hour 24 together with day 32 is refused for the hour, the earlier row. Defaults are checked
  // too: with no first run typed, a clock in 2100 is refused for its year. The day is held only to
  // 1..31 here.
  const Number numbers[] = {
      {EntryField::Hour, first[3], kHourRange}, {EntryField::Minute, first[4], kMinuteRange},
      {EntryField::Day, first[0], kDayRange},   {EntryField::Month, first[1], kMonthRange},
      {EntryField::Year, first[2], kYearRange}, {EntryField::Count, count, kCountRange}};
  for (const Number& n : numbers) {
    if (!NumberInRange(n.Text, n.Range.Min, n.Range.Max)) {
      return TEntryRefusal{n.Field, RefusalKind::Range, RangeMessage(n.Range.Min, n.Range.Max), {}};
    }
  }
  // Runs taken over from a file are held to what the dialog lets a first run
  // be: a year of its range and a time of day.
  for (const auto& [run, name] :
       {std::pair{&form.LastRun, "letzte"}, {&form.NextRun, "nächste"_cp}}) {
    if (*run && !RunInRange(**run)) {
      const schedule::TTimeStamp& t = **run;
      char when[64];
      std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d", t.Day, t.Month, t.Year, t.Hour,
                    t.Minute);
      // EntryField has no value for these runs, so the refusal points at Year.
      return TEntryRefusal{EntryField::Year,
                           RefusalKind::Range,
                           std::string("Die ") + name + " Ausführung "_cp + when +
                               " liegt nicht zwischen 1991 und 2099.",
                           {}};
    }
  }
  auto texts = CheckEntryTexts(form.Description, form.Command, data.IsMessage != 0,
                               data.IsProgram != 0, taken);
  if (auto* refusal = std::get_if<TEntryRefusal>(&texts)) return std::move(*refusal);
  const auto value = [](const std::string& text) {
    return static_cast<int16_t>(*ReadNumber(text));
  };
  data.HourSpin.Position = value(first[3]);
  data.MinuteSpin.Position = value(first[4]);
  data.MonthIndex = static_cast<int16_t>(value(first[1]) - 1);
  data.YearSpin.Position = value(first[2]);
  // Month and year must be in the record by now, since they set the day's upper limit. For 31
  // April, MonthIndex 3 gives High 30 and the day becomes 30.
  data.DaySpin.High = static_cast<int16_t>(LastDayOfMonth(data.MonthIndex, data.YearSpin.Position));
  data.DaySpin.Position = std::min(value(first[0]), data.DaySpin.High);
  data.CountSpin.Position = value(count);
  const TEntryTexts& accepted = std::get<TEntryTexts>(texts);
  platform::CopyText(data.Description, accepted.Description);
  platform::CopyText(data.Command, accepted.Command);
  std::unique_ptr<schedule::TEntry> entry = EntryFromData(data);
  // If only one run is given, neither is copied and the entry keeps the runs it was built with.
  if (form.LastRun && form.NextRun) {
    schedule::CopyStamp(entry->LastRun, *form.LastRun);
    schedule::CopyStamp(entry->NextRun, *form.NextRun);
  }
  return entry;
}

}  // namespace forms

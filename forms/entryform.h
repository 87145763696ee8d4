#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "forms/entrylogic.h"
#include "platform/core/clock.h"
#include "schedule/entry.h"
#include "schedule/timestamp.h"

namespace forms {

// The entry form's values as typed, before "Übernehmen" has seen them: what
// `--neu` and `--import` fill in and the channel carries. A value left out
// takes the entry dialog's default for a new entry.
struct TEntryForm {
  enum class CatchUp { All, Last, None };
  std::string Description;  // UTF-8, as typed
  std::string Command;      // UTF-8: the command line or the message
  bool IsMessage = false;
  // Day, month, year, hour and minute of the first run, as typed.
  std::optional<std::array<std::string, 5>> FirstRun;
  std::optional<std::string> Count;
  std::optional<int> Unit;                  // IntervalUnit value 0..5
  std::optional<std::array<bool, 7>> Days;  // Monday first
  std::optional<CatchUp> CatchUpMode;
  bool NotMinimized = false;
  // An imported entry's runs as they were exported (the zero stamp: none, or
  // none again); both or neither.
  std::optional<schedule::TTimeStamp> LastRun, NextRun;

  bool operator==(const TEntryForm&) const = default;
};

// "Übernehmen" for a new entry at `now` without the dialog's widgets: the
// number fields (hour, minute, day, month, year, count), then
// CheckEntryTexts with its default description and duplicate check. The
// entry is what the dialog would have built: the day kept within the month
// as the dialog's day spin keeps it (31 April becomes 30 April), an imported
// entry's runs taken over.
std::variant<std::unique_ptr<schedule::TEntry>, TEntryRefusal> AcceptEntryForm(
    const TEntryForm& form, const platform::LocalTime& now, const DescriptionTaken& taken);

}  // namespace forms

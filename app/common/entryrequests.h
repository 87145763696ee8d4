#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/entryform.h"
#include "platform/core/clock.h"

namespace schedule {
class TEntryList;
}

namespace app {

// One change of the schedule asked for from a terminal (--neu, --loeschen,
// --import). It is carried out by whoever writes the data file: the desktop
// instance when it runs, else the command itself under the instance lock.
// A removal reads only the form's description.
struct TEntryRequest {
  enum class Verb { Add, Remove };
  Verb Action = Verb::Add;
  forms::TEntryForm Form;
};

// What became of one request: Status 0 done, 1 not possible (no such entry,
// the file), 2 refused by the entry dialog's checks. Text is UTF-8, one line.
struct TRequestResult {
  int Status = 0;
  std::string Text;
  std::string Description;  // Windows-1252: the entry added or removed
};

// The requests as the channel carries them, and back. Decoding refuses
// anything but a well-formed message (nothing, then, is done).
std::string EncodeRequests(const std::vector<TEntryRequest>& requests);
std::optional<std::vector<TEntryRequest>> DecodeRequests(std::string_view payload);
std::string EncodeResults(const std::vector<TRequestResult>& results);
std::optional<std::vector<TRequestResult>> DecodeResults(std::string_view payload);

// Carries out the requests on `list` at `now`, one after the other: an entry
// is checked and built exactly as "Übernehmen" of the entry dialog does it;
// an entry held out of the list (its change dialog is open) counts as there
// and cannot be removed.
std::vector<TRequestResult> ApplyRequests(schedule::TEntryList& list,
                                          const std::vector<TEntryRequest>& requests,
                                          const platform::LocalTime& now);

// A save after the requests failed with `why` (Windows-1252): what was done
// is in the list but not in the file, which the results then say (status 1),
// followed by `tail`.
void MarkNotSaved(std::vector<TRequestResult>& results, const std::string& why,
                  const std::string& tail);

// A result that MarkNotSaved marked, split: what was done ("Hinzugefügt:
// …") and why it is not in the file, with `tail`; nothing for any other.
struct TNotSaved {
  std::string Done, Why;
};
std::optional<TNotSaved> SplitNotSaved(const TRequestResult& result);

// Whether any result changed the list.
bool AnyDone(const std::vector<TRequestResult>& results);

}  // namespace app

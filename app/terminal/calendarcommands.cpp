/*
 * Moves entries between the program's data file and iCalendar text from the command line. Export
 * reads the entry list, turns it into one text and sends it to the output stream or a file. Import
 * parses a file, sorts its events into requests and skipped ones, hands the requests over together
 * and then reports on each result. Finished work is told on the output stream and problems on the
 * error stream. Both return 1 when something was skipped, damaged or failed, even if the rest went
 * through.
 */
#include "app/terminal/calendarcommands.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "app/common/calendarfolder.h"
#include "app/common/entryoptions.h"
#include "app/common/entryrequests.h"
#include "app/terminal/changecommands.h"
#include "app/terminal/readcommands.h"
#include "forms/entrylogic.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/core/timezone.h"
#include "schedule/datafile.h"
#include "schedule/icalendar.h"
#include "schedule/outlook.h"

namespace app {
namespace {

using platform::Cp1252ToUtf8;

// 16 << 20 is 16,777,216 bytes; a file of exactly that size is still read, one byte more is
// refused.
constexpr long long kMaxCalendarBytes = 16 << 20;

}  // namespace

int ExportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  const std::optional<schedule::TEntryFileReading> read = ReadForTerminal(names, program, err);
  if (!read) return 1;
  const schedule::TEntryFileReading& reading = *read;
  const platform::SystemZone system = platform::LocalZone();
  // Without a zone name there is nothing to define, so the definition stays empty as well.
  const schedule::TCalendarZone zone{
      system.Name,
      system.Name.empty() ? std::string() : schedule::TimeZoneDefinition(system.Name, system.Rule)};
  const std::string text = schedule::CalendarText(*reading.List, zone, platform::UtcNowText());
  if (file.empty() || file == "-") {
    out << text;
  } else {
    platform::ReplacementFile target(file);
    // The file counts as written only when Commit has reported Ok too.
    if (target.Write(text.data(), text.size()) != platform::FileStatus::Ok ||
        target.Commit() != platform::FileStatus::Ok) {
      err << program << ": " << std::string("Die Datei lässt sich nicht schreiben: ") << file
          << '\n';
      return 1;
    }
  }
  // Checked after the output, so the readable part is still delivered; the 1 tells a calling
  // script that it is incomplete.
  if (reading.Result == Outcome::Damaged) {
    err << program << ": "
        << std::string("Die Datendatei ist beschädigt, ausgegeben ist nur ihr lesbarer Teil: ")
        << names.DataFileName << '\n';
    return 1;
  }
  return 0;
}

int ImportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err) {
  // The short form passes false for withPrograms, so events that run a command are skipped.
  return ImportCalendar(names, file, false, program, out, err);
}

int ImportCalendar(const TFileNames& names, const std::string& file, bool withPrograms,
                   const std::string& program, std::ostream& out, std::ostream& err) {
  platform::File input = platform::File::Open(file, platform::File::Mode::ReadOnly);
  const long long size = input.Size();
  // The clamp comes before the size check below, so the buffer stays within the limit: a negative
  // size gives an empty text, a huge one no more than kMaxCalendarBytes.
  std::string text(static_cast<std::size_t>(std::clamp(size, 0LL, kMaxCalendarBytes)), '\0');
  if (!input.IsOpen() || size < 0 || size > kMaxCalendarBytes ||
      input.Read(text.data(), text.size()) != platform::FileStatus::Ok) {
    err << program << ": " << std::string("Die Datei lässt sich nicht lesen: ") << file << '\n';
    return 1;
  }
  // Lets the parser turn UTC stamps into local ones; an empty result means that the platform gave
  // no local time.
  const auto toLocal = [](const schedule::TTimeStamp& utc) -> std::optional<schedule::TTimeStamp> {
    const auto local =
        platform::LocalTimeOfUtc(utc.Year, utc.Month, utc.Day, utc.Hour, utc.Minute, utc.Second);
    if (!local) return std::nullopt;
    return schedule::StampOf(*local);
  };
  const platform::SystemZone zone = platform::LocalZone();
  const auto reading =
      schedule::ReadCalendarParts(text, {zone.Name, zone.Rule, platform::ZoneRule}, toLocal);
  if (!reading) {
    err << program << ": " << Cp1252ToUtf8("Keine iCalendar-Datei (VCALENDAR): ") << file << '\n';
    return 1;
  }
  // A file with nothing but unusable events passes this test, so that each can be named with its
  // reason below.
  if (reading->Events.empty() && reading->Others.empty()) {
    err << program << ": " << std::string("Die Datei enthält keine Termine: ") << file << '\n';
    return 1;
  }
  int skipped = 0;
  // Names and reasons come from the file: shown, never obeyed by the terminal.
  const auto skip = [&](const std::string& name, const std::string& reason) {
    err << program << ": " << std::string("Übersprungen: „") << TerminalUtf8(name)
        << std::string("“: ") << TerminalUtf8(reason) << '\n';
    ++skipped;
  };
  for (const schedule::TCalendarEvent& other : reading->Others) skip(other.Name, other.Reason);
  // By the minute, as entries run: one in this minute is still to come.
  schedule::TTimeStamp now = schedule::StampOf(platform::GetLocalTime());
  now.Second = 0;
  std::vector<TEntryRequest> requests;
  // asked and notes grow in step with requests, so index i means the same event in all three. The
  // pointers stay valid because reading is const and outlives them.
  std::vector<const schedule::TCalendarEvent*> asked;
  std::vector<std::vector<std::string>> notes;  // said once the entry is there
  for (const schedule::TCalendarEvent& event : reading->Events) {
    if (!event.Entry) {
      skip(event.Name, event.Reason);
      continue;
    }
    const schedule::TCalendarEntry& e = *event.Entry;
    // A calendar from elsewhere is data: a command from it runs only when
    // asked for, and then the terminal shows what it is.
    if (!e.IsMessage && !withPrograms) {
      skip(event.Name, "Der Termin würde den Befehl „" + e.Command +
                           "“ ausführen (X-DEROZIRI-KIND:PROGRAM); Programme nur mit "
                           "--mit-programmen.");
      continue;
    }
    const schedule::TTimeStamp& f = e.FirstRun;
    // With the seconds of now cleared, an event at 10:15:00 seen at 10:15:40 compares equal and is
    // not past.
    const bool past = schedule::Compare(f, now) < 0;
    const std::string when = f.DateText() + " " + f.TimeText().substr(0, 5);
    // Without its own word on catching up, a past appointment is history:
    // once, it is not taken; repeated, only its runs to come count.
    if (!e.CatchUp && past && e.Unit == 0) {
      skip(event.Name, "Der einmalige Termin ist vorbei (" + when + ").");
      continue;
    }
    std::vector<std::string> note;
    if (!e.IsMessage) note.push_back("  Befehl: " + e.Command);
    if (!e.CatchUp && past)
      note.push_back("  Begann am " + when + "; versäumte Ausführungen werden nicht nachgeholt.");
    // The reference holds only until the next emplace_back, which may move the elements, so it is
    // not kept beyond this round.
    forms::TEntryForm& r = requests.emplace_back().Form;
    r = CalendarEventForm(e);
    // Must come after the assignment above, which would overwrite the mode.
    if (!e.CatchUp && past) r.CatchUpMode = forms::TEntryForm::CatchUp::None;
    r.LastRun = e.LastRun;
    r.NextRun = e.NextRun;
    asked.push_back(&event);
    notes.push_back(std::move(note));
  }
  if (requests.empty()) return skipped > 0 ? 1 : 0;
  const TCarriedOut done = CarryOutInParts(requests, names);
  // Converted once for the comparison below, where rfind from position 0 tests only whether the
  // result's text begins with it.
  const std::string duplicate = Cp1252ToUtf8(forms::kDuplicateDescription);
  std::string notSaved;  // the running clock's save failed: said once
  // The loop runs over the results, not the requests, as there may be fewer of them when the work
  // broke off.
  for (std::size_t i = 0; i < done.Results.size(); ++i) {
    const TRequestResult& r = done.Results[i];
    const std::optional<TNotSaved> split = SplitNotSaved(r);
    // An entry that was made but not saved is reported as done here; the reason is kept for a
    // single message after the loop.
    if (r.Status == 0 || split) {
      out << TerminalUtf8(split ? split->Done : r.Text) << '\n';
      for (const std::string& line : notes[i]) out << TerminalUtf8(line) << '\n';
      if (split) notSaved = split->Why;
    } else if (r.Status == 2 && r.Text.rfind(duplicate, 0) == 0) {
      // The user chose no description here: the calendar brought it.
      skip(asked[i]->Name, "Ein Eintrag dieses Namens ist bereits vorhanden.");
    } else {
      skip(asked[i]->Name, r.Text);
    }
  }
  if (!notSaved.empty()) err << program << ": " << notSaved << '\n';
  if (!done.Failure.empty()) {
    // With 5 requests and 3 results, 2 are left and the message ends in "2 Termine"; with no
    // results the count is left out.
    const std::size_t left = requests.size() - done.Results.size();
    err << program << ": " << done.Failure;
    if (!done.Results.empty())
      err << " (" << left << (left == 1 ? " Termin" : " Termine") << " nicht übernommen)";
    err << '\n';
    return 1;
  }
  return skipped > 0 || !notSaved.empty() ? 1 : 0;
}

int RunExport(const TTerminalCall& call) {
  // A call without a value gives an empty name, which sends the calendar to the output stream.
  return ExportCalendar(call.Names, call.Values.empty() ? std::string() : call.Values[0],
                        call.Program, call.Out, call.Err);
}

int RunImport(const TTerminalCall& call) {
  const std::vector<std::string>& v = call.Values;
  // The second value is a switch, not a file, and must equal kWithPrograms; any other text is
  // refused before the file is opened.
  const bool withPrograms = v.size() == 2;
  if (withPrograms && v[1] != kWithPrograms)
    return WrongCall("Unbekannte Angabe zu --import: " + QuotedUtf8AsCp1252(v[1]), call.Program,
                     call.Err);
  return ImportCalendar(call.Names, v.at(0), withPrograms, call.Program, call.Out, call.Err);
}

}  // namespace app

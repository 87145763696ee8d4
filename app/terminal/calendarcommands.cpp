#include "app/terminal/calendarcommands.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "app/common/entryrequests.h"
#include "app/terminal/changecommands.h"
#include "app/terminal/readcommands.h"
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

constexpr long long kMaxCalendarBytes = 16 << 20;

}  // namespace

int ExportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  const std::optional<schedule::TEntryFileReading> read = ReadForTerminal(names, program, err);
  if (!read) return 1;
  const schedule::TEntryFileReading& reading = *read;
  const platform::SystemZone system = platform::LocalZone();
  const schedule::TCalendarZone zone{
      system.Name,
      system.Name.empty() ? std::string() : schedule::TimeZoneDefinition(system.Name, system.Rule)};
  const std::string text = schedule::CalendarText(*reading.List, zone, platform::UtcNowText());
  if (file.empty() || file == "-") {
    out << text;
  } else {
    platform::ReplacementFile target(file);
    if (target.Write(text.data(), text.size()) != platform::FileStatus::Ok ||
        target.Commit() != platform::FileStatus::Ok) {
      err << program << ": " << std::string("Die Datei lässt sich nicht schreiben: ") << file
          << '\n';
      return 1;
    }
  }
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
  platform::File input = platform::File::Open(file, platform::File::Mode::ReadOnly);
  const long long size = input.Size();
  std::string text(static_cast<std::size_t>(std::clamp(size, 0LL, kMaxCalendarBytes)), '\0');
  if (!input.IsOpen() || size < 0 || size > kMaxCalendarBytes ||
      input.Read(text.data(), text.size()) != platform::FileStatus::Ok) {
    err << program << ": " << std::string("Die Datei lässt sich nicht lesen: ") << file << '\n';
    return 1;
  }
  const auto toLocal = [](const schedule::TTimeStamp& utc) -> std::optional<schedule::TTimeStamp> {
    const auto local =
        platform::LocalTimeOfUtc(utc.Year, utc.Month, utc.Day, utc.Hour, utc.Minute, utc.Second);
    if (!local) return std::nullopt;
    return schedule::StampOf(*local);
  };
  const auto events = schedule::ReadCalendar(text, platform::LocalZone().Name, toLocal);
  if (!events) {
    err << program << ": " << Cp1252ToUtf8("Keine iCalendar-Datei (VCALENDAR): ") << file << '\n';
    return 1;
  }
  int skipped = 0;
  const auto skip = [&](const std::string& name, const std::string& reason) {
    err << program << ": " << std::string("Ü") << "bersprungen: \"" << name << "\": " << reason
        << '\n';
    ++skipped;
  };
  std::vector<TEntryRequest> requests;
  std::vector<const schedule::TCalendarEvent*> asked;
  for (const schedule::TCalendarEvent& event : *events) {
    if (!event.Entry) {
      skip(event.Name, event.Reason);
      continue;
    }
    const schedule::TCalendarEntry& e = *event.Entry;
    forms::TEntryForm& r = requests.emplace_back().Form;
    r.Description = e.Summary;
    r.Command = e.Command;
    r.IsMessage = e.IsMessage;
    const schedule::TTimeStamp& f = e.FirstRun;
    r.FirstRun = {std::to_string(f.Day), std::to_string(f.Month), std::to_string(f.Year),
                  std::to_string(f.Hour), std::to_string(f.Minute)};
    r.Count = std::to_string(e.Count);
    r.Unit = e.Unit;
    r.Days = e.Days;
    if (e.CatchUp) r.CatchUpMode = static_cast<forms::TEntryForm::CatchUp>(*e.CatchUp);
    r.NotMinimized = e.Minimized && !*e.Minimized;
    r.LastRun = e.LastRun;
    r.NextRun = e.NextRun;
    asked.push_back(&event);
  }
  if (!requests.empty()) {
    std::string failure;
    const auto results = CarryOut(requests, names, failure);
    if (!results) {
      err << program << ": " << failure << '\n';
      return 1;
    }
    for (std::size_t i = 0; i < results->size(); ++i) {
      const TRequestResult& r = (*results)[i];
      if (r.Status == 0) {
        out << r.Text << '\n';
      } else {
        skip(asked[i]->Name, r.Text);
      }
    }
  }
  return skipped > 0 ? 1 : 0;
}

int RunExport(const TTerminalCall& call) {
  return ExportCalendar(call.Names, call.Values.empty() ? std::string() : call.Values[0],
                        call.Program, call.Out, call.Err);
}

int RunImport(const TTerminalCall& call) {
  return ImportCalendar(call.Names, call.Values.at(0), call.Program, call.Out, call.Err);
}

}  // namespace app

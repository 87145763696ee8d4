/*
 * Runs rounds of mirroring between a calendar folder and the entry list, and turns calendar events
 * into entries through the entry form's check. Sync hands the list, the state and a context of
 * callbacks to calendar::SyncMirror; the caller then saves the list and calls Keep, or calls Drop
 * to go back to the state file. Pending renames live apart in renamed_, so that a dropped round
 * does not lose them.
 */
#include "app/common/calendarfolder.h"

#include <algorithm>
#include <utility>

#include "forms/entryform.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/core/timezone.h"
#include "schedule/entrylist.h"
#include "schedule/eventlog.h"
#include "schedule/outlook.h"

namespace app {
namespace {

constexpr long long kMaxStateBytes = 64LL << 20;

std::optional<schedule::TTimeStamp> LocalOfUtc(const schedule::TTimeStamp& utc) {
  const auto local =
      platform::LocalTimeOfUtc(utc.Year, utc.Month, utc.Day, utc.Hour, utc.Minute, utc.Second);
  if (!local) return std::nullopt;
  return schedule::StampOf(*local);
}

}  // namespace

std::string CalendarFolderSetting(const std::string& iniFileName) {
  return platform::Cp1252ToUtf8(platform::GetPrivateProfileString(
      kCalendarSection, kCalendarFolderKey, "", 4096, iniFileName));
}

// An empty path passes because it means the mirror is off. Only the leading '/' is tested, so a
// folder that does not exist is not refused here.
std::string CalendarFolderRefusal(const std::string& path) {
  if (path.empty() || path[0] == '/') return {};
  return "Der Kalenderordner muss ein vollständiger Pfad sein, der mit / beginnt (ohne ~): "_cp +
         platform::Utf8ToCp1252(path);
}

// The last dot starts an extension only behind the last slash: "/home/a.b/list" has its dot at 7
// and its slash at 9, so it is kept whole and becomes "/home/a.b/list.KAL", while
// "/home/a/list.dat" becomes "/home/a/list.KAL".
std::string CalendarStateFileName(const TFileNames& names) {
  const std::string& data = names.DataFileName;
  const std::size_t dot = data.rfind('.');
  const std::size_t slash = data.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? data.substr(0, dot) : data) + ".KAL";
}

forms::TEntryForm CalendarEventForm(const schedule::TCalendarEntry& e) {
  forms::TEntryForm form;
  form.Description = e.Summary;
  form.Command = e.Command;
  form.IsMessage = e.IsMessage;
  const schedule::TTimeStamp& f = e.FirstRun;
  form.FirstRun = {std::to_string(f.Day), std::to_string(f.Month), std::to_string(f.Year),
                   std::to_string(f.Hour), std::to_string(f.Minute)};
  form.Count = std::to_string(e.Count);
  form.Unit = e.Unit;
  form.Days = e.Days;
  if (e.CatchUp) form.CatchUpMode = static_cast<forms::TEntryForm::CatchUp>(*e.CatchUp);
  form.NotMinimized = e.Minimized && !*e.Minimized;
  return form;
}

calendar::TTaken TakeCalendarEvent(const schedule::TCalendarEntry& e,
                                   const schedule::TEntryList& list, const std::string& replacing,
                                   const platform::LocalTime& now) {
  const forms::TEntryForm form = CalendarEventForm(e);
  // The runs are the machine's own: a calendar's X-DEROZIRI-LASTRUN and
  // -NEXTRUN are not taken.
  const auto taken = [&](const std::string& d) {
    // An event may update an entry that is still in the list; without this exception it would
    // collide with its own description.
    return d != replacing && (list.FindByDescription(d) || list.FindHeldOut(d));
  };
  auto accepted = forms::AcceptEntryForm(form, now, taken);
  if (auto* refusal = std::get_if<forms::TEntryRefusal>(&accepted)) return refusal->Utf8();
  return std::move(std::get<std::unique_ptr<schedule::TEntry>>(accepted));
}

TCalendarMirror::TCalendarMirror(std::string folder, std::string stateFileName)
    : folder_(std::move(folder)), stateFileName_(std::move(stateFileName)) {
  Load();
  // Load leaves renamed_ alone, so the renames in the state file are taken over here, once.
  renamed_ = state_.Renamed;
  ForgetRenames();
}

void TCalendarMirror::Load() {
  std::string text;
  platform::File file = platform::File::Open(stateFileName_, platform::File::Mode::ReadOnly);
  // A file that cannot be opened gives -1 and so, like an empty, oversized or unreadable one, ends
  // as empty text for Parse.
  const long long size = file.IsOpen() ? file.Size() : -1;
  if (size > 0 && size <= kMaxStateBytes) {
    text.resize(static_cast<std::size_t>(size));
    if (file.Read(text.data(), text.size()) != platform::FileStatus::Ok) text.clear();
  }
  state_ = calendar::TMirrorState::Parse(text, folder_);
  // renamed_ stays: a rename made since the state was kept outlives a dropped
  // round.
  keptRenamed_ = state_.Renamed;
}

calendar::TMirrorReport TCalendarMirror::Sync(schedule::TEntryList& list,
                                              const platform::LocalTime& now,
                                              schedule::UserInterface* ui,
                                              const std::string& logFileName, bool keepLog) {
  const platform::SystemZone system = platform::LocalZone();
  calendar::TMirrorContext context;
  context.Folder = folder_;
  context.Zone = {system.Name, system.Name.empty()
                                   ? std::string()
                                   : schedule::TimeZoneDefinition(system.Name, system.Rule)};
  context.Stamp = platform::UtcNowText();
  context.Now = schedule::StampOf(now);
  context.ToLocal = LocalOfUtc;
  context.Take = [&now](const schedule::TCalendarEntry& event, const schedule::TEntryList& l,
                        const std::string& replacing) {
    return TakeCalendarEvent(event, l, replacing, now);
  };
  context.ListDamaged = std::exchange(damaged_, false);
  context.Renamed = renamed_;
  calendar::TMirrorReport report = calendar::SyncMirror(list, state_, context);
  // A round that left the state unchanged needs no Keep, so finished renames go now. After a
  // changed one this waits for Keep, since Drop would bring back records that still need them.
  if (report.Available && !report.StateChanged) ForgetRenames();
  for (const auto& skip : report.Skipped) {
    const std::string text = "Kalenderordner: \""_cp + platform::Utf8ToCp1252(skip.Name) +
                             "\" übersprungen: "_cp + platform::Utf8ToCp1252(skip.Reason);
    schedule::WriteLog(ui, logFileName, keepLog, context.Now, text, true, true);
  }
  return report;
}

bool TCalendarMirror::Keep() {
  ForgetRenames();
  state_.Renamed = renamed_;
  const std::string text = state_.Text();
  platform::ReplacementFile file(stateFileName_);
  if (file.Write(text.data(), text.size()) != platform::FileStatus::Ok ||
      file.Commit() != platform::FileStatus::Ok)
    return false;
  // Set only after the commit, so after a failed write a new rename still differs from it and the
  // next ListSaved tries again.
  keptRenamed_ = renamed_;
  return true;
}

bool TCalendarMirror::ListSaved() { return renamed_ == keptRenamed_ || Keep(); }

void TCalendarMirror::Renamed(const std::string& from, const std::string& to) {
  calendar::NoteRename(renamed_, from, to);
}

// A rename from "A" to "B" stays while some entry record still bears "A"; once no record does, it
// is dropped.
void TCalendarMirror::ForgetRenames() {
  std::erase_if(renamed_, [this](const auto& rename) {
    return std::none_of(state_.Records.begin(), state_.Records.end(), [&](const auto& record) {
      return record.second.State == calendar::TMirrorRecord::Kind::Entry &&
             record.second.Description == rename.first;
    });
  });
}

void TCalendarMirror::Drop() { Load(); }

// Keep runs only if ConfirmWaiting succeeded, so false means either that it did not or that the
// state could not be written.
bool TCalendarMirror::Confirm(const std::string& file, const std::string& command) {
  return calendar::ConfirmWaiting(state_, file, command) && Keep();
}

}  // namespace app

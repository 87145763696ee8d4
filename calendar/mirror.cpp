#include "calendar/mirror.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/codepage.h"
#include "platform/core/folder.h"
#include "platform/core/text.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"

namespace calendar {
namespace {

using Kind = TMirrorRecord::Kind;
using platform::Cp1252ToUtf8;
using platform::FieldText;

constexpr std::string_view kEventBegin = "BEGIN:VEVENT\r\n";
constexpr std::string_view kEventEnd = "END:VEVENT\r\n";
constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

// What a file says, read once in a round.
struct FileText {
  bool Read = false;
  std::string Bytes;
  platform::FileIdentity Identity;
  std::string Failure;  // UTF-8, when it could not be read
};

// The hash recorded for a file that could not be read: it is tried again at
// every round, since making it readable (chmod) leaves its identity as it was.
constexpr uint64_t kUnread = 0;

uint64_t HashOf(const FileText& file) { return file.Failure.empty() ? Hash(file.Bytes) : kUnread; }

// A file's event, as far as it can be an entry.
struct Parsed {
  std::string Uid;
  std::string Name;  // UTF-8
  std::optional<schedule::TCalendarEntry> Entry;
  std::string Reason;  // UTF-8, without an entry
};

std::string Line(std::string_view text, std::size_t& at) {
  const std::size_t end = text.find('\n', at);
  std::string_view line = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
  at = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

// The UID of a file's first VEVENT, unfolded; control characters left out.
std::string UidOf(std::string_view text) {
  std::size_t at = 0;
  std::string uid;
  bool inUid = false;
  while (at < text.size()) {
    const std::string line = Line(text, at);
    if (inUid && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      uid += line.substr(1);
      continue;
    }
    if (inUid) break;
    if (line.size() > 4 && (line[0] == 'U' || line[0] == 'u') &&
        (line[1] == 'I' || line[1] == 'i') && (line[2] == 'D' || line[2] == 'd') &&
        (line[3] == ':' || line[3] == ';')) {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) break;
      uid = line.substr(colon + 1);
      inUid = true;
    }
  }
  std::erase_if(uid, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return uid;
}

Parsed ParseFile(const FileText& file, const TMirrorContext& context, const std::string& name) {
  Parsed p;
  p.Name = name;
  if (!file.Failure.empty()) {
    p.Reason = file.Failure;
    return p;
  }
  p.Uid = UidOf(file.Bytes);
  const auto events = schedule::ReadCalendar(file.Bytes, context.Zone.Id, context.ToLocal);
  if (!events) {
    p.Reason = "keine iCalendar-Datei (VCALENDAR)";
  } else if (events->empty()) {
    p.Reason = "kein VEVENT";
  } else if (events->size() > 1) {
    p.Name = (*events)[0].Name;
    p.Reason = "mehr als ein VEVENT (ein Termin mit Ausnahmen)";
  } else {
    p.Name = (*events)[0].Name;
    p.Entry = (*events)[0].Entry;
    p.Reason = (*events)[0].Reason;
  }
  return p;
}

// One event per file, and the same file for the same entry: the UID line
// named by the record, no runs (they are this machine's).
std::string FileOfEvent(std::string_view header, std::string_view event, const std::string& uid) {
  std::string out(header);
  std::size_t at = 0;
  while (at < event.size()) {
    const std::size_t end = event.find("\r\n", at);
    std::string_view line = event.substr(at, end + 2 - at);
    at = end + 2;
    if (line.starts_with("X-DEROZIRI-LASTRUN:") || line.starts_with("X-DEROZIRI-NEXTRUN:"))
      continue;
    if (line.starts_with("UID:") && !uid.empty()) {
      // A UID of another program's may be long: fold it as the writer does.
      std::string folded = "UID:" + uid;
      std::string text;
      for (std::size_t room = 75; folded.size() > room; room = 74) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(folded[cut]) & 0xC0) == 0x80) --cut;
        text += folded.substr(0, cut) + "\r\n ";
        folded.erase(0, cut);
      }
      out += text + folded + "\r\n";
      continue;
    }
    out += line;
  }
  return out + std::string(kCalendarEnd);
}

std::string SafeName(std::string_view uid) {
  // A leading dot would hide the file (and mark it as a temporary one).
  std::string name = uid.empty() || uid[0] == '.' ? "e" : "";
  for (const char c : uid) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '@' || c == '-' || c == '_' || c == '.';
    name += plain ? c : '_';
  }
  return name.substr(0, 200);
}

class Round {
 public:
  Round(schedule::TEntryList& list, TMirrorState& state, const TMirrorContext& context,
        const platform::Folder& folder, TMirrorReport& report)
      : list_(list), state_(state), context_(context), folder_(folder), report_(report) {}

  void Run(const std::vector<platform::Folder::Item>& items) {
    for (int i = 0; i < list_.Count(); ++i) {
      const schedule::TEntry& e = list_.At(i);
      entries_.emplace(FieldText(e.Description), &e);
    }
    for (const auto& item : items) present_.emplace(item.Name, item.Identity);
    Moved(items);
    for (const auto& [file, record] : state_.Records)
      if (record.State == Kind::Entry && context_.Renamed.count(record.Description))
        targets_.insert(context_.Renamed.at(record.Description));
    for (const auto& [file, record] : state_.Records)
      if (record.State == Kind::Entry)
        if (const auto current = Current(record)) mapped_.insert(*current);
    std::vector<std::string> files;
    for (const auto& [file, record] : state_.Records) files.push_back(file);
    for (const std::string& file : files) Known(file);
    for (const auto& item : items) Arrived(item.Name);
    for (int i = 0; i < list_.Count(); ++i) {
      const schedule::TEntry& e = list_.At(i);
      if (!mapped_.count(FieldText(e.Description))) NewEntry(e);
    }
    WriteQueued();
  }

 private:
  struct Queued {
    std::string File;
    const schedule::TEntry* Entry;
    std::string Uid;
    std::string Replaces;  // the file it takes the place of, once written
  };

  // The description of the entry a record's file stands for now: the one it
  // was renamed to here; none when another entry was renamed to its own
  // (it was deleted here).
  std::optional<std::string> Current(const TMirrorRecord& record) const {
    const auto renamed = context_.Renamed.find(record.Description);
    if (renamed != context_.Renamed.end()) return renamed->second;
    if (targets_.count(record.Description)) return std::nullopt;
    return record.Description;
  }

  // A file a sync tool moved within the folder: the record of a missing one
  // follows it to the only new file with its UID, so that the entry is
  // neither deleted nor taken in again.
  void Moved(const std::vector<platform::Folder::Item>& items) {
    std::unordered_map<std::string, std::string> byUid;  // empty: more than one
    for (const auto& item : items) {
      if (state_.Records.count(item.Name)) continue;
      FileText text = ReadFile(item.Name);
      if (!text.Read) continue;  // gone since the listing
      const std::string uid = text.Failure.empty() ? UidOf(text.Bytes) : std::string();
      arrived_.emplace(item.Name, std::move(text));
      if (uid.empty()) continue;
      const auto [at, fresh] = byUid.emplace(uid, item.Name);
      if (!fresh) at->second.clear();
    }
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& [file, record] : state_.Records) {
      if (record.State != Kind::Entry || present_.count(file)) continue;
      const auto found = byUid.find(record.Uid);
      if (found == byUid.end() || found->second.empty()) continue;
      moves.emplace_back(file, found->second);
      byUid.erase(found);
    }
    for (const auto& [from, to] : moves) {
      auto node = state_.Records.extract(from);
      node.key() = to;
      state_.Records.insert(std::move(node));
      arrived_.erase(to);
      Change();
    }
  }

  const schedule::TEntry* EntryNamed(const std::string& description) const {
    const auto found = entries_.find(description);
    return found == entries_.end() ? nullptr : found->second;
  }

  FileText ReadFile(const std::string& file) {
    FileText text;
    text.Read = true;
    using R = platform::Folder::ReadResult;
    switch (folder_.Read(file, kMaxEventBytes, text.Bytes, text.Identity)) {
      case R::Ok:
        break;
      case R::Missing:
        text.Read = false;
        break;
      case R::TooLarge:
        text.Failure = "größer als " + std::to_string(kMaxEventBytes / 1024) + " KiB";
        break;
      case R::NotRegular:
      case R::Failed:
        text.Failure = "nicht lesbar";
        break;
    }
    // A file that cannot be read still counts by its identity: it is named
    // once, not at every round.
    if (!text.Failure.empty()) {
      const auto found = present_.find(file);
      if (found != present_.end()) text.Identity = found->second;
    }
    return text;
  }

  void Change() { report_.StateChanged = true; }

  void Forget(const std::string& file) {
    const auto found = state_.Records.find(file);
    if (found == state_.Records.end()) return;
    if (found->second.State == Kind::Entry)
      if (const auto current = Current(found->second)) mapped_.erase(*current);
    state_.Records.erase(found);
    Change();
  }

  // A record's file as it is now; nothing when it is as last seen.
  std::optional<FileText> Changed(const std::string& file, TMirrorRecord& record) {
    const auto found = present_.find(file);
    const bool unread = record.FileHash == kUnread;
    if (SameFile(found->second, record.Identity) && !unread) return std::nullopt;
    FileText text = ReadFile(file);
    // Still unreadable: it was named once.
    if (unread && !text.Failure.empty() && SameFile(text.Identity, record.Identity))
      return std::nullopt;
    if (text.Failure.empty() && Hash(text.Bytes) == record.FileHash) {
      // Touched, or written by us again: the same bytes.
      record.Identity = text.Identity;
      Change();
      return std::nullopt;
    }
    return text;
  }

  void Known(const std::string& file) {
    TMirrorRecord& record = state_.Records.at(file);
    const bool present = present_.count(file) != 0;
    if (record.State != Kind::Entry) {
      if (!present) return Forget(file);
      std::optional<FileText> text = Changed(file, record);
      // A confirmation holds for the command it was given for.
      const uint64_t confirmed = record.Confirmed;
      if (text) {
        Forget(file);
        return Evaluate(file, *text, nullptr, confirmed);
      }
      // A waiting one is looked at again, to be taken once confirmed or to
      // be asked about at every start until then.
      if (record.State == Kind::Waiting) {
        FileText again = ReadFile(file);
        Forget(file);
        Evaluate(file, again, nullptr, confirmed);
      }
      return;
    }
    const std::optional<std::string> current = Current(record);
    if (current && list_.FindHeldOut(*current)) {
      report_.Deferred = true;
      return;
    }
    const schedule::TEntry* entry = current ? EntryNamed(*current) : nullptr;
    if (entry && *current != record.Description) return RenamedHere(file, record, *entry);
    const bool entryChanged = entry && MirrorHash(*entry) != record.EntryHash;
    if (!present) {
      if (!entry) return Forget(file);
      // Changed here while removed there: nothing is lost, it is written anew.
      if (entryChanged) return Queue(file, *entry, record.Uid);
      Remove(record.Description);
      report_.Removed.push_back(record.Description);
      return Forget(file);
    }
    std::optional<FileText> text = Changed(file, record);
    if (!entry && context_.ListDamaged && !text) text = ReadFile(file);
    if (!entry) {
      if (!text) {
        if (folder_.Remove(file)) {
          ++report_.Deleted;
        } else {
          ++report_.Failed;
          return;
        }
        return Forget(file);
      }
      // Changed there while deleted here (or lost with a damaged data file):
      // it comes back as an entry, its command confirmed as it was.
      const uint64_t confirmed = record.Confirmed;
      Forget(file);
      return Evaluate(file, *text, nullptr, confirmed);
    }
    if (text && entryChanged) {
      report_.Conflicts.push_back(record.Description);
      return Queue(file, *entry, record.Uid);
    }
    if (text) return Evaluate(file, *text, &record, record.Confirmed);
    if (entryChanged) Queue(file, *entry, record.Uid);
  }

  // Renamed here: the file and its UID follow the new description (a UID made
  // of the old one would be another entry's once one takes that name). The old
  // file goes once the new one is written; a change there meanwhile loses to
  // the one here, as any other change.
  void RenamedHere(const std::string& file, TMirrorRecord& record, const schedule::TEntry& entry) {
    if (!present_.count(file)) {
      // Removed there: nothing is lost, it is written anew.
      state_.Records.erase(file);
      Change();
      return Queue({}, entry, {});
    }
    if (Changed(file, record)) report_.Conflicts.push_back(FieldText(entry.Description));
    Queue({}, entry, {}, file);
  }

  void Arrived(const std::string& file) {
    const auto found = arrived_.find(file);
    if (found != arrived_.end()) Evaluate(file, found->second, nullptr, 0);
  }

  void Remove(const std::string& description) {
    entries_.erase(description);
    list_.RemoveByDescription(description);
  }

  void Skip(const std::string& file, const FileText& text, const Parsed& parsed,
            TMirrorRecord* mapped) {
    report_.Skipped.push_back({file, parsed.Name, parsed.Reason});
    if (mapped) {
      // The entry stays as it was; the file is named once.
      mapped->Identity = text.Identity;
      mapped->FileHash = HashOf(text);
      Change();
      return;
    }
    Fresh(file, Kind::Skipped, parsed, text);
  }

  // The record of a file that no entry stands for.
  TMirrorRecord& Fresh(const std::string& file, Kind kind, const Parsed& parsed,
                       const FileText& text) {
    TMirrorRecord& r = state_.Records[file];
    r = {};
    r.Uid = parsed.Uid;
    r.State = kind;
    r.Identity = text.Identity;
    r.FileHash = HashOf(text);
    Change();
    return r;
  }

  // A new or changed file: taken as an entry (a new one, or in place of
  // `mapped`'s), skipped with its reason, or waiting for the user's word.
  void Evaluate(const std::string& file, const FileText& text, TMirrorRecord* mapped,
                uint64_t confirmed) {
    const Parsed parsed = ParseFile(text, context_, file);
    if (!parsed.Entry) return Skip(file, text, parsed, mapped);
    const std::string summary = platform::Utf8ToCp1252(parsed.Entry->Summary);
    // The same description unmirrored: the same entry from elsewhere.
    std::string replacing = mapped ? mapped->Description : std::string();
    if (!mapped && EntryNamed(summary) && !mapped_.count(summary)) replacing = summary;
    TTaken taken = context_.Take(*parsed.Entry, list_, replacing);
    if (const auto* why = std::get_if<std::string>(&taken)) {
      Parsed refused = parsed;
      refused.Reason = *why;
      return Skip(file, text, refused, mapped);
    }
    std::unique_ptr<schedule::TEntry> entry = std::move(std::get<0>(taken));
    if (entry->IntervalUnit == static_cast<int16_t>(schedule::IntervalUnit::Once) &&
        schedule::Compare(entry->FirstRun, context_.Now) < 0 && replacing.empty()) {
      Parsed past = parsed;
      past.Reason = "einmaliger Termin, der vorbei ist";
      return Skip(file, text, past, mapped);
    }
    // Runs before now happened, if anywhere, before this machine had them.
    entry->LastRun.SetZero();
    entry->AdvancePast(context_.Now, false);
    const std::string description = FieldText(entry->Description);
    const std::string command = FieldText(entry->Command);
    const schedule::TEntry* old = replacing.empty() ? nullptr : EntryNamed(replacing);
    const uint64_t mirror = MirrorHash(*entry);
    if (!entry->IsMessage) {
      // A command runs here only once the user said so here: the entry's
      // own (made here, or confirmed before) or this one, confirmed.
      const bool sameAsHere = old && !old->IsMessage && FieldText(old->Command) == command;
      if (!sameAsHere && confirmed != CommandHash(command))
        return Wait(file, text, parsed, *entry, mapped, confirmed);
    }
    TMirrorRecord record;
    record.Uid = parsed.Uid;
    record.State = Kind::Entry;
    record.Identity = text.Identity;
    record.FileHash = Hash(text.Bytes);
    record.EntryHash = mirror;
    record.Confirmed = entry->IsMessage ? 0 : CommandHash(command);
    record.Description = description;
    if (old && MirrorHash(*old) == mirror) {
      // Nothing that is mirrored changed (a sync tool wrote it anew): the
      // entry keeps its runs.
    } else {
      if (old) Remove(replacing);
      const schedule::TEntry* kept = entry.get();
      if (!list_.Append(std::move(entry))) {
        Parsed full = parsed;
        full.Reason = "die Liste ist voll";
        return Skip(file, text, full, nullptr);
      }
      entries_[description] = kept;
      (old ? report_.Updated : report_.Added).push_back(description);
      if (old) report_.Replaced.push_back(replacing);
    }
    if (mapped) mapped_.erase(mapped->Description);
    mapped_.insert(description);
    state_.Records[file] = record;
    Change();
  }

  void Wait(const std::string& file, const FileText& text, const Parsed& parsed,
            const schedule::TEntry& entry, TMirrorRecord* mapped, uint64_t confirmed) {
    report_.Waiting.push_back(
        {file, Cp1252ToUtf8(FieldText(entry.Description)), Cp1252ToUtf8(FieldText(entry.Command))});
    if (mapped) {
      // The entry keeps its confirmed command until the new one is; the
      // file is looked at again at every round.
      return;
    }
    TMirrorRecord& r = Fresh(file, Kind::Waiting, parsed, text);
    r.EntryHash = CommandHash(FieldText(entry.Command));
    r.Confirmed = confirmed;
  }

  void NewEntry(const schedule::TEntry& e) {
    const std::string description = FieldText(e.Description);
    if (list_.FindHeldOut(description)) return;
    Queue({}, e, {});
  }

  void Queue(const std::string& file, const schedule::TEntry& entry, const std::string& uid,
             const std::string& replaces = {}) {
    queued_.push_back({file, &entry, uid, replaces});
  }

  std::string FreeName(const std::string& uid) {
    const std::string base = SafeName(uid);
    for (int n = 1;; ++n) {
      std::string name = base;
      if (n > 1) name.append("-").append(std::to_string(n));
      name += kSuffix;
      if (!present_.count(name) && !state_.Records.count(name) && !taken_.count(name)) {
        taken_.insert(name);
        return name;
      }
    }
  }

  void WriteQueued() {
    if (queued_.empty()) return;
    schedule::TEntryList copies;
    for (const Queued& q : queued_) copies.Append(std::make_unique<schedule::TEntry>(*q.Entry));
    const std::string text = schedule::CalendarText(copies, context_.Zone, context_.Stamp);
    const std::size_t first = text.find(kEventBegin);
    const std::string_view header(text.data(), first);
    std::vector<platform::Folder::Replacement> files;
    std::vector<std::string> uids;
    std::size_t at = first;
    for (const Queued& q : queued_) {
      const std::size_t end = text.find(kEventEnd, at) + kEventEnd.size();
      const std::string_view event(text.data() + at, end - at);
      at = end;
      std::string uid = q.Uid;
      if (uid.empty()) {
        const std::size_t u = event.find("\r\nUID:") + 6;
        uid = std::string(event.substr(u, event.find("\r\n", u) - u));
      }
      const std::string file = q.File.empty() ? FreeName(uid) : q.File;
      files.push_back({file, FileOfEvent(header, event, q.Uid), {}, false});
      uids.push_back(uid);
    }
    folder_.Replace(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const schedule::TEntry& e = *queued_[i].Entry;
      if (!files[i].Done) {
        ++report_.Failed;
        continue;
      }
      ++report_.Written;
      TMirrorRecord& r = state_.Records[files[i].Name];
      r.Uid = uids[i];
      r.State = Kind::Entry;
      r.Identity = files[i].Identity;
      r.FileHash = Hash(files[i].Bytes);
      r.EntryHash = MirrorHash(e);
      // Made or changed here: its command is this machine's own.
      r.Confirmed = e.IsMessage ? 0 : CommandHash(FieldText(e.Command));
      r.Description = FieldText(e.Description);
      Change();
      if (const std::string& old = queued_[i].Replaces; !old.empty()) {
        if (folder_.Remove(old)) {
          ++report_.Deleted;
          state_.Records.erase(old);
        } else {
          // Kept as the file of an entry deleted here: removed next time.
          ++report_.Failed;
          state_.Records.at(old).Description.clear();
        }
      }
    }
  }

 private:
  schedule::TEntryList& list_;
  TMirrorState& state_;
  const TMirrorContext& context_;
  const platform::Folder& folder_;
  TMirrorReport& report_;
  std::unordered_map<std::string, const schedule::TEntry*> entries_;
  std::unordered_map<std::string, platform::FileIdentity> present_;
  std::unordered_set<std::string> mapped_;
  std::unordered_set<std::string> taken_;
  std::unordered_set<std::string> targets_;  // descriptions renamed to, of a record's entry
  // The files without a record when the round began, read once.
  std::unordered_map<std::string, FileText> arrived_;
  std::vector<Queued> queued_;
};

}  // namespace

uint64_t MirrorHash(const schedule::TEntry& e) {
  std::string fields = FieldText(e.Description) + '\0' + FieldText(e.Command) + '\0';
  for (const uint8_t day : e.Days) fields += static_cast<char>(day != 0);
  for (const uint8_t flag :
       {e.CatchUpAll, e.CatchUpLast, e.CatchUpNone, e.IsMessage, e.IsProgram, e.Minimized})
    fields += static_cast<char>(flag != 0);
  for (const int16_t n : {e.IntervalCount, e.IntervalUnit, e.FirstRun.Year, e.FirstRun.Month,
                          e.FirstRun.Day, e.FirstRun.Hour, e.FirstRun.Minute}) {
    fields += static_cast<char>(n & 0xFF);
    fields += static_cast<char>((n >> 8) & 0xFF);
  }
  return Hash(fields);
}

TMirrorReport SyncMirror(schedule::TEntryList& list, TMirrorState& state,
                         const TMirrorContext& context) {
  TMirrorReport report;
  const std::optional<platform::Folder> folder = platform::Folder::Open(context.Folder);
  if (!folder) return report;
  const auto items = folder->List(kSuffix);
  if (!items) return report;
  report.Available = true;
  if (state.Folder != context.Folder) {
    state = TMirrorState{context.Folder, {}, {}};
    report.StateChanged = true;
  }
  Round round(list, state, context, *folder, report);
  round.Run(*items);
  return report;
}

void NoteRename(std::map<std::string, std::string>& renamed, const std::string& from,
                const std::string& to) {
  std::string first = from;
  for (auto it = renamed.begin(); it != renamed.end(); ++it) {
    if (it->second != from) continue;
    first = it->first;
    renamed.erase(it);
    break;
  }
  if (first != to) renamed[first] = to;
}

bool ConfirmWaiting(TMirrorState& state, const std::string& file, const std::string& command) {
  const auto found = state.Records.find(file);
  if (found == state.Records.end() || found->second.State == Kind::Skipped) return false;
  const uint64_t hash = CommandHash(platform::Utf8ToCp1252(command));
  // A waiting file's command is known; a changed entry's new one is what
  // the user was shown.
  if (found->second.State == Kind::Waiting && hash != found->second.EntryHash) return false;
  found->second.Confirmed = hash;
  return true;
}

}  // namespace calendar

/*
 * Shows messages as desktop notifications or, failing that, as boxes, and brings snoozed ones
 * back. The snooze action of a notification leads to Snooze, which adds the text with a due time
 * to Snoozes_; Tick takes the due ones out and hands them to ShowAgain. Snoozes_ is loaded once,
 * by the constructor, and SaveSnoozes is called after each change to it.
 */
#include "app/desktop/messagenotifier.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/file.h"
#include "platform/core/program.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/window.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"

namespace app {
namespace {

constexpr char kSnoozeKey[] = "snooze";
constexpr char kOkKey[] = "ok";
// A click on the notification itself (dunst's left click): as "OK". Without
// a label: a server that shows it as a button (xfce4-notifyd) would show a
// second "OK".
constexpr char kDefaultKey[] = "default";
// 1048576 bytes; a larger file is taken as holding no snoozes.
constexpr std::size_t kMaxFileSize = 1 << 20;

// Keeps a text on one line of the file. The backslash is doubled so that a backslash followed by
// n, written as two backslashes and n, reads back as those two characters and not as a line break.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    // The last case turns a doubled backslash into one; an unknown escape loses just its
    // backslash.
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
  }
  return out;
}

std::optional<TSnooze> ParseLine(const std::string& line) {
  int day, month, year, hour, minute, second, used = 0;
  // The stamp and the blank after it take 20 characters, which %n reports without counting as a
  // field. "5.12.1993 08:15:00 x" fills all six fields but stops at 19 and is refused, so the text
  // can be cut off at a fixed place.
  if (std::sscanf(line.c_str(), "%2d.%2d.%4d %2d:%2d:%2d %n", &day, &month, &year, &hour, &minute,
                  &second, &used) != 6 ||
      used != 20 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  TSnooze snooze;
  snooze.Due = schedule::TTimeStamp(static_cast<int16_t>(day), static_cast<int16_t>(month),
                                    static_cast<int16_t>(year), static_cast<int16_t>(hour),
                                    static_cast<int16_t>(minute), static_cast<int16_t>(second));
  snooze.Text = Unescaped(line.substr(20));
  return snooze;
}

}  // namespace

std::vector<TSnooze> LoadSnoozes(const std::string& fileName) {
  std::vector<TSnooze> snoozes;
  platform::File file = platform::File::Open(fileName, platform::File::Mode::ReadOnly);
  // The -1 for a file that did not open lets one test turn away missing, empty and oversized
  // files.
  const long long size = file.IsOpen() ? file.Size() : -1;
  if (size <= 0 || size > static_cast<long long>(kMaxFileSize)) return snoozes;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.Read(bytes.data(), bytes.size()) != platform::FileStatus::Ok) return snoozes;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (auto snooze = ParseLine(bytes.substr(at, end - at))) snoozes.push_back(*snooze);
    at = end + 1;
  }
  return snoozes;
}

bool SaveSnoozes(const std::string& fileName, const std::vector<TSnooze>& snoozes) {
  if (snoozes.empty()) return std::remove(fileName.c_str()) == 0 || !platform::FileExists(fileName);
  std::string bytes;
  for (const TSnooze& s : snoozes)
    bytes += s.Due.DateText() + ' ' + s.Due.TimeText() + ' ' + Escaped(s.Text) + '\n';
  // The file is the program's own note, made and removed as snoozes come and
  // go: a link in its place is replaced, never written through.
  platform::ReplacementFile file(fileName, 0600, platform::ReplacementFile::Links::Replace);
  file.Write(bytes.data(), bytes.size());
  return file.Commit() == platform::FileStatus::Ok;
}

// SnoozeFileName is declared before Snoozes_, so the member is filled when LoadSnoozes reads it;
// the parameter has been moved from by then.
TMessageNotifier::TMessageNotifier(const platform::Window& owner, std::string snoozeFileName,
                                   std::string desktopEntry)
    : Owner(owner),
      SnoozeFileName(std::move(snoozeFileName)),
      DesktopEntry(std::move(desktopEntry)),
      Snoozes_(LoadSnoozes(SnoozeFileName)) {}

void TMessageNotifier::Show(const std::string& text, std::function<void(bool)> shown) {
  platform::Notification n;
  n.AppName = platform::Program().Name;
  n.Summary = n.AppName;
  n.Body = text;
  n.DesktopEntry = DesktopEntry;
  n.Critical = true;
  n.Actions = {{kDefaultKey, ""}, {kOkKey, kOkAction}, {kSnoozeKey, kSnoozeAction}};
  Service.Show(
      n, std::move(shown),
      [this, text](const std::string& key) {
        // The other two keys need no action here. The text is captured by copy, as the answer can
        // come long after Show has returned.
        if (key == kSnoozeKey) Snooze(text);
      },
      [this, text] { ShowBox(text); });
}

void TMessageNotifier::ShowBox(const std::string& text) const {
  if (Owner.IsWindow())
    platform::MessageBox(&Owner, text, schedule::MessageCaption(),
                         platform::MB_ICONINFORMATION | platform::MB_OK);
}

void TMessageNotifier::Snooze(const std::string& text) {
  schedule::TTimeStamp due = schedule::StampOf(platform::GetLocalTime());
  // Counted from the answer, not from the showing: answered at 08:15, it is due at 08:25.
  due.AddMinutes(kSnoozeMinutes);
  Snoozes_.push_back({due, text});
  SaveSnoozes(SnoozeFileName, Snoozes_);
}

void TMessageNotifier::Tick(const schedule::TTimeStamp& now) {
  // A box that shows runs a loop of its own, with ticks in it: the others
  // wait for it to close.
  if (Snoozes_.empty() || Showing_) return;
  Showing_ = true;
  // Each leaves the file only as it shows: ended with a box open, the
  // program keeps the rest for the next start.
  for (;;) {
    // Searched afresh each time, as a box's message loop may add or drop snoozes and so invalidate
    // an iterator. `now` stays fixed: in a tick of 08:25, a message snoozed again until 08:35 is
    // left for a later tick.
    const auto due = std::find_if(Snoozes_.begin(), Snoozes_.end(), [&now](const TSnooze& s) {
      return schedule::Compare(s.Due, now) <= 0;
    });
    if (due == Snoozes_.end()) break;
    const std::string text = due->Text;
    Snoozes_.erase(due);
    SaveSnoozes(SnoozeFileName, Snoozes_);
    ShowAgain(text);
  }
  Showing_ = false;
}

void TMessageNotifier::DropSnoozesOf(const std::vector<std::string>& texts) {
  const auto gone = std::remove_if(Snoozes_.begin(), Snoozes_.end(), [&texts](const TSnooze& s) {
    return std::find(texts.begin(), texts.end(), s.Text) != texts.end();
  });
  // Without a match the file is not touched.
  if (gone == Snoozes_.end()) return;
  Snoozes_.erase(gone, Snoozes_.end());
  SaveSnoozes(SnoozeFileName, Snoozes_);
}

void TMessageNotifier::ShowAgain(const std::string& text) {
  // With notifications off the box runs at once and Tick waits for it to close. Show reports
  // through its callback instead, where false brings the same box.
  if (!Enabled) {
    ShowBox(text);
    return;
  }
  Show(text, [this, text](bool shown) {
    if (!shown) ShowBox(text);
  });
}

}  // namespace app

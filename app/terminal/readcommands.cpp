/*
 * Prints the schedule as a table and the last lines of the log, and writes to neither file.
 * ListEntries turns the planned runs into rows of UTF-8 cells, which PrintRows pads to common
 * widths. ShowLog looks for the first wanted line backwards from the end and then prints forwards,
 * holding one block and one line at a time, so a huge log needs no more memory than a small one.
 * RunLog turns its value into a line count before that.
 */
#include "app/terminal/readcommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/terminal/terminalcall.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "schedule/entrytexts.h"
#include "schedule/outlook.h"

namespace app {
namespace {

// The size of Row follows this array, but the order does not: the cells pushed in ListEntries have
// to stand in the same order as these heads.
constexpr std::array<const char*, 8> kColumnHeads = {
    "Nächste Ausführung"_cp, "Verbleibend",       "Letzte Ausführung"_cp, "Abstand", "Tage", "Art",
    "Beschreibung",          "Befehl / Nachricht"};

// Characters on the terminal: every byte that does not continue a UTF-8 sequence.
std::size_t Width(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Continuation bytes have the form 10xxxxxx and give 0x80 under the mask. "Einträge" is 9
    // bytes in UTF-8, one of them such a byte, so it counts 8.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Windows-1252, so callers pass it through TerminalText. Zero entries get their own text in
// ListEntries.
std::string EntryCount(int count) {
  return std::to_string(count) + (count == 1 ? " Eintrag" : " Einträge"_cp);
}

using Row = std::array<std::string, kColumnHeads.size()>;

// Measures first and prints second, because a width is known when the last row has been seen. The
// heads are an ordinary first row and count as well.
void PrintRows(const std::vector<Row>& rows, std::ostream& out) {
  std::array<std::size_t, kColumnHeads.size()> widths{};
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Fills up to the column's width plus two: a cell of 7 characters in a column of 11 gets 6
      // spaces. Counting bytes instead would shift the columns behind an umlaut.
      if (c + 1 < row.size()) line.append(widths[c] - Width(row[c]) + 2, ' ');
    }
    // Removes the padding left when the last cells are empty. For a blank line find_last_not_of
    // gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace

std::optional<schedule::TEntryFileReading> ReadForTerminal(const TFileNames& names,
                                                           const std::string& program,
                                                           std::ostream& err) {
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  // A damaged file passes as well, with the part that could be read; the caller has to look at
  // Result.
  if (reading.Result != schedule::TEntryFileReading::Outcome::Unreadable) return reading;
  err << program << ": " << platform::Cp1252ToUtf8("Die Datendatei kann nicht gelesen werden: ")
      << names.DataFileName << '\n';
  return std::nullopt;
}

int ListEntries(const TFileNames& names, const std::string& program, std::ostream& out,
                std::ostream& err) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  const std::optional<schedule::TEntryFileReading> read = ReadForTerminal(names, program, err);
  if (!read) return 1;
  const schedule::TEntryFileReading& reading = *read;
  // Taken once, so that the order and the time left in each row refer to the same moment.
  const schedule::TTimeStamp now = schedule::StampOf(platform::GetLocalTime());
  std::vector<Row> rows;
  Row heads;
  std::transform(kColumnHeads.begin(), kColumnHeads.end(), heads.begin(), TerminalText);
  rows.push_back(heads);
  for (const schedule::TPlannedRun& planned : schedule::ByNextExecution(*reading.List, now)) {
    schedule::TViewTexts t = schedule::ViewTexts(*planned.Entry);
    // The view's next run, unless the weekdays pass it by or leave none; a run
    // already due shows since when.
    if (!planned.Run) {
      t.NextRunText = schedule::kNoNextRun;
    } else if (schedule::Compare(*planned.Run, now) > 0) {
      t.NextRunText = planned.Run->LongText("");
    }
    const std::string left =
        schedule::TimeLeftText(now, planned.Run.value_or(schedule::TTimeStamp()));
    rows.push_back({TerminalText(t.NextRunText), TerminalText(left), TerminalText(t.LastRunText),
                    TerminalText(t.IntervalText), TerminalText(t.DaysText),
                    TerminalText(t.KindText), TerminalText(t.Description),
                    TerminalText(t.Command)});
  }
  const int count = reading.List->Count();
  if (count > 0) PrintRows(rows, out);
  out << TerminalText(count == 0 ? std::string("Keine Einträge"_cp) : EntryCount(count)) << '\n';
  if (reading.Result == Outcome::Damaged) {
    err << program << ": "
        << TerminalText("Die Datendatei ist beschädigt, gezeigt ist nur ihr lesbarer Teil ("_cp +
                        EntryCount(count) + "): ")
        << names.DataFileName << '\n';
    return 1;
  }
  return 0;
}

int ShowLog(const TFileNames& names, long long lines, const std::string& program, std::ostream& out,
            std::ostream& err) {
  // A log that does not exist yet is no error: the note goes to err, but the status stays 0.
  if (!platform::FileExists(names.LogFileName)) {
    err << program << ": " << TerminalText("Noch kein Protokoll vorhanden: ") << names.LogFileName
        << '\n';
    return 0;
  }
  platform::File file = platform::File::Open(names.LogFileName, platform::File::Mode::ReadOnly);
  const long long size = file.Size();
  bool readable = file.IsOpen() && size >= 0;
  // A failure sticks: once readable is false, later calls read nothing and leave the zero bytes in
  // place. The search can therefore run on and be checked once after its loop.
  const auto read = [&](long long at, std::string& bytes) {
    readable = readable && file.Seek(at) &&
               file.Read(bytes.data(), bytes.size()) == platform::FileStatus::Ok;
  };
  // As the log's writer does: a Ctrl-Z among the last 128 bytes ends the text.
  long long end = readable ? size : 0;
  {
    // At 1000 bytes this holds those from 872 on. A Ctrl-Z at index 100 takes 28 off the end,
    // which makes it 972, the place of the Ctrl-Z itself, so it is left out.
    std::string last(static_cast<std::size_t>(std::min<long long>(end, 128)), '\0');
    read(end - static_cast<long long>(last.size()), last);
    if (const std::size_t z = last.find('\x1A'); z != std::string::npos)
      end -= static_cast<long long>(last.size() - z);
  }
  // The last line ends in a line feed, which starts no line of its own.
  if (end > 0) {
    std::string byte(1, '\0');
    read(end - 1, byte);
    if (byte[0] == '\n') --end;
  }
  // Backwards block by block to the start of the first line asked for; only
  // the line feeds are counted, nothing is kept.
  constexpr long long kBlock = 64 * 1024;
  long long start = end;
  // With lines at 0 the loop does not run, start stays at end and nothing is shown. If the log has
  // fewer lines than asked for, start reaches 0 and the log is shown from its beginning.
  for (long long found = 0; readable && lines > 0 && start > 0;) {
    const long long length = std::min(kBlock, start);
    std::string block(static_cast<std::size_t>(length), '\0');
    read(start - length, block);
    std::size_t at = block.size();
    while (at > 0 && found < lines)
      if (block[--at] == '\n') ++found;
    // The scan stopped on the line feed before the first wanted line, which begins one byte behind
    // it. With start and length 100 and the line feed at 40, 59 is taken off and start becomes 41.
    if (found == lines && block[at] == '\n') {
      start -= length - static_cast<long long>(at) - 1;
      break;
    }
    start -= length;
  }
  if (!readable) {
    err << program << ": " << TerminalText("Das Protokoll kann nicht gelesen werden: ")
        << names.LogFileName << '\n';
    return 1;
  }
  // Then forwards, a line at a time. The writer's lines are short: a longer
  // one (a damaged log, one without line feeds) is shown cut.
  constexpr std::size_t kShownLine = 4096;
  std::string line;
  bool cut = false;
  const auto show = [&] {
    // Drops the carriage return of a CR LF ending. In a cut line the last byte kept is not the end
    // of the line, so it stays.
    if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
    out << TerminalText(line) << (cut ? TerminalText(" …"_cp) : std::string()) << '\n';
    line.clear();
    cut = false;
  };
  // line and cut live outside the loop, because a line may begin in one block and end in the next.
  for (long long at = start; readable && at < end;) {
    std::string block(static_cast<std::size_t>(std::min(kBlock, end - at)), '\0');
    read(at, block);
    at += static_cast<long long>(block.size());
    for (char c : block) {
      if (c == '\n') {
        show();
      } else if (line.size() < kShownLine) {
        line += c;
      } else {
        cut = true;
      }
    }
  }
  // The last line has no line feed inside the range, since end was set before it, so it is shown
  // here. An empty range prints nothing, not even a blank line.
  if (start < end) show();
  return 0;
}

int RunList(const TTerminalCall& call) {
  return ListEntries(call.Names, call.Program, call.Out, call.Err);
}

int RunLog(const TTerminalCall& call) {
  long long lines = kDefaultLogLines;
  if (!call.Values.empty()) {
    const std::string& text = call.Values[0];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lines);
    // end has to reach the end of the text, which refuses "5x". The minus is refused by hand
    // because from_chars would read "-3" as a number.
    if (text.empty() || text[0] == '-' || text[0] == '+' || end != text.data() + text.size() ||
        error == std::errc::invalid_argument) {
      return WrongCall("Keine Zeilenzahl: \"" + platform::Utf8ToCp1252(text) + "\"", call.Program,
                       call.Err);
    }
    // Too large a number still passes the test above, as from_chars moves end past its digits but
    // leaves lines unchanged. It is taken as a wish for the whole log.
    if (error == std::errc::result_out_of_range) lines = std::numeric_limits<long long>::max();
  }
  return ShowLog(call.Names, lines, call.Program, call.Out, call.Err);
}

}  // namespace app

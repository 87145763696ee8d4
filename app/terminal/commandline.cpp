#include "app/terminal/commandline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "app/common/filenames.h"
#include "app/desktop/clockwindow.h"
#include "app/terminal/schedulecommands.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "schedule/datafile.h"
#include "schedule/entrytexts.h"
#include "schedule/outlook.h"

namespace app {
namespace {

constexpr long long kDefaultLogLines = 20;

// German texts in Windows-1252, converted when written.
constexpr char kHelp[] =
    "Aufruf: %s [OPTION]\n"
    "Ohne Option zeigt %s die Uhr im Symbol auf dem Desktop und f\xFChrt die Eintr\xE4ge aus.\n"
    "\n"
    "  --liste           alle Eintr\xE4ge, die n\xE4"
    "chste Ausf\xFChrung zuerst\n"
    "  --protokoll [N]   die letzten N Zeilen des Protokolls (ohne N: 20)\n"
    "  --export [DATEI]  die Eintr\xE4ge als iCalendar (RFC 5545), ohne DATEI auf die Ausgabe\n"
    "  --version         Name und Version (kurz: -V)\n"
    "  --hilfe, --help   diese Hilfe (kurz: -h)\n"
    "\n"
    "Diese lesen nur und d\xFC"
    "rfen laufen, w\xE4hrend %s auf dem Desktop l\xE4uft.\n"
    "\n"
    "  --neu BESCHREIBUNG (--programm BEFEHL | --nachricht TEXT)\n"
    "        [--erste \"TT.MM.JJJJ HH:MM\"] [--abstand N EINHEIT] [--tage Mo,Di,Mi,Do,Fr,Sa,So]\n"
    "        [--nachholen alle|letzte|keine] [--nicht-als-symbol]\n"
    "                    einen Eintrag hinzuf\xFCgen; EINHEIT: einmalig, minuten, stunden,\n"
    "                    tage, monate, jahre. Ohne Angabe gilt, was der Eintragsdialog\n"
    "                    vorschl\xE4gt (jetzt, alle 1 Tage, jeden Tag, letzte, als Symbol);\n"
    "                    gepr\xFC"
    "ft wird wie bei \"\xDC"
    "bernehmen\". \"\" als Beschreibung: wie im Dialog.\n"
    "  --loeschen BESCHREIBUNG   diesen Eintrag l\xF6schen\n"
    "  --import DATEI    die Termine einer iCalendar-Datei hinzuf\xFCgen, die ein Eintrag\n"
    "                    ausdr\xFC"
    "cken kann; die anderen werden mit Grund genannt\n"
    "\n"
    "L\xE4uft %s auf dem Desktop, \xFC"
    "bernimmt er die \xC4nderung und zeigt sie sofort;\n"
    "sonst \xE4ndert der Aufruf die Datendatei selbst.\n"
    "\n"
    "Beispiele:\n"
    "  %s --neu Pause --nachricht \"Zeit f\xFCr die Mittagspause\" --erste \"21.12.2026 12:30\" "
    "\\\n"
    "      --tage Mo,Di,Mi,Do,Fr\n"
    "  %s --neu Sicherung --programm \"rsync -a /home/anna/Dokumente /media/sicherung\" \\\n"
    "      --abstand 2 stunden --nachholen keine\n"
    "  %s --loeschen Pause\n"
    "  %s --export termine.ics && %s --import termine.ics\n"
    "\n"
    "Ende: 0 erledigt, 1 nicht m\xF6glich (kein solcher Eintrag, Datei, keine Antwort,\n"
    "beim Import ein Termin \xFC"
    "bersprungen), 2 falscher Aufruf oder vom Dialog abgelehnt.\n"
    "\n"
    "Qts eigene Startoptionen (-display ANZEIGE, -session ID, -style STIL, ...) starten\n"
    "die Uhr auf dem Desktop wie ohne Option.\n";
constexpr char kHelpLine[] = "Hilfe: %s --hilfe\n";

constexpr std::array<const char*, 8> kColumnHeads = {
    "N\xE4"
    "chste Ausf\xFChrung",
    "Verbleibend",
    "Letzte Ausf\xFChrung",
    "Abstand",
    "Tage",
    "Art",
    "Beschreibung",
    "Befehl / Nachricht"};

// Every %s of `pattern` becomes `name`.
std::string Fill(std::string_view pattern, const std::string& name) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0) {
      text += name;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// For the terminal: control bytes, and the five bytes Windows-1252 leaves
// unassigned (C1 controls once converted), could steer it; they show as '?'
// (a tab too, which would break the columns).
std::string TerminalText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      c = '?';
    }
  }
  return platform::Cp1252ToUtf8(safe);
}

// Characters on the terminal: every byte that does not continue a UTF-8 sequence.
std::size_t Width(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string EntryCount(int count) {
  return std::to_string(count) + (count == 1 ? " Eintrag" : " Eintr\xE4ge");
}

using Row = std::array<std::string, kColumnHeads.size()>;

void PrintRows(const std::vector<Row>& rows, std::ostream& out) {
  std::array<std::size_t, kColumnHeads.size()> widths{};
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - Width(row[c]) + 2, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

int ListEntries(const TFileNames& names, const std::string& program, std::ostream& out,
                std::ostream& err) {
  using Outcome = schedule::TEntryFileReading::Outcome;
  const std::optional<schedule::TEntryFileReading> read = ReadForTerminal(names, program, err);
  if (!read) return 1;
  const schedule::TEntryFileReading& reading = *read;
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
  out << TerminalText(count == 0 ? std::string("Keine Eintr\xE4ge") : EntryCount(count)) << '\n';
  if (reading.Result == Outcome::Damaged) {
    err << program << ": "
        << TerminalText(
               "Die Datendatei ist besch\xE4"
               "digt, gezeigt ist nur ihr lesbarer Teil (" +
               EntryCount(count) + "): ")
        << names.DataFileName << '\n';
    return 1;
  }
  return 0;
}

// The last `lines` lines of the log, read from its end, so a long log costs
// no more than a short one.
int ShowLog(const TFileNames& names, long long lines, const std::string& program, std::ostream& out,
            std::ostream& err) {
  if (!platform::FileExists(names.LogFileName)) {
    err << program << ": " << TerminalText("Noch kein Protokoll vorhanden: ") << names.LogFileName
        << '\n';
    return 0;
  }
  platform::File file = platform::File::Open(names.LogFileName, platform::File::Mode::ReadOnly);
  const long long size = file.Size();
  bool readable = file.IsOpen() && size >= 0;
  constexpr long long kBlock = 64 * 1024;
  long long start = size;
  // The blocks from the end backwards; each is counted once and copied once.
  std::vector<std::string> blocks;
  long long lineFeeds = 0;
  // One line more than asked for, since the last line ends in a line feed.
  while (readable && start > 0 && lines > 0 && lineFeeds <= lines) {
    const long long length = std::min(kBlock, start);
    start -= length;
    std::string& block = blocks.emplace_back(static_cast<std::size_t>(length), '\0');
    readable =
        file.Seek(start) && file.Read(block.data(), block.size()) == platform::FileStatus::Ok;
    lineFeeds += std::count(block.begin(), block.end(), '\n');
  }
  std::string tail;
  tail.reserve(static_cast<std::size_t>(size - start));
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) tail += *block;
  if (!readable) {
    err << program << ": " << TerminalText("Das Protokoll kann nicht gelesen werden: ")
        << names.LogFileName << '\n';
    return 1;
  }
  // As the log's writer does: a Ctrl-Z among the last 128 bytes ends the text.
  if (const std::size_t z =
          tail.find('\x1A', tail.size() - std::min<std::size_t>(tail.size(), 128));
      z != std::string::npos) {
    tail.resize(z);
  }
  std::vector<std::string_view> found;
  std::string_view rest(tail);
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  while (lines > 0 && static_cast<long long>(found.size()) < lines && !rest.empty()) {
    const std::size_t cut = rest.rfind('\n');
    std::string_view line = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    found.push_back(line);
    if (cut == std::string_view::npos) break;
  }
  for (auto line = found.rbegin(); line != found.rend(); ++line) out << TerminalText(*line) << '\n';
  return 0;
}

int WrongCall(const std::string& message, const std::string& program, std::ostream& err) {
  err << program << ": " << TerminalText(message) << '\n'
      << platform::Cp1252ToUtf8(Fill(kHelpLine, program));
  return 2;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const std::string& programPath,
                   std::ostream& out, std::ostream& err) {
  const std::string program = platform::FileNamePart(programPath);
  const TFileNames names = MakeFileNames(programPath, platform::DataDirectoryPath());
  const std::string option = arguments.empty() ? std::string() : arguments[0];
  const std::size_t extra = arguments.empty() ? 0 : arguments.size() - 1;
  const bool help = option == "--hilfe" || option == "--help" || option == "-h";
  const bool version = option == "--version" || option == "-V";
  if (help && extra == 0) {
    out << platform::Cp1252ToUtf8(Fill(kHelp, program));
    return 0;
  }
  if (version && extra == 0) {
    out << kProgramName << ' ' << DEROZIRI_VERSION << '\n';
    return 0;
  }
  if (option == "--liste" && extra == 0) return ListEntries(names, program, out, err);
  if (option == "--protokoll" && extra <= 1) {
    long long lines = kDefaultLogLines;
    if (extra == 1) {
      const std::string& text = arguments[1];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lines);
      if (text.empty() || text[0] == '-' || text[0] == '+' || end != text.data() + text.size() ||
          error == std::errc::invalid_argument) {
        return WrongCall("Keine Zeilenzahl: \"" + platform::Utf8ToCp1252(text) + "\"", program,
                         err);
      }
      if (error == std::errc::result_out_of_range) lines = std::numeric_limits<long long>::max();
    }
    return ShowLog(names, lines, program, out, err);
  }
  if (option == "--neu" || option == "--loeschen") {
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    const auto parsed = option == "--neu" ? ParseNewEntry(rest) : ParseDeletion(rest);
    if (const auto* wrong = std::get_if<TWrongCall>(&parsed))
      return WrongCall(wrong->Message, program, err);
    return RunEntryRequest(std::get<TEntryRequest>(parsed), names, program, out, err);
  }
  if (option == "--export" && extra <= 1)
    return ExportCalendar(names, extra == 1 ? arguments[1] : std::string(), program, out, err);
  if (option == "--import" && extra == 1)
    return ImportCalendar(names, arguments[1], program, out, err);
  if (option == "--import") return WrongCall("--import braucht genau eine DATEI", program, err);
  if (option == "--liste" || option == "--protokoll" || option == "--export" || help || version) {
    return WrongCall("Zu viele Angaben nach " + option, program, err);
  }
  return WrongCall("Unbekannte Option: \"" + platform::Utf8ToCp1252(option) + "\"", program, err);
}

int RunCommandLine(int argc, char** argv) {
  int status = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                              platform::ProgramFilePath(), std::cout, std::cerr);
  // A full disk behind a redirection must not pass for success.
  if (!std::cout.flush()) {
    std::cerr << platform::FileNamePart(platform::ProgramFilePath()) << ": "
              << platform::Cp1252ToUtf8("Die Ausgabe lie\xDF sich nicht schreiben.") << '\n';
    status = 1;
  }
  return status;
}

}  // namespace app

/*
 * Finds the command for the first argument, checks how many values follow it and runs it. The
 * table kOptions ties the spellings of an option to its value count, its help lines and its
 * function, so that dispatch, count check and help work from the same rows. RunCommandLine on
 * given streams does the work; the overload for argc and argv supplies the standard streams and
 * checks at the end that the output was written. The table's texts stay Windows-1252 until they
 * are printed.
 */
#include "app/terminal/commandline.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/common/filenames.h"
#include "app/terminal/calendarcommands.h"
#include "app/terminal/changecommands.h"
#include "app/terminal/foldercommands.h"
#include "app/terminal/readcommands.h"
#include "app/terminal/terminalcall.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/paths.h"
#include "platform/core/program.h"
#include "platform/core/text.h"

namespace app {
namespace {

// As the largest size_t it makes the test for too many values false at any count, so
// RunCommandLine needs no special case.
constexpr std::size_t kAnyValues = std::numeric_limits<std::size_t>::max();

// Declared ahead because the two need each other: kOptions holds RunHelp, and the help text is
// built from kOptions.
std::string HelpText(const std::string& program);

int RunHelp(const TTerminalCall& call) {
  call.Out << platform::Cp1252ToUtf8(HelpText(call.Program));
  return 0;
}

// Prints the program's own name, whereas messages use the name of the file it was started from.
int RunVersion(const TTerminalCall& call) {
  call.Out << platform::Program().Name << ' ' << platform::Program().Version << '\n';
  return 0;
}

// One of the program's own options. The table feeds the dispatch, the help
// and the checks of a wrong call; German texts in Windows-1252, converted when
// written, %s the program's name.
struct TOption {
  const char* Names[3];              // the spellings, unused ones null
  std::size_t MinValues, MaxValues;  // kAnyValues: the command checks its values
  // HelpText sorts the rows by this. The dispatch does not ask it, so a command that changes
  // something has to take care of the lock itself.
  bool ReadsOnly;                    // may run beside the desktop instance
  const char* Help;                  // its lines in the help
  // A row with MinValues above 0 needs its own text, as --import does: the default complains of
  // too many values, which would be wrong when one is missing.
  const char* WrongCount;            // null: "too many values after" the option
  // Returns the exit status of the process.
  int (*Run)(const TTerminalCall&);
};

// In the help's order, the options that only read first.
constexpr TOption kOptions[] = {
    {{"--liste"},
     0,
     0,
     true,
     "  --liste           alle Einträge, die nächste Ausführung zuerst\n"_cp,
     nullptr,
     RunList},
    {{"--protokoll"},
     0,
     1,
     true,
     "  --protokoll [N]   die letzten N Zeilen des Protokolls (ohne N: 20)\n",
     nullptr,
     RunLog},
    {{"--export"},
     0,
     1,
     true,
     "  --export [DATEI]  die Einträge als iCalendar (RFC 5545), ohne DATEI auf die Ausgabe\n"_cp,
     nullptr,
     RunExport},
    {{"--version", "-V"},
     0,
     0,
     true,
     "  --version         Name und Version (kurz: -V)\n",
     nullptr,
     RunVersion},
    {{"--hilfe", "--help", "-h"},
     0,
     0,
     true,
     "  --hilfe, --help   diese Hilfe (kurz: -h)\n",
     nullptr,
     RunHelp},
    {{"--neu"},
     0,
     kAnyValues,
     false,
     "  --neu BESCHREIBUNG (--programm BEFEHL | --nachricht TEXT)\n"
     "        [--erste \"TT.MM.JJJJ HH:MM\"] [--abstand N EINHEIT] [--tage Mo,Di,Mi,Do,Fr,Sa,So]\n"
     "        [--nachholen alle|letzte|keine] [--nicht-als-symbol]\n"
     "                    einen Eintrag hinzufügen; EINHEIT: einmalig, minuten, stunden,\n"
     "                    tage, monate, jahre. Ohne Angabe gilt, was der Eintragsdialog\n"
     "                    vorschlägt (jetzt, alle 1 Tage, jeden Tag, letzte, als Symbol);\n"
     "                    geprüft wird wie bei \"Übernehmen\". \"\" als Beschreibung: wie im Dialog.\n"_cp,
     nullptr,
     RunNew},
    {{"--loeschen"},
     0,
     kAnyValues,
     false,
     "  --loeschen BESCHREIBUNG   diesen Eintrag löschen\n"_cp,
     nullptr,
     RunDelete},
    {{"--import"},
     1,
     2,
     false,
     "  --import DATEI [--mit-programmen]\n"
     "                    die Termine einer iCalendar-Datei hinzufügen, die ein Eintrag\n"
     "                    ausdrücken kann; die anderen werden mit Grund genannt.\n"
     "                    Einträge, die ein Programm starten, nur mit --mit-programmen;\n"
     "                    jeder Befehl wird gezeigt. Was vorbei ist, wird nicht nachgeholt:\n"
     "                    ein vergangener einmaliger Termin wird übersprungen\n"_cp,
     "--import braucht eine DATEI (und höchstens --mit-programmen)"_cp,
     RunImport},
    {{"--kalender"},
     0,
     0,
     false,
     "  --kalender        den Kalenderordner ([Kalender] Ordner) jetzt abgleichen: seine\n"
     "                    Termine herein, die Einträge hinaus\n",
     nullptr,
     RunCalendarFolder},
};

// Joined with the rows and the tail before the name is filled in, so %s works in the Help texts of
// kOptions as well.
constexpr const auto& kHelpHead =
    "Aufruf: %s [OPTION]\n"
    "Ohne Option zeigt %s die Uhr im Symbol auf dem Desktop und führt die Einträge aus.\n"
    "\n"_cp_array;
// Between the options that only read and those that change.
constexpr const auto& kHelpReadNote =
    "\n"
    "Diese lesen nur und dürfen laufen, während %s auf dem Desktop läuft.\n"
    "\n"_cp_array;
// The examples and the exit statuses are written out by hand, not taken from kOptions: a changed
// spelling or status has to be changed here too.
constexpr const auto& kHelpTail =
    "\n"
    "Läuft %s auf dem Desktop, übernimmt er die Änderung und zeigt sie sofort;\n"
    "sonst ändert der Aufruf die Datendatei selbst.\n"
    "\n"
    "Beispiele:\n"
    "  %s --neu Pause --nachricht \"Zeit für die Mittagspause\" --erste \"21.12.2026 12:30\" "
    "\\\n"
    "      --tage Mo,Di,Mi,Do,Fr\n"
    "  %s --neu Sicherung --programm \"rsync -a /home/anna/Dokumente /media/sicherung\" \\\n"
    "      --abstand 2 stunden --nachholen keine\n"
    "  %s --loeschen Pause\n"
    "  %s --export termine.ics && %s --import termine.ics --mit-programmen\n"
    "\n"
    "Ende: 0 erledigt, 1 nicht möglich (kein solcher Eintrag, Datei, keine Antwort,\n"
    "beim Import ein Termin übersprungen oder keiner in der Datei), 2 falscher Aufruf\n"
    "oder vom Dialog abgelehnt.\n"
    "\n"
    "Qts eigene Startoptionen (-display ANZEIGE, -session ID, -style STIL, ...) starten\n"
    "die Uhr auf dem Desktop wie ohne Option.\n"_cp_array;

// Goes through the table twice, first for the options that read, then for those that change, with
// the note between them. Within a group the table's order holds; a reading option placed at the
// table's end would still be printed in the upper group. The result is Windows-1252, which RunHelp
// converts.
std::string HelpText(const std::string& program) {
  std::string help = kHelpHead;
  for (const bool readsOnly : {true, false}) {
    for (const TOption& o : kOptions)
      if (o.ReadsOnly == readsOnly) help += o.Help;
    if (readsOnly) help += kHelpReadNote;
  }
  return FillName(help + kHelpTail, program);
}

// Matches a spelling exactly, with no abbreviations. The result points into the constant table and
// stays valid; null means unknown, which is also the answer for an empty name.
const TOption* Find(const std::string& name) {
  const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const TOption& o) {
    // The null test has to come first: comparing a std::string with a null pointer is undefined,
    // and most rows leave spellings unused.
    return std::any_of(std::begin(o.Names), std::end(o.Names),
                       [&](const char* n) { return n != nullptr && name == n; });
  });
  return found == std::end(kOptions) ? nullptr : found;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const std::string& programPath,
                   std::ostream& out, std::ostream& err) {
  const std::string program = platform::FileNamePart(programPath);
  const TFileNames names = MakeFileNames(programPath, platform::DataDirectoryPath());
  // Without arguments the option is empty and Find knows no such spelling. The wrong call then
  // returns before values is built, where begin() + 1 would be invalid for an empty vector.
  const std::string option = arguments.empty() ? std::string() : arguments[0];
  const TOption* known = Find(option);
  if (known == nullptr)
    return WrongCall("Unbekannte Option: \"" + platform::Utf8ToCp1252(option) + "\"", program, err);
  const std::vector<std::string> values(arguments.begin() + 1, arguments.end());
  // For --protokoll 5 10 there are two values against a maximum of one, so the call is refused
  // before RunLog sees it.
  if (values.size() < known->MinValues || values.size() > known->MaxValues) {
    // The option can be appended unconverted: it matched one of the table's spellings, and those
    // are plain ASCII.
    return WrongCall(known->WrongCount ? known->WrongCount : "Zu viele Angaben nach " + option,
                     program, err);
  }
  return known->Run({values, names, program, out, err});
}

// argv has to hold at least the program's name, because the arguments are taken from argv + 1 on.
int RunCommandLine(int argc, char** argv) {
  int status = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                              platform::ProgramFilePath(), std::cout, std::cerr);
  // A full disk behind a redirection must not pass for success.
  if (!std::cout.flush()) {
    std::cerr << platform::FileNamePart(platform::ProgramFilePath()) << ": "
              << std::string("Die Ausgabe ließ sich nicht schreiben.") << '\n';
    // Replaces whatever the command returned, a 2 included. The stream also tests false when a
    // write before the flush failed.
    status = 1;
  }
  return status;
}

}  // namespace app

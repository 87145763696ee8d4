#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "forms/numbertext.h"
#include "forms/transferrecords.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "schedule/entry.h"
#include "schedule/entrytexts.h"

// What the execution list, the entry dialog and the entry view compute,
// apart from their widgets.
namespace forms {

enum class EntryDialogMode { Add = 1, Change = 2 };

inline constexpr std::size_t kDescriptionLength = 40;
inline constexpr std::size_t kCommandLength = 80;  // what the data file holds
inline constexpr std::size_t kViewTextLength = 50;
// The years an entry may start in. 2100 is the first year in which the
// calendar's every-fourth-year leap rule is wrong.
inline constexpr int kFirstYear = 1991;
inline constexpr int kLastYear = 2099;

// What the five number fields of the entry dialog accept on "Übernehmen".
struct TNumberRange {
  int16_t Min;
  int16_t Max;
};
inline constexpr TNumberRange kHourRange{0, 23};
inline constexpr TNumberRange kMinuteRange{0, 59};
inline constexpr TNumberRange kDayRange{1, 31};
inline constexpr TNumberRange kMonthRange{1, 12};  // typed only outside the dialog
inline constexpr TNumberRange kYearRange{kFirstYear, kLastYear};
inline constexpr TNumberRange kCountRange{1, 999};

inline constexpr char kCommandLabel[] = "Befehlszeile :";
inline constexpr char kMessageLabel[] = "Nachricht :";
inline constexpr const auto& kDuplicateDescription =
    "Die gewählte Beschreibung ist bereits vorhanden"_cp_array;
inline constexpr const auto& kCommandTooLong =
    "Die Befehlszeile darf höchstens 80 Zeichen lang sein."_cp_array;
inline constexpr const auto& kMessageTooLong =
    "Die Nachricht darf höchstens 80 Zeichen lang sein."_cp_array;
// The dialog cannot be confirmed without a command or message; a text from
// outside is refused.
inline constexpr const auto& kNoCommand =
    "Ohne Befehlszeile lässt sich kein Eintrag anlegen."_cp_array;
inline constexpr const auto& kNoMessage =
    "Ohne Nachricht lässt sich kein Eintrag anlegen."_cp_array;
// The dialog's field holds no more; only a text from outside can be longer.
inline constexpr const auto& kDescriptionTooLong =
    "Die Beschreibung darf höchstens 40 Zeichen lang sein."_cp_array;
inline constexpr const auto& kDeleteCaption = "Löschen eines Eintrages"_cp_array;
inline constexpr char kDescriptionSubject[] = "Die Beschreibung";
inline constexpr char kCommandSubject[] = "Die Befehlszeile";
inline constexpr char kMessageSubject[] = "Die Nachricht";
inline constexpr const auto& kUnstorableText =
    " enthält Zeichen, die nicht gespeichert werden können: "_cp_array;

// The description of an entry left without one: for a program its file name
// with the name cut to 8 characters and the extension (with its dot) to 4,
// for a message the text itself; either cut to 40 characters.
// "D:\WIN\NOTEPAD.EXE" gives "NOTEPAD.EXE", "D:\TOOLS\LONGNAME12.EXE" "LONGNAME.EXE".
std::string DefaultDescription(std::string_view command, bool isProgram);

// The last day the day spin offers in month `monthIndex` (0 January); 0 for
// no month, when the spin's range stays as it is.
int LastDayOfMonth(int monthIndex, int year);

// The refusal of a text with characters Windows-1252 cannot hold, in UTF-8,
// each character in quotes with its code: "Die Beschreibung enthält Zeichen,
// die nicht gespeichert werden können: „✓“ (U+2713), „日“ (U+65E5)." Empty
// when the text holds none. `subject` and `text` are UTF-8.
std::string UnstorableMessage(std::string_view subject, std::string_view text);
// The same for a file's path: "Der Pfad „/home/b/✓.sh“ enthält ...".
std::string UnstorablePathMessage(std::string_view path);

// The delete question for a line of the execution list, quotation marks as
// the program always had them, the last one included.
std::string DeleteQuestion(std::string_view description);

// Why "Übernehmen" refuses an entry, and the field it concerns (the dialog
// selects it: the whole text, the part beyond 80 characters, the first
// character that cannot be stored).
enum class EntryField { Hour, Minute, Day, Month, Year, Count, Description, Command };
enum class RefusalKind { Range, Empty, TooLong, Unstorable, Duplicate };
struct TEntryRefusal {
  EntryField Field;
  RefusalKind Kind;
  std::string Message;  // Windows-1252, but UTF-8 for Unstorable (it names the characters)
  std::string Taken;    // Duplicate: the description found taken (perhaps the default)
  // The message in UTF-8 either way.
  std::string Utf8() const;
};

// Whether an entry of this description is already there.
using DescriptionTaken = std::function<bool(const std::string& description)>;

// The description and command line (or message) as the entry gets them:
// Windows-1252, one line, the description made when it was left empty.
struct TEntryTexts {
  std::string Description;
  std::string Command;
};

// The checks of "Übernehmen" after the number fields, in the dialog's order:
// a command or message at all (the dialog's button stays disabled without
// one), the command's 80 characters (and, for a text from outside the dialog, the
// description's 40), characters Windows-1252 cannot hold in either text,
// then the default description for an empty one, then a description already
// taken. `description` and `command` are UTF-8, as typed; line breaks and
// tabs become blanks first, as the dialog's fields make them.
std::variant<TEntryTexts, TEntryRefusal> CheckEntryTexts(std::string_view description,
                                                         std::string_view command, bool isMessage,
                                                         bool isProgram,
                                                         const DescriptionTaken& taken);

// The entry dialog's record for a new entry at `now`, with `command`
// pre-filled (the record keeps the first 80 characters; the dialog shows the
// whole text).
void FillAddData(TEntryDialogData& data, const platform::LocalTime& now, std::string_view command);
// The record for changing `old`. The number texts keep what they held.
void FillChangeData(TEntryDialogData& data, const schedule::TEntry& old);
// The entry the confirmed record describes; the numbers come from the spins.
std::unique_ptr<schedule::TEntry> EntryFromData(const TEntryDialogData& data);

// The texts cut to the record's 50 characters each.
void FillViewData(TViewDialogData& data, const schedule::TViewTexts& texts);

}  // namespace forms

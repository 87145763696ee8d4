/*
 * Lays out the program's dialogs as constant tables and hands them to the dialog framework during
 * static initialization. One table per dialog lists its controls with id, class, text, position,
 * size and style; a last table joins each control list to a name, caption, size and font. Style
 * constants shared by the tables keep like controls alike, so changing one constant changes every
 * dialog that uses it. The same last table feeds both the registration at program start and the
 * accessor, so the two cannot differ. Nothing here is changed at run time: the texts and styles
 * are only the state in which a dialog opens.
 */
#include "resources/dialogtemplates.h"

#include "platform/core/cp1252literal.h"
#include "platform/core/messagestyle.h"

namespace resources {
namespace {

using namespace platform;  // the template types and the style constants

// Short names for the class column of the tables. Declared in this namespace, they are found
// before any name that the using directive brings in from platform.
constexpr ControlClass Button = ControlClass::Button;
constexpr ControlClass Edit = ControlClass::Edit;
constexpr ControlClass Static = ControlClass::Static;
constexpr ControlClass ListBox = ControlClass::ListBox;
constexpr ControlClass ScrollBar = ControlClass::ScrollBar;
constexpr ControlClass ComboBox = ControlClass::ComboBox;

// Shared by every dialog here. DS_SETFONT says that the template names its own font, so it belongs
// together with the "Helv", 8 in each row of kTemplates.
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
// Combined with WS_DISABLED where a button must not be usable as the dialog opens, as for Change
// and Delete in the execution list; code has to enable it later.
constexpr uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses. Each table uses it exactly once, for IDOK; keep it to one per
// dialog, or it is unclear which button Enter means.
constexpr uint32_t kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets the text grow beyond the visible width; without it an edit field takes only
// as much as fits, too little for a long command line.
constexpr uint32_t kTextField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Has no ES_AUTOHSCROLL, so the width of the box bounds what can be typed. The style does not
// restrict the input to digits.
constexpr uint32_t kNumberField = WS_BORDER | WS_TABSTOP | ES_CENTER;
// A small vertical scroll bar serves as the spin and stands flush against its number field: the
// hour field starts at x 8 and is 15 wide, so its spin starts at 23. Without WS_TABSTOP, Tab
// passes over it and goes from number to number.
constexpr uint32_t kSpin = SBS_VERT | SBS_LEFTALIGN;
// The user can only pick from the list, not type a text of his own. The height in the table counts
// the opened list, not just the closed field, which is why Month has 58 where an edit field has
// 12; it may therefore reach over the controls below it.
constexpr uint32_t kDropDown = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The box toggles itself on a click, and BS_LEFTTEXT puts the day's short name to the left of it.
constexpr uint32_t kDayBox = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;

// The execution list. Its list takes the focus with Tab, beyond the old
// template, so that a line can be chosen without the mouse.
constexpr ControlTemplate kListControls[] = {
    {ListIds::Heading, Static, "Ausführungsbeschreibungen"_cp, 5, 5, 116, 8, SS_LEFT},
    {ListIds::Lines, ListBox, "", 5, 15, 117, 89,
     LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ListIds::Add, Button, "Hinzufügen"_cp, 127, 15, 60, 12, kPush},
    {ListIds::Change, Button, "Ändern"_cp, 127, 30, 60, 12, kPush | WS_DISABLED},
    {ListIds::Delete, Button, "Löschen"_cp, 127, 45, 60, 12, kPush | WS_DISABLED},
    {IDOK, Button, "Weiter", 127, 92, 60, 12, kDefault},
};

// The entry dialog. Its number texts are placeholders the set-up replaces.
constexpr ControlTemplate kEntryControls[] = {
    {kNoId, Static, "Beschreibung :", 4, 5, 55, 8, SS_RIGHT},
    {EntryIds::Description, Edit, "", 60, 4, 162, 12, kTextField},
    {EntryIds::CommandLabel, Static, "Befehlszeile :", 4, 20, 55, 8, SS_RIGHT},
    {EntryIds::Command, Edit, "", 60, 18, 162, 12, kTextField},
    {kNoId, Static, "Stunde", 8, 45, 25, 8, SS_LEFT},
    {EntryIds::Hour, Edit, "12", 8, 54, 15, 12, kNumberField},
    {EntryIds::HourSpin, ScrollBar, "", 23, 54, 10, 12, kSpin},
    {kNoId, Static, "Minute", 37, 45, 23, 8, SS_LEFT},
    {EntryIds::Minute, Edit, "30", 37, 54, 15, 12, kNumberField},
    {EntryIds::MinuteSpin, ScrollBar, "", 52, 54, 10, 12, kSpin},
    {kNoId, Static, "Tag", 8, 69, 16, 8, SS_LEFT},
    {EntryIds::Day, Edit, "30", 8, 78, 15, 12, kNumberField},
    {EntryIds::DaySpin, ScrollBar, "", 23, 78, 10, 12, kSpin},
    {kNoId, Static, "Monat", 37, 69, 24, 8, SS_LEFT},
    {EntryIds::Month, ComboBox, "", 37, 78, 54, 58, kDropDown},
    {kNoId, Static, "Jahr", 95, 69, 23, 8, SS_LEFT},
    {EntryIds::Year, Edit, "1991", 95, 78, 21, 12, kNumberField},
    {EntryIds::YearSpin, ScrollBar, "", 116, 78, 10, 12, kSpin},
    {EntryIds::FirstRunBox, Button, "erste Ausfühung"_cp, 4, 31, 127, 68, BS_GROUPBOX},
    {EntryIds::Monday, Button, "Mo", 9, 114, 21, 10, kDayBox},
    {EntryIds::Tuesday, Button, "Di", 9, 126, 21, 10, kDayBox},
    {EntryIds::Wednesday, Button, "Mi", 38, 114, 21, 10, kDayBox},
    {EntryIds::Thursday, Button, "Do", 38, 126, 21, 10, kDayBox},
    {EntryIds::Friday, Button, "Fr", 67, 114, 21, 10, kDayBox},
    {EntryIds::Saturday, Button, "Sa", 67, 126, 21, 10, kDayBox},
    {EntryIds::Sunday, Button, "So", 96, 114, 21, 10, kDayBox},
    {EntryIds::DaysBox, Button, "Ausführungstage"_cp, 4, 101, 127, 40, BS_GROUPBOX | WS_TABSTOP},
    {EntryIds::Program, Button, "Programm", 150, 56, 56, 12,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {EntryIds::Message, Button, "Nachricht", 150, 67, 56, 12, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {EntryIds::Minimized, Button, "als Symbol", 150, 84, 55, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kNoId, Static, "", 135, 81, 87, 1, SS_GRAYRECT},
    {EntryIds::KindBox, Button, "Ausführungsart"_cp, 135, 46, 87, 53, BS_GROUPBOX},
    {EntryIds::Count, Edit, "999", 139, 115, 18, 12, kNumberField},
    {EntryIds::CountSpin, ScrollBar, "", 157, 115, 10, 12, SBS_VERT},
    {EntryIds::Unit, ComboBox, "Ausführungszeitraum"_cp, 171, 115, 47, 55, kDropDown},
    {EntryIds::IntervalBox, Button, "Ausfühungsabstand"_cp, 135, 101, 87, 31, BS_GROUPBOX},
    {EntryIds::CatchUpAll, Button, "alle", 144, 145, 32, 12,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {EntryIds::CatchUpLast, Button, "letzte", 144, 157, 32, 12, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {EntryIds::CatchUpNone, Button, "keine", 181, 145, 32, 12, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {EntryIds::CatchUpBox, Button, "Nachholen", 135, 133, 87, 40, BS_GROUPBOX},
    {EntryIds::Browse, Button, "Durchsuchen", 148, 33, 60, 12, kPush},
    {IDCANCEL, Button, "Abbrechen", 4, 161, 60, 12, kPush},
    {IDOK, Button, "Übernehmen"_cp, 71, 161, 60, 12, kDefault | WS_DISABLED},
};

// The entry view: eight rows of a right-aligned label, a black frame and a
// value text inside it.
constexpr char kPlaceholder[] = "1234567890123456789012345678901234567890";

// Rows are 14 units apart: counting from 0, row n has its label and value at y 4 + 14n and its
// frame at 2 + 14n, so the last row, n = 7, gets 102 and 100. The value lies 2 units inside its
// frame on each side: x 88 + 2 = 90, width 167 - 4 = 163. A ninth row would fall on y 116, where
// the button is, so the button and the dialog's height would have to move too. Only KindLabel has
// an id among the labels, so that code can reach its text.
constexpr ControlTemplate kViewControls[] = {
    {kNoId, Static, "Beschreibung:", 0, 4, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 2, 167, 12, SS_BLACKFRAME},
    {ViewIds::Description, Static, kPlaceholder, 90, 4, 163, 8, SS_LEFT},
    {ViewIds::KindLabel, Static, "Befehlszeile:", 0, 18, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 16, 167, 12, SS_BLACKFRAME},
    {ViewIds::Command, Static, kPlaceholder, 90, 18, 163, 8, SS_LEFT},
    {kNoId, Static, "erste Ausführung: "_cp, 0, 32, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 30, 167, 12, SS_BLACKFRAME},
    {ViewIds::FirstRun, Static, kPlaceholder, 90, 32, 163, 8, SS_LEFT},
    {kNoId, Static, "bisher letzte Ausführung:"_cp, 0, 46, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 44, 167, 12, SS_BLACKFRAME},
    {ViewIds::LastRun, Static, kPlaceholder, 90, 46, 163, 8, SS_LEFT},
    {kNoId, Static, "nächste Ausführung:"_cp, 0, 60, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 58, 167, 12, SS_BLACKFRAME},
    {ViewIds::NextRun, Static, kPlaceholder, 90, 60, 163, 8, SS_LEFT},
    {kNoId, Static, "Ausfühungsabstand:"_cp, 0, 74, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 72, 167, 12, SS_BLACKFRAME},
    {ViewIds::Interval, Static, kPlaceholder, 90, 74, 163, 8, SS_LEFT},
    {kNoId, Static, "Ausfühungstage:"_cp, 0, 88, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 86, 167, 12, SS_BLACKFRAME},
    {ViewIds::Days, Static, kPlaceholder, 90, 88, 163, 8, SS_LEFT},
    {IDOK, Button, "Weiter", 195, 116, 60, 12, kDefault},
    {kNoId, Static, "Ausfühungsart:"_cp, 0, 102, 87, 8, SS_RIGHT},
    {kNoId, Static, "", 88, 100, 167, 12, SS_BLACKFRAME},
    {ViewIds::Kind, Static, kPlaceholder, 90, 102, 163, 8, SS_LEFT},
};

// The settings dialog: per hand a group box with three value columns (label,
// black frame, centred number, spin) and the two style buttons. The spins and
// the style buttons take the focus with Tab, beyond the old template, so that
// every setting can be changed from the keyboard.
constexpr uint32_t kStyleButton = BS_AUTORADIOBUTTON | WS_TABSTOP;
// Here the number beside the spin is a static text that cannot be typed into, so the spin itself
// must be reachable with Tab.
constexpr uint32_t kValueSpin = kSpin | WS_TABSTOP;
// Toggles itself on a click. The rows in the right-hand box add WS_GROUP, which makes each switch
// a group of its own, so the arrow keys do not wander from one to the next.
constexpr uint32_t kSwitch = BS_AUTOCHECKBOX | WS_TABSTOP;

// The three hand blocks repeat every 45 units (boxes at y 3, 48, 93) and the value columns every
// 40 (x 9, 49, 89). The style buttons keep no exact step: those of the second hand sit higher, at
// 99 and 111, to leave y 123 for its switch. WS_GROUP on each "Linie" button starts a new radio
// group; without it, choosing a style for one hand would clear the choice of another. The order of
// the rows is also the Tab order, so a moved row changes how the keyboard walks through the
// dialog.
constexpr ControlTemplate kSettingsControls[] = {
    {SettingsIds::HourBox, Button, "Stundenanzeige", 4, 3, 169, 44, BS_GROUPBOX},
    {kNoId, Static, "Anfang", 9, 17, 30, 8, SS_LEFT},
    {kNoId, Static, "", 9, 25, 20, 12, SS_BLACKFRAME},
    {SettingsIds::HourStartNumber, Static, "###", 12, 27, 14, 8, SS_CENTER},
    {SettingsIds::HourStart, ScrollBar, "", 29, 25, 10, 12, kValueSpin},
    {kNoId, Static, "Ende", 49, 17, 30, 8, SS_LEFT},
    {kNoId, Static, "", 49, 25, 20, 12, SS_BLACKFRAME},
    {SettingsIds::HourEndNumber, Static, "###", 52, 27, 14, 8, SS_CENTER},
    {SettingsIds::HourEnd, ScrollBar, "", 69, 25, 10, 12, kValueSpin},
    {kNoId, Static, "Stärke"_cp, 89, 17, 30, 8, SS_LEFT},
    {kNoId, Static, "", 89, 25, 20, 12, SS_BLACKFRAME},
    {SettingsIds::HourWidthNumber, Static, "##", 92, 27, 14, 8, SS_CENTER},
    {SettingsIds::HourWidth, ScrollBar, "", 109, 25, 10, 12, kValueSpin},
    {SettingsIds::HourLine, Button, "Linie", 127, 16, 44, 11, kStyleButton | WS_GROUP},
    {SettingsIds::HourTriangle, Button, "Dreieck", 127, 28, 44, 11, kStyleButton},
    {SettingsIds::MinuteBox, Button, "Minutenanzeige", 4, 48, 169, 44, BS_GROUPBOX},
    {kNoId, Static, "Anfang", 9, 62, 30, 8, SS_LEFT},
    {kNoId, Static, "", 9, 70, 20, 12, SS_BLACKFRAME},
    {SettingsIds::MinuteStartNumber, Static, "###", 12, 72, 14, 8, SS_CENTER},
    {SettingsIds::MinuteStart, ScrollBar, "", 29, 70, 10, 12, kValueSpin},
    {kNoId, Static, "Ende", 49, 62, 30, 8, SS_LEFT},
    {kNoId, Static, "", 49, 70, 20, 12, SS_BLACKFRAME},
    {SettingsIds::MinuteEndNumber, Static, "###", 52, 72, 14, 8, SS_CENTER},
    {SettingsIds::MinuteEnd, ScrollBar, "", 69, 70, 10, 12, kValueSpin},
    {kNoId, Static, "Stärke"_cp, 89, 62, 30, 8, SS_LEFT},
    {kNoId, Static, "", 89, 70, 20, 12, SS_BLACKFRAME},
    {SettingsIds::MinuteWidthNumber, Static, "##", 92, 72, 14, 8, SS_CENTER},
    {SettingsIds::MinuteWidth, ScrollBar, "", 109, 70, 10, 12, kValueSpin},
    {SettingsIds::MinuteLine, Button, "Linie", 127, 62, 44, 11, kStyleButton | WS_GROUP},
    {SettingsIds::MinuteTriangle, Button, "Dreieck", 127, 73, 44, 11, kStyleButton},
    {SettingsIds::SecondBox, Button, "Sekundenanzeige", 4, 93, 169, 44, BS_GROUPBOX},
    {kNoId, Static, "Anfang", 9, 107, 30, 8, SS_LEFT},
    {kNoId, Static, "", 9, 115, 20, 12, SS_BLACKFRAME},
    {SettingsIds::SecondStartNumber, Static, "###", 12, 117, 14, 8, SS_CENTER},
    {SettingsIds::SecondStart, ScrollBar, "", 29, 115, 10, 12, kValueSpin},
    {kNoId, Static, "Ende", 49, 107, 30, 8, SS_LEFT},
    {kNoId, Static, "", 49, 115, 20, 12, SS_BLACKFRAME},
    {SettingsIds::SecondEndNumber, Static, "###", 52, 117, 14, 8, SS_CENTER},
    {SettingsIds::SecondEnd, ScrollBar, "", 69, 115, 10, 12, kValueSpin},
    {kNoId, Static, "Stärke"_cp, 89, 107, 30, 8, SS_LEFT},
    {kNoId, Static, "", 89, 115, 20, 12, SS_BLACKFRAME},
    {SettingsIds::SecondWidthNumber, Static, "##", 92, 117, 14, 8, SS_CENTER},
    {SettingsIds::SecondWidth, ScrollBar, "", 109, 115, 10, 12, kValueSpin},
    {SettingsIds::SecondLine, Button, "Linie", 127, 99, 44, 11, kStyleButton | WS_GROUP},
    {SettingsIds::SecondTriangle, Button, "Dreieck", 127, 111, 44, 11, kStyleButton},
    {SettingsIds::ShowSeconds, Button, "Anzeigen", 127, 123, 42, 13, kSwitch},
    {SettingsIds::MoreBox, Button, "weitere Einstellungen", 178, 3, 97, 89, BS_GROUPBOX},
    {SettingsIds::RememberIconPos, Button, "Symbolposition merken", 182, 19, 90, 11,
     kSwitch | WS_GROUP},
    {SettingsIds::ShowClock, Button, "Uhr im Symbol anzeigen", 182, 36, 90, 11, kSwitch | WS_GROUP},
    {SettingsIds::Autostart, Button, "automatisch starten", 182, 53, 90, 11, kSwitch | WS_GROUP},
    {SettingsIds::KeepLog, Button, "Protokoll führen"_cp, 182, 70, 90, 11, kSwitch | WS_GROUP},
    {IDOK, Button, "Übernehmen"_cp, 210, 106, 65, 12, kDefault},
    {IDCANCEL, Button, "Abbrechen", 210, 125, 65, 12, kPush},
};

// What was skipped while the program was not running or the machine slept.
constexpr ControlTemplate kMissedControls[] = {
    {MissedIds::Heading, Static,
     "Nicht ausgeführt, solange "_cp DEROZIRI_NAME " nicht lief oder der Rechner ruhte:", 5, 5, 250,
     8, SS_LEFT},
    {MissedIds::Lines, ListBox, "", 5, 15, 250, 73, WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDOK, Button, "OK", 100, 92, 60, 12, kDefault},
};

// Each row gives name, caption, position, size, style, font, font size and controls. The name is
// the key by which a dialog finds its template, so it comes from the shared constants. In the
// captions the program name and the text are adjacent literals that the compiler joins first, so a
// _cp suffix applies to the whole caption; texts of plain ASCII need none, as their bytes are the
// same in Windows-1252.
constexpr DialogTemplate kTemplates[] = {
    {ListDialogName, DEROZIRI_NAME " - Ausführungsliste"_cp, 19, 19, 191, 107, kDialogStyle, "Helv",
     8, kListControls},
    {EntryDialogName, DEROZIRI_NAME " -- Eintrag hinzufügen"_cp, 12, 25, 227, 177, kDialogStyle,
     "Helv", 8, kEntryControls},
    {ViewDialogName, DEROZIRI_NAME " - Bestehenden Eintrag ansehen", 12, 43, 258, 131, kDialogStyle,
     "Helv", 8, kViewControls},
    {SettingsDialogName, DEROZIRI_NAME " - Einstellung", 5, 21, 278, 140, kDialogStyle, "Helv", 8,
     kSettingsControls},
    {MissedRunsDialogName, DEROZIRI_NAME " - Verpasste Ausführungen"_cp, 20, 20, 260, 109,
     kDialogStyle, "Helv", 8, kMissedControls},
};

// Registers the templates when the program starts, as the old system found
// its dialog resources in the program file. This file is linked as an object,
// never dropped from the archive.
const bool registered = [] {
  // The tables are constexpr and thus complete before this loop runs, but the order against
  // initializers in other source files is not fixed, so no other static initializer may count on
  // finding a template. A new dialog needs only its row in kTemplates to be registered here.
  for (const auto& t : kTemplates) platform::RegisterDialogTemplate(t);
  return true;
}();

}  // namespace

// A read-only view of the static table, valid for the whole run and owned by nobody. It does not
// depend on the registration, and its length follows the table.
std::span<const platform::DialogTemplate> DialogTemplates() { return kTemplates; }

}  // namespace resources

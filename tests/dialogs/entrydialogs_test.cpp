// The execution list, the entry dialog and the entry view, driven with real
// clicks and keys on a fixed clock (Sunday 5 December 1993, 08:05).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <cstring>
#include <memory>

#include "dialogs/entrydialog.h"
#include "dialogs/listdialog.h"
#include "dialogs/viewdialog.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/ui/dialog/filedialog.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/beep.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/beep_counter.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "support/scripted_boxes.h"
#include "support/scripted_open_file.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

namespace dialogs {
namespace {

using schedule::TEntry;
using testsupport::Click;
using testsupport::ControlOf;
using testsupport::ModalDriver;
using testsupport::Shown;
using testsupport::Stamp;
using testsupport::TypeInto;

using EntryIds = resources::EntryIds;
using ListIds = resources::ListIds;
using ViewIds = resources::ViewIds;
using platform::IDOK;

// Runs each dialog modally and checks it from inside its own event loop. A test hands RunList a
// queue of steps; each dialog that opens takes the next one, so a click that opens a second dialog
// runs the second step before the first goes on. Steps find controls by dialog name and id, act on
// them, and must close their dialog, or the call that opened it does not return. What is left in
// the fixture's entry list, change flag, recorded message boxes and beep count is then checked,
// mostly after RunList returns. Literals with single bytes such as \xFC are Windows-1252; those
// turned into QString by fromUtf8 are UTF-8.
QWidget* InList(QDialog& d, int id) { return ControlOf(d, resources::ListDialogName, id); }
QWidget* InEntry(QDialog& d, int id) { return ControlOf(d, resources::EntryDialogName, id); }
QLineEdit* Field(QDialog& d, int id) {
  return ControlOf<QLineEdit>(d, resources::EntryDialogName, id);
}
QListWidget* Lines(QDialog& d) {
  return ControlOf<QListWidget>(d, resources::ListDialogName, ListIds::Lines);
}
// A control that is not found or is no button counts as unchecked, so only a true result also
// proves that the control is there.
bool Checked(QDialog& d, int id) {
  auto* button = ControlOf<QAbstractButton>(d, resources::EntryDialogName, id);
  return button && button->isChecked();
}

// The list's step that opens the entry dialog for a new entry and then
// closes the list.
void OpenAdd(QDialog& d) {
  // This click returns only after the entry dialog has closed again, because that dialog runs
  // modally inside it with the next step of the queue.
  Click(InList(d, ListIds::Add));
  // Without this the list would stay open and RunList would not return. It comes after the entry
  // dialog is gone, whether that was confirmed or cancelled.
  Click(InList(d, IDOK));
}

void SelectLine(QDialog& d, const std::string& text) { testsupport::ClickLine(Lines(d), text); }

// An entry that first runs on 1 April 1994 at 12:00 on all seven weekdays. The kind is held in two
// flags, so `message` goes in once as it is and once negated to keep exactly one of them set.
std::unique_ptr<TEntry> Entry(const std::string& description, const std::string& command,
                              bool message = false) {
  return std::make_unique<TEntry>(description, command, 12, 0, 1, 4, 1994, true, true, true, true,
                                  true, true, true, false, true, false, message, !message, true, 1,
                                  3);
}

class EntryDialogs : public testing::Test {
 protected:
  // The execution list on `list`; its dialogs go to `steps`, one each.
  int RunList(std::deque<ModalDriver::Step> steps, const std::string& dropped = {}) {
    // The driver has to exist before ExecDialog, which blocks until the list closes; the steps can
    // only run from inside that call. With `dropped` set the entry dialog comes up at once and the
    // list takes no step of its own, so the first step belongs to the entry dialog.
    ModalDriver driver(std::move(steps));
    return platform::ExecDialog(
        std::make_unique<TListDialog>(nullptr, resources::ListDialogName, list, dropped, changed));
  }
  // The order here is that of the entry list itself, which is the order of appending, not the
  // sorted order the list box shows.
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> d;
    for (int i = 0; i < list.Count(); ++i) d.push_back(list.EntryAt(i)->Description);
    return d;
  }

  // New entries take their date and time from this clock, so the expected field texts can be
  // written as constants.
  platform::ScopedTestClock clock{1993, 12, 5, 8, 5};
  // Stands in for real message boxes: each one is recorded with text, caption and style, and
  // questions are answered from Answers in order. Tests that loop clear Boxes themselves.
  testsupport::ScriptedMessageBoxes boxes;
  testsupport::ScopedBeepCounter beeps;
  // Lives for the whole test, so entries made in one RunList call are still there in the next.
  // Tests that need an empty list again assign a new one.
  schedule::TEntryList list;
  // Starts at a value that is neither 0 nor 1, so a test that expects 0 proves that the dialog
  // wrote it and did not just leave it alone.
  uint16_t changed = 7;
};

TEST_F(EntryDialogs, AddOpensOnTheCurrentDateAndOkFollowsTheCommandLine) {
  const int result = RunList({
      [](QDialog& d) {
        EXPECT_EQ(Lines(d)->count(), 0);
        EXPECT_FALSE(InList(d, ListIds::Change)->isEnabled());
        EXPECT_FALSE(InList(d, ListIds::Delete)->isEnabled());
        Click(InList(d, ListIds::Add));
        EXPECT_EQ(Lines(d)->count(), 0);  // cancelled
        EXPECT_FALSE(InList(d, ListIds::Change)->isEnabled());
        Click(InList(d, IDOK));
      },
      [this](QDialog& d) {
        EXPECT_EQ(testsupport::Ansi(d.windowTitle()), "Deroziri - neuen Eintrag hinzufügen"_cp);
        const std::pair<int, const char*> shown[] = {
            {EntryIds::Hour, "08"},   {EntryIds::Minute, "05"},
            {EntryIds::Day, "05"},    {EntryIds::Month, "Dezember"},
            {EntryIds::Year, "1993"}, {EntryIds::Count, "001"},
            {EntryIds::Unit, "Tage"}, {EntryIds::Description, ""},
            {EntryIds::Command, ""},  {EntryIds::CommandLabel, "Befehlszeile :"}};
        for (const auto& [id, text] : shown) EXPECT_EQ(Shown(InEntry(d, id)), text) << id;
        for (int day = EntryIds::Monday; day <= EntryIds::Sunday; ++day)
          EXPECT_TRUE(Checked(d, day)) << day;
        EXPECT_TRUE(Checked(d, EntryIds::Program));
        EXPECT_FALSE(Checked(d, EntryIds::Message));
        EXPECT_TRUE(Checked(d, EntryIds::Minimized));
        EXPECT_TRUE(Checked(d, EntryIds::CatchUpLast));
        QWidget* ok = InEntry(d, IDOK);
        EXPECT_FALSE(ok->isEnabled());
        Field(d, EntryIds::Command)->setFocus();
        QTest::keyClick(Field(d, EntryIds::Command), Qt::Key_X);
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(Field(d, EntryIds::Command), Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        // Enter on the disabled "Übernehmen" is refused with a beep, not in
        // silence; no box where no screen reader listens.
        const int beepsBefore = beeps.Count;
        QTest::keyClick(Field(d, EntryIds::Command), Qt::Key_Return);
        EXPECT_EQ(beeps.Count, beepsBefore + 1);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(boxes.Boxes.empty());
        QTest::keyClick(&d, Qt::Key_Escape);
      },
  });
  EXPECT_EQ(result, platform::IDOK);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(list.Count(), 0);
}

// Left empty, the description becomes the program's file name or the
// message's first 40 characters; a description in use is refused with a
// beep, one that differs in case is not.
TEST_F(EntryDialogs, DefaultDescriptionsAndDuplicates) {
  const std::string message = "Die Sicherung der ganzen Woche bitte jetzt einlegen";
  struct Case {
    const char* Command;
    bool Message;
    const char* Expected;
  };
  const Case cases[] = {{"D:\\WIN\\NOTEPAD.EXE", false, "NOTEPAD.EXE"},
                        {"D:\\TOOLS\\LONGNAME12.EXE", false, "LONGNAME.EXE"},
                        {message.c_str(), true, "Die Sicherung der ganzen Woche bitte jet"},
                        {"/usr/bin/notepad.exe", false, "notepad.exe"}};
  for (const Case& c : cases) {
    RunList({OpenAdd, [&](QDialog& d) {
               if (c.Message) Click(InEntry(d, EntryIds::Message));
               TypeInto(Field(d, EntryIds::Command), c.Command);
               testsupport::PressEnter(d);
             }});
    EXPECT_NE(list.FindByDescription(c.Expected), nullptr) << c.Expected;
  }
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(beeps.Count, 0);

  // The same again: refused, with the cut text in the field, selected.
  RunList({OpenAdd, [&](QDialog& d) {
             Click(InEntry(d, EntryIds::Message));
             TypeInto(Field(d, EntryIds::Command), message);
             testsupport::PressEnter(d);
             EXPECT_TRUE(d.isVisible());
             QLineEdit* description = Field(d, EntryIds::Description);
             EXPECT_EQ(Shown(description), "Die Sicherung der ganzen Woche bitte jet");
             EXPECT_EQ(description->selectedText(), description->text());
             EXPECT_EQ(d.focusWidget(), description);
             QTest::keyClick(&d, Qt::Key_Escape);
           }});
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Die gewählte Beschreibung ist bereits vorhanden"_cp);
  EXPECT_EQ(boxes.Boxes[0].Caption, "Eingabefehler");
  EXPECT_EQ(boxes.Boxes[0].Style, 0x30u);
  EXPECT_EQ(beeps.Count, 1);
  EXPECT_EQ(list.Count(), 4);
}

TEST_F(EntryDialogs, DaySpinFollowsTheMonthAndTheLeapYear) {
  // The dialog opens on 5 December 1993, and every expected day below follows from there. Months
  // are chosen by an index that starts at 0, so 1 is February and 3 is April.
  RunList({OpenAdd, [](QDialog& d) {
             auto* spin = InEntry(d, EntryIds::DaySpin);
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Month), 1);
             // Far more clicks than there are days left: from 5 the spin climbs to 28 and stays
             // there instead of wrapping round to 1.
             testsupport::ClickArrow(spin, true, 30);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "28");  // February 1993
             testsupport::ClickArrow(InEntry(d, EntryIds::YearSpin), false);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Year)), "1992");
             // In 1992 February has one day more, so of these two clicks the first goes from 28 to
             // 29 and the second has no effect.
             testsupport::ClickArrow(spin, true, 2);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "29");
             // No click touches the day here; going back to 1993 alone must pull 29 down to 28.
             testsupport::ClickArrow(InEntry(d, EntryIds::YearSpin), true);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "28");  // 29 is gone in 1993
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Month), 3);
             testsupport::ClickArrow(spin, true, 5);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "30");  // April
             // From 8 o'clock, 20 steps up would give 28, so the spin must stop at 23; 30 steps
             // down from there stop at 0. The hour stops at both ends and does not run over into
             // the day.
             testsupport::ClickArrow(InEntry(d, EntryIds::HourSpin), true, 20);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Hour)), "23");
             testsupport::ClickArrow(InEntry(d, EntryIds::HourSpin), false, 30);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Hour)), "00");
             // A typed 31 in February 1993 is accepted and makes day 28.
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Month), 1);
             // Typed after February has been chosen, so the day is corrected when the dialog is
             // confirmed and not by a change of month.
             TypeInto(Field(d, EntryIds::Day), "31");
             TypeInto(Field(d, EntryIds::Command), "xclock");
             testsupport::PressEnter(d);
           }});
  ASSERT_EQ(list.Count(), 1);
  // The hour 0 was left by the spin above, and the minute 5 is still the one from the test clock.
  EXPECT_EQ(list.EntryAt(0)->FirstRun, Stamp(28, 2, 1993, 0, 5));
  EXPECT_TRUE(boxes.Boxes.empty());
}

// Years run from 1991 to 2099, typed or spun.
TEST_F(EntryDialogs, NumbersOutOfRangeAreRefusedAndTheDialogStaysOpen) {
  // One case for the upper limit of the hour and one just beyond each end of the years, each with
  // the message that names the permitted range.
  struct Case {
    int Id;
    const char* Text;
    const char* Message;
  };
  const Case cases[] = {
      {EntryIds::Hour, "24", "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {EntryIds::Year, "2100", "Es sind nur Zahlen zwischen 1991 und 2099 erlaubt."},
      {EntryIds::Year, "1990", "Es sind nur Zahlen zwischen 1991 und 2099 erlaubt."},
  };
  for (const Case& c : cases) {
    // Boxes are collected over the whole test, so the count of exactly one below holds only if
    // each round starts empty.
    boxes.Boxes.clear();
    RunList({OpenAdd, [&](QDialog& d) {
               // Needed so that OK is enabled at all; with an empty command line the click below
               // would do nothing and no message would appear.
               TypeInto(Field(d, EntryIds::Command), "xclock");
               TypeInto(Field(d, c.Id), c.Text);
               Click(InEntry(d, IDOK));
               EXPECT_TRUE(d.isVisible());
               // After the refusal the focus goes to the field at fault, not to the OK button that
               // was clicked.
               EXPECT_EQ(d.focusWidget(), Field(d, c.Id));
               QTest::keyClick(&d, Qt::Key_Escape);
             }});
    ASSERT_EQ(boxes.Boxes.size(), 1u) << c.Text;
    EXPECT_EQ(boxes.Boxes[0].Text, c.Message);
  }
  EXPECT_EQ(list.Count(), 0);
  // The year spin reaches 2099 and stops there.
  RunList({OpenAdd, [](QDialog& d) {
             TypeInto(Field(d, EntryIds::Year), "2098");
             // 2098 plus three steps would be 2101; the first step reaches 2099 and the other two
             // change nothing.
             testsupport::ClickArrow(InEntry(d, EntryIds::YearSpin), true, 3);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Year)), "2099");
             TypeInto(Field(d, EntryIds::Command), "xclock");
             testsupport::PressEnter(d);
           }});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.EntryAt(0)->FirstRun.Year, 2099);
}

TEST_F(EntryDialogs, KindAndUnitSwitchTheirControls) {
  RunList({OpenAdd, [](QDialog& d) {
             // Switching the kind changes the label of the shared text field and disables what
             // applies only to programs. Switching back must undo all of it.
             Click(InEntry(d, EntryIds::Message));
             EXPECT_EQ(Shown(InEntry(d, EntryIds::CommandLabel)), "Nachricht :");
             EXPECT_FALSE(InEntry(d, EntryIds::Minimized)->isEnabled());
             EXPECT_FALSE(InEntry(d, EntryIds::Browse)->isEnabled());
             EXPECT_TRUE(Checked(d, EntryIds::Minimized));  // kept while disabled
             Click(InEntry(d, EntryIds::Program));
             EXPECT_EQ(Shown(InEntry(d, EntryIds::CommandLabel)), "Befehlszeile :");
             EXPECT_TRUE(InEntry(d, EntryIds::Minimized)->isEnabled());
             EXPECT_TRUE(InEntry(d, EntryIds::Browse)->isEnabled());

             // Index 0 is the once-only unit, for which a count has no meaning, so the field and
             // its spin are both disabled. Any repeating unit such as index 1 brings them back.
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Unit), 0);
             EXPECT_FALSE(InEntry(d, EntryIds::Count)->isEnabled());
             EXPECT_FALSE(InEntry(d, EntryIds::CountSpin)->isEnabled());
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Unit), 1);
             EXPECT_TRUE(InEntry(d, EntryIds::Count)->isEnabled());
             EXPECT_TRUE(InEntry(d, EntryIds::CountSpin)->isEnabled());
             QTest::keyClick(&d, Qt::Key_Escape);
           }});
}

TEST_F(EntryDialogs, BrowseOffersTheSixFiltersAndFillsTheCommandLine) {
  testsupport::ScriptedOpenFile files;
  RunList({OpenAdd, [&](QDialog& d) {
             TypeInto(Field(d, EntryIds::Command), "vorher");
             Click(InEntry(d, EntryIds::Browse));  // cancelled
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), "vorher");
             files.Choice = "/usr/bin/xclock";
             Click(InEntry(d, EntryIds::Browse));
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), "/usr/bin/xclock");
             // A chosen path longer than 80 characters is shown whole.
             files.Choice = "/opt/" + std::string(90, 'w');
             Click(InEntry(d, EntryIds::Browse));
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), files.Choice);
             QTest::keyClick(&d, Qt::Key_Escape);
           }});
  ASSERT_EQ(files.Requests.size(), 3u);
  const platform::OpenFileName& ofn = files.Requests[0];
  ASSERT_EQ(ofn.Filters.size(), 6u);
  EXPECT_EQ(ofn.Filters[0].Name, "ausführbare Dateien"_cp);
  EXPECT_TRUE(ofn.Filters[0].Executable);
  EXPECT_EQ(ofn.Filters[3].Pattern, "*.bat");
  EXPECT_EQ(ofn.Filters[5].Name, "alle Dateien");
  EXPECT_EQ(ofn.FilterIndex, 1);
  EXPECT_EQ(ofn.Flags, 0x1804u);
  EXPECT_EQ(ofn.DefExt, "exe");
  EXPECT_NE(ofn.Owner, nullptr);
}

// A change makes a new entry at the end, without last run; a cancelled
// change leaves the entry as it was, at the end too. A save made while the
// dialog is open (a run of another entry) still writes it, at the end.
TEST_F(EntryDialogs, ChangeMovesTheEntryToTheEndAndClearsItsLastRun) {
  testsupport::TempDir dir;
  const std::string file = dir.File("deroziri.DAT");
  for (const bool confirm : {false, true}) {
    list = schedule::TEntryList();
    list.Append(Entry("Apfel", "apfel"));
    list.Append(Entry("Birne", "birne"));
    list.EntryAt(0)->LastRun = Stamp(1, 4, 1994, 12, 0);
    list.EntryAt(0)->NextRun = Stamp(2, 4, 1994, 12, 0);
    RunList({[](QDialog& d) {
               SelectLine(d, "Apfel");
               EXPECT_TRUE(InList(d, ListIds::Change)->isEnabled());
               Click(InList(d, ListIds::Change));
               EXPECT_EQ(testsupport::ListLines(Lines(d)),
                         (std::vector<std::string>{"Apfel", "Birne"}));
               ASSERT_EQ(Lines(d)->selectedItems().size(), 1);
               EXPECT_EQ(Lines(d)->selectedItems().front()->text().toStdString(), "Apfel");
               QTest::keyClick(&d, Qt::Key_Escape);
             },
             [&](QDialog& d) {
               EXPECT_EQ(testsupport::Ansi(d.windowTitle()),
                         "Deroziri - bestehenden Eintrag verändern"_cp);
               EXPECT_EQ(Shown(InEntry(d, EntryIds::Description)), "Apfel");
               EXPECT_EQ(Shown(InEntry(d, EntryIds::Month)), "April");
               EXPECT_EQ(Shown(InEntry(d, EntryIds::Hour)), "12");
               schedule::SaveEntries(nullptr, list, file);
               if (confirm)
                 testsupport::PressEnter(d);
               else
                 QTest::keyClick(&d, Qt::Key_Escape);
             }});
    EXPECT_EQ(changed, confirm ? 1 : 0);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Birne", "Apfel"})) << confirm;
    const TEntry& apfel = *list.EntryAt(1);
    EXPECT_EQ(apfel.LastRun.IsZero(), confirm);
    EXPECT_EQ(apfel.NextRun, confirm ? apfel.FirstRun : Stamp(2, 4, 1994, 12, 0));
    const auto saved = schedule::LoadEntries(file);
    ASSERT_EQ(saved->Count(), 2);
    EXPECT_STREQ(saved->EntryAt(1)->Description, "Apfel");
    EXPECT_EQ(saved->EntryAt(1)->LastRun, Stamp(1, 4, 1994, 12, 0));
  }
}

TEST_F(EntryDialogs, DeleteAsksAndNoChangesNothing) {
  list.Append(Entry("Birne", "birne"));
  list.Append(Entry("apfel", "apfel"));
  boxes.Answers = {platform::IDNO, platform::IDYES};
  RunList({[&](QDialog& d) {
    EXPECT_EQ(testsupport::ListLines(Lines(d)), (std::vector<std::string>{"apfel", "Birne"}));
    SelectLine(d, "Birne");
    Click(InList(d, ListIds::Delete));
    EXPECT_EQ(Lines(d)->count(), 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(InList(d, ListIds::Delete)->isEnabled());
    Click(InList(d, ListIds::Delete));
    EXPECT_EQ(testsupport::ListLines(Lines(d)), std::vector<std::string>{"apfel"});
    EXPECT_FALSE(InList(d, ListIds::Change)->isEnabled());
    EXPECT_FALSE(InList(d, ListIds::Delete)->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
  }});
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(boxes.Boxes[0].Text,
            "Sind Sie sicher, daß der Eintrag \"Birne\" gelöscht werden soll ?\""_cp);
  EXPECT_EQ(boxes.Boxes[0].Caption, "Löschen eines Eintrages"_cp);
  EXPECT_EQ(boxes.Boxes[0].Style, 0x24u);
  EXPECT_EQ(Descriptions(), std::vector<std::string>{"apfel"});
  EXPECT_EQ(changed, 1);
}

TEST_F(EntryDialogs, LinesAreSortedWithoutRegardToCase) {
  for (const char* d : {"Zitrone", "Birne", "apfel", "banane", "Äpfel"_cp})
    list.Append(Entry(d, "x"));
  RunList({[](QDialog& d) {
    EXPECT_EQ(testsupport::ListLines(Lines(d)),
              (std::vector<std::string>{"apfel", "Äpfel"_cp, "banane", "Birne", "Zitrone"}));
    QTest::keyClick(&d, Qt::Key_Escape);
  }});
}

// The three examples: every 5 minutes with Last, minimised; a once-only
// message with None; Monday, Wednesday and Friday. And a command of 80
// characters, shown whole.
TEST_F(EntryDialogs, ViewShowsTheEntrysTexts) {
  const std::string longCommand = "/opt/werkzeuge/sicherung --ziel /media/band --alles --protokoll";
  const std::string command80 = longCommand + std::string(80 - longCommand.size(), 'x');
  list.Append(std::make_unique<TEntry>("Alle 5", command80, 8, 5, 5, 12, 1993, true, false, true,
                                       false, true, false, false, false, true, false, false, true,
                                       true, 5, 1));
  list.Append(std::make_unique<TEntry>("Einmal", "Kaffee!", 9, 0, 6, 12, 1993, true, true, true,
                                       true, true, true, true, false, false, true, true, false,
                                       false, 1, 0));
  list.EntryAt(1)->NextRun.SetZero();
  struct Case {
    const char* Line;
    std::vector<std::pair<int, std::string>> Texts;
  };
  const Case cases[] = {
      {"Alle 5",
       {{ViewIds::KindLabel, "Befehlszeile:"},
        {ViewIds::Description, "Alle 5"},
        {ViewIds::Command, command80},
        {ViewIds::FirstRun, "Sonntag, 5. Dezember 1993  08:05 Uhr"},
        {ViewIds::Interval, "5 Minuten -- letzte Ausführung nachholen"_cp},
        {ViewIds::Days, "Mo  Mi  Fr  "},
        {ViewIds::LastRun, "-- bisher noch nicht ausgeführt --"_cp},
        {ViewIds::NextRun, "Sonntag, 5. Dezember 1993  08:05 Uhr"},
        {ViewIds::Kind, "Programm, als Symbol"}}},
      {"Einmal",
       {{ViewIds::KindLabel, "Nachricht:"},
        {ViewIds::Command, "Kaffee!"},
        {ViewIds::Interval, "einmalig -- keine Ausführung nachholen"_cp},
        {ViewIds::Days, "Mo  Di  Mi  Do  Fr  Sa  So  "},
        {ViewIds::NextRun, "-- wird nicht wieder ausgeführt --"_cp},
        {ViewIds::Kind, "Nachricht"}}},
  };
  for (const Case& c : cases) {
    RunList(
        {[&](QDialog& d) {
           SelectLine(d, c.Line);
           QListWidget* lines = Lines(d);
           const QRect r = lines->visualItemRect(lines->currentItem());
           QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, r.center());
           Click(InList(d, IDOK));
         },
         [&](QDialog& d) {
           EXPECT_EQ(testsupport::Ansi(d.windowTitle()), "Deroziri - Bestehenden Eintrag ansehen");
           for (const auto& [id, text] : c.Texts) {
             auto* label = ControlOf<QLabel>(d, resources::ViewDialogName, id);
             ASSERT_NE(label, nullptr) << id;
             EXPECT_EQ(Shown(label), text) << id;
             // Whole on the screen: the label is as wide as its text.
             EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << id;
             EXPECT_LT(label->geometry().right(), d.width()) << id;
           }
           // The black frames around the values grow along.
           const int valueRight =
               ControlOf(d, resources::ViewDialogName, ViewIds::Command)->geometry().right();
           int frames = 0;
           for (auto* frame : d.findChildren<QLabel*>()) {
             if (frame->frameShape() != QFrame::Box) continue;
             ++frames;
             EXPECT_GT(frame->geometry().right(), valueRight);
             EXPECT_LT(frame->geometry().right(), d.width());
           }
           EXPECT_EQ(frames, 8);
           QWidget* weiter = ControlOf(d, resources::ViewDialogName, IDOK);
           EXPECT_LT(weiter->geometry().right(), d.width());
           EXPECT_GT(weiter->geometry().right(),
                     ControlOf(d, resources::ViewDialogName, ViewIds::Command)->geometry().right());
           QTest::keyClick(&d, Qt::Key_Escape);
         }});
    EXPECT_EQ(changed, 0);
  }
  EXPECT_STREQ(list.EntryAt(0)->Command, command80.c_str());
}

// A dropped file's path longer than the data file holds is shown whole and
// refused until it fits; the list closes by itself afterwards.
TEST_F(EntryDialogs, DroppedFileGoesStraightToTheEntryDialogAndMustFit) {
  const std::string path = "/home/benutzer/Programme/" + std::string(70, 'p');
  const int result = RunList({[&](QDialog& d) {
                               EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), path);
                               EXPECT_TRUE(InEntry(d, IDOK)->isEnabled());
                               testsupport::PressEnter(d);
                               EXPECT_TRUE(d.isVisible());
                               QLineEdit* command = Field(d, EntryIds::Command);
                               EXPECT_EQ(d.focusWidget(), command);
                               EXPECT_EQ(command->selectedText().size(), 15);
                               QTest::keyClick(command, Qt::Key_Delete);
                               testsupport::PressEnter(d);
                             }},
                             path);
  EXPECT_EQ(result, platform::IDCANCEL);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Die Befehlszeile darf höchstens 80 Zeichen lang sein."_cp);
  EXPECT_EQ(boxes.Boxes[0].Caption, "Eingabefehler");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(std::string(list.EntryAt(0)->Command), path.substr(0, 80));
  EXPECT_STREQ(list.EntryAt(0)->Description, "pppppppp");
}

// Text as an input method hands it over (QTest types only Latin-1 keys).
void Commit(QLineEdit* field, const QString& text) {
  field->setFocus();
  // Empty preedit text and no attributes: the event carries only the finished text, which goes in
  // at the cursor or in place of the selection.
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(text);
  QApplication::sendEvent(field, &commit);
}

// What arrives in a field, typed, pasted, dropped or from an input method,
// is one line there: what the field shows is what the entry keeps.
TEST_F(EntryDialogs, TextsArriveOnOneLineHoweverTheyCome) {
  enum class Way { Paste, Drop, InputMethod };
  const auto deliver = [](QLineEdit* field, Way way, const QString& text) {
    field->setFocus();
    // Selects everything, so that pasted or committed text replaces the old content instead of
    // being added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (way == Way::Paste) {
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == Way::Drop) {
      // A drop is inserted at a position and does not replace the selection, so the field is
      // emptied first.
      field->clear();
      QMimeData data;
      data.setText(text);
      // A drop is only taken after enter and move, so all three events are sent in that order.
      // They share one QMimeData, which has to live until the last has been handled.
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &enter);
      QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &move);
      QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &drop);
    } else {
      Commit(field, text);
    }
  };
  // A CR LF pair becomes one blank, not two, and a break at the end leaves a trailing blank. A tab
  // turns into a blank, while bell, DEL and escape vanish without one. The literal with the bell
  // is split because the "c" after \x07 would otherwise belong to the escape.
  const struct {
    const char* Name;
    Way How;
    const char* Text;
    const char* Shown;
  } cases[] = {
      {"pasted CR LF", Way::Paste, "echo eins\r\necho zwei", "echo eins echo zwei"},
      {"pasted LF at the end", Way::Paste, "xclock\n", "xclock "},
      {"pasted tab, bell and DEL", Way::Paste,
       "a\tb\x07"
       "c\x7F",
       "a bc"},
      {"dropped LF", Way::Drop, "echo eins\necho zwei", "echo eins echo zwei"},
      {"input method CR and escape", Way::InputMethod, "x\ry\x1B", "x y"},
  };
  for (const auto& c : cases) {
    // The first pasted text and the dropped one both end up as "echo eins echo zwei"; with the
    // earlier entry still in the list the later one would be refused as a duplicate.
    list = schedule::TEntryList();
    RunList({OpenAdd, [&](QDialog& d) {
               for (const int id : {EntryIds::Description, EntryIds::Command}) {
                 deliver(Field(d, id), c.How, QString::fromUtf8(c.Text));
                 EXPECT_EQ(Shown(Field(d, id)), c.Shown) << c.Name << " " << id;
                 // The cleaned text must still count as the user's own edit, not as text set by
                 // the program.
                 EXPECT_TRUE(Field(d, id)->isModified()) << c.Name;
               }
               testsupport::PressEnter(d);
             }});
    ASSERT_EQ(list.Count(), 1) << c.Name;
    EXPECT_STREQ(list.EntryAt(0)->Description, c.Shown) << c.Name;
    EXPECT_STREQ(list.EntryAt(0)->Command, c.Shown) << c.Name;
  }
}

// A dropped file's name with a line break arrives on one line too.
TEST_F(EntryDialogs, ADroppedNameWithALineBreakShowsABlank) {
  // Only one step, for the entry dialog, since a dropped file leads straight there.
  RunList({[](QDialog& d) {
            EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), "/tmp/zwei zeilen.sh");
            QTest::keyClick(&d, Qt::Key_Escape);
          }},
          "/tmp/zwei\nzeilen.sh");
}

std::string Unstorable(const std::string& subject, const std::string& named) {
  return subject + " enthält Zeichen, die nicht gespeichert werden können: " + named + ".";
}

// Nothing becomes '?' unseen: "Übernehmen" names what cannot be stored and
// selects the first of it; the text the user then makes is stored as shown.
TEST_F(EntryDialogs, CharactersWindows1252CannotHoldAreRefusedAndSelected) {
  const QString typed = QString::fromUtf8("Häkchen ✓ und 日本 €");
  RunList({OpenAdd, [&](QDialog& d) {
             QLineEdit* description = Field(d, EntryIds::Description);
             Commit(description, typed);
             TypeInto(Field(d, EntryIds::Command), "xclock");
             testsupport::PressEnter(d);
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(d.focusWidget(), description);
             EXPECT_EQ(description->selectedText(), QString::fromUtf8("✓"));
             // The selection replaced, the next one is named.
             QTest::keyClick(description, Qt::Key_V);
             testsupport::PressEnter(d);
             EXPECT_EQ(description->selectedText(), QString::fromUtf8("日"));
             description->selectAll();
             Commit(description, testsupport::Qt1252("Häkchen v und €"_cp));
             testsupport::PressEnter(d);
           }});
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_TRUE(boxes.Boxes[0].Utf8);
  EXPECT_EQ(boxes.Boxes[0].Text, Unstorable("Die Beschreibung",
                                            "„✓“ (U+2713), „日“ "
                                            "(U+65E5), „本“ (U+672C)"));
  EXPECT_EQ(boxes.Boxes[0].Caption, "Eingabefehler");
  EXPECT_EQ(boxes.Boxes[0].Style, 0x30u);
  EXPECT_EQ(boxes.Boxes[1].Text, Unstorable("Die Beschreibung",
                                            "„日“ (U+65E5), "
                                            "„本“ (U+672C)"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_STREQ(list.EntryAt(0)->Description, "Häkchen v und €"_cp);
}

// A message or command line is refused alike, and so is a chosen file whose
// path cannot be stored: the field keeps what it had.
TEST_F(EntryDialogs, AMessageOrAChosenFileThatCannotBeStoredIsRefused) {
  testsupport::ScriptedOpenFile files;
  RunList({OpenAdd, [&](QDialog& d) {
             TypeInto(Field(d, EntryIds::Command), "vorher");
             files.ChoicePath = "/home/b/häkchen✓.sh";
             Click(InEntry(d, EntryIds::Browse));
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Command)), "vorher");
             Click(InEntry(d, EntryIds::Message));
             QLineEdit* message = Field(d, EntryIds::Command);
             Commit(message, QString::fromUtf8(" 😀!"));
             testsupport::PressEnter(d);
             EXPECT_EQ(d.focusWidget(), message);
             EXPECT_EQ(message->selectedText(), QString::fromUtf8("😀"));
             QTest::keyClick(&d, Qt::Key_Escape);
           }});
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(boxes.Boxes[0].Text, Unstorable("Der Pfad „/home/b/häkchen✓.sh“", "„✓“ (U+2713)"));
  EXPECT_EQ(boxes.Boxes[1].Text, Unstorable("Die Nachricht", "„😀“ (U+1F600)"));
  EXPECT_EQ(list.Count(), 0);
}

// A typed year moves February's last day as the year spin does.
TEST_F(EntryDialogs, ATypedYearReappliesTheMonthRule) {
  RunList({OpenAdd, [](QDialog& d) {
             testsupport::ChooseItem(
                 ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Month), 1);
             TypeInto(Field(d, EntryIds::Year), "1992");
             testsupport::ClickArrow(InEntry(d, EntryIds::DaySpin), true, 30);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "29");
             // The day drops from 29 to 28 as soon as the year has been typed, without confirming
             // the dialog first.
             TypeInto(Field(d, EntryIds::Year), "1993");
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "28");
             testsupport::ClickArrow(InEntry(d, EntryIds::DaySpin), true);
             EXPECT_EQ(Shown(InEntry(d, EntryIds::Day)), "28");  // 29 is gone
             TypeInto(Field(d, EntryIds::Command), "xclock");
             testsupport::PressEnter(d);
           }});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.EntryAt(0)->FirstRun, Stamp(28, 2, 1993, 8, 5));
}

// A refused field that cannot take the focus (a count left at 0 with
// "einmalig") leaves it where it was, on a control that takes keys.
TEST_F(EntryDialogs, AfterARefusalAControlHasTheFocus) {
  for (const bool byMouse : {true, false}) {
    boxes.Boxes.clear();
    RunList({OpenAdd, [&](QDialog& d) {
               TypeInto(Field(d, EntryIds::Command), "xclock");
               // Typed before the unit changes, because the field is disabled afterwards and takes
               // no more keys. The 0 stays in it and is still checked on confirming.
               TypeInto(Field(d, EntryIds::Count), "0");
               auto* unit = ControlOf<QComboBox>(d, resources::EntryDialogName, EntryIds::Unit);
               testsupport::ChooseItem(unit, 0);
               EXPECT_FALSE(InEntry(d, EntryIds::Count)->isEnabled());
               // The control expected to keep the focus: the unit box when Enter is pressed, or
               // the OK button when it is clicked, since the click moves the focus there.
               QWidget* had = unit;
               if (byMouse) {
                 had = InEntry(d, IDOK);
                 Click(had);
               } else {
                 testsupport::PressEnter(d);
               }
               EXPECT_TRUE(d.isVisible());
               ASSERT_NE(d.focusWidget(), nullptr);
               EXPECT_EQ(d.focusWidget(), had) << byMouse;
               EXPECT_TRUE(d.focusWidget()->isEnabled());
               QTest::keyClick(&d, Qt::Key_Escape);
             }});
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Es sind nur Zahlen zwischen 1 und 999 erlaubt.");
  }
}

}  // namespace
}  // namespace dialogs

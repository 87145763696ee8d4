/*
 * Drives the clock's icon window with window messages, Qt events and timer ticks, and checks the
 * outcome: dialogs asked for, boxes shown, programs launched, and the INI, DAT and LOG files. A
 * Home gives each test its configuration and data directories, so it is made before the window, as
 * are a test clock, a launcher and files the window shall find. Then come CreateIcon, which can
 * show the about box and starts the timer, Show, and the messages. One window class replaces the
 * commands' dialogs by recorders; two others silence just the about box and open the real dialogs.
 * Those are modal, so a driver with the answers is set up before the message that opens them.
 */
#include "app/desktop/clockwindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include "app/desktop/settings.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/launcher.h"
#include "platform/core/profile.h"
#include "platform/ui/desktop/application.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/cursor.h"
#include "platform/ui/window/qtwindow_p.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "support/dialog_controls.h"
#include "support/home.h"
#include "support/modal.h"
#include "support/scoped_env.h"
#include "support/screen_size.h"
#include "support/scripted_boxes.h"
#include "support/scripted_launcher.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using platform::Message;

using testsupport::Home;

// The commands' dialogs replaced by recorders.
class TestClockWindow : public TClockWindow {
 public:
  // The program path decides the names of the data, settings and log files. The default leads to
  // deroziri.DAT, deroziri.INI and deroziri.LOG, the names the tests write and look for under
  // Home.
  explicit TestClockWindow(bool firstInstance = true,
                           const std::string& programPath = "/usr/bin/deroziri")
      : TClockWindow(nullptr, "Deroziri", firstInstance, programPath) {}

  // One opening of the execution list: the file it was opened for, empty when no file was dropped,
  // and whether the window took drops at that moment.
  struct EntryListCall {
    std::string FileName;
    bool DropsAccepted;
  };
  std::vector<EntryListCall> EntryLists;
  // Command ids in the order they arrived, 14 to 17 for the four colours.
  std::vector<unsigned> Colors;
  int SettingsDialogs = 0;
  int Abouts = 0;
  bool TimerRunningAtAbout = false;
  // Starts as a cancel, so command 10 saves nothing unless a test asks for it. The value -1 plays
  // a dialog that could not be created.
  int SettingsResult = platform::IDCANCEL;
  // What a replaced dialog reports as changed, separate from its result: the settings are saved by
  // both together, the list and the colours by this flag alone.
  uint16_t SettingsChange = 0;
  int EntryListResult = platform::IDOK;
  uint16_t EntryListChange = 0;
  uint16_t ColorChange = 0;

 protected:
  // The drop state has to be read in here: it is off just while the list is open, and on again by
  // the time the command returns.
  int ExecEntryList(const std::string& fileName, uint16_t& changed) override {
    EntryLists.push_back({fileName, platform::AcceptsDroppedFiles(*this)});
    changed = EntryListChange;
    return EntryListResult;
  }
  // The addresses are compared, not the contents: the dialog has to work on the window's own
  // settings, as changes made to a copy would be lost.
  int ExecSettingsDialog(iconclock::TClockSettings& transfer, uint16_t& changed) override {
    ++SettingsDialogs;
    EXPECT_EQ(&transfer, &Settings());
    changed = SettingsChange;
    return SettingsResult;
  }
  // No colour is altered here. If the settings file is written afterwards, the reported flag alone
  // has caused it.
  void ChooseColorEntry(unsigned id, uint16_t& changed) override {
    Colors.push_back(id);
    changed = ColorChange;
  }
  // CreateIcon shows the box and starts the timer in one call, so their order can be seen only
  // from inside the box.
  void ExecAbout() override {
    ++Abouts;
    // The timer starts only after the about box of a first start.
    TimerRunningAtAbout = platform::TimerRuns(*this, kClockTimer);
  }
};

bool TimerRuns(platform::Window& window) { return platform::TimerRuns(window, kClockTimer); }

using testsupport::ProcessPosted;

// The name is the last part of the path, after a slash or a backslash, cut at the first dot and
// then after eight characters, with its case kept. "/home/a/sehrlangername" has no dot and 14
// letters, so "sehrlang" is left; the Windows path loses ".EXE" and keeps its capitals.
TEST(FileNames, NamedAfterTheProgramFile) {
  struct Case {
    const char* Program;
    const char* Name;
  } cases[] = {
      {"/usr/local/bin/deroziri", "deroziri"},   {"/opt/uhr/Wecker", "Wecker"},
      {"/opt/uhr/wecker.bin.old", "wecker"},   // up to the first dot
      {"/home/a/sehrlangername", "sehrlang"},  // at most 8
      {"C:\\WINDOWS\\DEROZIRI.EXE", "DEROZIRI"},
  };
  for (const auto& c : cases) {
    const TFileNames names = MakeFileNames(c.Program, "/d/");
    const std::string name = c.Name;
    EXPECT_EQ(names.DataFileName, "/d/" + name + ".DAT") << c.Program;
    // Unlike the other two this name has no directory: the profile functions look it up in the
    // configuration directory by themselves.
    EXPECT_EQ(names.IniFileName, name + ".INI") << c.Program;
    EXPECT_EQ(names.LogFileName, "/d/" + name + ".LOG") << c.Program;
  }
}

TEST(ClockWindow, AnotherProgramNameUsesFilesOfThatName) {
  Home home;
  TestClockWindow window(true, "/opt/uhr/wecker.bin");
  EXPECT_EQ(window.DataFileName(), home.Data() + "wecker.DAT");
  EXPECT_EQ(window.LogFileName(), home.Data() + "wecker.LOG");
  EXPECT_EQ(window.IniFileName(), "wecker.INI");
  // Its settings file decides on the first start, not deroziri's.
  testsupport::WriteFileBytes(home.Config() + "deroziri.INI", "");
  // A new window for each question, as the answer belongs to a start of the program. The
  // deroziri.INI just written must not count here.
  EXPECT_TRUE(TestClockWindow(true, "/opt/uhr/wecker.bin").FirstStart());
  // An empty file is enough: its being there decides, not what it holds.
  testsupport::WriteFileBytes(home.Config() + "wecker.INI", "");
  EXPECT_FALSE(TestClockWindow(true, "/opt/uhr/wecker.bin").FirstStart());
}

TEST(ClockWindow, AboutBoxAtEveryStartWithoutSettingsFileBeforeTheTimer) {
  Home home;
  // Two starts in the same home. The first leaves no settings file behind, so the second one
  // counts as a first start again.
  for (int start = 0; start < 2; ++start) {
    TestClockWindow window;
    EXPECT_TRUE(window.FirstStart());
    ASSERT_TRUE(window.CreateIcon());
    EXPECT_EQ(window.Abouts, 1) << start;
    EXPECT_FALSE(window.TimerRunningAtAbout);
    EXPECT_TRUE(TimerRuns(window));
    EXPECT_TRUE(platform::AcceptsDroppedFiles(window));
  }
  // Once the settings have been written, the box stays away.
  SaveColors("deroziri.INI", iconclock::TColorTable{});
  // The colours just saved are a default-made table, yet the file now exists, and that ends the
  // first starts.
  TestClockWindow window;
  EXPECT_FALSE(window.FirstStart());
  ASSERT_TRUE(window.CreateIcon());
  EXPECT_EQ(window.Abouts, 0);
}

TEST(ClockWindow, SecondInstanceIsRefusedAndEnds) {
  Home home;
  testsupport::ScriptedMessageBoxes boxes;
  // The exit code belongs to the process, not to the window. It is set to 0 before, so that the 1
  // must come from this start, and again after, so that later tests do not inherit it.
  platform::SetExitCode(0);
  TestClockWindow window(false);
  // The capture has to begin before CreateIcon, which does the writing, and lasts until the text
  // is fetched.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(window.CreateIcon());
  // Scripts and autostart logs tell it too: on standard error, and status 1.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Der Deroziri ist bereits aktiv !\n");
  EXPECT_EQ(platform::ExitCode(), 1);
  platform::SetExitCode(0);
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Der Deroziri ist bereits aktiv !");
  // The ü makes the encoding matter: the caption is expected in Windows-1252, hence the _cp
  // literal. The text above is plain ASCII and the same either way.
  EXPECT_EQ(boxes.Boxes[0].Caption, "Deroziri - Ausführungsfehler"_cp);
  EXPECT_EQ(boxes.Boxes[0].Style, platform::MB_ICONERROR);
  // Nothing else of the set-up: no about box, no timer, no menu, no files.
  EXPECT_EQ(window.Abouts, 0);
  EXPECT_FALSE(TimerRuns(window));
  EXPECT_TRUE(window.SystemMenu().Items.empty());
  EXPECT_FALSE(platform::FileExists(home.Config() + "deroziri.INI"));
  EXPECT_FALSE(platform::FileExists(home.Data() + "deroziri.DAT"));
}

TEST(ClockWindow, NoFreeTimerEndsTheProgram) {
  Home home;
  testsupport::ScriptedMessageBoxes boxes;
  platform::IconWindow other;
  ASSERT_TRUE(other.CreateIcon());
  // Takes the ids 1 to kTimerCount for another window. The clock then finds none left, which shows
  // that the supply is shared between windows and not counted for each one.
  for (unsigned id = 1; id <= platform::kTimerCount; ++id) platform::SetTimer(other, id, 1000);
  platform::SetExitCode(0);
  TestClockWindow window;
  // The failed start is reported by the return value, the box and the exit status together; the
  // caller of CreateIcon needs the first, a script the last.
  EXPECT_FALSE(window.CreateIcon());
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Kein freier Timer vorhanden");
  EXPECT_EQ(boxes.Boxes[0].Caption, "Deroziri - Ausführungsfehler"_cp);
  EXPECT_EQ(boxes.Boxes[0].Style, platform::MB_ICONERROR);
  EXPECT_EQ(platform::ExitCode(), 1);  // a failure, for whoever started it
  platform::SetExitCode(0);
}

QStringList Texts(const QMenu& menu) {
  QStringList texts;
  // Separators are kept as "-", so a comparison also checks where the groups begin and end. The
  // Alt+letter marks are taken out here, as ExpectLettersOfItsOwn looks at them separately.
  for (QAction* a : menu.actions())
    texts << (a->isSeparator() ? QStringLiteral("-") : testsupport::Unmarked(a->text()));
  return texts;
}

// Each level of the menu: every item has an Alt+letter, none twice.
void ExpectLettersOfItsOwn(const QMenu& menu) {
  // Begins empty in each call, so a submenu may use a letter of its parent menu again; only two
  // items of the same level clash.
  QString letters;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    const QString text = a->text();
    const qsizetype mark = text.indexOf(QLatin1Char('&'));
    // A failing ASSERT leaves this helper alone: the rest of this level goes unchecked, while the
    // calling test goes on.
    ASSERT_GE(mark, 0) << text.toStdString();
    // A mark at the very end of the text has no letter after it, and reading one would go past the
    // end.
    ASSERT_LT(mark + 1, text.size()) << text.toStdString();
    // Alt+letter makes no difference between capitals and small letters, so "E" and "e" count as
    // the same.
    const QChar letter = text[mark + 1].toLower();
    EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
    letters += letter;
    // Goes down into the submenu after the item's own letter was noted, so the item itself is part
    // of the level above.
    if (a->menu()) ExpectLettersOfItsOwn(*a->menu());
  }
}

TEST(ClockWindow, SystemMenuInItsFinishedForm) {
  Home home;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  // Built from the widget as for a click on the icon, so that texts, ids and check marks are those
  // of the finished Qt actions, not of the window's own menu list.
  auto menu = static_cast<platform::IconWidget*>(platform::WidgetOf(window))->BuildSystemMenu();
  EXPECT_EQ(Texts(*menu), QStringList({"Verschieben", "Schlie\u00DFen", "-", "Einstellung",
                                       "Ausf\u00FChrungsliste", "-", "\u00DCber Deroziri"}));
  ExpectLettersOfItsOwn(*menu);
  // The indexes below count the separators too: 2 and 5 are lines, 3 opens the settings submenu, 4
  // is the execution list and 6 the about box.
  const auto actions = menu->actions();
  EXPECT_EQ(actions[0]->data().toUInt(), platform::SC_MOVE);
  EXPECT_EQ(actions[1]->data().toUInt(), platform::SC_CLOSE);
  EXPECT_EQ(actions[4]->data().toUInt(), 12u);
  EXPECT_EQ(actions[6]->data().toUInt(), 13u);
  QMenu* settings = actions[3]->menu();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Texts(*settings),
            QStringList({"Allgemeines", "Farben", "-", "Desktop-Benachrichtigungen",
                         "Verpasste Ausf\u00FChrungen melden", "Uhr im Systembereich",
                         "Kalenderordner \u2026"}));
  EXPECT_EQ(settings->actions()[0]->data().toUInt(), 10u);
  EXPECT_EQ(settings->actions()[6]->data().toUInt(), 30u);
  // The switches show their defaults: notifications off, the window of
  // skipped runs on, the clock on the desktop.
  EXPECT_EQ(settings->actions()[3]->data().toUInt(), 18u);
  EXPECT_EQ(settings->actions()[4]->data().toUInt(), 19u);
  EXPECT_EQ(settings->actions()[5]->data().toUInt(), 20u);
  EXPECT_FALSE(settings->actions()[0]->isCheckable());
  EXPECT_TRUE(settings->actions()[3]->isCheckable());
  EXPECT_FALSE(settings->actions()[3]->isChecked());
  EXPECT_TRUE(settings->actions()[4]->isCheckable());
  EXPECT_TRUE(settings->actions()[4]->isChecked());
  EXPECT_TRUE(settings->actions()[5]->isCheckable());
  EXPECT_FALSE(settings->actions()[5]->isChecked());
  QMenu* colors = settings->actions()[1]->menu();
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(Texts(*colors),
            QStringList({"Stundenzeiger", "Minutenzeiger", "Sekundenzeiger", "Hintergrund"}));
  // The ids follow the order of the items: i = 0, the hour hand, has 14, and i = 3, the
  // background, has 17.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colors->actions()[i]->data().toUInt(), 14u + i);
}

// The switches of the menu change at once and are saved at once. Without a
// panel to show it (here no session bus at all), the clock in the tray
// stays the desktop icon.
TEST(ClockWindow, MenuSwitchesToggleAndAreSaved) {
  Home home;
  // Nothing listens at this path, so the outcome does not depend on the desktop the tests run on.
  // The variable has to be set before the window is made.
  testsupport::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.Config() + "none");
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  const std::string ini = home.Config() + "deroziri.INI";
  // The three flags are the whole state after the step, not just what it changed. The steps build
  // on each other, so their order matters.
  struct Step {
    unsigned Command;
    const char* Line;
    bool Notify, ReportMissed, Tray;
  };
  // From the defaults off, on, off: 18 turns the notifications on, 19 the report of missed runs
  // off, 20 the tray on; the second 18 and 20 take their switches back while the others stay as
  // they are.
  for (const Step& step : {Step{18, "Benachrichtigung=Ja", true, true, false},
                           Step{19, "Verpasst=Nein", true, false, false},
                           Step{20, "Systembereich=Ja", true, false, true},
                           Step{18, "Benachrichtigung=Nein", false, false, true},
                           Step{20, "Systembereich=Nein", false, false, false}}) {
    window.SendMessage(platform::WM_SYSCOMMAND, step.Command);
    // Looked for right after the command, with the window still open: the save does not wait for
    // the end of the program.
    EXPECT_NE(testsupport::ReadFileBytes(ini).find(step.Line), std::string::npos) << step.Line;
    EXPECT_EQ(window.MenuSwitches().Notify, step.Notify);
    EXPECT_EQ(window.MenuSwitches().ReportMissed, step.ReportMissed);
    EXPECT_EQ(window.MenuSwitches().Tray, step.Tray);
    // The switch lives in three places that must agree: the window's switches, the notifier that
    // acts on them, and the check mark in the menu.
    EXPECT_EQ(window.Notifier().Enabled, step.Notify);
    EXPECT_EQ(window.SystemMenu().Find(18)->Checked, step.Notify);
    EXPECT_EQ(window.SystemMenu().Find(19)->Checked, step.ReportMissed);
    EXPECT_EQ(window.SystemMenu().Find(20)->Checked, step.Tray);
    // The Tray switch is the wish, InTray what came of it. After the first 20 the wish is on and
    // saved, yet the icon has to stay visible, or there would be no clock at all.
    EXPECT_FALSE(window.InTray()) << step.Line;
    EXPECT_TRUE(platform::WidgetOf(window)->isVisible()) << step.Line;
  }
  // Read back at the next start; the settings dialog's keys are untouched.
  EXPECT_EQ(testsupport::ReadFileBytes(ini).find("Protokoll"), std::string::npos);
  // Loaded from the file by name, not taken from the window, so this is what a next start would
  // see: the last state of the steps, all three off.
  const app::TMenuSwitches read = app::LoadMenuSwitches("deroziri.INI");
  EXPECT_FALSE(read.Notify);
  EXPECT_FALSE(read.ReportMissed);
  EXPECT_FALSE(read.Tray);
}

TEST(ClockWindow, SysCommandsReachTheirDialogs) {
  Home home;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  window.SendMessage(platform::WM_SYSCOMMAND, 12);
  ASSERT_EQ(window.EntryLists.size(), 1u);
  EXPECT_EQ(window.EntryLists[0].FileName, "");
  // While the list is open the window takes no drops, or a dropped file could open a second list
  // over the first.
  EXPECT_FALSE(window.EntryLists[0].DropsAccepted);
  EXPECT_TRUE(platform::AcceptsDroppedFiles(window));
  window.SendMessage(platform::WM_SYSCOMMAND, 13);
  EXPECT_EQ(window.Abouts, 2);  // with the first start's
  // The four colours share one way into ChooseColorEntry, which is told by the id which of them is
  // meant.
  for (unsigned id : {14u, 15u, 16u, 17u}) window.SendMessage(platform::WM_SYSCOMMAND, id);
  EXPECT_EQ(window.Colors, (std::vector<unsigned>{14, 15, 16, 17}));
  // Restore, size and maximise are ignored: the window stays an icon.
  for (unsigned sc : {platform::SC_SIZE, platform::SC_MAXIMIZE, platform::SC_RESTORE})
    window.SendMessage(platform::WM_SYSCOMMAND, sc);
  EXPECT_TRUE(window.IsWindow());
  // A restored or maximised window would be larger than the icon's 36 by 36.
  EXPECT_EQ(platform::WidgetOf(window)->size(), QSize(36, 36));
  // With further low bits set, a system code goes to the default handling.
  window.SendMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE | 3);
  EXPECT_FALSE(window.IsWindow());
  // Nothing was changed, so nothing was saved.
  EXPECT_FALSE(platform::FileExists(home.Config() + "deroziri.INI"));
}

TEST(ClockWindow, SettingsAndColoursAreSavedOnlyWhenChanged) {
  Home home;
  const std::string ini = home.Config() + "deroziri.INI";
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);

  // It takes both an OK and a reported change to save. The three rounds offer the OK alone, the
  // change alone, and then both.
  window.SettingsResult = platform::IDOK;  // OK without a change
  window.SendMessage(platform::WM_SYSCOMMAND, 10);
  EXPECT_EQ(window.SettingsDialogs, 1);
  EXPECT_FALSE(platform::FileExists(ini));
  window.SettingsResult = platform::IDCANCEL;  // a change, but cancelled
  window.SettingsChange = 1;
  window.SendMessage(platform::WM_SYSCOMMAND, 10);
  EXPECT_FALSE(platform::FileExists(ini));
  window.SettingsResult = platform::IDOK;
  window.SendMessage(platform::WM_SYSCOMMAND, 10);
  EXPECT_TRUE(platform::FileExists(ini));
  // Removed so that the checks below see what the colour commands write, not the file left by the
  // settings.
  std::remove(ini.c_str());

  window.SendMessage(platform::WM_SYSCOMMAND, 14);
  EXPECT_FALSE(platform::FileExists(ini));
  // The colour dialog has no result of its own here; the reported change is all that decides.
  window.ColorChange = 1;
  window.SendMessage(platform::WM_SYSCOMMAND, 17);
  EXPECT_TRUE(platform::FileExists(ini));
}

// Other than in the settings dialog, a cancel does not undo what was done in the list, so the flag
// alone decides. Cancel with a change saves, OK without one does not.
TEST(ClockWindow, EntryListIsSavedAfterAChangeWhateverItsButton) {
  struct Case {
    int Result;
    uint16_t Changed;
    bool Saved;
  };
  const Case cases[] = {{platform::IDOK, 0, false},
                        {platform::IDCANCEL, 0, false},
                        {platform::IDOK, 1, true},
                        {platform::IDCANCEL, 1, true}};
  for (const Case& c : cases) {
    // A fresh home for each case: the check is whether the file exists, and one saved by an
    // earlier case would pass for a save of this one.
    Home home;
    TestClockWindow window;
    ASSERT_TRUE(window.CreateIcon());
    window.EntryListResult = c.Result;
    window.EntryListChange = c.Changed;
    window.SendMessage(platform::WM_SYSCOMMAND, CM_ENTRYLIST);
    EXPECT_EQ(platform::FileExists(window.DataFileName()), c.Saved) << c.Result << " " << c.Changed;
    // Ended by hand before the home goes at the end of the round.
    window.DestroyWindow();
  }
}

TEST(ClockWindow, SettingsDialogThatCannotBeCreatedEndsTheProgram) {
  Home home;
  testsupport::ScriptedMessageBoxes boxes;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  // Neither OK nor cancel: the dialog did not come up. The window then shows the error box, closes
  // itself and leaves status 1.
  window.SettingsResult = -1;
  platform::SetExitCode(0);
  window.SendMessage(platform::WM_SYSCOMMAND, 10);
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Fehlernummer: 1");
  EXPECT_EQ(boxes.Boxes[0].Caption, "Deroziri - Ausführungsfehler"_cp);
  EXPECT_EQ(boxes.Boxes[0].Style, platform::MB_ICONERROR);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(platform::ExitCode(), 1);
  platform::SetExitCode(0);
}

TEST(ClockWindow, CloseStopsTheTimer) {
  Home home;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  // Has to hold first, or the check after the close would also pass for a timer that was never
  // started.
  ASSERT_TRUE(TimerRuns(window));
  window.SendMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_FALSE(TimerRuns(window));
  EXPECT_EQ(platform::CurrentCursor(), platform::Cursor::Arrow);
  // The widget is still there after the close and is merely hidden, so it can be asked.
  EXPECT_FALSE(platform::WidgetOf(window)->isVisible());
}

TEST(ClockWindow, RememberedPositionIsSavedAfterTheRepaintNotInsideIt) {
  Home home;
  const std::string ini = home.Config() + "deroziri.INI";
  // The settings file gives a starting position, and being there it also keeps the about box away.
  testsupport::WriteFileBytes(ini, "[Allgemeines]\nBenutzerXY=Ja\nX=100\nY=120\n");
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  QWidget* icon = platform::WidgetOf(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(icon));
  // Works off what the first paint has put into the queue. Otherwise a save still waiting there
  // could fall between the two readings of the file below.
  ProcessPosted();
  EXPECT_EQ(icon->pos(), QPoint(100, 120));
  const std::string before = testsupport::ReadFileBytes(ini);
  // Moved: the paint event only shows the picture; the file is written from
  // the queue right after.
  icon->move(200, 150);
  // repaint() paints at once, without a turn of the event loop. That leaves a moment in which the
  // picture is drawn but the queue not yet handled, and there the file must be unchanged.
  icon->repaint();
  EXPECT_EQ(testsupport::ReadFileBytes(ini), before);
  ProcessPosted();
  // Both lines in one piece: the new x and y are written together.
  EXPECT_THAT(testsupport::ReadFileBytes(ini), testing::HasSubstr("X=200\nY=150\n"));
}

TEST(IconWindow, DoubleClickOpensTheEntryListAndStaysAnIcon) {
  Home home;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_SHOWNORMAL);  // asked for normal, shown as icon
  QWidget* icon = platform::WidgetOf(window);
  EXPECT_EQ(icon->size(), QSize(36, 36));
  QTest::mouseDClick(icon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPosted();
  ASSERT_EQ(window.EntryLists.size(), 1u);
  // No file name: the list opens as by its menu command, without an entry dialog for a file.
  EXPECT_EQ(window.EntryLists[0].FileName, "");
  EXPECT_EQ(icon->size(), QSize(36, 36));
  EXPECT_TRUE(icon->isVisible());
}

TEST(IconWindow, ThreeDroppedFilesOpenTheEntryListThreeTimesInOrder) {
  Home home;
  testsupport::TempDir files;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  QWidget* icon = platform::WidgetOf(window);
  // One name with an extension, one without, one with a blank: the path must arrive whole in each
  // case.
  const std::vector<std::string> names = {files.File("a.sh"), files.File("b"), files.File("c d")};
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& n : names) urls << QUrl::fromLocalFile(QString::fromStdString(n));
  data.setUrls(urls);
  // The two events of a real drop, sent by hand. Qt offers the drop only where the entering was
  // accepted, and sendEvent does not check that, so the test does.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(icon, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(icon, &drop);
  // The files are handled from the queue, after the drop event has returned.
  ProcessPosted();
  ASSERT_EQ(window.EntryLists.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(window.EntryLists[i].FileName, names[i]);
    EXPECT_FALSE(window.EntryLists[i].DropsAccepted);  // no second list by a drop
  }
  EXPECT_TRUE(platform::AcceptsDroppedFiles(window));
}

// A path that Windows-1252 cannot hold would become an entry with '?' in it
// that never runs: refused with a box naming the characters, the others go on.
TEST(IconWindow, ADroppedFileWhosePathCannotBeStoredMakesNoEntry) {
  Home home;
  testsupport::TempDir files;
  testsupport::ScriptedMessageBoxes boxes;
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  // The ä exists in Windows-1252 and is therefore not named in the box; ✓, 日 and 本 do not, and
  // each is listed with its code point.
  const std::string bad = files.File("häkchen✓日本.sh");
  const std::string good = files.File("grün.sh");
  // The bad path comes first, so the good one shows that a refusal does not stop the rest.
  platform::PostDroppedFiles(window, {bad, good});
  ProcessPosted();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  // The text has to go out as UTF-8, since it shows the very characters that Windows-1252 cannot
  // hold.
  EXPECT_TRUE(boxes.Boxes[0].Utf8);
  EXPECT_EQ(boxes.Boxes[0].Text, "Der Pfad „" + bad +
                                     "“ enthält Zeichen, die nicht gespeichert werden können: "
                                     "„✓“ (U+2713), „日“ "
                                     "(U+65E5), „本“ (U+672C).");
  EXPECT_EQ(boxes.Boxes[0].Caption, "Eingabefehler");
  EXPECT_EQ(boxes.Boxes[0].Style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  ASSERT_EQ(window.EntryLists.size(), 1u);
  // The list gets the path in the encoding it is stored in, where the ü is one byte instead of
  // two.
  EXPECT_EQ(window.EntryLists[0].FileName, platform::Utf8ToCp1252(good));
  EXPECT_TRUE(platform::AcceptsDroppedFiles(window));
}

// The window with the real execution list and its dialogs.
class ListWindow : public TClockWindow {
 public:
  ListWindow() : TClockWindow(nullptr, "Deroziri", true, "/usr/bin/deroziri") {}

 protected:
  // Home has no settings file here, so CreateIcon would open the modal about box and wait in it
  // for an answer.
  void ExecAbout() override {}
};

// The real execution list: each dropped file gets its entry dialog in turn,
// pre-filled; the list saves what was added although it closes by itself.
TEST(IconWindow, ThreeDroppedFilesGiveThreeEntryDialogsInTurn) {
  Home home;
  testsupport::TempDir files;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0);
  ListWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  const std::vector<std::string> names = {files.File("a.sh"), files.File("b"), files.File("c d")};
  const QString entryCaption = QString::fromUtf8("Deroziri - neuen Eintrag hinzuf\u00fcgen");
  std::deque<std::pair<QString, testsupport::ModalDriver::Step>> steps;
  for (const std::string& name : names)
    steps.push_back({entryCaption, [name](QDialog& d) {
                       EXPECT_EQ(testsupport::Shown(testsupport::ControlOf(
                                     d, resources::EntryDialogName, resources::EntryIds::Command)),
                                 name);
                       testsupport::PressEnter(d);
                     }});
  // Three steps for three dialogs, in the order of the files; each is tied to the caption it
  // expects. They have to be ready before ProcessPosted below, which comes back after the dialogs
  // have been answered.
  testsupport::ModalDriver driver(std::move(steps));
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& n : names) urls << QUrl::fromLocalFile(QString::fromStdString(n));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(platform::WidgetOf(window), &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(platform::WidgetOf(window), &drop);
  ProcessPosted();
  ASSERT_EQ(window.EntryList().Count(), 3);
  // Read again from the file, so this proves the save and not just the list in memory.
  const auto saved = schedule::LoadEntries(window.DataFileName());
  ASSERT_EQ(saved->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(saved->EntryAt(i)->Command, names[static_cast<std::size_t>(i)]);
    // A dropped file becomes an entry that starts a program, not one that shows a message.
    EXPECT_EQ(saved->EntryAt(i)->IsProgram, 1);
  }
  // The description is the file's name without its directory, blank included. Compared as C
  // strings, by their text.
  EXPECT_STREQ(saved->EntryAt(2)->Description, "c d");
  EXPECT_TRUE(platform::AcceptsDroppedFiles(window));
}

// Daily entries due at 10:00 on 21 December 2026 (a Monday) in the data
// file, and the log switched on.
bool WriteDailyEntries(const Home& home, std::vector<std::pair<std::string, bool>> commands) {
  // Each command also serves as the entry's description, so a test can find the entry by the same
  // text in the list, the log and the launches. The bool chooses between a message and a program.
  schedule::TEntryList list;
  for (const auto& [command, isMessage] : commands) {
    list.Append(std::make_unique<schedule::TEntry>(
        command, command, 10, 0, 21, 12, 2026, true, true, true, true, true, true, true, true,
        false, false, isMessage, !isMessage, false, 1, int16_t(schedule::IntervalUnit::Days)));
  }
  // Besides switching the log on, this file makes the next window start without the about box.
  testsupport::WriteFileBytes(home.Config() + "deroziri.INI", "[Allgemeines]\r\nProtokoll=Ja\r\n");
  return schedule::SaveEntries(nullptr, list, home.Data() + "deroziri.DAT");
}

// The list is read when first needed, after the icon's first paint: from the
// file as it is then, moved past missed runs as of the window's start. Entries
// without catch-up, daily at 10:00 and 10:01, and the window made at 10:00:30.
TEST(ClockWindow, TheListIsReadWhenFirstNeededAsOfTheStart) {
  const auto daily = [](const char* description, uint8_t minute) {
    return std::make_unique<schedule::TEntry>(
        description, "true", 10, minute, 21, 12, 2026, true, true, true, true, true, true, true,
        false, false, true, false, true, false, 1, int16_t(schedule::IntervalUnit::Days));
  };
  const auto save = [&](const Home& home, std::vector<const char*> names) {
    schedule::TEntryList list;
    // Counts up with the names: the first entry is due at 10:00, the second at 10:01.
    uint8_t minute = 0;
    for (const char* name : names) list.Append(daily(name, minute++));
    return schedule::SaveEntries(nullptr, list, home.Data() + "deroziri.DAT");
  };
  const struct {
    const char* name;
    bool painted;        // shown and its posted messages handled: read ahead
    bool replacedAfter;  // the file replaced after that, before the first use
  } cases[] = {
      {"first needed before any paint", false, false},
      {"read ahead after the paint", true, false},
      {"file replaced after the read ahead", true, true},
  };
  for (const auto& c : cases) {
    Home home;
    // Between the two due times, and set before the window is made, since the window's start is
    // what the missed runs are measured by.
    platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 30);
    ASSERT_TRUE(save(home, {"Zehn", "Zehn eins"}));
    TestClockWindow window;
    ASSERT_TRUE(window.CreateIcon());
    if (c.painted) {
      window.Show(platform::SW_MINIMIZE);
      // The first paint happens here and with it the reading ahead, which waits in the queue.
      ProcessPosted();
    }
    if (c.replacedAfter) {
      // The list read ahead is out of date from here on. The first use has to notice that and read
      // the file again.
      ASSERT_TRUE(save(home, {"Neu zehn", "Neu zehn eins"}));
    }
    // Both due times are past by now. Measured by this moment, 10:01 would count as missed as well
    // and move to the 22nd; measured by the start at 10:00:30, it stays on the 21st and can still
    // run.
    clock->Set(2026, 12, 21, 10, 5);
    // The first use, which reads the file unless what was read ahead still holds.
    schedule::TEntryList& list = window.EntryList();
    ASSERT_EQ(list.Count(), 2) << c.name;
    EXPECT_STREQ(list.EntryAt(0)->Description, c.replacedAfter ? "Neu zehn" : "Zehn") << c.name;
    // 10:00 was missed by 10:00:30, 10:01 was still to come.
    EXPECT_EQ(list.EntryAt(0)->NextRun.Day, 22) << c.name;
    EXPECT_EQ(list.EntryAt(1)->NextRun.Day, 21) << c.name;
    EXPECT_EQ(list.EntryAt(1)->NextRun.Minute, 1) << c.name;
  }
}

// An entry whose change dialog is open does not run, but the save after
// another entry's run still writes it, at the end where a cancel puts it.
TEST(ClockWindow, AnEntryBeingChangedIsKeptBySavesMeanwhile) {
  Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 5);
  testsupport::ScriptedLauncher launcher;
  testsupport::ScriptedMessageBoxes boxes;
  // "b" stands first in the file, so its move to the end can be seen afterwards: b, a becomes a,
  // b.
  ASSERT_TRUE(WriteDailyEntries(home, {{"touch /tmp/b", false}, {"touch /tmp/a", false}}));
  ListWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  // The second dialog opens from within the first: the step for the list is still in its click on
  // "Change" while the step for the change dialog runs.
  testsupport::ModalDriver steps({
      [](QDialog& d) {
        testsupport::ClickLine(testsupport::ControlOf<QListWidget>(d, resources::ListDialogName,
                                                                   resources::ListIds::Lines),
                               "touch /tmp/b");
        testsupport::Click(
            testsupport::ControlOf(d, resources::ListDialogName, resources::ListIds::Change));
        // Reached when the change dialog has closed again; this one closes the list.
        QTest::keyClick(&d, Qt::Key_Escape);
      },
      [&](QDialog& d) {
        // At 10:00:05 both entries are due, but "b" is out of the list while it is being changed,
        // so the tick starts "a" alone.
        window.SendMessage(platform::WM_TIMER, kClockTimer);  // "a" runs and is saved
        QTest::keyClick(&d, Qt::Key_Escape);
      },
  });
  window.SendMessage(platform::WM_SYSCOMMAND, CM_ENTRYLIST);
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].CommandLine, "touch /tmp/a");
  const auto saved = schedule::LoadEntries(window.DataFileName());
  ASSERT_EQ(saved->Count(), 2);
  EXPECT_STREQ(saved->EntryAt(0)->Description, "touch /tmp/a");
  EXPECT_EQ(saved->EntryAt(0)->NextRun.Day, 22);
  EXPECT_STREQ(saved->EntryAt(1)->Description, "touch /tmp/b");
  // Still due on the 21st: being changed, and the change cancelled, does not count as a run.
  EXPECT_EQ(saved->EntryAt(1)->NextRun.Day, 21);
  // Back in the list, at its end, it runs at the next tick.
  window.SendMessage(platform::WM_TIMER, kClockTimer);
  ASSERT_EQ(launcher.Launches.size(), 2u);
  EXPECT_EQ(launcher.Launches[1].CommandLine, "touch /tmp/b");
}

TEST(ClockWindow, TimerOneRunsTheDueEntriesAndPaintsTheClock) {
  Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 5);
  testsupport::ScriptedLauncher launcher;
  testsupport::ScriptedMessageBoxes boxes;
  ASSERT_TRUE(WriteDailyEntries(home, {{"touch /tmp/x", false}}));
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  // The sum of the four counters grows with any kind of drawing, so the checks need not know which
  // parts a tick redraws.
  const auto painted = [&] {
    const auto& c = window.Clock().PaintCounts();
    return c.Backgrounds + c.MinuteHands + c.SecondHands + c.Restores;
  };
  const int before = painted();

  window.SendMessage(platform::WM_TIMER, 2);  // not the clock's timer
  EXPECT_TRUE(launcher.Launches.empty());
  EXPECT_EQ(painted(), before);

  window.SendMessage(platform::WM_TIMER, kClockTimer);
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].CommandLine, "touch /tmp/x");
  EXPECT_GT(painted(), before);
  const auto saved = schedule::LoadEntries(home.Data() + "deroziri.DAT");
  ASSERT_EQ(saved->Count(), 1);
  EXPECT_EQ(saved->EntryAt(0)->NextRun.Day, 22);
  // The log is new, so it begins with its heading. The line says 10:00:00 although the tick came
  // at 10:00:05.
  EXPECT_EQ(testsupport::ReadFileBytes(home.Data() + "deroziri.LOG"),
            "Deroziri Protokolldatei\r\n\r\n  Mo 21.12.2026 10:00:00 P touch /tmp/x\r\n");
  // Within the same minute the entry is not due again.
  window.SendMessage(platform::WM_TIMER, kClockTimer);
  // The clock still stands at 10:00:05, but the first tick has moved the entry to the 22nd.
  EXPECT_EQ(launcher.Launches.size(), 1u);
  EXPECT_TRUE(boxes.Boxes.empty());
}

// A message box the check holds open gets the next ticks, which paint later
// times; the tick that opened it then shows the time it is, not its own.
TEST(ClockWindow, ATickOutlastedByNestedTicksPaintsTheTimeItIsNow) {
  Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 5);
  testsupport::ScriptedLauncher launcher;
  testsupport::ScriptedMessageBoxes boxes;
  ASSERT_TRUE(WriteDailyEntries(home, {{"Pause", true}}));
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  // No count of hands can be -1, so the last check fails if the box never came up.
  int minuteHandsInside = -1;
  // Runs while the box is open and takes the part of its message loop, which hands further ticks
  // to the window.
  boxes.OnShow = [&](const auto&) {
    clock->AdvanceSeconds(60);
    window.SendMessage(platform::WM_TIMER, kClockTimer);  // paints 10:01
    minuteHandsInside = window.Clock().PaintCounts().MinuteHands;
  };
  // This tick begins at 10:00:05 and ends after the nested one, which has painted 10:01. Painting
  // its own time would set the minute hand back and raise the count by one; painting the present
  // time leaves the hand where it is.
  window.SendMessage(platform::WM_TIMER, kClockTimer);
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Pause");
  // No minute hand of 10:00 again after the box.
  EXPECT_EQ(window.Clock().PaintCounts().MinuteHands, minuteHandsInside);
}

// Hovering the icon shows the date and what runs next, from the list as it is
// at that moment: after a run, an added and a removed entry.
TEST(ClockWindow, ToolTipFollowsTheList) {
  Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 5);
  testsupport::ScriptedLauncher launcher;
  testsupport::ScriptedMessageBoxes boxes;
  const auto entry = [](const char* description, uint8_t hour, uint8_t minute, bool message) {
    return std::make_unique<schedule::TEntry>(
        description, "true", hour, minute, 21, 12, 2026, true, true, true, true, true, true, true,
        false, true, false, message, !message, false, 1, int16_t(schedule::IntervalUnit::Days));
  };
  {
    schedule::TEntryList list;
    list.Append(entry("Marke", 10, 0, false));
    list.Append(entry("Pause", 12, 30, true));
    ASSERT_TRUE(schedule::SaveEntries(nullptr, list, home.Data() + "deroziri.DAT"));
  }
  TestClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  auto* icon = static_cast<platform::IconWidget*>(platform::WidgetOf(window));
  // Sends the event a resting mouse would cause, then reads the text the icon shows. It is made up
  // anew at each hover, so nothing has to be told to the icon when the list changes.
  const auto hover = [&] {
    QHelpEvent event(QEvent::ToolTip, QPoint(18, 18), icon->mapToGlobal(QPoint(18, 18)));
    QApplication::sendEvent(icon, &event);
    return icon->ShownToolTip().toStdString();
  };
  const std::string today = "Montag, 21. Dezember 2026  10:00 Uhr\n";
  const std::string next = "Nächste Ausführung: ";
  // Due since 10:00 and not yet run, as no tick has come: it is still the next one, marked as due
  // instead of with a time to wait.
  EXPECT_EQ(hover(), today + next + "Marke\nMontag, 21. Dezember 2026  10:00 Uhr (fällig)");

  window.SendMessage(platform::WM_TIMER, kClockTimer);  // Marke runs and moves to tomorrow
  ASSERT_EQ(launcher.Launches.size(), 1u);
  // From 10:00:05 it is 2 hours, 29 minutes and 55 seconds to 12:30; the text says 2 hours and 30
  // minutes and leaves the seconds out of it.
  EXPECT_EQ(hover(),
            today + next + "Pause\nMontag, 21. Dezember 2026  12:30 Uhr (in 2 Std. 30 Min.)");

  window.EntryList().Append(entry("Neu", 11, 0, false));
  window.EntryList().Append(entry("Auch neu", 11, 0, true));
  // Two entries share 11:00, earlier than Pause at 12:30. The one that comes first in the list is
  // named, the other only counted.
  EXPECT_EQ(hover(),
            today + next + "Neu\nMontag, 21. Dezember 2026  11:00 Uhr (in 1 Std.)\nund 1 weitere");

  for (const char* d : {"Neu", "Auch neu", "Pause"}) window.EntryList().RemoveByDescription(d);
  // With the others gone, Marke is left with the run the tick has moved to the 22nd.
  EXPECT_EQ(hover(), today + next + "Marke\nDienstag, 22. Dezember 2026  10:00 Uhr (in 1 Tag)");
  window.EntryList().RemoveByDescription("Marke");
  // An empty list still gives the date line, with a sentence in place of the next run.
  EXPECT_EQ(hover(), today + "keine Ausführung geplant");
}

// Close chosen from the message loop of a message entry's box, or the end of
// the session meanwhile: the box goes, and the program due in the same minute
// is not started after it, nor anything logged; the shown message is saved.
TEST(ClockWindow, EndWhileAMessageBoxIsOpenStartsAndLogsNothingMore) {
  for (const unsigned end :
       {unsigned(platform::WM_SYSCOMMAND), unsigned(platform::WM_ENDSESSION)}) {
    // Each way of ending starts from a fresh home, as the first one leaves changed entries in the
    // data file.
    Home home;
    platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 5);
    testsupport::ScriptedLauncher launcher;
    testsupport::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(WriteDailyEntries(home, {{"Pause", true}, {"touch /tmp/x", false}}));
    TestClockWindow window;
    ASSERT_TRUE(window.CreateIcon());
    window.Show(platform::SW_MINIMIZE);
    boxes.OnShow = [&](const testsupport::ScriptedMessageBoxes::Shown& box) {
      // The box belongs to the clock window, which is why it goes when that window ends.
      EXPECT_EQ(box.Owner, &window);
      if (end == platform::WM_SYSCOMMAND) {
        // Closes the window from inside its own tick. The check of the entries is still running
        // then and must notice, on coming back from the box, that it has to stop.
        window.SendMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE);
      } else {
        // The 1 says that the session really ends; with 0 the message would report that the end
        // was called off.
        window.SendMessage(platform::WM_ENDSESSION, 1);
      }
    };
    window.SendMessage(platform::WM_TIMER, kClockTimer);
    EXPECT_EQ(boxes.Boxes.size(), 1u) << end;
    EXPECT_TRUE(launcher.Launches.empty()) << end;
    // The log was switched on by WriteDailyEntries, so a logged run would have made this file.
    EXPECT_FALSE(platform::FileExists(home.Data() + "deroziri.LOG")) << end;
    const auto saved = schedule::LoadEntries(home.Data() + "deroziri.DAT");
    ASSERT_EQ(saved->Count(), 2);
    // The message was shown, so it counts as run and moves to the 22nd. The program was not
    // started and keeps its 21st, so its run is still open in the file.
    EXPECT_EQ(saved->EntryAt(0)->NextRun.Day, 22) << end;
    EXPECT_EQ(saved->EntryAt(1)->NextRun.Day, 21) << end;
  }
}

// The real about box, answered from a timer as a user would.
TEST(AboutDialog, CentredModalWithNameVersionAndOk) {
  Home home;
  // A fixed screen size makes the centre something the test can work out.
  testsupport::ScopedScreenSize screen(1024, 768);
  TClockWindow window(nullptr, "Deroziri", true, "/usr/bin/deroziri");
  QString title;
  QStringList labels;
  QPoint position;
  QSize size;
  bool modal = false;
  // Title, labels and place are copied out while the dialog is open and checked after CreateIcon,
  // which does not return until the button was clicked.
  testsupport::ModalDriver user(
      [&](QDialog& dialog) {
        title = dialog.windowTitle();
        modal = dialog.isModal();
        position = dialog.frameGeometry().topLeft();
        size = dialog.frameGeometry().size();
        for (auto* label : dialog.findChildren<QLabel*>()) labels << label->text();
        auto buttons = dialog.findChildren<QPushButton*>();
        // A failing ASSERT leaves only this function, so the button below would stay unclicked.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), "OK");
        buttons[0]->click();
      },
      20000);
  ASSERT_TRUE(window.CreateIcon());  // first start: the about box
  EXPECT_EQ(title, QString::fromUtf8("\u00DCber Deroziri"));
  EXPECT_TRUE(modal);
  ASSERT_GE(labels.size(), 3);
  EXPECT_EQ(labels[0], "Deroziri");
  EXPECT_TRUE(labels[1].startsWith("Version"));
  // Centred in whole pixels: a box 300 wide and 200 high would stand at 362, 284.
  EXPECT_EQ(position, QPoint((1024 - size.width()) / 2, (768 - size.height()) / 2));
}

// The real settings dialog behind command 10, used as a user would.
class SettingsWindow : public TClockWindow {
 public:
  SettingsWindow() : TClockWindow(nullptr, "Deroziri", true, "/usr/bin/deroziri") {}

 protected:
  // Without a settings file the start would otherwise stop in the modal about box.
  void ExecAbout() override {}
};

using testsupport::ClickButton;

// The spins in template order: 101, 102 (the hour hand's end), ...
// A click on an arrow of the spin of control `id` of the settings dialog.
void ClickSpin(QDialog& dialog, int id, bool upper) {
  testsupport::ClickArrow(
      testsupport::ControlOf<QScrollBar>(dialog, resources::SettingsDialogName, id), upper);
}

TEST(SettingsCommand, SavesAndRepaintsOnlyAfterUebernehmenWithAChange) {
  Home home;
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0, 30);
  SettingsWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  ProcessPosted();  // the first exposure's paint
  const std::string ini = home.Config() + "deroziri.INI";
  // The cases hold this by reference, so it has to outlive them.
  const QString ok = QString::fromUtf8("\u00DCbernehmen");
  const struct {
    const char* Name;
    std::function<void(QDialog&)> Use;
    bool Saved;
  } cases[] = {
      {"untouched", [&](QDialog& d) { ClickButton(d, ok); }, false},
      {"changed back",
       [&](QDialog& d) {
         // One step down and one up again gives the old value. The dialog goes by the values at
         // the end, not by the clicks, so nothing is saved.
         ClickSpin(d, resources::SettingsIds::HourEnd, false);
         ClickSpin(d, resources::SettingsIds::HourEnd, true);
         ClickButton(d, ok);
       },
       false},
      {"cancelled",
       [&](QDialog& d) {
         ClickSpin(d, resources::SettingsIds::HourEnd, true);
         ClickButton(d, "Abbrechen");
       },
       false},
      {"one step",
       [&](QDialog& d) {
         ClickSpin(d, resources::SettingsIds::HourEnd, true);
         ClickButton(d, ok);
       },
       true},
  };
  // All cases share one window and one home, so the one that saves has to stand last: its file
  // would make the check fail for a case after it.
  for (const auto& c : cases) {
    // Taken afresh in each round, so just the drawing caused by this dialog is counted.
    const int backgrounds = window.Clock().PaintCounts().Backgrounds;
    {
      // In a block of its own, so that the driver is gone before the next round sets up another.
      testsupport::ModalDriver user(c.Use);
      window.SendMessage(platform::WM_SYSCOMMAND, CM_SETTINGS);
    }
    EXPECT_EQ(platform::FileExists(ini), c.Saved) << c.Name;
    // The full repaint after a save draws the background once more; without a save it must stay as
    // it was.
    EXPECT_EQ(window.Clock().PaintCounts().Backgrounds, backgrounds + (c.Saved ? 1 : 0)) << c.Name;
  }
  // The single step of the last case. Had the cancelled click stayed in the settings, the value
  // would be further on.
  EXPECT_EQ(window.Settings().HourEnd.Position, 14);
  // The same value from the file, so the memory and the disk agree.
  EXPECT_EQ(platform::GetPrivateProfileString("Stundenzeiger", "Ende", "", 127, "deroziri.INI"),
            "14");
}

}  // namespace
}  // namespace app

// The program's timer inside an open dialog: the icon goes on being painted
// every second, and a message entry that falls due opens its box above the
// dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/desktop/clockwindow.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/home.h"
#include "support/modal.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// The execution list's place taken by a plain dialog of its template.
class DialogClockWindow : public TClockWindow {
 public:
  DialogClockWindow() : TClockWindow(nullptr, "Deroziri", true, "/usr/bin/deroziri") {}

 protected:
  // Hands back the dialog's own result and leaves both arguments untouched.
  int ExecEntryList(const std::string&, uint16_t&) override {
    return platform::ExecDialog(
        std::make_unique<platform::Dialog>(this, resources::ListDialogName));
  }
};

// OpenEntryList does not return until the dialog closes, so all the measuring happens in the
// driver's steps. The second step runs while the first is still inside one of its waits: the due
// entry opens its box there, the step answers it, and only then can the first go on and close the
// dialog.
TEST(DialogTicks, IconPaintedEverySecondAndADueMessageBoxAboveTheDialog) {
  testsupport::Home home;
  const std::string dataDir = platform::DataDirectory();
  // Settings and entries are on disk before the window is created.
  testsupport::WriteFileBytes(platform::SettingsDirectory() + "deroziri.INI",
                              "[Allgemeines]\r\nProtokoll=Nein\r\n");
  platform::ScopedTestClock clock(2026, 12, 21, 9, 59, 58);
  {
    schedule::TEntryList list;
    // The numbers after the texts read 10:00 on 21.12.2026, two seconds after the clock's start.
    list.Append(std::make_unique<schedule::TEntry>(
        "Zahnarzt", "Zahnarzt um 14 Uhr", 10, 0, 21, 12, 2026, true, true, true, true, true, true,
        true, false, true, false, true, false, false, 1, int16_t(schedule::IntervalUnit::Days)));
    ASSERT_TRUE(schedule::SaveEntries(nullptr, list, dataDir + "deroziri.DAT"));
  }
  DialogClockWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  const auto secondHands = [&] { return window.Clock().PaintCounts().SecondHands; };

  std::vector<int> paintsEachSecond;
  QString boxText;
  bool listOpenBelowBox = false;
  bool boxOnTop = false;
  QDialog* list = nullptr;
  testsupport::ModalDriver driver({[&](QDialog& d) {
                                     list = &d;
                                     for (int second = 0; second < 3; ++second) {
                                       const int before = secondHands();
                                       // qWait keeps the event loop running, so the window's timer
                                       // goes on. 1100 ms is a little over one second, so at least
                                       // one tick falls into each wait.
                                       QTest::qWait(1100);
                                       paintsEachSecond.push_back(secondHands() - before);
                                       // Set after the first measurement, so that one second is
                                       // counted with nothing due and the box comes in a later
                                       // wait.
                                       if (second == 0)
                                         clock->Set(2026, 12, 21, 10, 0, 0);  // the entry falls due
                                     }
                                     QTest::keyClick(&d, Qt::Key_Escape);
                                   },
                                   [&](QDialog& box) {
                                     // For any other kind of dialog the text stays empty and the
                                     // comparison below fails.
                                     if (auto* message = qobject_cast<QMessageBox*>(&box))
                                       boxText = message->text();
                                     // The list must still be visible while the box is the active
                                     // modal widget; either one alone would not prove the
                                     // stacking.
                                     listOpenBelowBox = list && list->isVisible() &&
                                                        QApplication::activeModalWidget() == &box;
                                     boxOnTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
                                     QTest::keyClick(&box, Qt::Key_Return);
                                   }},
                                  20000);
  window.OpenEntryList("");
  // Two steps mean that both the dialog and the box appeared.
  EXPECT_EQ(driver.StepsRun(), 2);
  ASSERT_EQ(paintsEachSecond.size(), 3u);
  // At least one, not exactly one, because a wait longer than a second can catch two ticks.
  for (int paints : paintsEachSecond) EXPECT_GE(paints, 1);
  EXPECT_EQ(boxText, "Zahnarzt um 14 Uhr");
  EXPECT_TRUE(listOpenBelowBox);
  EXPECT_TRUE(boxOnTop);
  window.DestroyWindow();
}

}  // namespace
}  // namespace app

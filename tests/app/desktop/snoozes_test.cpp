/*
 * Puts snoozes into the snooze file, starts the main window on a test clock and moves it on by
 * ticks, then compares the boxes shown with what the notifier and the file still hold. The snoozes
 * have to be saved before Start, because the window takes them from the file. Entries are deleted
 * or changed both by a request from another thread and through the open entry list. The last test
 * needs no window and looks at the file alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "app/common/entryrequests.h"
#include "app/desktop/messagenotifier.h"
#include "app/terminal/changecommands.h"
#include "platform/core/instancelock.h"
#include "resources/dialogids.h"
#include "running_window.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

// Snoozed messages against the running window: when they leave the snooze
// file, and that they go with their entry.
namespace {

using testsupport::Stamp;

std::string SnoozeFile(const testrun::RunningWindow& run) {
  return run.Home().Data() + "deroziri.SNZ";
}

TEST(Snoozes, EachLeavesTheFileOnlyAsItShows) {
  testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
  // At 10:00 the first two are overdue and the third is not due for another half hour.
  ASSERT_TRUE(app::SaveSnoozes(SnoozeFile(run), {{Stamp(21, 12, 2026, 9, 50), "eins"},
                                                 {Stamp(21, 12, 2026, 9, 55), "zwei"},
                                                 {Stamp(21, 12, 2026, 10, 30), "später"}}));
  // The list is empty: a snooze shows without an entry of its text.
  run.Start([](schedule::TEntryList&) {});
  std::vector<std::size_t> leftInTheFile;
  int mostOpen = 0;
  // Runs while a box is open. The file must already lack the message being shown but still hold
  // the waiting ones: "zwei" and "später" at the first box, "später" alone at the second.
  run.boxes.OnShow = [&](const testsupport::ScriptedMessageBoxes::Shown&) {
    leftInTheFile.push_back(app::LoadSnoozes(SnoozeFile(run)).size());
    mostOpen = std::max(mostOpen, run.boxes.OpenCount);
    run.Tick();  // the box's own loop ticks on
  };
  // A single outer tick brings up both due messages, one after the other.
  run.Tick();
  ASSERT_EQ(run.boxes.Boxes.size(), 2u);
  EXPECT_EQ(run.boxes.Boxes[0].Text, "eins");
  EXPECT_EQ(run.boxes.Boxes[1].Text, "zwei");
  EXPECT_EQ(leftInTheFile, (std::vector<std::size_t>{2, 1}))
      << "ended with the first box open, the program keeps the second";
  EXPECT_EQ(mostOpen, 1) << "one box at a time";
}

TEST(Snoozes, ADeletedEntryTakesItsSnoozeAlong) {
  testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
  // Declared after run, so it is held throughout the request below and let go before run and its
  // home are.
  const platform::InstanceLock lock(platform::DataDirectory() + "deroziri.lock");
  ASSERT_TRUE(lock.Held());
  ASSERT_TRUE(app::SaveSnoozes(SnoozeFile(run), {{Stamp(21, 12, 2026, 10, 5), "Tee"},
                                                 {Stamp(21, 12, 2026, 10, 5), "Pause"}}));
  // Both entries are first due on 22 December at 9:00, the day after the test clock's date, so
  // within the test only their snoozes can bring the texts up.
  run.Start([](schedule::TEntryList& list) {
    for (const char* text : {"Tee", "Pause"})
      list.Append(testrun::Entry(text, testrun::Mode::None, schedule::IntervalUnit::Days, 2026, 12,
                                 22, 9, 0, true));
  });
  app::TEntryRequest remove;
  remove.Action = app::TEntryRequest::Verb::Remove;
  // Entry() uses its text as both description and command, so this also names the entry whose
  // message is "Tee".
  remove.Form.Description = "Tee";
  const app::TFileNames names =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  std::string failure;
  // The request waits for its result, so it runs on a second thread while this one, which has the
  // window, stays free. names and failure are shared by reference and must outlive the call;
  // failure is read only after get().
  auto done =
      std::async(std::launch::async, [&] { return app::CarryOut({remove}, names, failure); });
  // Waiting for zero seconds merely asks whether the result is there and does not hold up the
  // loop.
  testsupport::WaitUntil(
      [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
  const auto results = done.get();
  ASSERT_TRUE(results) << failure;
  ASSERT_EQ(results->front().Status, 0);
  const std::vector<app::TSnooze> left{{Stamp(21, 12, 2026, 10, 5), "Pause"}};
  // Checked before any tick: the snooze must be gone from memory and file through the removal
  // itself.
  EXPECT_EQ(run.Window().Notifier().Snoozes(), left);
  EXPECT_EQ(app::LoadSnoozes(SnoozeFile(run)), left);
  // 36 ticks of 10 seconds bring the clock to 10:06, a minute past the snooze time.
  run.TickFor(6 * 60, 10);
  EXPECT_EQ(run.Shown("Tee"), 0);
  EXPECT_EQ(run.Shown("Pause"), 1);
}

// The execution list runs a loop of its own while the clock ticks on: an
// entry deleted there, or changed to another text, takes its snooze along at
// once, not only when the list closes; changed but for its text, it keeps it.
TEST(Snoozes, AnEntryGoneInTheOpenListTakesItsSnoozeAlongAtOnce) {
  enum class Use { Delete, NewText, NewDescription };
  const struct {
    const char* name;
    Use use;
    bool keeps;  // the snooze of "Tee" stays and shows
  } cases[] = {{"deleted", Use::Delete, false},
               {"changed to another text", Use::NewText, false},
               {"changed but for its text", Use::NewDescription, true}};
  for (const auto& c : cases) {
    testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
    const std::vector<app::TSnooze> snoozes{{Stamp(21, 12, 2026, 10, 5), "Tee"},
                                            {Stamp(21, 12, 2026, 10, 5), "Pause"}};
    ASSERT_TRUE(app::SaveSnoozes(SnoozeFile(run), snoozes));
    run.Start([](schedule::TEntryList& list) {
      for (const char* text : {"Tee", "Pause"})
        list.Append(testrun::Entry(text, testrun::Mode::None, schedule::IntervalUnit::Days, 2026,
                                   12, 22, 9, 0, true));
    });
    // -1 is no possible count, so a step that did not run cannot pass for "not shown".
    int teeWhileOpen = -1, pauseWhileOpen = -1;
    std::vector<app::TSnooze> leftWhileOpen;
    std::deque<testsupport::ModalDriver::Step> steps{[&](QDialog& list) {
      testsupport::ClickLine(testsupport::ControlOf<QListWidget>(list, resources::ListDialogName,
                                                                 resources::ListIds::Lines),
                             "Tee");
      // The answer has to be queued before the click, as the question comes up while the click is
      // being handled.
      if (c.use == Use::Delete) run.boxes.Answers.push_back(platform::IDYES);  // "löschen?"
      // Change opens the entry dialog, which the second step fills in and closes before the click
      // returns. The file read next therefore already shows the effect of the edit.
      testsupport::Click(testsupport::ControlOf(
          list, resources::ListDialogName,
          c.use == Use::Delete ? resources::ListIds::Delete : resources::ListIds::Change));
      leftWhileOpen = app::LoadSnoozes(SnoozeFile(run));
      // The list is still open here, so the clock passes 10:05 inside the list's own loop.
      run.TickFor(6 * 60, 10);
      teeWhileOpen = run.Shown("Tee");
      pauseWhileOpen = run.Shown("Pause");
      // Closes the list, which lets OpenEntryList return.
      list.reject();
    }};
    // Deleting opens no entry dialog, so there is nothing for a second step to drive.
    if (c.use != Use::Delete)
      steps.push_back([&c](QDialog& entry) {
        // The message text is in the Command field. A snooze belongs to its entry by that text, so
        // a new description leaves it alone.
        const bool text = c.use == Use::NewText;
        testsupport::TypeInto(
            testsupport::ControlOf<QLineEdit>(
                entry, resources::EntryDialogName,
                text ? resources::EntryIds::Command : resources::EntryIds::Description),
            text ? "Kaffee" : "Tee trinken");
        testsupport::PressEnter(entry);
      });
    // The driver has to exist before the list opens, because OpenEntryList does not return until
    // the steps have closed the list.
    testsupport::ModalDriver driver(std::move(steps));
    run.Window().OpenEntryList({});
    const std::vector<app::TSnooze> left =
        c.keeps ? snoozes : std::vector<app::TSnooze>{snoozes[1]};
    EXPECT_EQ(leftWhileOpen, left) << c.name;
    EXPECT_EQ(teeWhileOpen, c.keeps ? 1 : 0) << c.name;
    EXPECT_EQ(pauseWhileOpen, 1) << c.name;
    // The same count as while the list was open: closing it must not show the message late or
    // twice.
    EXPECT_EQ(run.Shown("Tee"), c.keeps ? 1 : 0) << c.name;
    // By now each snooze has either been shown or gone with its entry, so none remain in any of
    // the cases.
    EXPECT_EQ(run.Window().Notifier().Snoozes(), std::vector<app::TSnooze>{}) << c.name;
  }
}

// The snooze file is the program's own note, made and removed as snoozes come
// and go: a link in its place is replaced, what it led to stays as it was.
TEST(Snoozes, ALinkInTheFilesPlaceIsNotWrittenThrough) {
  testsupport::TempDir dir;
  const std::string file = dir.File("deroziri.SNZ"), other = dir.File("wichtig.txt");
  testsupport::WriteFileBytes(other, "bleibt");
  ASSERT_EQ(symlink(other.c_str(), file.c_str()), 0);
  ASSERT_TRUE(app::SaveSnoozes(file, {{Stamp(21, 12, 2026, 10, 5), "Tee"}}));
  EXPECT_EQ(testsupport::ReadFileBytes(other), "bleibt");
  // lstat looks at the name itself. stat would follow a link and report the regular file behind
  // it, hiding a link that was still in place.
  struct stat st {};
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The mask leaves the permission bits: reading and writing for the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(app::LoadSnoozes(file).size(), 1u);
}

}  // namespace

// A storm: fifty message entries and fifty program entries due in the same
// minute, with and without sixty-four failing programs before them, each
// box staying open while the next ticks arrive inside it. Every program
// starts once, every message shows once, the log holds one line per run.
#include <gtest/gtest.h>

#include "running_window.h"
#include "support/scripted_boxes.h"

namespace {

using schedule::IntervalUnit;
using testrun::Mode;

void Storm(int failing) {
  testrun::RunningWindow run(2026, 12, 21, 9, 59, 58);
  run.Start([&](schedule::TEntryList& list) {
    for (int i = 0; i < failing; ++i) {
      list.Append(testrun::Entry("fail " + std::to_string(i), Mode::All, IntervalUnit::Days, 2026,
                                 12, 21, 10, 0));
    }
    for (int i = 0; i < 50; ++i) {
      list.Append(testrun::Entry("Nachricht " + std::to_string(i), Mode::All, IntervalUnit::Days,
                                 2026, 12, 21, 10, 0, /*message*/ true));
      list.Append(testrun::Entry("prog " + std::to_string(i), Mode::All, IntervalUnit::Days, 2026,
                                 12, 21, 10, 0));
    }
  });
  run.launcher.AnswerFor = [](const std::string& command) {
    return command.starts_with("fail") ? 2 : 33;
  };
  // A box stays open for a second: the next tick arrives inside it.
  run.boxes.OnShow = [&](const testsupport::ScriptedMessageBoxes::Shown&) {
    run.Clock().AdvanceSeconds(1);
    run.Tick();
  };
  run.TickFor(180);

  for (int i = 0; i < failing; ++i) EXPECT_EQ(run.Starts("fail " + std::to_string(i)), 1) << i;
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(run.Starts("prog " + std::to_string(i)), 1) << i;
    EXPECT_EQ(run.Shown("Nachricht " + std::to_string(i)), 1) << i;
  }
  EXPECT_EQ(static_cast<int>(run.launcher.Launches.size()), failing + 50);
  EXPECT_EQ(run.LogLines(), failing + 100);
  EXPECT_EQ(run.boxes.OpenCount, 0);
  // Everything has moved on to tomorrow.
  for (int i = 0; i < run.Window().EntryList().Count(); ++i) {
    EXPECT_EQ(run.Window().EntryList().EntryAt(i)->NextRun.Day, 22) << i;
  }
}

TEST(Storm, FiftyMessagesAndFiftyProgramsInOneMinute) { Storm(0); }

TEST(Storm, AfterSixtyFourFailingPrograms) { Storm(64); }

}  // namespace

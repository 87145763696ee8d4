// Every test seam, installed inside another of its kind, puts the outer one
// back when it goes; a seam that reset to "none" would hand the rest of an
// outer test to the real clock, launcher, screen or disk.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/file.h"
#include "platform/core/launcher.h"
#include "platform/ui/window/window.h"
#include "support/file_faults.h"
#include "support/screen_size.h"
#include "support/scripted_launcher.h"
#include "support/temp_dir.h"

namespace {

TEST(TestSeams, ClockPutsBackTheOuterClock) {
  platform::ScopedTestClock outer(1993, 12, 5, 8, 5);
  {
    platform::ScopedTestClock inner(2026, 12, 21, 10, 0);
    EXPECT_EQ(platform::GetLocalTime().Year, 2026);
  }
  const platform::LocalTime now = platform::GetLocalTime();
  EXPECT_EQ(now.Year, 1993);
  EXPECT_EQ(now.Minute, 5);
}

TEST(TestSeams, LauncherPutsBackTheOuterDouble) {
  testsupport::ScriptedLauncher outer;
  {
    testsupport::ScriptedLauncher inner;
    platform::WinExec("inner", 1);
    EXPECT_EQ(inner.Launches.size(), 1u);
  }
  platform::WinExec("/no/such/program", 1);  // would be code 3 from the real launcher
  ASSERT_EQ(outer.Launches.size(), 1u);
  EXPECT_EQ(outer.Launches[0].CommandLine, "/no/such/program");
}

TEST(TestSeams, ScreenSizePutsBackTheOuterSize) {
  testsupport::ScopedScreenSize outer(640, 480);
  {
    testsupport::ScopedScreenSize inner(1920, 1080);
    EXPECT_EQ(platform::GetSystemMetrics(platform::SM_CXSCREEN), 1920);
  }
  EXPECT_EQ(platform::GetSystemMetrics(platform::SM_CXSCREEN), 640);
  EXPECT_EQ(platform::GetSystemMetrics(platform::SM_CYSCREEN), 480);
}

TEST(TestSeams, FileFaultsEndWithTheirGuard) {
  testsupport::TempDir dir;
  {
    testsupport::ScopedFileFaults outer({.FailOpen = true});
    {
      testsupport::ScopedFileFaults inner({.WriteBudget = 0});
      platform::File file = platform::File::Create(dir.File("a"));
      ASSERT_TRUE(file.IsOpen());
      EXPECT_EQ(file.Write("x", 1), platform::FileStatus::NoSpace);
    }
    EXPECT_FALSE(platform::File::Create(dir.File("b")).IsOpen());
  }
  platform::File file = platform::File::Create(dir.File("c"));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Write("x", 1), platform::FileStatus::Ok);
}

}  // namespace

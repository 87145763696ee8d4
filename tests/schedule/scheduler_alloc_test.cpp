// The check runs every second over up to 16380 entries; a tick in which
// nothing is due must not allocate. This program counts every operator new.
#include <gtest/gtest.h>

#include "platform/core/launcher.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/scheduler.h"
#include "support/counting_new.h"
#include "support/scripted_launcher.h"

namespace {

using testsupport::allocations;

TEST(SchedulerAllocation, TickWithNothingDueAllocatesNothing) {
  schedule::TEntryList list;
  for (int i = 0; i < schedule::TEntryList::kMaxCount; ++i) {
    auto e = std::make_unique<schedule::TEntry>();
    e->IsProgram = 1;
    e->IntervalCount = 1;
    e->IntervalUnit = 3;
    for (auto& d : e->Days) d = 1;
    // Half wait for a later day, half will never run again.
    if (i % 2 == 0) e->NextRun = schedule::TTimeStamp(6, 4, 1993, 10, 0, 0);
    ASSERT_TRUE(list.Append(std::move(e)));
  }
  const std::string data = "/nonexistent/deroziri.DAT";
  const std::string log = "/nonexistent/deroziri.LOG";
  testsupport::ScriptedLauncher launcher;
  const long before = allocations;
  // The counter sees the list being built (entries come from slabs of many).
  ASSERT_GT(before, 0);
  for (int minute = 0; minute < 60; ++minute) {
    const schedule::TSchedulerContext context{nullptr, list, data, log, true};
    schedule::CheckEntries(context, 1, 5, 4, 1993, 10, minute);
  }
  EXPECT_EQ(allocations - before, 0);
  EXPECT_TRUE(launcher.Launches.empty());
}

}  // namespace

#include "schedule/entrylist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "schedule/datafile.h"

namespace {

using schedule::TEntry;
using schedule::TEntryList;

std::unique_ptr<TEntry> Named(const std::string& description, const std::string& command = "") {
  auto e = std::make_unique<TEntry>();
  std::snprintf(e->Description, sizeof e->Description, "%s", description.c_str());
  std::snprintf(e->Command, sizeof e->Command, "%s", command.c_str());
  return e;
}

TEST(EntryList, NewListIsEmptyWithLimit20Delta5) {
  const TEntryList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Limit(), 20);
  EXPECT_EQ(list.Delta(), 5);
  EXPECT_EQ(list.EntryAt(0), nullptr);
  EXPECT_EQ(list.FindByDescription(""), nullptr);
}

TEST(EntryList, AppendKeepsOrderAndGrowsLimitByDelta) {
  TEntryList list;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(list.Append(Named("e" + std::to_string(i))));
  EXPECT_EQ(list.Limit(), 20);
  ASSERT_TRUE(list.Append(Named("e20")));
  EXPECT_EQ(list.Limit(), 25);
  for (int i = 21; i < 26; ++i) ASSERT_TRUE(list.Append(Named("e" + std::to_string(i))));
  EXPECT_EQ(list.Limit(), 30);
  EXPECT_EQ(list.Count(), 26);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(list.EntryAt(i)->Description, "e" + std::to_string(i));
  EXPECT_EQ(list.EntryAt(26), nullptr);
  EXPECT_EQ(list.EntryAt(-1), nullptr);
}

TEST(EntryList, FindAndRemoveActOnTheFirstExactMatch) {
  TEntryList list;
  list.Append(Named("Pause", "first"));
  list.Append(Named("Backup"));
  list.Append(Named("Pause", "second"));
  EXPECT_EQ(list.FindByDescription("pause"), nullptr);
  EXPECT_EQ(list.FindByDescription("Paus"), nullptr);
  ASSERT_NE(list.FindByDescription("Pause"), nullptr);
  EXPECT_STREQ(list.FindByDescription("Pause")->Command, "first");

  std::unique_ptr<TEntry> removed = list.RemoveByDescription("Pause");
  ASSERT_NE(removed, nullptr);
  EXPECT_STREQ(removed->Command, "first");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.FindByDescription("Pause")->Command, "second");
  EXPECT_EQ(list.RemoveByDescription("nothing"), nullptr);
  EXPECT_EQ(list.Count(), 2);
}

TEST(EntryList, RemovingTheMiddleEntryMovesTheRestUp) {
  TEntryList list;
  list.Append(Named("a"));
  list.Append(Named("b"));
  list.Append(Named("c"));
  const TEntry* c = list.EntryAt(2);
  EXPECT_NE(list.RemoveByDescription("b"), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.EntryAt(1), c);
  // A changed entry is taken out and appended again: it moves to the end.
  ASSERT_TRUE(list.Append(list.RemoveByDescription("a")));
  EXPECT_STREQ(list.EntryAt(0)->Description, "c");
  EXPECT_STREQ(list.EntryAt(1)->Description, "a");
}

TEST(EntryList, AppendToAFullListFailsAndLeavesTheEntryWithTheCaller) {
  TEntryList list;
  for (int i = 0; i < TEntryList::kMaxCount; ++i) ASSERT_TRUE(list.Append(Named("x")));
  EXPECT_EQ(list.Limit(), TEntryList::kMaxCount);
  auto extra = Named("one too many");
  EXPECT_FALSE(list.Append(std::move(extra)));
  ASSERT_NE(extra, nullptr);
  EXPECT_STREQ(extra->Description, "one too many");
  EXPECT_EQ(list.Count(), TEntryList::kMaxCount);
  std::unique_ptr<TEntry> none;
  EXPECT_FALSE(TEntryList().Append(std::move(none)));
}

// An entry whose change dialog is open is out of the list for the tick, but a
// save made meanwhile writes it where a cancelled change puts it back: at the
// end, with the limit grown as Append grows it (20 entries + 1 held = 25).
TEST(EntryList, HeldOutEntryIsUnseenButSavedAtTheEnd) {
  for (const int others : {2, 20}) {
    TEntryList list;
    TEntryList appended;
    for (int i = 0; i < others; ++i) {
      list.Append(Named("e" + std::to_string(i)));
      appended.Append(Named("e" + std::to_string(i)));
    }
    std::unique_ptr<TEntry> held = list.RemoveByDescription("e0");
    appended.Append(appended.RemoveByDescription("e0"));
    list.HoldOut(held.get());
    list.HoldOut(held.get());  // once only
    EXPECT_EQ(list.Count(), others - 1);
    EXPECT_EQ(list.FindByDescription("e0"), nullptr);
    EXPECT_EQ(list.EntryAt(others - 1), nullptr);
    EXPECT_EQ(schedule::EntryFileBytes(list), schedule::EntryFileBytes(appended)) << others;

    list.EndHold(held.get());
    ASSERT_TRUE(list.Append(std::move(held)));
    EXPECT_EQ(schedule::EntryFileBytes(list), schedule::EntryFileBytes(appended)) << others;
  }
}

}  // namespace

namespace {

// The packed keys order stamps exactly as Compare does wherever they can
// pack them; the zero stamp is never due, any other stamp always looked at.
TEST(NextRunKey, OrdersAsCompareOrChecksExactly) {
  std::mt19937 random(7);
  const auto field = [&](int low, int high) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  for (int i = 0; i < 100000; ++i) {
    const bool odd = i % 10 == 0;  // fields past what a calendar holds
    const auto stamp = [&] {
      return schedule::TTimeStamp(field(odd ? -3 : 0, odd ? 70 : 31),
                                  field(odd ? -3 : 0, odd ? 16 : 15), field(-32768, 32767),
                                  field(odd ? -3 : 0, odd ? 70 : 31),
                                  field(odd ? -3 : 0, odd ? 70 : 63), field(0, odd ? 70 : 63));
    };
    const schedule::TTimeStamp a = stamp(), b = stamp();
    const uint64_t ka = schedule::NextRunKey(a), kb = schedule::NextRunKey(b);
    if (a.IsZero() || b.IsZero()) continue;
    if (ka == schedule::kCheckKey || kb == schedule::kCheckKey) {
      ASSERT_TRUE(odd);
      continue;
    }
    ASSERT_EQ(ka < kb, schedule::Compare(a, b) < 0) << i;
    ASSERT_EQ(ka == kb, schedule::Compare(a, b) == 0) << i;
    // A minute NowKey can pack is ordered like the keys; past all otherwise.
    ASSERT_EQ(schedule::NowKey(a), ka);
  }
  EXPECT_EQ(schedule::NextRunKey(schedule::TTimeStamp()), schedule::kNeverKey);
  // Only the zero stamp itself is never due, not one a field away from it.
  for (const schedule::TTimeStamp& nearZero :
       {schedule::TTimeStamp(1, 0, 0, 0, 0, 0), schedule::TTimeStamp(0, 1, 0, 0, 0, 0),
        schedule::TTimeStamp(0, 0, 1, 0, 0, 0), schedule::TTimeStamp(0, 0, -1, 0, 0, 0),
        schedule::TTimeStamp(0, 0, 0, 1, 0, 0), schedule::TTimeStamp(0, 0, 0, 0, 1, 0),
        schedule::TTimeStamp(0, 0, 0, 0, 0, 1)}) {
    EXPECT_NE(schedule::NextRunKey(nearZero), schedule::kNeverKey);
  }
  const schedule::TTimeStamp odd(5, 4, 1993, 10, 70, 0);
  EXPECT_EQ(schedule::NextRunKey(odd), schedule::kCheckKey);
  EXPECT_GT(schedule::NowKey(odd),
            schedule::NextRunKey(schedule::TTimeStamp(1, 1, 32767, 0, 0, 0)));
}

}  // namespace

/*
 * Checks the byte format of the schedule file and how saving, loading and reading ahead behave
 * when the file or the disk misbehaves. Small helpers spell out expected bytes by hand or build
 * numbered entries; the tests push these through SaveEntries, LoadEntries, EntryFileBytes and
 * TEntryFileAhead, then compare bytes or fields. Damaged files are made by patching words or
 * cutting good bytes at offsets that rest on an 8-byte list header and 223-byte entries. The save
 * failures run against a scripted user interface, whose answers and OnShow hook must be set before
 * the save, with the faults coming from a small or read-only tmpfs or from injected file faults.
 */
#include "schedule/datafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/file.h"
#include "schedule/entry.h"
#include "support/file_faults.h"
#include "support/scripted_ui.h"
#include "support/stamps.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace {

using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Appends one character at a time, so zero bytes are kept where a C string literal would end at
// the first one. Values are meant to be 0 to 255.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Pads with zeros to the fixed 81 bytes of a text field. The text may have at most 80 characters
// if a terminating zero is to remain; above 81 the unsigned subtraction wraps and the string
// constructor throws.
std::string Text81(const std::string& text) { return text + std::string(81 - text.size(), '\0'); }

// Puts the type word 2000 (0xD0, 0x07, low byte first) before the fields. Callers pass exactly 12
// bytes, six 16-bit values, which makes a stamp 14 bytes long; the length is not checked here.
std::string StampRecord(std::initializer_list<int> fieldBytes) {
  return Bytes({0xD0, 0x07}) + Bytes(fieldBytes);
}

// Daily message at 12:30 from 5 December 1993, Monday to Friday, catch-up Last.
std::unique_ptr<TEntry> PauseEntry() {
  // The arguments must stay in step with kWorkedExample, which spells out the same entry byte by
  // byte: changing a flag or the date here means changing it there.
  return std::make_unique<TEntry>("Pause", "Mittagspause", 12, 30, 5, 12, 1993, true, true, true,
                                  true, true, false, false, false, true, false, true, false, false,
                                  1, static_cast<int16_t>(schedule::IntervalUnit::Days));
}

// The 8-byte header holds the words 1001, Count 1, Limit 20 and Delta 5, and the entry starts with
// its type word 1000. After the two texts come 17 bytes: seven days, three catch-up flags,
// message, program, minimized, then interval count and unit as words. The stamps are FirstRun,
// LastRun (all zero, not run yet) and NextRun. An entry is thus 2 + 162 + 17 + 42 = 223 bytes, and
// its stamps start 181, 195 and 209 bytes into it.
const std::string kWorkedExample =
    Bytes({0xE9, 0x03, 0x01, 0x00, 0x14, 0x00, 0x05, 0x00, 0xE8, 0x03}) + Text81("Pause") +
    Text81("Mittagspause") + Bytes({1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 3, 0}) +
    StampRecord({5, 0, 12, 0, 0xC9, 7, 12, 0, 30, 0, 0, 0}) +
    StampRecord({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
    StampRecord({5, 0, 12, 0, 0xC9, 7, 12, 0, 30, 0, 0, 0});

// The header alone: type 1001, Count 0, Limit 20, Delta 5. Several tests below patch Count at
// offset 2 and Limit at offset 4.
const std::string kEmptyList = Bytes({0xE9, 0x03, 0x00, 0x00, 0x14, 0x00, 0x05, 0x00});

// Each number gives its own description and NextRun, so a lost, doubled or swapped entry shows up
// in a comparison, and RemoveByDescription has just one match.
std::unique_ptr<TEntry> Numbered(int i) {
  auto e = PauseEntry();
  std::snprintf(e->Description, sizeof e->Description, "Eintrag %d", i);
  e->NextRun.AddDays(static_cast<int16_t>(i));
  return e;
}

// Serves as good file content without touching the disk. It relies on EntryFileBytes giving what
// SaveEntries writes, which the test of whole records checks.
std::string ListBytes(int entries) {
  TEntryList list;
  for (int i = 0; i < entries; ++i) list.Append(Numbered(i));
  return schedule::EntryFileBytes(list);
}

// Compares the texts over all 81 bytes, so stray bytes behind the terminating zero count as a
// difference too.
void ExpectSameEntry(const TEntry& a, const TEntry& b) {
  EXPECT_EQ(std::memcmp(a.Description, b.Description, 81), 0);
  EXPECT_EQ(std::memcmp(a.Command, b.Command, 81), 0);
  EXPECT_EQ(std::memcmp(a.Days, b.Days, 7), 0);
  EXPECT_EQ(a.CatchUpAll, b.CatchUpAll);
  EXPECT_EQ(a.CatchUpLast, b.CatchUpLast);
  EXPECT_EQ(a.CatchUpNone, b.CatchUpNone);
  EXPECT_EQ(a.IsMessage, b.IsMessage);
  EXPECT_EQ(a.IsProgram, b.IsProgram);
  EXPECT_EQ(a.Minimized, b.Minimized);
  EXPECT_EQ(a.IntervalCount, b.IntervalCount);
  EXPECT_EQ(a.IntervalUnit, b.IntervalUnit);
  EXPECT_EQ(a.FirstRun, b.FirstRun);
  EXPECT_EQ(a.LastRun, b.LastRun);
  EXPECT_EQ(a.NextRun, b.NextRun);
}

TEST(DataFile, WorkedExampleIsExactAndLoadsBack) {
  // The clock stands four days before the entry's first run on 5 December, and the expected
  // NextRun equals FirstRun.
  platform::ScopedTestClock clock(1993, 12, 1, 9, 0);
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  TEntryList list;
  ASSERT_TRUE(list.Append(PauseEntry()));
  testsupport::ScriptedUserInterface ui;
  ASSERT_TRUE(schedule::SaveEntries(&ui, list, path));
  const std::string bytes = ReadFileBytes(path);
  // 8 bytes of header and one entry of 223. Checked first, so that a wrong length stops the test
  // before the long byte comparison.
  ASSERT_EQ(bytes.size(), 231u);
  EXPECT_EQ(bytes, kWorkedExample);
  EXPECT_EQ(testsupport::FileMode(path), 0600u);
  EXPECT_EQ(ui.Cursors, (std::vector<bool>{true, false}));  // the hourglass, then the arrow

  const auto loaded = schedule::LoadEntries(path);
  ASSERT_EQ(loaded->Count(), 1);
  EXPECT_EQ(loaded->Limit(), 20);
  EXPECT_EQ(loaded->Delta(), 5);
  const TEntry& e = *loaded->EntryAt(0);
  EXPECT_STREQ(e.Description, "Pause");
  EXPECT_STREQ(e.Command, "Mittagspause");
  const uint8_t days[7] = {1, 1, 1, 1, 1, 0, 0};
  EXPECT_EQ(std::memcmp(e.Days, days, 7), 0);
  EXPECT_EQ(e.CatchUpLast, 1);
  EXPECT_EQ(e.IsMessage, 1);
  EXPECT_TRUE(e.FirstRun == TTimeStamp(5, 12, 1993, 12, 30, 0));
  EXPECT_TRUE(e.LastRun.IsZero());
  ExpectSameEntry(e, *list.EntryAt(0));
}

TEST(DataFile, EmptyListAndGrownLimitRoundTrip) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  TEntryList empty;
  // A save that succeeds does without a user interface, so nullptr will do here.
  ASSERT_TRUE(schedule::SaveEntries(nullptr, empty, path));
  EXPECT_EQ(ReadFileBytes(path), kEmptyList);

  TEntryList list;
  // One more than the initial Limit of 20, so the list has to grow once by its Delta of 5, to 25.
  for (int i = 0; i < 21; ++i) list.Append(Numbered(i));
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, path));
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.size(), 8u + 223u * 21u);
  EXPECT_EQ(bytes.substr(4, 2), Bytes({25, 0}));
  const auto loaded = schedule::LoadEntries(path);
  EXPECT_EQ(loaded->Count(), 21);
  EXPECT_EQ(loaded->Limit(), 25);
  for (int i = 0; i < 21; ++i) ExpectSameEntry(*loaded->EntryAt(i), *list.EntryAt(i));
  // Writing the loaded list again also covers the header, which the comparison entry by entry
  // leaves out.
  EXPECT_EQ(schedule::EntryFileBytes(*loaded), bytes);
}

// Entries of a loaded list come out, go back and move with their list as
// appended ones do.
TEST(DataFile, LoadedEntriesRemoveAppendAndMoveLikeAppendedOnes) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  TEntryList list;
  for (int i = 0; i < 600; ++i) list.Append(Numbered(i));  // beyond the first blocks
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, path));
  auto loaded = schedule::LoadEntries(path);
  ASSERT_EQ(loaded->Count(), 600);
  // Both lists change in step, so an index names the same entry in each. Index 300 finds "Eintrag
  // 301", since entry 0 has moved to the end by then; index 599 finds that same entry again, now
  // as one that was appended to the loaded list.
  for (const int i : {0, 300, 599}) {
    const std::string name = list.EntryAt(i)->Description;
    std::unique_ptr<TEntry> removed = loaded->RemoveByDescription(name);
    ASSERT_NE(removed, nullptr) << name;
    // This has to come before the list's own entry is moved to the end, after which index i holds
    // another one.
    ExpectSameEntry(*removed, *list.EntryAt(i));
    ASSERT_TRUE(list.Append(list.RemoveByDescription(name)));
    ASSERT_TRUE(loaded->Append(std::move(removed)));
  }
  EXPECT_EQ(schedule::EntryFileBytes(*loaded), schedule::EntryFileBytes(list));

  // The order has changed since the first save, so the file is written anew before it is loaded
  // again.
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, path));
  *loaded = std::move(*schedule::LoadEntries(path));
  // The list moved from was a temporary and is gone by now; the entries must live on in the list
  // that took them over.
  EXPECT_EQ(schedule::EntryFileBytes(*loaded), schedule::EntryFileBytes(list));
}

TEST(DataFile, FilesWithoutAListLoadAsEmpty) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  // The good bytes that follow word 0 or an unknown type must not be picked up: the first word
  // alone decides. Offset 8 of the worked example is the entry's type word, offset 203 (8 + 195)
  // that of its LastRun.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"one byte", Bytes({0xE9})},
      {"word 0", Bytes({0, 0}) + kEmptyList},
      {"unknown type", Bytes({0x39, 0x30}) + kEmptyList},
      {"plain collection", Bytes({50, 0, 0, 0, 20, 0, 5, 0})},
      {"an entry first", kWorkedExample.substr(8)},
      {"a stamp first", kWorkedExample.substr(203)},
      {"list header cut short", kEmptyList.substr(0, 7)},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path, c.bytes);
    const auto list = schedule::LoadEntries(path);
    EXPECT_EQ(list->Count(), 0) << c.name;
    EXPECT_EQ(list->Limit(), 20) << c.name;
    EXPECT_EQ(list->Delta(), 5) << c.name;
  }
  // A missing file gives the same empty list as an unusable one, not a null pointer.
  const auto missing = schedule::LoadEntries(dir.File("none.DAT"));
  EXPECT_EQ(missing->Count(), 0);
  EXPECT_EQ(missing->Limit(), 20);
}

TEST(DataFile, DamagedFilesKeepTheWholeEntriesBeforeTheDamage) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  const std::string good = ListBytes(3);
  // The comma operator writes the file first and then yields its path for the load.
  const auto original = schedule::LoadEntries((WriteFileBytes(path, good), path));
  ASSERT_EQ(original->Count(), 3);

  // Cut at every length: only entries whose 223 bytes are all there remain.
  for (std::size_t length = 8; length < good.size(); ++length) {
    WriteFileBytes(path, good.substr(0, length));
    const auto list = schedule::LoadEntries(path);
    // The integer division drops a partial entry: a length of 230 gives 222 / 223 = 0, a length of
    // 231 gives 1. Lengths below 8 cut the header and belong to the test above.
    ASSERT_EQ(list->Count(), static_cast<int>((length - 8) / 223)) << length;
    for (int i = 0; i < list->Count(); ++i)
      ExpectSameEntry(*list->EntryAt(i), *original->EntryAt(i));
  }

  // Patches one 16-bit word, low byte first, in a fresh copy of the good bytes, so the cases don't
  // add up.
  const auto withWord = [&](std::size_t offset, int low, int high) {
    std::string bytes = good;
    bytes[offset] = static_cast<char>(low);
    bytes[offset + 1] = static_cast<char>(high);
    return bytes;
  };
  // Offset 231, the type word of the second entry.
  const std::size_t second = 8 + 223;
  // Damage anywhere inside an entry costs that whole entry and those after it: a bad LastRun in
  // the second keeps 1, a bad NextRun in the first keeps 0. A Count that is too high merely ends
  // the read at the last whole entry, while 0xFFFF is -1 and gives none.
  const struct {
    const char* name;
    std::string bytes;
    int kept;
  } cases[] = {
      {"word 0 for the second entry", withWord(second, 0, 0), 1},
      {"a stamp where the second entry belongs", withWord(second, 0xD0, 0x07), 1},
      {"a list where the second entry belongs", withWord(second, 0xE9, 0x03), 1},
      {"unknown type for an entry", withWord(second, 0x11, 0x11), 1},
      {"word 0 for the second entry's LastRun", withWord(second + 195, 0, 0), 1},
      {"an entry where the first NextRun belongs", withWord(8 + 209, 0xE8, 0x03), 0},
      {"Count larger than the entries", withWord(2, 5, 0), 3},
      {"Count above 16380", withWord(2, 0xFF, 0x7F), 3},
      {"negative Count", withWord(2, 0xFF, 0xFF), 0},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path, c.bytes);
    const auto list = schedule::LoadEntries(path);
    ASSERT_EQ(list->Count(), c.kept) << c.name;
    // The header's numbers can't be relied on here, yet the list must never hold more entries than
    // its Limit says.
    EXPECT_GE(list->Limit(), list->Count()) << c.name;
    for (int i = 0; i < c.kept; ++i) ExpectSameEntry(*list->EntryAt(i), *original->EntryAt(i));
  }
}

// The same registry with the entry's reader behind another address, so that
// streams on it read and write field by field instead of in whole records.
const schedule::TypeRegistry& FieldByFieldTypes() {
  static const schedule::TypeRegistry types = [] {
    schedule::TypeRegistry t;
    t.Register(50, nullptr);
    t.Register(TEntryList::TypeNumber, &TEntryList::ReadFrom);
    // The lambda only forwards to TEntry::ReadFrom, but it is a function of its own and so has a
    // different address.
    t.Register(TEntry::TypeNumber, [](schedule::ObjectStream& s) { return TEntry::ReadFrom(s); });
    t.Register(TTimeStamp::TypeNumber, &TTimeStamp::ReadFrom);
    return t;
  }();
  return types;
}

// Makes two reads comparable: the entries and header as bytes, and the state in which the stream
// ended.
struct FileRead {
  std::string ListBytes;  // the list read, written again field by field
  int16_t Status;
};

// Reads with the given types but always writes with FieldByFieldTypes, so two results for one file
// can differ only through the reading.
FileRead ReadWith(const std::string& path, const schedule::TypeRegistry& types) {
  platform::File file = platform::File::Open(path, platform::File::Mode::ReadOnly);
  schedule::FileReader reader(file);
  schedule::ObjectStream stream(reader, types);
  const std::unique_ptr<TEntryList> list = stream.GetRequired<TEntryList>();
  schedule::MemoryDevice out;
  schedule::ObjectStream written(out, FieldByFieldTypes());
  written.Put(list.get());
  // The status is that of the stream that read the file, not of the one that wrote the copy.
  return {out.Bytes(), stream.Status()};
}

// Records are written in runs and read as the reader's 128 KB buffer holds
// them; across runs and buffer fills, and with damage at the first fill's
// edge, they give what the stream field by field gives.
TEST(DataFile, WholeRecordsAcrossBlocksAreTheFieldByFieldStream) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  TEntryList list;
  for (int i = 0; i < 4100; ++i) list.Append(Numbered(i));  // beyond one run of a save
  schedule::MemoryDevice fieldwise;
  // Written by the slow path, these bytes are the reference for both the save and EntryFileBytes.
  schedule::ObjectStream(fieldwise, FieldByFieldTypes()).Put(&list);
  const std::string good = fieldwise.Bytes();
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, path));
  ASSERT_EQ(ReadFileBytes(path), good);
  EXPECT_EQ(schedule::EntryFileBytes(list), good);

  const auto withWord = [&](std::size_t offset, int word) {
    std::string bytes = good;
    bytes[offset] = static_cast<char>(word & 0xFF);
    bytes[offset + 1] = static_cast<char>(word >> 8);
    return bytes;
  };
  // Record (131072 - 8) / 223 = 587 starts at offset 130909 and ends before 131132, so 163 of its
  // bytes lie before the edge and 60 after it.
  const std::size_t edge = 128 * 1024, record = (edge - 8) / 223;  // the record across the edge
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"whole", good},
      {"the record across the first edge without its tag", withWord(8 + 223 * record, 0)},
      {"the record after it without its tag", withWord(8 + 223 * (record + 1), 0)},
      {"a stamp tag across the edge", withWord(edge - 1, 0x1111)},
      {"a stamp where an entry belongs", withWord(8 + 223 * (2 * record), 2000)},
      {"cut at the edge", good.substr(0, edge)},
      {"cut one byte after the edge", good.substr(0, edge + 1)},
      {"cut inside the last record", good.substr(0, good.size() - 100)},
      {"Count beyond the records", withWord(2, 4200)},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path, c.bytes);
    const FileRead records = ReadWith(path, schedule::DataFileTypes());
    const FileRead fields = ReadWith(path, FieldByFieldTypes());
    EXPECT_EQ(records.Status, fields.Status) << c.name;
    // Comparing inside EXPECT_TRUE keeps strings of some 900 KB out of a failure's output; the
    // case name tells which one it was.
    EXPECT_TRUE(records.ListBytes == fields.ListBytes) << c.name;
    EXPECT_TRUE(schedule::EntryFileBytes(*schedule::LoadEntries(path)) == fields.ListBytes)
        << c.name;
  }
}

TEST(DataFile, HostileLimitAndDeltaAreKeptWithinBounds) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  std::string bytes = ListBytes(2);
  // Replaces offsets 4 to 7, the Limit and Delta words, and leaves Count at 2.
  bytes.replace(4, 4, Bytes({0xFF, 0x7F, 0x00, 0x00}));  // Limit 32767, Delta 0
  WriteFileBytes(path, bytes);
  auto list = schedule::LoadEntries(path);
  EXPECT_EQ(list->Limit(), TEntryList::kMaxCount);
  // Only the Limit changes; the Delta of 0 from the first half stays and is needed for the growth
  // check below.
  bytes.replace(4, 2, Bytes({0x01, 0x00}));  // Limit 1 below Count 2
  WriteFileBytes(path, bytes);
  list = schedule::LoadEntries(path);
  EXPECT_EQ(list->Limit(), 2);
  EXPECT_EQ(list->Delta(), 0);
  ASSERT_TRUE(list->Append(Numbered(2)));  // a Delta of 0 still grows the list
  EXPECT_EQ(list->Limit(), 3);
}

// A Retry/Cancel box for a save, by its looks.
void ExpectSaveBox(const testsupport::ScriptedUserInterface::Shown& box, const std::string& text) {
  EXPECT_EQ(box.Text, text);
  EXPECT_EQ(box.Caption, "Deroziri - Fehler beim Speichern");
  EXPECT_EQ(box.Style, 0x15u);
}

// The window's start-up load: the list read ahead, or else LoadEntries. After
// every change to the file, the read ahead must give way.
TEST(EntryFileAhead, HandsOverOnlyWhatLoadEntriesWouldGiveNow) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  const std::string three = ListBytes(3);
  // Neither the size nor the path gives this change away; the file behind the name is a different
  // one.
  const auto replaceByRename = [&] {
    std::string other = three;
    other[10] = 'X';  // in the first description: the same size
    WriteFileBytes(path + ".~abcdef", other);
    std::filesystem::rename(path + ".~abcdef", path);
  };
  // The content stays the same, yet the list must not be handed over: a change of mode alone is
  // enough.
  const auto readOnly = [&] {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  };
  const struct {
    const char* name;
    bool fileBefore;  // the read finds `three`, else no file
    std::function<void()> change;
    bool handedOver;
  } cases[] = {
      {"unchanged", true, [] {}, true},
      {"missing then and now", false, [] {}, true},
      {"written in place", true, [&] { WriteFileBytes(path, ListBytes(4)); }, false},
      {"replaced by a rename", true, replaceByRename, false},
      {"mode changed", true, readOnly, false},
      {"deleted", true, [&] { std::filesystem::remove(path); }, false},
      {"created", false, [&] { WriteFileBytes(path, three); }, false},
  };
  for (const auto& c : cases) {
    // Each case starts without a file, as the one before may have left it read-only. Removing a
    // file that isn't there is no error.
    std::filesystem::remove(path);
    if (c.fileBefore) WriteFileBytes(path, three);
    schedule::TEntryFileAhead ahead(path);
    // The read must be over before the file changes. Otherwise it might see the new content, and
    // handing that over would be right, so the expected result would depend on timing.
    ahead.Wait();
    c.change();
    std::unique_ptr<TEntryList> list = ahead.Take(path);
    EXPECT_EQ(list != nullptr, c.handedOver) << c.name;
    // A null from Take means "load it yourself"; with this fallback the caller gets the current
    // content in either case.
    if (!list) list = schedule::LoadEntries(path);
    EXPECT_EQ(schedule::EntryFileBytes(*list),
              schedule::EntryFileBytes(*schedule::LoadEntries(path)))
        << c.name;
    EXPECT_EQ(ahead.Take(path), nullptr) << c.name << ": only once";
  }

  // The path still holds three entries from the last case, so the name given to Take is what
  // differs.
  schedule::TEntryFileAhead ahead(path);
  EXPECT_EQ(ahead.Take(dir.File("other.DAT")), nullptr) << "another file";
}

TEST(EntryFileAhead, AFileThatCannotBeWrittenStillLoadsAsEmpty) {
  testsupport::ScopedTmpfs fs(256);
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  const auto path = fs.File("deroziri.DAT");
  WriteFileBytes(path, ListBytes(3));
  ASSERT_TRUE(fs.MakeReadOnly());
  schedule::TEntryFileAhead ahead(path);
  std::unique_ptr<TEntryList> list = ahead.Take(path);
  // Whether Take hands over a list is left open here; only the outcome counts, an empty list
  // although the file holds three entries.
  if (!list) list = schedule::LoadEntries(path);
  EXPECT_EQ(schedule::EntryFileBytes(*list), kEmptyList);
}

// The list to save has two entries and the old file one, so their bytes tell whether the old
// content survived or the new arrived.
class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    list.Append(Numbered(0));
    list.Append(Numbered(1));
  }
  TEntryList list;
  testsupport::ScriptedUserInterface boxes;
  const std::string old = ListBytes(1);
};

TEST_F(SaveFailure, ReadOnlyDirectoryKeepsTheOldFileAndRetryTriesAgain) {
  testsupport::ScopedTmpfs fs(256);
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  const auto path = fs.File("deroziri.DAT");
  WriteFileBytes(path, old);
  ASSERT_TRUE(fs.MakeReadOnly());
  // One answer for each box: Retry leads to a second attempt, which fails as well, and Cancel then
  // ends the save with false.
  boxes.Answers = {platform::IDRETRY, platform::IDCANCEL};
  // The hourglass must be off while a box waits for the user.
  boxes.OnShow = [&](const auto&) { EXPECT_FALSE(boxes.Waiting); };
  EXPECT_FALSE(schedule::SaveEntries(&boxes, list, path));
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  for (const auto& box : boxes.Boxes) {
    ExpectSaveBox(box, "Stream kann nicht initialisiert werden");
  }
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(SaveFailure, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
  testsupport::ScopedTmpfs fs(64);
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  const auto path = fs.File("deroziri.DAT");
  WriteFileBytes(path, old);
  // 400 entries make 8 + 223 * 400 = 89,208 bytes, more than this small tmpfs takes, while the old
  // file of 231 bytes fits.
  for (int i = 2; i < 400; ++i) list.Append(Numbered(i));  // about 89 KB
  boxes.Answers = {platform::IDCANCEL};
  EXPECT_FALSE(schedule::SaveEntries(&boxes, list, path));
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  ExpectSaveBox(boxes.Boxes[0], "Stream kann nicht erweitert werden");
  EXPECT_EQ(ReadFileBytes(path), old);
  int files = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(fs.Path())) ++files;
  // The one file is the old deroziri.DAT; a temporary file left behind would make it two.
  EXPECT_EQ(files, 1);
}

// The scheduler may save again while the retry box is open; that save stands.
TEST_F(SaveFailure, ASaveInsideTheOpenRetryBoxIsNotUndoneByCancel) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  WriteFileBytes(path, old);
  // The two-entry list needs 8 + 446 = 454 bytes, so the outer save fails at 100. Even the single
  // entry saved from inside the box needs 231, which is why the hook lifts the fault first.
  testsupport::ScopedFileFaults faults({.WriteBudget = 100});
  TEntryList changed;
  changed.Append(Numbered(7));
  boxes.Answers = {platform::IDCANCEL};
  boxes.OnShow = [&](const auto&) {
    *faults = {};
    EXPECT_TRUE(schedule::SaveEntries(&boxes, changed, path));
  };
  // The outer save still reports failure, since its own list was not written, but cancelling must
  // leave the inner save's file alone.
  EXPECT_FALSE(schedule::SaveEntries(&boxes, list, path));
  EXPECT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(ReadFileBytes(path), schedule::EntryFileBytes(changed));
}

// Retry repeats the whole save: once the fault is gone, the file is complete.
TEST_F(SaveFailure, InjectedFaultsShowTheirTextAndRetrySucceedsOnceTheyAreGone) {
  TempDir dir;
  const auto path = dir.File("deroziri.DAT");
  // Each budget lies below the 454 bytes of the list, so the write fails partway; the last case
  // fails at opening instead.
  const struct {
    const char* name;
    platform::FileFaults faults;
    const char* text;
  } cases[] = {
      {"no space after 300 bytes",
       {300, platform::FileStatus::NoSpace, false},
       "Stream kann nicht erweitert werden"},
      {"write refused", {10, platform::FileStatus::AccessError, false}, "Zugriffsfehler"},
      {"cannot open",
       {-1, platform::FileStatus::NoSpace, true},
       "Stream kann nicht initialisiert werden"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path, old);
    testsupport::ScopedFileFaults faults(c.faults);
    // Boxes collects across saves, so it is emptied to let the count of 1 below stand for this
    // case alone.
    boxes.Boxes.clear();
    boxes.Answers = {platform::IDRETRY};
    // Set anew in each round, because it refers to that round's faults and case.
    boxes.OnShow = [&](const auto&) {
      // Even after a write that broke off partway, the file under its own name is still the old
      // one while the box is open.
      EXPECT_EQ(ReadFileBytes(path), old) << c.name;
      *faults = {};
    };
    EXPECT_TRUE(schedule::SaveEntries(&boxes, list, path)) << c.name;
    ASSERT_EQ(boxes.Boxes.size(), 1u) << c.name;
    ExpectSaveBox(boxes.Boxes[0], c.text);
    EXPECT_EQ(ReadFileBytes(path), schedule::EntryFileBytes(list)) << c.name;
  }
}

}  // namespace

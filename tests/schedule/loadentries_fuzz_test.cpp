// A bounded mutation fuzzer for LoadEntries over real data files: truncated,
// bit-flipped, spliced and with hostile counts and type numbers. Whatever the
// bytes, loading must not crash, leak or trip a sanitizer, and what it gives
// must be a sound list that saves and loads back to the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace {

using schedule::TEntry;
using schedule::TEntryList;

std::vector<std::string> Seeds() {
  platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
  std::vector<std::string> seeds;
  seeds.push_back(schedule::EntryFileBytes(TEntryList()));
  TEntryList list;
  for (int16_t unit = 0; unit <= 5; ++unit) {
    list.Append(std::make_unique<TEntry>(
        "Eintrag " + std::to_string(unit), "xterm -e top", 23, 59, 31, 12, 1993, true, false, true,
        false, true, false, true, unit % 3 == 0, unit % 3 == 1, unit % 3 == 2, unit % 2 == 0,
        unit % 2 == 1, false, static_cast<int16_t>(unit * 7 + 1), unit));
    seeds.push_back(schedule::EntryFileBytes(list));
  }
  return seeds;
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void Mutate(std::string& bytes) {
    for (int n = Pick(1, 4); n > 0; --n) {
      const int size = static_cast<int>(bytes.size());
      switch (Pick(0, 5)) {
        case 0:  // truncate
          bytes.resize(static_cast<std::size_t>(Pick(0, size)));
          break;
        case 1:  // flip a bit
          if (size > 0)
            bytes[static_cast<std::size_t>(Pick(0, size - 1))] ^=
                static_cast<char>(1 << Pick(0, 7));
          break;
        case 2:  // a random byte
          if (size > 0)
            bytes[static_cast<std::size_t>(Pick(0, size - 1))] = static_cast<char>(Pick(0, 255));
          break;
        case 3: {  // a hostile word, often where a type number or a count sits
          static const int kWords[] = {0,     50,    1000,  1001, 2000, -1, -32768,
                                       32767, 16380, 16381, 20,   5,    1};
          const int word = kWords[Pick(0, 12)];
          int at = Pick(0, 3) == 0
                       ? Pick(0, size)
                       : (Pick(0, 3) == 0 ? 2 : 8 + 223 * Pick(0, 6) + kTags[Pick(0, 3)]);
          if (at + 2 > size) break;
          bytes[static_cast<std::size_t>(at)] = static_cast<char>(word & 0xFF);
          bytes[static_cast<std::size_t>(at) + 1] = static_cast<char>((word >> 8) & 0xFF);
          break;
        }
        case 4: {  // repeat a piece
          if (size == 0) break;
          const int from = Pick(0, size - 1);
          const int length = Pick(1, std::min(300, size - from));
          bytes.insert(
              static_cast<std::size_t>(Pick(0, size)),
              bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
          break;
        }
        case 5: {  // cut a piece out
          if (size == 0) break;
          const int from = Pick(0, size - 1);
          bytes.erase(static_cast<std::size_t>(from),
                      static_cast<std::size_t>(Pick(1, size - from)));
          break;
        }
      }
    }
  }

 private:
  static constexpr int kTags[] = {0, 181, 195, 209};  // entry and stamp type numbers
  std::mt19937 random_;
};

void CheckSound(const TEntryList& list, std::size_t fileSize) {
  ASSERT_GE(list.Count(), 0);
  ASSERT_LE(list.Count(), TEntryList::kMaxCount);
  ASSERT_GE(list.Limit(), list.Count());
  ASSERT_LE(list.Limit(), TEntryList::kMaxCount);
  ASSERT_LE(8u + 223u * static_cast<unsigned>(list.Count()), std::max<std::size_t>(fileSize, 8));
  for (int i = 0; i < list.Count(); ++i) {
    const TEntry* e = list.EntryAt(i);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(std::memchr(e->Description, 0, sizeof e->Description), nullptr);
    ASSERT_NE(std::memchr(e->Command, 0, sizeof e->Command), nullptr);
  }
}

TEST(LoadEntriesFuzz, MutatedFilesLoadSoundly) {
  const std::vector<std::string> seeds = Seeds();
  // In memory where a tmpfs can be mounted: rewriting a file thousands of
  // times on ext4 waits for the disk.
  testsupport::ScopedTmpfs fs(4096);
  testsupport::TempDir dir;
  const std::string path = fs.Mounted() ? fs.File("deroziri.DAT") : dir.File("deroziri.DAT");
  const schedule::TTimeStamp now(5, 12, 1993, 8, 5, 0);
  Mutator mutator(20240601);
  for (int i = 0; i < 5000; ++i) {
    std::string bytes =
        seeds[static_cast<std::size_t>(mutator.Pick(0, static_cast<int>(seeds.size()) - 1))];
    mutator.Mutate(bytes);
    testsupport::WriteFileBytes(path, bytes);
    std::unique_ptr<TEntryList> list = schedule::LoadEntries(path);
    ASSERT_NE(list, nullptr);
    CheckSound(*list, bytes.size());

    // What was kept saves and loads back unchanged.
    const std::string saved = schedule::EntryFileBytes(*list);
    testsupport::WriteFileBytes(path, saved);
    ASSERT_EQ(schedule::EntryFileBytes(*schedule::LoadEntries(path)), saved) << "iteration " << i;

    // Damaged next-run rules must not hang the start-up skip.
    for (int k = 0; k < list->Count(); ++k) list->EntryAt(k)->AdvancePast(now, mutator.Pick(0, 1));
  }
}

}  // namespace

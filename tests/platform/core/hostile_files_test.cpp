// Hostile things in a file's place: nothing the program reads may block it,
// nothing that is not a regular file of ours is replaced or read, and a
// profile file beyond the sane size gives the defaults and is left alone.
#include "support/hostile_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/file.h"
#include "platform/core/instancelock.h"
#include "platform/core/profile.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Hostile;
using testsupport::HostileCase;
using testsupport::Identity;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

class HostileFile : public testing::TestWithParam<HostileCase> {
 protected:
  // An open that waits (a FIFO without writer) ends the test program
  // instead of hanging it.
  void SetUp() override {
    // The 20 seconds cover the creation of the thing as well as the test body. Should they run
    // out, SIGALRM ends the whole test program, because its default action is left in place.
    alarm(20);
    path_ = dir_.File("deroziri.INI");
    ASSERT_TRUE(testsupport::MakeHostile(GetParam().Kind, path_));
    // Taken after the thing exists, since TearDown compares against this value. A test that
    // changes the file on purpose has to take it anew, or TearDown reports a failure.
    before_ = Identity(path_);
  }
  void TearDown() override {
    // Cancels the timer, which would otherwise still be running during later tests, even those
    // outside this fixture.
    alarm(0);
    EXPECT_EQ(Identity(path_), before_) << "the thing in the file's place was changed";
  }

  TempDir dir_;
  std::string path_;
  std::string before_;
};

// The opened files are temporaries, closed at the end of each expectation. TearDown adds the other
// half of the check: opening must leave even a regular file unchanged, in all three modes.
TEST_P(HostileFile, FilesOpenOnlyWhenRegular) {
  using Mode = platform::File::Mode;
  const bool regular = GetParam().Regular;
  for (Mode mode : {Mode::ReadOnly, Mode::ReadWrite, Mode::Append}) {
    EXPECT_EQ(platform::File::Open(path_, mode).IsOpen(), regular) << static_cast<int>(mode);
  }
  // CreateNew has to fail for every kind, the regular ones included, because something already
  // stands at the path.
  EXPECT_FALSE(platform::File::CreateNew(path_).IsOpen());
  if (!regular) {
    EXPECT_FALSE(platform::File::Create(path_).IsOpen());
    platform::ReplacementFile replacement(path_);
    // The refusal already shows in the status after construction, before a write. Commit must then
    // fail too, so a caller that skips the status check still replaces nothing.
    EXPECT_EQ(replacement.Status(), platform::FileStatus::OpenError);
    EXPECT_NE(replacement.Commit(), platform::FileStatus::Ok);
  }
  // No temporary file is left beside it.
  int entries = 0;
  // The replacement went out of scope with the block above, so its destructor has run before the
  // count. The single entry is the hostile thing itself.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_P(HostileFile, ProfileGivesDefaultsAndIsNeverRewritten) {
  const Hostile kind = GetParam().Kind;
  // Random bytes are a small regular file: read and written like any other.
  if (kind == Hostile::RandomBytes) {
    const std::string bytes = ReadFileBytes(path_);
    EXPECT_TRUE(platform::WritePrivateProfileString("Allgemeines", "X", "12", path_));
    // The old bytes must still be the start of the file, so the new section may only be added
    // behind them.
    EXPECT_EQ(ReadFileBytes(path_).compare(0, bytes.size(), bytes), 0);
    EXPECT_EQ(platform::GetPrivateProfileString("Allgemeines", "X", "", 127, path_), "12");
    // The write above was meant to change the file, so the value TearDown compares with is
    // renewed.
    before_ = Identity(path_);
    return;
  }
  {
    // Repeated reads inside a batch must give the same default as the single read after it, where
    // no batch is active.
    platform::ProfileReadBatch batch;
    for (int i = 0; i < 31; ++i) {
      EXPECT_EQ(platform::GetPrivateProfileString("Allgemeines", "X", "d", 127, path_), "d");
    }
  }
  EXPECT_EQ(platform::GetPrivateProfileString("Allgemeines", "X", "d", 127, path_), "d");
  EXPECT_FALSE(platform::WritePrivateProfileString("Allgemeines", "X", "1", path_));
}

// The hostile thing stands at the lock path itself. The first lock must still be held and must
// shut out the second while it lives, and TearDown checks that locking left the thing as it was.
TEST_P(HostileFile, LockStillRefusesASecondInstance) {
  platform::InstanceLock first(path_);
  EXPECT_TRUE(first.Held());
  EXPECT_FALSE(platform::InstanceLock(path_).Held());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFile, testing::ValuesIn(testsupport::HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& row) {
                           // GoogleTest builds the test name from this, so each case name must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(row.param.Name);
                         });

TEST(ProfileBatch, SeesItsOwnWritesAndEveryChange) {
  TempDir dir;
  const std::string path = dir.File("deroziri.INI");
  WriteFileBytes(path, "[a]\nx=1\n");
  // The batch stays active to the end of the test, so no read may answer from an outdated state.
  // The three versions of the file also differ in size: 8, 9 and 10 bytes for the values 1, 22 and
  // 333.
  platform::ProfileReadBatch batch;
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "", 127, path), "1");
  ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "22", path));
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "", 127, path), "22");
  std::filesystem::remove(path);
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "d", 127, path), "d");
  WriteFileBytes(path, "[a]\nx=333\n");
  EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "", 127, path), "333");
}

TEST(ProfileSize, UpToTheLimitIsReadBeyondItIsDamaged) {
  TempDir dir;
  const std::string path = dir.File("deroziri.INI");
  // The trailing semicolon turns the filler into one long comment, so the size alone decides
  // whether x can be read. The head is 9 bytes, and size minus 9 filler bytes bring the file to
  // exactly the wanted size.
  const std::string head = "[a]\nx=1\n;";
  for (const auto& [size, readable] :
       {std::pair{platform::MaxProfileFileSize, true}, {platform::MaxProfileFileSize + 1, false}}) {
    WriteFileBytes(path, head + std::string(size - head.size(), 'c'));
    EXPECT_EQ(platform::GetPrivateProfileString("a", "x", "d", 127, path), readable ? "1" : "d");
    EXPECT_EQ(platform::WritePrivateProfileString("a", "y", "2", path), readable) << size;
  }
  // The last round used the size one byte beyond the limit, and its refused write must not have
  // changed the length.
  EXPECT_EQ(std::filesystem::file_size(path), platform::MaxProfileFileSize + 1);
}

// A leftover is the full name of the data file, then ".~" and exactly six letters or digits. Five
// or seven characters, a dash among them, or another file name in front keep a file from being
// removed.
TEST(SaveLeftovers, OnlyOurTemporaryFilesGo) {
  TempDir dir;
  const std::string data = dir.File("deroziri.DAT");
  WriteFileBytes(data, "entries");
  struct {
    const char* Name;
    bool Removed;
  } files[] = {
      {"deroziri.DAT.~a1B2c3", true},   {"deroziri.DAT.~ZZZZZZ", true},
      {"deroziri.DAT.backup", false},   {"deroziri.DAT.~a1B2c", false},
      {"deroziri.DAT.~a1B2c3d", false}, {"deroziri.DAT.~a1-2c3", false},
      {"deroziri.INI.~a1B2c3", false},  {"xderoziri.DAT.~a1B2c3", false},
  };
  for (const auto& f : files) WriteFileBytes(dir.File(f.Name), "x");
  // Named like ours but not a regular file: left alone.
  ASSERT_EQ(mkdir(dir.File("deroziri.DAT.~dir123").c_str(), 0700), 0);
  // Both names fit the pattern, so only the file type spares them. The link leads to a regular
  // file, so the type of the link itself has to count, not that of its target.
  ASSERT_EQ(symlink(data.c_str(), dir.File("deroziri.DAT.~lnk123").c_str()), 0);

  EXPECT_EQ(platform::RemoveReplacementLeftovers(data), 2);
  for (const auto& f : files)
    EXPECT_EQ(!platform::FileExists(dir.File(f.Name)), f.Removed) << f.Name;
  EXPECT_TRUE(platform::FileExists(dir.File("deroziri.DAT.~dir123")));
  EXPECT_TRUE(platform::FileExists(dir.File("deroziri.DAT.~lnk123")));
  EXPECT_EQ(ReadFileBytes(data), "entries");

  // A replacement that is never committed (a save cut short) leaves nothing.
  {
    // Destroyed without a Commit, the replacement must remove its own temporary file, which is why
    // the cleanup afterwards finds nothing to count.
    platform::ReplacementFile cut(data);
    cut.Write("new", 3);
  }
  EXPECT_EQ(platform::RemoveReplacementLeftovers(data), 0);
  EXPECT_EQ(ReadFileBytes(data), "entries");
}

}  // namespace

/*
 * Checks plain file reading and the replacement of a file as a whole. A ReplacementFile takes
 * writes without touching the old file, and Commit puts the new contents in its place; after a
 * failure the old bytes remain. Errors come from injected faults or from a small or read-only
 * tmpfs, and these must be set up before the file object is created.
 */
#include "platform/core/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/file_faults.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace {

using platform::FileStatus;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(File, ShortReadReportsEndOfFileAndZeroFills) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "ab");
  auto f = platform::File::Open(dir.File("f"), platform::File::Mode::ReadOnly);
  ASSERT_TRUE(f.IsOpen());
  // Filled with x beforehand, so the zeros expected in the last two bytes can only come from Read.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(f.Read(buffer, 4), FileStatus::EndOfFile);
  EXPECT_EQ(std::string(buffer, 4), std::string("ab\0\0", 4));
}

TEST(File, MissingFileDoesNotOpen) {
  TempDir dir;
  // Even ReadWrite does not create a missing file.
  EXPECT_FALSE(platform::File::Open(dir.File("none"), platform::File::Mode::ReadWrite).IsOpen());
}

TEST(ReplacementFile, CommitReplacesWholeWithMode0600) {
  TempDir dir;
  const auto path = dir.File("data");
  {
    platform::ReplacementFile f(path);
    ASSERT_EQ(f.Write("new", 3), FileStatus::Ok);
    ASSERT_EQ(f.Commit(), FileStatus::Ok);
  }
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(testsupport::FileMode(path), 0600u);
}

TEST(ReplacementFile, FailedWriteLeavesOldFileAndNoLitter) {
  TempDir dir;
  const auto path = dir.File("data");
  WriteFileBytes(path, "old contents");
  {
    // Two bytes may be written, then the disk counts as full; the write of six must fail partway.
    testsupport::ScopedFileFaults faults({.WriteBudget = 2});
    platform::ReplacementFile f(path);
    EXPECT_EQ(f.Write("abcdef", 6), FileStatus::NoSpace);
    // The error of the earlier write persists: Commit reports it again and does not install the
    // incomplete contents.
    EXPECT_EQ(f.Commit(), FileStatus::NoSpace);
  }
  EXPECT_EQ(ReadFileBytes(path), "old contents");
  // Counted after the inner scope has destroyed the ReplacementFile, since a temporary file may
  // exist until then. The one entry left is the old file.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(ReplacementFile, ReadOnlyDirectoryIsAnOpenError) {
  testsupport::ScopedTmpfs fs(64, testsupport::ScopedTmpfs::ReadOnly);
  // Mounting needs rights that a test run may lack, so the test is skipped rather than failed.
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount here";
  platform::ReplacementFile f(fs.File("data"));
  EXPECT_EQ(f.Status(), FileStatus::OpenError);
}

TEST(ReplacementFile, FullDiskIsNoSpaceAndKeepsTheOldFile) {
  testsupport::ScopedTmpfs fs(16);
  if (!fs.Mounted()) GTEST_SKIP() << "cannot mount here";
  WriteFileBytes(fs.File("data"), "old");
  // 65536 bytes, chosen to exceed the small file system, so the shortage comes from the kernel and
  // not from an injected fault.
  const std::string big(64 * 1024, 'x');
  {
    platform::ReplacementFile f(fs.File("data"));
    EXPECT_EQ(f.Write(big.data(), big.size()), FileStatus::NoSpace);
    EXPECT_EQ(f.Commit(), FileStatus::NoSpace);
  }
  EXPECT_EQ(ReadFileBytes(fs.File("data")), "old");
}

TEST(ReplacementFile, InjectedOpenFailure) {
  TempDir dir;
  testsupport::ScopedFileFaults faults({.FailOpen = true});
  // The constructor does not report the failure itself; the caller has to ask Status().
  platform::ReplacementFile f(dir.File("data"));
  EXPECT_EQ(f.Status(), FileStatus::OpenError);
}

}  // namespace

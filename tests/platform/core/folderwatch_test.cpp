#include "platform/core/folderwatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace platform {
namespace {

void Touch(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fclose(f);
}

TEST(FolderWatch, FilesTheFolderGoingAndComingBack) {
  testsupport::TempDir dir;
  const std::string folder = dir.File("kalender");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  FolderWatch watch(folder);
  ASSERT_TRUE(watch.Watching());
  EXPECT_FALSE(watch.Drain()) << "nothing happened yet";

  Touch(folder + "/a.ics");
  EXPECT_TRUE(watch.Drain());
  // A neighbour of the folder is none of its business.
  Touch(dir.File("nachbar.ics"));
  ASSERT_EQ(::mkdir(dir.File("anderer").c_str(), 0700), 0);
  EXPECT_FALSE(watch.Drain());

  ASSERT_EQ(::unlink((folder + "/a.ics").c_str()), 0);
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  EXPECT_TRUE(watch.Drain());
  EXPECT_FALSE(watch.Watching());
  EXPECT_TRUE(watch.Listening());
  // Made again, or moved into its place, as a sync tool may: both are told.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  EXPECT_TRUE(watch.Drain());
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  watch.Drain();
  ASSERT_EQ(::rename(dir.File("anderer").c_str(), folder.c_str()), 0);
  EXPECT_TRUE(watch.Drain());
}

TEST(FolderWatch, AFolderMissingAtTheStartIsWaitedFor) {
  testsupport::TempDir dir;
  const std::string folder = dir.File("kalender/");  // a trailing slash, as typed
  FolderWatch watch(folder);
  EXPECT_FALSE(watch.Watching());
  EXPECT_TRUE(watch.Listening());
  ASSERT_EQ(::mkdir(dir.File("kalender").c_str(), 0700), 0);
  EXPECT_TRUE(watch.Drain());
  EXPECT_TRUE(FolderWatch(folder).Watching());
  // Nothing to wait in: neither the folder nor the one it would lie in.
  EXPECT_FALSE(FolderWatch(dir.File("fehlt/kalender")).Listening());
}

}  // namespace
}  // namespace platform

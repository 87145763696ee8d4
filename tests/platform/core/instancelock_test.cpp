/*
 * Checks that a second InstanceLock on a path is refused while the first lives, and that the path
 * is free again once its holder is destroyed. The same must hold where no lock file can be
 * created.
 */
#include "platform/core/instancelock.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace platform {
namespace {

TEST(InstanceLock, OnlyOneHolderAtATime) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.lock");
  {
    InstanceLock first(path);
    EXPECT_TRUE(first.Held());
    InstanceLock second(path);
    EXPECT_FALSE(second.Held());
  }
  InstanceLock again(path);
  EXPECT_TRUE(again.Held());
  // An unwritable place never keeps the program from running, and still
  // lets only one instance run.
  EXPECT_TRUE(InstanceLock(dir.File("missing/deroziri.lock")).Held());
  testsupport::ScopedTmpfs readOnly(64, testsupport::ScopedTmpfs::ReadOnly);
  if (!readOnly.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  for (const std::string& unwritable :
       {dir.File("missing/deroziri.lock"), readOnly.File("deroziri.lock")}) {
    InstanceLock first(unwritable);
    EXPECT_TRUE(first.Held()) << unwritable;
    EXPECT_FALSE(InstanceLock(unwritable).Held()) << unwritable;
    // Another path is another lock: even without a file, the two names must be kept apart.
    EXPECT_TRUE(InstanceLock(unwritable + "2").Held()) << unwritable;
  }
}

}  // namespace
}  // namespace platform

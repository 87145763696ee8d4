// Killed in the middle of a save: a helper saves two large lists in turn
// and is killed with SIGKILL at a random moment, many times. The data file
// always loads as the one list or the other, whole, and the next start
// removes every temporary file the kills left. Every fourth kill starts from
// a third list and comes only after the helper reported a whole save, so the
// saves surely replace the file, however slow the machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "app/common/filenames.h"
#include "killsave_lists.h"
#include "schedule/datafile.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

extern char** environ;

namespace {

int CountLeftovers(const std::string& directory) {
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(directory)) {
    if (e.path().filename().string().starts_with("deroziri.DAT.")) ++count;
  }
  return count;
}

// Reads from `fd` until `wanted` comes; false at the end of the stream or
// after `timeoutMs` without input.
bool ReadUntil(int fd, char wanted, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  char byte = 0;
  while (poll(&p, 1, timeoutMs) == 1 && read(fd, &byte, 1) == 1) {
    if (byte == wanted) return true;
  }
  return false;
}

TEST(KillDuringSave, DataFileIsOldOrNewAndLeftoversGoAtTheNextStart) {
  testsupport::ScopedTmpfs fs(64 * 1024);
  testsupport::TempDir dir;
  const std::string directory = fs.Mounted() ? fs.Path() : dir.Path();
  // The settings side of the start-up clean-up looks here; nothing to find.
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", directory + "/config");
  testsupport::ScopedEnv data("XDG_DATA_HOME", directory + "/data");
  const std::string path = directory + "/deroziri.DAT";
  const std::string a = schedule::EntryFileBytes(*testlists::LargeList('A'));
  const std::string b = schedule::EntryFileBytes(*testlists::LargeList('B'));

  // Kills fall anywhere in the first few saves; a save takes as long here
  // as it does in the helper.
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_TRUE(schedule::SaveEntries(nullptr, *testlists::LargeList('A'), path));
  const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - begin)
                            .count();
  alarm(120);  // a helper that never says it is ready ends the test
  std::mt19937 random(1220);
  int leftovers = 0;
  for (int kill = 0; kill < 40; ++kill) {
    const bool afterWholeSave = kill % 4 == 3;
    if (afterWholeSave) {
      ASSERT_TRUE(schedule::SaveEntries(nullptr, *testlists::LargeList('C'), path));
    }
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    char program[] = SAVE_LOOP_PROGRAM;
    std::string target = path;
    char* argv[] = {program, target.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    ASSERT_EQ(spawned, 0);
    // Open until the helper is gone: its reports must not end it early.
    const bool started = ReadUntil(ready[0], '\n', 30000);
    const bool saved = started && (!afterWholeSave || ReadUntil(ready[0], '.', 30000));
    if (saved)
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (3 * saveTime + 1)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(ready[0]);
    ASSERT_TRUE(started) << "the helper never said it was ready";
    ASSERT_TRUE(saved) << "kill " << kill << ": the helper reported no whole save";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself: " << status;

    // After a whole save the third list is gone.
    const std::string loaded = schedule::EntryFileBytes(*schedule::LoadEntries(path));
    ASSERT_TRUE(loaded == a || loaded == b) << "kill " << kill << ": " << loaded.size() << " bytes";
    leftovers = CountLeftovers(directory);
  }
  alarm(0);
  RecordProperty("LeftoversBeforeStart", leftovers);

  const app::TFileNames names = app::MakeFileNames("/usr/local/bin/deroziri", directory + "/");
  EXPECT_EQ(app::RemoveSaveLeftovers(names, "/usr/local/bin/deroziri"), leftovers);
  EXPECT_EQ(CountLeftovers(directory), 0);
  const std::string loaded = schedule::EntryFileBytes(*schedule::LoadEntries(path));
  EXPECT_TRUE(loaded == a || loaded == b);
}

}  // namespace

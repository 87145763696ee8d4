/*
 * Runs WinExec against real child processes and checks its return codes, the splitting of command
 * lines and what the child inherits. WinExec does not wait for the program, so the scripts leave
 * their results in files that the tests poll for with WaitFor. Children are collected through
 * WaitUntilReaped, at the latest in the fixture's TearDown. The last test puts a scripted launcher
 * in place of the real one and starts nothing.
 */
#include "platform/core/launcher.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/cp1252literal.h"
#include "platform/core/instancelock.h"
#include "support/scripted_launcher.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The mode is set by chmod after writing, so the umask has no say in it. The failure cases pass
// 0644 to get a file without execute permission.
void WriteScript(const std::string& path, const std::string& text, unsigned mode = 0755) {
  WriteFileBytes(path, text);
  chmod(path.c_str(), mode);
}

// A started program runs on its own; its mark file shows it ran. Waits a few
// seconds at most, then gives up, so a broken start fails instead of hanging.
bool WaitFor(const std::string& path) {
  // The steady clock keeps the limit at five seconds even if the system time is set meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // Scripts write their mark under a temporary name and rename it when done.
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Collects in every round, because a child may end at any moment between two polls. False means
// that a child was still pending after five seconds.
bool WaitUntilReaped() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    platform::ReapChildren();
    if (platform::PendingChildren() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Writes its arguments, one a line, to the file named by the first one.
const char* const kEchoArguments =
    "#!/bin/sh\n"
    "out=\"$1\"; shift\n"
    "printf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";

// Quotes only group and are dropped; they do not begin a new word, so a"b c"d becomes the one word
// "ab cd". A pair of quotes with nothing inside is an empty word, and an open quote reaches to the
// end of the line.
TEST(SplitCommandLine, BlanksSeparateAndQuotesGroup) {
  using V = std::vector<std::string>;
  struct Case {
    const char* Line;
    V Words;
  } cases[] = {
      {"", V{}},
      {"   \t ", V{}},
      {"notepad.exe", V{"notepad.exe"}},
      {"  a   b\tc  ", V{"a", "b", "c"}},
      {"\"/my dir/run me\" x", V{"/my dir/run me", "x"}},
      {"sh -c \"echo a  b\"", V{"sh", "-c", "echo a  b"}},
      {"a\"b c\"d", V{"ab cd"}},
      {"x \"\" y", V{"x", "", "y"}},
      {"\"open to the end", V{"open to the end"}},
      {"$HOME *.txt a;b", V{"$HOME", "*.txt", "a;b"}},  // no expansion
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.Line), c.Words) << '"' << c.Line << '"';
  }
}

class RealLauncher : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so children get the chance to finish while their directory
  // still exists. It also keeps them from showing up in the PendingChildren count of a later test.
  void TearDown() override { WaitUntilReaped(); }
  TempDir dir_;
};

TEST_F(RealLauncher, StartsProgramsFromPathAndAbsolutePaths) {
  const std::string mark = dir_.File("touched");
  EXPECT_EQ(platform::WinExec("touch " + mark, platform::SW_SHOWNORMAL), 33);
  EXPECT_TRUE(WaitFor(mark));

  const std::string script = dir_.File("echo.sh");
  WriteScript(script, kEchoArguments);
  const std::string out = dir_.File("out");
  // The script and output paths go into the line unquoted, so the temporary directory must not
  // have a blank in its name. The two blanks between the last words count as one separator.
  EXPECT_EQ(platform::WinExec(script + " " + out + " one  two", platform::SW_SHOWMINNOACTIVE), 33);
  ASSERT_TRUE(WaitFor(out));
  EXPECT_EQ(ReadFileBytes(out), "one\ntwo\n");
}

TEST_F(RealLauncher, QuotedPathWithBlanksAndUmlautArguments) {
  std::filesystem::create_directory(dir_.File("my dir"));
  const std::string script = dir_.File("my dir/run me.sh");
  WriteScript(script, kEchoArguments);
  const std::string out = dir_.File("out");
  // The command line is Windows-1252: ü is the byte FC, the program gets UTF-8.
  EXPECT_EQ(platform::WinExec("\"" + script + "\" " + out + " Grüß \"März 1993\" $HOME"_cp,
                              platform::SW_SHOWNORMAL),
            33);
  ASSERT_TRUE(WaitFor(out));
  // The quoted words arrive as one argument, and $HOME arrives as plain text because no shell
  // stands between WinExec and the program.
  EXPECT_EQ(ReadFileBytes(out), "Grüß\nMärz 1993\n$HOME\n");
}

// Code 2 stands for an empty command or a file that is not there, 3 for a path that cannot be
// followed (a missing directory, a file used as a directory, a name too long), and 11 for
// something that exists but cannot be run.
TEST_F(RealLauncher, FailedStartsGiveTheOldCodes) {
  const std::string plain = dir_.File("plain.txt");
  WriteScript(plain, "#!/bin/sh\nexit 0\n", 0644);
  // execvp would hand such a file to /bin/sh after ENOEXEC. The expected 11 shows that WinExec
  // does not fall back to a shell.
  const std::string noShebang = dir_.File("noshebang");
  WriteScript(noShebang, "just text\n", 0755);
  // An ELF header cut short. The literal is split after \x7F because the E that follows would be
  // read as another hex digit. The length 7 counts that byte, "ELF" and three more.
  const std::string binary = dir_.File("binary");
  WriteScript(binary,
              std::string("\x7F"
                          "ELF\x01\x01\x01",
                          7) +
                  std::string(64, '\0'),
              0755);
  struct Case {
    std::string Line;
    int Code;
  } cases[] = {
      {"", 2},
      {"   ", 2},
      {"\"\"", 2},
      {"deroziri-no-such-program-3e8a", 2},
      {dir_.File("missing"), 2},
      {dir_.File("no-dir/missing"), 3},
      {plain + "/below-a-file", 3},            // ENOTDIR
      {plain, 11},                             // no execute permission
      {noShebang, 11},                         // ENOEXEC
      {binary, 11},                            // ENOEXEC
      {dir_.Path(), 11},                       // a directory
      {dir_.File(std::string(5000, 'x')), 3},  // ENAMETOOLONG
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WinExec(c.Line, platform::SW_SHOWNORMAL), c.Code)
        << '"' << c.Line.substr(0, 80) << '"';
  }
  // A failed start must not leave a child behind that waits to be collected.
  EXPECT_EQ(platform::PendingChildren(), 0);
}

TEST_F(RealLauncher, ProgramRunsInItsOwnSessionAndIsReaped) {
  const std::string script = dir_.File("session.sh");
  // Field 6 of /proc/PID/stat is the session id; "sh" has no blank in its name.
  WriteScript(script,
              "#!/bin/sh\n"
              "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat)\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
  const std::string out = dir_.File("out");
  ASSERT_EQ(platform::WinExec("/bin/sh " + script + " " + out, platform::SW_SHOWNORMAL), 33);
  ASSERT_TRUE(WaitFor(out));
  int pid = 0;
  int session = 0;
  ASSERT_EQ(std::sscanf(ReadFileBytes(out).c_str(), "%d %d", &pid, &session), 2);
  // A process whose session id equals its own pid leads that session, so it is no longer part of
  // the session of the test program.
  EXPECT_EQ(session, pid);

  ASSERT_TRUE(WaitUntilReaped());
  // A child that has ended keeps its /proc entry until it is waited for, so a missing entry proves
  // that it was collected.
  EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));
}

// Descriptors without close-on-exec (as a library may open them) and the
// instance lock stay ours: the program holds its standard ones only.
TEST_F(RealLauncher, ProgramHoldsOnlyTheStandardDescriptors) {
  platform::InstanceLock lock(dir_.File("deroziri.lock"));
  ASSERT_TRUE(lock.Held());
  // Neither this open nor the pipe below sets close-on-exec, so a plain fork and exec would pass
  // these descriptors on. They stay open until the program has written its list, or the test would
  // prove nothing.
  const int plain = ::open(dir_.File("plain").c_str(), O_RDWR | O_CREAT, 0600);
  int pipeEnds[2];
  ASSERT_GE(plain, 0);
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string out = dir_.File("fds");
  EXPECT_EQ(platform::WinExec(std::string(LIST_FDS_PROGRAM) + " " + out, platform::SW_SHOWNORMAL),
            33);
  ASSERT_TRUE(WaitFor(out));
  ::close(plain);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  std::istringstream lines(ReadFileBytes(out));
  std::string line;
  while (std::getline(lines, line)) EXPECT_LT(std::stoi(line), 3) << line;
  EXPECT_TRUE(WaitUntilReaped());
}

// While the object lives, WinExec records its calls there. The given answers are used up first,
// then 33 is the answer: the program name that gives 2 with the real launcher succeeds here.
TEST(ScriptedLauncher, RecordsLaunchesAndAnswersFromItsScript) {
  testsupport::ScriptedLauncher launcher;
  launcher.Answers = {2};
  EXPECT_EQ(platform::WinExec("missing.exe", platform::SW_SHOWMINNOACTIVE), 2);
  EXPECT_EQ(platform::WinExec("deroziri-no-such-program-3e8a", platform::SW_SHOWNORMAL), 33);
  ASSERT_EQ(launcher.Launches.size(), 2u);
  EXPECT_EQ(launcher.Launches[0].CommandLine, "missing.exe");
  EXPECT_EQ(launcher.Launches[0].Show, platform::SW_SHOWMINNOACTIVE);
  EXPECT_EQ(launcher.Launches[1].Show, platform::SW_SHOWNORMAL);
}

}  // namespace

/*
 * Tests the desktop entry that starts the program at login, from the quoting of one argument to a
 * real start. The fixture points XDG_CONFIG_HOME at a temporary directory, so the user's own entry
 * is left alone. The last test reads the Exec value back through KeyOf, UnescapeString and
 * ExecArguments, in that order because the value is escaped in two layers, and hands the result to
 * RunProgram.
 */
#include "platform/core/autostart.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/paths.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// A reader of desktop entries written from the rules, not from our writer:
// first the string escapes of the value, then the quoting of Exec, then "%%".
std::string UnescapeString(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char c = value[++i];
      // A character without a meaning of its own stands for itself, so two backslashes give one.
      // The index has already moved past it, or the second backslash would open another escape.
      out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> args;
  std::string current;
  // An opening quotation mark sets this as well, so that "" counts as an empty argument and does
  // not vanish.
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      // Between quotation marks a backslash escapes only these four characters; before any other
      // it is kept as text.
      if (c == '\\' && i + 1 < exec.size() &&
          std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
        current += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == ' ') {
      if (inWord) args.push_back(current);
      current.clear();
      inWord = false;
    } else if (c == '"') {
      quoted = inWord = true;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (inWord) args.push_back(current);
  // Percent signs come last, on the finished arguments: 100%% becomes 100%.
  for (std::string& arg : args) {
    std::string out;
    for (std::size_t i = 0; i < arg.size(); ++i) {
      out += arg[i];
      if (arg[i] == '%' && i + 1 < arg.size() && arg[i + 1] == '%') ++i;
    }
    arg = out;
  }
  return args;
}

std::string KeyOf(const std::string& entry, const std::string& key) {
  // The line break in front ties the key to the start of a line, so that "Exec" is not found
  // inside a longer key.
  const std::string prefix = "\n" + key + "=";
  const auto at = entry.find(prefix);
  if (at == std::string::npos) return "<none>";
  const auto start = at + prefix.size();
  return entry.substr(start, entry.find('\n', start) - start);
}

// Gives the exit code, or -1 if the program could not be started or did not exit by itself. The
// path is taken as it is, without a search in PATH.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A percent sign is doubled but needs no quotation marks. An apostrophe needs the marks but no
// backslash.
TEST(DesktopExecArgument, QuotesAndEscapesAsTheEntryFormatAsks) {
  struct {
    std::string In, Out;
  } cases[] = {
      {"/usr/bin/deroziri", "/usr/bin/deroziri"},
      {"/my dir/prog", "\"/my dir/prog\""},
      {"/a\"b/prog", "\"/a\\\"b/prog\""},
      {"/x$HOME/`id`/prog", "\"/x\\$HOME/\\`id\\`/prog\""},
      {"/back\\slash/prog", "\"/back\\\\slash/prog\""},
      {"/it's/prog", "\"/it's/prog\""},
      {"/100%/prog", "/100%%/prog"},
      {"/100% sure/prog", "\"/100%% sure/prog\""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DesktopExecArgument(c.In), c.Out) << c.In;
}

class AutostartEntry : public testing::Test {
 protected:
  // Must stay in front of env_, which takes its path from it: members are built in this order and
  // destroyed in reverse.
  TempDir dir_;
  testsupport::ScopedEnv env_{"XDG_CONFIG_HOME", dir_.Path()};
};

TEST_F(AutostartEntry, AppearsAndDisappears) {
  EXPECT_EQ(platform::AutostartEntryPath(), dir_.File("autostart/deroziri.desktop"));
  ASSERT_TRUE(platform::WriteAutostartEntry("/opt/deroziri/deroziri"));
  const std::string entry = ReadFileBytes(platform::AutostartEntryPath());
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_EQ(KeyOf(entry, "Type"), "Application");
  EXPECT_EQ(KeyOf(entry, "Name"), "Deroziri");
  EXPECT_EQ(KeyOf(entry, "Exec"), "/opt/deroziri/deroziri");
  EXPECT_TRUE(platform::RemoveAutostartEntry());
  EXPECT_FALSE(platform::FileExists(platform::AutostartEntryPath()));
  // Removing an entry that is already gone counts as success.
  EXPECT_TRUE(platform::RemoveAutostartEntry());
}

TEST_F(AutostartEntry, RefusesAPathThatIsNotUtf8) {
  // In Windows-1252 the ö is a single byte that is no valid UTF-8 here; the refusal must come
  // before a file is written.
  EXPECT_FALSE(platform::WriteAutostartEntry("/opt/jörg/deroziri"_cp));
  EXPECT_FALSE(platform::FileExists(platform::AutostartEntryPath()));
}

// The Exec line, read back by the rules, starts the very program, whatever
// its directory is called.
TEST_F(AutostartEntry, ExecStartsTheProgramAtAnyPath) {
  const std::string names[] = {"my dir",           "it's \"quoted\" $HOME",
                               "back\\slash `id`", "100% sure; (x) & <y> | ~z # *?",
                               "tab\there",        "jörg"};
  for (const std::string& name : names) {
    const std::string folder = dir_.File(name);
    ASSERT_TRUE(platform::MakeDirectories(folder));
    const std::string program = folder + "/prog";
    // The script leaves its mark beside itself, so a mark in the folder proves that the program at
    // this path ran and no other.
    testsupport::WriteFileBytes(program, "#!/bin/sh\ntouch \"$(dirname \"$0\")/mark\"\n");
    chmod(program.c_str(), 0755);

    ASSERT_TRUE(platform::WriteAutostartEntry(program)) << name;
    const std::string exec =
        UnescapeString(KeyOf(ReadFileBytes(platform::AutostartEntryPath()), "Exec"));
    const auto args = ExecArguments(exec);
    // A blank in the path that was not quoted would split it into several arguments.
    ASSERT_EQ(args.size(), 1u) << exec;
    EXPECT_EQ(args[0], program);
    EXPECT_EQ(RunProgram(args), 0) << name;
    EXPECT_TRUE(platform::FileExists(folder + "/mark")) << name;
  }
}

}  // namespace

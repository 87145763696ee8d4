#include "platform/core/launcher.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <utility>

#include "platform/core/codepage.h"

extern char** environ;

namespace platform {
namespace {

LauncherHandler* handler = nullptr;

// Programs we started and have not reaped. Waiting for these pids only, never
// for "any child", leaves the children of other code (Qt's QProcess) alone.
std::vector<pid_t>& Pending() {
  static std::vector<pid_t> pids;
  return pids;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing program is "file not found" when the place it was looked for
// exists, "path not found" when that place is missing. A bare name is looked
// up on the PATH, whose directories count as existing.
int CodeOfMissing(const std::string& program) {
  const auto slash = program.rfind('/');
  if (slash == std::string::npos) return 2;
  const std::string directory = slash == 0 ? "/" : program.substr(0, slash);
  return IsDirectory(directory) ? 2 : 3;
}

int CodeOfError(int error, const std::string& program) {
  switch (error) {
    case ENOENT:
      return CodeOfMissing(program);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case ENOEXEC:
    case EACCES:
      return 11;
    case EPERM:
    case ETXTBSY:
      return 5;
    case ENOMEM:
    case EAGAIN:
      return 0;
    default:
      return 31;
  }
}

class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = posix_spawnattr_init(&attr_) == 0;
    if (!ok_) return;
    // A fresh session keeps the program alive when we end; clean signal
    // state keeps our blocked or ignored signals from leaking into it.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ok_ = posix_spawnattr_setflags(
              &attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
          posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
          posix_spawnattr_setsigdefault(&attr_, &all) == 0;
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  bool Ok() const { return ok_; }
  const posix_spawnattr_t* Get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool ok_ = false;
};

// The program gets standard input, output and error and nothing else of
// ours: not the instance lock (it would keep a second instance out after we
// end), not the signal pipe, not the X connection, nor any descriptor a
// library opened without close-on-exec.
class SpawnFileActions {
 public:
  SpawnFileActions() {
    ok_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (ok_) ok_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
  }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;

  bool Ok() const { return ok_; }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

int Spawn(const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) return 2;
  for (auto& word : words) word = Cp1252ToUtf8(word);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  SpawnFileActions fileActions;
  if (!attributes.Ok() || !fileActions.Ok()) return 0;
  ReapChildren();
  Pending().reserve(Pending().size() + 1);  // no allocation left after the start
  pid_t pid = -1;
  const int error =
      posix_spawnp(&pid, argv[0], fileActions.Get(), attributes.Get(), argv.data(), environ);
  if (error != 0) return CodeOfError(error, words[0]);
  Pending().push_back(pid);
  return 33;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

int WinExec(const std::string& commandLine, int show) {
  if (handler) return handler->Launch(commandLine, show);
  return Spawn(commandLine);
}

void ReapChildren() {
  auto& pids = Pending();
  const auto finished = [](pid_t pid) {
    int status = 0;
    pid_t result;
    do {
      result = waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // ECHILD: someone else collected it (SIGCHLD ignored); nothing to keep.
    return result == pid || (result < 0 && errno == ECHILD);
  };
  pids.erase(std::remove_if(pids.begin(), pids.end(), finished), pids.end());
}

int PendingChildren() { return static_cast<int>(Pending().size()); }

LauncherHandler* SetLauncherHandler(LauncherHandler* h) { return std::exchange(handler, h); }

}  // namespace platform

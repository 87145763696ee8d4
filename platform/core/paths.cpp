/*
 * Works out per-user directories from the environment, afresh on each call, and finds the running
 * executable. An XDG variable or the home directory gives a base ending in '/', to which
 * Program().FileName is added. DataDirectory and SettingsDirectory also create the result, and
 * return the path even if that fails; DataDirectoryPath and ConfigHome only compute it.
 */
#include "platform/core/paths.h"

#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/core/program.h"

namespace platform {
namespace {

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgBase(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string base = (value && value[0] == '/') ? std::string(value) : HomeDirectory() + fallback;
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

std::string AppDirectory(const std::string& base) {
  std::string dir = base + Program().FileName + "/";
  MakeDirectories(dir);
  return dir;
}

}  // namespace

bool MakeDirectories(const std::string& path) {
  // Mostly it is there: each reading of a setting asks.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    // "/a/b/" tries "/a", "/a/b" and "/a/b/"; the empty prefix before the first slash is skipped.
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) partial += path[i];
  }
  // EEXIST above may also mean a plain file, so this check decides.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DataDirectory() {
  std::string dir = DataDirectoryPath();
  MakeDirectories(dir);
  return dir;
}

std::string DataDirectoryPath() {
  return XdgBase("XDG_DATA_HOME", "/.local/share") + Program().FileName + "/";
}

std::string SettingsDirectory() { return AppDirectory(ConfigHome()); }

std::string ConfigHome() { return XdgBase("XDG_CONFIG_HOME", "/.config"); }

std::string ProgramFilePath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
    // counts as cut and is doubled.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform

/*
 * Manages a log-on entry whose file name comes from the caller and whose displayed texts come from
 * the program's identity. The path passes through argument quoting and then string escaping before
 * the entry is committed as a replacement file.
 */
#include "platform/core/autostart.h"

#include <errno.h>
#include <unistd.h>

#include <string_view>

#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/core/paths.h"

namespace platform {

std::string AutostartEntryPath(const std::string& name) {
  return ConfigHome() + "autostart/" + name + ".desktop";
}

std::string DesktopExecArgument(const std::string& argument) {
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string out;
  // Quoting is decided once for the whole argument, because the backslash escapes below apply only
  // inside quotes.
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
  if (quote) out += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    // Doubling is independent of quoting, as a single percent sign starts a field code in Exec:
    // 50% becomes 50%%.
    if (c == '%') out += '%';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

std::string DesktopStringValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool WriteAutostartEntry(const std::string& programPath, const std::string& name) {
  if (programPath.empty() || !IsValidUtf8(programPath) ||
      programPath.find('\0') != std::string::npos) {
    return false;
  }
  const std::string path = AutostartEntryPath(name);
  if (!MakeDirectories(ConfigHome() + "autostart")) return false;
  // The Exec value is escaped inside out, since a reader undoes the string escaping first. The
  // path /a$b is quoted as "/a\$b" and then stored as "/a\\$b".
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" +
      DesktopStringValue(Program().Name) +
      "\n"
      "Comment=" +
      DesktopStringValue(Program().Summary) +
      "\n"
      "Exec=" +
      DesktopStringValue(DesktopExecArgument(programPath)) +
      "\n"
      "Terminal=false\n";
  ReplacementFile file(path, 0600);
  file.Write(entry.data(), entry.size());
  return file.Commit() == FileStatus::Ok;
}

bool RemoveAutostartEntry(const std::string& name) {
  const std::string path = AutostartEntryPath(name);
  // A missing file, or a path component that is not a directory, means there is no entry left to
  // remove.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace platform

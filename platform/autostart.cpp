/*
 * Creates and removes a desktop entry under the autostart directory of the user's configuration.
 * Writing first checks the program path, then creates the directory, escapes the path in two
 * layers and commits the finished text through a replacement file. Removal counts an entry that
 * does not exist as success.
 */
#include "platform/autostart.h"

#include <errno.h>
#include <unistd.h>

#include <string_view>

#include "platform/file.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Decodes one sequence per round: the lead byte gives the length and the first bits, and each
// following byte adds six more.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b < 0x80) {
      length = 1;
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before its missing bytes are
    // read.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // For C3 A9 the lead byte leaves 3, and (3 << 6) | 0x29 gives 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length. C0 AF decodes to 0x2F, below the 0x80 that two
    // bytes must reach, and is refused.
    if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string AutostartEntryPath() { return ConfigHome() + "autostart/deroziri.desktop"; }

std::string DesktopExecArgument(const std::string& argument) {
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string out;
  // An empty argument is quoted too, since it would otherwise vanish from the command line.
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
  if (quote) out += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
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

bool WriteAutostartEntry(const std::string& programPath) {
  // A zero byte is valid UTF-8, so it needs its own test.
  if (programPath.empty() || !IsValidUtf8(programPath) ||
      programPath.find('\0') != std::string::npos) {
    return false;
  }
  const std::string path = AutostartEntryPath();
  if (!MakeDirectories(ConfigHome() + "autostart")) return false;
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Deroziri\n"
      "Comment=Uhr im Symbol und Terminplaner\n"
      "Exec=" +
      DesktopStringValue(DesktopExecArgument(programPath)) +
      "\n"
      "Terminal=false\n";
  ReplacementFile file(path, 0600);
  file.Write(entry.data(), entry.size());
  // Commit's status is the only result looked at, so it decides the return value for the write as
  // well.
  return file.Commit() == FileStatus::Ok;
}

bool RemoveAutostartEntry() {
  const std::string path = AutostartEntryPath();
  return ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace platform

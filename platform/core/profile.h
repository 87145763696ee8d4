#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Profile files in the old initialisation-file syntax, read and written by
// our own code: lines "[section]" and "key=value", ';' starts a comment
// line. All texts are Windows-1252 bytes.
//
// - Sections and keys are found without regard to case (AnsiUpper), the first
//   match wins; blanks around names (in the file and in the call) and around
//   values are dropped.
// - A write keeps every other line as it was, and the existing spelling of the
//   section and key it changes; a missing key goes at the end of its section
//   (after its last line that is not blank), a missing section at the end of
//   the file.
// - CR LF and LF both end a line. A new file is written with LF; a rewrite
//   uses the style of the file's first line for the lines it adds.
// - A missing file reads as empty and is created (mode 0600) by the first
//   write. A file that exists but cannot be read is never rewritten, so its
//   lines cannot be lost. Only a regular file can be read: a FIFO, a device or
//   a directory in the file's place cannot, and is never waited for; neither
//   can a file beyond MaxProfileFileSize (damaged), which is not even read.

// Far beyond any settings file or WIN.INI (the old system's limit was 64 kB).
inline constexpr std::size_t MaxProfileFileSize = 1024 * 1024;

// While one lives, each profile file is read once for all reads (again
// whenever it changed, a write of our own included), so that a batch of reads
// such as the start-up's scans the file once.
class ProfileReadBatch {
 public:
  ProfileReadBatch();
  ~ProfileReadBatch();
  ProfileReadBatch(const ProfileReadBatch&) = delete;
  ProfileReadBatch& operator=(const ProfileReadBatch&) = delete;
};

// Where a profile file lives: a bare name (no '/') in SettingsDirectory(),
// a name with a '/' as it is.
std::string ProfileFilePath(const std::string& fileName);

// SettingsDirectory() + "WIN.INI".
std::string WinIniPath();

// The value of `key` in `section`, or `defaultValue` when the key is missing
// (a key that is present with an empty value gives ""). The result is cut to
// bufferSize - 1 bytes, as it would fill a buffer of that size with its
// terminating zero, and ends before a NUL byte of the file.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);

// Sets `key` in `section` to `value`. False when the file could not be read
// or replaced, or when a name or the value cannot be stored in one line
// (CR, LF or NUL in any of them, '=' in the key, ']' in the section, an empty
// section or key, a key starting with '[' or ';'). A write that would not
// change the file's bytes leaves the file alone and is true.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

// The reader and the writer on a file's bytes in memory (the functions above
// use them; the fuzzer tests them). ProfileBytesWithValue gives the file's
// new bytes, or nothing when the write is refused as above.
std::string ProfileStringFromBytes(std::string_view bytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize);
std::optional<std::string> ProfileBytesWithValue(std::string_view bytes, std::string_view section,
                                                 std::string_view key, std::string_view value);

// The same for WIN.INI.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform

#include "platform/core/profile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/paths.h"
#include "platform/core/textcase.h"

namespace platform {
namespace {

enum class ReadResult { Ok, Missing, Unreadable };

// The identity of a file's present contents as far as stat tells: a rename
// over it changes the inode, a write the size or the times.
struct FileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  static FileStamp Of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  bool operator==(const FileStamp& o) const {
    return Device == o.Device && Inode == o.Inode && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
           Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
  }
};

// Files read while a ProfileReadBatch lives, each with what stat said of it
// just before it was read.
struct CachedFile {
  std::string Path;
  bool Exists = false;
  FileStamp Stamp{};
  ReadResult Result = ReadResult::Missing;
  std::string Bytes{};
};
int batchDepth = 0;
std::vector<CachedFile> cache;

// Reads the whole file, or says why not. Anything but a regular file is
// unreadable, a FIFO included, and the open does not wait for its writer; a
// file beyond MaxProfileFileSize is unreadable (damaged) and is not read.
ReadResult ReadFileOnce(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Unreadable;
  }
  ReadResult result = ReadResult::Ok;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > static_cast<off_t>(MaxProfileFileSize)) {
    result = ReadResult::Unreadable;
  } else {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > MaxProfileFileSize) {
        result = ReadResult::Unreadable;  // also a file grown past the limit meanwhile
        break;
      }
      if (n == 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (result != ReadResult::Ok) bytes.clear();
  return result;
}

// The file's bytes; inside a batch from the cache while stat finds the file
// as it was.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return ReadResult::Unreadable;
  if (batchDepth == 0) return ReadFileOnce(path, bytes);
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  const FileStamp stamp = exists ? FileStamp::Of(st) : FileStamp{};
  auto cached =
      std::find_if(cache.begin(), cache.end(), [&](const CachedFile& c) { return c.Path == path; });
  if (cached == cache.end() || cached->Exists != exists || !(cached->Stamp == stamp)) {
    if (cached == cache.end()) cached = cache.insert(cache.end(), CachedFile{.Path = path});
    cached->Exists = exists;
    cached->Stamp = stamp;
    cached->Result = ReadFileOnce(path, cached->Bytes);
  }
  bytes = cached->Bytes;
  return cached->Result;
}

struct Line {
  std::string Text;    // without its line end
  std::string Ending;  // "\r\n", "\n", or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back({bytes.substr(start), ""});
      break;
    }
    const bool crlf = lf > start && bytes[lf - 1] == '\r';
    const std::size_t end = crlf ? lf - 1 : lf;
    lines.push_back({bytes.substr(start, end - start), crlf ? "\r\n" : "\n"});
    start = lf + 1;
  }
  return lines;
}

// A stray CR (a last line "x=1\r" without its LF) counts as a blank too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "[name]" with blanks allowed around the line and the name; a header
// without its ']' runs to the end of the line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.find(']');
  if (close != std::string_view::npos) line = line.substr(0, close);
  return Trim(line);
}

struct KeyLine {
  std::string_view Key;
  std::string_view Value;
  std::size_t Equals;  // position of the '=' in the line
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), equals};
}

bool IsSection(const Line& line, std::string_view section) {
  const auto name = SectionName(line.Text);
  return name && EqualIgnoringCase(*name, section);
}

bool IsHeader(const Line& line) { return SectionName(line.Text).has_value(); }

std::string CutForBuffer(std::string_view text, std::size_t bufferSize) {
  text = text.substr(0, text.find('\0'));
  if (bufferSize == 0) return {};
  return std::string(text.substr(0, bufferSize - 1));
}

bool FitsOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

ProfileReadBatch::ProfileReadBatch() { ++batchDepth; }

ProfileReadBatch::~ProfileReadBatch() {
  if (--batchDepth == 0) cache.clear();
}

std::string ProfileFilePath(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) return fileName;
  return SettingsDirectory() + fileName;
}

std::string WinIniPath() { return SettingsDirectory() + "WIN.INI"; }

std::string ProfileStringFromBytes(std::string_view bytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize) {
  section = Trim(section);
  key = Trim(key);
  // Line by line without copying: a batch of reads scans the same bytes.
  bool inSection = false;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    const std::string_view text = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    if (const auto name = SectionName(text)) {
      inSection = EqualIgnoringCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    const auto entry = ParseKeyLine(text);
    if (entry && EqualIgnoringCase(entry->Key, key)) return CutForBuffer(entry->Value, bufferSize);
  }
  return CutForBuffer(defaultValue, bufferSize);
}

std::optional<std::string> ProfileBytesWithValue(std::string_view old, std::string_view section,
                                                 std::string_view key, std::string_view value) {
  // The file's names are read without their blanks, so they are matched so.
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty() || !FitsOneLine(section) || !FitsOneLine(key) ||
      !FitsOneLine(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';') {
    return std::nullopt;
  }
  std::vector<Line> lines = SplitLines(std::string(old));
  const std::string style = (!lines.empty() && lines.front().Ending == "\r\n") ? "\r\n" : "\n";
  const std::string newEntry = std::string(key) + "=" + std::string(value);
  auto insertAfter = [&](std::size_t index, std::string text) {
    if (lines[index].Ending.empty()) lines[index].Ending = style;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                 Line{std::move(text), style});
  };

  std::size_t header = 0;
  while (header < lines.size() && !IsSection(lines[header], section)) ++header;
  if (header < lines.size()) {
    // A new key goes after the section's last line that is not blank, so
    // that the blank lines before the next section stay where they are.
    std::size_t last = header;
    bool replaced = false;
    for (std::size_t i = header + 1; i < lines.size() && !IsHeader(lines[i]); ++i) {
      if (!Trim(lines[i].Text).empty()) last = i;
      const auto entry = ParseKeyLine(lines[i].Text);
      if (entry && EqualIgnoringCase(entry->Key, key)) {
        // The key keeps its spelling and the blanks the user put before '='.
        lines[i].Text = lines[i].Text.substr(0, entry->Equals + 1) + std::string(value);
        replaced = true;
        break;
      }
    }
    if (!replaced) insertAfter(last, newEntry);
  } else {
    if (!lines.empty() && !Trim(lines.back().Text).empty()) {
      insertAfter(lines.size() - 1, "");
    }
    if (lines.empty()) {
      lines.push_back({"[" + std::string(section) + "]", style});
    } else {
      insertAfter(lines.size() - 1, "[" + std::string(section) + "]");
    }
    insertAfter(lines.size() - 1, newEntry);
  }

  std::string bytes;
  bytes.reserve(old.size() + newEntry.size() + section.size() + 8);
  for (const Line& line : lines) bytes += line.Text + line.Ending;
  return bytes;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
  std::string bytes;
  if (ReadWholeFile(ProfileFilePath(fileName), bytes) != ReadResult::Ok) bytes.clear();
  return ProfileStringFromBytes(bytes, section, key, defaultValue, bufferSize);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName) {
  const std::string path = ProfileFilePath(fileName);
  std::string old;
  if (path.empty() || ReadWholeFile(path, old) == ReadResult::Unreadable) return false;
  const std::optional<std::string> bytes = ProfileBytesWithValue(old, section, key, value);
  if (!bytes) return false;
  if (*bytes == old && FileExists(path)) return true;

  ReplacementFile file(path, 0600);
  file.Write(bytes->data(), bytes->size());
  return file.Commit() == FileStatus::Ok;
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize) {
  return GetPrivateProfileString(section, key, defaultValue, bufferSize, WinIniPath());
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return WritePrivateProfileString(section, key, value, WinIniPath());
}

}  // namespace platform

#include "app/autostart.h"

#include <limits>

#include "platform/core/autostart.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/core/textcase.h"

namespace app {
namespace {

// The old load line fit 254 characters; ours is read whole.
constexpr std::size_t kWholeValue = std::numeric_limits<std::size_t>::max();

// The load line's words. Blanks separate them, as SplitWords does, except
// that a word starting with '"' runs to the next '"' that ends a word: the
// program's own path is written so when it holds a blank, and must come back
// as one word, or each save would leave a piece of it behind.
std::vector<std::string> SplitLoadLine(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (text[i] == '"') {
      std::size_t close = i + 1;
      for (;;) {
        close = text.find('"', close);
        if (close == std::string_view::npos || close + 1 == text.size() || text[close + 1] == ' ') {
          break;
        }
        ++close;
      }
      end = close == std::string_view::npos ? text.size() : close + 1;
    }
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string WithoutQuotes(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c != '"') out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string ShortNamePart(std::string_view path) {
  std::string name = platform::FileNamePart(std::string(path));
  name = name.substr(0, name.find('.'));
  return name.substr(0, 8);
}

void UpdateAutostartEntry(bool autostart, const std::string& programPath) {
  const std::string load = platform::GetProfileString("windows", "load", "", kWholeValue);
  // The load line is Windows-1252 like every profile text; the path the
  // system gives is UTF-8.
  const std::string ownPath = platform::Utf8ToCp1252(programPath);
  const std::string ownName = ShortNamePart(ownPath);

  std::string line;
  for (const std::string& word : SplitLoadLine(load)) {
    // Without a name of our own nothing is ours; "C:\" must not count as us.
    if (!ownName.empty() &&
        platform::EqualIgnoringCase(ShortNamePart(WithoutQuotes(word)), ownName)) {
      continue;
    }
    line += word + ' ';
  }
  if (autostart && !ownName.empty()) {
    line += ownPath.find(' ') != std::string::npos ? '"' + ownPath + '"' : ownPath;
    line += ' ';
  }
  platform::WriteProfileString("WINDOWS", "LOAD", line);

  // The desktop entry is named like the program's files.
  const std::string entryName = ShortNamePart(programPath);
  if (entryName.empty()) return;
  if (autostart) {
    platform::WriteAutostartEntry(programPath, entryName);
  } else {
    platform::RemoveAutostartEntry(entryName);
  }
}

}  // namespace app

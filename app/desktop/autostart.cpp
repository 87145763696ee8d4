#include "app/desktop/autostart.h"

#include <limits>

#include "platform/core/autostart.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/core/textcase.h"

namespace app {
namespace {

// The old load line fit 254 characters; ours is read whole.
constexpr std::size_t kWholeValue = std::numeric_limits<std::size_t>::max();

std::string WithoutQuotes(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c != '"') out += c;
  }
  return out;
}

}  // namespace

void UpdateAutostartEntry(bool autostart, const std::string& programPath) {
  const std::string load = platform::GetProfileString("windows", "load", "", kWholeValue);
  // The load line is Windows-1252 like every profile text; the path the
  // system gives is UTF-8.
  const std::string ownPath = platform::Utf8ToCp1252(programPath);
  const std::string ownName = platform::ShortNamePart(ownPath);

  std::string line;
  for (const std::string& word : platform::SplitWords(load, true)) {
    // Without a name of our own nothing is ours; "C:\" must not count as us.
    if (!ownName.empty() &&
        platform::EqualIgnoringCase(platform::ShortNamePart(WithoutQuotes(word)), ownName)) {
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
  const std::string entryName = platform::ShortNamePart(programPath);
  if (entryName.empty()) return;
  if (autostart) {
    platform::WriteAutostartEntry(programPath, entryName);
  } else {
    platform::RemoveAutostartEntry(entryName);
  }
}

}  // namespace app

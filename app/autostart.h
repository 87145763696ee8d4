#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The words of `text`, split at blanks (only ' '); runs of blanks and blanks
// at either end make no empty words. The number of words and their lengths
// are not limited.
std::vector<std::string> SplitWords(std::string_view text);

// The name part of a path as the program names its files: what follows the
// last '/' or '\' (else the last ':'), up to the first dot, at most 8 bytes.
std::string ShortNamePart(std::string_view path);

// Rewrites the WIN.INI load line: every earlier entry of this program (a word
// with the same short name part, in any letter case) is removed, and with
// `autostart` on the full path `programPath` is appended. The desktop's
// autostart entry of this program (named like its files) is written or
// removed to match.
void UpdateAutostartEntry(bool autostart, const std::string& programPath);

}  // namespace app

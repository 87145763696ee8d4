#pragma once

#include <string>

namespace app {

// Rewrites the WIN.INI load line: every earlier entry of this program (a word
// with the same short name part, in any letter case) is removed, and with
// `autostart` on the full path `programPath` is appended. The desktop's
// autostart entry of this program (named like its files) is written or
// removed to match.
void UpdateAutostartEntry(bool autostart, const std::string& programPath);

}  // namespace app

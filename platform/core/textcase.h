#pragma once

#include <string_view>

namespace platform {

// Upper case of one Windows-1252 byte as the old system's AnsiUpper made it:
// ASCII letters, the accented letters 0xE0..0xFE (but not the division sign
// 0xF7), and the pairs š/Š, œ/Œ, ž/Ž, ÿ/Ÿ. 'ß' has no upper-case byte.
char AnsiUpper(char c);

// Compares two Windows-1252 texts without regard to letter case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform

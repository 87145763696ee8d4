#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts inside the program and in its files are Windows-1252 bytes; these
// convert at the edges (widgets, file names for the OS, launched programs).
std::string Cp1252ToUtf8(std::string_view text);

// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view text);

// Strict UTF-8: no overlong forms, surrogates or values beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace platform

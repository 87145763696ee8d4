#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts inside the program and in its files are Windows-1252 bytes; these
// convert at the edges (widgets, file names for the OS, launched programs).
std::string Cp1252ToUtf8(std::string_view text);

// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view text);

// Whether Windows-1252 holds the character (as its own byte, not as '?').
bool InCp1252(char32_t c);

// The characters of `utf8` that Windows-1252 cannot hold, each once, in the
// order they first appear; a malformed byte counts as U+FFFD.
std::u32string UnstorableCharacters(std::string_view utf8);

std::string Utf8Of(char32_t c);

// A text the user enters on one line: a line break (CR LF, CR or LF) and a
// tab become one blank; every other control character (below 0x20, 0x7F and
// 0x80..0x9F) is left out.
std::string OneLineUtf8(std::string_view utf8);
std::string OneLineCp1252(std::string_view cp1252);

// Strict UTF-8: no overlong forms, surrogates or values beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace platform

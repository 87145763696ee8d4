#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the files, the dialogs and the command line. Texts
// are bytes; none of these looks at their encoding.
namespace platform {

// The name part of a path: what follows the last '/' or '\', else what
// follows the last ':', else the whole text.
std::string FileNamePart(std::string_view path);

// The name part as the program names its files: up to the first dot, at
// most 8 bytes.
std::string ShortNamePart(std::string_view path);

// The words of `text`, split at blanks (only ' '); runs of blanks and blanks
// at either end make no empty words. The number of words and their lengths
// are not limited. With `quotes`, a word starting with '"' runs to the next
// '"' that ends a word, blanks and all.
std::vector<std::string> SplitWords(std::string_view text, bool quotes = false);

// Reads a whole number as the number fields take it: leading blanks, an
// optional "+" or "-", then decimal digits or "$" and hexadecimal digits
// (either case), and nothing after them. Empty, a sign alone, any other
// character (a trailing blank too) or a value outside the signed 32-bit range
// give nothing.
std::optional<int32_t> ReadNumber(std::string_view text);

// Copies `text` up to its first zero byte, at most size - 1 bytes, into the
// field `dest` of `size` bytes and fills the rest of it with zeros.
void CopyText(char* dest, std::size_t size, std::string_view text);
template <std::size_t N>
void CopyText(char (&dest)[N], std::string_view text) {
  CopyText(dest, N, text);
}

// A record field's text: up to its terminating zero, at most its size - 1
// bytes (a field read from a file has its zero there).
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, std::find(field, field + N - 1, '\0'));
}

}  // namespace platform

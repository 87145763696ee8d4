/*
 * Takes paths, command lines and number fields apart and fills fixed-size character fields, with
 * no state shared between calls. Short names are cut from the result of the path split, so both
 * agree on where the directories end. Text that is no number comes back as nullopt, so a caller
 * can tell it from a typed 0.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::string FileNamePart(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string_view::npos) cut = path.find_last_of(':');
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The directories go first, so their dots do not count: "C:\V1.2\PROGRAMME.EXE" gives "PROGRAMM".
// A name such as ".conf" gives an empty text.
std::string ShortNamePart(std::string_view path) {
  std::string name = FileNamePart(path);
  name = name.substr(0, name.find('.'));
  return name.substr(0, 8);
}

std::vector<std::string> SplitWords(std::string_view text, bool quotes) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (quotes && text[i] == '"') {
      std::size_t close = i + 1;
      for (;;) {
        // A quote followed by anything but a blank or the end stays inside the word: "a b"c d" is
        // one word, its quote marks kept. Without a closing quote the word takes the rest of the
        // text.
        close = text.find('"', close);
        if (close == std::string_view::npos || close + 1 == text.size() || text[close + 1] == ' ')
          break;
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

std::optional<int32_t> ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // The magnitude in 64 bits; past 2^31 it can only be out of range.
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the product cannot overflow 64 bits. 2147483648 still passes,
    // because a minus sign makes it valid; without one it is refused below.
    if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

void CopyText(char* dest, std::size_t size, std::string_view text) {
  if (size == 0) return;
  const std::size_t n = std::min(text.substr(0, text.find('\0')).size(), size - 1);
  std::memcpy(dest, text.data(), n);
  std::memset(dest + n, 0, size - n);
}

}  // namespace platform

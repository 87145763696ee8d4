/*
 * Converts text between Windows-1252 bytes and UTF-8, one code point at a time, and reduces text
 * to a single line. UTF-8 is read through cp1252::DecodeUtf8, whose length of 0 marks malformed
 * input; each caller decides what that means: a '?', a U+FFFD or a refusal.
 */
#include "platform/core/codepage.h"

#include <cstdint>

#include "platform/core/cp1252literal.h"

namespace platform {
namespace {

// Expects a code point up to U+10FFFF. U+20AC takes the third branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char EncodeCp1252(char32_t c) {
  const int b = cp1252::Byte(c);
  return b < 0 ? '?' : static_cast<char>(b);
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char b : text) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b < 0xA0) {
      // Only 0x80 to 0x9F need the table; from 0xA0 on the byte is the code point itself, so 0xE4
      // becomes C3 A4.
      AppendUtf8(out, cp1252::kHigh[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const size_t length = cp1252::DecodeUtf8(text, i, c);
    if (length == 0) {
      // One '?' for each malformed byte, then decoding resumes at the very next one, so a valid
      // character after it is kept.
      out += '?';
      ++i;
      continue;
    }
    out += EncodeCp1252(c);
    i += length;
  }
  return out;
}

bool InCp1252(char32_t c) { return cp1252::Byte(c) >= 0; }

// Lists each character once, in the order of first appearance.
std::u32string UnstorableCharacters(std::string_view utf8) {
  std::u32string found;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    size_t length = cp1252::DecodeUtf8(utf8, i, c);
    if (length == 0) {
      c = 0xFFFD;
      // Without a step of one byte the loop would stand still here.
      length = 1;
    }
    if (!InCp1252(c) && found.find(c) == std::u32string::npos) found += c;
    i += length;
  }
  return found;
}

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

// Control characters are ASCII or two-byte sequences (C1) in UTF-8, so the
// rule works on bytes and leaves every other sequence, malformed ones too,
// as it is.
std::string OneLineUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == '\r' || b == '\n' || b == '\t') {
      out += ' ';
      // CR LF counts as one line end: "a\r\nb" gives "a b".
      if (b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else if (b == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // Skips the second byte, the loop the first. C2 A0, the no-break space, lies outside the
      // range and is kept.
      ++i;
    } else if (b >= 0x20 && b != 0x7F) {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Goes through UTF-8 because 0x80 to 0x9F hold printable characters in Windows-1252: 0x85, the
// ellipsis, becomes E2 80 A6 and is not taken for a control character.
std::string OneLineCp1252(std::string_view cp1252) {
  return Utf8ToCp1252(OneLineUtf8(Cp1252ToUtf8(cp1252)));
}

// An empty text is valid.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const size_t length = cp1252::DecodeUtf8(text, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace platform

/*
 * Converts text between Windows-1252 and UTF-8 and applies the one-line and validity rules to it.
 * Everything that reads UTF-8 by character goes through one strict decoder, whose result of 0 each
 * caller turns into its own answer: a question mark, U+FFFD or a plain refusal. One table serves
 * both directions for the bytes 0x80 to 0x9F, looked up by index when decoding and searched when
 * encoding.
 */
#include "platform/core/codepage.h"

#include <cstdint>

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252. The five unassigned bytes map to the C1 control
// of the same value, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the shortest form by value and does not check for surrogates or an upper limit. U+20AC
// takes three bytes: E2 82 AC.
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

// The byte of `c`, or -1 where Windows-1252 has none.
int Cp1252Byte(char32_t c) {
  // U+0080 to U+009F are left to the table, since most of those bytes stand for other characters:
  // U+20AC is found at index 0 and gives 0x80, while U+0080 itself is not found and gives -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return -1;
}

char EncodeCp1252(char32_t c) {
  const int b = Cp1252Byte(c);
  return b < 0 ? '?' : static_cast<char>(b);
}

// Decodes the character at text[i]; 0 for a malformed, cut, overlong or
// surrogate sequence or a value beyond U+10FFFF.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  if (b < 0x80) {
    length = 1;
    c = b;
  } else if ((b & 0xE0) == 0xC0) {
    length = 2;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    c = b & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the following bytes without a bounds check of its own.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes to 0, which is
  // below 0x80, so it is refused as overlong.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char b : text) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b < 0xA0) {
      AppendUtf8(out, kHigh[b - 0x80]);
    } else {
      // From 0xA0 up the byte equals its code point, so no table is needed.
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
    const size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      out += '?';
      // Only one byte is skipped, so decoding resumes at the next one and a cut E2 82 at the end
      // gives two question marks.
      ++i;
      continue;
    }
    out += EncodeCp1252(c);
    i += length;
  }
  return out;
}

bool InCp1252(char32_t c) { return Cp1252Byte(c) >= 0; }

std::u32string UnstorableCharacters(std::string_view utf8) {
  std::u32string found;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    size_t length = DecodeUtf8(utf8, i, c);
    if (length == 0) {
      // A length of 1 keeps the loop moving, and U+FFFD has no Windows-1252 byte, so malformed
      // input is always reported, though only once.
      c = 0xFFFD;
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
      // Steps over the LF of a CR LF pair, so the pair gives one blank; LF followed by CR gives
      // two.
      if (b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else if (b == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // Drops both bytes of a C1 control: this skips the second and the loop skips C2. C2 A0 lies
      // outside the range and is copied as it is.
      ++i;
    } else if (b >= 0x20 && b != 0x7F) {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string OneLineCp1252(std::string_view cp1252) {
  // Going through UTF-8 keeps printable bytes such as 0x80, the euro sign, apart from real C1
  // controls: 0x81 becomes U+0081 and is dropped.
  return Utf8ToCp1252(OneLineUtf8(Cp1252ToUtf8(cp1252)));
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const size_t length = DecodeUtf8(text, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace platform

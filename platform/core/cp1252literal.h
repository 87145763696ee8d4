#pragma once
// German texts are written in UTF-8 in the source; the program, its files and
// its dialogs hold Windows-1252 bytes. These literals convert at compile time:
//   "Übernehmen"_cp        const char*, null-terminated, static storage
//   "Übernehmen"_cp_sv     std::string_view
//   "Übernehmen"_cp_array  const char (&)[N], for constants sized like a char
//                          array (sizeof, std::size):
//                          inline constexpr const auto& kX = "..."_cp_array;
// A character Windows-1252 cannot hold, or malformed UTF-8, does not compile:
// the error names NotInWindows1252 or MalformedUtf8.
#include <cstddef>
#include <string_view>

namespace platform {

namespace cp1252 {

// 0x80..0x9F of Windows-1252. The five unassigned bytes map to the C1 control
// of the same value, so every byte survives a round trip.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of `c`, or -1 where Windows-1252 has none.
constexpr int Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return -1;
}

// The smallest character of a sequence of each length (below: overlong).
inline constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};

// Decodes the character at text[i] into c and gives its length; 0 for a
// malformed, cut, overlong or surrogate sequence or a value beyond U+10FFFF.
constexpr std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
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
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace cp1252

namespace cp1252_literal {

// Called only where a literal is wrong: not constexpr, so compiling stops there.
void NotInWindows1252();
void MalformedUtf8();

// A string literal's bytes as a template argument (N counts the final null).
template <std::size_t N>
struct Utf8 {
  char bytes[N]{};
  consteval Utf8(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  consteval std::string_view view() const { return {bytes, N - 1}; }
};

// The byte of the character at text[i]; i moves past it.
consteval char Next(std::string_view text, std::size_t& i) {
  char32_t c = 0;
  const std::size_t length = cp1252::DecodeUtf8(text, i, c);
  if (length == 0) MalformedUtf8();
  i += length;
  const int b = cp1252::Byte(c);
  if (b < 0) NotInWindows1252();
  return static_cast<char>(b);
}

template <Utf8 s>
consteval std::size_t Length() {
  std::size_t length = 0;
  for (std::size_t i = 0; i < s.view().size(); ++length) Next(s.view(), i);
  return length;
}

template <std::size_t N>
struct Bytes {
  char text[N]{};
};

template <Utf8 s>
consteval Bytes<Length<s>() + 1> Convert() {
  Bytes<Length<s>() + 1> out;
  std::size_t o = 0;
  for (std::size_t i = 0; i < s.view().size();) out.text[o++] = Next(s.view(), i);
  return out;
}

// One object per text, so that every use of a literal shares its bytes.
template <Utf8 s>
inline constexpr auto kBytes = Convert<s>();

}  // namespace cp1252_literal
}  // namespace platform

// At global scope, so that a file that includes this header writes the
// suffixes as it writes any string literal.
template <platform::cp1252_literal::Utf8 s>
consteval const char* operator""_cp() {
  return platform::cp1252_literal::kBytes<s>.text;
}
template <platform::cp1252_literal::Utf8 s>
consteval std::string_view operator""_cp_sv() {
  return {platform::cp1252_literal::kBytes<s>.text,
          sizeof(platform::cp1252_literal::kBytes<s>.text) - 1};
}
template <platform::cp1252_literal::Utf8 s>
consteval const auto& operator""_cp_array() {
  return platform::cp1252_literal::kBytes<s>.text;
}

/*
 * Checks the conversion between code page 1252 and UTF-8 in both directions, with known pairs, a
 * round trip over the byte values and input that has no counterpart.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* Name;
  std::string Ansi;
  std::string Utf8;
};

TEST(Codepage, ConvertsBothWays) {
  const Case cases[] = {
      {"ascii", "NOTEPAD.EXE", "NOTEPAD.EXE"},
      {"umlauts", "Gr\xFCn St\xE4rke \xDF", "Grün Stärke ß"},
      {"euro and quotes", "\x80 \x84x\x93", "€ „x“"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Cp1252ToUtf8(c.Ansi), c.Utf8) << c.Name;
    EXPECT_EQ(platform::Utf8ToCp1252(c.Utf8), c.Ansi) << c.Name;
  }
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Zero is left out. The bytes to which the code page assigns no character are included and must
  // come back unchanged too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(platform::Utf8ToCp1252("a\xD0\x96z"), "a?z");          // Cyrillic Zhe
  // A whole four-byte sequence gives one question mark, not four.
  EXPECT_EQ(platform::Utf8ToCp1252("a\xF0\x9F\x98\x80z"), "a?z");  // emoji
  EXPECT_EQ(platform::Utf8ToCp1252("a\xC3"), "a?");                // cut sequence
  EXPECT_EQ(platform::Utf8ToCp1252("\xFF"), "?");
}

}  // namespace

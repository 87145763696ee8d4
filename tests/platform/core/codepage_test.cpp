/*
 * Checks the conversions between UTF-8 and Windows-1252 and the helpers that prepare typed text
 * for storage in that code page. Conversion never fails: what has no place in the target becomes a
 * question mark. Text can therefore be examined beforehand, with one function naming the
 * characters that would be lost and another reducing the text to a single line. Non-ASCII input is
 * mostly written as byte escapes, so the encoding under test is visible.
 */
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

namespace {

// The same text twice: Ansi holds Windows-1252 bytes, Utf8 the UTF-8 form. In the euro case the
// single byte 80 stands against the three bytes E2 82 AC.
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
  // Starts at 1, so 255 bytes are tried and zero is left out. The five bytes without a character
  // in Windows-1252 (81, 8D, 8F, 90, 9D) are included and must come back unchanged.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

// One question mark replaces a whole character, not each of its bytes: the emoji's four bytes give
// a single one. A sequence cut off by the end of the text also counts as one.
TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(platform::Utf8ToCp1252("a\xD0\x96z"), "a?z");          // Cyrillic Zhe
  EXPECT_EQ(platform::Utf8ToCp1252("a\xF0\x9F\x98\x80z"), "a?z");  // emoji
  EXPECT_EQ(platform::Utf8ToCp1252("a\xC3"), "a?");                // cut sequence
  EXPECT_EQ(platform::Utf8ToCp1252("\xFF"), "?");
}

// The one-line rule, on what arrives in an edit (UTF-8) and in an entry
// (Windows-1252): a line break is one blank, controls go, the rest stays.
TEST(Codepage, OneLineTurnsBreaksIntoBlanksAndDropsControls) {
  // CR LF counts as one break in that order only. Of an escape sequence just the ESC byte goes, so
  // its printable rest \"[0m\" stays. Some literals are split because a hex escape would otherwise
  // take a following letter such as b as another digit.
  const struct {
    const char* Name;
    std::string Text;
    std::string Line;
  } cases[] = {
      {"CR LF", "echo eins\r\necho zwei", "echo eins echo zwei"},
      {"LF", "a\nb", "a b"},
      {"CR", "a\rb", "a b"},
      {"LF CR is two breaks", "a\n\rb", "a  b"},
      {"two CR LF", "a\r\n\r\nb", "a  b"},
      {"tab", "a\tb", "a b"},
      {"trailing break", "a\r\n", "a "},
      {"bell, escape, DEL",
       "a\x07"
       "b\x1B[0m\x7F",
       "ab[0m"},
      {"NUL inside", std::string("a\0b", 3), "ab"},
      {"plain", "Zahnarzt um 14 Uhr", "Zahnarzt um 14 Uhr"},
  };
  // The texts are pure ASCII, which is the same in both encodings, so one expected line serves
  // both functions.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::OneLineUtf8(c.Text), c.Line) << c.Name;
    EXPECT_EQ(platform::OneLineCp1252(c.Text), c.Line) << c.Name;
  }
  // C1 controls go; the printable characters of 0x80..0x9F stay.
  EXPECT_EQ(platform::OneLineUtf8("a\xC2\x85"
                                  "b \xC2\x9F\xE2\x82\xAC \xC3\xA4"),
            "ab \xE2\x82\xAC \xC3\xA4");
  // Here the same range has to be judged by byte: 80, 84 and 93 are the euro sign and quotation
  // marks and stay, while 81, 8D, 8F, 90 and 9D go.
  EXPECT_EQ(platform::OneLineCp1252("\x80\x81\x84\x8D\x8F\x90\x93\x9D\xE4"), "\x80\x84\x93\xE4");
  // Characters beyond Windows-1252 are no controls: they stay for the check.
  EXPECT_EQ(platform::OneLineUtf8("\xE2\x9C\x93 \xE6\x97\xA5"), "\xE2\x9C\x93 \xE6\x97\xA5");
}

TEST(Codepage, NamesTheCharactersWindows1252CannotHold) {
  // The result lists characters in order of first appearance without repeats: the second check
  // mark adds nothing. A byte that is not valid UTF-8 is reported as U+FFFD.
  const struct {
    const char* Name;
    std::string Utf8;
    std::u32string Unstorable;
  } cases[] = {
      {"storable", "H\xC3\xA4kchen \xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C", U""},
      {"check mark and Japanese, each once",
       "H\xC3\xA4kchen \xE2\x9C\x93 und \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93 \xE2\x82\xAC",
       U"\u2713\u65E5\u672C"},
      {"emoji", "a\xF0\x9F\x98\x80", U"\U0001F600"},
      {"malformed byte",
       "a\xFF"
       "b",
       U"\uFFFD"},
      {"C1 control held as its byte", "\xC2\x81", U""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::UnstorableCharacters(c.Utf8), c.Unstorable) << c.Name;
  EXPECT_TRUE(platform::InCp1252(U'\u20AC'));
  EXPECT_FALSE(platform::InCp1252(U'\u2713'));
  // The helper turns one code point back into UTF-8, four bytes for one above U+FFFF and three for
  // the check mark.
  EXPECT_EQ(platform::Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(platform::Utf8Of(U'\u2713'), "\xE2\x9C\x93");
}

}  // namespace

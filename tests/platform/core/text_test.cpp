/*
 * Checks small text helpers: splitting a line into words, taking names out of paths, reading
 * numbers and filling fixed-size fields. They work on plain strings without files or shared state,
 * so each test is a table or a few direct calls. Paths are accepted with slashes, backslashes or a
 * drive's colon.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Only the space character separates. Tabs and commas stay inside a word, and a run of spaces
// yields no empty words.
TEST(SplitWords, SplitsAtBlanksOnly) {
  struct {
    std::string Text;
    std::vector<std::string> Words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"one", {"one"}},
      {"  a  b ", {"a", "b"}},
      {"a\tb,c d", {"a\tb,c", "d"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::SplitWords(c.Text), c.Words) << '"' << c.Text << '"';
}

TEST(SplitWords, KeepsLongWordsAndManyWordsWhole) {
  std::string text;
  std::vector<std::string> words;
  for (int i = 0; i < 30; ++i) {
    // Lengths run from 200 to 229 and the letters start again after z, so a cut, merged or lost
    // word shows in the comparison.
    words.push_back(std::string(200 + i, static_cast<char>('a' + i % 26)));
    text += words.back() + "  ";
  }
  EXPECT_EQ(platform::SplitWords(text), words);
}

TEST(ShortNamePart, TakesTheNameUpToTheDotAndAtMostEightBytes) {
  // The directory goes first, then the name ends at its first dot, then at eight bytes. So
  // \"/a.b/c.d.e\" gives \"c\": the dot in the directory has no effect, and \"DEROZIRI2\" loses
  // its ninth character. A path ending in a separator gives an empty name.
  struct {
    const char* Path;
    const char* Name;
  } cases[] = {
      {"D:\\X\\DEROZIRI.EXE", "DEROZIRI"},
      {"DEROZIRI2.EXE", "DEROZIRI"},
      {"E:\\DEROZIRI.PIF", "DEROZIRI"},
      {"deroziri", "deroziri"},
      {"/usr/bin/deroziri", "deroziri"},
      {"C:prog.exe", "prog"},
      {"/a.b/c.d.e", "c"},
      {"/dir/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ShortNamePart(c.Path), c.Name) << c.Path;
}

// The load line keeps a quoted path with blanks as one word.
TEST(SplitWords, QuotedWordsRunToTheirClosingQuote) {
  // A quote opens only at the start of a word and closes only before a space or the end of the
  // text. In the second case the quote before y is therefore part of the word. Without a closing
  // quote the word runs to the end. The quotes stay in the result.
  const struct {
    std::string Text;
    std::vector<std::string> Words;
  } cases[] = {
      {"a \"/opt/mein prog/deroziri\" b", {"a", "\"/opt/mein prog/deroziri\"", "b"}},
      {"\"x\"y z\" w", {"\"x\"y z\"", "w"}},
      {"\"offen bis zum Ende", {"\"offen bis zum Ende"}},
      {"kein\"zitat\" x", {"kein\"zitat\"", "x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SplitWords(c.Text, true), c.Words) << c.Text;
  }
  // Without the second argument quotes are ordinary characters, so the same text splits at its
  // space.
  EXPECT_EQ(platform::SplitWords("\"a b\""), (std::vector<std::string>{"\"a", "b\""}));
}

// Unlike ShortNamePart, this keeps the extension and the full length.
TEST(FileNamePart, FollowsTheLastSeparator) {
  EXPECT_EQ(platform::FileNamePart("D:\\WIN\\NOTEPAD.EXE"), "NOTEPAD.EXE");
  EXPECT_EQ(platform::FileNamePart("/usr/bin/xclock"), "xclock");
  EXPECT_EQ(platform::FileNamePart("C:prog.exe"), "prog.exe");
  EXPECT_EQ(platform::FileNamePart("xclock"), "xclock");
  EXPECT_EQ(platform::FileNamePart("/dir/"), "");
}

// An empty Value means that the text is refused, which keeps failure apart from a valid 0.
struct NumberCase {
  const char* Text;
  std::optional<int32_t> Value;
};

TEST(ReadNumber, ReadsAsTheNumberFieldsDo) {
  // Leading spaces, one sign and then $ for hexadecimal are allowed in that order; anything after
  // the digits is refused, even a space. The range is checked with the sign applied: -$80000000 is
  // the smallest value, while $80000000 is one above INT32_MAX and refused. Values too large are
  // refused, not wrapped or clamped.
  const NumberCase cases[] = {{"0", 0},
                              {"7", 7},
                              {"23", 23},
                              {" 7", 7},
                              {"   -12", -12},
                              {"+5", 5},
                              {"007", 7},
                              {"$F", 15},
                              {"$f", 15},
                              {"-$10", -16},
                              {"$7FFFFFFF", INT32_MAX},
                              {"2147483647", INT32_MAX},
                              {"-2147483648", INT32_MIN},
                              {"-$80000000", INT32_MIN},
                              // refused
                              {"", std::nullopt},
                              {"   ", std::nullopt},
                              {"7 ", std::nullopt},
                              {"-", std::nullopt},
                              {"+", std::nullopt},
                              {"$", std::nullopt},
                              {"-$", std::nullopt},
                              {"$G", std::nullopt},
                              {"F", std::nullopt},
                              {"1a", std::nullopt},
                              {"$-1", std::nullopt},
                              {"- 1", std::nullopt},
                              {"2147483648", std::nullopt},
                              {"-2147483649", std::nullopt},
                              {"$80000000", std::nullopt},
                              {"99999999999999999999", std::nullopt},
                              {"\t7", std::nullopt},
                              {"1.5", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::ReadNumber(c.Text), c.Value) << '"' << c.Text << '"';
}

// A record field: cut to size - 1, ended and filled with zeros, the text
// taken up to its own first zero byte.
TEST(CopyText, CutsEndsAndFillsTheField) {
  char field[6];
  // Filled with x so that bytes left unwritten would show; the later calls likewise have to
  // overwrite what the previous one left.
  std::memset(field, 'x', sizeof field);
  platform::CopyText(field, "ab");
  EXPECT_EQ(std::string(field, sizeof field), std::string("ab\0\0\0\0", 6));
  // Six bytes hold five characters and the terminating zero, so \"abcdefgh\" becomes \"abcde\".
  platform::CopyText(field, "abcdefgh");
  EXPECT_EQ(std::string(field, sizeof field), std::string("abcde\0", 6));
  // The explicit length 4 puts the zero byte into the string. The b and c behind it must not reach
  // the field.
  platform::CopyText(field, std::string("a\0bc", 4));
  EXPECT_EQ(std::string(field, sizeof field), std::string("a\0\0\0\0\0", 6));
}

}  // namespace

// The compile-time literals against the run-time conversion of codepage.h:
// every character Windows-1252 holds, in the order of its bytes.
// "Ж"_cp (not in Windows-1252) and "\xC3"_cp (a cut sequence) do not compile.
#include "platform/core/cp1252literal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/codepage.h"

namespace {

struct Row {
  const char* Name;
  std::string Utf8;
  std::string_view Cp1252;
  int First;  // the bytes Cp1252 must hold: First, First + 1, ...
};
// The text once as written, once through the literal.
#define ROW(name, text, first) \
  Row { name, text, text##_cp_sv, first }

TEST(Cp1252Literal, EveryCharacterInTheOrderOfItsByte) {
  const Row rows[] = {
      ROW("controls",
          "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16"
          "\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F",
          0x01),
      ROW("printable ASCII and DEL",
          " !\"#$%&'()*+,-./"
          "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7F",
          0x20),
      // Euro sign, quotes, dashes, and the five unassigned bytes as C1 controls.
      ROW("0x80..0x9F", "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ", 0x80),
      ROW("0xA0..0xCF", "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ", 0xA0),
      ROW("0xD0..0xFF", "ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", 0xD0),
  };
  for (const auto& row : rows) {
    std::string expected;
    for (std::size_t i = 0; i < row.Cp1252.size(); ++i)
      expected += static_cast<char>(row.First + i);
    EXPECT_EQ(row.Cp1252, expected) << row.Name;
    EXPECT_EQ(platform::Cp1252ToUtf8(row.Cp1252), row.Utf8) << row.Name;
    EXPECT_EQ(platform::Utf8ToCp1252(row.Utf8), row.Cp1252) << row.Name;
  }
  // Together the rows cover 0x01..0xFF.
  std::size_t covered = 0;
  for (const auto& row : rows) covered += row.Cp1252.size();
  EXPECT_EQ(covered, 255u);
}

TEST(Cp1252Literal, TextsAsTheProgramWritesThem) {
  // Escapes below 0x80 stay as they are, beside converted characters.
  EXPECT_EQ("Zeile\r\n\t\x01 nächste „Wasser“"_cp_sv,
            "Zeile\r\n\t\x01 n\xE4"
            "chste \x84Wasser\x93");
  EXPECT_EQ(std::string("Übernehmen"_cp),
            "\xDC"
            "bernehmen");
  EXPECT_EQ(""_cp_sv, "");
}

TEST(Cp1252Literal, TheThreeFormsShareOneNullTerminatedText) {
  static_assert(sizeof("Grün"_cp_array) == 5);
  static_assert(std::size("Stärke"_cp_array) == 7);
  static_assert("Grün"_cp_sv == "Gr\xFCn");
  static_assert("Grün"_cp_sv.size() == 4);
  constexpr const char* text = "Grün"_cp;
  static_assert(text[3] == 'n' && text[4] == '\0');
  EXPECT_EQ(static_cast<const void*>(text), static_cast<const void*>("Grün"_cp_array));
  EXPECT_EQ(static_cast<const void*>(text), static_cast<const void*>("Grün"_cp_sv.data()));
  EXPECT_EQ(std::strlen("Schließen"_cp), 9u);
  // A text with a null inside keeps it; the array and the view count it.
  static_assert("a\0ü"_cp_sv == std::string_view("a\0\xFC", 3));
}

}  // namespace

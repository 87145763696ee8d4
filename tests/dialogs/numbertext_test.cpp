/*
 * Pins down which texts count as a 32-bit number and how the message for a number outside its
 * bounds reads. The parsing cases run from one table, accepted texts first, then refused ones.
 */
#include "dialogs/numbertext.h"

#include <gtest/gtest.h>

namespace dialogs {
namespace {

// An empty Value means the text is refused, which keeps refusal apart from a valid 0.
struct NumberCase {
  const char* Text;
  std::optional<int32_t> Value;
};

TEST(ReadNumber, ReadsAsTheNumberFieldsDo) {
  // Accepted are leading spaces, one optional sign, then decimal digits, or $ and hex digits in
  // either case. The sign precedes the $, and nothing may follow the digits, not even a space. The
  // range applies to the signed result: -$80000000 is INT32_MIN, while $80000000 is 2147483648 and
  // refused, not wrapped to a negative.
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
  // The quotes make blanks visible when a failing case is printed.
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(RangeMessage, NamesBothBounds) {
  EXPECT_EQ(RangeMessage(0, 23), "Es sind nur Zahlen zwischen 0 und 23 erlaubt.");
  EXPECT_EQ(RangeMessage(-17, 1991), "Es sind nur Zahlen zwischen -17 und 1991 erlaubt.");
}

}  // namespace
}  // namespace dialogs

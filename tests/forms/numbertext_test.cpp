/*
 * Checks that RangeMessage puts both bounds, a negative one too, into its German sentence.
 */
#include "forms/numbertext.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(RangeMessage, NamesBothBounds) {
  EXPECT_EQ(RangeMessage(0, 23), "Es sind nur Zahlen zwischen 0 und 23 erlaubt.");
  EXPECT_EQ(RangeMessage(-17, 1991), "Es sind nur Zahlen zwischen -17 und 1991 erlaubt.");
}

}  // namespace
}  // namespace forms

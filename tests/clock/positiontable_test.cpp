/*
 * Checks the table of dial points against its arithmetic rule. ExactDoubleSine and TruncatedSine
 * give the whole part of ring times sine, Dx and Dy add the exceptions on the axes and for even
 * rings, and the first test compares all 17 rings and 60 positions with the centre 17 shifted by
 * the result. The other tests compare written-out points and look up rings and positions beyond
 * the table.
 */
#include "clock/positiontable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace iconclock {
namespace {

// Twice sin(6p degrees) where it is a whole number (0, +-1/2, +-1), else none.
bool ExactDoubleSine(int p, int& twice) {
  switch (p % 60) {
    case 0:
    case 30:
      twice = 0;
      return true;
    case 5:
    case 25:
      twice = 1;
      return true;
    case 15:
      twice = 2;
      return true;
    case 35:
    case 55:
      twice = -1;
      return true;
    case 45:
      twice = -2;
      return true;
    default:
      return false;
  }
}

// The whole part of k * sin(6p degrees), truncated toward zero: exactly where
// the sine is rational, otherwise in long double, far from any whole number.
int TruncatedSine(int k, int p) {
  int twice;
  // Whole-number arithmetic keeps these cases free of rounding: ring 5 at position 5 gives 5 * 1 /
  // 2 = 2, and at position 35 it gives -2.
  if (ExactDoubleSine(p, twice)) return k * twice / 2;  // C++ division truncates
  const long double angle = 6.0L * p * std::numbers::pi_v<long double> / 180.0L;
  const long double value = k * std::sin(angle);
  // Rounding could push a product this close to a whole number to the wrong side before it is
  // truncated, so the test fails rather than rely on it.
  EXPECT_GT(std::fabs(value - std::round(value)), 1e-6L) << k << " " << p;
  return int(std::trunc(value));
}

int Dx(int k, int p) {
  if (p == 15) return k - 1;
  if (p == 45) return -(k - 1);
  // On even rings position 35 is one step shorter than truncation gives: ring 2 yields 0 instead
  // of -1, so X is 17, while position 55 still yields -1 and X is 16.
  if (k % 2 == 0 && p == 35) return -(k / 2 - 1);
  return TruncatedSine(k, p);
}

int Dy(int k, int p) {
  if (p == 0) return k - 1;
  if (p == 30) return -(k - 1);
  if (k % 2 == 0 && p == 20) return -(k / 2 - 1);
  return TruncatedSine(k, p + 15);  // cos(x) = sin(x + 90 degrees)
}

TEST(PositionTable, FollowsTheRuleInEveryEntry) {
  for (int k = 1; k <= 17; ++k)
    for (int p = 0; p < 60; ++p) {
      const TTablePoint point = PositionTable[size_t(k - 1)][size_t(p)];
      EXPECT_EQ(point.X, 17 + Dx(k, p)) << "ring " << k << " position " << p;
      // Dy is subtracted because rows count downwards, so position 0 on ring 17 is 17 - 16 = 1.
      EXPECT_EQ(point.Y, 17 - Dy(k, p)) << "ring " << k << " position " << p;
      EXPECT_GE(point.X, 1);
      EXPECT_LE(point.X, 33);
      EXPECT_GE(point.Y, 1);
      EXPECT_LE(point.Y, 33);
    }
}

TEST(PositionTable, TellingEntries) {
  const int positions[13] = {0, 1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
  struct Row {
    int ring;
    int xy[13][2];
  };
  const Row rows[] = {
      {1,
       {{17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17},
        {17, 17}}},
      {2,
       {{17, 16},
        {17, 16},
        {18, 16},
        {18, 16},
        {18, 17},
        {18, 17},
        {18, 18},
        {17, 18},
        {17, 18},
        {16, 18},
        {16, 17},
        {16, 16},
        {16, 16}}},
      {5,
       {{17, 13},
        {17, 13},
        {19, 13},
        {21, 15},
        {21, 17},
        {21, 19},
        {19, 21},
        {17, 21},
        {15, 21},
        {13, 19},
        {13, 17},
        {13, 15},
        {15, 13}}},
      {13,
       {{17, 5},
        {18, 5},
        {23, 6},
        {28, 11},
        {29, 17},
        {28, 23},
        {23, 28},
        {17, 29},
        {11, 28},
        {6, 23},
        {5, 17},
        {6, 11},
        {11, 6}}},
      {17,
       {{17, 1},
        {18, 1},
        {25, 3},
        {31, 9},
        {33, 17},
        {31, 25},
        {25, 31},
        {17, 33},
        {9, 31},
        {3, 25},
        {1, 17},
        {3, 9},
        {9, 3}}},
  };
  for (const Row& row : rows)
    for (int i = 0; i < 13; ++i) {
      const TTablePoint point = PositionTable[size_t(row.ring - 1)][size_t(positions[i])];
      EXPECT_EQ(point, (TTablePoint{uint8_t(row.xy[i][0]), uint8_t(row.xy[i][1])}))
          << "ring " << row.ring << " position " << positions[i];
    }
}

TEST(PositionTable, LookUpsNeverLeaveTheTable) {
  const TTablePoint ring1 = PositionTable[0][10];
  const TTablePoint ring17 = PositionTable[16][10];
  EXPECT_EQ(TablePoint(0, 10), ring1);
  EXPECT_EQ(TablePoint(-32768, 10), ring1);
  EXPECT_EQ(TablePoint(18, 10), ring17);
  EXPECT_EQ(TablePoint(32767, 10), ring17);
  EXPECT_EQ(TablePoint(13, -1), PositionTable[12][59]);
  EXPECT_EQ(TablePoint(13, 61), PositionTable[12][1]);
  // -32798 % 60 is -38 in C++, and adding 60 makes position 22; the second % keeps a remainder of
  // 0 from becoming 60.
  EXPECT_EQ(TablePoint(13, -32768 - 30), PositionTable[12][((-32798 % 60) + 60) % 60]);
}

}  // namespace
}  // namespace iconclock

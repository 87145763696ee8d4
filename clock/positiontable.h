#pragma once

// Icon coordinates of the 60 hand positions on 17 rings around (17, 17), so
// that painting needs no trigonometry. Position 0 is 12 o'clock, positions run
// clockwise 6 degrees apart; ring 1 is the centre itself.

#include <array>
#include <cstddef>
#include <cstdint>

namespace iconclock {

inline constexpr int RingCount = 17;
inline constexpr int PositionCount = 60;
inline constexpr int TableCenter = 17;

struct TTablePoint {
  uint8_t X;
  uint8_t Y;
  friend constexpr bool operator==(const TTablePoint&, const TTablePoint&) = default;
};

using TPositionTable = std::array<std::array<TTablePoint, PositionCount>, RingCount>;

namespace detail {

// sin(6 p degrees) * 10^12 for p = 0..15, rounded. Truncating k * sin with
// these is exact: apart from the exact values 0, 1/2 and 1 no k * sin for
// k <= 17 comes within 10^-10 of a whole number (checked below).
inline constexpr int64_t kSineScale = 1'000'000'000'000;
// clang-format off
inline constexpr int64_t kQuarterSine[16] = {
    0,            104528463268, 207911690818, 309016994375, 406736643076, 500000000000,
    587785252292, 669130606359, 743144825477, 809016994375, 866025403784, 913545457643,
    951056516295, 978147600734, 994521895368, 1000000000000};
// clang-format on

constexpr int64_t ScaledSine(int position) {
  position %= PositionCount;
  if (position <= 15) return kQuarterSine[position];
  if (position <= 30) return kQuarterSine[30 - position];
  if (position <= 45) return -kQuarterSine[position - 30];
  return -kQuarterSine[60 - position];
}

constexpr int64_t ScaledCosine(int position) { return ScaledSine(position + 15); }

// The whole part of k * sin (or cos), truncated toward zero, with the three
// exceptions of the table: on an axis the full ring k gives k - 1, and on an
// even ring the value -k/2 at p = 35 (for x) and at p = 20 (for y) is one
// nearer to zero.
constexpr int Offset(int ring, int position, bool horizontal) {
  const int64_t scaled = ring * (horizontal ? ScaledSine(position) : ScaledCosine(position));
  int whole = int(scaled / kSineScale);
  if (whole == ring) return ring - 1;
  if (whole == -ring) return -(ring - 1);
  const int exceptional = horizontal ? 35 : 20;
  if (ring % 2 == 0 && position == exceptional) return whole + 1;
  return whole;
}

constexpr TPositionTable MakePositionTable() {
  TPositionTable table{};
  for (int k = 1; k <= RingCount; ++k)
    for (int p = 0; p < PositionCount; ++p)
      table[std::size_t(k - 1)][std::size_t(p)] = {uint8_t(TableCenter + Offset(k, p, true)),
                                                   uint8_t(TableCenter - Offset(k, p, false))};
  return table;
}

constexpr bool TruncationIsSafe() {
  for (int k = 1; k <= RingCount; ++k)
    for (int p = 0; p <= 15; ++p) {
      const int64_t rest = (k * kQuarterSine[p]) % kSineScale;
      if (rest != 0 && (rest < 100 || rest > kSineScale - 100)) return false;
    }
  return true;
}
static_assert(TruncationIsSafe());

}  // namespace detail

// Ring k (1..17), position p (0..59) is PositionTable[k - 1][p]: an x byte
// followed by a y byte, ring by ring, 2040 bytes.
inline constexpr TPositionTable PositionTable = detail::MakePositionTable();
static_assert(sizeof(PositionTable) == RingCount * PositionCount * 2);

// The table entry for ring `ring` and position `position`; a ring outside
// 1..17 is taken as the nearest ring, any position modulo 60, so no look-up
// leaves the table.
constexpr TTablePoint TablePoint(int ring, int position) {
  ring = ring < 1 ? 1 : ring > RingCount ? RingCount : ring;
  position %= PositionCount;
  if (position < 0) position += PositionCount;
  return PositionTable[std::size_t(ring - 1)][std::size_t(position)];
}

}  // namespace iconclock

/*
 * Turns a hand's position, rings and width into points of the position table and draws a pen line
 * or a filled triangle through them; a style that is neither draws nothing.
 */
#include "clock/hands.h"

#include "clock/positiontable.h"

namespace iconclock {

namespace {

platform::POINT Point(int ring, int position) {
  const TTablePoint point = TablePoint(ring, position);
  return {point.X, point.Y};
}

// Work in int: -start of -32768 must not overflow.
int Ring(int value) { return value < 0 ? -value : value; }

}  // namespace

uint8_t GetHandStyle(uint16_t lineWord, uint16_t triangleWord) {
  if (lineWord != 0) return LineHand;
  if (triangleWord != 0) return TriangleHand;
  return NoHand;
}

void DrawHand(platform::DC& dc, platform::POINT center, uint8_t position, int16_t start,
              int16_t end, int16_t width, uint8_t style, platform::COLORREF color) {
  const int p = position;
  // May reach 89, which TablePoint wraps: position 50 has its tail at 80, that is 20.
  const int opposite = p + 30;
  const platform::POINT tip = Point(end, p);
  if (style == LineHand) {
    platform::POINT from = center;
    if (start > 0) from = Point(start, p);
    if (start < 0) from = Point(Ring(start), opposite);
    platform::Pen pen(platform::PS_SOLID, width, color);
    platform::Selected selected(dc, pen);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(tip.x, tip.y);
  } else if (style == TriangleHand) {
    platform::POINT points[3] = {tip, {}, {}};
    // With start 0 the base lies across the centre on the tip's own ring: position 0, end 15 and
    // width 3 put the corners at 27 and 33 on ring 15.
    if (start == 0) {
      points[1] = Point(end, opposite - width);
      points[2] = Point(end, opposite + width);
    } else if (start < 0) {
      points[1] = Point(Ring(start), opposite - width);
      points[2] = Point(Ring(start), opposite + width);
    } else {
      points[1] = Point(start, p - width);
      points[2] = Point(start, p + width);
    }
    // Filling a region draws no outline, so no pen has to be selected.
    platform::Region region(points, 3, platform::WINDING);
    platform::Brush brush(platform::LOGBRUSH{platform::BS_SOLID, color, 0});
    dc.FillRgn(region, brush);
  }
}

}  // namespace iconclock

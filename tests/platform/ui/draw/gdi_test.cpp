/*
 * Checks the drawing calls of DC by reading pixels back from the QImage it draws on. The fixture
 * starts with a grey picture, the tests draw mostly in red, and the set of red pixels is compared
 * with the expected one. Pens, brushes, bitmaps and palettes take effect through scoped
 * selections, so each is declared before the selection that uses it. The grid test works without
 * the fixture and derives its expected pixels from integer arithmetic of its own.
 */
#include "platform/ui/draw/gdi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/draw/gdi_p.h"

namespace platform {
namespace {

// Must stay equal to the QColor(127, 127, 127) that the tests fill the picture with, or untouched
// pixels are no longer recognised.
constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiTest : public testing::Test {
 protected:
  GdiTest() : image(36, 36, QImage::Format_RGB32), dc(image, [this] { ++changes; }) {
    image.fill(QColor(127, 127, 127));
  }

  // The pixels of `color` in the picture.
  std::set<std::pair<int, int>> PixelsOf(COLORREF color) const {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (dc.GetPixel(x, y) == color) pixels.insert({x, y});
    return pixels;
  }

  // Leaves the current position at `to`. The width is passed on unchanged, also when it is
  // negative.
  void Line(POINT from, POINT to, int width = 1) {
    const Pen pen(PS_SOLID, width, kRed);
    const Selected selected(dc, pen);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
  }

  // The order of these members matters: `dc` is built on `image` and its callback counts in
  // `changes`, so both must be there first and go last.
  QImage image;
  int changes = 0;
  DC dc;
};

// From y = 21 up to y = 5 the pixels 21 to 6 are drawn, 16 in all. The current position still
// becomes the end point, which the next MoveTo returns, and only LineTo reports a change.
TEST_F(GdiTest, ThinLinesLeaveOutTheirEndPoint) {
  Line({17, 21}, {17, 5});
  std::set<std::pair<int, int>> expected;
  for (int y = 6; y <= 21; ++y) expected.insert({17, y});
  EXPECT_EQ(PixelsOf(kRed), expected);
  EXPECT_EQ(dc.MoveTo(0, 0), (POINT{17, 5}));
  EXPECT_EQ(changes, 1);
}

// Where a line passes halfway between two pixels the upper one (x-major) or
// the left one (y-major) is drawn.
TEST_F(GdiTest, ThinLinesTakeTheDiamondRule) {
  struct Case {
    POINT from, to;
    std::set<std::pair<int, int>> pixels;
  };
  // In the first case y is exactly 0.5 at x = 2, and the upper pixel (2, 0) is taken; the second
  // case runs the other way and takes the same one. A line of no length draws nothing.
  const Case cases[] = {
      {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{10, 10}, {13, 7}, {{10, 10}, {11, 9}, {12, 8}}},
      {{5, 5}, {5, 5}, {}},
      {{2, 3}, {8, 5}, {{2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 5}}},
  };
  for (const Case& c : cases) {
    image.fill(QColor(127, 127, 127));
    Line(c.from, c.to);
    EXPECT_EQ(PixelsOf(kRed), c.pixels)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
}

TEST_F(GdiTest, LinesAreClippedToThePicture) {
  Line({-10, 3}, {50, 3});
  EXPECT_EQ(PixelsOf(kRed).size(), 36u);
}

// Every line between two points of a grid that reaches past a small picture
// on each side: pixel i of a line lies at the start plus i along its major
// axis and at ceil(start + i * delta / steps - 1/2) along the other, and the
// end point is left out.
TEST(GdiLines, ThinLinesHitTheRoundedIdealPixelForEveryDirectionAndClip) {
  // Start and end coordinates run from -3 to 8, which makes 12 to the fourth power, or 20736
  // lines.
  constexpr int kSide = 6;
  // Rounds up for either sign, for positive `b`. Integer division cuts towards zero, so only a
  // positive `a` needs the addition: 5 / 4 gives 2, -5 / 4 gives -1.
  const auto ceilDiv = [](long long a, long long b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
  };
  int wrong = 0;
  for (int x0 = -3; x0 <= kSide + 2; ++x0)
    for (int y0 = -3; y0 <= kSide + 2; ++y0)
      for (int x1 = -3; x1 <= kSide + 2; ++x1)
        for (int y1 = -3; y1 <= kSide + 2; ++y1) {
          QImage picture(kSide, kSide, QImage::Format_RGB32);
          picture.fill(Qt::black);
          DC dc(picture, [] {});
          const Pen pen(PS_SOLID, 1, kRed);
          const Selected selected(dc, pen);
          dc.MoveTo(x0, y0);
          dc.LineTo(x1, y1);
          std::set<std::pair<int, int>> expected;
          const long long dx = x1 - x0;
          const long long dy = y1 - y0;
          // Zero when both points are the same; the loop then never runs, and nothing is divided
          // by zero.
          const long long steps = std::max(std::llabs(dx), std::llabs(dy));
          const bool xMajor = std::llabs(dx) >= std::llabs(dy);
          for (long long i = 0; i < steps; ++i) {
            const long long x = xMajor ? x0 + (dx > 0 ? i : -i)
                                       : ceilDiv(2 * x0 * steps + 2 * i * dx - steps, 2 * steps);
            // The formula above with everything multiplied by 2 * steps, to stay in whole numbers.
            // For (0, 0) to (4, 1), i = 2 gives 0 / 8 and so y = 0, i = 3 gives 2 / 8 and so y =
            // 1.
            const long long y = xMajor ? ceilDiv(2 * y0 * steps + 2 * i * dy - steps, 2 * steps)
                                       : y0 + (dy > 0 ? i : -i);
            // Clipping only drops pixels; it must not shift those that remain.
            if (x >= 0 && y >= 0 && x < kSide && y < kSide) expected.insert({int(x), int(y)});
          }
          std::set<std::pair<int, int>> drawn;
          for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
              if (dc.GetPixel(x, y) == kRed) drawn.insert({x, y});
          // Names the first five wrong lines and goes on counting the rest.
          if (drawn != expected && ++wrong <= 5)
            ADD_FAILURE() << "line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GdiTest, WideLinesCoverTheirWidth) {
  Line({5, 10}, {25, 10}, 3);
  // Checked in the middle of the line, where the shape of its ends plays no part.
  for (int y : {9, 10, 11}) EXPECT_EQ(dc.GetPixel(15, y), kRed) << y;
  EXPECT_EQ(dc.GetPixel(15, 8), kGrey);
  EXPECT_EQ(dc.GetPixel(15, 12), kGrey);
}

// Widths come from a settings file: any 16-bit value must draw sensibly.
TEST_F(GdiTest, ExtremePenWidths) {
  Line({17, 21}, {17, 5}, -32768);
  EXPECT_EQ(PixelsOf(kRed).size(), 16u) << "zero or less is one pixel wide";
  Line({17, 21}, {17, 5}, 32767);
  EXPECT_EQ(PixelsOf(kRed).size(), 36u * 36u);
}

// The right and bottom edges are left out, and without an outline one more column and row is
// missing: 2 to 6 fills columns 2 to 4, 3 to 8 fills rows 3 to 6.
TEST_F(GdiTest, NullPenRectangleLeavesOutLastColumnAndRow) {
  const Pen pen(PS_NULL, 1, 0);
  const Brush brush(kRed);
  const Selected selectedPen(dc, pen);
  const Selected selectedBrush(dc, brush);
  dc.Rectangle(2, 3, 6, 8);
  std::set<std::pair<int, int>> expected;
  for (int y = 3; y <= 6; ++y)
    for (int x = 2; x <= 4; ++x) expected.insert({x, y});
  EXPECT_EQ(PixelsOf(kRed), expected);

  // The background rule: one more than the picture covers all of it.
  dc.Rectangle(0, 0, 37, 37);
  EXPECT_EQ(PixelsOf(kRed).size(), 36u * 36u);
}

// The edges at x = 5 and y = 5 stay out, so 4 by 4 pixels are filled.
TEST_F(GdiTest, PolygonRegionsFillInsideAndLeftTopEdges) {
  const Brush brush(LOGBRUSH{BS_SOLID, kRed, 0});
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  dc.FillRgn(Region(square, 4, WINDING), brush);
  std::set<std::pair<int, int>> expected;
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) expected.insert({x, y});
  EXPECT_EQ(PixelsOf(kRed), expected);
}

TEST_F(GdiTest, WindingFillsWhatAlternateLeavesOpen) {
  // A pentagram: its middle is wound twice.
  const POINT star[] = {{18, 2}, {28, 32}, {3, 13}, {33, 13}, {8, 32}};
  const Brush brush(kRed);
  dc.FillRgn(Region(star, 5, WINDING), brush);
  EXPECT_EQ(dc.GetPixel(18, 18), kRed);
  EXPECT_EQ(dc.GetPixel(18, 4), kRed);
  EXPECT_EQ(dc.GetPixel(2, 30), kGrey);

  // Cleared first, since red left by the winding fill would hide the open middle.
  image.fill(QColor(127, 127, 127));
  dc.FillRgn(Region(star, 5, ALTERNATE), brush);
  EXPECT_EQ(dc.GetPixel(18, 18), kGrey);
  EXPECT_EQ(dc.GetPixel(18, 4), kRed);
}

TEST_F(GdiTest, PaletteIndexResolvesAgainstTheSelectedPalette) {
  const PALETTEENTRY entries[] = {{1, 2, 3, 1}, {10, 20, 30, 1}, {200, 100, 50, 1}};
  {
    const Palette palette(entries, 3);
    const SelectedPalette selected(dc, palette);
    EXPECT_EQ(dc.Resolve(PALETTEINDEX(2)), RGB(200, 100, 50));
    // An index past the last entry takes entry 0.
    EXPECT_EQ(dc.Resolve(PALETTEINDEX(7)), RGB(1, 2, 3));
    EXPECT_EQ(dc.Resolve(RGB(9, 8, 7)), RGB(9, 8, 7));

    const Pen pen(PS_SOLID, 1, PALETTEINDEX(1));
    const Selected selectedPen(dc, pen);
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(10, 20, 30));
  }
  // Back to the default palette of static colours.
  EXPECT_EQ(dc.Resolve(PALETTEINDEX(2)), RGB(0, 128, 0));
}

TEST_F(GdiTest, BitBltCopiesThroughACompatibleBitmapAndClips) {
  image.setPixelColor(3, 4, QColor(255, 0, 0));
  Bitmap bitmap(dc, 36, 36);
  {
    const std::unique_ptr<DC> memory = DC::CreateCompatible(dc);
    const Selected selected(*memory, bitmap);
    EXPECT_EQ(memory->Width(), 36);
    // A new bitmap starts out black.
    EXPECT_EQ(memory->GetPixel(3, 4), RGB(0, 0, 0));
    memory->BitBlt(0, 0, 36, 36, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(memory->GetPixel(3, 4), kRed);
    EXPECT_EQ(memory->GetPixel(4, 4), kGrey);

    // Blue tells pixels the copies leave alone from the grey they bring.
    image.fill(QColor(0, 0, 255));
    // Placed 30 to the right: only six columns land in the picture.
    EXPECT_TRUE(dc.BitBlt(30, 0, 36, 36, *memory, 0, 0, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(29, 0), RGB(0, 0, 255));
    // Column 35 gets source column 5, and column 33 gets the red pixel of column 3.
    EXPECT_EQ(dc.GetPixel(35, 0), kGrey);
    EXPECT_EQ(dc.GetPixel(33, 4), kRed);
    // From inside the source, and from left of the picture: both stay in step.
    EXPECT_TRUE(dc.BitBlt(0, 0, 2, 2, *memory, 3, 4, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 1), kGrey);
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
    // Two columns fall off on the left, so the source has to move along by two: column 0 gets
    // source column 1 + 2 = 3, the red one.
    EXPECT_TRUE(dc.BitBlt(-2, 10, 6, 1, *memory, 1, 4, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 10), kRed);
    EXPECT_EQ(dc.GetPixel(1, 10), kGrey);
    EXPECT_FALSE(dc.BitBlt(0, 0, 36, 36, *memory, 0, 0, 0x00EE0086));
  }
  // The bitmap keeps its picture after the memory context is gone.
  EXPECT_EQ(DrawAccess::Image(bitmap).pixelColor(3, 4), QColor(255, 0, 0));
  EXPECT_EQ(dc.SelectObject(&bitmap), nullptr) << "a window context takes no bitmap";
}

TEST_F(GdiTest, DrawingObjectsAreCountedWhileTheyLive) {
  // Compared with a count taken first, because the fixture's own objects may be in it. The four
  // are pen, brush, bitmap and memory context.
  const int before = LiveDrawingObjects();
  {
    const Pen pen(PS_SOLID, 1, 0);
    const Brush brush(0);
    Bitmap bitmap(dc, 4, 4);
    const std::unique_ptr<DC> memory = DC::CreateCompatible(dc);
    EXPECT_EQ(LiveDrawingObjects(), before + 4);
  }
  EXPECT_EQ(LiveDrawingObjects(), before);
}

// A bitmap of width 0 can still be selected, and copying from it succeeds without touching a
// pixel.
TEST_F(GdiTest, AnEmptyBitmapCopiesNothing) {
  Bitmap bitmap(dc, 0, 36);
  const std::unique_ptr<DC> memory = DC::CreateCompatible(dc);
  const Selected selected(*memory, bitmap);
  EXPECT_EQ(memory->Width(), 0);
  EXPECT_TRUE(dc.BitBlt(0, 0, 36, 36, *memory, 0, 0, SRCCOPY));
  EXPECT_EQ(PixelsOf(kGrey).size(), 36u * 36u);
}

}  // namespace
}  // namespace platform

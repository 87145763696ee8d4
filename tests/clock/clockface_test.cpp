/*
 * Tests an analog clock icon by the pixels it paints, the stages it redraws and the requests it
 * makes to its window. The fixture's face works on references to the settings, colours and icon
 * position, so a test changes those or the test clock, calls the face and looks at the image.
 * Sizing comes first in each of these tests, since it sets the centre and paints. Hour and minute
 * stages are kept between paints, so a changed setting shows only after a rebuild. The DrawHand
 * tests go without a face and compare with the same shape drawn directly.
 */
#include "clock/clockface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <vector>

#include "clock/hands.h"
#include "clock/positiontable.h"
#include "platform/core/clock.h"
#include "resources/resources.h"

namespace iconclock {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(127, 127, 127);

// The settings and colours a missing settings file gives.
TClockSettings DefaultSettings() {
  TClockSettings s{};
  s.HourStart.Position = -5;
  s.HourEnd.Position = 13;
  s.HourWidth.Position = 1;
  s.MinuteStart.Position = -5;
  s.MinuteEnd.Position = 17;
  s.MinuteWidth.Position = 1;
  s.SecondStart.Position = -5;
  s.SecondEnd.Position = 17;
  s.SecondWidth.Position = 1;
  s.HourLine = s.MinuteLine = s.SecondLine = 1;
  s.ShowSeconds = 1;
  s.ShowClock = 1;
  return s;
}

// The order is hour, minute, second, background, matching kRed, kGreen, kBlue and kGrey, so a
// pixel's colour tells which hand painted it.
TColorTable DefaultColors() {
  TColorTable table;
  table.Entries[0] = {255, 0, 0, PC_RESERVED};
  table.Entries[1] = {0, 255, 0, PC_RESERVED};
  table.Entries[2] = {0, 0, 255, PC_RESERVED};
  table.Entries[3] = {127, 127, 127, PC_RESERVED};
  return table;
}

struct Move {
  int x, y, width, height;
  friend bool operator==(const Move&, const Move&) = default;
};

// Stands in for the window: sizes come from fields a test can set, and requests are only recorded.
// Nothing is really moved or saved, so the counters show exactly what the face asked for.
class FakeHost : public TClockHost {
 public:
  TSize ScreenSize() override { return screen; }
  TSize ClientSize() override { return client; }
  void MoveWindow(int x, int y, int width, int height) override {
    moves.push_back({x, y, width, height});
  }
  void ShowClassIcon() override { ++classIcons; }
  void SaveIconPosition() override { ++positionSaves; }

  TSize screen{640, 480};
  TSize client{36, 36};
  std::vector<Move> moves;
  int classIcons = 0;
  int positionSaves = 0;
};

// The face owns the context that paints into image, and image is declared before face so that it
// outlives it. The constructor body runs after all members are initialised, which is why windowDC
// can be set there although it is declared last.
class ClockFaceTest : public testing::Test {
 protected:
  ClockFaceTest() : image(36, 36, QImage::Format_RGB32) {
    image.fill(Qt::white);
    auto dc = std::make_unique<platform::DC>(image);
    // Taken before the move, because dc is null afterwards. The pointer does not own the context;
    // it is good as long as the face keeps it.
    windowDC = dc.get();
    face.SetWindowDC(std::move(dc));
  }

  COLORREF Pixel(int x, int y) const { return windowDC->GetPixel(x, y); }
  COLORREF Pixel(TTablePoint p) const { return Pixel(p.X, p.Y); }

  // The picture a new face paints for the present time.
  QImage FreshPicture() {
    // The second face has nothing cached, so its picture shows what the present settings, colours
    // and time should give. It gets its own host and position, and leaves the fixture's counters
    // and coordinates alone.
    QImage fresh(36, 36, QImage::Format_RGB32);
    fresh.fill(Qt::white);
    FakeHost otherHost;
    int16_t x = 0;
    int16_t y = 0;
    TClockFace other(settings, colors, x, y, otherHost);
    other.SetWindowDC(std::make_unique<platform::DC>(fresh));
    other.WMSize();
    return fresh;
  }

  // Sizes the icon, which paints it, and returns the counts so far.
  TPaintCounts SizeAndCount() {
    face.WMSize();
    return face.PaintCounts();
  }

  // At 08:07:20 the hour hand is at position 41: 8 * 5 for the hour, plus one step because 7
  // minutes are nearer to 12 than to 0.
  platform::ScopedTestClock clock{1993, 12, 5, 8, 7, 20};
  TClockSettings settings = DefaultSettings();
  TColorTable colors = DefaultColors();
  int16_t iconX = 0;
  int16_t iconY = 0;
  FakeHost host;
  QImage image;
  TClockFace face{settings, colors, iconX, iconY, host};
  platform::DC* windowDC = nullptr;
};

// The dial has 60 positions, five to the hour, so one step is twelve minutes and halves round up.
// 8:30 gives 40 + 2.5, thus 43. From minute 54 on the hand is at the next full hour, and at 11:54
// the sum 55 + 5 = 60 must wrap to 0. Hours from 12 on fall on the same positions, as 15:18 and
// 3:18 show.
TEST(HourPosition, RoundsTheMinuteToTwelfths) {
  struct Case {
    int hour, minute, position;
  };
  const Case cases[] = {{0, 0, 0},   {11, 53, 59}, {11, 54, 0},  {11, 59, 0}, {23, 54, 0},
                        {3, 5, 15},  {3, 6, 16},   {3, 17, 16},  {3, 18, 17}, {15, 18, 17},
                        {8, 30, 43}, {12, 0, 0},   {23, 53, 59}, {6, 42, 34}};
  for (const Case& c : cases)
    EXPECT_EQ(HourPosition(c.hour, c.minute), c.position) << c.hour << ":" << c.minute;
}

TEST(HandStyle, LineWinsThenTriangleElseNone) {
  EXPECT_EQ(GetHandStyle(1, 0), LineHand);
  EXPECT_EQ(GetHandStyle(1, 1), LineHand);
  EXPECT_EQ(GetHandStyle(0, 7), TriangleHand);
  EXPECT_EQ(GetHandStyle(0, 0), NoHand);
  // A palette colour is the index with 1 in the top byte, which sets it apart from a plain RGB
  // value.
  EXPECT_EQ(PaletteColor(3), 0x01000003u);
}

// Tails on ring 5 opposite the hand, tips on rings 13 and 17, the tip pixel
// itself left out; grey where no hand goes.
TEST_F(ClockFaceTest, DefaultHandsAtTellingTimes) {
  struct Case {
    int hour, minute, second;
  };
  face.WMSize();
  for (const Case& t : {Case{8, 7, 20}, Case{10, 50, 35}, Case{2, 38, 3}}) {
    // WMPaintIcon rebuilds all stages, so each time is checked on a newly drawn dial. The tail
    // index may pass 59: at 10:50 the hour position is 54, and 54 + 30 = 84 means position 24.
    clock->Set(1993, 12, 5, t.hour, t.minute, t.second);
    face.WMPaintIcon();
    const int hour = HourPosition(t.hour, t.minute);
    SCOPED_TRACE(testing::Message() << t.hour << ":" << t.minute << ":" << t.second);
    EXPECT_EQ(Pixel(TablePoint(5, hour + 30)), kRed);
    EXPECT_EQ(Pixel(TablePoint(13, hour)), kGrey);
    EXPECT_EQ(Pixel(TablePoint(5, t.minute + 30)), kGreen);
    EXPECT_EQ(Pixel(TablePoint(17, t.minute)), kGrey);
    EXPECT_EQ(Pixel(TablePoint(5, t.second + 30)), kBlue);
    EXPECT_EQ(Pixel(TablePoint(17, t.second)), kGrey);
    EXPECT_EQ(Pixel(0, 0), kGrey);
    EXPECT_EQ(Pixel(35, 35), kGrey);
  }
}

// On the axes ring r lies r - 1 pixels from the centre. At position 0 the tail on ring 5 is at y =
// 17 + 4 = 21 and the tip on ring 13 at y = 17 - 12 = 5. The tip pixel stays grey, so red runs
// from 6 to 21 in column 17 only.
TEST_F(ClockFaceTest, HourHandAtTwelveIsTheLineOfTheDescription) {
  settings.ShowSeconds = 0;
  settings.MinuteLine = 0;  // no minute hand
  clock->Set(1993, 12, 5, 11, 54, 0);
  face.WMSize();
  for (int y = 6; y <= 21; ++y) EXPECT_EQ(Pixel(17, y), kRed) << y;
  EXPECT_EQ(Pixel(17, 5), kGrey);
  EXPECT_EQ(Pixel(17, 22), kGrey);
  EXPECT_EQ(Pixel(16, 12), kGrey);
  EXPECT_EQ(Pixel(18, 12), kGrey);
}

// With tails on ring 17 the five positions have five distinct tail pixels.
TEST_F(ClockFaceTest, PaintingFollowsTheHourPositionRule) {
  settings.ShowSeconds = 0;
  settings.MinuteLine = 0;
  settings.HourStart.Position = -17;
  face.WMSize();
  struct Case {
    int hour, minute, position;
  };
  for (const Case& c : {Case{3, 5, 15}, Case{3, 6, 16}, Case{3, 17, 16}, Case{3, 18, 17}}) {
    clock->Set(1993, 12, 5, c.hour, c.minute, 0);
    face.PaintClock();
    // The neighbours on both sides must be grey, so a hand one step off fails, and so does a tail
    // left from the previous time.
    for (int p = 14; p <= 18; ++p)
      EXPECT_EQ(Pixel(TablePoint(17, p + 30)), p == c.position ? kRed : kGrey)
          << c.hour << ":" << c.minute << " tail at " << p;
  }
}

// Start 0 begins the hand at the centre, without a tail. The tip on ring 17 is at x = 17 + 16 = 33
// and is left out, so green runs from 17 to 32. The hour hand is off because its line and its
// triangle are both 0.
TEST_F(ClockFaceTest, MinuteHandFromTheCentreAtThreeOClock) {
  settings.MinuteStart.Position = 0;
  settings.ShowSeconds = 0;
  settings.HourLine = 0;
  clock->Set(1993, 12, 5, 8, 15, 0);
  face.WMSize();
  for (int x = 17; x <= 32; ++x) EXPECT_EQ(Pixel(x, 17), kGreen) << x;
  EXPECT_EQ(Pixel(33, 17), kGrey);
  EXPECT_EQ(Pixel(16, 17), kGrey);

  // Start ring 1 is the same point as the centre of a 36 x 36 icon.
  settings.MinuteStart.Position = 1;
  // Wiping the image first makes sure the green pixels come from the new paint and not from the
  // one before. WMPaintIcon is needed because the kept minute stage was drawn with the old start.
  image.fill(Qt::white);
  face.WMPaintIcon();
  for (int x = 17; x <= 32; ++x) EXPECT_EQ(Pixel(x, 17), kGreen) << x;
  EXPECT_EQ(Pixel(16, 17), kGrey);
}

// Hour hand as a triangle at 3:00: tip T[13][15] = (29, 17), base from
// T[5][40] = (13, 19) to T[5][50] = (13, 15).
TEST_F(ClockFaceTest, TriangleHand) {
  settings.HourLine = 0;
  settings.HourTriangle = 1;
  settings.HourWidth.Position = 5;
  settings.MinuteLine = 0;
  settings.ShowSeconds = 0;
  clock->Set(1993, 12, 5, 3, 0, 0);
  face.WMSize();
  // The base is 4 pixels high at x = 13 and shrinks to nothing at x = 29. At x = 20, 9 of 16
  // columns remain, about 1.1 pixels to each side of row 17, so rows 16 to 18 are filled and 15
  // and 19 are not.
  for (int y : {16, 17, 18}) EXPECT_EQ(Pixel(20, y), kRed) << y;
  EXPECT_EQ(Pixel(20, 15), kGrey);
  EXPECT_EQ(Pixel(20, 19), kGrey);
  EXPECT_EQ(Pixel(13, 17), kRed);
  EXPECT_EQ(Pixel(12, 17), kGrey);
  EXPECT_EQ(Pixel(28, 17), kRed);
  EXPECT_EQ(Pixel(29, 17), kGrey);
}

// Each case of the start value S, drawn straight with DrawHand.
TEST(DrawHand, TriangleBasePointsForEveryStart) {
  struct Case {
    const char* name;
    uint8_t position;
    int16_t start, end, width;
    TTablePoint tip, a, b;
    bool drawn = true;
  };
  const Case cases[] = {
      {"tail", 0, -5, 13, 2, TablePoint(13, 0), TablePoint(5, 28), TablePoint(5, 32)},
      // Both base points are (17, 15): a triangle without area, nothing to fill.
      {"own side, wrapping", 1, 3, 17, 2, TablePoint(17, 1), TablePoint(3, 59), TablePoint(3, 3),
       false},
      {"own side", 1, 5, 17, 4, TablePoint(17, 1), TablePoint(5, 57), TablePoint(5, 5)},
      {"whole dial", 0, 0, 17, 3, TablePoint(17, 0), TablePoint(17, 27), TablePoint(17, 33)},
      {"width 10", 15, -8, 13, 10, TablePoint(13, 15), TablePoint(8, 35), TablePoint(8, 55)},
      {"rings clamped", 15, -40, 99, 4, TablePoint(17, 15), TablePoint(17, 41), TablePoint(17, 49)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage byHand(36, 36, QImage::Format_RGB32);
    QImage expected(36, 36, QImage::Format_RGB32);
    byHand.fill(Qt::white);
    expected.fill(Qt::white);
    platform::DC handDC(byHand);
    platform::DC expectedDC(expected);
    DrawHand(handDC, {17, 17}, c.position, c.start, c.end, c.width, TriangleHand, RGB(1, 2, 3));
    const platform::POINT points[3] = {{c.tip.X, c.tip.Y}, {c.a.X, c.a.Y}, {c.b.X, c.b.Y}};
    expectedDC.FillRgn(platform::Region(points, 3, platform::WINDING),
                       platform::Brush(RGB(1, 2, 3)));
    EXPECT_EQ(byHand, expected);
    QImage white(36, 36, QImage::Format_RGB32);
    white.fill(Qt::white);
    // Two blank images would also be equal, so this makes sure that a triangle was really filled
    // where one is expected.
    EXPECT_EQ(byHand != white, c.drawn);
  }
}

// The centre passed in is (31, 23), well away from the table's (17, 17), to show when each is
// used. Only start 0 takes the passed one; start 1 and a low end give (17, 17). The extreme values
// check the clamping, including -32768, whose positive counterpart does not fit into 16 bits.
TEST(DrawHand, LinesWithTailsAndClampedRings) {
  struct Case {
    uint8_t position;
    int16_t start, end;
    platform::POINT from, to;
  };
  const Case cases[] = {
      {0, -5, 13, {17, 21}, {17, 5}},
      {15, 0, 17, {31, 23}, {33, 17}},  // start 0 is the centre handed in
      {15, 1, 17, {17, 17}, {33, 17}},
      {0, -32768, -32768, {17, 33}, {17, 17}},
      {45, 32767, 0, {1, 17}, {17, 17}},
  };
  for (const Case& c : cases) {
    QImage byHand(36, 36, QImage::Format_RGB32);
    QImage expected(36, 36, QImage::Format_RGB32);
    byHand.fill(Qt::white);
    expected.fill(Qt::white);
    platform::DC handDC(byHand);
    platform::DC expectedDC(expected);
    DrawHand(handDC, {31, 23}, c.position, c.start, c.end, 1, LineHand, RGB(1, 2, 3));
    const platform::Pen pen(platform::PS_SOLID, 1, RGB(1, 2, 3));
    // Selects the pen for as long as this object lives. It is declared after the pen, so it is
    // destroyed first and the context never holds a pen that is gone.
    const platform::Selected selected(expectedDC, pen);
    expectedDC.MoveTo(c.from.x, c.from.y);
    expectedDC.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(byHand, expected) << c.start << " " << c.end;
  }
}

TEST(DrawHand, NoStyleDrawsNothing) {
  QImage image(36, 36, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QImage before = image;
  platform::DC dc(image);
  DrawHand(dc, {17, 17}, 10, -5, 17, 3, GetHandStyle(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(image, before);
}

// The counters show the two kept stages: background with hour hand, and that plus the minute hand.
// Building a minute stage costs one restore and one save, an ordinary tick one restore. The second
// hand is drawn on the window afterwards and is never part of a saved stage.
TEST_F(ClockFaceTest, CachedStagesAreDrawnOncePerHourPositionAndMinute) {
  TPaintCounts n = SizeAndCount();  // 08:07:20, hour position 41
  EXPECT_EQ(n.Backgrounds, 1);
  EXPECT_EQ(n.HourHands, 1);
  EXPECT_EQ(n.MinuteHands, 1);
  EXPECT_EQ(n.SecondHands, 1);
  EXPECT_EQ(n.Saves, 2);
  EXPECT_EQ(n.Restores, 1);

  // A normal tick: one copy and the second hand; the old second hand is gone.
  clock->AdvanceSeconds(1);
  face.PaintClock();
  TPaintCounts m = face.PaintCounts();
  EXPECT_EQ(m.Backgrounds, 1);
  EXPECT_EQ(m.HourHands, 1);
  EXPECT_EQ(m.MinuteHands, 1);
  EXPECT_EQ(m.Saves, 2);
  EXPECT_EQ(m.Restores, 2);
  EXPECT_EQ(m.SecondHands, 2);
  EXPECT_EQ(image, FreshPicture()) << "the old second hand is wiped";

  // 08:08: the minute stage only.
  clock->Set(1993, 12, 5, 8, 8, 0);
  face.PaintClock();
  m = face.PaintCounts();
  EXPECT_EQ(m.Backgrounds, 1);
  EXPECT_EQ(m.HourHands, 1);
  EXPECT_EQ(m.MinuteHands, 2);
  EXPECT_EQ(m.Restores, 3);
  EXPECT_EQ(m.Saves, 3);

  // Still within hour position 41 until 08:17:59; 08:18 rebuilds both.
  clock->Set(1993, 12, 5, 8, 17, 59);
  face.PaintClock();
  EXPECT_EQ(face.PaintCounts().Backgrounds, 1);
  // 08:18:00 moves the hour hand from position 41 to 42, so both stages are built again. The
  // minute hand has then been drawn for 08:07, 08:08, 08:17 and 08:18, four times in all.
  clock->AdvanceSeconds(1);
  face.PaintClock();
  m = face.PaintCounts();
  EXPECT_EQ(m.Backgrounds, 2);
  EXPECT_EQ(m.HourHands, 2);
  EXPECT_EQ(m.MinuteHands, 4);
}

TEST_F(ClockFaceTest, WithoutSecondsATickOnlyCopies) {
  settings.ShowSeconds = 0;
  const TPaintCounts before = SizeAndCount();
  const QImage picture = image;
  clock->AdvanceSeconds(1);
  face.PaintClock();
  const TPaintCounts after = face.PaintCounts();
  // The tick still copies the minute stage to the window although the picture stays the same.
  EXPECT_EQ(after.Restores, before.Restores + 1);
  EXPECT_EQ(after.SecondHands, 0);
  EXPECT_EQ(after.Saves, before.Saves);
  EXPECT_EQ(after.Backgrounds, before.Backgrounds);
  EXPECT_EQ(after.MinuteHands, before.MinuteHands);
  EXPECT_EQ(image, picture);
}

// In the tray the hand is left out, with ShowSeconds on: the picture stays
// the same through the minute; back on the desktop it is drawn again.
TEST_F(ClockFaceTest, SecondsLeftOutKeepThePictureThroughTheMinute) {
  SizeAndCount();  // 08:07:20
  face.LeaveOutSeconds(true);
  // Paints once with the hand left out, which wipes the one drawn by sizing, before the picture is
  // kept for comparison. Five seconds on, at 08:07:25, it is still the same minute.
  face.PaintClock();
  const QImage picture = image;
  const int hands = face.PaintCounts().SecondHands;
  clock->AdvanceSeconds(5);
  face.PaintClock();
  EXPECT_EQ(image, picture);
  EXPECT_EQ(face.PaintCounts().SecondHands, hands);
  face.LeaveOutSeconds(false);
  face.PaintClock();
  EXPECT_EQ(face.PaintCounts().SecondHands, hands + 1);
  EXPECT_NE(image, picture);
}

TEST_F(ClockFaceTest, ClockOffDrawsNothingAndShowsTheClassIcon) {
  settings.ShowClock = 0;
  const QImage before = image;
  face.WMSize();
  face.PaintClock();
  face.WMPaintIcon();
  EXPECT_EQ(image, before);
  EXPECT_EQ(face.PaintCounts().Restores, 0);
  EXPECT_EQ(face.PaintCounts().Backgrounds, 0);
  // Sizing, a tick and a paint request together ask for the class icon once, and switching the
  // clock on again adds no further request.
  EXPECT_EQ(host.classIcons, 1);

  settings.ShowClock = 1;
  face.WMSize();
  EXPECT_EQ(host.classIcons, 1);
  EXPECT_EQ(Pixel(0, 0), kGrey);
}

TEST_F(ClockFaceTest, ColourChangeAndPaintIconForceAFullRebuild) {
  face.WMSize();
  colors.Entries[BackgroundColor] = {0, 0, 0, PC_RESERVED};
  clock->AdvanceSeconds(1);
  face.PaintClock();
  EXPECT_EQ(Pixel(0, 0), kGrey) << "the cached background stays until the caches are reset";

  // Resetting only marks the stages as stale; the next PaintClock draws background and both hands
  // again within the same minute. WMPaintIcon below does the same without a reset before it.
  face.ResetCache();
  face.PaintClock();
  EXPECT_EQ(face.PaintCounts().Backgrounds, 2);
  EXPECT_EQ(face.PaintCounts().MinuteHands, 2);
  EXPECT_EQ(Pixel(0, 0), RGB(0, 0, 0));

  face.WMPaintIcon();
  EXPECT_EQ(face.PaintCounts().Backgrounds, 3);
  EXPECT_EQ(face.PaintCounts().HourHands, 3);
  EXPECT_EQ(face.PaintCounts().MinuteHands, 3);
  EXPECT_EQ(host.positionSaves, 0);
  // Painting the icon saves its position only while remembering is switched on.
  settings.RememberIconPos = 1;
  face.WMPaintIcon();
  EXPECT_EQ(host.positionSaves, 1);
}

TEST_F(ClockFaceTest, OnlyTheWindowContextAndTwoBitmapsOutliveACall) {
  // Taken after the fixture has made its context, so that one is already counted. The two objects
  // added by sizing are the kept stages.
  const int held = platform::LiveDrawingObjects();  // the window's context
  face.WMSize();
  EXPECT_EQ(platform::LiveDrawingObjects(), held + 2);
  // 70 steps of 13 seconds are 910 seconds, from 08:07:20 to 08:22:30. That covers many minute
  // changes and the hour step at 08:18, so a pen, brush or bitmap left behind by any kind of
  // rebuild would raise the count.
  for (int i = 0; i < 70; ++i) {
    clock->AdvanceSeconds(13);
    face.PaintClock();
  }
  face.WMPaintIcon();
  EXPECT_EQ(platform::LiveDrawingObjects(), held + 2);
}

// The centre is half the size less one: 36 gives 17, and 64 by 40 gives (31, 19). The radius
// ranges run from minus to plus the smaller coordinate, the widths from 1 to 10. Only the ranges
// are set; a stored position of 99 stays and is limited when the hand is drawn.
TEST_F(ClockFaceTest, SizingSetsCentreAndDialogRanges) {
  settings.HourEnd.Position = 99;
  face.WMSize();
  EXPECT_EQ(face.IconWidth(), 36);
  EXPECT_EQ(face.IconHeight(), 36);
  EXPECT_EQ(face.Center(), (platform::POINT{17, 17}));
  for (const TScrollBarData* radius :
       {&settings.HourStart, &settings.HourEnd, &settings.MinuteStart, &settings.MinuteEnd,
        &settings.SecondStart, &settings.SecondEnd}) {
    EXPECT_EQ(radius->Low, -17);
    EXPECT_EQ(radius->High, 17);
  }
  for (const TScrollBarData* width :
       {&settings.HourWidth, &settings.MinuteWidth, &settings.SecondWidth}) {
    EXPECT_EQ(width->Low, 1);
    EXPECT_EQ(width->High, 10);
  }
  EXPECT_EQ(settings.HourEnd.Position, 99);
  EXPECT_EQ(settings.HourStart.Position, -5);

  // The smaller centre coordinate bounds the radii.
  host.client = {64, 40};
  face.WMSize();
  EXPECT_EQ(face.Center(), (platform::POINT{31, 19}));
  EXPECT_EQ(settings.MinuteEnd.Low, -19);
  EXPECT_EQ(settings.MinuteEnd.High, 19);
  EXPECT_TRUE(host.moves.empty()) << "the position is not remembered";
}

TEST_F(ClockFaceTest, RememberedPositionIsClampedToTheScreen) {
  settings.RememberIconPos = 1;
  struct Case {
    int16_t x, y;
    Move expected;
  };
  // The largest position is screen less icon: 640 - 36 = 604 and 480 - 36 = 444. Larger values are
  // pulled back to it, separately for x and y, while negative ones are kept. The result also goes
  // back into iconX and iconY, through the references the face holds.
  const Case cases[] = {
      {1000, 700, {604, 444, 36, 36}},
      {-20, -5, {-20, -5, 36, 36}},
      {604, 444, {604, 444, 36, 36}},
      {605, 100, {604, 100, 36, 36}},
  };
  for (const Case& c : cases) {
    iconX = c.x;
    iconY = c.y;
    host.moves.clear();
    face.WMSize();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0], c.expected) << c.x << "," << c.y;
    EXPECT_EQ(iconX, c.expected.x);
    EXPECT_EQ(iconY, c.expected.y);
  }
  EXPECT_EQ(host.positionSaves, 0) << "sizing does not write the position";
}

TEST(ClassIcon, IsA36By36Picture) {
  const QImage icon(resources::ClassIconPath);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(36, 36));
  // The icon window reads it in its named format only, as a wrong one would
  // read no picture at all.
  QImageReader reader(resources::ClassIconPath, resources::ClassIconFormat);
  // With detection on, Qt could find the right format from the contents, and a wrong format name
  // would go unnoticed.
  reader.setAutoDetectImageFormat(false);
  EXPECT_EQ(reader.read(), icon);
}

}  // namespace
}  // namespace iconclock

#include "clock/clockface.h"

#include <algorithm>

#include "clock/hands.h"

namespace iconclock {

namespace {

// At most four entries are copied whatever Count says, because the local array holds no more; a
// smaller Count gives a smaller palette.
platform::Palette MakePalette(const TColorTable& table) {
  platform::PALETTEENTRY entries[4];
  const int count = std::min<int>(table.Count, 4);
  for (int i = 0; i < count; ++i) {
    const TPaletteEntry& entry = table.Entries[i];
    entries[i] = {entry.Red, entry.Green, entry.Blue, entry.Flags};
  }
  return platform::Palette(entries, count);
}

}  // namespace

// The face keeps references, so the settings, colours, position and host must outlive it, and
// WMSize can change the caller's icon position.
TClockFace::TClockFace(TClockSettings& settings, TColorTable& colorTable, int16_t& iconX,
                       int16_t& iconY, TClockHost& host)
    : Settings(settings), ColorTable(colorTable), IconX(iconX), IconY(iconY), Host(host) {}

TClockFace::~TClockFace() = default;

void TClockFace::PaintClock() { PaintClock(platform::GetLocalTime()); }

void TClockFace::PaintClock(const platform::LocalTime& now) {
  if (Settings.ShowClock == 0 || !WindowDC) return;
  platform::DC& dc = *WindowDC;
  const platform::Palette palette = MakePalette(ColorTable);
  const platform::SelectedPalette selected(dc, palette);

  const uint8_t hourPosition = HourPosition(now.Hour, now.Minute);
  const uint8_t minute = uint8_t(now.Minute);

  if (hourPosition != LastHourPos) {
    FillBackground();
    DrawHand(hourPosition, Settings.HourStart.Position, Settings.HourEnd.Position,
             Settings.HourWidth.Position, GetHandStyle(Settings.HourLine, Settings.HourTriangle),
             PaletteColor(HourColor));
    ++Counts.HourHands;
    SaveIconBitmap(HourBitmap);
    LastHourPos = hourPosition;
    LastMinute = 255;
  }
  if (minute != LastMinute) {
    RestoreIconBitmap(HourBitmap);
    DrawHand(minute, Settings.MinuteStart.Position, Settings.MinuteEnd.Position,
             Settings.MinuteWidth.Position,
             GetHandStyle(Settings.MinuteLine, Settings.MinuteTriangle), PaletteColor(MinuteColor));
    ++Counts.MinuteHands;
    SaveIconBitmap(MinuteBitmap);
    LastMinute = minute;
  } else {
    // Also wipes the second hand of the previous tick.
    RestoreIconBitmap(MinuteBitmap);
  }
  if (Settings.ShowSeconds != 0 && !LeaveOutSeconds_) {
    DrawHand(uint8_t(now.Second), Settings.SecondStart.Position, Settings.SecondEnd.Position,
             Settings.SecondWidth.Position,
             GetHandStyle(Settings.SecondLine, Settings.SecondTriangle), PaletteColor(SecondColor));
    ++Counts.SecondHands;
  }
}

void TClockFace::FillBackground() {
  if (!WindowDC) return;
  platform::DC& dc = *WindowDC;
  const platform::Palette palette = MakePalette(ColorTable);
  const platform::SelectedPalette selectedPalette(dc, palette);
  const platform::Pen pen(platform::PS_NULL, 1, 0);
  const platform::Brush brush(PaletteColor(BackgroundColor));
  const platform::Selected selectedPen(dc, pen);
  const platform::Selected selectedBrush(dc, brush);
  // With the null pen the rectangle leaves out its last column and row.
  dc.Rectangle(0, 0, IconWidth_ + 1, IconHeight_ + 1);
  ++Counts.Backgrounds;
}

void TClockFace::DrawHand(uint8_t position, int16_t start, int16_t end, int16_t width,
                          uint8_t style, platform::COLORREF color) {
  // The qualifier is needed: inside the class the plain name finds this method and not the free
  // function.
  if (WindowDC) iconclock::DrawHand(*WindowDC, Center(), position, start, end, width, style, color);
}

void TClockFace::SaveIconBitmap(std::unique_ptr<platform::Bitmap>& member) {
  if (!WindowDC) return;
  // The old bitmap is released first, so two pictures of one stage never exist together; the new
  // one takes the present icon size.
  member.reset();
  member = std::make_unique<platform::Bitmap>(*WindowDC, IconWidth_, IconHeight_);
  const std::unique_ptr<platform::DC> memory = platform::DC::CreateCompatible(*WindowDC);
  const platform::Selected selected(*memory, *member);
  memory->BitBlt(0, 0, IconWidth_, IconHeight_, *WindowDC, 0, 0, platform::SRCCOPY);
  ++Counts.Saves;
}

// Does nothing for a stage that was never saved. PaintClock saves the hour picture before it first
// restores it.
void TClockFace::RestoreIconBitmap(const std::unique_ptr<platform::Bitmap>& member) {
  if (!WindowDC || !member) return;
  const std::unique_ptr<platform::DC> memory = platform::DC::CreateCompatible(*WindowDC);
  const platform::Selected selected(*memory, *member);
  WindowDC->BitBlt(0, 0, IconWidth_, IconHeight_, *memory, 0, 0, platform::SRCCOPY);
  ++Counts.Restores;
}

void TClockFace::WMSize() {
  const TSize screen = Host.ScreenSize();
  const TSize client = Host.ClientSize();
  IconWidth_ = int16_t(client.Width);
  IconHeight_ = int16_t(client.Height);
  // An icon 36 pixels wide gets 36 / 2 - 1 = 17, the centre that the position table is built
  // around.
  CenterX = int16_t(IconWidth_ / 2 - 1);
  CenterY = int16_t(IconHeight_ / 2 - 1);

  // The dialog's ranges: radii from -c to c around the centre, widths 1..10.
  const uint8_t c = uint8_t(CenterX < CenterY ? CenterX : CenterY);
  for (TScrollBarData* radius : {&Settings.HourStart, &Settings.HourEnd, &Settings.MinuteStart,
                                 &Settings.MinuteEnd, &Settings.SecondStart, &Settings.SecondEnd}) {
    // c becomes an int before the minus is applied, so 17 gives -17 and does not wrap.
    radius->Low = int16_t(-c);
    radius->High = int16_t(c);
  }
  for (TScrollBarData* width :
       {&Settings.HourWidth, &Settings.MinuteWidth, &Settings.SecondWidth}) {
    width->Low = 1;
    width->High = 10;
  }

  // On a screen 640 wide, a 36 pixel icon remembered at x = 620 is moved to 604. The window is
  // moved before anything is painted.
  if (Settings.RememberIconPos != 0) {
    // Only too far right or down is corrected; the file keeps its values.
    if (IconX + IconWidth_ > screen.Width) IconX = int16_t(screen.Width - IconWidth_);
    if (IconY + IconHeight_ > screen.Height) IconY = int16_t(screen.Height - IconHeight_);
    Host.MoveWindow(IconX, IconY, IconWidth_, IconHeight_);
  }

  if (Settings.ShowClock != 0)
    PaintClock();
  else
    Host.ShowClassIcon();
}

void TClockFace::WMPaintIcon() {
  ResetCache();
  PaintClock();
  // This runs even with the clock switched off, when PaintClock has returned without drawing.
  if (Settings.RememberIconPos != 0) Host.SaveIconPosition();
}

}  // namespace iconclock

#pragma once

// The clock in the icon: painted once a second into the window's device
// context from two cached stages, the background with the hour hand and that
// picture with the minute hand, so that a normal tick costs one bitmap copy
// and the second hand.

#include <cstdint>
#include <memory>

#include "clock/clocksettings.h"
#include "platform/core/clock.h"
#include "platform/ui/draw/gdi.h"

namespace iconclock {

// ((hour mod 12) * 5 + minute / 12 rounded, halves up) mod 60: from 11:54 on
// the hour hand points to 0.
constexpr uint8_t HourPosition(int hour, int minute) {
  return uint8_t(((hour % 12) * 5 + (minute + 6) / 12) % 60);
}

struct TSize {
  int Width = 0;
  int Height = 0;
};

// What the icon window provides to the clock.
class TClockHost {
 public:
  virtual ~TClockHost() = default;
  // SM_CXSCREEN, SM_CYSCREEN.
  virtual TSize ScreenSize() = 0;
  // The client rectangle's size.
  virtual TSize ClientSize() = 0;
  // Moves the window without asking for a repaint.
  virtual void MoveWindow(int x, int y, int width, int height) = 0;
  // Invalidates the whole window with erasing and updates it at once, so
  // that the class icon shows.
  virtual void ShowClassIcon() = 0;
  // Writes the icon's present screen position to the settings file.
  virtual void SaveIconPosition() = 0;
};

// How often each stage was drawn; lets tests watch the caches work.
struct TPaintCounts {
  int Backgrounds = 0;
  int HourHands = 0;
  int MinuteHands = 0;
  int SecondHands = 0;
  int Saves = 0;
  int Restores = 0;
};

// The drawing state of the main window. The window owns it, hands it the
// device context of its icon picture once it is set up, and forwards WM_SIZE,
// WM_PAINTICON and its timer ticks.
class TClockFace {
 public:
  TClockFace(TClockSettings& settings, TColorTable& colorTable, int16_t& iconX, int16_t& iconY,
             TClockHost& host);
  ~TClockFace();
  TClockFace(const TClockFace&) = delete;
  TClockFace& operator=(const TClockFace&) = delete;

  // The device context of the whole icon; nothing is painted until it is set.
  void SetWindowDC(std::unique_ptr<platform::DC> dc) { WindowDC = std::move(dc); }
  platform::DC* GetWindowDC() const { return WindowDC.get(); }

  // Paints the icon for the current time; nothing while ShowClock is off.
  void PaintClock();
  // The same for a time just read (the timer's tick reads it once).
  void PaintClock(const platform::LocalTime& now);
  // WM_SIZE, after the default handling: takes the client size, sets the
  // dialog ranges, keeps the icon at its remembered position, then paints
  // (or shows the class icon).
  void WMSize();
  // WM_PAINTICON, after the default handling drew the class icon: repaints
  // everything and, when the position is remembered, saves it.
  void WMPaintIcon();
  // Forces the next PaintClock to rebuild both stages (a colour changed).
  void ResetCache() { LastHourPos = LastMinute = 255; }
  // Leaves the second hand out whatever ShowSeconds says, while the picture
  // goes where a new one every second costs its receiver too much (the
  // panel's tray): it changes once a minute then.
  void LeaveOutSeconds(bool leaveOut) { LeaveOutSeconds_ = leaveOut; }

  int16_t IconWidth() const { return IconWidth_; }
  int16_t IconHeight() const { return IconHeight_; }
  platform::POINT Center() const { return {CenterX, CenterY}; }
  const TPaintCounts& PaintCounts() const { return Counts; }

 private:
  void FillBackground();
  void DrawHand(uint8_t position, int16_t start, int16_t end, int16_t width, uint8_t style,
                platform::COLORREF color);
  void SaveIconBitmap(std::unique_ptr<platform::Bitmap>& member);
  void RestoreIconBitmap(const std::unique_ptr<platform::Bitmap>& member);

  TClockSettings& Settings;
  TColorTable& ColorTable;
  int16_t& IconX;
  int16_t& IconY;
  TClockHost& Host;

  std::unique_ptr<platform::DC> WindowDC;
  std::unique_ptr<platform::Bitmap> HourBitmap;
  std::unique_ptr<platform::Bitmap> MinuteBitmap;
  int16_t IconWidth_ = 0;
  int16_t IconHeight_ = 0;
  int16_t CenterX = 0;
  int16_t CenterY = 0;
  uint16_t LastHourPos = 255;
  uint16_t LastMinute = 255;
  bool LeaveOutSeconds_ = false;
  TPaintCounts Counts;
};

}  // namespace iconclock

#pragma once

// The drawing layer of the old graphics interface on top of QImage and
// QPainter, without antialiasing: device contexts, palettes, pens, brushes,
// polygon regions, compatible bitmaps and BitBlt. Every drawing object is an
// RAII object; selecting one into a device context is scoped by Selected<>,
// which puts the previous object back, so an object is never deleted while
// it is selected.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
  return COLORREF(red) | COLORREF(green) << 8 | COLORREF(blue) << 16;
}
// A colour that names entry `index` of the palette selected in the device
// context it is drawn with.
constexpr COLORREF PALETTEINDEX(uint16_t index) { return 0x01000000u | index; }
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr uint16_t BS_SOLID = 0;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr uint32_t SRCCOPY = 0x00CC0020;

struct POINT {
  int x = 0;
  int y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct PALETTEENTRY {
  uint8_t peRed;
  uint8_t peGreen;
  uint8_t peBlue;
  uint8_t peFlags;
};

struct LOGBRUSH {
  uint16_t lbStyle;
  COLORREF lbColor;
  int16_t lbHatch;
};

// Drawing objects alive at the moment (device contexts included); lets tests
// see that nothing but the long-lived objects outlives a call.
int LiveDrawingObjects();

class DrawingObject {
 public:
  DrawingObject(const DrawingObject&) = delete;
  DrawingObject& operator=(const DrawingObject&) = delete;

 protected:
  DrawingObject();
  ~DrawingObject();
};

// CreatePalette: a logical palette of the given entries.
class Palette : DrawingObject {
 public:
  Palette(const PALETTEENTRY* entries, int count);
  ~Palette();
  int Count() const { return int(entries_.size()); }
  const PALETTEENTRY& Entry(int index) const { return entries_[size_t(index)]; }

 private:
  std::vector<PALETTEENTRY> entries_;
};

// CreatePen. Width 0 or less draws one pixel wide, as the old system did.
class Pen : DrawingObject {
 public:
  Pen(int style, int width, COLORREF color);
  ~Pen();
  int Style() const { return style_; }
  int Width() const { return width_; }
  COLORREF Color() const { return color_; }

 private:
  int style_;
  int width_;
  COLORREF color_;
};

// CreateBrushIndirect / CreateSolidBrush; only solid brushes exist here.
class Brush : DrawingObject {
 public:
  explicit Brush(const LOGBRUSH& description);
  explicit Brush(COLORREF color);
  ~Brush();
  COLORREF Color() const { return color_; }

 private:
  COLORREF color_;
};

// CreatePolygonRgn. A pixel belongs to the region when the point of its
// coordinates lies inside the polygon under the fill mode, or on a left or
// top edge.
class Region : DrawingObject {
 public:
  Region(const POINT* points, int count, int fillMode);
  ~Region();
  const std::vector<POINT>& Points() const { return points_; }
  int FillMode() const { return fillMode_; }

 private:
  std::vector<POINT> points_;
  int fillMode_;
};

class DC;

// CreateCompatibleBitmap: width x height pixels in the pixel format of the
// device context, black at first. A size of zero or less gives an empty
// bitmap, which copies nothing.
class Bitmap : DrawingObject {
 public:
  Bitmap(const DC& compatible, int width, int height);
  ~Bitmap();

 private:
  friend struct DrawAccess;  // the drawing layer's Qt side
  struct Pixels;
  std::unique_ptr<Pixels> pixels_;
};

// A device context. Either over a surface that someone else owns (a window's
// picture; `changed` is called after every drawing operation so the window
// can show it) or a memory device context, which draws into the bitmap
// selected into it.
class DC : DrawingObject {
 public:
  // Over `surface`: a QImage, the one kind of picture the drawing layer is
  // built for (gdi.cpp instantiates this for it alone), so that this header
  // needs nothing of Qt.
  template <class Picture>
  explicit DC(Picture& surface, std::function<void()> changed = {});
  ~DC();

  // CreateCompatibleDC: a memory device context without a bitmap yet.
  static std::unique_ptr<DC> CreateCompatible(const DC& dc);

  // Selection, as SelectObject / SelectPalette: returns what was selected
  // before; nullptr stands for the stock object (black pen, white brush,
  // default palette, no bitmap). Selecting a bitmap into a device context
  // that is not a memory context is refused and returns nullptr.
  const Pen* SelectObject(const Pen* pen);
  const Brush* SelectObject(const Brush* brush);
  Bitmap* SelectObject(Bitmap* bitmap);
  const Palette* SelectPalette(const Palette* palette, bool forceBackground);
  // All colours are resolved against the selected palette when they are
  // drawn, so realising maps nothing; returns the palette's entry count.
  int RealizePalette();

  POINT MoveTo(int x, int y);
  // Draws from the current position up to, but not including, (x, y) and
  // makes (x, y) the current position.
  bool LineTo(int x, int y);
  // The outline with the pen, the inside with the brush, right and bottom
  // edges excluded; with a null pen the figure is one pixel smaller in width
  // and height: pixels left..right-2 and top..bottom-2.
  bool Rectangle(int left, int top, int right, int bottom);
  bool FillRgn(const Region& region, const Brush& brush);
  bool BitBlt(int x, int y, int width, int height, const DC& source, int xSource, int ySource,
              uint32_t rop);
  // The pixel's colour as RGB, or 0xFFFFFFFF outside the surface.
  COLORREF GetPixel(int x, int y) const;

  // Size of the surface (of the selected bitmap for a memory context).
  int Width() const;
  int Height() const;
  // The colour that `color` gives under the selected palette, as RGB.
  COLORREF Resolve(COLORREF color) const;

 private:
  friend class Bitmap;
  friend struct DrawAccess;
  struct MemoryTag {};
  struct Surface;
  DC(MemoryTag, int format);

  void Changed();
  void DrawThinLine(POINT from, POINT to, COLORREF rgb);

  std::unique_ptr<Surface> surface_;  // a window's picture; none for a memory context
  std::function<void()> changed_;
  int format_;  // QImage::Format of compatible bitmaps
  const Pen* pen_ = nullptr;
  const Brush* brush_ = nullptr;
  const Palette* palette_ = nullptr;
  Bitmap* bitmap_ = nullptr;
  POINT position_;
};

// Selects an object for the lifetime of the guard and puts the previous one
// back at its end. Declare the guard after the object.
template <class Object>
class Selected {
 public:
  Selected(DC& dc, Object& object) : dc_(dc), previous_(dc.SelectObject(&object)) {}
  ~Selected() { dc_.SelectObject(previous_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  DC& dc_;
  decltype(std::declval<DC&>().SelectObject(std::declval<Object*>())) previous_;
};

// SelectPalette for the lifetime of the guard (as a foreground palette),
// realised at once.
class SelectedPalette {
 public:
  SelectedPalette(DC& dc, const Palette& palette)
      : dc_(dc), previous_(dc.SelectPalette(&palette, false)) {
    dc_.RealizePalette();
  }
  ~SelectedPalette() { dc_.SelectPalette(previous_, false); }
  SelectedPalette(const SelectedPalette&) = delete;
  SelectedPalette& operator=(const SelectedPalette&) = delete;

 private:
  DC& dc_;
  const Palette* previous_;
};

}  // namespace platform

#include "platform/ui/draw/gdi.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/ui/draw/gdi_p.h"

namespace platform {

namespace {

int liveObjects = 0;

// The old system's default palette: its twenty static colours.
constexpr PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Integer division rounding toward minus infinity and plus infinity; b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

QColor ToQColor(COLORREF rgb) { return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }

}  // namespace

int LiveDrawingObjects() { return liveObjects; }

DrawingObject::DrawingObject() { ++liveObjects; }
DrawingObject::~DrawingObject() { --liveObjects; }

Palette::Palette(const PALETTEENTRY* entries, int count) {
  if (entries != nullptr && count > 0) entries_.assign(entries, entries + count);
}
Palette::~Palette() = default;

Pen::Pen(int style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
Pen::~Pen() = default;

Brush::Brush(const LOGBRUSH& description) : color_(description.lbColor) {}
Brush::Brush(COLORREF color) : color_(color) {}
Brush::~Brush() = default;

Region::Region(const POINT* points, int count, int fillMode) : fillMode_(fillMode) {
  if (points != nullptr && count > 0) points_.assign(points, points + count);
}
Region::~Region() = default;

Bitmap::Bitmap(const DC& compatible, int width, int height)
    : pixels_(width > 0 && height > 0 ? std::make_unique<Pixels>(Pixels{QImage(
                                            width, height, QImage::Format(compatible.format_))})
                                      : std::make_unique<Pixels>()) {
  if (!pixels_->Image.isNull()) pixels_->Image.fill(Qt::black);
}
Bitmap::~Bitmap() = default;

struct DC::Surface {
  QImage& Image;
};

template <class Picture>
DC::DC(Picture& surface, std::function<void()> changed)
    : surface_(std::make_unique<Surface>(Surface{surface})),
      changed_(std::move(changed)),
      format_(surface.format()) {
  if (surface.isNull()) format_ = QImage::Format_RGB32;
}
template DC::DC(QImage& surface, std::function<void()> changed);

DC::DC(MemoryTag, int format) : format_(format) {}

DC::~DC() = default;

std::unique_ptr<DC> DC::CreateCompatible(const DC& dc) {
  return std::unique_ptr<DC>(new DC(MemoryTag{}, dc.format_));
}

const Pen* DC::SelectObject(const Pen* pen) { return std::exchange(pen_, pen); }
const Brush* DC::SelectObject(const Brush* brush) { return std::exchange(brush_, brush); }

Bitmap* DC::SelectObject(Bitmap* bitmap) {
  if (surface_ != nullptr) return nullptr;
  return std::exchange(bitmap_, bitmap);
}

const Palette* DC::SelectPalette(const Palette* palette, bool /*forceBackground*/) {
  return std::exchange(palette_, palette);
}

int DC::RealizePalette() { return palette_ != nullptr ? palette_->Count() : 20; }

QImage* DrawAccess::Target(const DC& dc) {
  if (dc.surface_ != nullptr) return dc.surface_->Image.isNull() ? nullptr : &dc.surface_->Image;
  if (dc.bitmap_ != nullptr && !Image(*dc.bitmap_).isNull()) return &Image(*dc.bitmap_);
  return nullptr;
}

int DC::Width() const {
  const QImage* image = DrawAccess::Target(*this);
  return image != nullptr ? image->width() : 0;
}

int DC::Height() const {
  const QImage* image = DrawAccess::Target(*this);
  return image != nullptr ? image->height() : 0;
}

void DC::Changed() {
  if (changed_) changed_();
}

COLORREF DC::Resolve(COLORREF color) const {
  if ((color >> 24) != 1) return color & 0x00FFFFFF;
  int index = int(color & 0xFFFF);
  const PALETTEENTRY* entries = kDefaultPalette;
  int count = 20;
  if (palette_ != nullptr) {
    if (palette_->Count() == 0) return kBlack;
    entries = &palette_->Entry(0);
    count = palette_->Count();
  }
  // An index past the palette's end takes its first entry.
  const PALETTEENTRY& entry = entries[index < count ? index : 0];
  return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

COLORREF DC::GetPixel(int x, int y) const {
  const QImage* image = DrawAccess::Target(*this);
  if (image == nullptr || x < 0 || y < 0 || x >= image->width() || y >= image->height())
    return 0xFFFFFFFF;
  QRgb pixel = image->pixel(x, y);
  return RGB(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel)));
}

POINT DC::MoveTo(int x, int y) { return std::exchange(position_, POINT{x, y}); }

// One pixel wide lines follow the diamond rule: one pixel per step along the
// major axis at the nearest minor coordinate, a tie going to the smaller one
// (the upper pixel of an x-major line, the left one of a y-major line). The
// first pixel is drawn, the last one is not.
void DC::DrawThinLine(POINT from, POINT to, COLORREF rgb) {
  QImage* image = DrawAccess::Target(*this);
  if (image == nullptr) return;
  const long long dx = to.x - from.x;
  const long long dy = to.y - from.y;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const QColor color = ToQColor(rgb);
  // The icon's pictures hold 32-bit pixels: written as words, every second.
  const bool words = image->depth() == 32 && !image->hasAlphaChannel();
  const QRgb word = color.rgb();
  uchar* bits = words ? image->bits() : nullptr;
  const qsizetype stride = image->bytesPerLine();
  const long long width = image->width();
  const long long height = image->height();
  // Pixel i: major = start +- i, minor = ceil(n / d - 1/2) with
  // n = 2 * start * steps + 2 * i * delta - steps and d = 2 * steps, stepped
  // exactly without a division: minor * d - n stays in [0, d).
  const long long major0 = xMajor ? from.x : from.y;
  const long long majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long delta = xMajor ? dy : dx;
  const long long d = 2 * steps;
  const long long n0 = 2 * (xMajor ? from.y : from.x) * steps - steps;
  long long minor = CeilDiv(n0, d);
  long long excess = minor * d - n0;
  const long long whole = FloorDiv(2 * delta, d);
  const long long rest = 2 * delta - whole * d;
  for (long long i = 0; i < steps; ++i) {
    const long long major = major0 + i * majorStep;
    const long long x = xMajor ? major : minor;
    const long long y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < width && y < height) {
      if (bits)
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = word;
      else
        image->setPixelColor(int(x), int(y), color);
    }
    minor += whole;
    excess -= rest;
    if (excess < 0) {
      ++minor;
      excess += d;
    }
  }
}

bool DC::LineTo(int x, int y) {
  const POINT from = std::exchange(position_, POINT{x, y});
  const int style = pen_ != nullptr ? pen_->Style() : PS_SOLID;
  if (style == PS_NULL) return true;
  const int width = pen_ != nullptr ? pen_->Width() : 1;
  const COLORREF rgb = Resolve(pen_ != nullptr ? pen_->Color() : kBlack);
  if (width <= 1) {
    DrawThinLine(from, position_, rgb);
  } else if (QImage* image = DrawAccess::Target(*this)) {
    // Wide lines are strokes with round ends, centred on the pixel centres.
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(rgb), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
  }
  Changed();
  return true;
}

bool DC::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  QImage* image = DrawAccess::Target(*this);
  if (image == nullptr) return true;
  const COLORREF fill = Resolve(brush_ != nullptr ? brush_->Color() : kWhite);
  const bool nullPen = pen_ != nullptr && pen_->Style() == PS_NULL;
  QPainter painter(image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (nullPen) {
    painter.fillRect(QRect(left, top, right - left - 1, bottom - top - 1), ToQColor(fill));
  } else {
    const QRect outer(left, top, right - left, bottom - top);
    painter.fillRect(outer, ToQColor(fill));
    const int width = std::max(1, pen_ != nullptr ? pen_->Width() : 1);
    const QColor frame = ToQColor(Resolve(pen_ != nullptr ? pen_->Color() : kBlack));
    painter.fillRect(QRect(left, top, outer.width(), width), frame);
    painter.fillRect(QRect(left, bottom - width, outer.width(), width), frame);
    painter.fillRect(QRect(left, top, width, outer.height()), frame);
    painter.fillRect(QRect(right - width, top, width, outer.height()), frame);
  }
  painter.end();
  Changed();
  return true;
}

// Scan conversion in exact integer arithmetic. As for lines, the point (x, y)
// is the centre of pixel (x, y); a pixel belongs to the region when its
// centre is inside, or on a left or top edge (never on a right or bottom
// one), so regions that share an edge fill it once.
bool DC::FillRgn(const Region& region, const Brush& brush) {
  QImage* image = DrawAccess::Target(*this);
  const std::vector<POINT>& points = region.Points();
  if (image == nullptr || points.size() < 3) return true;
  const QColor color = ToQColor(Resolve(brush.Color()));
  int top = points[0].y;
  int bottom = points[0].y;
  for (const POINT& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, image->height());
  std::vector<std::pair<long long, int>> crossings;  // first pixel right of an edge, winding
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      POINT a = points[i];
      POINT b = points[(i + 1) % points.size()];
      int winding = 1;
      if (a.y == b.y) continue;
      if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
      }
      // The edge covers the rows a.y <= y < b.y; on row y it crosses at
      // a.x + (y - a.y) (b.x - a.x) / d, the first pixel right of it is the ceiling.
      if (y < a.y || y >= b.y) continue;
      const long long d = b.y - a.y;
      crossings.emplace_back(CeilDiv(1LL * a.x * d + (1LL * y - a.y) * (b.x - a.x), d), winding);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
      winding += crossings[i].second;
      const bool inside = region.FillMode() == WINDING ? winding != 0 : (winding & 1) != 0;
      if (!inside || i + 1 >= crossings.size()) continue;
      const long long from = std::max(crossings[i].first, 0LL);
      const long long to = std::min<long long>(crossings[i + 1].first, image->width());
      for (long long x = from; x < to; ++x) image->setPixelColor(int(x), y, color);
    }
  }
  Changed();
  return true;
}

bool DC::BitBlt(int x, int y, int width, int height, const DC& source, int xSource, int ySource,
                uint32_t rop) {
  if (rop != SRCCOPY) return false;
  QImage* target = DrawAccess::Target(*this);
  const QImage* from = DrawAccess::Target(source);
  if (target == nullptr || from == nullptr || width <= 0 || height <= 0) return true;
  // Clip to both pictures, keeping source and target in step.
  QRect area(x, y, width, height);
  area &= target->rect();
  area &= from->rect().translated(x - xSource, y - ySource);
  if (area.isEmpty()) return true;
  const QRect sourceArea = area.translated(xSource - x, ySource - y);
  // Between two pictures of one pixel format the copy is the rows' bytes: the
  // clock restores its face so every second, and a painter's set-up cost
  // more than the copy.
  if (from != target && from->format() == target->format() && from->depth() == 32) {
    const auto rowBytes = static_cast<std::size_t>(area.width()) * 4;
    const auto toLine = static_cast<std::size_t>(target->bytesPerLine());
    const auto fromLine = static_cast<std::size_t>(from->bytesPerLine());
    uchar* to = target->bits() + static_cast<std::size_t>(area.top()) * toLine +
                static_cast<std::size_t>(area.left()) * 4;
    const uchar* at = from->constBits() + static_cast<std::size_t>(sourceArea.top()) * fromLine +
                      static_cast<std::size_t>(sourceArea.left()) * 4;
    const auto rows = static_cast<std::size_t>(area.height());
    if (rowBytes == toLine && rowBytes == fromLine) {
      std::memcpy(to, at, rowBytes * rows);  // whole rows: one block
    } else {
      for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(to + row * toLine, at + row * fromLine, rowBytes);
    }
    Changed();
    return true;
  }
  QPainter painter(target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (from == target)
    painter.drawImage(area.topLeft(), from->copy(sourceArea));
  else
    painter.drawImage(area.topLeft(), *from, sourceArea);
  painter.end();
  Changed();
  return true;
}

}  // namespace platform

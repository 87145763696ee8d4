#pragma once

// The Qt side of the drawing layer: the pictures behind bitmaps and device
// contexts, for platform/ui and white-box tests.

#include <QImage>

#include "platform/ui/draw/gdi.h"

namespace platform {

struct Bitmap::Pixels {
  QImage Image;
};

struct DrawAccess {
  static QImage& Image(Bitmap& bitmap) { return bitmap.pixels_->Image; }
  static const QImage& Image(const Bitmap& bitmap) { return bitmap.pixels_->Image; }
  // What `dc` draws into: its surface, or the bitmap selected into a memory
  // context; null for none or an empty one.
  static QImage* Target(const DC& dc);
};

}  // namespace platform

/*
 * Lends drawing code the icon's own picture.
 */
#include "platform/ui/icon/windowdc.h"

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

std::unique_ptr<DC> GetWindowDC(IconWindow& window) {
  if (!WidgetOf(window)) return nullptr;
  // The callback holds a reference to the window, which must outlive the DC.
  return std::make_unique<DC>(Surface(window), [&window] { SurfaceChanged(window); });
}

}  // namespace platform

/*
 * Gives drawing code a device context onto an icon window's stored picture, reporting changes
 * through SurfaceChanged.
 */
#include "platform/ui/windowdc.h"

#include "platform/ui/iconwidget.h"
#include "platform/ui/qtwindow.h"

namespace platform {

std::unique_ptr<DC> GetWindowDC(IconWindow& window) {
  if (!WidgetOf(window)) return nullptr;
  return std::make_unique<DC>(Surface(window), [&window] { SurfaceChanged(window); });
}

}  // namespace platform

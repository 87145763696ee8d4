#include <algorithm>

#include "platform/ui/icon/placement_p.h"

namespace platform {

QPoint IntoScreen(const QRect& frame, const QRect& screen) {
  // The upper left corner wins where the frame is larger than the screen.
  const auto along = [](int low, int high, int screenLow, int screenHigh) {
    if (high > screenHigh) return std::max(screenLow - low, screenHigh - high);
    return low < screenLow ? screenLow - low : 0;
  };
  return {along(frame.left(), frame.right(), screen.left(), screen.right()),
          along(frame.top(), frame.bottom(), screen.top(), screen.bottom())};
}

QPoint PlaceMenu(const QRect& icon, const QSize& menu, const QRect& screen) {
  // Along the icon's edge, held on the screen where that keeps it beside.
  const int alongX =
      std::max(screen.left(), std::min(icon.left(), screen.right() + 1 - menu.width()));
  const int alongY =
      std::max(screen.top(), std::min(icon.top(), screen.bottom() + 1 - menu.height()));
  const QPoint places[] = {
      {alongX, icon.bottom() + 1},
      {alongX, icon.top() - menu.height()},
      {icon.right() + 1, alongY},
      {icon.left() - menu.width(), alongY},
  };
  for (const QPoint& p : places) {
    if (screen.contains(QRect(p, menu))) return p;
  }
  return {alongX, std::min(icon.bottom() + 1, screen.bottom() + 1 - menu.height())};
}

}  // namespace platform

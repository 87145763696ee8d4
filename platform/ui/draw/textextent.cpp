/*
 * Measures text without drawing it, by converting it with FromAnsi and adding up advances in the
 * widget's current font.
 */
#include "platform/ui/draw/textextent.h"

#include <QFontMetrics>

#include "platform/ui/window/qtwindow_p.h"

namespace platform {

int GetTextExtent(const Window& window, const std::string& text) {
  QWidget* widget = WidgetOf(window);
  return widget ? QFontMetrics(widget->font()).horizontalAdvance(FromAnsi(text)) : 0;
}

}  // namespace platform

/*
 * Measures a text in the font of the window's widget, converting it to Unicode first.
 */
#include "platform/ui/textextent.h"

#include <QFontMetrics>

#include "platform/ui/qtwindow.h"

namespace platform {

int GetTextExtent(const Window& window, const std::string& text) {
  QWidget* widget = WidgetOf(window);
  return widget ? QFontMetrics(widget->font()).horizontalAdvance(FromAnsi(text)) : 0;
}

}  // namespace platform

#include <QHelpEvent>
#include <QToolTip>
#include <string>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

IconToolTip::IconToolTip(IconWindow& owner, QWidget& widget) : owner_(owner), widget_(widget) {
  timer_.setInterval(1000);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Refresh(); });
}

QString IconToolTip::Text() {
  std::string text;
  if (owner_.IsWindow()) owner_.SendMessage(WM_ICONTOOLTIP, 0, reinterpret_cast<intptr_t>(&text));
  return FromAnsi(text);
}

void IconToolTip::Show(const QPoint& global) {
  shown_ = Text();
  at_ = global;
  if (shown_.isEmpty()) {
    QToolTip::hideText();
    timer_.stop();
    return;
  }
  // Always plain text: a description such as "<b>" must not be taken for
  // markup. Blanks are kept, lines break only at '\n'.
  QToolTip::showText(
      global,
      "<p style=\"white-space:pre\">" + shown_.toHtmlEscaped().replace('\n', "<br>") + "</p>",
      &widget_);
  timer_.start();
}

void IconToolTip::Refresh() {
  if (!QToolTip::isVisible()) {
    timer_.stop();
    return;
  }
  if (Text() != shown_) Show(at_);
}

// A modal window opening ends a move or drag; the tooltip waits while the
// mouse holds the icon.
bool IconWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked) PutDown();
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  if (!pressed_ && !moving_) toolTip_.Show(static_cast<QHelpEvent*>(event)->globalPos());
  return true;
}

}  // namespace platform

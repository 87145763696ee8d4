/*
 * Shows the icon's surface by putting it straight into the native window, or through a Qt repaint
 * when there is no DirectPicture or the caller passes painted.
 */
#include <QEvent>
#include <QWindow>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {

IconPicture::IconPicture(IconWindow& owner, QWidget& widget) : owner_(owner), widget_(widget) {}

IconPicture::~IconPicture() = default;

void IconPicture::Show(bool painted) {
  if (!widget_.isVisible()) return;
  if (direct_ && direct_->Window() != widget_.winId()) {
    direct_.reset();  // a new native window
    tried_ = false;
  }
  if (!tried_ && widget_.windowHandle()) {
    // Set before the attempt, so that a failed one is not repeated at each Show.
    tried_ = true;
    direct_ = DirectPicture::For(widget_, Surface(owner_));
    if (direct_) widget_.windowHandle()->installEventFilter(this);
  }
  if (!direct_ || painted) {
    widget_.update();
    return;
  }
  direct_->Put(Surface(owner_));
  // Qt has not painted this picture itself, so a later expose must request a repaint.
  storeBehind_ = true;
}

bool IconPicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched == static_cast<QObject*>(widget_.windowHandle()) && event->type() == QEvent::Expose &&
      storeBehind_)
    widget_.update();
  return QObject::eventFilter(watched, event);
}

}  // namespace platform

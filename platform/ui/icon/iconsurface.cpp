#include <QWidget>

#include "platform/ui/icon/icontray_p.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

// The picture is drawn for the screen through WM_PAINTICON, whose handler
// may save the icon's position: never from inside a paint event, but from a
// queued call (or UpdateWindow), after which the paint event copies it.
void IconWindow::Invalidate() {
  state_->PaintPending = true;
  if (state_->PaintPosted) return;
  state_->PaintPosted = true;
  QMetaObject::invokeMethod(
      &PortOf(*this),
      [this] {
        state_->PaintPosted = false;
        UpdateNow();
      },
      Qt::QueuedConnection);
}

void IconWindow::UpdateNow() {
  QWidget* widget = WidgetOf(*this);
  const bool shows = widget && (widget->isVisible() || (state_->Tray && state_->Shown));
  if (!shows || !IsWindow()) return;  // pending until shown
  if (state_->PaintPending) {
    state_->PaintPending = false;
    SendMessage(WM_PAINTICON);
    if (!IsWindow()) return;
  }
  if (state_->Tray)
    state_->Tray->Update();
  else
    widget->repaint();
}

QImage& Surface(IconWindow& window) { return IconAccess::Of(window).Surface; }

void ShowSurface(IconWindow& window) {
  auto& state = IconAccess::Of(window);
  if (state.Tray) {
    if (state.Shown) state.Tray->Update();
  } else if (auto* widget = static_cast<IconWidget*>(WidgetOf(window))) {
    widget->ShowSurface();
  }
}

// Once for all the drawing of a handler: the picture is shown when it is
// done. A nested loop (a message box a handler opened) shows its own drawing.
void SurfaceChanged(IconWindow& window) {
  auto& state = IconAccess::Of(window);
  if (!WidgetOf(window) || state.ShowPosted || state.ShowAtEnd) return;
  const bool atEnd = ShowAtHandlerEnd(window, [&window] {
    IconAccess::Of(window).ShowAtEnd = false;
    ShowSurface(window);
  });
  if (atEnd) {
    state.ShowAtEnd = true;
    return;
  }
  state.ShowPosted = true;
  QMetaObject::invokeMethod(
      &PortOf(window),
      [&window] {
        IconAccess::Of(window).ShowPosted = false;
        ShowSurface(window);
      },
      Qt::QueuedConnection);
}

}  // namespace platform

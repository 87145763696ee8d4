#include "platform/ui/icon/iconwindow.h"

#include <QImageReader>
#include <QPainter>
#include <utility>

#include "platform/ui/icon/icontray_p.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {
namespace {

const QColor kIconGrey(127, 127, 127);

}  // namespace

IconWindow::IconWindow(Window* parent, std::string caption)
    : Window(parent, std::move(caption)), state_(std::make_unique<State>()) {
  // Window managers would iconify a dialog's owner with it, and move it
  // between desktops: the desktop icon owns none.
  WindowAccess::Of(*this).OwnsDialogs = false;
}

IconWindow::~IconWindow() = default;

bool IconWindow::CreateIcon(int width, int height) {
  if (WidgetOf(*this)) return IsWindow();
  if (!Parent()) RegisterMainWindow(*this);
  state_->Surface = QImage(width, height, QImage::Format_RGB32);
  state_->Surface.fill(kIconGrey);
  return CreateWindowWith(*this, std::make_unique<IconWidget>(*this, width, height));
}

void IconWindow::Show(int cmdShow) {
  QWidget* widget = WidgetOf(*this);
  if (!widget || !IsWindow()) return;
  if (cmdShow == SW_HIDE) {
    state_->Shown = false;
    widget->hide();
    return;
  }
  auto* icon = static_cast<IconWidget*>(widget);
  // Hidden for the tray, it keeps its place for its return.
  if (!widget->isVisible() && !state_->Shown) {
    // Where the desktop keeps icons: along the lower edge, from the left.
    icon->PlaceAt(QPoint(8, GetSystemMetrics(SM_CYSCREEN) - widget->height() - 8));
    ShowOnAllDesktops(*widget);
  }
  SendMessage(WM_SIZE, SIZE_MINIMIZED, MakeLParam(widget->width(), widget->height()));
  if (!IsWindow()) return;
  state_->Shown = true;
  InvalidateRect(*this, true);
  if (!state_->Tray) widget->show();
}

void IconWindow::ShowInTray(bool on) {
  QWidget* widget = WidgetOf(*this);
  if (!widget || !IsWindow() || on == InTray()) return;
  if (on) {
    static_cast<IconWidget*>(widget)->PutDown();
    state_->Tray = std::make_unique<IconTray>(*this);
    widget->hide();
    if (state_->Shown) state_->Tray->Update();
    return;
  }
  state_->Tray.reset();
  if (!state_->Shown) return;
  // The window manager dropped "all desktops" when the icon was withdrawn.
  ShowOnAllDesktops(*widget);
  widget->show();
  InvalidateRect(*this, true);
}

bool IconWindow::InTray() const { return state_->Tray != nullptr; }

void IconWindow::DefWindowProc(Message& msg) {
  switch (msg.Msg) {
    case WM_PAINTICON:
      // Read when first shown, as every paint draws it under the clock.
      if (!state_->ClassIcon) {
        const std::string& format = state_->ClassIconFormat;
        QImageReader reader(QString::fromStdString(state_->ClassIconPath), format.c_str());
        // Told the format, Qt still asks each of its image plugins unless
        // it may not look at the content.
        reader.setAutoDetectImageFormat(format.empty());
        state_->ClassIcon = reader.read();
      }
      if (!state_->ClassIcon->isNull() && !state_->Surface.isNull()) {
        QPainter painter(&state_->Surface);
        painter.fillRect(state_->Surface.rect(), kIconGrey);
        const QImage& icon = *state_->ClassIcon;
        painter.drawImage((state_->Surface.width() - icon.width()) / 2,
                          (state_->Surface.height() - icon.height()) / 2, icon);
      }
      break;
    case WM_SYSCOMMAND:
      if ((msg.WParam & 0xFFF0) == SC_MOVE) {
        if (auto* icon = static_cast<IconWidget*>(WidgetOf(*this));
            icon && IsWindow() && icon->isVisible())
          icon->BeginMove();
        break;
      }
      Window::DefWindowProc(msg);
      break;
    default:
      Window::DefWindowProc(msg);
      break;
  }
}

Menu& IconWindow::SystemMenu() { return state_->SystemMenu; }

void IconWindow::SetClassIcon(std::string resourcePath, std::string format) {
  state_->ClassIconPath = std::move(resourcePath);
  state_->ClassIconFormat = std::move(format);
  state_->ClassIcon.reset();
}

// The icon has no frame of its own: x, y is where the icon itself goes, the
// same corner that its client position reports, whatever frame a window
// manager puts around it.
void IconWindow::Place(int x, int y, int, int) {
  // The icon's size is fixed: only the place changes.
  if (auto* icon = static_cast<IconWidget*>(WidgetOf(*this))) icon->PlaceAt(QPoint(x, y));
}

}  // namespace platform

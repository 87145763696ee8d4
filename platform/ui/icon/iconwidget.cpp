#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/x11/globalkey_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {
namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

IconWidget::IconWidget(IconWindow& owner, int width, int height)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                           (OnXwayland() ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags())),
      owner_(owner),
      toolTip_(owner, *this),
      picture_(owner, *this),
      place_(*this, [this] { FollowServer(); }) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  InstallKeys();
  // The icon is rarely the active window; its tooltip shows all the same.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The icon is the desktop's: whatever iconified it ("minimise all", a
  // window manager iconifying a window with its group), it comes back.
  KeepRestored(*this);
  clickTimer_.setSingleShot(true);
  connect(&clickTimer_, &QTimer::timeout, this, &IconWidget::OpenSystemMenu);
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Ungrabbed before the widget and its X connection go.
IconWidget::~IconWidget() {
  globalKey_.reset();
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeNativeEventFilter(this);
}

void IconWidget::paintEvent(QPaintEvent*) {
  picture_.Painted();
  QPainter painter(this);
  // Exact pixels, enlarged without smoothing on a scaled screen.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), Surface(owner_));
}

void IconWidget::showEvent(QShowEvent*) {
  GrabGlobalKey();
  if (IconAccess::Of(owner_).PaintPending) InvalidateRect(owner_, true);
}

void IconWidget::moveEvent(QMoveEvent*) {
  // A move by the user repaints once it ends, not at every step.
  if (dragging_ || moving_) return;
  FollowServer();
  InvalidateRect(owner_, true);
}

void IconWidget::mousePressEvent(QMouseEvent* event) {
  if (moving_) {
    EndMove(true);
    swallowRelease_ = true;  // the click that put the icon down opens nothing
    return;
  }
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    pressWindow_ = place_.Target();
  }
}

void IconWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (moving_) {
    place_.RequestMove(pressWindow_ + (global - pressGlobal_));
    return;
  }
  if (!pressed_) return;
  if (!dragging_ &&
      (global - pressGlobal_).manhattanLength() >= QApplication::startDragDistance()) {
    dragging_ = true;
    place_.LeaveToUser();
  }
  if (dragging_) place_.RequestMove(pressWindow_ + (global - pressGlobal_));
}

void IconWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    return;
  }
  if (event->button() == Qt::RightButton) {
    clickTimer_.stop();
    OpenSystemMenu();
    return;
  }
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    InvalidateRect(owner_, true);
    return;
  }
  // A click opens the menu once it has turned out not to be a double click.
  if (!clickTimer_.isActive()) clickTimer_.start(QApplication::doubleClickInterval());
}

void IconWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  clickTimer_.stop();
  pressed_ = false;
  owner_.PostMessage(WM_QUERYOPEN);
}

void IconWidget::keyPressEvent(QKeyEvent* event) {
  if (!moving_) {
    if (!KeyOpens(event)) QWidget::keyPressEvent(event);
    return;
  }
  const int step = 8;
  switch (event->key()) {
    case Qt::Key_Escape:
      EndMove(false);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndMove(true);
      return;
    case Qt::Key_Left:
      place_.RequestMove(place_.Target() + QPoint(-step, 0));
      break;
    case Qt::Key_Right:
      place_.RequestMove(place_.Target() + QPoint(step, 0));
      break;
    case Qt::Key_Up:
      place_.RequestMove(place_.Target() + QPoint(0, -step));
      break;
    case Qt::Key_Down:
      place_.RequestMove(place_.Target() + QPoint(0, step));
      break;
    default:
      return;
  }
  TellPlace();
}

void IconWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_) && !LocalFiles(event->mimeData()).empty())
    event->acceptProposedAction();
}

void IconWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_)) event->acceptProposedAction();
}

void IconWidget::dropEvent(QDropEvent* event) {
  if (!owner_.IsWindow() || !AcceptsDroppedFiles(owner_)) return;
  auto files = LocalFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  // Posted, so that the file manager's drag ends before any dialog opens.
  PostDroppedFiles(owner_, std::move(files));
}

void IconWidget::closeEvent(QCloseEvent* event) {
  // The desktop's close of the icon is the system menu's Close.
  event->ignore();
  if (owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
}

}  // namespace platform

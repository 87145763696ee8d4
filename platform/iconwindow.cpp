/*
 * Draws the desktop icon from its window's surface and turns clicks, drags, keys and dropped files
 * into messages for that window. Commands and drops are posted, so they are handled after the Qt
 * event has returned; only the request to paint the icon is sent directly, because the picture is
 * needed at once. Two kinds of movement share the press position: a drag with the left button
 * held, and the menu's Move, which holds the mouse and keyboard until it ends.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "platform/codepage.h"
#include "platform/qtwindow.h"

namespace platform {
namespace {

QString FromAnsi(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

// Calls itself for submenus. Each command carries its Id as the action's data, which
// OpenSystemMenu reads back from the chosen action; a popup entry without a menu is left out.
void AddItems(QMenu& target, const Menu& menu) {
  for (const auto& item : menu.Items) {
    switch (item.Type) {
      case Menu::Kind::Separator:
        target.addSeparator();
        break;
      case Menu::Kind::Command:
        target.addAction(FromAnsi(item.Text))->setData(item.Id);
        break;
      case Menu::Kind::Popup:
        if (item.Popup) AddItems(*target.addMenu(FromAnsi(item.Text)), *item.Popup);
        break;
    }
  }
}

// URLs that are not local files are dropped from the list, so a drag of web links alone gives an
// empty one and is not accepted.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

IconWidget::IconWidget(Window& owner, int width, int height)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
  setFixedSize(width, height);
  // paintEvent covers the whole widget with the picture, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  clickTimer_.setSingleShot(true);
  connect(&clickTimer_, &QTimer::timeout, this, &IconWidget::OpenSystemMenu);
}

std::unique_ptr<QMenu> IconWidget::BuildSystemMenu() {
  auto menu = std::make_unique<QMenu>();
  AddItems(*menu, owner_.SystemMenu());
  return menu;
}

void IconWidget::OpenSystemMenu() {
  if (!owner_.IsWindow()) return;
  auto menu = BuildSystemMenu();
  // exec runs its own event loop, in which the window may be destroyed, so IsWindow is asked again
  // afterwards. A menu closed without a choice gives nullptr.
  QAction* chosen = menu->exec(mapToGlobal(QPoint(0, height())));
  // Posted, as the system sent it after the menu had closed.
  if (chosen && owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, chosen->data().toUInt());
}

void IconWidget::BeginMove() {
  moving_ = true;
  moveOrigin_ = pos();
  // No mouse press starts this move, so the cursor's present place stands in for one;
  // mouseMoveEvent measures from it. moveOrigin_ is kept apart for Escape to go back to.
  pressGlobal_ = QCursor::pos();
  pressWindow_ = pos();
  grabMouse(Qt::SizeAllCursor);
  grabKeyboard();
}

void IconWidget::EndMove(bool keep) {
  moving_ = false;
  releaseMouse();
  releaseKeyboard();
  if (!keep) move(moveOrigin_);
  ExposeNext();
  update();
}

void IconWidget::paintEvent(QPaintEvent*) {
  if (exposed_) {
    // Cleared before the message is sent, so that an ExposeNext called while it is handled still
    // counts for the next paint. Paints without the flag only show the surface again.
    exposed_ = false;
    owner_.SendMessage(WM_PAINTICON);
  }
  QPainter painter(this);
  // Exact pixels, enlarged without smoothing on a scaled screen.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), Surface(owner_));
}

void IconWidget::moveEvent(QMoveEvent*) {
  // A move by the user repaints once it ends, not at every step.
  if (dragging_ || moving_) return;
  ExposeNext();
  update();
}

void IconWidget::mousePressEvent(QMouseEvent* event) {
  if (moving_) {
    // pressed_ is not set here, so releasing the left button after this press does not count as a
    // click and opens no menu.
    EndMove(true);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    pressWindow_ = pos();
  }
}

void IconWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (moving_) {
    // Reckoned from the start of the move, not from the last step, so errors cannot add up: with
    // the window at x 100, the press at 110 and the mouse now at 150, it goes to 140.
    move(pressWindow_ + (global - pressGlobal_));
    return;
  }
  if (!pressed_) return;
  // Small jitters during a click stay below the drag distance. Once passed, dragging_ holds until
  // the release, even if the mouse comes back to where it started.
  if (!dragging_ && (global - pressGlobal_).manhattanLength() >= QApplication::startDragDistance())
    dragging_ = true;
  if (dragging_) move(pressWindow_ + (global - pressGlobal_));
}

void IconWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // A left click may still be waiting for its timer, which would open the menu a second time.
    clickTimer_.stop();
    OpenSystemMenu();
    return;
  }
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    ExposeNext();
    update();
    return;
  }
  // A click opens the menu once it has turned out not to be a double click.
  if (!clickTimer_.isActive()) clickTimer_.start(QApplication::doubleClickInterval());
}

void IconWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The first click's release has started the timer, so it is stopped before it can open the menu.
  // With pressed_ cleared, the release that ends the double click does not start it again.
  clickTimer_.stop();
  pressed_ = false;
  owner_.PostMessage(WM_QUERYOPEN);
}

void IconWidget::keyPressEvent(QKeyEvent* event) {
  // Keys matter only during the menu's Move, when the keyboard is grabbed: Escape goes back to the
  // starting place, Return or Enter keeps the present one, and the arrows shift the icon by 8
  // units.
  if (!moving_) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int step = 8;
  switch (event->key()) {
    case Qt::Key_Escape:
      EndMove(false);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndMove(true);
      break;
    case Qt::Key_Left:
      move(pos() + QPoint(-step, 0));
      break;
    case Qt::Key_Right:
      move(pos() + QPoint(step, 0));
      break;
    case Qt::Key_Up:
      move(pos() + QPoint(0, -step));
      break;
    case Qt::Key_Down:
      move(pos() + QPoint(0, step));
      break;
    default:
      break;
  }
}

void IconWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_) && !LocalFiles(event->mimeData()).empty())
    event->acceptProposedAction();
}

void IconWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_)) event->acceptProposedAction();
}

void IconWidget::dropEvent(QDropEvent* event) {
  // Asked anew at the drop, since the window may have ended or stopped taking files since the drag
  // entered.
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

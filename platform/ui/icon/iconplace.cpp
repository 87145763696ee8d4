#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/placement_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {

namespace {

// How long a manager may take to finish framing the icon.
constexpr int kSettleMilliseconds = 100;

}  // namespace

IconPlace::IconPlace(QWidget& widget, std::function<void()> settle) : widget_(widget) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  QObject::connect(&settle_, &QTimer::timeout, &widget, std::move(settle));
}

void IconPlace::PlaceAt(const QPoint& client) {
  placed_ = client;
  corrections_ = 0;
  heldOn_ = 0;
  corrected_.reset();
  RequestMove(client);
}

void IconPlace::RequestMove(const QPoint& client) {
  target_ = client;
  widget_.setGeometry(QRect(client - shift_, widget_.size()));
}

// Window managers differ: some put the frame where the client asked to be
// (twm), some frame the icon without telling Qt where it went (openbox),
// some put a title bar above it. The X server knows where the icon is.
void IconPlace::FollowServer(bool userMoves) {
  followDue_ = false;
  if (userMoves || !widget_.isVisible()) return;
  const auto server = ServerPlaceOf(widget_);
  if (!server) {
    target_ = widget_.geometry().topLeft();  // off X11 the place is Qt's
    return;
  }
  // While a manager puts its frame around the icon, the server can name the
  // client apart from the frame (openbox at the first start, after the about
  // box): nothing to learn from that, the next reading tells.
  if (!server->Frame.contains(server->Client)) {
    settle_.start();
    return;
  }
  const QScreen* shown = widget_.screen() ? widget_.screen() : QGuiApplication::primaryScreen();
  const QRect screen = shown ? shown->availableGeometry() : QRect();
  // The user's place is where the server has the icon.
  QPoint wanted = placed_.value_or(server->Client);
  if (placed_ && shown)
    wanted += IntoScreen(server->Frame.translated(*placed_ - server->Client), screen);
  if (server->Client == wanted) {
    target_ = wanted;
    // Qt at times learns a place the icon never went to (openbox, while
    // it puts the frame around it): it learns the server's.
    if (widget_.geometry().topLeft() != wanted) RequestMove(wanted);
    return;
  }
  // A manager answers a request late: a reading of the place before the last
  // correction tells nothing of it.
  if (corrected_ && server->Client == *corrected_) return;
  // The manager moved the request by what it adds for its frame: asked
  // again, less that; a manager that places by its own rule is asked a few
  // times only, then only to keep the icon on the screen.
  if (corrections_ < 3) {
    ++corrections_;
    shift_ += server->Client - target_;
  } else if (!placed_ || !shown || screen.contains(server->Frame) || heldOn_ >= 3) {
    return;
  } else {
    ++heldOn_;
    wanted = target_ + IntoScreen(server->Frame, screen);
  }
  corrected_ = server->Client;
  RequestMove(wanted);
}

bool IconPlace::Noticed(const QByteArray& type, const void* message) {
  // internalWinId is 0 before the X window exists.
  if (followDue_ || !PlaceChanged(type, message, widget_.internalWinId())) return false;
  followDue_ = true;
  return true;
}

bool IconWidget::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (GlobalKeyPressed(type, message))
    QMetaObject::invokeMethod(this, &IconWidget::Summon, Qt::QueuedConnection);
  // After Qt has taken the event in.
  if (place_.Noticed(type, message))
    QMetaObject::invokeMethod(this, &IconWidget::FollowServer, Qt::QueuedConnection);
  // The icon is on every virtual desktop, the program's windows are not. Qt
  // drops a click on the icon while a modal dialog blocks it, and the clock
  // would seem dead with that dialog elsewhere; a window beside the clock
  // (the skipped runs) left on another desktop is found by the click too.
  if (internalWinId() && ButtonPressedOn(type, message, internalWinId()))
    QMetaObject::invokeMethod(this, &IconWidget::BringWindowsHere, Qt::QueuedConnection);
  return false;
}

void IconWidget::BringWindowsHere() {
  // Raised only when brought: one on this desktop stays where the user put
  // it in the stack, the click opens the menu as ever.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && dialog->isVisible() && !dialog->isModal() && MoveToCurrentDesktop(*dialog))
      dialog->raise();
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  MoveToCurrentDesktop(*modal);
  modal->raise();
  modal->activateWindow();
}

// A modal window opened: it must get the mouse and the keys that a move holds,
// and the button's release will not reach a blocked icon. The icon stays
// where the move or drag had brought it.
void IconWidget::PutDown() {
  clickTimer_.stop();
  swallowRelease_ = false;
  pressed_ = false;
  const bool dragged = std::exchange(dragging_, false);
  if (moving_) {
    EndMove(true);
  } else if (dragged) {
    InvalidateRect(owner_, true);
  }
}

void IconWidget::BeginMove() {
  moving_ = true;
  place_.LeaveToUser();
  moveOrigin_ = place_.Target();
  pressGlobal_ = QCursor::pos();
  pressWindow_ = place_.Target();
  // Moves without a pressed button reach a grabbing widget only with tracking.
  trackingBefore_ = hasMouseTracking();
  setMouseTracking(true);
  grabMouse(Qt::SizeAllCursor);
  grabKeyboard();
  TellPlace();
}

void IconWidget::EndMove(bool keep) {
  moving_ = false;
  setMouseTracking(trackingBefore_);
  releaseMouse();
  releaseKeyboard();
  if (!keep) place_.RequestMove(moveOrigin_);
  InvalidateRect(owner_, true);
  TellPlace();
}

}  // namespace platform

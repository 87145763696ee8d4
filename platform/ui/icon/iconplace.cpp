#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/placement_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {

void IconPlace::PlaceAt(const QPoint& client) {
  placed_ = client;
  corrections_ = 0;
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
  const QScreen* shown = widget_.screen() ? widget_.screen() : QGuiApplication::primaryScreen();
  if (placed_ && shown) {
    const QRect frame = server->Frame.translated(*placed_ - server->Client);
    *placed_ += IntoScreen(frame, shown->availableGeometry());
  }
  // The user's place is where the server has the icon.
  const QPoint wanted = placed_.value_or(server->Client);
  if (server->Client == wanted) {
    target_ = wanted;
    // Qt at times learns a place the icon never went to (openbox, while
    // it puts the frame around it): it learns the server's.
    if (widget_.geometry().topLeft() != wanted) RequestMove(wanted);
    return;
  }
  // The manager moved the request by what it adds for its frame: asked
  // again, less that; a manager that places by its own rule is asked a few
  // times only.
  if (corrections_ >= 3) return;
  ++corrections_;
  shift_ += server->Client - target_;
  RequestMove(*placed_);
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
  return false;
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

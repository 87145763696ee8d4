#pragma once

// The Qt side of platform::IconWindow, for the platform layer only (the
// drawing layer paints into its Surface) and white-box tests.

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/icon/iconwindow.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/icon/placement_p.h"

class QMenu;

namespace platform {

class DirectPicture;
class GlobalKey;

// Appends the items of `menu` to `target`, its popups as submenus; each
// command's action holds its id as data.
void AddMenuItems(QMenu& target, const Menu& menu);

// The icon's tooltip: the window's WM_ICONTOOLTIP answer, asked for on hover
// and, while it shows, once a second (it names the time), never while nobody
// looks.
class IconToolTip {
 public:
  IconToolTip(IconWindow& owner, QWidget& widget);

  void Show(const QPoint& global);
  // The text as the window last gave it.
  const QString& Shown() const { return shown_; }
  // The window's answer now, shown or not.
  QString Current() { return Text(); }

 private:
  // The window's answer; empty for none.
  QString Text();
  void Refresh();

  IconWindow& owner_;
  QWidget& widget_;
  QTimer timer_;  // runs only while the tooltip shows
  QPoint at_;
  QString shown_;
};

// How the Surface reaches the screen: straight to the X window where the
// server takes its bytes as they are, else through a paint event.
class IconPicture : public QObject {
 public:
  IconPicture(IconWindow& owner, QWidget& widget);
  ~IconPicture() override;

  // `painted`: Qt paints the widget anyway (while it moves), no direct picture.
  void Show(bool painted);
  // The paint event copied the Surface: Qt's store is as new as it.
  void Painted() { storeBehind_ = false; }

 private:
  // An exposure repaints the widget whole: after a direct picture, what Qt
  // would copy from its own store is older than the Surface.
  bool eventFilter(QObject* watched, QEvent* event) override;

  IconWindow& owner_;
  QWidget& widget_;
  std::unique_ptr<DirectPicture> direct_;
  bool tried_ = false;
  bool storeBehind_ = false;  // Qt's store holds an older picture
};

// The icon's place against the window manager: where the program or the user
// put it, corrected by what the manager adds for its frame and held on the
// screen, as the X server reports it.
class IconPlace {
 public:
  // `settle`: asked for again once a reading of the server told nothing.
  IconPlace(QWidget& widget, std::function<void()> settle);

  // The program's place; see IconWidget::PlaceAt.
  void PlaceAt(const QPoint& client);
  // The user moves the icon: it stays where they put it.
  void LeaveToUser() { placed_.reset(); }
  // Asks for the client area at `client`, less what the window manager adds.
  void RequestMove(const QPoint& client);
  // The client place last asked for.
  const QPoint& Target() const { return target_; }
  // Whether a native event tells that the window manager acted on the icon's
  // window, so that FollowServer is due; once until it has run.
  bool Noticed(const QByteArray& type, const void* message);
  // Compares the place with the X server's after the window manager acted;
  // nothing while the user moves the icon.
  void FollowServer(bool userMoves);

 private:
  QWidget& widget_;
  QPoint target_;                 // the client place last asked for
  std::optional<QPoint> placed_;  // the program's place, until the user moves the icon
  QPoint shift_;                  // what the window manager adds to a requested place
  int corrections_ = 0;
  int heldOn_ = 0;                   // moves that only held the icon on the screen
  std::optional<QPoint> corrected_;  // the server's place at the last correction
  QTimer settle_;
  bool followDue_ = false;
};

// The desktop icon: a frameless top-level window, not in the task bar, that
// shows the window's Surface and turns mouse and drop input into messages.
// Its paint event only copies the Surface to the screen.
class IconWidget : public QWidget, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  IconWidget(IconWindow& owner, int width, int height);
  ~IconWidget() override;

  // The system menu as a Qt menu, built afresh from IconWindow::SystemMenu().
  std::unique_ptr<QMenu> BuildSystemMenu();
  // Opens the system menu beside the icon; the chosen command is posted.
  void OpenSystemMenu();
  // The system menu's "Move": the icon follows the mouse until a click or
  // Enter puts it down; Escape puts it back.
  void BeginMove();
  bool Moving() const { return moving_; }
  // The tooltip's text as the window last gave it.
  const QString& ShownToolTip() const { return toolTip_.Shown(); }
  // The program puts the icon's client area at `client` (logical pixels):
  // it goes there against window managers that take the place for their
  // frame's, and only as far from it as keeps the icon with its frame
  // wholly on the screen. Until the user moves it.
  void PlaceAt(const QPoint& client) { place_.PlaceAt(client); }
  // Shows the Surface as it is now.
  void ShowSurface() { picture_.Show(dragging_ || moving_); }
  // Ends a move or drag in progress where the icon is.
  void PutDown();
  // Opens the icon, as a double click does: the window hears WM_QUERYOPEN.
  void Open();
  // What a screen reader reads: the icon's name, or the place a move has
  // reached; beside it the tooltip.
  QString AccessibleName() const;
  QString AccessibleDescription();
  // The place the icon's client area is asked for, as one number.
  int PlaceValue() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  // The keyboard's way in (iconkeys.cpp).
  void InstallKeys();
  void GrabGlobalKey();
  bool GlobalKeyPressed(const QByteArray& type, const void* message) const;
  // The program's own key was pressed: the icon becomes the active window.
  void Summon();
  bool KeyOpens(QKeyEvent* event);
  // The menu beside the icon; from the keyboard it starts on its first item.
  void OpenMenu(bool byKey);
  void TellPlace();
  void TellFocus();

  void EndMove(bool keep);
  void FollowServer() { place_.FollowServer(dragging_ || moving_); }
  // A click on the icon: the program's modeless windows open on another
  // desktop come to the one the user sees, raised; the modal dialog that
  // blocks the icon comes too, raised and active.
  void BringWindowsHere();

  IconWindow& owner_;
  IconToolTip toolTip_;
  IconPicture picture_;
  IconPlace place_;
  QTimer clickTimer_;  // a click opens the menu only once it is no double click
  // The mouse: a press, a drag, the menu's Move.
  QPoint pressGlobal_;
  QPoint pressWindow_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool moving_ = false;  // the menu's Move
  bool trackingBefore_ = false;
  bool swallowRelease_ = false;
  QPoint moveOrigin_;
  std::unique_ptr<GlobalKey> globalKey_;
};

}  // namespace platform

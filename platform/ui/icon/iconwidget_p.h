#pragma once

// The Qt side of platform::IconWindow, for the platform layer only (the
// drawing layer paints into its Surface) and white-box tests.

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/icon/iconwindow.h"

class QMenu;

namespace platform {

class DirectPicture;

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
  const QString& ShownToolTip() const { return toolTipShown_; }
  // The program puts the icon's client area at `client` (logical pixels):
  // it goes there against window managers that take the place for their
  // frame's, and only as far from it as keeps the icon with its frame
  // wholly on the screen. Until the user moves it.
  void PlaceAt(const QPoint& client);
  // Shows the Surface as it is now: straight to the X window where the
  // server takes its bytes as they are, else through a paint event.
  void ShowSurface();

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
  void EndMove(bool keep);
  // Asks for the client area at `client`, less what the window manager adds.
  void RequestMove(const QPoint& client);
  // Compares the place with the X server's after the window manager acted.
  void FollowServer();
  // Ends a move or drag in progress where the icon is.
  void PutDown();
  // The window's WM_ICONTOOLTIP answer; empty for none.
  QString ToolTipText();
  void ShowToolTip(const QPoint& global);
  void RefreshToolTip();
  // An exposure repaints the widget whole: after a direct picture, what Qt
  // would copy from its own store is older than the Surface.
  bool eventFilter(QObject* watched, QEvent* event) override;

  IconWindow& owner_;
  QTimer clickTimer_;    // a click opens the menu only once it is no double click
  QTimer toolTipTimer_;  // runs only while the tooltip shows
  QPoint toolTipAt_;
  QString toolTipShown_;  // as the window gave it
  QPoint pressGlobal_;
  QPoint pressWindow_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool moving_ = false;  // the menu's Move
  bool trackingBefore_ = false;
  bool swallowRelease_ = false;
  QPoint moveOrigin_;
  QPoint target_;                 // the client place last asked for
  std::optional<QPoint> placed_;  // the program's place, until the user moves the icon
  QPoint shift_;                  // what the window manager adds to a requested place
  int corrections_ = 0;
  bool followPosted_ = false;
  std::unique_ptr<DirectPicture> direct_;
  bool directTried_ = false;
  bool storeBehind_ = false;  // Qt's store holds an older picture
};

struct IconWindow::State {
  QImage Surface;             // the icon's picture, client size
  std::string ClassIconPath;  // read at the first showing
  std::string ClassIconFormat;
  std::optional<QImage> ClassIcon;
  Menu SystemMenu;
  bool AcceptDrops = false;
  bool PaintPending = false;  // WM_PAINTICON is due before the next blit
  bool PaintPosted = false;   // ... and a message to handle it is queued
  bool ShowPosted = false;    // the drawn Surface is queued to be shown
  bool ShowAtEnd = false;     // ... or waits for a ShowDrawingAtEnd to end
};

struct IconAccess {
  static IconWindow::State& Of(const IconWindow& window) { return *window.state_; }
};

// The picture the icon shows; the drawing layer paints into it.
QImage& Surface(IconWindow& window);
// The drawing layer changed the Surface: show it, without WM_PAINTICON.
void SurfaceChanged(IconWindow& window);
// While one lives, what the handlers of the same loop draw is shown when it
// ends, not from a queued call (which would wake the loop once more).
class ShowDrawingAtEnd {
 public:
  ShowDrawingAtEnd();
  ~ShowDrawingAtEnd();
  ShowDrawingAtEnd(const ShowDrawingAtEnd&) = delete;
  ShowDrawingAtEnd& operator=(const ShowDrawingAtEnd&) = delete;

 private:
  int outerLevel_;
  std::size_t first_;
};
// Files dropped on the window, local paths in the system's encoding (UTF-8);
// the handle holds them in Windows-1252.
void PostDroppedFiles(IconWindow& window, std::vector<std::string> files);

// How far a window's `frame` must go to lie wholly on `screen` (its upper
// left corner on it, where it is larger).
QPoint IntoScreen(const QRect& frame, const QRect& screen);

// Where a menu of `menu` size opens for the icon at `icon` on `screen`: below
// the icon, else above it, else to its right, else to its left, the first
// place where it fits whole; else below, held on the screen.
QPoint PlaceMenu(const QRect& icon, const QSize& menu, const QRect& screen);

}  // namespace platform

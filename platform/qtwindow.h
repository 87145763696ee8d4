#pragma once

// The Qt side of platform::Window, for the platform layer only (the drawing
// layer paints into Surface). Code outside platform/ never includes this.

#include <QBasicTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/window.h"

class QMenu;

namespace platform {

// The desktop icon: a frameless top-level window, not in the task bar, that
// shows the window's Surface and turns mouse and drop input into messages.
class IconWidget : public QWidget {
  Q_OBJECT
 public:
  IconWidget(Window& owner, int width, int height);

  // The system menu as a Qt menu, built afresh from Window::SystemMenu().
  std::unique_ptr<QMenu> BuildSystemMenu();
  // Opens the system menu below the icon; the chosen command is posted.
  void OpenSystemMenu();
  // The system menu's "Move": the icon follows the mouse until a click.
  void BeginMove();
  // The next paint is an exposure: it asks the window with WM_PAINTICON.
  void ExposeNext() { exposed_ = true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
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

 private:
  void EndMove(bool keep);

  Window& owner_;
  QTimer clickTimer_;  // a click opens the menu only once it is no double click
  QPoint pressGlobal_;
  QPoint pressWindow_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool exposed_ = true;
  bool moving_ = false;  // the menu's Move
  QPoint moveOrigin_;
};

// Receives the posted messages of one window.
class MessagePort : public QObject {
 public:
  explicit MessagePort(Window& owner) : owner_(owner) {}
  bool event(QEvent* event) override;

 private:
  Window& owner_;
};

struct Window::Impl {
  explicit Impl(Window& owner) : Port(owner) {}

  MessagePort Port;
  std::unique_ptr<QWidget> Widget;  // the icon, once created
  QImage Surface;                   // the icon's picture, client size
  QImage ClassIcon;
  Menu SystemMenu;
  bool Created = false;
  bool Destroyed = false;
  bool AcceptDrops = false;
  bool IsIcon = false;
  struct Timer {
    std::unique_ptr<QTimer> Source;
    bool Pending = false;
  };
  std::map<unsigned, Timer> Timers;
};

// What a timer's source does when it runs out: at most one WM_TIMER waits.
void FireTimer(Window& window, unsigned id);
// Files dropped on the window, local paths in the system's encoding (UTF-8);
// the handle holds them in Windows-1252.
void PostDroppedFiles(Window& window, std::vector<std::string> files);
// The drawing layer changed the Surface: show it, without WM_PAINTICON.
void SurfaceChanged(Window& window);

// Runs when the main window (the first window without parent) is destroyed;
// the application ends its message loops there.
void SetMainWindowEndedHandler(std::function<void()> handler);

// The QWidget of a window, nullptr while it has none.
QWidget* WidgetOf(const Window& window);
// The picture the icon shows; the drawing layer paints into it.
QImage& Surface(Window& window);

}  // namespace platform

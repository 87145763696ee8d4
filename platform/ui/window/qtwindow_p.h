#pragma once

// The Qt side of platform::Window, for the platform layer only (and white-box
// tests). Code above platform/ talks to windows through messages, handlers
// and control ids.
//
// Ownership of native widgets: a window of its own (an icon, a dialog) owns
// its widget through the window object and gives it no Qt parent; the widget
// of a child window belongs to its Qt parent, the parent window's widget, and
// the child object only watches it (and deletes it early when the child
// object goes first).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/ui/window/window.h"

namespace platform {

// Texts of windows are Windows-1252; Qt's are Unicode. Every caption and text
// crosses here.
QString FromAnsi(std::string_view text);
std::string ToAnsi(const QString& text);

// Receives the posted messages of one window; also the context of the
// connections that turn Qt signals into the window's messages, so that they
// end with the window object.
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
  std::unique_ptr<QWidget> Owned;  // a window of its own: its widget
  QPointer<QWidget> Widget;        // the native widget, owned or a child's
  bool Created = false;
  bool Destroyed = false;
  bool OwnsDialogs = true;  // a dialog of this window stays above it
  struct Timer {
    std::unique_ptr<QTimer> Source;
    unsigned Generation = 0;  // counts the starts of Source
  };
  std::map<unsigned, Timer> Timers;
};

struct WindowAccess {
  static Window::Impl& Of(const Window& window) { return *window.impl_; }
  static void Invalidate(Window& window) { window.Invalidate(); }
  static void UpdateNow(Window& window) { window.UpdateNow(); }
  static void Place(Window& window, int x, int y, int width, int height) {
    window.Place(x, y, width, height);
  }
};

// The QWidget of a window, nullptr while it has none.
QWidget* WidgetOf(const Window& window);
// The object that lives as long as the window object.
QObject& PortOf(Window& window);

// The widget that a dialog or box of `owner` stays above, or null: none
// while the owner does not show, nor for the desktop icon, which window
// managers would otherwise iconify, and move between desktops, with it.
QWidget* OwnerWidget(const Window* owner);

// A window that the window manager cannot keep iconified (some draw a
// minimise button whatever the window asks): it shows again at once.
void KeepRestored(QWidget& window);

// Gives `window`, a window of its own, its native widget (which must have no
// Qt parent) and creates it: WM_CREATE arrives, whose default handling is
// SetupWindow. False when the window exists already or was destroyed during
// creation. The widget of its parent (its owner), where that shows, becomes
// the window it stays above.
bool CreateWindowWith(Window& window, std::unique_ptr<QWidget> widget);

// Binds `child` to `widget`, a widget inside the parent's widget and owned by
// it: a child kind's CreateWidget makes one, a dialog binds the controls of
// its template by id. A child kind shows its caption as its text by
// replacing ShowCaption.
void AttachWidget(ChildWindow& child, QWidget* widget);

// While one lives, what the handlers of the same loop level hand to
// ShowAtHandlerEnd is shown when it ends, not from a queued call (which would
// wake the loop once more). Every timer tick is handled inside one.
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
// Where a ShowDrawingAtEnd of the running loop level lives, `show` runs when
// it ends (unless the window object has gone by then): true. False where none
// does; the caller shows its drawing its own way. A nested loop (a message
// box a handler opened) shows its own drawing.
bool ShowAtHandlerEnd(Window& window, std::function<void()> show);

// Whether the timer `id` of `window` runs.
bool TimerRuns(const Window& window, unsigned id);
// Queues a message that owns `payload` until it has been handled.
void PostOwnedMessage(Window& window, Message message, std::shared_ptr<void> payload);

// Runs when the main window (the first icon window without parent) is
// destroyed; the application ends its message loops there.
void SetMainWindowEndedHandler(std::function<void()> handler);
void RegisterMainWindow(Window& window);

}  // namespace platform

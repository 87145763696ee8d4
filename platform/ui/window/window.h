#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/showcmd.h"

namespace platform {

// Message numbers of the old window system, as the handlers are bound to them.
enum : unsigned {
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_CLOSE = 0x0010,
  WM_QUERYENDSESSION = 0x0011,
  WM_QUERYOPEN = 0x0013,
  WM_ENDSESSION = 0x0016,
  WM_PAINTICON = 0x0026,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_DROPFILES = 0x0233,
};

// System commands (WM_SYSCOMMAND's first parameter).
enum : unsigned {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
};

// Scroll codes (WM_VSCROLL's and WM_HSCROLL's first parameter).
enum : unsigned {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// WM_SIZE's first parameter.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };

enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };

class ChildWindow;

// From a control: WM_COMMAND has the control id in WParam and the
// notification code in LParam's high word; WM_VSCROLL and WM_HSCROLL have the
// scroll code in WParam, the thumb position in LParam's low word and the
// control id in its high word (where the old system had the control's
// handle). `Control` names the sending child object, where there is one.
struct Message {
  unsigned Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
  ChildWindow* Control = nullptr;
};

constexpr intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<uint32_t>(low & 0xFFFF));
}
constexpr uint16_t LowWord(intptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HighWord(intptr_t value) {
  return static_cast<uint16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

// The notification a control sent: WM_COMMAND's code or a scroll message's
// scroll code.
unsigned NotificationCode(const Message& msg);
// A scroll message's thumb position (LParam's low word, signed).
inline int ThumbPosition(const Message& msg) { return static_cast<int16_t>(LowWord(msg.LParam)); }

struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct Point {
  int X = 0;
  int Y = 0;
};

// Base of every window of the program. Handlers are bound to message numbers
// and to the control ids of child windows; a message without handler goes to
// DefWindowProc. Message boxes and dialogs take a window as their owner.
//
// Life of a window: the object is made first (a dialog's constructor makes
// its child objects too), then its native window is created by its kind
// (IconWindow::CreateIcon, a dialog's execution): WM_CREATE arrives, whose
// default handling is SetupWindow; Window::SetupWindow creates the children
// in creation order. DestroyWindow ends the native window; the object lives
// on until it is deleted.
class Window {
 public:
  using Handler = std::function<void(Message&)>;

  // A window of its own; `parent` is its owner (dialogs and boxes of a window
  // stay above it), nullptr for the main window.
  explicit Window(Window* parent = nullptr, std::string caption = {});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows or hides the native window (SW_HIDE hides, any other shows it).
  virtual void Show(int cmdShow);
  // Ends the window: its timers stop, WM_DESTROY arrives, then the children
  // are destroyed, then Done runs; the end of the main window ends the
  // message loop. The object itself lives on.
  void DestroyWindow();
  bool IsWindow() const;

  // Handles the message now: its handler, or DefWindowProc.
  intptr_t SendMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
  intptr_t SendMessage(Message message);
  // Queues the message; it is handled from the message loop that runs next,
  // also inside a modal dialog or message box.
  void PostMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
  // What the system does with a message the window does not handle. It hands
  // WM_COMMAND, WM_VSCROLL and WM_HSCROLL to the handler bound to the
  // sending control's id.
  virtual void DefWindowProc(Message& msg);

  Window* Parent() const { return parent_; }
  // The caption (of a child: its text), Windows-1252.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The child windows in the order their objects were made.
  const std::vector<ChildWindow*>& Children() const { return children_; }
  // The child with control id `id`, or nullptr.
  ChildWindow* ChildWithId(int id) const;

 protected:
  void Bind(unsigned msg, Handler handler);
  template <class T>
  void Bind(unsigned msg, void (T::*handler)(Message&)) {
    Bind(msg, [this, handler](Message& m) { (static_cast<T*>(this)->*handler)(m); });
  }
  // Every notification of the control with id `id` (WM_COMMAND, WM_VSCROLL,
  // WM_HSCROLL; NotificationCode gives its code), whether it has a child
  // object or not.
  void BindCommand(int id, Handler handler);
  template <class T>
  void BindCommand(int id, void (T::*handler)(Message&)) {
    BindCommand(id, [this, handler](Message& m) { (static_cast<T*>(this)->*handler)(m); });
  }
  // Called inside WM_CREATE's default handling, once the native window
  // exists. The base creates the children; a window that replaces it calls
  // it first.
  virtual void SetupWindow();
  // Creates the native windows of the children that have none yet, in
  // creation order, and sends each WM_CREATE. False when one could not be
  // created.
  bool CreateChildren();
  // The window's own clean-up, once, after WM_DESTROY.
  virtual void Done() {}

 private:
  friend class ChildWindow;
  friend struct WindowAccess;  // the platform's side, platform/ui/window/qtwindow_p.h
  struct Impl;

  void Dispatch(Message& msg);
  // Shows the caption on the native window; a child kind shows it as its text.
  virtual void ShowCaption();
  // The window's picture must be drawn again (InvalidateRect), now (UpdateWindow).
  virtual void Invalidate();
  virtual void UpdateNow();
  // MoveWindow: the frame goes to x, y.
  virtual void Place(int x, int y, int width, int height);

  Window* parent_;
  std::string caption_;
  std::vector<ChildWindow*> children_;
  std::map<unsigned, Handler> handlers_;
  std::map<int, Handler> commands_;
  std::unique_ptr<Impl> impl_;
};

// A window inside its parent's window, known to the parent by its control id.
// The object may be made before the parent's native window exists; it is
// bound to its native widget when the parent creates its children: either to
// a widget the parent made already (a dialog template's control with that id;
// it keeps the template's text) or to one its own CreateWidget makes (which
// then shows the caption). platform/ui/window/qtwindow_p.h has the Qt side
// (AttachWidget) for the kinds of child the platform offers.
class ChildWindow : public Window {
 public:
  ChildWindow(Window& parent, int id, std::string text = {});
  ~ChildWindow() override;

  int Id() const { return id_; }

  // Sends the parent WM_COMMAND (wParam the id, LParam's high word `code`).
  void Notify(unsigned code);
  // Sends the parent `scrollMsg` (WM_VSCROLL or WM_HSCROLL) with `code` and
  // the thumb position.
  void NotifyScroll(unsigned scrollMsg, unsigned code, int position);

 protected:
  // Makes the native widget inside the parent's (AttachWidget); false when it
  // cannot. The base makes none.
  virtual bool CreateWidget() { return false; }

 private:
  friend class Window;
  int id_;
};

// Timer `id` of the window posts WM_TIMER every `milliseconds`; at most one
// WM_TIMER of a timer waits at any time, as the old system merged them.
// Returns `id`, or 0 when no timer is free (the system has 16) or the window
// does not exist.
unsigned SetTimer(Window& window, unsigned id, unsigned milliseconds);
bool KillTimer(Window& window, unsigned id);
inline constexpr int kTimerCount = 16;

// Screen size in pixels; a test can set its own.
int GetSystemMetrics(int index);
struct ScreenSize {
  int Width = 0;
  int Height = 0;
};
// Has GetSystemMetrics report `size` (nullptr: the real screen's) and returns
// the one it replaces. The caller keeps ownership.
const ScreenSize* SetScreenSize(const ScreenSize* size);

Rect GetWindowRect(const Window& window);
Rect GetClientRect(const Window& window);
Point ClientToScreen(const Window& window, Point point);
// Places the window's frame (an icon has none: the icon itself) at x, y.
void MoveWindow(Window& window, int x, int y, int width, int height, bool repaint);
// Centres the window on the screen, keeping its size.
void CenterWindow(Window& window);

// The window's picture is drawn again (WM_PAINTICON for an icon): later, or
// at once with UpdateWindow.
void InvalidateRect(Window& window, bool erase);
void UpdateWindow(Window& window);

}  // namespace platform

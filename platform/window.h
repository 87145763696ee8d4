#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/showcmd.h"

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
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_DROPFILES = 0x0233,
};

// System commands (WM_SYSCOMMAND's first parameter).
enum : unsigned {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
  SC_TASKLIST = 0xF130,
};

// WM_SIZE's first parameter.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };

enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };

struct Message {
  unsigned Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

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

// A menu as the old system built it: command items, separators and popups.
struct Menu {
  enum class Kind { Command, Separator, Popup };
  struct Item {
    Kind Type = Kind::Command;
    unsigned Id = 0;
    std::string Text;  // Windows-1252
    std::shared_ptr<Menu> Popup;
  };
  std::vector<Item> Items;

  void AppendCommand(unsigned id, std::string text);
  void AppendSeparator();
  void AppendPopup(std::shared_ptr<Menu> popup, std::string text);
};

// Base of every window of the program. Handlers are bound to message numbers;
// a message without handler goes to DefWindowProc. Message boxes and dialogs
// take a window as their owner.
class Window {
 public:
  using Handler = std::function<void(Message&)>;

  explicit Window(Window* parent = nullptr, std::string caption = {});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The QWidget that stands for this window, or nullptr while it has none.
  virtual void* NativeWidget() const;

  // Creates the desktop icon of a main window (36 x 36 unless told), then
  // WM_CREATE arrives; false when the window was destroyed during creation.
  bool CreateIcon(int width = 36, int height = 36);
  // Shows the window; a main window shows only as its icon, whatever is asked.
  void Show(int cmdShow);
  // Ends the window: its timers stop, WM_DESTROY arrives, Done runs; the end
  // of a main window ends the message loop. The object itself lives on.
  void DestroyWindow();
  bool IsWindow() const;

  // Handles the message now: its handler, or DefWindowProc.
  intptr_t SendMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
  // Queues the message; it is handled from the message loop that runs next,
  // also inside a modal dialog or message box.
  void PostMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
  // What the system does with a message the window does not handle.
  virtual void DefWindowProc(Message& msg);

  // The system menu; the icon shows it on a click. Its commands arrive as
  // WM_SYSCOMMAND with their ids.
  Menu& SystemMenu();

  // The class icon (a Qt resource path such as ":/HAUPTICON"): WM_PAINTICON's
  // default handling draws it into the icon's picture.
  void SetClassIcon(std::string resourcePath);

  Window* Parent() const { return parent_; }
  const std::string& Caption() const { return caption_; }

  struct Impl;
  Impl& Internals() const { return *impl_; }

 protected:
  void Bind(unsigned msg, Handler handler);
  template <class T>
  void Bind(unsigned msg, void (T::*handler)(Message&)) {
    Bind(msg, [this, handler](Message& m) { (static_cast<T*>(this)->*handler)(m); });
  }
  // Called inside WM_CREATE's default handling, once the native window exists.
  virtual void SetupWindow() {}
  // The window's own clean-up, once, after WM_DESTROY.
  virtual void Done() {}

 private:
  void Dispatch(Message& msg);

  Window* parent_;
  std::string caption_;
  std::map<unsigned, Handler> handlers_;
  std::unique_ptr<Impl> impl_;
};

// Timer `id` of the window posts WM_TIMER every `milliseconds`; at most one
// WM_TIMER of a timer waits at any time, as the old system merged them.
// Returns `id`, or 0 when no timer is free (the system has 16) or the window
// does not exist.
unsigned SetTimer(Window& window, unsigned id, unsigned milliseconds);
bool KillTimer(Window& window, unsigned id);
inline constexpr int kTimerCount = 16;

// Dropped files: WM_DROPFILES carries a drop handle in its first parameter.
struct DropHandle {
  std::vector<std::string> Files;  // Windows-1252
};
using HDROP = DropHandle*;
void DragAcceptFiles(Window& window, bool accept);
bool AcceptsDroppedFiles(const Window& window);
// Index 0xFFFF gives the number of files; otherwise the name of file `index`
// goes to `name` and its length is returned (0 for an index past the end).
unsigned DragQueryFile(HDROP drop, unsigned index, std::string* name = nullptr);
void DragFinish(HDROP drop);

// Screen size in pixels; a test can set its own.
int GetSystemMetrics(int index);
// Sets the screen size for the lifetime of the object, then puts back the
// size that was set before (or the real screen's).
class ScopedScreenSize {
 public:
  ScopedScreenSize(int width, int height);
  ~ScopedScreenSize();
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

 private:
  bool previousSet_;
  int previousWidth_;
  int previousHeight_;
};

Rect GetWindowRect(const Window& window);
Rect GetClientRect(const Window& window);
Point ClientToScreen(const Window& window, Point point);
void MoveWindow(Window& window, int x, int y, int width, int height, bool repaint);
// Centres the window on the screen, keeping its size.
void CenterWindow(Window& window);

// The window's picture is drawn again (WM_PAINTICON for an icon): later, or
// at once with UpdateWindow.
void InvalidateRect(Window& window, bool erase);
void UpdateWindow(Window& window);

}  // namespace platform

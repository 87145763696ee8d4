/*
 * Runs message-driven windows on top of Qt widgets. Sent messages go straight through Dispatch to
 * a bound handler or DefWindowProc, while posted ones travel as Qt events to the window's
 * MessagePort, which sends them on from the event loop. CreateIcon must come first, since timers,
 * showing and destruction depend on the state it sets; DestroyWindow marks the window dead but
 * leaves the widget to the object. The main window, the timer count and the test screen size are
 * shared by all windows.
 */
#include "platform/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <utility>

#include "platform/codepage.h"
#include "platform/qtwindow.h"

namespace platform {
namespace {

// The first parentless window to pass through CreateIcon. It is cleared by the destructor, not by
// DestroyWindow, so a later parentless window can't take its place while the old object exists.
Window* mainWindow = nullptr;
std::function<void()> mainWindowEnded;
// Counts timers over all windows against kTimerCount. Whatever removes an entry with a Source from
// a Timers map must also lower this count, or the slot stays taken.
int timersInUse = 0;
bool screenSizeSet = false;
// Read only while screenSizeSet is true.
int testScreenWidth = 0;
int testScreenHeight = 0;

// Offset from QEvent::User to stay clear of Qt's built-in event types; MessagePort::event relies
// on it before casting.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 0x113);

class PostedMessage : public QEvent {
 public:
  PostedMessage(const Message& message, std::unique_ptr<DropHandle> drop)
      : QEvent(kPostedMessage), Msg(message), Drop(std::move(drop)) {}
  Message Msg;
  std::unique_ptr<DropHandle> Drop;  // owned here until the handler is done
  unsigned TimerId = 0;              // non-zero: a merged WM_TIMER
};

// Both halves are masked first, so a negative low word can't spill its sign bits into the high
// one: MakeLParam(-1, 2) gives 0x0002FFFF.
intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<uint32_t>(low & 0xFFFF));
}

// Qt's queue takes ownership here and deletes the event after delivery, hence the release().
void PostEvent(Window& window, std::unique_ptr<PostedMessage> event) {
  QCoreApplication::postEvent(&window.Internals().Port, event.release());
}

}  // namespace

void Menu::AppendCommand(unsigned id, std::string text) {
  Items.push_back({Kind::Command, id, std::move(text), nullptr});
}

void Menu::AppendSeparator() { Items.push_back({Kind::Separator, 0, {}, nullptr}); }

// The item shares ownership of the popup, so the caller may drop its own pointer. The item's id is
// 0, as for a separator.
void Menu::AppendPopup(std::shared_ptr<Menu> popup, std::string text) {
  Items.push_back({Kind::Popup, 0, std::move(text), std::move(popup)});
}

bool MessagePort::event(QEvent* event) {
  if (event->type() != kPostedMessage) return QObject::event(event);
  auto* posted = static_cast<PostedMessage*>(event);
  auto& impl = owner_.Internals();
  // Messages still queued when the window was destroyed are swallowed here, so handlers don't see
  // them after WM_DESTROY.
  if (impl.Destroyed) return true;
  if (posted->TimerId != 0) {
    auto timer = impl.Timers.find(posted->TimerId);
    if (timer == impl.Timers.end()) return true;  // killed meanwhile
    // Cleared before the handler runs, so that a tick during a nested event loop in the handler
    // can queue the next WM_TIMER.
    timer->second.Pending = false;
  }
  owner_.SendMessage(posted->Msg.Msg, posted->Msg.WParam, posted->Msg.LParam);
  return true;
}

Window::Window(Window* parent, std::string caption)
    : parent_(parent), caption_(std::move(caption)), impl_(std::make_unique<Impl>(*this)) {}

// Deleting a window without DestroyWindow sends no WM_DESTROY, but its timer slots still have to
// be given back. After DestroyWindow the map is already empty, so nothing is counted twice.
Window::~Window() {
  for (auto& [id, timer] : impl_->Timers) {
    if (timer.Source) --timersInUse;
  }
  impl_->Timers.clear();
  if (mainWindow == this) mainWindow = nullptr;
}

void* Window::NativeWidget() const { return impl_->Widget.get(); }

QWidget* WidgetOf(const Window& window) { return window.Internals().Widget.get(); }

QImage& Surface(Window& window) { return window.Internals().Surface; }

bool Window::CreateIcon(int width, int height) {
  // A repeated call builds nothing and just reports whether the window is still alive.
  if (impl_->Created) return !impl_->Destroyed;
  impl_->Created = true;
  impl_->IsIcon = true;
  if (!parent_ && !mainWindow) mainWindow = this;
  impl_->Surface = QImage(width, height, QImage::Format_RGB32);
  impl_->Surface.fill(QColor(127, 127, 127));
  auto widget = std::make_unique<IconWidget>(*this, width, height);
  widget->setWindowTitle(QString::fromStdString(caption_));
  impl_->Widget = std::move(widget);
  // Sent once the surface and widget exist, so the handler can use both. The handler may also
  // destroy the window, which makes CreateIcon return false.
  SendMessage(WM_CREATE);
  return !impl_->Destroyed;
}

void Window::Show(int cmdShow) {
  QWidget* widget = impl_->Widget.get();
  if (!widget || impl_->Destroyed) return;
  if (cmdShow == SW_HIDE) {
    widget->hide();
    return;
  }
  if (impl_->IsIcon) {
    if (!widget->isVisible()) {
      // Where the desktop keeps icons: along the lower edge, from the left.
      const int height = widget->height();
      // With a screen height of 480 and an icon 32 high, the top lands at 480 - 32 - 8 = 440. An
      // icon already visible keeps its position.
      widget->move(8, GetSystemMetrics(SM_CYSCREEN) - height - 8);
    }
    SendMessage(WM_SIZE, SIZE_MINIMIZED, MakeLParam(widget->width(), widget->height()));
    // The WM_SIZE handler may have ended the window; showing it now would bring back a hidden,
    // dead icon.
    if (impl_->Destroyed) return;
  }
  InvalidateRect(*this, true);
  widget->show();
}

void Window::DestroyWindow() {
  if (!impl_->Created || impl_->Destroyed) return;
  // Set before any handler runs, so a DestroyWindow call made from WM_DESTROY or Done returns at
  // once and IsWindow is already false there.
  impl_->Destroyed = true;
  for (auto& [id, timer] : impl_->Timers) {
    if (timer.Source) --timersInUse;
  }
  impl_->Timers.clear();
  impl_->AcceptDrops = false;
  // The widget itself goes with the object: a dialog of this window may
  // still be on the stack.
  if (impl_->Widget) {
    impl_->Widget->setAcceptDrops(false);
    impl_->Widget->hide();
  }
  Message destroy{WM_DESTROY, 0, 0, 0};
  Dispatch(destroy);
  Done();
  // Runs last, after WM_DESTROY and Done have finished their clean-up.
  if (mainWindow == this && mainWindowEnded) mainWindowEnded();
}

void SetMainWindowEndedHandler(std::function<void()> handler) {
  mainWindowEnded = std::move(handler);
}

bool Window::IsWindow() const { return impl_->Created && !impl_->Destroyed; }

intptr_t Window::SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  Message message{msg, wParam, lParam, 0};
  Dispatch(message);
  return message.Result;
}

void Window::PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  PostEvent(*this, std::make_unique<PostedMessage>(Message{msg, wParam, lParam, 0}, nullptr));
}

// A bound handler replaces the default handling entirely; one that still wants it has to call
// DefWindowProc itself.
void Window::Dispatch(Message& msg) {
  if (auto handler = handlers_.find(msg.Msg); handler != handlers_.end()) {
    // A copy: the handler may rebind while it runs.
    Handler h = handler->second;
    h(msg);
  } else {
    DefWindowProc(msg);
  }
}

void Window::Bind(unsigned msg, Handler handler) { handlers_[msg] = std::move(handler); }

void Window::DefWindowProc(Message& msg) {
  switch (msg.Msg) {
    case WM_CREATE:
      SetupWindow();
      break;
    case WM_CLOSE:
      DestroyWindow();
      break;
    case WM_PAINTICON:
      // Without a loaded class icon the surface keeps whatever was drawn on it before.
      if (!impl_->ClassIcon.isNull() && !impl_->Surface.isNull()) {
        QPainter painter(&impl_->Surface);
        painter.fillRect(impl_->Surface.rect(), QColor(127, 127, 127));
        const QImage& icon = impl_->ClassIcon;
        // Centres the icon: 32 wide on a 36 wide surface starts at x = 2. A larger icon gets a
        // negative offset and is cropped on both sides.
        painter.drawImage((impl_->Surface.width() - icon.width()) / 2,
                          (impl_->Surface.height() - icon.height()) / 2, icon);
      }
      break;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      msg.Result = 1;
      break;
    case WM_ENDSESSION:
      // A zero WParam means the session isn't ending after all, so the window stays.
      if (msg.WParam) DestroyWindow();
      break;
    case WM_SYSCOMMAND:
      // The low four bits don't belong to the command: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
      switch (msg.WParam & 0xFFF0) {
        case SC_CLOSE:
          // Goes through WM_CLOSE instead of destroying directly, so a bound WM_CLOSE handler can
          // keep the window open.
          SendMessage(WM_CLOSE);
          break;
        case SC_MOVE:
          if (auto* icon = dynamic_cast<IconWidget*>(impl_->Widget.get()); icon && IsWindow())
            icon->BeginMove();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

Menu& Window::SystemMenu() { return impl_->SystemMenu; }

void Window::SetClassIcon(std::string resourcePath) {
  // A path that can't be loaded leaves a null image, which the WM_PAINTICON default checks for.
  impl_->ClassIcon = QImage(QString::fromStdString(resourcePath));
}

// --- timers

void FireTimer(Window& window, unsigned id) {
  auto& impl = window.Internals();
  auto timer = impl.Timers.find(id);
  // While one WM_TIMER is still queued, further ticks are dropped. A slow handler therefore finds
  // one message waiting, not a backlog.
  if (timer == impl.Timers.end() || timer->second.Pending) return;
  timer->second.Pending = true;
  auto event = std::make_unique<PostedMessage>(Message{WM_TIMER, id, 0, 0}, nullptr);
  // Lets MessagePort::event find the timer again, to clear Pending or to discard the message if
  // the timer was killed.
  event->TimerId = id;
  PostEvent(window, std::move(event));
}

unsigned SetTimer(Window& window, unsigned id, unsigned milliseconds) {
  auto& impl = window.Internals();
  if (id == 0 || !window.IsWindow()) return 0;
  // Creates the entry if the id is new, which is why a refusal below erases it. A known id keeps
  // its slot and merely restarts with the new interval, even when all slots are taken.
  auto& timer = impl.Timers[id];
  if (!timer.Source) {
    if (timersInUse >= kTimerCount) {
      impl.Timers.erase(id);
      return 0;
    }
    ++timersInUse;
    timer.Source = std::make_unique<QTimer>();
    // The port is the connection's context object, so the connection ends with it and the captured
    // window reference isn't used afterwards.
    QObject::connect(timer.Source.get(), &QTimer::timeout, &impl.Port,
                     [&window, id] { FireTimer(window, id); });
  }
  timer.Source->start(static_cast<int>(milliseconds));
  return id;
}

bool KillTimer(Window& window, unsigned id) {
  auto& impl = window.Internals();
  auto timer = impl.Timers.find(id);
  if (timer == impl.Timers.end()) return false;
  if (timer->second.Source) --timersInUse;
  // Deletes the QTimer; a WM_TIMER already queued finds no entry and is discarded.
  impl.Timers.erase(timer);
  return true;
}

// --- dropped files

void DragAcceptFiles(Window& window, bool accept) {
  auto& impl = window.Internals();
  // A window not yet created or already destroyed can't be switched on, only off.
  if (!window.IsWindow()) accept = false;
  impl.AcceptDrops = accept;
  if (impl.Widget) impl.Widget->setAcceptDrops(accept);
}

bool AcceptsDroppedFiles(const Window& window) { return window.Internals().AcceptDrops; }

void PostDroppedFiles(Window& window, std::vector<std::string> files) {
  auto drop = std::make_unique<DropHandle>();
  for (const auto& file : files) drop->Files.push_back(Utf8ToCp1252(file));
  // Taken before the move below empties `drop`. The address stays valid as WParam because the
  // event owns the object, so a handler must not keep the handle after returning.
  const auto handle = reinterpret_cast<uintptr_t>(drop.get());
  PostEvent(window,
            std::make_unique<PostedMessage>(Message{WM_DROPFILES, handle, 0, 0}, std::move(drop)));
}

unsigned DragQueryFile(HDROP drop, unsigned index, std::string* name) {
  if (!drop) return 0;
  // Index 0xFFFF asks for the number of files; other indexes yield the name's length in bytes,
  // without a terminator. `name` may be null to get just the length.
  if (index == 0xFFFF) return static_cast<unsigned>(drop->Files.size());
  if (index >= drop->Files.size()) return 0;
  if (name) *name = drop->Files[index];
  return static_cast<unsigned>(drop->Files[index].size());
}

// The handle's memory belongs to the message that carried it.
void DragFinish(HDROP drop) {
  if (drop) drop->Files.clear();
}

// --- geometry

int GetSystemMetrics(int index) {
  // Fallback size for when neither a test size nor a primary screen is available.
  int width = 640;
  int height = 480;
  if (screenSizeSet) {
    width = testScreenWidth;
    height = testScreenHeight;
  } else if (auto* screen = QGuiApplication::primaryScreen()) {
    width = screen->geometry().width();
    height = screen->geometry().height();
  }
  switch (index) {
    case SM_CXSCREEN:
      return width;
    case SM_CYSCREEN:
      return height;
    default:
      return 0;
  }
}

// Each exchange stores the old value while setting the new one, so scopes can nest as long as they
// end in reverse order.
ScopedScreenSize::ScopedScreenSize(int width, int height)
    : previousSet_(std::exchange(screenSizeSet, true)),
      previousWidth_(std::exchange(testScreenWidth, width)),
      previousHeight_(std::exchange(testScreenHeight, height)) {}

ScopedScreenSize::~ScopedScreenSize() {
  screenSizeSet = previousSet_;
  testScreenWidth = previousWidth_;
  testScreenHeight = previousHeight_;
}

Rect GetWindowRect(const Window& window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return {};
  const QRect r = widget->frameGeometry();
  // Right and bottom are exclusive. QRect::right() is left + width - 1, so left 8 and width 32
  // would give 39 instead of 40.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect GetClientRect(const Window& window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return {};
  return {0, 0, widget->width(), widget->height()};
}

Point ClientToScreen(const Window& window, Point point) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return point;
  const QPoint p = widget->mapToGlobal(QPoint(point.X, point.Y));
  return {p.x(), p.y()};
}

void MoveWindow(Window& window, int x, int y, int width, int height, bool repaint) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  // The frame keeps its size: take the client size the frame leaves.
  const QRect frame = widget->frameGeometry();
  // With a frame 110 wide around a client area of 100, a requested width of 210 leaves 210 - 10 =
  // 200 for the client.
  const int clientWidth = width - (frame.width() - widget->width());
  const int clientHeight = height - (frame.height() - widget->height());
  widget->move(x, y);
  if (clientWidth != widget->width() || clientHeight != widget->height())
    widget->resize(clientWidth, clientHeight);
  if (repaint) widget->update();
}

void CenterWindow(Window& window) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Without a widget this is an empty rectangle, and MoveWindow then does nothing.
  const Rect r = GetWindowRect(window);
  const int width = r.Right - r.Left;
  const int height = r.Bottom - r.Top;
  // Signed, truncated toward zero: a window larger than the screen goes left or up.
  MoveWindow(window, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, false);
}

void InvalidateRect(Window& window, bool erase) {
  // An icon is always painted whole, through WM_PAINTICON.
  (void)erase;
  if (auto* icon = dynamic_cast<IconWidget*>(WidgetOf(window))) icon->ExposeNext();
  if (QWidget* widget = WidgetOf(window)) widget->update();
}

void UpdateWindow(Window& window) {
  // repaint() draws before returning, unlike update(), which waits for the event loop.
  if (QWidget* widget = WidgetOf(window); widget && widget->isVisible()) widget->repaint();
}

// Unlike InvalidateRect, this skips ExposeNext: the surface already holds the new picture and only
// has to reach the screen.
void SurfaceChanged(Window& window) {
  if (QWidget* widget = WidgetOf(window)) widget->update();
}

}  // namespace platform

#include "platform/ui/window/window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

Window* mainWindow = nullptr;
std::function<void()> mainWindowEnded;
int timersInUse = 0;
const ScreenSize* screenSize = nullptr;

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 0x113);

class PostedMessage : public QEvent {
 public:
  PostedMessage(const Message& message, std::shared_ptr<void> payload)
      : QEvent(kPostedMessage), Msg(message), Payload(std::move(payload)) {}
  Message Msg;
  std::shared_ptr<void> Payload;  // kept until the handler is done
};

void PostEvent(Window& window, std::unique_ptr<PostedMessage> event) {
  QCoreApplication::postEvent(&PortOf(window), event.release());
}

void StopTimers(const Window& window) {
  auto& impl = WindowAccess::Of(window);
  for (auto& [id, timer] : impl.Timers) {
    if (timer.Source) --timersInUse;
  }
  impl.Timers.clear();
}

}  // namespace

QString FromAnsi(std::string_view text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string ToAnsi(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

unsigned NotificationCode(const Message& msg) {
  if (msg.Msg == WM_VSCROLL || msg.Msg == WM_HSCROLL) return static_cast<unsigned>(msg.WParam);
  return HighWord(msg.LParam);
}

bool MessagePort::event(QEvent* event) {
  if (event->type() != kPostedMessage) return QObject::event(event);
  auto* posted = static_cast<PostedMessage*>(event);
  auto& impl = WindowAccess::Of(owner_);
  if (impl.Destroyed) return true;
  owner_.SendMessage(posted->Msg);
  return true;
}

Window::Window(Window* parent, std::string caption)
    : parent_(parent), caption_(std::move(caption)), impl_(std::make_unique<Impl>(*this)) {}

Window::~Window() {
  StopTimers(*this);
  for (ChildWindow* child : children_) child->parent_ = nullptr;
  if (mainWindow == this) mainWindow = nullptr;
}

QWidget* WidgetOf(const Window& window) { return WindowAccess::Of(window).Widget.data(); }

QObject& PortOf(Window& window) { return WindowAccess::Of(window).Port; }

namespace {

class RestoreFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange &&
        (widget->windowState() & Qt::WindowMinimized)) {
      QMetaObject::invokeMethod(
          widget,
          [widget] { widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized); },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void KeepRestored(QWidget& window) { window.installEventFilter(new RestoreFilter(&window)); }

QWidget* OwnerWidget(const Window* owner) {
  if (!owner || !WindowAccess::Of(*owner).OwnsDialogs) return nullptr;
  QWidget* widget = WidgetOf(*owner);
  return widget && widget->isVisible() ? widget : nullptr;
}

bool CreateWindowWith(Window& window, std::unique_ptr<QWidget> widget) {
  auto& impl = WindowAccess::Of(window);
  if (impl.Created || !widget) return false;
  impl.Created = true;
  impl.Widget = widget.get();
  impl.Owned = std::move(widget);
  impl.Owned->setWindowTitle(FromAnsi(window.Caption()));
  if (QWidget* ownerWidget = OwnerWidget(window.Parent())) {
    if (ownerWidget->windowHandle()) {
      impl.Owned->winId();
      if (QWindow* handle = impl.Owned->windowHandle())
        handle->setTransientParent(ownerWidget->windowHandle());
    }
  }
  window.SendMessage(WM_CREATE);
  return !impl.Destroyed;
}

void RegisterMainWindow(Window& window) {
  if (!mainWindow) mainWindow = &window;
}

void Window::Show(int cmdShow) {
  QWidget* widget = WidgetOf(*this);
  if (!widget || impl_->Destroyed) return;
  if (cmdShow == SW_HIDE) {
    widget->hide();
  } else {
    widget->show();
  }
}

void Window::DestroyWindow() {
  if (!impl_->Created || impl_->Destroyed) return;
  impl_->Destroyed = true;
  StopTimers(*this);
  // A window of its own keeps its widget until the object goes: a dialog of
  // this window may still be on the stack.
  if (QWidget* widget = WidgetOf(*this)) {
    widget->setAcceptDrops(false);
    widget->hide();
  }
  Message destroy{WM_DESTROY, 0, 0, 0, nullptr};
  Dispatch(destroy);
  // A copy: a child's handlers may delete others.
  const std::vector<ChildWindow*> children = children_;
  for (ChildWindow* child : children) {
    if (std::find(children_.begin(), children_.end(), child) != children_.end())
      child->DestroyWindow();
  }
  Done();
  if (mainWindow == this && mainWindowEnded) mainWindowEnded();
}

void SetMainWindowEndedHandler(std::function<void()> handler) {
  mainWindowEnded = std::move(handler);
}

bool Window::IsWindow() const { return impl_->Created && !impl_->Destroyed; }

intptr_t Window::SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  return SendMessage(Message{msg, wParam, lParam, 0, nullptr});
}

intptr_t Window::SendMessage(Message message) {
  Dispatch(message);
  return message.Result;
}

void Window::PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  PostOwnedMessage(*this, Message{msg, wParam, lParam, 0, nullptr}, nullptr);
}

void PostOwnedMessage(Window& window, Message message, std::shared_ptr<void> payload) {
  PostEvent(window, std::make_unique<PostedMessage>(message, std::move(payload)));
}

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

void Window::BindCommand(int id, Handler handler) { commands_[id] = std::move(handler); }

void Window::DefWindowProc(Message& msg) {
  switch (msg.Msg) {
    case WM_CREATE:
      SetupWindow();
      break;
    case WM_CLOSE:
      DestroyWindow();
      break;
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // WM_COMMAND carries the id in WParam, a scroll message in LParam's high word.
      const int id =
          msg.Msg == WM_COMMAND ? LowWord(static_cast<intptr_t>(msg.WParam)) : HighWord(msg.LParam);
      if (auto command = commands_.find(id); command != commands_.end()) {
        Handler h = command->second;  // a copy: the handler may rebind
        h(msg);
      }
      break;
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      msg.Result = 1;
      break;
    case WM_ENDSESSION:
      if (msg.WParam) DestroyWindow();
      break;
    case WM_SYSCOMMAND:
      if ((msg.WParam & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
      break;
    default:
      break;
  }
}

void Window::SetupWindow() {
  if (!CreateChildren()) DestroyWindow();
}

bool Window::CreateChildren() {
  // A copy: creating a child may make or remove others.
  const std::vector<ChildWindow*> children = children_;
  for (ChildWindow* child : children) {
    if (!IsWindow()) return false;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
    auto& impl = WindowAccess::Of(*child);
    if (impl.Created) continue;
    // A widget the parent made (a template's control) keeps its own text.
    const bool ownWidget = !impl.Widget;
    if (ownWidget && !child->CreateWidget()) return false;
    if (!impl.Widget) return false;
    impl.Created = true;
    if (ownWidget) child->ShowCaption();
    child->SendMessage(WM_CREATE);
  }
  return IsWindow();
}

void Window::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (WidgetOf(*this)) ShowCaption();
}

ChildWindow* Window::ChildWithId(int id) const {
  for (ChildWindow* child : children_) {
    if (child->Id() == id) return child;
  }
  return nullptr;
}

void Window::ShowCaption() {
  if (QWidget* widget = WidgetOf(*this)) widget->setWindowTitle(FromAnsi(caption_));
}

void Window::Invalidate() {
  if (QWidget* widget = WidgetOf(*this)) widget->update();
}

void Window::UpdateNow() {
  if (QWidget* widget = WidgetOf(*this); widget && widget->isVisible()) widget->repaint();
}

void Window::Place(int x, int y, int width, int height) {
  QWidget* widget = WidgetOf(*this);
  if (!widget) return;
  // The frame keeps its size: take the client size the frame leaves.
  const QRect frame = widget->frameGeometry();
  const int clientWidth = width - (frame.width() - widget->width());
  const int clientHeight = height - (frame.height() - widget->height());
  widget->move(x, y);
  if (clientWidth == widget->width() && clientHeight == widget->height()) return;
  // A window of fixed size (a dialog) stays fixed, at the size it is given.
  if (widget->minimumSize() == widget->maximumSize())
    widget->setFixedSize(clientWidth, clientHeight);
  else
    widget->resize(clientWidth, clientHeight);
}

// --- child windows

ChildWindow::ChildWindow(Window& parent, int id, std::string text)
    : Window(&parent, std::move(text)), id_(id) {
  parent.children_.push_back(this);
}

ChildWindow::~ChildWindow() {
  if (Window* parent = Parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // The parent's widget owns ours; it goes early when the object does.
  delete WindowAccess::Of(*this).Widget.data();
}

void AttachWidget(ChildWindow& child, QWidget* widget) { WindowAccess::Of(child).Widget = widget; }

void ChildWindow::Notify(unsigned code) {
  Window* parent = Parent();
  if (!parent || !IsWindow() || !parent->IsWindow()) return;
  parent->SendMessage(Message{WM_COMMAND, static_cast<uintptr_t>(id_ & 0xFFFF),
                              MakeLParam(0, static_cast<int>(code)), 0, this});
}

void ChildWindow::NotifyScroll(unsigned scrollMsg, unsigned code, int position) {
  Window* parent = Parent();
  if (!parent || !IsWindow() || !parent->IsWindow()) return;
  parent->SendMessage(Message{scrollMsg, code, MakeLParam(position, id_), 0, this});
}

// --- timers

namespace {

// A tick being handled, and the start of its source that delivered it.
struct Handled {
  QPointer<MessagePort> Port;  // null once the window object is gone
  Window* Owner;
  unsigned Id;
  unsigned Generation;
};
std::vector<Handled> ticksHandled;

// Qt activates no timer again while its last tick is still being handled, but
// a handler that runs a nested loop (a message box) must get the next ticks
// inside it: when a loop is about to wait during such a handler, the timer is
// started anew, which Qt treats as a new one. Once per start, so that a loop
// that waits often still lets a tick through.
void StartHandledTimersAnew() {
  for (Handled& handled : ticksHandled) {
    if (!handled.Port) continue;
    auto& impl = WindowAccess::Of(*handled.Owner);
    auto timer = impl.Timers.find(handled.Id);
    if (timer == impl.Timers.end() || timer->second.Generation != handled.Generation) continue;
    ++timer->second.Generation;
    timer->second.Source->start();
  }
}

void WatchNestedLoops() {
  static QPointer<QAbstractEventDispatcher> watched;
  auto* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || watched == dispatcher) return;
  watched = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, StartHandledTimersAnew);
}

// A tick of the timer's own source is handled at once, from the loop that
// noticed it: Qt runs timers after the posted events, hands in the ticks a
// busy loop missed as one and never a second tick of a source while one is
// handled, so WM_TIMER merges as the old system's did, without a post that
// wakes the loop once more. What the handler draws is shown when it is done.
void TickNow(Window& window, unsigned id) {
  auto& impl = WindowAccess::Of(window);
  auto timer = impl.Timers.find(id);
  if (impl.Destroyed || timer == impl.Timers.end()) return;
  ticksHandled.push_back(Handled{&impl.Port, &window, id, timer->second.Generation});
  const ShowDrawingAtEnd show;
  window.SendMessage(Message{WM_TIMER, id, 0, 0, nullptr});
  ticksHandled.pop_back();
}

int showAtEndLevel = -1;  // the loop level of the innermost ShowDrawingAtEnd
struct ShownAtEnd {
  QPointer<QObject> Port;  // null once the window object is gone
  std::function<void()> Show;
};
std::vector<ShownAtEnd> shownAtEnd;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace

ShowDrawingAtEnd::ShowDrawingAtEnd()
    : outerLevel_(std::exchange(showAtEndLevel, LoopLevel())), first_(shownAtEnd.size()) {}

ShowDrawingAtEnd::~ShowDrawingAtEnd() {
  showAtEndLevel = outerLevel_;
  // By index, each entry moved out: the list may grow while a picture is shown.
  for (std::size_t i = first_; i < shownAtEnd.size(); ++i) {
    if (!shownAtEnd[i].Port) continue;
    const std::function<void()> show = std::move(shownAtEnd[i].Show);
    show();
  }
  shownAtEnd.resize(first_);
}

bool ShowAtHandlerEnd(Window& window, std::function<void()> show) {
  if (showAtEndLevel != LoopLevel()) return false;
  shownAtEnd.push_back(ShownAtEnd{&PortOf(window), std::move(show)});
  return true;
}

bool TimerRuns(const Window& window, unsigned id) {
  return WindowAccess::Of(window).Timers.count(id) > 0;
}

unsigned SetTimer(Window& window, unsigned id, unsigned milliseconds) {
  auto& impl = WindowAccess::Of(window);
  if (id == 0 || !window.IsWindow()) return 0;
  auto& timer = impl.Timers[id];
  if (!timer.Source) {
    if (timersInUse >= kTimerCount) {
      impl.Timers.erase(id);
      return 0;
    }
    ++timersInUse;
    timer.Source = std::make_unique<QTimer>();
    QObject::connect(timer.Source.get(), &QTimer::timeout, &impl.Port,
                     [&window, id] { TickNow(window, id); });
    WatchNestedLoops();
  }
  ++timer.Generation;
  timer.Source->start(static_cast<int>(milliseconds));
  return id;
}

bool KillTimer(Window& window, unsigned id) {
  auto& impl = WindowAccess::Of(window);
  auto timer = impl.Timers.find(id);
  if (timer == impl.Timers.end()) return false;
  if (timer->second.Source) --timersInUse;
  impl.Timers.erase(timer);
  return true;
}

// --- geometry

int GetSystemMetrics(int index) {
  int width = 640;
  int height = 480;
  if (screenSize) {
    width = screenSize->Width;
    height = screenSize->Height;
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

const ScreenSize* SetScreenSize(const ScreenSize* size) { return std::exchange(screenSize, size); }

Rect GetWindowRect(const Window& window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return {};
  const QRect r = widget->frameGeometry();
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
  if (!WidgetOf(window)) return;
  WindowAccess::Place(window, x, y, width, height);
  if (repaint) InvalidateRect(window, true);
}

void CenterWindow(Window& window) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const Rect r = GetWindowRect(window);
  const int width = r.Right - r.Left;
  const int height = r.Bottom - r.Top;
  // Signed, truncated toward zero: a window larger than the screen goes left or up.
  MoveWindow(window, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, false);
}

void InvalidateRect(Window& window, bool erase) {
  (void)erase;  // a window is always painted whole
  WindowAccess::Invalidate(window);
}

void UpdateWindow(Window& window) { WindowAccess::UpdateNow(window); }

}  // namespace platform

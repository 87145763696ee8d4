#include "platform/ui/icon/iconwindow.h"

#include <QtGui/qguiapplication_platform.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QToolTip>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/ui/desktop/application.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

void AddItems(QMenu& target, const Menu& menu) {
  for (const auto& item : menu.Items) {
    switch (item.Type) {
      case Menu::Kind::Separator:
        target.addSeparator();
        break;
      case Menu::Kind::Command: {
        QAction* action = target.addAction(FromAnsi(item.Text));
        action->setData(item.Id);
        action->setCheckable(item.Checkable);
        action->setChecked(item.Checked);
        break;
      }
      case Menu::Kind::Popup:
        if (item.Popup) AddItems(*target.addMenu(FromAnsi(item.Text)), *item.Popup);
        break;
    }
  }
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

const QColor kIconGrey(127, 127, 127);

// Qt's X connection where the widget has an X window of its own, else null.
xcb_connection_t* XConnection(const QWidget& widget) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !widget.windowHandle())
    return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Where the X server has the icon: its client area's origin and the frame
// the window manager put around it (the client itself where there is none),
// in the widget's logical pixels. Nothing off X11.
struct ServerPlace {
  QPoint Client;
  QRect Frame;
};

std::optional<ServerPlace> ServerPlaceOf(QWidget& widget) {
  xcb_connection_t* connection = XConnection(widget);
  if (!connection) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
      &std::free);
  if (!origin) return std::nullopt;
  // The frame is the ancestor that is a child of the root.
  xcb_window_t top = window;
  for (int depth = 0; depth < 16; ++depth) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr), &std::free);
    if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
    top = tree->parent;
  }
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr), &std::free);
  if (!geometry) return std::nullopt;
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> frameOrigin(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, top, root, 0, 0), nullptr),
      &std::free);
  if (!frameOrigin) return std::nullopt;
  // The server counts device pixels; the widget logical ones.
  const qreal ratio = widget.devicePixelRatioF();
  const auto logical = [ratio](int v) { return qRound(v / ratio); };
  const int border = geometry->border_width;
  const QRect frame(logical(frameOrigin->dst_x - border), logical(frameOrigin->dst_y - border),
                    logical(geometry->width + 2 * border), logical(geometry->height + 2 * border));
  return ServerPlace{QPoint(logical(origin->dst_x), logical(origin->dst_y)), frame};
}

// Wayland compositors place the X windows they manage by their own rules
// (weston puts the icon where it likes); only a window that no window
// manager manages stays where the program puts it. Xwayland names its
// outputs so.
bool OnXwayland() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const auto screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    return screen->name().startsWith(QLatin1String("XWAYLAND"));
  });
}

// The icon belongs to the desktop: on every virtual desktop (EWMH's "all
// desktops"), set before the window is mapped, where window managers read it.
void ShowOnAllDesktops(QWidget& widget) {
  widget.winId();  // the X window, before it is mapped
  xcb_connection_t* connection = XConnection(widget);
  if (!connection) return;
  static const char kName[] = "_NET_WM_DESKTOP";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                            nullptr),
      &std::free);
  if (!atom) return;
  const uint32_t all = 0xFFFFFFFF;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget.winId()),
                      atom->atom, XCB_ATOM_CARDINAL, 32, 1, &all);
  xcb_flush(connection);
}

}  // namespace

// The icon's picture in one PutImage request to its X window, where the
// server takes the Surface's bytes as they are: 32-bit pixels, least
// significant byte first, in a true-colour visual of 8 bits each for red,
// green and blue. The clock's second then costs the request, not a paint of
// the widget and its backing store. The request goes through a connection of
// its own where the server grants one: Qt's connection is shared with Xlib,
// which takes its socket back and forth around every request.
class DirectPicture {
 public:
  static std::unique_ptr<DirectPicture> For(QWidget& widget, const QImage& surface);
  ~DirectPicture() {
    if (shared_) {
      xcb_shm_detach(connection_, segment_);
      shmdt(shared_);
    }
    xcb_free_gc(connection_, gc_);
    if (own_) xcb_disconnect(connection_);
  }
  DirectPicture(const DirectPicture&) = delete;
  DirectPicture& operator=(const DirectPicture&) = delete;

  xcb_window_t Window() const { return window_; }
  // Through shared memory where the server offers it: then only a small
  // request crosses the socket each second, not the picture's 5 KB.
  void Put(const QImage& surface) {
    const auto width = static_cast<uint16_t>(surface.width());
    const auto height = static_cast<uint16_t>(surface.height());
    const auto bytes = static_cast<std::size_t>(surface.sizeInBytes());
    if (shared_ && bytes <= sharedSize_) {
      std::memcpy(shared_, surface.constBits(), bytes);
      xcb_shm_put_image(connection_, window_, gc_, width, height, 0, 0, width, height, 0, 0, depth_,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    } else {
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, width, height, 0, 0, 0,
                    depth_, static_cast<uint32_t>(bytes), surface.constBits());
    }
    xcb_flush(connection_);
    // The only events of a connection of its own are errors (a window that
    // went first); the flush has read them, nobody wants them.
    if (own_) {
      while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) std::free(event);
    }
  }

 private:
  DirectPicture(xcb_connection_t* connection, bool own, xcb_window_t window, uint8_t depth)
      : connection_(connection),
        own_(own),
        window_(window),
        gc_(xcb_generate_id(connection)),
        depth_(depth) {
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
  }

  // A segment the server has attached; none for a server that cannot reach
  // this machine's memory (a remote display), which then gets the pixels.
  void ShareMemory(std::size_t size) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (!shm || !shm->present) return;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return;
    }
    segment_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, segment_, static_cast<uint32_t>(id), 0));
    // Gone once both sides have let it go.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
      std::free(error);
      shmdt(address);
      return;
    }
    shared_ = address;
    sharedSize_ = size;
  }

  xcb_connection_t* connection_;
  bool own_;  // a connection of the picture's own, closed with it
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  uint8_t depth_;
  xcb_shm_seg_t segment_ = 0;
  void* shared_ = nullptr;
  std::size_t sharedSize_ = 0;
};

std::unique_ptr<DirectPicture> DirectPicture::For(QWidget& widget, const QImage& surface) {
  xcb_connection_t* connection = XConnection(widget);
  if (!connection || widget.devicePixelRatio() != 1 || surface.format() != QImage::Format_RGB32 ||
      surface.size() != widget.size() || surface.bytesPerLine() != surface.width() * 4) {
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  if (!attributes) return nullptr;
  uint8_t depth = 0;
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem && !depth;
       xcb_screen_next(&screen)) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem && !depth;
         xcb_depth_next(&d)) {
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != attributes->visual) continue;
        if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
            v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF) {
          depth = d.data->depth;
        }
        break;
      }
    }
  }
  if (depth != 24 && depth != 32) return nullptr;
  bool whole = false;  // the depth's pixels are 32 bits, rows padded to 32
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == depth) whole = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  }
  if (!whole) return nullptr;
  // The window exists on the server now: the attributes' reply came after it.
  xcb_connection_t* own = xcb_connect(DisplayName().c_str(), nullptr);
  if (xcb_connection_has_error(own)) {
    xcb_disconnect(own);
    own = nullptr;
  }
  std::unique_ptr<DirectPicture> picture(
      new DirectPicture(own ? own : connection, own != nullptr, window, depth));
  picture->ShareMemory(static_cast<std::size_t>(surface.sizeInBytes()));
  return picture;
}

void Menu::AppendCommand(unsigned id, std::string text) {
  Items.push_back({Kind::Command, id, std::move(text), nullptr});
}

void Menu::AppendCheckCommand(unsigned id, std::string text, bool checked) {
  AppendCommand(id, std::move(text));
  Items.back().Checkable = true;
  Items.back().Checked = checked;
}

void Menu::SetChecked(unsigned id, bool checked) {
  for (Item& item : Items) {
    if (item.Type == Kind::Command && item.Id == id) item.Checked = checked;
    if (item.Type == Kind::Popup && item.Popup) item.Popup->SetChecked(id, checked);
  }
}

const Menu::Item* Menu::Find(unsigned id) const {
  for (const Item& item : Items) {
    if (item.Type == Kind::Command && item.Id == id) return &item;
    if (item.Type == Kind::Popup && item.Popup) {
      if (const Item* found = item.Popup->Find(id)) return found;
    }
  }
  return nullptr;
}

void Menu::AppendSeparator() { Items.push_back({Kind::Separator, 0, {}, nullptr}); }

void Menu::AppendPopup(std::shared_ptr<Menu> popup, std::string text) {
  Items.push_back({Kind::Popup, 0, std::move(text), std::move(popup)});
}

// --- the icon window

IconWindow::IconWindow(Window* parent, std::string caption)
    : Window(parent, std::move(caption)), state_(std::make_unique<State>()) {}

IconWindow::~IconWindow() = default;

bool IconWindow::CreateIcon(int width, int height) {
  if (WidgetOf(*this)) return IsWindow();
  if (!Parent()) RegisterMainWindow(*this);
  state_->Surface = QImage(width, height, QImage::Format_RGB32);
  state_->Surface.fill(kIconGrey);
  return CreateWindowWith(*this, std::make_unique<IconWidget>(*this, width, height));
}

void IconWindow::Show(int cmdShow) {
  QWidget* widget = WidgetOf(*this);
  if (!widget || !IsWindow()) return;
  if (cmdShow == SW_HIDE) {
    widget->hide();
    return;
  }
  auto* icon = static_cast<IconWidget*>(widget);
  if (!widget->isVisible()) {
    // Where the desktop keeps icons: along the lower edge, from the left.
    icon->PlaceAt(QPoint(8, GetSystemMetrics(SM_CYSCREEN) - widget->height() - 8));
    ShowOnAllDesktops(*widget);
  }
  SendMessage(WM_SIZE, SIZE_MINIMIZED, MakeLParam(widget->width(), widget->height()));
  if (!IsWindow()) return;
  InvalidateRect(*this, true);
  widget->show();
}

void IconWindow::DefWindowProc(Message& msg) {
  switch (msg.Msg) {
    case WM_PAINTICON:
      // Read when first shown, as every paint draws it under the clock.
      if (!state_->ClassIcon) {
        const std::string& format = state_->ClassIconFormat;
        QImageReader reader(QString::fromStdString(state_->ClassIconPath), format.c_str());
        // Told the format, Qt still asks each of its image plugins unless
        // it may not look at the content.
        reader.setAutoDetectImageFormat(format.empty());
        state_->ClassIcon = reader.read();
      }
      if (!state_->ClassIcon->isNull() && !state_->Surface.isNull()) {
        QPainter painter(&state_->Surface);
        painter.fillRect(state_->Surface.rect(), kIconGrey);
        const QImage& icon = *state_->ClassIcon;
        painter.drawImage((state_->Surface.width() - icon.width()) / 2,
                          (state_->Surface.height() - icon.height()) / 2, icon);
      }
      break;
    case WM_SYSCOMMAND:
      if ((msg.WParam & 0xFFF0) == SC_MOVE) {
        if (auto* icon = static_cast<IconWidget*>(WidgetOf(*this)); icon && IsWindow())
          icon->BeginMove();
        break;
      }
      Window::DefWindowProc(msg);
      break;
    default:
      Window::DefWindowProc(msg);
      break;
  }
}

Menu& IconWindow::SystemMenu() { return state_->SystemMenu; }

void IconWindow::SetClassIcon(std::string resourcePath, std::string format) {
  state_->ClassIconPath = std::move(resourcePath);
  state_->ClassIconFormat = std::move(format);
  state_->ClassIcon.reset();
}

// The picture is drawn for the screen through WM_PAINTICON, whose handler
// may save the icon's position: never from inside a paint event, but from a
// queued call (or UpdateWindow), after which the paint event copies it.
void IconWindow::Invalidate() {
  state_->PaintPending = true;
  if (state_->PaintPosted) return;
  state_->PaintPosted = true;
  QMetaObject::invokeMethod(
      &PortOf(*this),
      [this] {
        state_->PaintPosted = false;
        UpdateNow();
      },
      Qt::QueuedConnection);
}

void IconWindow::UpdateNow() {
  QWidget* widget = WidgetOf(*this);
  if (!widget || !IsWindow() || !widget->isVisible()) return;  // pending until shown
  if (state_->PaintPending) {
    state_->PaintPending = false;
    SendMessage(WM_PAINTICON);
    if (!IsWindow()) return;
  }
  widget->repaint();
}

// The icon has no frame of its own: x, y is where the icon itself goes, the
// same corner that its client position reports, whatever frame a window
// manager puts around it.
void IconWindow::Place(int x, int y, int, int) {
  // The icon's size is fixed: only the place changes.
  if (auto* icon = static_cast<IconWidget*>(WidgetOf(*this))) icon->PlaceAt(QPoint(x, y));
}

QImage& Surface(IconWindow& window) { return IconAccess::Of(window).Surface; }

namespace {

int showAtEndLevel = -1;  // the loop level of the innermost ShowDrawingAtEnd
struct ShownAtEnd {
  QPointer<QObject> Port;  // null once the window object is gone
  IconWindow* Window;
};
std::vector<ShownAtEnd> shownAtEnd;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace

ShowDrawingAtEnd::ShowDrawingAtEnd()
    : outerLevel_(std::exchange(showAtEndLevel, LoopLevel())), first_(shownAtEnd.size()) {}

ShowDrawingAtEnd::~ShowDrawingAtEnd() {
  showAtEndLevel = outerLevel_;
  // By index, each entry copied: the list may move while a picture is shown.
  for (std::size_t i = first_; i < shownAtEnd.size(); ++i) {
    const ShownAtEnd entry = shownAtEnd[i];
    if (!entry.Port) continue;
    IconAccess::Of(*entry.Window).ShowAtEnd = false;
    if (auto* widget = static_cast<IconWidget*>(WidgetOf(*entry.Window))) widget->ShowSurface();
  }
  shownAtEnd.resize(first_);
}

// Once for all the drawing of a handler: the picture is shown when it is
// done. A nested loop (a message box a handler opened) shows its own drawing.
void SurfaceChanged(IconWindow& window) {
  auto& state = IconAccess::Of(window);
  if (!WidgetOf(window) || state.ShowPosted || state.ShowAtEnd) return;
  if (showAtEndLevel == LoopLevel()) {
    state.ShowAtEnd = true;
    shownAtEnd.push_back(ShownAtEnd{&PortOf(window), &window});
    return;
  }
  state.ShowPosted = true;
  QMetaObject::invokeMethod(
      &PortOf(window),
      [&window] {
        IconAccess::Of(window).ShowPosted = false;
        if (auto* widget = static_cast<IconWidget*>(WidgetOf(window))) widget->ShowSurface();
      },
      Qt::QueuedConnection);
}

// --- dropped files

void DragAcceptFiles(IconWindow& window, bool accept) {
  if (!window.IsWindow()) accept = false;
  IconAccess::Of(window).AcceptDrops = accept;
  if (QWidget* widget = WidgetOf(window)) widget->setAcceptDrops(accept);
}

bool AcceptsDroppedFiles(const IconWindow& window) {
  return window.IsWindow() && IconAccess::Of(window).AcceptDrops;
}

void PostDroppedFiles(IconWindow& window, std::vector<std::string> files) {
  auto drop = std::make_shared<DropHandle>();
  for (const auto& file : files) drop->Files.push_back(Utf8ToCp1252(file));
  drop->Paths = std::move(files);
  const auto handle = reinterpret_cast<uintptr_t>(drop.get());
  PostOwnedMessage(window, Message{WM_DROPFILES, handle, 0, 0, nullptr}, std::move(drop));
}

unsigned DragQueryFile(HDROP drop, unsigned index, std::string* name) {
  if (!drop) return 0;
  if (index == 0xFFFF) return static_cast<unsigned>(drop->Files.size());
  if (index >= drop->Files.size()) return 0;
  if (name) *name = drop->Files[index];
  return static_cast<unsigned>(drop->Files[index].size());
}

std::string DragQueryPath(HDROP drop, unsigned index) {
  return drop && index < drop->Paths.size() ? drop->Paths[index] : std::string();
}

// The handle's memory belongs to the message that carried it.
void DragFinish(HDROP drop) {
  if (!drop) return;
  drop->Files.clear();
  drop->Paths.clear();
}

// --- placement

QPoint IntoScreen(const QRect& frame, const QRect& screen) {
  // The upper left corner wins where the frame is larger than the screen.
  const auto along = [](int low, int high, int screenLow, int screenHigh) {
    if (high > screenHigh) return std::max(screenLow - low, screenHigh - high);
    return low < screenLow ? screenLow - low : 0;
  };
  return {along(frame.left(), frame.right(), screen.left(), screen.right()),
          along(frame.top(), frame.bottom(), screen.top(), screen.bottom())};
}

QPoint PlaceMenu(const QRect& icon, const QSize& menu, const QRect& screen) {
  // Along the icon's edge, held on the screen where that keeps it beside.
  const int alongX =
      std::max(screen.left(), std::min(icon.left(), screen.right() + 1 - menu.width()));
  const int alongY =
      std::max(screen.top(), std::min(icon.top(), screen.bottom() + 1 - menu.height()));
  const QPoint places[] = {
      {alongX, icon.bottom() + 1},
      {alongX, icon.top() - menu.height()},
      {icon.right() + 1, alongY},
      {icon.left() - menu.width(), alongY},
  };
  for (const QPoint& p : places) {
    if (screen.contains(QRect(p, menu))) return p;
  }
  return {alongX, std::min(icon.bottom() + 1, screen.bottom() + 1 - menu.height())};
}

// --- the icon widget

IconWidget::IconWidget(IconWindow& owner, int width, int height)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                           (OnXwayland() ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags())),
      owner_(owner) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  // The icon is never the active window; its tooltip shows all the same.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The icon is the desktop's: whatever iconified it ("minimise all", a
  // window manager iconifying a window with its group), it comes back.
  KeepRestored(*this);
  clickTimer_.setSingleShot(true);
  connect(&clickTimer_, &QTimer::timeout, this, &IconWidget::OpenSystemMenu);
  toolTipTimer_.setInterval(1000);
  connect(&toolTipTimer_, &QTimer::timeout, this, &IconWidget::RefreshToolTip);
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCoreApplication::instance()->installNativeEventFilter(this);
}

IconWidget::~IconWidget() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeNativeEventFilter(this);
}

void IconWidget::PlaceAt(const QPoint& client) {
  placed_ = client;
  corrections_ = 0;
  RequestMove(client);
}

void IconWidget::RequestMove(const QPoint& client) {
  target_ = client;
  setGeometry(QRect(client - shift_, size()));
}

// Window managers differ: some put the frame where the client asked to be
// (twm), some frame the icon without telling Qt where it went (openbox),
// some put a title bar above it. The X server knows where the icon is.
void IconWidget::FollowServer() {
  followPosted_ = false;
  if (dragging_ || moving_ || !isVisible()) return;
  const auto server = ServerPlaceOf(*this);
  if (!server) {
    target_ = geometry().topLeft();  // off X11 the place is Qt's
    return;
  }
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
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
    if (geometry().topLeft() != wanted) RequestMove(wanted);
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

bool IconWidget::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t" || followPosted_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto window = static_cast<xcb_window_t>(internalWinId());  // 0 before it exists
  bool ours = false;
  switch (event->response_type & 0x7F) {
    case XCB_REPARENT_NOTIFY:
      ours = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window;
      break;
    case XCB_CONFIGURE_NOTIFY:
      ours = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window;
      break;
    default:
      break;
  }
  if (ours) {
    // After Qt has taken the event in.
    followPosted_ = true;
    QMetaObject::invokeMethod(this, &IconWidget::FollowServer, Qt::QueuedConnection);
  }
  return false;
}

// The text is asked for on hover and, while it shows, once a second (it
// names the time), never while nobody looks.
bool IconWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked) PutDown();
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  if (!pressed_ && !moving_) ShowToolTip(static_cast<QHelpEvent*>(event)->globalPos());
  return true;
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

QString IconWidget::ToolTipText() {
  std::string text;
  if (owner_.IsWindow()) owner_.SendMessage(WM_ICONTOOLTIP, 0, reinterpret_cast<intptr_t>(&text));
  return FromAnsi(text);
}

void IconWidget::ShowToolTip(const QPoint& global) {
  toolTipShown_ = ToolTipText();
  toolTipAt_ = global;
  if (toolTipShown_.isEmpty()) {
    QToolTip::hideText();
    toolTipTimer_.stop();
    return;
  }
  // Always plain text: a description such as "<b>" must not be taken for
  // markup. Blanks are kept, lines break only at '\n'.
  QToolTip::showText(global,
                     "<p style=\"white-space:pre\">" +
                         toolTipShown_.toHtmlEscaped().replace('\n', "<br>") + "</p>",
                     this);
  toolTipTimer_.start();
}

void IconWidget::RefreshToolTip() {
  if (!QToolTip::isVisible()) {
    toolTipTimer_.stop();
    return;
  }
  if (ToolTipText() != toolTipShown_) ShowToolTip(toolTipAt_);
}

std::unique_ptr<QMenu> IconWidget::BuildSystemMenu() {
  auto menu = std::make_unique<QMenu>();
  AddItems(*menu, owner_.SystemMenu());
  return menu;
}

void IconWidget::OpenSystemMenu() {
  if (!owner_.IsWindow()) return;
  auto menu = BuildSystemMenu();
  const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 640, 480);
  QAction* chosen = menu->exec(PlaceMenu(frameGeometry(), menu->sizeHint(), desktop));
  // Posted, as the system sent it after the menu had closed.
  if (chosen && owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, chosen->data().toUInt());
}

void IconWidget::BeginMove() {
  moving_ = true;
  placed_.reset();
  moveOrigin_ = target_;
  pressGlobal_ = QCursor::pos();
  pressWindow_ = target_;
  // Moves without a pressed button reach a grabbing widget only with tracking.
  trackingBefore_ = hasMouseTracking();
  setMouseTracking(true);
  grabMouse(Qt::SizeAllCursor);
  grabKeyboard();
}

void IconWidget::EndMove(bool keep) {
  moving_ = false;
  setMouseTracking(trackingBefore_);
  releaseMouse();
  releaseKeyboard();
  if (!keep) RequestMove(moveOrigin_);
  InvalidateRect(owner_, true);
}

void IconWidget::ShowSurface() {
  if (!isVisible()) return;
  if (direct_ && direct_->Window() != static_cast<xcb_window_t>(winId())) {
    direct_.reset();  // a new native window
    directTried_ = false;
  }
  if (!directTried_ && windowHandle()) {
    directTried_ = true;
    direct_ = DirectPicture::For(*this, Surface(owner_));
    if (direct_) windowHandle()->installEventFilter(this);
  }
  // While the icon moves, Qt paints it along.
  if (!direct_ || dragging_ || moving_) {
    update();
    return;
  }
  direct_->Put(Surface(owner_));
  storeBehind_ = true;
}

bool IconWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == static_cast<QObject*>(windowHandle()) && event->type() == QEvent::Expose &&
      storeBehind_)
    update();
  return QWidget::eventFilter(watched, event);
}

void IconWidget::paintEvent(QPaintEvent*) {
  storeBehind_ = false;
  QPainter painter(this);
  // Exact pixels, enlarged without smoothing on a scaled screen.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), Surface(owner_));
}

void IconWidget::showEvent(QShowEvent*) {
  if (IconAccess::Of(owner_).PaintPending) InvalidateRect(owner_, true);
}

void IconWidget::moveEvent(QMoveEvent*) {
  // A move by the user repaints once it ends, not at every step.
  if (dragging_ || moving_) return;
  FollowServer();
  InvalidateRect(owner_, true);
}

void IconWidget::mousePressEvent(QMouseEvent* event) {
  if (moving_) {
    EndMove(true);
    swallowRelease_ = true;  // the click that put the icon down opens nothing
    return;
  }
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    pressWindow_ = target_;
  }
}

void IconWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (moving_) {
    RequestMove(pressWindow_ + (global - pressGlobal_));
    return;
  }
  if (!pressed_) return;
  if (!dragging_ &&
      (global - pressGlobal_).manhattanLength() >= QApplication::startDragDistance()) {
    dragging_ = true;
    placed_.reset();
  }
  if (dragging_) RequestMove(pressWindow_ + (global - pressGlobal_));
}

void IconWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    return;
  }
  if (event->button() == Qt::RightButton) {
    clickTimer_.stop();
    OpenSystemMenu();
    return;
  }
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    InvalidateRect(owner_, true);
    return;
  }
  // A click opens the menu once it has turned out not to be a double click.
  if (!clickTimer_.isActive()) clickTimer_.start(QApplication::doubleClickInterval());
}

void IconWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  clickTimer_.stop();
  pressed_ = false;
  owner_.PostMessage(WM_QUERYOPEN);
}

void IconWidget::keyPressEvent(QKeyEvent* event) {
  if (!moving_) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int step = 8;
  switch (event->key()) {
    case Qt::Key_Escape:
      EndMove(false);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndMove(true);
      break;
    case Qt::Key_Left:
      RequestMove(target_ + QPoint(-step, 0));
      break;
    case Qt::Key_Right:
      RequestMove(target_ + QPoint(step, 0));
      break;
    case Qt::Key_Up:
      RequestMove(target_ + QPoint(0, -step));
      break;
    case Qt::Key_Down:
      RequestMove(target_ + QPoint(0, step));
      break;
    default:
      break;
  }
}

void IconWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_) && !LocalFiles(event->mimeData()).empty())
    event->acceptProposedAction();
}

void IconWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (owner_.IsWindow() && AcceptsDroppedFiles(owner_)) event->acceptProposedAction();
}

void IconWidget::dropEvent(QDropEvent* event) {
  if (!owner_.IsWindow() || !AcceptsDroppedFiles(owner_)) return;
  auto files = LocalFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  // Posted, so that the file manager's drag ends before any dialog opens.
  PostDroppedFiles(owner_, std::move(files));
}

void IconWidget::closeEvent(QCloseEvent* event) {
  // The desktop's close of the icon is the system menu's Close.
  event->ignore();
  if (owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
}

}  // namespace platform

/*
 * Asks the X server itself where a window and its frame are and which desktop it is on, and tells
 * which native events concern a window. The requests go over Qt's own connection; where there is
 * none, the functions that need it give up with an empty or false result, or do nothing. Queries
 * wait for the server's reply, while a changed property or a sent message is only flushed, so its
 * effect comes later. The event tests compare window ids and change nothing.
 */
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/ui/x11/connection_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {

xcb_connection_t* XConnection(const QWidget& widget) {
  // A widget without a native window of its own has no window handle, so callers that need the
  // connection early must call winId first, as ShowOnAllDesktops does.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !widget.windowHandle())
    return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Gives the content's origin and the outer frame in root coordinates, scaled to logical pixels.
// Each query can fail if the window goes meanwhile, and then there is no result rather than half
// of one.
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
  // Climbs one parent at a time. For a window inside a holder inside a frame, two steps reach the
  // frame and the third finds the root as its parent and stops. A window without a frame stays its
  // own top. The limit bounds the number of round trips, and a failed reply ends the climb at the
  // last window reached.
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
  // The translated origin lies inside the border and the geometry's size leaves the border out, so
  // both are corrected. An origin at x 102 with width 400 and border 2 gives left 100 and width
  // 404; at a ratio of 2 that becomes 50 and 202.
  const QRect frame(logical(frameOrigin->dst_x - border), logical(frameOrigin->dst_y - border),
                    logical(geometry->width + 2 * border), logical(geometry->height + 2 * border));
  return ServerPlace{QPoint(logical(origin->dst_x), logical(origin->dst_y)), frame};
}

bool OnXwayland() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const auto screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    // Xwayland names its outputs XWAYLAND0, XWAYLAND1 and so on, and Qt's screens carry those
    // names.
    return screen->name().startsWith(QLatin1String("XWAYLAND"));
  });
}

namespace {

// As a value of _NET_WM_DESKTOP this means every desktop, so MoveToCurrentDesktop leaves such a
// window alone.
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A CARDINAL property of one value.
std::optional<uint32_t> Cardinal(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1),
          nullptr),
      &std::free);
  // A missing property is answered with format 0, and one of another type with no value bytes;
  // both end here. The length is in bytes, so one 32-bit value needs 4.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
    return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

// Sets the property directly, which suits a window not yet mapped: the window manager reads it on
// mapping. Once mapped, a window has to be moved by a request, as in MoveToCurrentDesktop.
void ShowOnAllDesktops(QWidget& widget) {
  widget.winId();  // the X window, before it is mapped
  xcb_connection_t* connection = XConnection(widget);
  if (!connection) return;
  const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
  if (desktop == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget.winId()),
                      desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
  xcb_flush(connection);
}

bool MoveToCurrentDesktop(QWidget& widget) {
  xcb_connection_t* connection = XConnection(widget);
  if (!connection) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
  const xcb_atom_t current = Atom(connection, "_NET_CURRENT_DESKTOP");
  if (desktop == XCB_ATOM_NONE || current == XCB_ATOM_NONE) return false;
  const auto shown = Cardinal(connection, root, current);
  const auto on = Cardinal(connection, window, desktop);
  // Nothing is sent when either desktop is unknown or the window is visible here already. With the
  // window on desktop 2 and desktop 0 current, the request below asks for 0.
  if (!shown || !on || *on == kAllDesktops || *on == *shown) return false;
  // A managed window's desktop is the window manager's: it is asked.
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = desktop;
  request.data.data32[0] = *shown;
  request.data.data32[1] = 2;  // from a pager or the user's own action
  // The event goes to the root, where the window manager listens with these masks; request.window
  // says which window is meant.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
  // True means the request went out, not that the window has moved: the window manager may still
  // refuse.
  return true;
}

namespace {

// The major opcode of XInput, through which Qt gets the mouse; 0 for none.
uint8_t XInputOpcode() {
  // Asked once, at the first call, which waits for the server; the answer is kept from then on, a
  // 0 included.
  static const uint8_t opcode = [] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return uint8_t{0};
    static const char kName[] = "XInputExtension";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : uint8_t{0};
  }();
  return opcode;
}

}  // namespace

bool ButtonPressedOn(const QByteArray& type, const void* message, WId window) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto x = static_cast<xcb_window_t>(window);
  // The top bit marks an event another client sent and is masked off, leaving the plain type.
  switch (event->response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
      return reinterpret_cast<const xcb_button_press_event_t*>(event)->event == x;
    case XCB_GE_GENERIC: {
      // XInput 2's device event (the protocol's xXIDeviceEvent): event type
      // 4 is a button pressed, its window the 32 bits at byte 24.
      constexpr uint16_t kButtonPress = 4;
      constexpr std::size_t kWindowAt = 24;
      const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
      // The test for 0 matters when XInput is absent: XInputOpcode then gives 0, which an event
      // with extension 0 would match.
      if (generic->event_type != kButtonPress || generic->extension != XInputOpcode() ||
          generic->extension == 0)
        return false;
      uint32_t on = 0;
      // Offset 24 is still the protocol's own, since the field xcb inserts into generic events
      // comes at byte 32.
      std::memcpy(&on, reinterpret_cast<const char*>(event) + kWindowAt, sizeof on);
      return on == x;
    }
    default:
      return false;
  }
}

// A new parent means a new frame, and a configure event a new position or size, so either can make
// an earlier ServerPlaceOf result stale.
bool PlaceChanged(const QByteArray& type, const void* message, WId window) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto x = static_cast<xcb_window_t>(window);
  // Masking matters here: window managers send ConfigureNotify themselves when they move a frame,
  // and its type 22 then arrives as 150.
  switch (event->response_type & 0x7F) {
    case XCB_REPARENT_NOTIFY:
      // The event's `window` field is the one that changed; its `event` field may name a parent
      // that was only listening.
      return reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == x;
    case XCB_CONFIGURE_NOTIFY:
      return reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == x;
    default:
      return false;
  }
}

}  // namespace platform

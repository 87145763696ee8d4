#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/x11/connection_p.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {

xcb_connection_t* XConnection(const QWidget& widget) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !widget.windowHandle())
    return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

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

bool OnXwayland() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const auto screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    return screen->name().startsWith(QLatin1String("XWAYLAND"));
  });
}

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

bool PlaceChanged(const QByteArray& type, const void* message, WId window) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto x = static_cast<xcb_window_t>(window);
  switch (event->response_type & 0x7F) {
    case XCB_REPARENT_NOTIFY:
      return reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == x;
    case XCB_CONFIGURE_NOTIFY:
      return reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == x;
    default:
      return false;
  }
}

}  // namespace platform

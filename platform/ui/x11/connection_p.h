#pragma once

// Qt's X connection, for the sources of platform/ui/x11 only: nothing else
// speaks to the X server directly.

#include <xcb/xcb.h>

class QWidget;

namespace platform {

// Qt's X connection where the widget has an X window of its own, else null.
xcb_connection_t* XConnection(const QWidget& widget);

}  // namespace platform

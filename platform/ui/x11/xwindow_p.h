#pragma once

// What the X server knows of a top-level widget and what only X can tell it,
// for the platform's Qt side. Off X11 each answers "nothing" and does nothing.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

namespace platform {

// Where the X server has the icon: its client area's origin and the frame
// the window manager put around it (the client itself where there is none),
// in the widget's logical pixels.
struct ServerPlace {
  QPoint Client;
  QRect Frame;
};
std::optional<ServerPlace> ServerPlaceOf(QWidget& widget);

// Wayland compositors place the X windows they manage by their own rules
// (weston puts the icon where it likes); only a window that no window
// manager manages stays where the program puts it. Xwayland names its
// outputs so.
bool OnXwayland();

// The icon belongs to the desktop: on every virtual desktop (EWMH's "all
// desktops"), set before the window is mapped, where window managers read it.
void ShowOnAllDesktops(QWidget& widget);

// Brings `widget`, a shown top-level window, to the virtual desktop the user
// sees, unless it is on all of them (EWMH's _NET_WM_DESKTOP request); true
// when it was on another one and the window manager was asked.
bool MoveToCurrentDesktop(QWidget& widget);

// Whether a native event is a mouse button pressed on the X window `window`.
bool ButtonPressedOn(const QByteArray& type, const void* message, WId window);

// Whether a native event (as a native event filter gets it) tells that the X
// window `window` was reparented or configured: moved, framed, resized.
bool PlaceChanged(const QByteArray& type, const void* message, WId window);

// The icon's picture in one PutImage request to its X window, where the
// server takes the Surface's bytes as they are: 32-bit pixels, least
// significant byte first, in a true-colour visual of 8 bits each for red,
// green and blue. The clock's second then costs the request, not a paint of
// the widget and its backing store.
class DirectPicture {
 public:
  // Null where the server, the visual or the picture's format does not fit.
  static std::unique_ptr<DirectPicture> For(QWidget& widget, const QImage& surface);
  virtual ~DirectPicture() = default;

  // The X window it puts to; the widget gets a new one when Qt recreates it.
  virtual WId Window() const = 0;
  virtual void Put(const QImage& surface) = 0;
};

}  // namespace platform

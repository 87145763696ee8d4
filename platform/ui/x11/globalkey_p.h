#pragma once

// A key of the program's own on the whole X display: the server hands it to
// the program whichever window has the focus (a passive grab on the root
// window), as long as no other client holds the same key. X11 only: under
// Wayland the X server sees keys only while one of its own windows has the
// focus, so there it is no way in.

#include <QByteArray>
#include <QWidget>
#include <memory>

namespace platform {

class GlobalKey {
 public:
  // Ctrl+Alt+`letter` (a lower-case ASCII letter) on the display of
  // `widget`'s X window; null off X11, or where another client holds it.
  static std::unique_ptr<GlobalKey> Grab(QWidget& widget, char letter);
  virtual ~GlobalKey() = default;

  // Whether a native event (as a native event filter gets it) is the key's
  // press.
  virtual bool Pressed(const QByteArray& type, const void* message) const = 0;
};

}  // namespace platform

#pragma once

// The state of platform::IconWindow behind its picture, for the icon's own
// sources, the drawing context of the icon and white-box tests.

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/icon/iconwindow.h"

namespace platform {

class IconTray;

struct IconWindow::State {
  QImage Surface;             // the icon's picture, client size
  std::string ClassIconPath;  // read at the first showing
  std::string ClassIconFormat;
  std::optional<QImage> ClassIcon;
  Menu SystemMenu;
  bool AcceptDrops = false;
  bool PaintPending = false;       // WM_PAINTICON is due before the next blit
  bool PaintPosted = false;        // ... and a message to handle it is queued
  bool ShowPosted = false;         // the drawn Surface is queued to be shown
  bool ShowAtEnd = false;          // ... or waits for the handler's end
  bool Shown = false;              // Show asked for the icon (it may be in the tray)
  std::unique_ptr<IconTray> Tray;  // while the icon is a tray item
};

struct IconAccess {
  static IconWindow::State& Of(const IconWindow& window) { return *window.state_; }
};

// The picture the icon shows; the drawing layer paints into it.
QImage& Surface(IconWindow& window);
// The drawing layer changed the Surface: show it, without WM_PAINTICON;
// once for all the drawing of a handler that shows its drawing at its end.
void SurfaceChanged(IconWindow& window);
// Shows the Surface as it is now, on the desktop or in the tray.
void ShowSurface(IconWindow& window);
// Files dropped on the window, local paths in the system's encoding (UTF-8);
// the handle holds them in Windows-1252.
void PostDroppedFiles(IconWindow& window, std::vector<std::string> files);

}  // namespace platform

#pragma once

#include <memory>

#include "platform/ui/draw/gdi.h"
#include "platform/ui/icon/iconwindow.h"

namespace platform {

// GetWindowDC: a device context over the whole icon picture of the window;
// what is drawn shows on the desktop. Nullptr while the window has no icon.
std::unique_ptr<DC> GetWindowDC(IconWindow& window);

}  // namespace platform

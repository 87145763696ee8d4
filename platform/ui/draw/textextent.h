#pragma once

#include <string>

namespace platform {

class Window;

// The width in pixels that `text` (Windows-1252) takes in the window's font;
// 0 while the window has no native window.
int GetTextExtent(const Window& window, const std::string& text);

}  // namespace platform

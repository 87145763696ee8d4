#pragma once

#include <string>

namespace platform {

// The X display the program was told to use: -display's, else $DISPLAY.
// The application sets it before Qt connects; the icon's picture opens a
// connection of its own to it.
const std::string& DisplayName();
void SetDisplayName(std::string name);

}  // namespace platform

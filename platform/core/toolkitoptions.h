#pragma once

#include <string_view>

namespace platform {

// Qt's start options (QGuiApplication's, its X11 platform's and
// QApplication's), with one dash or two, and whether a value follows.
struct ToolkitOption {
  const char* Name;
  bool TakesValue;
};
// The option's entry for an argument such as "-session", "--display" or
// "-style=fusion" (whose value is its own), or null.
const ToolkitOption* FindToolkitOption(std::string_view argument, bool* valueIncluded);

// True when every argument is one of Qt's own start options, with its value
// where it takes one (-session ID, -display NAME, -name NAME, -style S, ...),
// as session managers and desktops start programs: such a start is the
// desktop program's.
bool OnlyToolkitOptions(int argc, char** argv);

}  // namespace platform

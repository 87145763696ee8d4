/*
 * Recognises a fixed set of start options by name and tells whether a command line holds nothing
 * else. OnlyToolkitOptions walks the arguments, asks FindToolkitOption about each option and steps
 * over separate values. The returned entries lie in a constant table and stay valid.
 */
#include "platform/core/toolkitoptions.h"

#include <cstddef>

namespace platform {
namespace {

constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true},
    {"qwindowicon", true},     {"geometry", true},
    {"title", true},           {"icon", true},
    {"display", true},         {"name", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"reverse", false},
    {"widgetcount", false},    {"sync", false},
    {"nograb", false},         {"dograb", false},
    {"testability", false},    {"qmljsdebugger", false},  // only as -qmljsdebugger=...
};

}  // namespace

// The option's entry for an argument such as "-session", "--display" or
// "-style=fusion" (whose value is its own), or null.
const ToolkitOption* FindToolkitOption(std::string_view argument, bool* valueIncluded) {
  if (argument.size() < 2 || argument[0] != '-') return nullptr;
  argument.remove_prefix(argument.substr(0, 2) == "--" ? 2 : 1);
  const size_t equals = argument.find('=');
  *valueIncluded = equals != std::string_view::npos;
  // For "-style=fusion" equals is 5 and the name "style"; without '=' the count is npos, which
  // takes the whole rest.
  const std::string_view name = argument.substr(0, equals);
  for (const auto& option : kToolkitOptions) {
    if (name == option.Name) {
      // "-sync=1" is refused, but "-qmljsdebugger=..." passes: its false entry only says that no
      // separate argument follows.
      if (*valueIncluded && !option.TakesValue && name != "qmljsdebugger") return nullptr;
      return &option;
    }
  }
  return nullptr;
}

bool OnlyToolkitOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    bool valueIncluded = false;
    const ToolkitOption* option = FindToolkitOption(argv[i], &valueIncluded);
    if (!option) return false;
    // ++i runs only for a separate value and skips it unread; "-display" as the last argument
    // fails here.
    if (option->TakesValue && !valueIncluded && ++i >= argc) return false;
  }
  return true;
}

}  // namespace platform

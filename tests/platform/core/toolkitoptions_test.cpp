#include "platform/core/toolkitoptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool OnlyToolkit(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "deroziri");
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  return platform::OnlyToolkitOptions(static_cast<int>(arguments.size()), argv.data());
}

// A session manager's restart command, a desktop's -name or -display: the
// desktop program. Anything of the program's own, or a value missing: the
// terminal's command line, which says what is wrong.
TEST(ToolkitOptions, StartTheDesktopProgramOnlyWhenEveryArgumentIsQts) {
  const struct {
    std::vector<std::string> Arguments;
    bool Desktop;
  } cases[] = {
      {{}, true},
      {{"-session", "10d3a9-1797794239"}, true},
      {{"--session", "id"}, true},
      {{"-session=id"}, true},
      {{"-display", ":1", "-name", "uhr"}, true},
      {{"-style=fusion", "-reverse", "-sync"}, true},
      {{"-qmljsdebugger=port:1234"}, true},
      {{"-session"}, false},  // the value is missing
      {{"-reverse=1"}, false},
      {{"--liste"}, false},
      {{"-session", "id", "--liste"}, false},
      {{"--protokoll", "5"}, false},
      {{"--version"}, false},
      {{"-V"}, false},
      {{"-h"}, false},
      {{"-"}, false},
      {{"session"}, false},
      {{"-sessions", "id"}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.Arguments) shown += a + " ";
    EXPECT_EQ(OnlyToolkit(c.Arguments), c.Desktop) << shown;
  }
}

}  // namespace

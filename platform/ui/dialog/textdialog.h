#pragma once

#include <string>
#include <vector>

#include "platform/ui/window/window.h"

namespace platform {

// A modal dialog of text lines above one button that closes it (IDOK), such
// as an about box. SetupWindow runs once the dialog has its size, before it
// shows; a derived dialog places itself there.
class TextDialog : public Window {
 public:
  // Texts are Windows-1252; the first line is shown bold.
  TextDialog(Window* parent, std::string caption, std::vector<std::string> lines,
             std::string buttonText);

  // Runs the dialog; IDOK when its button or Escape closed it.
  int Execute();

 private:
  std::vector<std::string> lines_;
  std::string buttonText_;
};

}  // namespace platform

#pragma once

namespace platform {

// Base of every window of the program. The window framework builds on it;
// message boxes and dialogs take one as their owner.
class Window {
 public:
  virtual ~Window() = default;
  // The QWidget that stands for this window, or nullptr while it has none.
  virtual void* NativeWidget() const { return nullptr; }
};

}  // namespace platform

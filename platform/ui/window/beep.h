#pragma once

namespace platform {

// The standard beep (MessageBeep(0)); other types sound the same here.
void MessageBeep(unsigned type);

class BeepHandler {
 public:
  virtual ~BeepHandler() = default;
  virtual void Beep(unsigned type) = 0;
};

// Installs `handler` (nullptr: the real beep) and returns the one it
// replaces, so that a test double can put it back. The caller keeps ownership.
BeepHandler* SetBeepHandler(BeepHandler* handler);

}  // namespace platform

#pragma once

#include "platform/ui/window/beep.h"

namespace testsupport {

// Counts beeps instead of sounding them, for its lifetime.
class ScopedBeepCounter : public platform::BeepHandler {
 public:
  ScopedBeepCounter() : previous_(platform::SetBeepHandler(this)) {}
  ~ScopedBeepCounter() override { platform::SetBeepHandler(previous_); }
  ScopedBeepCounter(const ScopedBeepCounter&) = delete;
  ScopedBeepCounter& operator=(const ScopedBeepCounter&) = delete;

  void Beep(unsigned) override { ++Count; }

  int Count = 0;

 private:
  platform::BeepHandler* previous_;
};

}  // namespace testsupport

#pragma once

namespace platform {

// The standard beep (MessageBeep(0)); other types sound the same here.
void MessageBeep(unsigned type);

// Counts beeps instead of sounding them, for its lifetime.
class ScopedBeepCounter {
 public:
  ScopedBeepCounter();
  ~ScopedBeepCounter();
  ScopedBeepCounter(const ScopedBeepCounter&) = delete;
  ScopedBeepCounter& operator=(const ScopedBeepCounter&) = delete;
  int Count = 0;

 private:
  ScopedBeepCounter* previous_;
};

}  // namespace platform

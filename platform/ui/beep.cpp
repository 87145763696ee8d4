/*
 * Sounds the application's beep, or counts it in the newest ScopedBeepCounter; without a
 * QApplication or counter nothing happens.
 */
#include "platform/ui/beep.h"

#include <QApplication>

namespace platform {
namespace {
ScopedBeepCounter* counter = nullptr;
}

void MessageBeep(unsigned) {
  if (counter)
    ++counter->Count;
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::beep();
}

ScopedBeepCounter::ScopedBeepCounter() : previous_(counter) { counter = this; }

// Counters nest, so they must end in reverse order.
ScopedBeepCounter::~ScopedBeepCounter() { counter = previous_; }

}  // namespace platform

/*
 * Routes beeps to one replaceable handler, else to Qt.
 */
#include "platform/ui/window/beep.h"

#include <QApplication>
#include <utility>

namespace platform {
namespace {
BeepHandler* handler = nullptr;
}

void MessageBeep(unsigned type) {
  // With neither a handler nor a QApplication the call does nothing.
  if (handler)
    handler->Beep(type);
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::beep();
}

BeepHandler* SetBeepHandler(BeepHandler* h) { return std::exchange(handler, h); }

}  // namespace platform

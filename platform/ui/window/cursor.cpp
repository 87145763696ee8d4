/*
 * Records the application's cursor and applies it through Qt's override stack.
 */
#include "platform/ui/window/cursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {
namespace {
Cursor current = Cursor::Arrow;
}

void SetCursor(Cursor cursor) {
  // Repeating Wait pushes no second override.
  if (cursor == current) return;
  current = cursor;
  // Without a QApplication only the record changes.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (cursor == Cursor::Wait) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

Cursor CurrentCursor() { return current; }

}  // namespace platform

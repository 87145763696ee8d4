#pragma once

// Qt's own dialogs on a small or scaled screen.

class QDialog;

namespace platform {

// Makes `dialog`, built but not shown, fit the available area of its screen
// with room for a window manager's frame: smaller where it can be sized;
// where even its smallest size is too big (Qt's colour dialog at
// QT_SCALE_FACTOR=2 on 1024 x 768), all but its buttons scroll, so that "OK"
// and "Abbrechen" stay on the screen.
void FitOnScreen(QDialog& dialog);

}  // namespace platform

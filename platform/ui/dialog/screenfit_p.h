#pragma once

// Qt's own dialogs on a small or scaled screen.

#include <QFont>
#include <QSize>

class QDialog;

namespace platform {

// The room for a dialog on the primary screen: its available area less a
// window manager's frame.
QSize ScreenRoom();

// The font of a dialog template `width` x `height` dialog units in the
// desktop's sans serif at `points`: smaller, down to a readable least, where
// the template would not fit `room` (a small or strongly scaled screen).
QFont FittingDialogFont(int points, int width, int height, const QSize& room);

// A dialog of text only (the about box), built but not shown: its font made
// smaller, down to the same least, until it fits the room; sized to it.
void ShrinkToFit(QDialog& dialog);

// Makes `dialog`, built but not shown, fit the available area of its screen
// with room for a window manager's frame: smaller where it can be sized;
// where even its smallest size is too big (Qt's colour dialog at
// QT_SCALE_FACTOR=2 on 1024 x 768), all but its buttons scroll, so that "OK"
// and "Abbrechen" stay on the screen.
void FitOnScreen(QDialog& dialog);

}  // namespace platform

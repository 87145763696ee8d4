/*
 * Fits dialogs to the primary screen, either by taking the font down point by point
 * (FittingDialogFont from template units, ShrinkToFit by measuring the built dialog) or by
 * bounding the size and scrolling the content (FitOnScreen). An empty room, as ScreenRoom gives
 * without a screen, turns the fitting off.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/dialog/screenfit_p.h"

namespace platform {
namespace {

// A title bar and borders, before the window manager has told their size.
constexpr int kFrameAllowance = 40;
// Smaller than this no dialog text is read comfortably.
constexpr int kLeastPoints = 5;

}  // namespace

QSize ScreenRoom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // An available area of 1024 x 768 leaves 984 x 728.
  return screen->availableGeometry().size() - QSize(kFrameAllowance, kFrameAllowance);
}

QFont FittingDialogFont(int points, int width, int height, const QSize& room) {
  QFont font = DialogFont(points);
  // Each pass tests the current font, then steps down to `smaller`. From 8 points it tests 8, 7
  // and 6; 5 is returned untested.
  for (int smaller = points - 1; smaller >= kLeastPoints && !room.isEmpty(); --smaller) {
    const DialogUnits units = BaseUnitsOf(font);
    if (units.X(width) <= room.width() && units.Y(height) <= room.height()) break;
    font = DialogFont(smaller);
  }
  return font;
}

void ShrinkToFit(QDialog& dialog) {
  const QSize room = ScreenRoom();
  dialog.adjustSize();
  QFont font = dialog.font();
  // A font sized in pixels reports a point size of -1, so it is never shrunk.
  while (!room.isEmpty() && (dialog.width() > room.width() || dialog.height() > room.height()) &&
         font.pointSize() > kLeastPoints) {
    font.setPointSize(font.pointSize() - 1);
    dialog.setFont(font);
    dialog.adjustSize();
  }
}

void FitOnScreen(QDialog& dialog) {
  const QSize room = ScreenRoom();
  if (room.isEmpty()) return;
  if (QLayout* layout = dialog.layout()) layout->activate();
  QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
  if (wanted.width() <= room.width() && wanted.height() <= room.height()) return;
  QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
  const QSize smallest = dialog.minimumSizeHint();
  if ((smallest.width() > room.width() || smallest.height() > room.height()) && buttons &&
      dialog.layout()) {
    // The dialog's layout with all its widgets moves into a scrolled page;
    // the buttons stay below it.
    auto* page = new QWidget;
    // Taking the layout over also moves its widgets to the page and leaves the dialog free for the
    // new layout below.
    page->setLayout(dialog.layout());
    page->layout()->removeWidget(buttons);
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* frame = new QVBoxLayout(&dialog);
    frame->addWidget(area, 1);
    frame->addWidget(buttons);
    // An old minimum size would stop the resize below from going smaller.
    dialog.setMinimumSize(0, 0);
    frame->activate();
    wanted = page->sizeHint() + QSize(area->verticalScrollBar()->sizeHint().width(), 0) +
             QSize(0, buttons->sizeHint().height() + frame->spacing()) +
             QSize(frame->contentsMargins().left() + frame->contentsMargins().right(),
                   frame->contentsMargins().top() + frame->contentsMargins().bottom());
  }
  // Each dimension is bounded by itself: 1300 x 600 in a room of 984 x 728 becomes 984 x 600.
  dialog.resize(wanted.boundedTo(room));
}

}  // namespace platform

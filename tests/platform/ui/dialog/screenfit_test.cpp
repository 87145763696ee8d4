// Dialogs on a small or strongly scaled screen: the template's font is made
// smaller until the template fits, down to a readable least.

#include <gtest/gtest.h>

#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/dialog/screenfit_p.h"

namespace platform {
namespace {

QSize PixelsOf(const QFont& font, int width, int height) {
  const DialogUnits units = BaseUnitsOf(font);
  return {units.X(width), units.Y(height)};
}

TEST(FittingDialogFont, SmallerOnlyWhereTheTemplateWouldNotFit) {
  // The entry dialog's size in dialog units, at 8 points.
  const int width = 246, height = 186;
  const QSize full = PixelsOf(DialogFont(8), width, height);
  const QSize at6 = PixelsOf(DialogFont(6), width, height);
  struct Row {
    const char* Name;
    QSize Room;
    int Points;
  };
  const Row rows[] = {
      {"room to spare", full * 2, 8},
      {"just the room", full, 8},
      {"a pixel too narrow", full - QSize(1, 0), 7},
      {"the room of 6 points", at6, 6},
  };
  for (const Row& row : rows) {
    const QFont font = FittingDialogFont(8, width, height, row.Room);
    EXPECT_EQ(font.pointSize(), row.Points) << row.Name;
    const QSize shown = PixelsOf(font, width, height);
    EXPECT_LE(shown.width(), row.Room.width()) << row.Name;
    EXPECT_LE(shown.height(), row.Room.height()) << row.Name;
  }
  // No room at all: the least readable size, never less.
  EXPECT_EQ(FittingDialogFont(8, width, height, QSize(10, 10)).pointSize(), 5);
  // A screen not known: the template's own.
  EXPECT_EQ(FittingDialogFont(8, width, height, QSize()).pointSize(), 8);
}

}  // namespace
}  // namespace platform

// Qt's colour dialog behind ChooseColor, answered as a user would.

#include "platform/ui/dialog/colordialog.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "support/home.h"
#include "support/input.h"
#include "support/modal.h"

namespace platform {
namespace {

// Looked up by its text in QColorDialog's own translation context, so the button is found in
// whichever language Qt speaks at the moment. The caller has to test the result for null.
QAbstractButton* AddCustomButton(QDialog& dialog) {
  return testsupport::ButtonWithText(dialog, QColorDialog::tr("&Add to Custom Colors"));
}

// Goes through a real click, so the dialog closes by its own accept or reject path. The dialog
// must hold a button box with `which` in it.
void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

TEST(ChooseColor, OkGivesTheColourAndCancelKeepsTheRecord) {
  testsupport::Home home;  // Qt writes its custom colours into the settings
  CustomColorArray custom;
  custom.fill(0xFFFFFFFF);
  // Slot 0 gets a colour unlike the fill, so that its arrival in Qt's own slot 0 can be seen.
  custom[0] = RGB(0, 128, 128);
  ChooseColorRecord record;
  record.Color = RGB(10, 20, 30);
  record.CustomColors = &custom;
  record.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
  QColor initial, firstCustom;
  {
    // The block ends this driver before the next one is made, so that each ChooseColor call meets
    // one driver.
    testsupport::ModalDriver user([&](QDialog& d) {
      auto& dialog = static_cast<QColorDialog&>(d);
      initial = dialog.currentColor();
      firstCustom = QColorDialog::customColor(0);
      // A new colour is set before Cancel; otherwise an unchanged record would prove nothing. The
      // start values must be read before this.
      dialog.setCurrentColor(QColor(200, 100, 50));
      Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(ChooseColor(record));
  }
  EXPECT_EQ(initial, QColor(10, 20, 30));
  EXPECT_EQ(firstCustom, QColor(0, 128, 128));
  EXPECT_EQ(record.Color, RGB(10, 20, 30));

  testsupport::ModalDriver user([&](QDialog& d) {
    static_cast<QColorDialog&>(d).setCurrentColor(QColor(200, 100, 50));
    Press(d, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ChooseColor(record));
  EXPECT_EQ(record.Color, RGB(200, 100, 50));
}

// Only without CC_PREVENTFULLOPEN can the user add a custom colour, and it
// comes back in the array.
TEST(ChooseColor, CustomColoursAreDefinedOnlyWhereAllowed) {
  testsupport::Home home;
  for (const bool prevent : {true, false}) {
    CustomColorArray custom;
    custom.fill(0xFFFFFFFF);
    ChooseColorRecord record;
    record.CustomColors = &custom;
    record.Flags = CC_RGBINIT | (prevent ? uint32_t{CC_PREVENTFULLOPEN} : 0u);
    bool canAdd = false;
    testsupport::ModalDriver user([&](QDialog& d) {
      static_cast<QColorDialog&>(d).setCurrentColor(QColor(1, 2, 3));
      QAbstractButton* add = AddCustomButton(d);
      // A missing button and a hidden one both count as not allowed.
      canAdd = add && !add->isHidden();
      // Must come before Ok, which closes the dialog.
      if (canAdd) QTest::mouseClick(add, Qt::LeftButton);
      Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ChooseColor(record));
    EXPECT_EQ(canAdd, !prevent);
    // The one added colour lands in slot 0, and the other slots come back as they were filled.
    EXPECT_EQ(custom[0], prevent ? 0xFFFFFFFF : RGB(1, 2, 3)) << prevent;
    for (int i = 1; i < kCustomColorCount; ++i) EXPECT_EQ(custom[i], 0xFFFFFFFFu) << i;
  }
}

}  // namespace
}  // namespace platform

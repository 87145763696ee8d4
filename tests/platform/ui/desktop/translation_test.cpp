#include "platform/ui/desktop/translation.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

namespace platform {
namespace {

// Qt's own dialogs and standard buttons, which the program uses for the
// colours and the program file, speak German once the translation is in.
TEST(GermanQtTranslation, QtsOwnDialogsAndButtonsSpeakGerman) {
  ASSERT_TRUE(InstallGermanQtTranslation());
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Open);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QString::fromUtf8("Öffnen"));
  QColorDialog colors;
  EXPECT_EQ(colors.windowTitle(), "Farbauswahl");
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(files.windowTitle(), QString::fromUtf8("Öffnen"));
}

}  // namespace
}  // namespace platform

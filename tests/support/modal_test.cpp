#include "support/modal.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <string>
#include <vector>

namespace {

// An outer dialog is the active one again once a dialog nested in it closes;
// it was driven already, so the next step waits for the next new dialog.
TEST(ModalDriver, AnOuterDialogActiveAgainAfterANestedOneDoesNotTakeTheNextStep) {
  std::vector<std::string> seen;
  QDialog outer;
  outer.setWindowTitle(QStringLiteral("outer"));
  QDialog nested(&outer);
  nested.setWindowTitle(QStringLiteral("nested"));
  QDialog later;
  later.setWindowTitle(QStringLiteral("later"));
  const auto note = [&](QDialog& d) { seen.push_back(d.windowTitle().toStdString()); };
  {
    testsupport::ModalDriver driver({
        [&](QDialog& d) {
          note(d);
          nested.exec();
          QTest::qWait(200);  // the outer dialog is the active modal one again
          d.accept();
        },
        [&](QDialog& d) {
          note(d);
          d.accept();
        },
        [&](QDialog& d) {
          note(d);
          d.accept();
        },
    });
    outer.exec();
    later.exec();
    EXPECT_EQ(driver.StepsRun(), 3);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"outer", "nested", "later"}));
}

}  // namespace

// The execution list's template: its list box has no control object, yet its
// lines can be filled and its notifications reach the handler of its id.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "platform/ui/dialog/dialog.h"
#include "platform/ui/window/qtwindow_p.h"
#include "resources/dialogtemplates.h"
#include "support/modal.h"

namespace platform {
namespace {

class ListDialog : public Dialog {
 public:
  ListDialog() : Dialog(nullptr, resources::ListDialogName) {
    BindCommand(resources::ListIds::Lines,
                [this](Message& m) { Codes.push_back(NotificationCode(m)); });
  }
  std::vector<unsigned> Codes;

 protected:
  void SetupWindow() override {
    Dialog::SetupWindow();
    for (const char* line : {"Birne", "apfel", "Zwetschge"})
      ItemAs<ListBox>(resources::ListIds::Lines)->AddString(line);
  }
};

TEST(ListBoxWithoutObject, FilledByTheDialogAndHeardByItsHandler) {
  ListDialog dialog;
  std::vector<std::string> lines;
  int selected = -2;
  bool changeDisabled = false;
  testsupport::ModalDriver driver([&](QDialog& d) {
    ListBox* list = dialog.ItemAs<ListBox>(resources::ListIds::Lines);
    for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetString(i));
    changeDisabled = !dialog.Item(resources::ListIds::Change)->IsEnabled();
    auto* widget = dynamic_cast<QListWidget*>(WidgetOf(*list));
    const QRect second = widget->visualItemRect(widget->item(1));
    // A double click as the desktop delivers it: press, release, double click, release.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseRelease(widget->viewport(), Qt::LeftButton, {}, second.center());
    selected = list->GetCurSel();
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(lines, (std::vector<std::string>{"apfel", "Birne", "Zwetschge"}));
  EXPECT_TRUE(changeDisabled);
  EXPECT_EQ(selected, 1);
  // The first press selects, the double click follows.
  const auto sel = std::find(dialog.Codes.begin(), dialog.Codes.end(), unsigned{LBN_SELCHANGE});
  const auto dbl = std::find(dialog.Codes.begin(), dialog.Codes.end(), unsigned{LBN_DBLCLK});
  ASSERT_NE(sel, dialog.Codes.end());
  ASSERT_NE(dbl, dialog.Codes.end());
  EXPECT_LT(sel, dbl);
}

}  // namespace
}  // namespace platform

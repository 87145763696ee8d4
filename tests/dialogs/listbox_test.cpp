// The execution list's template: its list box has no control object, yet its
// lines can be filled and its notifications reach the handler of its id.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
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

// What a screen reader is told has the focus: a line only while the list
// has it. The program selecting a line in a list without the focus (a new
// entry after "Übernehmen") leaves it where it is.
bool LineClaimsFocus(QListWidget* widget) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
  for (int i = 0; i < list->childCount(); ++i)
    if (list->child(i)->state().focused) return true;
  return false;
}

TEST(ListBoxWithoutObject, TheKeyboardChoosesAndOpensALine) {
  ListDialog dialog;
  testsupport::ModalDriver driver([&](QDialog& d) {
    ListBox* list = dialog.ItemAs<ListBox>(resources::ListIds::Lines);
    auto* widget = dynamic_cast<QListWidget*>(WidgetOf(*list));
    auto* weiter = dynamic_cast<QPushButton*>(WidgetOf(*dialog.Item(IDOK)));
    // A tab stop: Tab from "Weiter" goes to the list.
    weiter->setFocus(Qt::TabFocusReason);
    list->SetCurSel(2);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_FALSE(LineClaimsFocus(widget));
    QTest::keyClick(weiter, Qt::Key_Tab);
    ASSERT_TRUE(widget->hasFocus());
    // The keyboard enters at the selected line, and it is the focus.
    EXPECT_EQ(widget->currentRow(), 2);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(widget)->child(2)->state().focused);
    QTest::keyClick(widget, Qt::Key_Up);
    EXPECT_EQ(list->GetCurSel(), 1);
    dialog.Codes.clear();
    // Return on a line is its double click, and leaves the dialog open.
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(dialog.Codes, std::vector<unsigned>{LBN_DBLCLK});
    EXPECT_TRUE(d.isVisible());
    // Away from the list, no line claims the focus.
    QTest::keyClick(widget, Qt::Key_Tab);
    EXPECT_FALSE(widget->hasFocus());
    EXPECT_FALSE(LineClaimsFocus(widget));
    EXPECT_EQ(list->GetCurSel(), 1);
    // Without a selected line, Return is the dialog's: "Weiter".
    list->SetCurSel(-1);
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_Return);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
}

}  // namespace
}  // namespace platform

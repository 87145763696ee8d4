/*
 * Checks scroll arithmetic and dialog-unit rounding as plain functions, then drives scroll bar,
 * list box, combo box and radio button widgets directly. The tests set each widget's Notify
 * callback to tell what a user does, which is reported, from what the program sets, which is not.
 * Mouse and key tests show the window first, and the radio test also waits until it is active,
 * because key focus depends on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/controls/controlwidgets_p.h"

namespace platform {
namespace {

struct ScrollCase {
  const char* Name;
  unsigned Code;
  int Position, LineStep, PageStep, Low, High, Thumb;
  int Expected;
};

// An up code subtracts the step and a down code adds it, then the result is held to Low..High:
// page up from 10 with step -10 gives 20, cut to 17. The clamp applies even to a code that moves
// nothing, and Low wins if it is above High.
TEST(ScrollPosition, FollowsTheActionTableAndClamps) {
  const ScrollCase cases[] = {
      {"line up with step -1 adds", SB_LINEUP, 5, -1, -10, -17, 17, 0, 6},
      {"line up stops at the top", SB_LINEUP, 17, -1, -10, -17, 17, 0, 17},
      {"line down with step -1 subtracts", SB_LINEDOWN, 17, -1, -10, -17, 17, 0, 16},
      {"line down stops at the bottom", SB_LINEDOWN, -17, -1, -10, -17, 17, 0, -17},
      {"plain line down", SB_LINEDOWN, 0, 1, 10, 0, 100, 0, 1},
      {"page up with step -10", SB_PAGEUP, 5, -1, -10, -17, 17, 0, 15},
      {"page up clamps", SB_PAGEUP, 10, -1, -10, -17, 17, 0, 17},
      {"page down clamps", SB_PAGEDOWN, -10, -1, -10, -17, 17, 0, -17},
      {"thumb position", SB_THUMBPOSITION, 0, 1, 10, 1, 10, 7, 7},
      {"thumb track clamps", SB_THUMBTRACK, 0, 1, 10, 1, 10, 30, 10},
      {"top is Low", SB_TOP, 5, 1, 10, -17, 17, 0, -17},
      {"bottom is High", SB_BOTTOM, 5, 1, 10, -17, 17, 0, 17},
      {"end of scrolling moves nothing", 8, 5, 1, 10, 0, 10, 0, 5},
      {"a position outside is clamped", 8, 20, 1, 10, -17, 17, 0, 17},
      {"an upside-down range gives Low", SB_LINEDOWN, 4, 1, 10, 5, 3, 0, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollPosition(c.Code, c.Position, c.LineStep, c.PageStep, c.Low, c.High, c.Thumb),
              c.Expected)
        << c.Name;
  }
}

TEST(DialogUnits, RoundLikeTheOldSystem) {
  EXPECT_EQ(MulDiv(10, 7, 4), 18);  // 17.5 rounds up
  EXPECT_EQ(MulDiv(1, 13, 8), 2);
  EXPECT_EQ(MulDiv(-10, 7, 4), -18);
  const DialogUnits units{6, 13};
  // Across, a unit is a quarter of 6 pixels, down an eighth of 13: 4 gives 6, 8 gives 13, 60 gives
  // 90, and 12 gives 19.5, rounded to 20.
  EXPECT_EQ(units.ToPixels(4, 8, 60, 12), QRect(6, 13, 90, 20));
}

TEST(ScrollBarWidget, ArrowsClickedWithTheMouseMoveByTheOldRule) {
  QWidget parent;
  parent.resize(100, 100);
  ScrollBarWidget bar(&parent);
  bar.setGeometry(10, 10, 15, 20);
  parent.show();
  std::vector<std::pair<unsigned, int>> seen;
  // Reads the position inside the callback, which shows that the bar has moved before it reports.
  bar.Notify = [&](unsigned code, int) { seen.push_back({code, bar.Position()}); };
  bar.LineStep = -1;
  bar.PageStep = -10;
  bar.SetRange(-17, 17);
  bar.SetPosition(20);
  EXPECT_EQ(bar.Position(), 17);
  EXPECT_EQ(bar.value(), 17);
  // Created after the setup, so its count covers the clicks alone.
  QSignalSpy redraws(&bar, &QAbstractSlider::valueChanged);

  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(7, 3));  // upper arrow
  EXPECT_EQ(bar.Position(), 17);
  EXPECT_EQ(redraws.count(), 0);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(7, 17));  // lower arrow
  EXPECT_EQ(bar.Position(), 16);
  EXPECT_EQ(bar.value(), 16);
  EXPECT_EQ(redraws.count(), 1);
  // The upper arrow is reported too, although the bar already stood at 17 and its value did not
  // change.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(unsigned{SB_LINEUP}, 17));
  EXPECT_EQ(seen[1], std::make_pair(unsigned{SB_LINEDOWN}, 16));

  bar.SetRange(-5, 5);  // a new range clamps the position too
  EXPECT_EQ(bar.Position(), 5);
}

TEST(ListBoxWidget, SortsWithoutRegardToCaseAndSelectsByPrefix) {
  ListBoxWidget list(LBS_SORT | LBS_NOTIFY, nullptr);
  int notified = 0;
  list.Notify = [&](unsigned) { ++notified; };
  for (const char* text : {"Birne", "Zebra", "apfel", "birne", "Äpfel", "Aal"})
    list.AddString(QString::fromUtf8(text));
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  // Ä sorts with A and not after Z; Birne and birne come out in the order they were added.
  EXPECT_EQ(lines.join(','), QString::fromUtf8("Aal,apfel,Äpfel,Birne,birne,Zebra"));
  EXPECT_EQ(list.CurSel(), -1);

  // The search starts after the given line and goes round: from 3, "bir" finds 4 and not 3 again.
  // A miss gives -1 and leaves the selection alone.
  EXPECT_EQ(list.SelectString(-1, QStringLiteral("BIR")), 3);
  EXPECT_EQ(list.CurSel(), 3);
  EXPECT_EQ(list.SelectString(3, QStringLiteral("bir")), 4);
  EXPECT_EQ(list.SelectString(4, QStringLiteral("aa")), 0);  // wraps round
  EXPECT_EQ(list.SelectString(-1, QStringLiteral("x")), -1);
  EXPECT_EQ(list.CurSel(), 0);

  EXPECT_TRUE(list.DeleteString(0));
  EXPECT_EQ(list.CurSel(), -1);  // the selected line went: nothing selected
  EXPECT_FALSE(list.DeleteString(5));
  EXPECT_FALSE(list.SetCurSel(7));
  EXPECT_EQ(notified, 0);  // changes by the program send nothing
}

TEST(ComboBoxWidget, SelectsNothingUntilTold) {
  ComboBoxWidget combo(nullptr);
  int notified = 0;
  combo.Notify = [&](unsigned) { ++notified; };
  for (const char* text : {"einmalig", "Minuten", "Stunden", "Tage"}) combo.AddString(text);
  // A plain QComboBox would select the first line added to it.
  EXPECT_EQ(combo.CurSel(), -1);
  EXPECT_TRUE(combo.SetCurSel(3));
  EXPECT_EQ(combo.CurSel(), 3);
  // The lines are 0 to 3; an index past them is refused and clears the selection as well.
  EXPECT_FALSE(combo.SetCurSel(4));
  EXPECT_EQ(combo.CurSel(), -1);
  EXPECT_EQ(notified, 0);
}

// WS_GROUP on A and C makes two groups, A with B and C with D; the check box stands between them
// without ending the first or joining its choice.
const ControlTemplate kRadioControls[] = {
    {1, ControlClass::Button, "A", 0, 0, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {2, ControlClass::Button, "B", 0, 10, 40, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {3, ControlClass::Button, "check", 0, 20, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {4, ControlClass::Button, "C", 0, 30, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP},
    {5, ControlClass::Button, "D", 0, 40, 40, 10, BS_AUTORADIOBUTTON},
};
const DialogTemplate kRadioDialog{"RADIOS", "", 0, 0, 60, 60, 0, "Helv", 8, kRadioControls};

TEST(RadioButtonWidget, GroupsEndAtTheNextGroupStartAndArrowsMoveWithin) {
  QDialog dialog;
  dialog.resize(200, 200);
  auto widgets = CreateControlWidgets(kRadioDialog, DialogUnits{6, 13}, &dialog);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto radio = [&](int i) { return static_cast<RadioButtonWidget*>(widgets[i]); };
  std::vector<unsigned> clicks;
  radio(0)->Notify = [&](unsigned code) { clicks.push_back(code); };
  radio(1)->Notify = radio(0)->Notify;
  // C is checked beforehand so that a click in the first group would show if it reached the
  // second.
  radio(3)->setChecked(true);

  QTest::mouseClick(radio(0), Qt::LeftButton);
  EXPECT_TRUE(radio(0)->isChecked());
  QTest::mouseClick(radio(0), Qt::LeftButton);  // a click never clears an auto radio button
  EXPECT_TRUE(radio(0)->isChecked());
  QTest::mouseClick(radio(1), Qt::LeftButton);
  EXPECT_FALSE(radio(0)->isChecked());
  EXPECT_TRUE(radio(1)->isChecked());
  EXPECT_TRUE(radio(3)->isChecked());  // another group

  QTest::keyClick(radio(1), Qt::Key_Down);  // wraps round to A, past the check box
  EXPECT_TRUE(radio(0)->isChecked());
  EXPECT_FALSE(radio(1)->isChecked());
  EXPECT_TRUE(radio(0)->hasFocus());
  // Three mouse clicks, the one on the already checked A included, and the arrow key, which counts
  // as a click on A.
  EXPECT_EQ(clicks, (std::vector<unsigned>{BN_CLICKED, BN_CLICKED, BN_CLICKED, BN_CLICKED}));
  EXPECT_EQ(radio(3)->focusPolicy(), Qt::ClickFocus);  // no tab stop
  EXPECT_EQ(radio(0)->focusPolicy(), Qt::StrongFocus);
}

}  // namespace
}  // namespace platform

/*
 * Checks how skipped runs are worded and how the dialog listing them behaves while it is open. One
 * test compares finished lines; the other creates the dialog, adds entries, and closes it by key,
 * reading the Qt list directly.
 */
#include "dialogs/missedrunsdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/core/cp1252literal.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/stamps.h"

namespace dialogs {
namespace {

using testsupport::Stamp;

TEST(MissedRunsLine, ARangeOrASingleRun) {
  EXPECT_EQ(
      MissedRunsLine({"Sicherung", 120, Stamp(21, 12, 2026, 10, 1), Stamp(21, 12, 2026, 12, 0)}),
      "Sicherung: 120 übersprungen, 21.12.2026 10:01 bis 21.12.2026 12:00"_cp);
  // Equal first and last stamps with a count of 1 give one time without "bis"; day 5 and month 1
  // are padded to 05.01.
  EXPECT_EQ(MissedRunsLine({"Täglich"_cp, 1, Stamp(5, 1, 2027, 8, 0), Stamp(5, 1, 2027, 8, 0)}),
            "Täglich: 1 übersprungen, 05.01.2027 08:00"_cp);
}

// Modeless: Create returns at once with the window shown and nothing modal;
// Escape closes it as OK does.
TEST(MissedRunsDialog, ShownBesideTheProgramAndClosedByEscape) {
  TMissedRunsDialog dialog(nullptr, {{"a", 2, Stamp(1, 1, 2027, 1, 0), Stamp(1, 1, 2027, 2, 0)}});
  ASSERT_TRUE(dialog.Create());
  QWidget* widget = platform::WidgetOf(dialog);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  auto* lines = widget->findChild<QListWidget*>();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->count(), 1);
  // The known name "a" is merged into its line: 2 + 1 = 3, from the old start 01:00 to the new end
  // 03:00. "b" gets its own line.
  dialog.Add({{"a", 1, Stamp(1, 1, 2027, 3, 0), Stamp(1, 1, 2027, 3, 0)},
              {"b", 1, Stamp(1, 1, 2027, 3, 0), Stamp(1, 1, 2027, 3, 0)}});
  ASSERT_EQ(lines->count(), 2);
  EXPECT_EQ(lines->item(0)->text(),
            QString::fromUtf8("a: 3 übersprungen, 01.01.2027 01:00 bis 01.01.2027 03:00"));
  QTest::keyClick(lines, Qt::Key_Escape);
  EXPECT_FALSE(dialog.IsWindow());
  // The widget is read after closing, so it must outlive the window's end.
  EXPECT_FALSE(widget->isVisible());
  EXPECT_FALSE(dialog.Create());  // once only
}

}  // namespace
}  // namespace dialogs

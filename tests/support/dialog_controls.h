#pragma once

// Finding and working a dialog's controls by their template ids, as a user
// at the screen: clicks, keys and what the widgets show.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/controls/dialogtemplate.h"
#include "support/input.h"

namespace testsupport {

// The widget of control `id` of template `name` in `dialog`, or nullptr.
template <class W = QWidget>
W* ControlOf(const QWidget& dialog, const char* name, int id) {
  const platform::DialogTemplate* t = platform::FindDialogTemplate(name);
  if (!t) return nullptr;
  int index = -1;
  for (std::size_t i = 0; i < t->Controls.size(); ++i)
    if (t->Controls[i].Id == id) index = static_cast<int>(i);
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    const QVariant v = w->property(platform::kTemplateIndex);
    if (v.isValid() && v.toInt() == index) return dynamic_cast<W*>(w);
  }
  return nullptr;
}

inline QString Qt1252(const std::string& text) {
  return QString::fromStdString(platform::Cp1252ToUtf8(text));
}
inline std::string Ansi(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

// What a label, edit field, button or combo box shows, in Windows-1252 (a
// letter's underline aside).
inline std::string Shown(QWidget* w) {
  if (auto* label = dynamic_cast<QLabel*>(w))
    return Ansi(label->buddy() ? Unmarked(label->text()) : label->text());
  if (auto* edit = dynamic_cast<QLineEdit*>(w)) return Ansi(edit->text());
  if (auto* button = dynamic_cast<QAbstractButton*>(w)) return Ansi(Unmarked(button->text()));
  if (auto* combo = dynamic_cast<QComboBox*>(w)) return Ansi(combo->currentText());
  ADD_FAILURE() << "no text to show";
  return {};
}

inline std::vector<std::string> ListLines(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; list && i < list->count(); ++i) lines.push_back(Ansi(list->item(i)->text()));
  return lines;
}

// A click on the line `text` of a list box.
inline void ClickLine(QListWidget* lines, const std::string& text) {
  ASSERT_NE(lines, nullptr);
  const auto found = lines->findItems(Qt1252(text), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text;
  lines->setFocus();
  QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                    lines->visualItemRect(found.front()).center());
}

// Replaces a field's text as a user would: select all, type (Windows-1252).
inline void TypeInto(QLineEdit* edit, const std::string& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (text.empty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, Qt1252(text));
}

// Chooses the item of a drop-down list with the arrow keys.
inline void ChooseItem(QComboBox* combo, int index) {
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  for (int guard = 0; combo->currentIndex() != index && guard < 50; ++guard)
    QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_EQ(combo->currentIndex(), index);
}

// A click on the upper or lower arrow of a vertical scroll bar.
inline void ClickArrow(QWidget* spin, bool upper, int times = 1) {
  ASSERT_NE(spin, nullptr);
  for (int i = 0; i < times; ++i)
    QTest::mouseClick(spin, Qt::LeftButton, {},
                      QPoint(spin->width() / 2, upper ? 1 : spin->height() - 2));
}

}  // namespace testsupport

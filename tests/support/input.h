#pragma once

// Working windows as a user at the screen: clicks and keys, and letting the
// messages they post be handled.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Lets posted messages be handled, and the events those post in turn.
inline void ProcessPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A button's or label's text as it reads: "&&" one '&', a single '&' only
// the mark of the letter after it.
inline QString Unmarked(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// The button in `window` that shows `text` (with its & letter, or as it
// reads), or nullptr.
inline QAbstractButton* ButtonWithText(const QWidget& window, const QString& text) {
  for (auto* button : window.findChildren<QAbstractButton*>())
    if (button->text() == text || Unmarked(button->text()) == text) return button;
  return nullptr;
}

// A click on the button in `window` that shows `text`.
inline void ClickButton(const QWidget& window, const QString& text) {
  QAbstractButton* button = ButtonWithText(window, text);
  ASSERT_NE(button, nullptr) << text.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

// A click in the middle of `w`.
inline void Click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Enter on the widget that has the focus, else on the dialog.
inline void PressEnter(QDialog& dialog) {
  QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
}

}  // namespace testsupport

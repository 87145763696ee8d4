#include "platform/ui/dialog/messagebox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/cp1252literal.h"
#include "support/input.h"
#include "support/modal.h"
#include "support/scripted_boxes.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDRETRY;
using platform::IDYES;

TEST(MessageBox, RefusesBoxesBeyondTheNestingLimit) {
  testsupport::ScriptedMessageBoxes boxes;
  std::vector<int> nestedAnswers;  // innermost first
  boxes.OnShow = [&](const testsupport::ScriptedMessageBoxes::Shown&) {
    nestedAnswers.push_back(platform::MessageBox(nullptr, "again", "Deroziri", platform::MB_OK));
  };
  EXPECT_EQ(platform::MessageBox(nullptr, "first", "Deroziri", platform::MB_OK), platform::IDOK);
  EXPECT_EQ(boxes.Boxes.size(), static_cast<size_t>(platform::MaxNestedMessageBoxes));
  ASSERT_EQ(nestedAnswers.size(), static_cast<size_t>(platform::MaxNestedMessageBoxes));
  EXPECT_EQ(nestedAnswers.front(), 0);  // refused: not shown
  EXPECT_EQ(nestedAnswers.back(), platform::IDOK);

  // Once they are closed, boxes open again.
  boxes.OnShow = nullptr;
  EXPECT_EQ(platform::MessageBox(nullptr, "later", "Deroziri", platform::MB_OK), platform::IDOK);
}

// Each style by its buttons, as the user sees them, and what Escape answers.
struct StyleCase {
  const char* Name;
  unsigned Style;
  std::vector<std::string> Buttons;
  std::string Default;
  int Enter;  // the default button's answer
  int Escape;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.Name; }

const StyleCase kStyles[] = {
    {"Ok", platform::MB_OK, {"OK"}, "OK", IDOK, IDOK},
    {"OkCancel", platform::MB_OKCANCEL, {"OK", "&Abbrechen"}, "OK", IDOK, IDCANCEL},
    {"YesNoCancel",
     platform::MB_YESNOCANCEL,
     {"&Ja", "&Nein", "&Abbrechen"},
     "&Ja",
     IDYES,
     IDCANCEL},
    {"YesNo", platform::MB_YESNO, {"&Ja", "&Nein"}, "&Ja", IDYES, IDNO},
    {"RetryCancel",
     platform::MB_RETRYCANCEL,
     {"&Wiederholen", "&Abbrechen"},
     "&Wiederholen",
     IDRETRY,
     IDCANCEL},
    {"YesNoSecondDefault",
     platform::MB_YESNO | platform::MB_DEFBUTTON2,
     {"&Ja", "&Nein"},
     "&Nein",
     IDNO,
     IDNO},
    {"OkCancelSecondDefault",
     platform::MB_OKCANCEL | platform::MB_DEFBUTTON2,
     {"OK", "&Abbrechen"},
     "&Abbrechen",
     IDCANCEL,
     IDCANCEL},
    {"OkSecondDefaultHasNoSecond",
     platform::MB_OK | platform::MB_DEFBUTTON2,
     {"OK"},
     "OK",
     IDOK,
     IDOK},
    {"IconDoesNotChangeButtons",
     platform::MB_RETRYCANCEL | platform::MB_ICONEXCLAMATION,
     {"&Wiederholen", "&Abbrechen"},
     "&Wiederholen",
     IDRETRY,
     IDCANCEL},
};

// A box whose script is used up answers as Escape would: a caller that
// retries while the answer is Retry stops after one box.
TEST(ScriptedMessageBoxes, UnscriptedBoxAnswersAsEscape) {
  testsupport::ScriptedMessageBoxes boxes;
  for (const auto& c : kStyles) {
    EXPECT_EQ(platform::MessageBox(nullptr, "t", "c", c.Style), c.Escape) << c.Name;
    EXPECT_EQ(platform::EscapeAnswer(c.Style), c.Escape) << c.Name;
  }
  EXPECT_EQ(boxes.Unscripted, static_cast<int>(std::size(kStyles)));

  int shown = 0;
  while (platform::MessageBox(nullptr, "Zugriffsfehler", "Deroziri", platform::MB_RETRYCANCEL) ==
             IDRETRY &&
         shown < 100)
    ++shown;
  EXPECT_EQ(shown, 0);

  boxes.Answers = {IDRETRY};
  EXPECT_EQ(platform::MessageBox(nullptr, "t", "c", platform::MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(platform::MessageBox(nullptr, "t", "c", platform::MB_RETRYCANCEL), IDCANCEL);
}

// A double installed inside another gives the outer one back, not the real box.
TEST(ScriptedMessageBoxes, PutsBackTheHandlerBeforeIt) {
  testsupport::ScriptedMessageBoxes outer;
  {
    testsupport::ScriptedMessageBoxes inner;
    platform::MessageBox(nullptr, "inner", "c", platform::MB_OK);
    EXPECT_EQ(inner.Boxes.size(), 1u);
  }
  platform::MessageBox(nullptr, "outer", "c", platform::MB_OK);
  ASSERT_EQ(outer.Boxes.size(), 1u);
  EXPECT_EQ(outer.Boxes[0].Text, "outer");
}

// The real box, driven as a user would: `act` runs on the open box and must
// close it; a box that stays open past the deadline fails the test.
struct SeenBox {
  bool Opened = false;
  std::vector<std::string> Buttons;
  std::string Default;
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

int ShowRealBox(const std::string& text, const std::string& caption, unsigned style,
                const std::function<void(QMessageBox&)>& act, SeenBox& seen) {
  testsupport::ModalDriver user(
      [&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        seen.Opened = true;
        for (QAbstractButton* b : box->buttons()) seen.Buttons.push_back(b->text().toStdString());
        if (box->defaultButton()) seen.Default = box->defaultButton()->text().toStdString();
        seen.Caption = box->windowTitle().toStdString();
        seen.Text = box->text().toStdString();
        seen.Icon = box->icon();
        act(*box);
      },
      10000);
  return platform::MessageBox(nullptr, text, caption, style);
}

class RealMessageBox : public testing::TestWithParam<StyleCase> {};

TEST_P(RealMessageBox, GermanButtonsDefaultAndEscape) {
  const StyleCase& c = GetParam();
  SeenBox seen;
  const int escaped = ShowRealBox(
      "Text", "Deroziri", c.Style, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
      seen);
  ASSERT_TRUE(seen.Opened);
  std::vector<std::string> sorted = seen.Buttons;
  std::vector<std::string> expected = c.Buttons;
  // The button row's order is the desktop style's; the set is ours.
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(seen.Default, c.Default);
  EXPECT_EQ(escaped, c.Escape);

  SeenBox entered;
  const int enterAnswer = ShowRealBox(
      "Text", "Deroziri", c.Style, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
      entered);
  EXPECT_EQ(enterAnswer, c.Enter);
}

INSTANTIATE_TEST_SUITE_P(Styles, RealMessageBox, testing::ValuesIn(kStyles),
                         [](const testing::TestParamInfo<StyleCase>& row) {
                           return std::string(row.param.Name);
                         });

TEST(RealMessageBoxAnswers, EachButtonAnswersItsId) {
  const struct {
    unsigned Style;
    const char* Button;
    int Answer;
  } clicks[] = {
      {platform::MB_YESNOCANCEL, "&Ja", IDYES},
      {platform::MB_YESNOCANCEL, "&Nein", IDNO},
      {platform::MB_YESNOCANCEL, "&Abbrechen", IDCANCEL},
      {platform::MB_RETRYCANCEL, "&Wiederholen", IDRETRY},
      {platform::MB_OKCANCEL, "OK", IDOK},
  };
  for (const auto& c : clicks) {
    SeenBox seen;
    const int answer = ShowRealBox(
        "Text", "Deroziri", c.Style,
        [&](QMessageBox& box) { testsupport::ClickButton(box, QString::fromUtf8(c.Button)); },
        seen);
    EXPECT_EQ(answer, c.Answer) << c.Button;
  }
}

// Each German button answers to its underlined letter with Alt.
TEST(RealMessageBoxAnswers, AltAndTheUnderlinedLetterChoose) {
  const struct {
    unsigned Style;
    Qt::Key Key;
    int Answer;
  } keys[] = {
      {platform::MB_YESNOCANCEL, Qt::Key_J, IDYES},
      {platform::MB_YESNOCANCEL, Qt::Key_N, IDNO},
      {platform::MB_YESNOCANCEL, Qt::Key_A, IDCANCEL},
      {platform::MB_RETRYCANCEL, Qt::Key_W, IDRETRY},
      {platform::MB_RETRYCANCEL | platform::MB_DEFBUTTON2, Qt::Key_W, IDRETRY},
  };
  for (const auto& k : keys) {
    SeenBox seen;
    const int answer = ShowRealBox(
        "Text", "Deroziri", k.Style,
        [&](QMessageBox& box) {
          // Shortcuts go to the active window only.
          box.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
          QTest::keyClick(&box, k.Key, Qt::AltModifier);
        },
        seen);
    EXPECT_EQ(answer, k.Answer) << k.Key;
  }
}

// A UTF-8 box shows what Windows-1252 cannot hold; the test double records
// which kind of text it was given.
TEST(RealMessageBoxAnswers, Utf8TextShowsEveryCharacter) {
  std::string text;
  testsupport::ModalDriver user([&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr);
    text = box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(platform::MessageBoxUtf8(nullptr, "Häkchen ✓\r日", "Eingabefehler", platform::MB_OK),
            IDOK);
  EXPECT_EQ(text, "Häkchen ✓\n日");

  testsupport::ScriptedMessageBoxes boxes;
  platform::MessageBox(nullptr, "a", "c", platform::MB_OK);
  platform::MessageBoxUtf8(nullptr, "✓", "c", platform::MB_OK);
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_FALSE(boxes.Boxes[0].Utf8);
  EXPECT_TRUE(boxes.Boxes[1].Utf8);
  EXPECT_EQ(boxes.Boxes[1].Text, "✓");
}

// Texts arrive in Windows-1252 with CR as the line break; the box shows them
// as a user reads them, with the icon of the style.
TEST(RealMessageBoxAnswers, ShowsTextCaptionAndIcon) {
  SeenBox seen;
  ShowRealBox(
      "Zahnarzt\rum 14 Uhr – grüß"_cp, "Über Deroziri"_cp,
      platform::MB_OK | platform::MB_ICONEXCLAMATION,
      [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, seen);
  EXPECT_EQ(seen.Text, "Zahnarzt\num 14 Uhr \u2013 gr\u00FC\u00DF");
  EXPECT_EQ(seen.Caption, "\u00DCber Deroziri");
  EXPECT_EQ(seen.Icon, QMessageBox::Warning);
}

// A short text in a box with a long caption: the box is as wide as its
// caption, so that the title bar does not cut it.
TEST(RealMessageBoxAnswers, IsAtLeastAsWideAsItsCaption) {
  for (const char* caption : {"Deroziri - Ausführungsfehler"_cp, "Deroziri - Nachricht",
                              "Deroziri - Fehler beim Speichern einer langen Datei"}) {
    SeenBox seen;
    int width = 0;
    int captionWidth = 0;
    ShowRealBox(
        "Der", caption, platform::MB_OK,
        [&](QMessageBox& box) {
          width = box.width();
          QFont bold = box.font();
          bold.setBold(true);
          captionWidth = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
          QTest::keyClick(&box, Qt::Key_Escape);
        },
        seen);
    EXPECT_GT(width, captionWidth) << caption;
  }
}

}  // namespace

// Each of the program's dialog templates, built as a dialog: every control
// where its template puts it, converted with the dialog font's base units,
// of its kind, with its text and state. A picture of each dialog goes into
// the build tree (dialog-<name>.png).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <map>

#include "platform/ui/controls/controlnames.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/window/mnemonics_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "resources/dialogtemplates.h"
#include "support/input.h"
#include "support/modal.h"

namespace platform {
namespace {

// What the widget shows as its text, and whether it is what the kind needs.
struct Shown {
  // The defaults stand for failure: a bare {} from Inspect reports a widget of the wrong class.
  bool KindMatches = false;
  QString Text;
};

// `focused`: the push button with the focus, which is the default meanwhile.
Shown Inspect(QWidget* widget, const ControlTemplate& control, QWidget* focused) {
  const uint32_t style = control.Style;
  switch (KindOf(control)) {
    // The alignment is masked because a label also carries a vertical flag, which would spoil the
    // comparison. The frame is checked as well, since plain text, black frame and grey rectangle
    // share one widget class.
    case ControlKind::StaticText: {
      auto* label = dynamic_cast<StaticWidget*>(widget);
      if (!label) return {};
      const Qt::Alignment align = label->alignment() & Qt::AlignHorizontal_Mask;
      const Qt::Alignment expected = (style & SS_TYPEMASK) == SS_RIGHT    ? Qt::AlignRight
                                     : (style & SS_TYPEMASK) == SS_CENTER ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft;
      return {align == expected && label->frameShape() == QFrame::NoFrame, label->text()};
    }
    // The class alone does not tell a frame from a text, the box shape does. A failed cast gives
    // false and an empty text instead of a null access.
    case ControlKind::BlackFrame: {
      auto* label = dynamic_cast<StaticWidget*>(widget);
      return {label && label->frameShape() == QFrame::Box, label ? label->text() : QString()};
    }
    // Here the filled background is the mark that sets the rectangle apart from the other static
    // kinds.
    case ControlKind::GrayRect: {
      auto* label = dynamic_cast<StaticWidget*>(widget);
      return {label && label->autoFillBackground(), label ? label->text() : QString()};
    }
    case ControlKind::GroupBox: {
      auto* box = dynamic_cast<GroupBoxWidget*>(widget);
      return {box != nullptr, box ? box->title() : QString()};
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* button = dynamic_cast<PushButtonWidget*>(widget);
      if (!button) return {};
      // Qt hands the default role to a push button that has the focus. With the focus on such a
      // button, that one is expected as default; with the focus in an edit field, `focused` is
      // null and the template's style decides.
      const bool isDefault =
          focused ? focused == button : KindOf(control) == ControlKind::DefPushButton;
      return {button->isDefault() == isDefault, button->text()};
    }
    case ControlKind::AutoCheckBox: {
      auto* box = dynamic_cast<CheckBoxWidget*>(widget);
      if (!box) return {};
      // Text to the left of the box is done by a right-to-left layout, so that layout must be
      // there exactly when the template has BS_LEFTTEXT.
      const bool textLeft = box->layoutDirection() == Qt::RightToLeft;
      return {textLeft == bool(style & BS_LEFTTEXT), box->text()};
    }
    // Qt's autoExclusive would link all radio buttons under one parent, regardless of the groups
    // in the template, so it has to be off.
    case ControlKind::AutoRadioButton: {
      auto* radio = dynamic_cast<RadioButtonWidget*>(widget);
      return {radio && !radio->autoExclusive(), radio ? radio->text() : QString()};
    }
    case ControlKind::Edit: {
      auto* edit = dynamic_cast<EditWidget*>(widget);
      if (!edit) return {};
      const bool centred = (edit->alignment() & Qt::AlignHCenter) != 0;
      // The casts to bool reduce a masked style bit, whatever its value, to 0 or 1, so that it can
      // be compared with the widget's answer.
      return {centred == bool(style & ES_CENTER) && edit->hasFrame() == bool(style & WS_BORDER),
              edit->text()};
    }
    // A scroll bar shows no text. Returning the template's own lets the caller's text comparison
    // hold without a special case; the list box does the same.
    case ControlKind::ScrollBar: {
      auto* bar = dynamic_cast<ScrollBarWidget*>(widget);
      return {bar && bar->orientation() == Qt::Vertical, QString::fromLatin1(control.Text)};
    }
    case ControlKind::ListBox: {
      auto* list = dynamic_cast<ListBoxWidget*>(widget);
      return {list != nullptr, QString::fromLatin1(control.Text)};
    }
    case ControlKind::ComboBox: {
      auto* combo = dynamic_cast<ComboBoxWidget*>(widget);
      return {combo && !combo->isEditable(), QString::fromLatin1("")};
    }
  }
  // Reached by a kind without a case above, which then counts as a mismatch.
  return {};
}

class TemplateTest : public testing::TestWithParam<const char*> {};

TEST_P(TemplateTest, EveryControlAsItsTemplateSays) {
  // Looked up separately from the dialog, as the source of the expected values. The assertion
  // stops the test before a null template is read.
  const DialogTemplate* dialogTemplate = FindDialogTemplate(GetParam());
  ASSERT_NE(dialogTemplate, nullptr);
  Dialog dialog(nullptr, GetParam());
  testsupport::ModalDriver driver([&](QDialog& d) {
    // Takes the units from the font the open dialog really has, so the expected pixels fit
    // whatever font the machine supplies.
    const DialogUnits units = BaseUnitsOf(d.font());
    ASSERT_GT(units.BaseX, 0);
    EXPECT_EQ(d.font().pointSize(), dialogTemplate->FontPoints);
    EXPECT_EQ(d.windowTitle(), FromAnsi(dialogTemplate->Caption));
    EXPECT_EQ(d.size(), QSize(units.X(dialogTemplate->Width), units.Y(dialogTemplate->Height)));
    std::map<int, QWidget*> byIndex;
    // The search goes through all levels and so also finds controls inside group boxes. Widgets
    // that Qt creates for its own use, such as a list's viewport, carry no template index and are
    // passed over.
    for (auto* widget : d.findChildren<QWidget*>()) {
      const QVariant index = widget->property(kTemplateIndex);
      if (index.isValid()) byIndex[index.toInt()] = widget;
    }
    // Catches a missing control and also two widgets with the same index, as they would share one
    // map entry and make the map too small.
    ASSERT_EQ(byIndex.size(), dialogTemplate->Controls.size());
    for (const auto& [index, widget] : byIndex) {
      const ControlTemplate& control = dialogTemplate->Controls[static_cast<size_t>(index)];
      const std::string where = std::string(GetParam()) + " control " + std::to_string(index) +
                                " (id " + std::to_string(control.Id) + ")";
      // Controls without an id cannot be asked for through Item; for them the template index is
      // the only link to the widget.
      if (control.Id != kNoId) {
        Control* item = dialog.Item(control.Id);
        ASSERT_NE(item, nullptr) << where;
        EXPECT_EQ(WidgetOf(*item), widget) << where;
      }
      // The cast yields null when the focus is on something other than a push button, which is
      // what Inspect takes as "no button focused".
      const Shown shown = Inspect(widget, control, qobject_cast<QPushButton*>(d.focusWidget()));
      EXPECT_TRUE(shown.KindMatches) << where;
      if (KindOf(control) != ControlKind::ComboBox) {
        // The same text, but for the underline of an Alt+letter.
        EXPECT_EQ(testsupport::Unmarked(shown.Text), FromAnsi(control.Text)) << where;
      }
      // A control inside a group box's frame is the box's child.
      const int group = GroupOf(*dialogTemplate, static_cast<size_t>(index));
      // A negative group means that no box surrounds the control, so its parent is the dialog
      // itself.
      EXPECT_EQ(widget->parentWidget(), group < 0 ? &d : byIndex.at(group)) << where;
      QRect expected = units.ToPixels(control.X, control.Y, control.Width, control.Height);
      if (KindOf(control) == ControlKind::ComboBox) {
        // Closed, a drop-down list is as high as its font needs, never more.
        EXPECT_LE(widget->height(), expected.height()) << where;
        // Takes the real height over, so that the rectangle comparison below still checks a combo
        // box's position and width.
        expected.setHeight(widget->height());
      }
      // Template positions count from the dialog, a child's from its parent. mapTo bridges that: a
      // control at (5, 8) in a box at (10, 20) is compared as (15, 28).
      EXPECT_EQ(QRect(widget->mapTo(&d, QPoint()), widget->size()), expected) << where;
      EXPECT_EQ(widget->isEnabled(), !(control.Style & WS_DISABLED)) << where;
      // Widgets that take no focus at all, such as plain labels, are exempt even if their template
      // has WS_TABSTOP.
      if (control.Style & WS_TABSTOP && widget->focusPolicy() != Qt::NoFocus) {
        EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus) << where;
      }
      // Without the style a control may still accept a click focus, but Tab must skip it.
      if (!(control.Style & WS_TABSTOP)) {
        EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus) << where;
      }
    }
    // Into the build tree wherever the test runs from, never the sources.
    const QString picture = QStringLiteral(DIALOG_PICTURE_DIR "/dialog-%1.png").arg(GetParam());
    EXPECT_TRUE(d.grab().save(picture)) << picture.toStdString();
    // Ends the modal run; without it Execute would go on waiting. It also leads to the IDCANCEL
    // expected below.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

// The Alt+letters of a dialog's buttons and labels: none twice.
TEST_P(TemplateTest, AltLettersNeverClash) {
  Dialog dialog(nullptr, GetParam());
  testsupport::ModalDriver driver([&](QDialog& d) {
    // Collects the letters in lower case, since Alt+a and Alt+A are the same key.
    QString letters;
    for (QWidget* widget : d.findChildren<QWidget*>()) {
      if (!widget->property(kTemplateIndex).isValid()) continue;
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      // A label counts only with a buddy, because Qt acts on a label's letter by moving the focus
      // to that buddy.
      if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
        text = label->text();
      const int at = OwnMnemonic(text);
      if (at < 0) continue;
      // Looks before adding, so a letter clashes with those of earlier widgets and not with
      // itself.
      EXPECT_FALSE(letters.contains(text[at].toLower())) << text.toStdString();
      letters += text[at].toLower();
    }
    // Without this the test would also pass on a dialog in which no letter was found.
    EXPECT_FALSE(letters.isEmpty());
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

// A fifth-and-last list to keep in step with DialogTemplates(): each name here runs both
// parameterised tests, and a template left out would go unchecked. The name also becomes the
// test's suffix, for which GoogleTest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Program, TemplateTest,
                         testing::Values(resources::ListDialogName, resources::EntryDialogName,
                                         resources::ViewDialogName, resources::SettingsDialogName,
                                         resources::MissedRunsDialogName),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

TEST(Templates, FoundByNameWithoutRegardToCase) {
  // Compares pointers, so both spellings must lead to the same entry. The next line excludes that
  // they are equal merely by both being null.
  EXPECT_EQ(FindDialogTemplate("hinzudlg"), FindDialogTemplate("HINZUDLG"));
  EXPECT_NE(FindDialogTemplate("HINZUDLG"), nullptr);
  // The beginning of a name is not enough for a match.
  EXPECT_EQ(FindDialogTemplate("HINZU"), nullptr);
  EXPECT_EQ(resources::DialogTemplates().size(), 5u);
}

}  // namespace
}  // namespace platform

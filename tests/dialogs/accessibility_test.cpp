// The program's dialogs as a screen reader reads them through Qt's
// QAccessible: every control of each template in the dialog's tree with the
// role of its kind and a name, and the names a sighted user reads beside
// each field, spin, list and value.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <set>
#include <string>

#include "clock/clocksettings.h"
#include "dialogs/listdialog.h"
#include "dialogs/settingsdialog.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "resources/dialogids.h"
#include "schedule/entrylist.h"
#include "support/dialog_controls.h"
#include "support/modal.h"

namespace dialogs {
namespace {

using platform::ControlKind;
using testsupport::Ansi;
using testsupport::ControlOf;
using testsupport::ModalDriver;
using EntryIds = resources::EntryIds;
using ListIds = resources::ListIds;
using SettingsIds = resources::SettingsIds;
using ViewIds = resources::ViewIds;

// A scroll bar in a template has to read as a spin box. There is no default case, so a kind
// outside the list ends at NoRole and fails the comparison with a real role.
QAccessible::Role RoleOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::StaticText:
    case ControlKind::BlackFrame:
    case ControlKind::GrayRect:
      return QAccessible::StaticText;
    case ControlKind::GroupBox:
      return QAccessible::Grouping;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      return QAccessible::Button;
    case ControlKind::AutoCheckBox:
      return QAccessible::CheckBox;
    case ControlKind::AutoRadioButton:
      return QAccessible::RadioButton;
    case ControlKind::Edit:
      return QAccessible::EditableText;
    case ControlKind::ScrollBar:
      return QAccessible::SpinBox;
    case ControlKind::ListBox:
      return QAccessible::List;
    case ControlKind::ComboBox:
      return QAccessible::ComboBox;
  }
  return QAccessible::NoRole;
}

void Reach(QAccessibleInterface* iface, std::set<QObject*>& reached) {
  // An object goes into the set before its children are visited, and one already there ends the
  // walk, so an object met twice cannot cause endless recursion. A null interface is passed over.
  if (!iface || !reached.insert(iface->object()).second) return;
  for (int i = 0; i < iface->childCount(); ++i) Reach(iface->child(i), reached);
}

// Every control of the template, frames and rectangles aside, is reached
// from the dialog's own interface, with the role of its kind and a name.
void ExpectTreeAsTemplate(QDialog& d, const char* name) {
  const platform::DialogTemplate* t = platform::FindDialogTemplate(name);
  ASSERT_NE(t, nullptr);
  std::set<QObject*> reached;
  Reach(QAccessible::queryAccessibleInterface(&d), reached);
  std::map<int, QWidget*> byIndex;
  for (auto* widget : d.findChildren<QWidget*>()) {
    const QVariant index = widget->property(platform::kTemplateIndex);
    if (index.isValid()) byIndex[index.toInt()] = widget;
  }
  ASSERT_EQ(byIndex.size(), t->Controls.size()) << name;
  for (const auto& [index, widget] : byIndex) {
    const platform::ControlTemplate& control = t->Controls[static_cast<size_t>(index)];
    const ControlKind kind = platform::KindOf(control);
    if (kind == ControlKind::BlackFrame || kind == ControlKind::GrayRect) continue;
    const std::string where = std::string(name) + " control " + std::to_string(index) + " (id " +
                              std::to_string(control.Id) + ")";
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(iface, nullptr) << where;
    EXPECT_TRUE(reached.count(widget)) << where;
    // A number field with its spin is a spin button itself.
    auto* field = dynamic_cast<platform::EditWidget*>(widget);
    EXPECT_EQ(iface->role(), field && field->Spin ? QAccessible::SpinBox : RoleOf(kind)) << where;
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << where;
  }
}

// The name (Windows-1252) and, for a value, the label it is labelled by.
struct Read {
  int Id;
  const char* Name;
  const char* LabelledBy = nullptr;
};

void ExpectRead(QDialog& d, const char* name, std::initializer_list<Read> reads) {
  for (const Read& r : reads) {
    QWidget* widget = ControlOf(d, name, r.Id);
    ASSERT_NE(widget, nullptr) << r.Id;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_EQ(Ansi(iface->text(QAccessible::Name)), r.Name) << name << " id " << r.Id;
    if (r.LabelledBy) {
      // Qt also reports a group box around it as its label, which screen
      // readers pass over as an ancestor.
      std::vector<std::string> labels;
      for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        if (!label->object()->isWidgetType() ||
            !static_cast<QWidget*>(label->object())->isAncestorOf(widget))
          labels.push_back(Ansi(label->text(QAccessible::Name)));
      }
      EXPECT_EQ(labels, std::vector<std::string>{r.LabelledBy}) << name << " id " << r.Id;
    }
  }
}

// The number a field or spin gives as its value.
int ValueOf(QDialog& d, const char* name, int id) {
  QAccessibleValueInterface* value =
      QAccessible::queryAccessibleInterface(ControlOf(d, name, id))->valueInterface();
  return value ? value->currentValue().toInt() : -1000;
}

QAccessibleInterface* Of(QDialog& d, const char* name, int id) {
  // The interface is returned unchecked and callers use it at once, so the id has to name a
  // control of that template.
  return QAccessible::queryAccessibleInterface(ControlOf(d, name, id));
}

// The execution list, the entry dialog it opens with its range message, and
// the entry view of a message entry, on a fixed clock (5 December 1993, 08:05).
TEST(Accessibility, ListEntryDialogMessageBoxAndView) {
  platform::ScopedTestClock clock{1993, 12, 5, 8, 5};
  schedule::TEntryList list;
  list.Append(std::make_unique<schedule::TEntry>("Kaffee", "Kaffee!", 9, 0, 6, 12, 1993, true, true,
                                                 true, true, true, true, true, false, false, true,
                                                 true, false, false, 1, 0));
  uint16_t changed = 0;
  const char* kList = resources::ListDialogName;
  const char* kEntry = resources::EntryDialogName;
  const char* kView = resources::ViewDialogName;
  int alerts = 0;
  ModalDriver driver({
      [&](QDialog& d) {
        ExpectTreeAsTemplate(d, kList);
        ExpectRead(d, kList, {{ListIds::Lines, "Ausführungsbeschreibungen"_cp}});
        testsupport::Click(ControlOf(d, kList, ListIds::Add));
        auto* lines = ControlOf<QListWidget>(d, kList, ListIds::Lines);
        testsupport::ClickLine(lines, "Kaffee");
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {},
                           lines->visualItemRect(lines->currentItem()).center());
        testsupport::Click(ControlOf(d, kList, platform::IDOK));
      },
      [&](QDialog& d) {
        ExpectTreeAsTemplate(d, kEntry);
        const char* interval = "Ausfühungsabstand"_cp;  // as the template spells it
        ExpectRead(d, kEntry,
                   {{EntryIds::Description, "Beschreibung"},
                    {EntryIds::Command, "Befehlszeile"},
                    {EntryIds::Hour, "Stunde"},
                    {EntryIds::HourSpin, "Stunde"},
                    {EntryIds::Minute, "Minute"},
                    {EntryIds::MinuteSpin, "Minute"},
                    {EntryIds::Day, "Tag"},
                    {EntryIds::DaySpin, "Tag"},
                    {EntryIds::Month, "Monat"},
                    {EntryIds::Year, "Jahr"},
                    {EntryIds::YearSpin, "Jahr"},
                    {EntryIds::Count, interval},
                    {EntryIds::CountSpin, interval},
                    {EntryIds::Unit, "Ausführungszeitraum"_cp},
                    {EntryIds::IntervalBox, interval},
                    {EntryIds::FirstRunBox, "erste Ausfühung"_cp},
                    {EntryIds::Program, "Programm"},
                    {EntryIds::Message, "Nachricht"},
                    {EntryIds::CatchUpAll, "alle"},
                    {EntryIds::CatchUpLast, "letzte"},
                    {EntryIds::CatchUpNone, "keine"},
                    {EntryIds::Minimized, "als Symbol"},
                    {EntryIds::Monday, "Mo"}});
        EXPECT_EQ(Ansi(Of(d, kEntry, EntryIds::Month)->text(QAccessible::Value)), "Dezember");
        EXPECT_EQ(Ansi(Of(d, kEntry, EntryIds::Unit)->text(QAccessible::Value)), "Tage");
        // Where a screen reader reads a drop-down list's item: its text.
        QAccessibleTextInterface* month = Of(d, kEntry, EntryIds::Month)->textInterface();
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(Ansi(month->text(0, month->characterCount())), "Dezember");
        QAccessibleInterface* program = Of(d, kEntry, EntryIds::Program);
        EXPECT_TRUE(program->state().checked);
        EXPECT_FALSE(Of(d, kEntry, EntryIds::Message)->state().checked);
        QAccessibleValueInterface* hour = Of(d, kEntry, EntryIds::HourSpin)->valueInterface();
        ASSERT_NE(hour, nullptr);
        EXPECT_EQ(hour->currentValue().toInt(), 8);
        EXPECT_EQ(hour->minimumValue().toInt(), 0);
        EXPECT_EQ(hour->maximumValue().toInt(), 23);
        // A label's Alt+letter takes the focus to its field, a button's
        // presses it.
        QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier);  // "&Stunde"
        EXPECT_EQ(d.focusWidget(), ControlOf(d, kEntry, EntryIds::Hour));
        // (Qt shows a button's press for a moment before it clicks it.)
        const auto pressed = [&](int id) {
          for (int wait = 0; wait < 100 && !Of(d, kEntry, id)->state().checked; ++wait)
            QTest::qWait(10);
          return Of(d, kEntry, id)->state().checked;
        };
        QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);  // "&Nachricht"
        EXPECT_TRUE(pressed(EntryIds::Message));
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);  // "&Programm"
        EXPECT_TRUE(pressed(EntryIds::Program));
        // The number fields are spin buttons, stepped by the keys as by
        // their spins' arrows, within the spins' ranges.
        auto* hourField = ControlOf<QLineEdit>(d, kEntry, EntryIds::Hour);
        EXPECT_EQ(Of(d, kEntry, EntryIds::Hour)->role(), QAccessible::SpinBox);
        EXPECT_EQ(ValueOf(d, kEntry, EntryIds::Hour), 8);
        const struct {
          Qt::Key Key;
          const char* Shown;
        } steps[] = {{Qt::Key_Up, "09"},      {Qt::Key_PageUp, "19"},   {Qt::Key_PageUp, "23"},
                     {Qt::Key_Down, "22"},    {Qt::Key_PageDown, "12"}, {Qt::Key_PageDown, "02"},
                     {Qt::Key_PageDown, "00"}};
        for (const auto& step : steps) {
          QTest::keyClick(hourField, step.Key);
          EXPECT_EQ(Ansi(hourField->text()), step.Shown) << step.Shown;
          EXPECT_EQ(ValueOf(d, kEntry, EntryIds::Hour), std::stoi(step.Shown)) << step.Shown;
          EXPECT_EQ(ValueOf(d, kEntry, EntryIds::HourSpin), std::stoi(step.Shown)) << step.Shown;
        }

        // The label follows the kind, and the field's name with it.
        testsupport::Click(ControlOf(d, kEntry, EntryIds::Message));
        ExpectRead(d, kEntry, {{EntryIds::Command, "Nachricht"}});
        EXPECT_TRUE(Of(d, kEntry, EntryIds::Message)->state().checked);

        testsupport::TypeInto(ControlOf<QLineEdit>(d, kEntry, EntryIds::Command), "Tee");
        testsupport::TypeInto(ControlOf<QLineEdit>(d, kEntry, EntryIds::Hour), "24");
        testsupport::Click(ControlOf(d, kEntry, platform::IDOK));  // the range message
        EXPECT_EQ(alerts, 1);
        QTest::keyClick(&d, Qt::Key_Escape);
      },
      [&](QDialog& d) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&d);
        EXPECT_EQ(box->role(), QAccessible::AlertMessage);
        EXPECT_EQ(Ansi(box->text(QAccessible::Name)), "Eingabefehler");
        // Its text as its value, and as the label inside it that a screen
        // reader reads out with it.
        const char* text = "Es sind nur Zahlen zwischen 0 und 23 erlaubt.";
        EXPECT_EQ(Ansi(box->text(QAccessible::Value)), text);
        bool labelled = false;
        for (int i = 0; i < box->childCount(); ++i) {
          QAccessibleInterface* child = box->child(i);
          labelled |= child->role() == QAccessible::StaticText &&
                      Ansi(child->text(QAccessible::Name)) == text;
        }
        EXPECT_TRUE(labelled);
        ++alerts;
        QTest::keyClick(&d, Qt::Key_Return);
      },
      [&](QDialog& d) {
        ExpectTreeAsTemplate(d, kView);
        ExpectRead(
            d, kView,
            {{ViewIds::KindLabel, "Nachricht:"},
             {ViewIds::Description, "Kaffee", "Beschreibung:"},
             {ViewIds::Command, "Kaffee!", "Nachricht:"},
             {ViewIds::FirstRun, "Montag, 6. Dezember 1993  09:00 Uhr", "erste Ausführung: "_cp},
             {ViewIds::LastRun, "-- bisher noch nicht ausgeführt --"_cp,
              "bisher letzte Ausführung:"_cp},
             {ViewIds::Interval, "einmalig -- keine Ausführung nachholen"_cp,
              "Ausfühungsabstand:"_cp},
             {ViewIds::Days, "Mo  Di  Mi  Do  Fr  Sa  So  ", "Ausfühungstage:"_cp},
             {ViewIds::Kind, "Nachricht", "Ausfühungsart:"_cp}});
        QTest::keyClick(&d, Qt::Key_Escape);
      },
  });
  platform::ExecDialog(std::make_unique<TListDialog>(nullptr, kList, list, "", changed));
  EXPECT_EQ(alerts, 1);
}

TEST(Accessibility, SettingsDialog) {
  iconclock::TClockSettings record{};
  iconclock::TScrollBarData* spins[] = {
      &record.HourStart,   &record.HourEnd,   &record.HourWidth,
      &record.MinuteStart, &record.MinuteEnd, &record.MinuteWidth,
      &record.SecondStart, &record.SecondEnd, &record.SecondWidth};
  for (int k = 0; k < 9; ++k) {
    *spins[k] = k % 3 == 2 ? iconclock::TScrollBarData{1, 10, 1}
                           : iconclock::TScrollBarData{-17, 17, static_cast<int16_t>(k - 5)};
  }
  record.HourLine = record.MinuteTriangle = record.SecondLine = 1;
  uint16_t changed = 0;
  const char* kSettings = resources::SettingsDialogName;
  ModalDriver driver([&](QDialog& d) {
    ExpectTreeAsTemplate(d, kSettings);
    ExpectRead(d, kSettings,
               // A number reads as itself; its label labels the spin that
               // changes it.
               {{SettingsIds::HourStart, "Anfang", "Anfang"},
                {SettingsIds::HourStartNumber, "-5"},
                {SettingsIds::HourEnd, "Ende", "Ende"},
                {SettingsIds::HourEndNumber, "-4"},
                {SettingsIds::HourWidth, "Stärke"_cp, "Stärke"_cp},
                {SettingsIds::HourWidthNumber, "01"},
                {SettingsIds::MinuteStart, "Anfang"},
                {SettingsIds::SecondEnd, "Ende"},
                {SettingsIds::SecondEndNumber, "02"},
                {SettingsIds::SecondWidth, "Stärke"_cp},
                {SettingsIds::HourBox, "Stundenanzeige"},
                {SettingsIds::MinuteTriangle, "Dreieck"},
                {SettingsIds::ShowSeconds, "Anzeigen"},
                {SettingsIds::KeepLog, "Protokoll führen"_cp}});
    EXPECT_TRUE(Of(d, kSettings, SettingsIds::MinuteTriangle)->state().checked);
    EXPECT_FALSE(Of(d, kSettings, SettingsIds::MinuteLine)->state().checked);
    QAccessibleValueInterface* end = Of(d, kSettings, SettingsIds::HourEnd)->valueInterface();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->currentValue().toInt(), -4);
    EXPECT_EQ(end->minimumValue().toInt(), -17);
    EXPECT_EQ(end->maximumValue().toInt(), 17);
    // A step through the interface is a step of the spin: the number follows.
    Of(d, kSettings, SettingsIds::HourEnd)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::increaseAction());
    ExpectRead(d, kSettings, {{SettingsIds::HourEndNumber, "-3"}});
    // Tab reaches every control a user can change, and the arrow keys step
    // a spin as its arrows do.
    std::set<QWidget*> reached;
    for (int i = 0; i < 40 && d.focusWidget(); ++i) {
      reached.insert(d.focusWidget());
      QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    }
    const int changeable[] = {
        SettingsIds::HourStart,      SettingsIds::HourEnd,         SettingsIds::HourWidth,
        SettingsIds::HourLine,       SettingsIds::HourTriangle,    SettingsIds::MinuteStart,
        SettingsIds::MinuteEnd,      SettingsIds::MinuteWidth,     SettingsIds::MinuteLine,
        SettingsIds::MinuteTriangle, SettingsIds::SecondStart,     SettingsIds::SecondEnd,
        SettingsIds::SecondWidth,    SettingsIds::SecondLine,      SettingsIds::SecondTriangle,
        SettingsIds::ShowSeconds,    SettingsIds::RememberIconPos, SettingsIds::ShowClock,
        SettingsIds::Autostart,      SettingsIds::KeepLog,         platform::IDOK,
        platform::IDCANCEL};
    EXPECT_EQ(reached.size(), std::size(changeable));
    for (int id : changeable) EXPECT_TRUE(reached.count(ControlOf(d, kSettings, id))) << id;
    QWidget* endSpin = ControlOf(d, kSettings, SettingsIds::HourEnd);
    QTest::keyClick(endSpin, Qt::Key_Up);
    ExpectRead(d, kSettings, {{SettingsIds::HourEndNumber, "-2"}});
    QTest::keyClick(endSpin, Qt::Key_PageDown);
    ExpectRead(d, kSettings, {{SettingsIds::HourEndNumber, "-12"}});
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  platform::ExecDialog(std::make_unique<TSettingsDialog>(nullptr, kSettings, record, changed));
}

}  // namespace
}  // namespace dialogs

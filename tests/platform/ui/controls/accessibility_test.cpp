// What a screen reader reads of a dialog: the names the template gives its
// controls (controlnames.h) and the roles and values of the platform's own
// widgets, read through Qt's QAccessible as AT-SPI reads them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <ostream>

#include "platform/ui/controls/accessibility_p.h"
#include "platform/ui/controls/controlnames.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "support/dialog_controls.h"
#include "support/modal.h"

namespace platform {

// Found by the failure messages next to the type.
void PrintTo(NameSource source, std::ostream* os) { *os << static_cast<int>(source); }

namespace {

constexpr ControlClass Static = ControlClass::Static;
constexpr ControlClass Edit = ControlClass::Edit;
constexpr ControlClass Button = ControlClass::Button;

// One control of each way of being named.
const ControlTemplate kControls[] = {
    /* 0 */ {9, Static, "&Name :", 0, 0, 40, 8, SS_RIGHT},
    /* 1 */ {10, Edit, "", 40, 0, 60, 12, WS_BORDER | WS_TABSTOP},
    /* 2 */ {11, ControlClass::ScrollBar, "", 100, 0, 10, 12, SBS_VERT},
    /* 3 */ {12, Button, "Abstand", 0, 20, 120, 40, BS_GROUPBOX},
    /* 4 */ {13, Button, "an", 4, 30, 30, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    /* 5 */ {14, Edit, "", 36, 30, 20, 12, WS_BORDER | WS_TABSTOP},
    // Its open list reaches out of both boxes.
    /* 6 */ {15, ControlClass::ComboBox, "Zeitraum", 64, 30, 40, 50, CBS_DROPDOWNLIST | WS_TABSTOP},
    /* 7 */ {16, Button, "innen", 62, 28, 46, 20, BS_GROUPBOX},
    /* 8 */ {kNoId, Static, "Zeit:", 0, 64, 30, 8, SS_RIGHT},
    /* 9 */ {kNoId, Static, "", 30, 62, 60, 12, SS_BLACKFRAME},
    /* 10 */ {17, Static, "12:00", 32, 64, 56, 8, SS_LEFT},
    /* 11 */ {IDOK, Button, "OK", 70, 80, 30, 12, BS_DEFPUSHBUTTON | WS_TABSTOP},
    /* 12 */ {18, Edit, "", 0, 80, 30, 12, WS_BORDER | WS_TABSTOP},
    /* 13 */ {20, Button, "eins", 0, 96, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    /* 14 */ {21, Button, "zwei", 0, 106, 30, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    /* 15 */ {kNoId, Static, "", 0, 118, 120, 1, SS_GRAYRECT},
};
const DialogTemplate kDialog{"BENENNEN", "Benennen", 0,        0, 130, 130, WS_POPUP | WS_CAPTION,
                             "Helv",     8,          kControls};
// Runs while globals are set up, after kControls and kDialog above it in this file, so the name
// BENENNEN is known before a test builds a NamingDialog. The comma expression gives the call a
// value to initialise the global with.
const bool registered = (RegisterDialogTemplate(kDialog), true);

// One expected result of ControlNames. Index and From are positions in kControls, not control ids:
// From is the control whose text becomes the name, the control itself for OwnText and -1 where
// there is none.
struct NameCase {
  int Index;
  NameSource Source;
  int From;
  bool ShowsValue;
  const char* Why;
};

// Index 5 shows the fallback to a group box: a check box comes before it, so no label applies, and
// its rectangle (36 to 56 across, 30 to 42 down) lies in box 3 (0 to 120, 20 to 60) but left of
// box 7, which starts at 62. Index 12 also follows a button, but at 80 down it is below both
// boxes, hence Missing.
TEST(ControlNames, ComeFromTheLabelBeforeOrTheGroupAround) {
  const NameCase cases[] = {
      {0, NameSource::OwnText, 0, false, "a label names itself"},
      {1, NameSource::Label, 0, false, "a field takes the label before it"},
      {2, NameSource::Label, 0, false, "its spin shares it, past the field"},
      {3, NameSource::OwnText, 3, false, "a group box has its title"},
      {4, NameSource::OwnText, 4, false, "a check box has its text"},
      {5, NameSource::GroupTitle, 3, false, "the check box before it is no label"},
      {6, NameSource::OwnText, 6, false, "a drop-down list with a text of its own"},
      {7, NameSource::OwnText, 7, false, "inner box"},
      {8, NameSource::OwnText, 8, false, "label of the value"},
      {9, NameSource::None, -1, false, "a frame is nothing to name"},
      {10, NameSource::Label, 8, true, "a text in a frame is a value, named by the label"},
      {11, NameSource::OwnText, 11, false, "a push button has its text"},
      {12, NameSource::Missing, -1, false, "a button before and no box around"},
      {13, NameSource::OwnText, 13, false, "a radio button has its text"},
      {15, NameSource::None, -1, false, "a rectangle is nothing to name"},
  };
  const std::vector<ControlName> names = ControlNames(kDialog);
  // One entry per control in template order; the size must match before the table's indexes are
  // used.
  ASSERT_EQ(names.size(), std::size(kControls));
  for (const NameCase& c : cases) {
    const ControlName& name = names[static_cast<size_t>(c.Index)];
    EXPECT_EQ(name.Source, c.Source) << c.Why;
    EXPECT_EQ(name.From, c.From) << c.Why;
    EXPECT_EQ(name.ShowsValue, c.ShowsValue) << c.Why;
  }
}

// A single & before a letter goes, a doubled one leaves one, and a lone & stays. Only a colon at
// the end is cut, with the blanks around it, so "Uhr: 12:00" keeps both of its colons.
TEST(AccessibleText, DropsMnemonicsBlanksAndTheClosingColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Name :", "Name"},
      {"Beschreibung:", "Beschreibung"},
      {"erste Ausf\u00fchrung: ", "erste Ausf\u00fchrung"},
      {"Salz && Pfeffer", "Salz & Pfeffer"},
      {"Uhr: 12:00", "Uhr: 12:00"},
      {"Stunde", "Stunde"},
      {"&", "&"},
      {"", ""},
  };
  for (const auto& [text, name] : cases)
    EXPECT_EQ(AccessibleText(QString::fromUtf8(text)).toStdString(), name) << text;
}

// Counts what the spin tells its dialog.
class NamingDialog : public Dialog {
 public:
  NamingDialog() : Dialog(nullptr, "BENENNEN") {
    BindCommand(11, [this](Message&) { ++SpinNotes; });
    BindCommand(21, [this](Message&) { ++RadioNotes; });
    // With a step of -1 a line up adds 1 and a line down takes 1 away, which the increase and
    // decrease actions have to allow for.
    Spin.SetLineStep(-1);
  }
  int SpinNotes = 0;
  int RadioNotes = 0;
  ScrollBar Spin{*this, 11};
};

// The interface belongs to Qt's accessibility cache, so the caller must not delete it. Null if the
// widget is not found.
QAccessibleInterface* Interface(QDialog& d, int id) {
  QWidget* widget = testsupport::ControlOf(d, "BENENNEN", id);
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

std::string Text(QAccessibleInterface* iface, QAccessible::Text t) {
  return iface ? iface->text(t).toStdString() : "(no interface)";
}

// The checks sit in the driver's callback because they need the widgets of the open dialog while
// Execute runs. They build on one another: the spin's position and the note counts depend on the
// steps before.
TEST(AccessibleWidgets, ReadAsTheyShowAndFollowWhatTheProgramShows) {
  NamingDialog dialog;
  testsupport::ModalDriver driver([&](QDialog& d) {
    struct Expected {
      int Id;
      QAccessible::Role Role;
      const char* Name;
    };
    // Roles depend on neighbours as well as on the class: edit 10 has spin 11 at its right edge,
    // edits 14 and 18 have none and stay text fields. Id 18 is the Missing case of the table above
    // and reads as an empty name.
    const Expected expected[] = {
        // A field with its spin beside it is a spin button itself.
        {9, QAccessible::StaticText, "Name :"},  {10, QAccessible::SpinBox, "Name"},
        {11, QAccessible::SpinBox, "Name"},      {12, QAccessible::Grouping, "Abstand"},
        {13, QAccessible::CheckBox, "an"},       {14, QAccessible::EditableText, "Abstand"},
        {15, QAccessible::ComboBox, "Zeitraum"}, {17, QAccessible::StaticText, "12:00"},
        {IDOK, QAccessible::Button, "OK"},       {18, QAccessible::EditableText, ""},
        {20, QAccessible::RadioButton, "eins"},  {21, QAccessible::RadioButton, "zwei"},
    };
    for (const Expected& e : expected) {
      QAccessibleInterface* iface = Interface(d, e.Id);
      ASSERT_NE(iface, nullptr) << e.Id;
      EXPECT_EQ(iface->role(), e.Role) << e.Id;
      EXPECT_EQ(Text(iface, QAccessible::Name), e.Name) << e.Id;
    }
    // A value reads as what it shows, labelled by the label before it.
    const auto labels = Interface(d, 17)->relations(QAccessible::Label);
    // The label has kNoId, so the test reaches it through the relation and not by id. Its own name
    // keeps the colon, which is dropped only where the text names another control.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(Text(labels.front().first, QAccessible::Name), "Zeit:");

    // The spin: its position, range and steps as a value, and moving it
    // through the interface is a scroll the dialog hears of.
    dialog.Spin.SetRange(1, 9);
    dialog.Spin.SetPosition(4);
    QAccessibleValueInterface* value = Interface(d, 11)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 4);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 9);
    // 12 is past the maximum, so the position stops at 9. This is the first of the three notes
    // counted below.
    value->setCurrentValue(12);
    EXPECT_EQ(dialog.Spin.GetPosition(), 9);
    QAccessibleActionInterface* spinActions = Interface(d, 11)->actionInterface();
    ASSERT_NE(spinActions, nullptr);
    spinActions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(dialog.Spin.GetPosition(), 8);  // the line step of -1 turned round
    spinActions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(dialog.Spin.GetPosition(), 9);
    // One note each for the set value, the decrease and the increase; SetRange and SetPosition,
    // called by the program, added none.
    EXPECT_EQ(dialog.SpinNotes, 3);
    EXPECT_EQ(Text(Interface(d, 11), QAccessible::Value), "9");

    // A radio button's state, and toggling it is a click within its group.
    dialog.ItemAs<RadioButton>(20)->SetCheck(BF_CHECKED);
    EXPECT_TRUE(Interface(d, 20)->state().checked);
    EXPECT_TRUE(Interface(d, 21)->state().checkable);
    EXPECT_FALSE(Interface(d, 21)->state().checked);
    // Control 21 has no WS_GROUP and so belongs to the group that 20 starts: checking it has to
    // clear 20, and it sends the one command counted below.
    Interface(d, 21)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Interface(d, 21)->state().checked);
    EXPECT_FALSE(Interface(d, 20)->state().checked);
    EXPECT_EQ(dialog.RadioNotes, 1);

    // Texts the program shows: the field and its spin follow their label,
    // the value's name follows the value.
    dialog.Item(9)->SetText("&Titel:");
    dialog.Item(17)->SetText("13:00");
    // Both names come from label 9 as it reads now, not from the template, and lose the & and the
    // colon again.
    EXPECT_EQ(Text(Interface(d, 10), QAccessible::Name), "Titel");
    EXPECT_EQ(Text(Interface(d, 11), QAccessible::Name), "Titel");
    EXPECT_EQ(Text(Interface(d, 17), QAccessible::Name), "13:00");
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

}  // namespace
}  // namespace platform

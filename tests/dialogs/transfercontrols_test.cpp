// The program's own controls and the dialog framework under them, driven
// with real key presses and mouse clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstring>

#include "dialogs/rangeedit.h"
#include "forms/numbertext.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "support/scripted_boxes.h"

namespace dialogs {
namespace {

using namespace platform;
using testsupport::ModalDriver;
using testsupport::ScriptedMessageBoxes;

constexpr uint32_t kNumber = WS_BORDER | WS_TABSTOP | ES_CENTER;

// The order of the rows is also the Tab order that the focus test walks through. The ids tie the
// rows to the members of TestDialog; 1 and 2 are the ids of OK and Cancel, which end the dialog.
// The scroll bar has no WS_TABSTOP, so Tab passes it by.
const ControlTemplate kControls[] = {
    {kNoId, ControlClass::Static, "Stunde", 5, 2, 30, 8, SS_LEFT},
    {201, ControlClass::Edit, "", 5, 10, 20, 12, kNumber},
    {202, ControlClass::Edit, "", 30, 10, 25, 12, kNumber},
    {203, ControlClass::ComboBox, "", 5, 25, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {204, ControlClass::Button, "Anzeigen", 5, 40, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {205, ControlClass::ScrollBar, "", 60, 10, 10, 12, SBS_VERT | SBS_LEFTALIGN},
    {206, ControlClass::Edit, "", 75, 10, 40, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {2, ControlClass::Button, "Abbrechen", 5, 60, 50, 12, BS_PUSHBUTTON | WS_TABSTOP},
    {1, ControlClass::Button, "OK", 60, 60, 50, 12, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kTemplate{"TESTDLG", "Test", 10,       10, 120, 80, WS_POPUP | WS_CAPTION,
                               "Helv",    8,      kControls};
// Registers the template during static initialisation, before a test can run. The comma expression
// exists to give the call a value, and the order within this file guarantees that kControls and
// kTemplate are ready by then.
const bool registered = (RegisterDialogTemplate(kTemplate), true);

// The data the controls exchange with the program. Each character array has room for the
// terminating zero, and its size equals the length given to the matching edit field: 3, 5 and 11.
struct Record {
  char Hour[3];
  char Year[5];
  int16_t Month;
  uint16_t Shown;
  ScrollBarData Spin;
  char Name[11];
};
// The sum is 30. The two arrays in front fill 8 bytes, so the 16-bit fields follow without a gap;
// the fields end at 29, and the alignment of 2 adds the last byte.
static_assert(sizeof(Record) == 3 + 5 + 2 + 2 + 6 + 11 + 1);  // one byte of tail padding

// The position is the month's value in the record, counted from 0, so 3 is April. The texts are in
// code page 1252, hence the marked literal for the umlaut.
const char* const kMonths[] = {"Januar", "Februar", "März"_cp,   "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// Joins each control to one field of the record by reference, so the record must outlive the
// dialog. The fields fill the controls during setup and are written back when the dialog ends with
// OK; cancelling leaves them alone.
class TestDialog : public Dialog {
 public:
  explicit TestDialog(Record& record) : Dialog(nullptr, "TESTDLG") {
    BindTransfer(Hour, record.Hour);
    BindTransfer(Year, record.Year);
    BindTransfer(Month, record.Month);
    BindTransfer(Shown, record.Shown);
    BindTransfer(Spin, record.Spin);
    BindTransfer(Name, record.Name);
    // Negative steps turn the direction round: the upper arrow raises the position, the lower one
    // reduces it.
    Spin.SetLineStep(-1);
    Spin.SetPageStep(-10);
    // Keeps the notifications of the hour field and the scroll bar in the order of arrival, for
    // tests that check which codes came and when.
    BindCommand(201, [this](Message& m) { Seen.push_back({201, NotificationCode(m)}); });
    BindCommand(205, [this](Message& m) { Seen.push_back({205, NotificationCode(m)}); });
  }

  // The arguments after the id are the text length including the terminating zero and, for the
  // range fields, the lowest and highest number allowed.
  TRangeEdit Hour{*this, 201, 3, 0, 23};
  TRangeEdit Year{*this, 202, 5, 1991, 2000};
  TIndexComboBox Month{*this, 203};
  TTrackingCheckBox Shown{*this, 204};
  TTrackingScrollBar Spin{*this, 205};
  Edit Name{*this, 206, 11};
  std::vector<std::pair<int, unsigned>> Seen;
  // Lets a test alter the controls once they exist but before the user acts. Empty means that
  // nothing extra happens.
  std::function<void()> AfterSetup;

 protected:
  // The order matters. The base class has to run first, as it creates the controls and brings the
  // record's index into Month.Selection. The strings come next, and the selection last, because an
  // entry cannot be selected in a list that is still empty. An index of -1 selects nothing.
  void SetupWindow() override {
    Dialog::SetupWindow();
    for (const char* month : kMonths) Month.AddString(month);
    Month.SetCurSel(Month.Selection);
    if (AfterSetup) AfterSetup();
  }
};

// A valid starting point for the tests, except that the scroll position 20 deliberately lies above
// its range of -17 to 17 and shows up as 17.
Record DefaultRecord() {
  Record r{};
  std::strcpy(r.Hour, "12");
  std::strcpy(r.Year, "1993");
  r.Month = 3;
  r.Shown = 1;
  r.Spin = {-17, 17, 20};
  std::strcpy(r.Name, "alt");
  return r;
}

// The item must exist, as it is dereferenced. A widget of another class than W gives null.
template <class W = QWidget>
W* WidgetOfItem(const Dialog& dialog, int id) {
  return dynamic_cast<W*>(WidgetOf(*dialog.Item(id)));
}

using testsupport::PressEnter;
using testsupport::TypeInto;

void ClickOk(QDialog& dialog) { testsupport::ClickButton(dialog, "OK"); }

bool SameBytes(const Record& a, const Record& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RangeEdit, AcceptsNumbersInItsRange) {
  struct Case {
    const char* Hour;
    const char* Year;
  };
  // Both bounds are accepted, a leading blank is allowed and $F is read as hexadecimal 15, which
  // lies within 0 to 23.
  const Case cases[] = {
      {"0", "1991"}, {"7", "2000"}, {"23", "1995"}, {" 7", "1991"}, {"$F", "1991"}};
  for (const auto& c : cases) {
    ScriptedMessageBoxes boxes;
    Record record = DefaultRecord();
    TestDialog dialog(record);
    ModalDriver driver([&](QDialog& d) {
      TypeInto(WidgetOfItem<QLineEdit>(dialog, 201), c.Hour);
      TypeInto(WidgetOfItem<QLineEdit>(dialog, 202), c.Year);
      PressEnter(d);
    });
    EXPECT_EQ(dialog.Execute(), IDOK) << c.Hour;
    EXPECT_TRUE(boxes.Boxes.empty()) << c.Hour;
    // The record receives the text as typed, not the number written anew: " 7" keeps its blank and
    // "$F" its form.
    EXPECT_STREQ(record.Hour, c.Hour);
    EXPECT_STREQ(record.Year, c.Year);
  }
}

TEST(RangeEdit, RefusesOtherTextsWithTheRangeMessageAndSelectsTheField) {
  struct Case {
    int Id;
    const char* Text;
    const char* Message;
  };
  // One above the upper bound, a negative number, a blank behind the number, no text, and one
  // below the lower bound. A leading blank, by contrast, passes in the test above.
  const Case cases[] = {
      {201, "24", "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {201, "-1", "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {201, "7 ", "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {201, "", "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {202, "1990", "Es sind nur Zahlen zwischen 1991 und 2000 erlaubt."},
  };
  for (const auto& c : cases) {
    ScriptedMessageBoxes boxes;
    Record record = DefaultRecord();
    const Record before = record;
    TestDialog dialog(record);
    bool focused = false;
    QString selected;
    ModalDriver driver([&](QDialog& d) {
      auto* field = WidgetOfItem<QLineEdit>(dialog, c.Id);
      TypeInto(field, c.Text);
      // OK is pressed with the focus in the name field, so finding it in the refusing field
      // afterwards proves that the refusal moved it there.
      WidgetOfItem<QLineEdit>(dialog, 206)->setFocus();  // the focus elsewhere
      ClickOk(d);
      // Focus and selection are noted while the dialog is open and compared after it has ended.
      focused = d.focusWidget() == field;
      selected = field->selectedText();
      // A refusal must not close the dialog. Escape then leaves it without asking the fields
      // again, which is why a wrong text does not hold it open.
      ASSERT_TRUE(d.isVisible());
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    ASSERT_EQ(boxes.Boxes.size(), 1u) << '"' << c.Text << '"';
    EXPECT_EQ(boxes.Boxes[0].Text, c.Message);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Eingabefehler");
    EXPECT_EQ(boxes.Boxes[0].Style, 0x30u);
    // The box belongs to the refusing field itself, not to the dialog as a whole.
    EXPECT_EQ(boxes.Boxes[0].Owner, dialog.Item(c.Id));
    EXPECT_TRUE(focused) << '"' << c.Text << '"';
    EXPECT_EQ(selected, QString::fromLatin1(c.Text));
    EXPECT_TRUE(SameBytes(record, before));
  }
}

TEST(RangeEdit, OnlyTheFirstWrongFieldReportsAndADisabledOneStillBlocks) {
  ScriptedMessageBoxes boxes;
  Record record = DefaultRecord();
  // Both wrong numbers come from the record, so the check also covers texts that the user has not
  // touched.
  std::strcpy(record.Hour, "24");
  std::strcpy(record.Year, "1990");
  TestDialog dialog(record);
  dialog.AfterSetup = [&] { dialog.Hour.Enable(false); };
  bool hourFocused = false;
  ModalDriver driver([&](QDialog& d) {
    // The hour refuses first and the check stops there; the year, wrong as well, does not report
    // yet. That makes one box, not two.
    ClickOk(d);
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    hourFocused = dialog.Hour.HasFocus();
    // With the hour set right, the same click gets as far as the year, whose message is the second
    // box.
    dialog.Hour.Enable(true);
    TypeInto(WidgetOfItem<QLineEdit>(dialog, 201), "5");
    ClickOk(d);  // now the year refuses
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_TRUE(dialog.Year.HasFocus());
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(boxes.Boxes[0].Text, forms::RangeMessage(0, 23));
  EXPECT_FALSE(hourFocused);  // a disabled field cannot take the focus
  EXPECT_EQ(boxes.Boxes[1].Text, forms::RangeMessage(1991, 2000));
  // The field held 5 at the end, but the dialog was cancelled, so the record keeps its text.
  EXPECT_STREQ(record.Hour, "24");
}

TEST(IndexComboBox, GivesTheIndexInAndOut) {
  // An index in the middle, none at all, and the last of the twelve entries.
  for (const int16_t index : {int16_t{3}, int16_t{-1}, int16_t{11}}) {
    Record record = DefaultRecord();
    record.Month = index;
    TestDialog dialog(record);
    QString shown;
    ModalDriver driver([&](QDialog& d) {
      shown = WidgetOfItem<QComboBox>(dialog, 203)->currentText();
      PressEnter(d);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(record.Month, index);
    // The widget holds Unicode, the table code page 1252, so the expected text is converted first.
    // Nothing selected shows as an empty text, and kMonths is not read at -1.
    EXPECT_EQ(shown, index < 0 ? QString() : QString::fromStdString(Cp1252ToUtf8(kMonths[index])));
  }
}

TEST(IndexComboBox, TheUsersChoiceComesBack) {
  Record record = DefaultRecord();
  TestDialog dialog(record);
  ModalDriver driver([&](QDialog& d) {
    auto* combo = WidgetOfItem<QComboBox>(dialog, 203);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);  // April -> Mai
    PressEnter(d);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(record.Month, 4);
}

TEST(TrackingCheckBox, ChangedAndChangedBackIsUnchanged) {
  Record record = DefaultRecord();
  TestDialog dialog(record);
  std::vector<bool> changed;
  ModalDriver driver([&](QDialog& d) {
    auto* box = WidgetOfItem<QAbstractButton>(dialog, 204);
    changed.push_back(dialog.Shown.Changed());
    QTest::mouseClick(box, Qt::LeftButton);
    changed.push_back(dialog.Shown.Changed());
    QTest::mouseClick(box, Qt::LeftButton);
    changed.push_back(dialog.Shown.Changed());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    changed.push_back(dialog.Shown.Changed());
    PressEnter(d);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  // Changed compares the present state with the first one and does not remember clicks: from 1 the
  // box goes to 0, back to 1 and, by the space bar, to 0 again.
  EXPECT_EQ(changed, (std::vector<bool>{false, true, false, true}));
  // The starting state stays what it was through all the clicks, although the record has received
  // the new one.
  EXPECT_EQ(dialog.Shown.Initial, 1);
  EXPECT_EQ(record.Shown, 0);
}

TEST(TrackingScrollBar, ClampedOnSetAndMovedByItsArrows) {
  Record record = DefaultRecord();  // -17..17, position 20
  TestDialog dialog(record);
  std::vector<std::pair<int, bool>> steps;
  ModalDriver driver([&](QDialog& d) {
    auto* bar = WidgetOfItem<QScrollBar>(dialog, 205);
    // Notes position and change together, so each step shows whether the move counts as one.
    auto note = [&] { steps.push_back({dialog.Spin.GetPosition(), dialog.Spin.Changed()}); };
    note();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));  // upper arrow
    note();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    note();
    PressEnter(d);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  // 20 is pulled to 17 when it is set, and that counts as the start, not as a change. The upper
  // arrow finds 17 at its bound, the lower one brings 16.
  EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{17, false}, {17, false}, {16, true}}));
  EXPECT_EQ(dialog.Spin.Initial, 17);
  EXPECT_EQ(record.Spin.Low, -17);
  EXPECT_EQ(record.Spin.High, 17);
  EXPECT_EQ(record.Spin.Position, 16);
  // Picks the scroll bar's entries, since Seen also holds those of the hour field. The upper arrow
  // notifies although the position could not move, while setting the position at the start does
  // not.
  const std::vector<std::pair<int, unsigned>> spinNotes = [&] {
    std::vector<std::pair<int, unsigned>> notes;
    for (const auto& seen : dialog.Seen)
      if (seen.first == 205) notes.push_back(seen);
    return notes;
  }();
  EXPECT_EQ(spinNotes,
            (std::vector<std::pair<int, unsigned>>{{205, SB_LINEUP}, {205, SB_LINEDOWN}}));
}

// The widget keeps the range as given, upside down too, and the position
// inside it; the record gets both back as the control holds them.
TEST(ScrollBar, KeepsItsOwnRangeAndClampsThePositionIntoIt) {
  struct Case {
    const char* Name;
    ScrollBarData In;
    int Drawn;  // what Qt's slider shows
    ScrollBarData Out;
  };
  // With low 5 and high 3 the lower bound wins: position 4 becomes 5. Qt, given a maximum below
  // the minimum, allows just the minimum, so its slider shows 5 too, while the record gets 5 and 3
  // back unswapped.
  const Case cases[] = {
      {"inside", {-17, 17, 5}, 5, {-17, 17, 5}},
      {"above the range", {-17, 17, 20}, 17, {-17, 17, 17}},
      {"below the range", {1, 10, 0}, 1, {1, 10, 1}},
      {"upside down", {5, 3, 4}, 5, {5, 3, 5}},
  };
  for (const Case& c : cases) {
    Record record = DefaultRecord();
    record.Spin = c.In;
    TestDialog dialog(record);
    int low = 0, high = 0, position = 0, drawn = 0;
    ModalDriver driver([&](QDialog& d) {
      dialog.Spin.GetRange(low, high);
      position = dialog.Spin.GetPosition();
      // Read from Qt's widget directly, beside the control's own answer, so that a difference
      // between the two would show.
      drawn = WidgetOfItem<QScrollBar>(dialog, 205)->value();
      PressEnter(d);
    });
    EXPECT_EQ(dialog.Execute(), IDOK) << c.Name;
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(int{c.In.Low}, int{c.In.High})) << c.Name;
    EXPECT_EQ(position, c.Out.Position) << c.Name;
    EXPECT_EQ(drawn, c.Drawn) << c.Name;
    EXPECT_EQ(record.Spin.Low, c.Out.Low) << c.Name;
    EXPECT_EQ(record.Spin.High, c.Out.High) << c.Name;
    EXPECT_EQ(record.Spin.Position, c.Out.Position) << c.Name;
  }
}

TEST(Dialog, EscapeAndCloseRunNoGetTransfer) {
  enum class End { Escape, CancelButton, WindowManagerClose, PostedClose };
  for (const End end :
       {End::Escape, End::CancelButton, End::WindowManagerClose, End::PostedClose}) {
    Record record = DefaultRecord();
    const Record before = record;
    TestDialog dialog(record);
    ModalDriver driver([&](QDialog& d) {
      // Changes three controls before each way out, so that a transfer into the record by mistake
      // could not go unnoticed.
      TypeInto(WidgetOfItem<QLineEdit>(dialog, 201), "5");
      TypeInto(WidgetOfItem<QLineEdit>(dialog, 206), "neu");
      QTest::mouseClick(WidgetOfItem<QAbstractButton>(dialog, 204), Qt::LeftButton);
      switch (end) {
        case End::Escape:
          QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
          break;
        case End::CancelButton:
          QTest::mouseClick(WidgetOfItem<QAbstractButton>(dialog, 2), Qt::LeftButton);
          break;
        case End::WindowManagerClose:
          d.close();
          break;
        case End::PostedClose:
          dialog.PostMessage(WM_CLOSE);
          // The message is merely queued by PostMessage; processing the events here delivers it
          // and so ends the dialog.
          QApplication::processEvents();
          break;
      }
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL) << static_cast<int>(end);
    EXPECT_TRUE(SameBytes(record, before)) << static_cast<int>(end);
  }
}

TEST(Dialog, FocusStartsAtTheFirstTabStopAndEnterPressesTheFocusedButton) {
  Record record = DefaultRecord();
  TestDialog dialog(record);
  QWidget* first = nullptr;
  QWidget* afterTab = nullptr;
  ModalDriver driver([&](QDialog& d) {
    // The label comes first in the template but is no tab stop, so the focus starts in the hour
    // field.
    first = d.focusWidget();
    QTest::keyClick(first, Qt::Key_Tab);
    afterTab = d.focusWidget();
    // Back from the year past the first field, round to OK, then to Abbrechen.
    QTest::keyClick(afterTab, Qt::Key_Backtab);
    // The keys go to whatever has the focus at that moment: from the hour back to OK, the last
    // row, and from there to the row before it.
    QTest::keyClick(d.focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(d.focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);  // Abbrechen is the default now
  });
  // Had Enter pressed the template's default button, OK, the result would be IDOK.
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(first, WidgetOfItem(dialog, 201));
  EXPECT_EQ(afterTab, WidgetOfItem(dialog, 202));
}

TEST(Dialog, HandlersBoundToAnIdHearEveryNotificationAndProgramTextIsNoUserChange) {
  Record record = DefaultRecord();
  TestDialog dialog(record);
  std::vector<bool> modified;
  size_t seenAtStart = 0;
  ModalDriver driver([&](QDialog& d) {
    // Counts what arrived before the first key, to show that filling the fields from the record
    // already notifies.
    seenAtStart = dialog.Seen.size();
    modified.push_back(dialog.Hour.IsModified());
    // End drops any selection, so Backspace removes one character: 12 becomes 1, and the field
    // counts as modified.
    QTest::keyClick(WidgetOfItem(dialog, 201), Qt::Key_End);
    QTest::keyClick(WidgetOfItem(dialog, 201), Qt::Key_Backspace);
    modified.push_back(dialog.Hour.IsModified());
    // A text set by the program clears the mark again, although the user had typed before.
    dialog.Hour.SetText("08");
    modified.push_back(dialog.Hour.IsModified());
    // Leaving the field by Tab brings the EN_KILLFOCUS looked for below.
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    PressEnter(d);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_STREQ(record.Hour, "08");
  EXPECT_EQ(modified, (std::vector<bool>{false, true, false}));
  // The set transfer's text already notified, before the dialog showed.
  ASSERT_GE(seenAtStart, 1u);
  EXPECT_EQ(dialog.Seen[0], std::make_pair(201, unsigned{EN_CHANGE}));
  std::vector<unsigned> codes;
  for (const auto& [id, code] : dialog.Seen)
    if (id == 201) codes.push_back(code);
  EXPECT_NE(std::find(codes.begin(), codes.end(), unsigned{EN_SETFOCUS}), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), unsigned{EN_KILLFOCUS}), codes.end());
}

TEST(Dialog, EditFieldsTakeAtMostTextLengthMinusOneCharacters) {
  Record record = DefaultRecord();
  TestDialog dialog(record);
  ModalDriver driver([&](QDialog& d) {
    // A length of 11 leaves ten characters, so the typed text ends at j. The hour field, with a
    // length of 3, takes two.
    TypeInto(WidgetOfItem<QLineEdit>(dialog, 206), "abcdefghijklmno");
    TypeInto(WidgetOfItem<QLineEdit>(dialog, 201), "123");
    // Replaces what is in the field instead of adding to it, otherwise the full field would refuse
    // the 9.
    TypeInto(WidgetOfItem<QLineEdit>(dialog, 201), "9");
    PressEnter(d);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_STREQ(record.Name, "abcdefghij");
  EXPECT_STREQ(record.Hour, "9");
}

TEST(Dialog, CannotBeMadeWithoutItsTemplateOrControl) {
  // Constructing the dialog succeeds in all three cases; the failure appears when it is to be run,
  // as the result -1.
  EXPECT_EQ(ExecDialog(std::make_unique<Dialog>(nullptr, "KEINDLG")), -1);
  // Asks for an id that no row of the template has.
  struct Stray : Dialog {
    Stray() : Dialog(nullptr, "TESTDLG") {}
    Edit Missing{*this, 999, 5};
  };
  EXPECT_EQ(ExecDialog(std::make_unique<Stray>()), -1);
  // The id exists, but as an edit field, so a check box cannot be attached to it.
  struct WrongKind : Dialog {
    WrongKind() : Dialog(nullptr, "TESTDLG") {}
    CheckBox NotACheckBox{*this, 201};
  };
  EXPECT_EQ(ExecDialog(std::make_unique<WrongKind>()), -1);
}

}  // namespace
}  // namespace dialogs

// The settings dialog on its template, driven with real mouse clicks.

#include "dialogs/settingsdialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "clock/clocksettings.h"
#include "platform/ui/window/qtwindow_p.h"
#include "resources/dialogtemplates.h"
#include "support/modal.h"

namespace dialogs {
namespace {

using iconclock::TClockSettings;
using Ids = resources::SettingsIds;
using testsupport::ModalDriver;

// The settings as loaded without a settings file, with the ranges the sizing
// of a 36 x 36 icon gives: start and end -17..17, widths 1..10.
TClockSettings Defaults() {
  // Fields not named below stay zero, which is what the dialog test expects as unticked: the
  // triangles, RememberIconPos, Autostart and KeepLog.
  TClockSettings s{};
  const int16_t ends[3] = {13, 17, 17};
  iconclock::TScrollBarData* hands[3][3] = {{&s.HourStart, &s.HourEnd, &s.HourWidth},
                                            {&s.MinuteStart, &s.MinuteEnd, &s.MinuteWidth},
                                            {&s.SecondStart, &s.SecondEnd, &s.SecondWidth}};
  // Each triple is low, high, position. The hour hand thus gets start -5, end 13 and width 1, the
  // two others end at 17.
  for (int h = 0; h < 3; ++h) {
    *hands[h][0] = {-17, 17, -5};
    *hands[h][1] = {-17, 17, ends[h]};
    *hands[h][2] = {1, 10, 1};
  }
  s.HourLine = s.MinuteLine = s.SecondLine = 1;
  s.ShowSeconds = s.ShowClock = 1;
  return s;
}

// Compares the whole record, ranges included, so a write to a field that a test does not name is
// noticed too.
bool SameBytes(const TClockSettings& a, const TClockSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A user's action in the open dialog.
using Action = std::function<void(platform::Dialog&)>;

// Needs an open dialog and an id from its template, since the item is dereferenced at once. A
// widget of another kind gives null.
QScrollBar* Spin(platform::Dialog& d, int id) {
  return dynamic_cast<QScrollBar*>(platform::WidgetOf(*d.Item(id)));
}
// The lambda keeps the id by value and looks the bar up when it runs: the action is made before
// the dialog has widgets and outlives this call. Two pixels below the top edge lies the upper
// arrow.
Action Upper(int spin) {
  return [spin](platform::Dialog& d) {
    QScrollBar* bar = Spin(d, spin);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
  };
}
// The mirror of Upper: the rows run from 0 to height - 1, so in a bar 20 pixels high the click
// lands on row 17, inside the lower arrow.
Action Lower(int spin) {
  return [spin](platform::Dialog& d) {
    QScrollBar* bar = Spin(d, spin);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
  };
}
// Without a position QTest clicks the middle of the widget. This serves push buttons, check boxes
// and radio buttons alike, all being QAbstractButtons.
Action Click(int button) {
  return [button](platform::Dialog& d) {
    QTest::mouseClick(dynamic_cast<QAbstractButton*>(platform::WidgetOf(*d.Item(button))),
                      Qt::LeftButton);
  };
}
const Action kOk = Click(platform::IDOK);
const Action kCancel = Click(platform::IDCANCEL);

// Relies on the nine number ids being consecutive, hour before minute before second, each as
// start, end, width. Index 3 is therefore the minute start and index 8 the second width.
std::vector<std::string> Numbers(platform::Dialog& d) {
  std::vector<std::string> texts;
  for (int id = Ids::HourStartNumber; id <= Ids::SecondWidthNumber; ++id) {
    texts.push_back(dynamic_cast<QLabel*>(platform::WidgetOf(*d.Item(id)))->text().toStdString());
  }
  return texts;
}

struct Outcome {
  int Result = 0;
  // Starts at a value that is neither 0 nor 1, so the check in RunDialog proves that the dialog's
  // constructor itself clears it.
  uint16_t Changed = 0xFFFF;
  std::vector<std::string> NumbersShown;  // after the actions, before the end
};

// Runs the dialog on `record`, performs `actions` (the last one ends it).
Outcome RunDialog(TClockSettings& record, const std::vector<Action>& actions) {
  Outcome run;
  auto dialog = std::make_unique<TSettingsDialog>(nullptr, resources::SettingsDialogName, record,
                                                  run.Changed);
  EXPECT_EQ(run.Changed, 0);
  // Taken before the pointer is moved into ExecDialog. The actions use it while the dialog runs;
  // after ExecDialog it must not be touched, as the ownership has gone.
  platform::Dialog& d = *dialog;
  // Has to exist before ExecDialog, which does not return until the dialog has ended; the lambda
  // is called from within that modal run.
  ModalDriver user([&](QDialog&) {
    // Leaves out the last action, so that the labels are read between the user's changes and the
    // click that ends the dialog. With {look, kOk} that means look, Numbers, kOk. The list must
    // hold at least one action because of back().
    for (size_t i = 0; i + 1 < actions.size(); ++i) actions[i](d);
    run.NumbersShown = Numbers(d);
    actions.back()(d);
  });
  run.Result = platform::ExecDialog(std::move(dialog));
  return run;
}

TEST(SettingsDialog, ShowsTheDefaultsPaddedAndOkUntouchedIsNoChange) {
  TClockSettings record = Defaults();
  const TClockSettings before = record;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> steps;
  std::vector<bool> checked;
  // Only collects; the comparisons follow once the dialog has closed. It runs as an ordinary
  // action ahead of kOk.
  const Action look = [&](platform::Dialog& d) {
    for (int id = Ids::HourStart; id <= Ids::SecondWidth; ++id) {
      auto* spin = d.ItemAs<TTrackingScrollBar>(id);
      int low = 0, high = 0;
      spin->GetRange(low, high);
      ranges.push_back({low, high});
      // Line and page step go in alternately, so even places hold line steps and odd ones page
      // steps, as the loop further down reads them.
      steps.push_back(spin->LineStep());
      steps.push_back(spin->PageStep());
    }
    for (int id : {Ids::HourLine, Ids::HourTriangle, Ids::MinuteLine, Ids::MinuteTriangle,
                   Ids::SecondLine, Ids::SecondTriangle, Ids::ShowSeconds, Ids::RememberIconPos,
                   Ids::ShowClock, Ids::Autostart, Ids::KeepLog}) {
      checked.push_back(d.ItemAs<platform::CheckBox>(id)->GetCheck() == 1);
    }
  };
  const Outcome run = RunDialog(record, {look, kOk});
  EXPECT_EQ(run.NumbersShown,
            (std::vector<std::string>{"-5", "13", "01", "-5", "17", "01", "-5", "17", "01"}));
  const std::pair<int, int> radius{-17, 17}, width{1, 10};
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{radius, radius, width, radius, radius, width,
                                                      radius, radius, width}));
  // The steps are negative because the upper arrow is to raise the number: going one line up
  // subtracts -1, which turns 13 into 14.
  for (size_t i = 0; i < steps.size(); i += 2) {
    EXPECT_EQ(steps[i], -1);
    EXPECT_EQ(steps[i + 1], -10);
  }
  EXPECT_EQ(checked, (std::vector<bool>{true, false, true, false, true, false, true, false, true,
                                        false, false}));
  EXPECT_EQ(run.Result, platform::IDOK);
  EXPECT_EQ(run.Changed, 0);
  EXPECT_TRUE(SameBytes(record, before));
}

TEST(SettingsDialog, ArrowsStopAtTheBoundsAndTheNumberFollows) {
  TClockSettings record = Defaults();
  record.HourEnd.Position = 17;
  record.HourWidth.Position = 10;
  record.MinuteStart.Position = -17;
  record.SecondWidth.Position = 1;
  const TClockSettings before = record;
  // The upper arrow adds one: at 17, or 10 for a width, it changes nothing;
  // the lower arrow at -17, or 1, neither.
  Outcome run = RunDialog(record, {Upper(Ids::HourEnd), Upper(Ids::HourWidth),
                                   Lower(Ids::MinuteStart), Lower(Ids::SecondWidth), kOk});
  // The indexes follow the order of Numbers: 1 hour end, 2 hour width, 3 minute start, 8 second
  // width.
  EXPECT_EQ(run.NumbersShown[1], "17");
  EXPECT_EQ(run.NumbersShown[2], "10");
  EXPECT_EQ(run.NumbersShown[3], "-17");
  EXPECT_EQ(run.NumbersShown[8], "01");
  EXPECT_EQ(run.Changed, 0);
  EXPECT_TRUE(SameBytes(record, before));

  // Goes on with the same record, which the first run left as it was: the hour end falls from 17
  // by two clicks to 15, both starts rise from -5 to -4.
  run = RunDialog(record, {Lower(Ids::HourEnd), Lower(Ids::HourEnd), Upper(Ids::HourStart),
                           Upper(Ids::SecondStart), kOk});
  EXPECT_EQ(run.NumbersShown[0], "-4");
  EXPECT_EQ(run.NumbersShown[1], "15");
  EXPECT_EQ(run.NumbersShown[6], "-4");
  EXPECT_EQ(run.Result, platform::IDOK);
  EXPECT_EQ(run.Changed, 1);
  EXPECT_EQ(record.HourStart.Position, -4);
  EXPECT_EQ(record.HourEnd.Position, 15);
  EXPECT_EQ(record.SecondStart.Position, -4);
  EXPECT_EQ(record.HourEnd.Low, -17);  // the ranges come back as they were
  EXPECT_EQ(record.HourEnd.High, 17);
}

// One change of any kind of control is a change; each undone again is none.
TEST(SettingsDialog, EveryControlCountsAndChangedBackIsNoChange) {
  // Undo leads back to the default state. A check box or spin takes the opposite click, a radio
  // button needs its partner clicked, since a second click on itself would not release it.
  const struct {
    const char* Name;
    std::vector<Action> Change;
    std::vector<Action> Undo;
  } cases[] = {
      {"hour end spin", {Lower(Ids::HourEnd)}, {Upper(Ids::HourEnd)}},
      {"second width spin", {Upper(Ids::SecondWidth)}, {Lower(Ids::SecondWidth)}},
      {"Dreieck of the hour", {Click(Ids::HourTriangle)}, {Click(Ids::HourLine)}},
      {"Dreieck of the seconds", {Click(Ids::SecondTriangle)}, {Click(Ids::SecondLine)}},
      {"second hand Anzeigen", {Click(Ids::ShowSeconds)}, {Click(Ids::ShowSeconds)}},
      {"Symbolposition merken", {Click(Ids::RememberIconPos)}, {Click(Ids::RememberIconPos)}},
      {"Uhr im Symbol anzeigen", {Click(Ids::ShowClock)}, {Click(Ids::ShowClock)}},
      {"automatisch starten", {Click(Ids::Autostart)}, {Click(Ids::Autostart)}},
      {"Protokoll führen", {Click(Ids::KeepLog)}, {Click(Ids::KeepLog)}},
  };
  // Runs each case twice on fresh defaults, first with the change alone, then with change and
  // undo. The name serves just to tell the cases apart in a failure.
  for (const auto& c : cases) {
    TClockSettings record = Defaults();
    std::vector<Action> actions = c.Change;
    actions.push_back(kOk);
    EXPECT_EQ(RunDialog(record, actions).Changed, 1) << c.Name;
    EXPECT_FALSE(SameBytes(record, Defaults())) << c.Name;

    record = Defaults();
    actions = c.Change;
    actions.insert(actions.end(), c.Undo.begin(), c.Undo.end());
    actions.push_back(kOk);
    const Outcome run = RunDialog(record, actions);
    // The dialog must have ended with OK, otherwise an unchanged record would merely show that it
    // was cancelled.
    EXPECT_EQ(run.Result, platform::IDOK) << c.Name;
    EXPECT_EQ(run.Changed, 0) << c.Name;
    EXPECT_TRUE(SameBytes(record, Defaults())) << c.Name;
  }
}

TEST(SettingsDialog, AbbrechenAndEscapeLeaveTheRecord) {
  const Action escape = [](platform::Dialog& d) {
    QTest::keyClick(platform::WidgetOf(d), Qt::Key_Escape);
  };
  for (const Action& end : {kCancel, escape}) {
    TClockSettings record = Defaults();
    const Outcome run = RunDialog(
        record, {Lower(Ids::HourEnd), Click(Ids::MinuteTriangle), Click(Ids::ShowClock), end});
    // 13 less one click: the change did reach the dialog, so the untouched record below is the
    // work of cancelling and not of a click that missed.
    EXPECT_EQ(run.NumbersShown[1], "12");
    EXPECT_EQ(run.Result, platform::IDCANCEL);
    EXPECT_EQ(run.Changed, 0);
    EXPECT_TRUE(SameBytes(record, Defaults()));
  }
}

// A hand-edited settings file can hold a position outside the range.
TEST(SettingsDialog, PositionOutsideTheRangeShowsTheBoundAndIsNoChange) {
  TClockSettings record = Defaults();
  // 20 lies above 17 and 0 below 1, so each is pulled to its nearer bound. Changed stays 0 because
  // the comparison starts from the pulled position, not from the one in the record.
  record.HourEnd.Position = 20;
  record.MinuteWidth.Position = 0;
  const Outcome run = RunDialog(record, {kOk});
  EXPECT_EQ(run.NumbersShown[1], "17");
  EXPECT_EQ(run.NumbersShown[5], "01");
  EXPECT_EQ(run.Changed, 0);
  EXPECT_EQ(record.HourEnd.Position, 17);  // written back, though nothing is saved
  EXPECT_EQ(record.MinuteWidth.Position, 1);
}

}  // namespace
}  // namespace dialogs

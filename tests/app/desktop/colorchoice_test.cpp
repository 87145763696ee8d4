/*
 * Drives the colour commands of a clock icon window through the real colour dialog, then checks
 * what the dialog offered, which message boxes came, what reached the INI file and what was
 * painted. A ModalDriver has to exist before the command is sent, because the dialog is modal and
 * its step runs while SendMessage is still busy. The step leaves its findings in a Seen that the
 * test reads once the command has returned. The first custom colour belongs to QColorDialog as a
 * whole, not to one dialog, so it carries over from one command to the next.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/desktop/clockwindow.h"
#include "app/desktop/settings.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/home.h"
#include "support/input.h"
#include "support/modal.h"
#include "support/scripted_boxes.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// The real colour choice; only the about box of a first start is left out.
class ColorWindow : public TClockWindow {
 public:
  ColorWindow() : TClockWindow(nullptr, "Deroziri", true, "/usr/bin/deroziri") {}

 protected:
  void ExecAbout() override {}
};

// What the user met in the colour dialog.
struct Seen {
  // The current colour on opening, read before the step picks anything.
  QColor Initial;
  QColor FirstCustom;
  // Both flags start as true, so a step that never ran fails the checks that expect false.
  bool CanAddCustom = true;
  bool CustomSlotsTakeDrops = true;
};

// Looks at the colour dialog, then picks `pick` and presses OK, or cancels
// when `pick` is invalid.
testsupport::ModalDriver::Step AnswerColorDialog(Seen& seen, QColor pick) {
  // `seen` is held by reference and must outlive the driver; `pick` is copied. A failed ASSERT in
  // here leaves only this step, not the test.
  return [&seen, pick](QDialog& modal) {
    auto* dialog = qobject_cast<QColorDialog*>(&modal);
    ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
    seen.Initial = dialog->currentColor();
    seen.FirstCustom = QColorDialog::customColor(0);
    // Looked up through Qt's own translation, so the button is found whatever language is
    // installed. No such button counts as not being able to add.
    const QAbstractButton* add =
        testsupport::ButtonWithText(*dialog, QColorDialog::tr("&Add to Custom Colors"));
    seen.CanAddCustom = add && !add->isHidden();
    seen.CustomSlotsTakeDrops = false;
    for (auto* w : dialog->findChildren<QWidget*>()) {
      // The widget class is not part of Qt's public interface, so it is recognised by name;
      // comparing only the end allows a namespace in front.
      if (QByteArray(w->metaObject()->className()).endsWith("QWellArray") && w->acceptDrops()) {
        seen.CustomSlotsTakeDrops = true;
      }
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    if (!pick.isValid()) {
      buttons->button(QDialogButtonBox::Cancel)->click();
      return;
    }
    dialog->setCurrentColor(pick);
    buttons->button(QDialogButtonBox::Ok)->click();
  };
}

// Counts exact matches only: a blended edge pixel does not count. QColor built from a pixel value
// ignores its alpha, so `color` must be opaque to match.
int PixelsOf(platform::IconWindow& window, QColor color) {
  const QImage& picture = platform::Surface(window);
  int n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) n += QColor(picture.pixel(x, y)) == color;
  }
  return n;
}

// Shows the icon and lets its first exposure paint, so that later paints
// are the colour choice's own.
void ShowIcon(platform::IconWindow& window) {
  ASSERT_TRUE(window.CreateIcon());
  window.Show(platform::SW_MINIMIZE);
  testsupport::ProcessPosted();
}

class ColorChoice : public ::testing::Test {
 protected:
  void SetUp() override { ShowIcon(window); }
  std::string Ini() const { return home.Config() + "deroziri.INI"; }

  // The order matters: home and clock are built before the window and outlive it, so the window
  // never runs without them.
  testsupport::Home home;
  platform::ScopedTestClock clock{2026, 12, 21, 10, 0, 30};
  ColorWindow window;
};

TEST_F(ColorChoice, BackgroundOffersTheDesktopColourOrReportsAFaultyEntry) {
  // The rows run in order on one window, and a row without a usable colour expects what the row
  // before left. In the seventh, 300 - 256 gives 44 and $10 is hexadecimal for 16; -1 keeps 255 in
  // its low 8 bits. 70000 is above 65535, so the last row still finds 255, 0, 0.
  struct Case {
    const char* Entry;  // nullptr: no such key
    bool Reported;
    QColor FirstCustom;  // invalid: whatever it was
  } cases[] = {
      {nullptr, false, QColor()},
      {"0 128 128", false, QColor(0, 128, 128)},
      {"", false, QColor(0, 128, 128)},      // says nothing, keeps the last one
      {"0 128", true, QColor(0, 128, 128)},  // stays as it was
      {"0 128 x", true, QColor(0, 128, 128)},
      {"0 128 128 0", true, QColor(0, 128, 128)},
      {"  300   0 $10 ", false, QColor(44, 0, 16)},  // low 8 bits; blanks only separate
      {"-1 0 0", false, QColor(255, 0, 0)},
      {"70000 0 0", true, QColor(255, 0, 0)},  // not a 16-bit number
  };
  for (const auto& c : cases) {
    // The row without a key works only as the first one, since later rows leave their entry in
    // place.
    if (c.Entry) {
      ASSERT_TRUE(platform::WriteProfileString("COLORS", "BACKGROUND", c.Entry));
    }
    testsupport::ScriptedMessageBoxes boxes;
    bool dialogOpenAtBox = false;
    // The pointer becomes a bool: true if some modal widget was already open when the box came.
    boxes.OnShow = [&](const auto&) { dialogOpenAtBox = QApplication::activeModalWidget(); };
    Seen seen;
    {
      testsupport::ModalDriver user(AnswerColorDialog(seen, {}));
      window.SendMessage(platform::WM_SYSCOMMAND, CM_BACKGROUNDCOLOR);
    }
    const std::string entry = c.Entry ? c.Entry : "(none)";
    // Nothing is expected of the first row, as an earlier test in the same process may have filled
    // the slot.
    if (c.FirstCustom.isValid()) {
      EXPECT_EQ(seen.FirstCustom, c.FirstCustom) << entry;
    }
    // The desktop colour is only offered as a custom colour; the dialog still starts with the
    // background's present one.
    EXPECT_EQ(seen.Initial, QColor(127, 127, 127)) << entry;
    ASSERT_EQ(boxes.Boxes.size(), c.Reported ? 1u : 0u) << entry;
    if (c.Reported) {
      EXPECT_EQ(boxes.Boxes[0].Text,
                "In der Datei WIN.INI ist der Eintrag für Background in der Rubrik [Colors] "
                "fehlerhaft !"_cp);
      EXPECT_EQ(boxes.Boxes[0].Caption, "Deroziri - Fehlerinformation");
      EXPECT_EQ(boxes.Boxes[0].Style, platform::MB_ICONERROR);
      EXPECT_EQ(boxes.Boxes[0].Owner, &window);
      EXPECT_FALSE(dialogOpenAtBox) << "the message comes before the dialog";
    }
  }
  EXPECT_FALSE(platform::FileExists(Ini()));  // cancelled every time
}

TEST_F(ColorChoice, HandCommandsOfferNoDesktopColourAndNoWayToDefineCustomColours) {
  Seen background;
  ASSERT_TRUE(platform::WriteProfileString("COLORS", "BACKGROUND", "1 2 3"));
  {
    testsupport::ModalDriver user(AnswerColorDialog(background, {}));
    window.SendMessage(platform::WM_SYSCOMMAND, CM_BACKGROUNDCOLOR);
  }
  ASSERT_EQ(background.FirstCustom, QColor(1, 2, 3));
  // Made faulty only now, after the background command has taken 1, 2, 3: a hand command that read
  // the entry would bring a box or change the slot.
  ASSERT_TRUE(platform::WriteProfileString("COLORS", "BACKGROUND", "4 5"));
  testsupport::ScriptedMessageBoxes boxes;
  const struct {
    unsigned Id;
    QColor Initial;
  } hands[] = {{CM_HOURCOLOR, QColor(255, 0, 0)},
               {CM_MINUTECOLOR, QColor(0, 255, 0)},
               {CM_SECONDCOLOR, QColor(0, 0, 255)}};
  for (const auto& hand : hands) {
    Seen seen;
    {
      testsupport::ModalDriver user(AnswerColorDialog(seen, {}));
      window.SendMessage(platform::WM_SYSCOMMAND, hand.Id);
    }
    EXPECT_EQ(seen.Initial, hand.Initial) << hand.Id;
    EXPECT_EQ(seen.FirstCustom, QColor(1, 2, 3)) << hand.Id;  // the last background command's
    EXPECT_FALSE(seen.CanAddCustom);
    EXPECT_FALSE(seen.CustomSlotsTakeDrops);
  }
  EXPECT_TRUE(boxes.Boxes.empty());  // WIN.INI is read for the background only
}

TEST_F(ColorChoice, SameColourAgainOrCancelChangesNothing) {
  // Kept by value, so that later paints cannot change the numbers compared against.
  const iconclock::TPaintCounts before = window.Clock().PaintCounts();
  const std::vector<QColor> picks = {QColor(255, 0, 0), QColor()};  // OK on the same; Cancel
  for (const QColor& pick : picks) {
    Seen seen;
    testsupport::ModalDriver user(AnswerColorDialog(seen, pick));
    window.SendMessage(platform::WM_SYSCOMMAND, CM_HOURCOLOR);
  }
  {  // a new colour, then Cancel
    testsupport::ModalDriver user([](QDialog& modal) {
      // The dialog's colour really differs when it is rejected; a plain Cancel would not show that
      // the changed colour is dropped.
      static_cast<QColorDialog&>(modal).setCurrentColor(QColor(1, 2, 3));
      modal.reject();
    });
    window.SendMessage(platform::WM_SYSCOMMAND, CM_HOURCOLOR);
  }
  const auto& entry = window.ColorTable().Entries[iconclock::HourColor];
  EXPECT_EQ(QColor(entry.Red, entry.Green, entry.Blue), QColor(255, 0, 0));
  EXPECT_FALSE(platform::FileExists(Ini()));
  EXPECT_EQ(window.Clock().PaintCounts().Backgrounds, before.Backgrounds);
}

TEST_F(ColorChoice, NewMinuteColourRewritesAllFourSectionsAndRepaintsFromScratch) {
  // Only some colour keys in the file: the save writes all twelve.
  testsupport::WriteFileBytes(Ini(), "[Allgemeines]\nProtokoll=Nein\n[Hintergrund]\nRot=10\n");
  // A second window, created after the file was written, so that it starts with Rot=10; the
  // fixture's window was built before the file existed.
  ColorWindow loaded;
  ShowIcon(loaded);
  const QColor chosen(12, 34, 56);
  // The colour must be absent at first, or finding it afterwards would prove nothing.
  EXPECT_EQ(PixelsOf(loaded, chosen), 0);
  const iconclock::TPaintCounts before = loaded.Clock().PaintCounts();
  Seen seen;
  {
    testsupport::ModalDriver user(AnswerColorDialog(seen, chosen));
    loaded.SendMessage(platform::WM_SYSCOMMAND, CM_MINUTECOLOR);
  }
  EXPECT_EQ(seen.Initial, QColor(0, 255, 0));

  const struct {
    const char* Section;
    const char* Red;
    const char* Green;
    const char* Blue;
  } expected[] = {{"Stundenzeiger", "255", "0", "0"},
                  {"Minutenzeiger", "12", "34", "56"},
                  {"Sekundenzeiger", "0", "0", "255"},
                  {"Hintergrund", "10", "127", "127"}};
  for (const auto& e : expected) {
    const auto value = [&](const char* key) {
      // The default "-" tells a missing key from every number. Hintergrund shows it: only Rot=10
      // was in the file, yet Grün and Blau must now be there as 127.
      return platform::GetPrivateProfileString(e.Section, key, "-", 127, "deroziri.INI");
    };
    EXPECT_EQ(value("Rot"), e.Red) << e.Section;
    EXPECT_EQ(value("Grün"_cp), e.Green) << e.Section;
    EXPECT_EQ(value("Blau"), e.Blue) << e.Section;
  }
  // A section that holds no colours has to survive the save.
  EXPECT_EQ(platform::GetPrivateProfileString("Allgemeines", "Protokoll", "", 80, "deroziri.INI"),
            "Nein");

  // Both cached stages rebuilt at once, with the new minute hand in the icon.
  const iconclock::TPaintCounts& after = loaded.Clock().PaintCounts();
  // No events are processed between the command and these counts, so the repaint has to happen
  // before SendMessage returns. Exactly one more of each also rules out painting twice.
  EXPECT_EQ(after.Backgrounds, before.Backgrounds + 1);
  EXPECT_EQ(after.HourHands, before.HourHands + 1);
  EXPECT_EQ(after.MinuteHands, before.MinuteHands + 1);
  EXPECT_GT(PixelsOf(loaded, chosen), 0);
  // No pixel of the old green may remain, which painting over the old picture could leave behind.
  EXPECT_EQ(PixelsOf(loaded, QColor(0, 255, 0)), 0);
}

}  // namespace
}  // namespace app

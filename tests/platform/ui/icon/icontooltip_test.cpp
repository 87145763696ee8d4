#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QToolTip>
#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

// An icon whose tooltip text comes from the test; counts how often it is asked.
class TipWindow : public IconWindow {
 public:
  TipWindow() : IconWindow(nullptr, "Tip") {
    Bind(WM_ICONTOOLTIP, [this](Message& msg) {
      ++Asked;
      *reinterpret_cast<std::string*>(msg.LParam) = Text;
    });
  }
  std::string Text;
  int Asked = 0;
};

// Qt takes a tooltip down a moment after it is told to.
bool ToolTipGone() {
  QDeadlineTimer deadline(5000);
  while (QToolTip::isVisible() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return !QToolTip::isVisible();
}

void Hover(QWidget* icon) {
  QHelpEvent event(QEvent::ToolTip, QPoint(18, 18), icon->mapToGlobal(QPoint(18, 18)));
  QApplication::sendEvent(icon, &event);
}

TEST(IconToolTip, AskedOnHoverOnlyAndShownAsPlainText) {
  TipWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_MINIMIZE);
  auto* icon = static_cast<IconWidget*>(WidgetOf(window));
  // Ticks and repaints do not ask for it.
  for (int i = 0; i < 100; ++i) {
    window.SendMessage(WM_TIMER, 1);
    InvalidateRect(window, true);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Asked, 0);

  window.Text = "Sonntag, 20. Dezember 2026  10:25 Uhr\n<b>Pause</b> & Müll"_cp;
  Hover(icon);
  EXPECT_EQ(window.Asked, 1);
  EXPECT_EQ(icon->ShownToolTip(), QString::fromUtf8("Sonntag, 20. Dezember 2026  10:25 Uhr\n"
                                                    "<b>Pause</b> & Müll"));
  EXPECT_TRUE(QToolTip::isVisible());
  // Markup in a description stays text; the double blank and the line break stay.
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("<p style=\"white-space:pre\">Sonntag, 20. "
                                                "Dezember 2026  10:25 Uhr<br>&lt;b&gt;Pause&lt;/"
                                                "b&gt; &amp; Müll</p>"));

  // No text, no tooltip.
  window.Text.clear();
  Hover(icon);
  EXPECT_EQ(window.Asked, 2);
  EXPECT_TRUE(ToolTipGone());
}

TEST(IconToolTip, AWindowThatDoesNotAnswerShowsNone) {
  IconWindow window(nullptr, "Plain");
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_MINIMIZE);
  Hover(WidgetOf(window));
  EXPECT_TRUE(ToolTipGone());
}

}  // namespace
}  // namespace platform

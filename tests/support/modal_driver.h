#pragma once

// Drives modal dialogs from a timer, as a user at the screen would: each new
// modal widget that opens is handed to the next step. A test fails instead of
// hanging: a dialog still open after the last step, or a step whose dialog
// never opens within the deadline, is reported and closed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace testsupport {

class ModalDriver {
 public:
  using Step = std::function<void(QDialog& dialog)>;

  explicit ModalDriver(std::deque<Step> steps, int deadlineMs = 10000)
      : steps_(std::move(steps)), deadlineMs_(deadlineMs) {
    clock_.start();
    // Queued: a timer's slot is not called again while it runs, but a posted
    // call is, so a step that waits (or opens a box) can be followed by the
    // step for the dialog that opens inside it.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QMetaObject::invokeMethod(
          &timer_, [this] { Poll(); }, Qt::QueuedConnection);
    });
    timer_.start(5);
  }
  explicit ModalDriver(Step step, int deadlineMs = 10000)
      : ModalDriver(std::deque<Step>{std::move(step)}, deadlineMs) {}
  ~ModalDriver() {
    if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " dialog step(s) never ran";
  }

  int StepsRun() const { return run_; }

 private:
  void Poll() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal && modal != last_ && !steps_.empty()) {
      // One step per dialog; a step that leaves its dialog open ends it.
      last_ = modal;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      ++run_;
      clock_.restart();
      // The user works in the dialog: it is the active window, so focus
      // moves and their notifications happen as on the desktop.
      if (!modal->isActiveWindow()) {
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal, 2000)) << "the dialog never became active";
      }
      step(*modal);
      if (QPointer<QDialog> still = modal;
          still && still->isVisible() && QApplication::activeModalWidget() == still) {
        ADD_FAILURE() << "the dialog is still open after its step";
        still->done(QDialog::Rejected);
      }
      return;
    }
    if (clock_.elapsed() > deadlineMs_) {
      clock_.restart();
      if (modal) {
        ADD_FAILURE() << "a dialog without a step stayed open";
        modal->done(QDialog::Rejected);
      }
    }
  }

  std::deque<Step> steps_;
  int deadlineMs_;
  int run_ = 0;
  QPointer<QDialog> last_;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace testsupport

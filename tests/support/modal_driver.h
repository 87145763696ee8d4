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
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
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

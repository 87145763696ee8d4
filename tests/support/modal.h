#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// Processes events until `done` holds or the time is up; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Drives a chain of modal dialogs as a user at the screen would, nested in
// each other or one after the other: each dialog that opens and was never
// driven gets the next step, so an outer dialog that is the active one again
// after a nested one closed is not taken for a new one. A dialog that opens
// inside a step (its loop runs inside the step) is driven too. A test fails
// instead of hanging: a step whose dialog does not come within the deadline,
// a dialog still open a moment after its step and a dialog that no step
// takes are reported and closed.
class ModalDriver {
 public:
  using Step = std::function<void(QDialog& dialog)>;

  explicit ModalDriver(std::deque<Step> steps, int deadlineMs = 30000) : deadlineMs_(deadlineMs) {
    for (Step& step : steps) steps_.push_back({QString(), std::move(step)});
    Start();
  }
  explicit ModalDriver(Step step, int deadlineMs = 30000)
      : ModalDriver(std::deque<Step>{std::move(step)}, deadlineMs) {}
  // Each step only for a dialog of that caption; others are left alone.
  explicit ModalDriver(std::deque<std::pair<QString, Step>> steps, int deadlineMs = 30000)
      : steps_(std::move(steps)), deadlineMs_(deadlineMs) {
    Start();
  }
  ~ModalDriver() {
    if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " dialog step(s) never ran";
  }
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  int StepsRun() const { return run_; }

 private:
  void Start() {
    sinceStep_.start();
    // Queued: a timer's slot is not called again while it runs, but a posted
    // call is, so the dialog that opens inside a step is driven as well.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QMetaObject::invokeMethod(
          &timer_, [this] { Poll(); }, Qt::QueuedConnection);
    });
    timer_.start(5);
  }

  bool Driven(const QDialog* dialog) const {
    for (const auto& seen : driven_)
      if (seen == dialog) return true;
    return false;
  }

  static void Close(QDialog* dialog) {
    dialog->reject();
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  }

  void Poll() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal && Driven(modal)) modal = nullptr;  // its step runs, or has closed it
    if (modal && !failed_ && !steps_.empty() &&
        (steps_.front().first.isEmpty() || modal->windowTitle() == steps_.front().first)) {
      Run(*modal);
      return;
    }
    if (modal != unclaimed_) {
      unclaimed_ = modal;
      sinceUnclaimed_.start();
    }
    if (!failed_ && !steps_.empty() && sinceStep_.elapsed() > deadlineMs_) {
      ADD_FAILURE() << "the dialog of a step did not come within " << deadlineMs_
                    << " ms; open: " << (modal ? modal->windowTitle().toStdString() : "none");
      Fail();
    }
    if (!modal) return;
    if (!failed_ && sinceUnclaimed_.elapsed() > deadlineMs_) {
      ADD_FAILURE() << "a dialog without a step stayed open: "
                    << modal->windowTitle().toStdString();
      Fail();
    }
    // After a failure every dialog is closed at once: those that follow would wait forever.
    if (failed_) Close(modal);
  }

  void Run(QDialog& modal) {
    driven_.emplace_back(&modal);
    Step step = std::move(steps_.front().second);
    steps_.pop_front();
    ++run_;
    sinceStep_.restart();
    // The user works in the dialog: it is the active window, so focus moves
    // and their notifications happen as on the desktop.
    if (!modal.isActiveWindow()) {
      modal.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&modal, 2000)) << "the dialog never became active";
    }
    QPointer<QDialog> shown(&modal);
    step(modal);
    // A button pressed by its letter clicks a moment later.
    WaitUntil([&] { return !shown || !shown->isVisible(); }, 1000);
    if (shown && shown->isVisible()) {
      ADD_FAILURE() << "a dialog is still open after its step: "
                    << shown->windowTitle().toStdString();
      Close(shown);
    }
  }

  void Fail() {
    failed_ = true;
    steps_.clear();
  }

  std::deque<std::pair<QString, Step>> steps_;
  int deadlineMs_;
  int run_ = 0;
  bool failed_ = false;
  std::vector<QPointer<QDialog>> driven_;
  QPointer<QDialog> unclaimed_;
  QElapsedTimer sinceStep_;
  QElapsedTimer sinceUnclaimed_;
  QTimer timer_;
};

}  // namespace testsupport

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// Processes events until `done` holds or the time is up; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace testsupport

namespace testsupport {

// Drives a chain of dialogs, nested in each other or one after the other:
// each dialog that opens and has not been driven yet gets the next step. The
// watch for the next dialog starts before a step runs, so a dialog that the
// step opens (and whose loop runs inside the step) is driven too. A step
// whose dialog does not come within the deadline fails the test, and a
// dialog still open after its step is failed and closed, so nothing hangs.
class DialogSteps {
 public:
  using Step = std::function<void(QDialog& dialog)>;

  explicit DialogSteps(std::deque<Step> steps, int deadlineMs = 30000) : deadlineMs_(deadlineMs) {
    for (Step& step : steps) steps_.push_back({QString(), std::move(step)});
    Watch();
    Arm();
  }
  // Each step only for a dialog of that caption; others are left alone.
  explicit DialogSteps(std::deque<std::pair<QString, Step>> steps, int deadlineMs = 30000)
      : steps_(std::move(steps)), deadlineMs_(deadlineMs) {
    Watch();
    Arm();
  }
  ~DialogSteps() {
    if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " dialog step(s) never ran";
  }
  DialogSteps(const DialogSteps&) = delete;
  DialogSteps& operator=(const DialogSteps&) = delete;

 private:
  bool Driven(const QDialog* dialog) const {
    for (const auto& seen : driven_)
      if (seen == dialog) return true;
    return false;
  }

  void Arm() {
    if (steps_.empty()) return;
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(t, &QTimer::timeout, [this, t, started] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal && !Driven(modal) &&
          (steps_.front().first.isEmpty() || modal->windowTitle() == steps_.front().first)) {
        t->stop();
        driven_.emplace_back(modal);
        Step step = std::move(steps_.front().second);
        steps_.pop_front();
        Arm();
        QPointer<QDialog> shown(modal);
        step(*modal);
        if (shown && shown->isVisible()) {
          ADD_FAILURE() << "a dialog is still open after its step";
          shown->reject();
        }
      } else if (started->elapsed() > deadlineMs_) {
        t->stop();
        ADD_FAILURE() << "the dialog of a step did not come within " << deadlineMs_
                      << " ms; open: " << (modal ? modal->windowTitle().toStdString() : "none");
        steps_.clear();
        failed_ = true;  // from now on every dialog is closed
      }
    });
    t->start(5);
    timers_.push_back(std::move(timer));
  }

  // A dialog that no step takes and that stays open is failed and closed, at
  // once after a failure (the dialogs that follow would wait forever).
  void Watch() {
    auto watchedSince = std::make_shared<QElapsedTimer>();
    QObject::connect(&watch_, &QTimer::timeout, [this, watchedSince] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!modal || Driven(modal)) {
        watched_ = nullptr;
        return;
      }
      if (modal != watched_) {
        watched_ = modal;
        watchedSince->start();
        if (!failed_) return;
      }
      if (failed_ || watchedSince->elapsed() > deadlineMs_) {
        if (!failed_)
          ADD_FAILURE() << "a dialog without a step stayed open: "
                        << modal->windowTitle().toStdString();
        failed_ = true;
        steps_.clear();
        modal->reject();
      }
    });
    watch_.start(20);
  }

  std::deque<std::pair<QString, Step>> steps_;
  bool failed_ = false;
  QTimer watch_;
  QPointer<QDialog> watched_;
  int deadlineMs_;
  std::vector<QPointer<QDialog>> driven_;
  std::vector<std::unique_ptr<QTimer>> timers_;
};

}  // namespace testsupport

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace testsupport {

// Acts as the user on the modal dialogs that open while it lives: each new
// modal widget gets the next step, which looks at it and closes it. A modal
// widget without a step, or one still open after the deadline, is rejected
// and fails the test, so that a test fails instead of hanging.
class ModalDriver {
 public:
  using Step = std::function<void(QWidget*)>;

  explicit ModalDriver(std::deque<Step> steps, int deadlineMs = 20000)
      : steps_(std::move(steps)), deadlineMs_(deadlineMs) {
    clock_.start();
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }
  ~ModalDriver() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog(s) never opened"; }
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  int Answered() const { return answered_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (clock_.elapsed() > deadlineMs_) {
      ADD_FAILURE() << "a modal dialog was still open at the deadline";
      Close(modal);
      return;
    }
    if (modal == current_) return;  // the step left it open; the deadline decides
    current_ = modal;
    if (steps_.empty()) {
      ADD_FAILURE() << "an unexpected modal dialog: " << modal->windowTitle().toStdString();
      Close(modal);
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    ++answered_;
    step(modal);
  }

  static void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  std::deque<Step> steps_;
  int deadlineMs_;
  int answered_ = 0;
  QElapsedTimer clock_;
  QTimer poll_;
  QPointer<QWidget> current_;
};

}  // namespace testsupport

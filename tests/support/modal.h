#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

// Runs `act` once on the next modal widget that is not `previous`, from a
// timer, so a test can drive a dialog that runs its own loop. A dialog that
// does not come within the deadline, or stays open for longer, fails the test
// and is closed instead of hanging it.
inline void WhenModal(std::function<void(QWidget*)> act, const QWidget* previous = nullptr,
                      int deadlineMs = 10000) {
  auto* timer = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != previous) {
      timer->stop();
      timer->deleteLater();
      QPointer<QWidget> shown(modal);
      act(modal);
      QTimer::singleShot(deadlineMs, [shown, deadlineMs] {
        if (!shown || !shown->isVisible()) return;
        ADD_FAILURE() << "a dialog stayed open for " << deadlineMs << " ms";
        shown->close();
      });
      return;
    }
    if (started->elapsed() > deadlineMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal dialog within " << deadlineMs << " ms";
      if (modal) modal->close();
    }
  });
  timer->start(10);
}

// Processes events until `done` holds or the time is up; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace testsupport

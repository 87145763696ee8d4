// The XCB floor's drawing, timed by Qt's event loop instead of its own: what
// Qt's loop alone adds to a wake-up a second. With "gui" the loop is a
// QGuiApplication's on the xcb platform (its event thread included); with
// "widgets" a QApplication's, as in the program; without, a
// QCoreApplication's. scripts/cost.sh runs all three.
//   qt_loop_clock [x y] [gui|widgets]
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/xcb_hands.h"

int main(int argc, char** argv) {
  const char* kind = argc > 3 ? argv[3] : "";
  qputenv("QT_NO_GLIB", "1");  // Qt's own loop, as in the program
  std::unique_ptr<QCoreApplication> app;
  if (std::strcmp(kind, "widgets") == 0)
    app = std::make_unique<QApplication>(argc, argv);
  else if (std::strcmp(kind, "gui") == 0)
    app = std::make_unique<QGuiApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  XcbHands hands;
  if (!OpenXcbHands(&hands, argc > 2 ? std::atoi(argv[1]) : 0, argc > 2 ? std::atoi(argv[2]) : 0))
    return 1;
  QSocketNotifier events(xcb_get_file_descriptor(hands.connection), QSocketNotifier::Read);
  QObject::connect(&events, &QSocketNotifier::activated, [&] {
    if (!AnswerXcbEvents(&hands)) QCoreApplication::quit();
  });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { DrawXcbHands(&hands); });
  tick.start(1000);
  return app->exec();
}

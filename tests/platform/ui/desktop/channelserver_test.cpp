#include "platform/ui/desktop/channelserver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/channel.h"
#include "support/temp_dir.h"

namespace {

// How often a loop woke while it ran for `milliseconds`.
int WakeUpsWhileRunning(int milliseconds) {
  QEventLoop loop;
  int wakeUps = 0;
  const QMetaObject::Connection counting = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(counting);
  return wakeUps;
}

int ConnectSilently(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Runs the loop until the server has closed `fd` (the read sees its end).
bool ClosedByTheServerWithin(int fd, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    pollfd p{fd, POLLIN, 0};
    char byte;
    if (poll(&p, 1, 0) == 1 && read(fd, &byte, 1) == 0) return true;
  }
  return false;
}

TEST(ChannelServer, IdleItNeverWakesTheLoopAndItStillClosesSilentConnectionsAndAnswers) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.sock");
  platform::ChannelServer server(path, [](const std::string& request) {
    std::string reply = request;
    for (char& c : reply) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return reply;
  });
  ASSERT_TRUE(server.Listening());

  // What the start left to do is done first. Then only the start and the end
  // of a run wake a loop that has nothing to serve.
  QCoreApplication::processEvents();
  EXPECT_LE(WakeUpsWhileRunning(3300), 2);

  // A connection that sends nothing is closed after its few seconds.
  const int silent = ConnectSilently(path);
  ASSERT_GE(silent, 0);
  QElapsedTimer held;
  held.start();
  EXPECT_TRUE(ClosedByTheServerWithin(silent, 8000));
  EXPECT_GE(held.elapsed(), 2500);
  close(silent);

  // Idle again, and a later request is answered as the first would be.
  EXPECT_LE(WakeUpsWhileRunning(3300), 2);
  std::atomic<bool> done = false;
  std::string reply;
  platform::ExchangeResult result = platform::ExchangeResult::NoListener;
  std::thread client([&] {
    result = platform::Exchange(path, "neu", 5000, reply);
    done = true;
  });
  QDeadlineTimer deadline(8000);
  while (!done && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  client.join();
  EXPECT_EQ(result, platform::ExchangeResult::Answered);
  EXPECT_EQ(reply, "NEU");
}

}  // namespace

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
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// "neu" sent from a thread while this one runs the loop that serves it.
platform::ExchangeResult ExchangeWhileServing(const std::string& path, int timeoutMs,
                                              std::string& reply) {
  std::atomic<bool> done = false;
  platform::ExchangeResult result = platform::ExchangeResult::NoListener;
  std::thread client([&] {
    result = platform::Exchange(path, "neu", timeoutMs, reply);
    done = true;
  });
  QDeadlineTimer deadline(timeoutMs + 15000);
  while (!done && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  client.join();
  return result;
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
  std::string reply;
  const platform::ExchangeResult result = ExchangeWhileServing(path, 5000, reply);
  EXPECT_EQ(result, platform::ExchangeResult::Answered);
  EXPECT_EQ(reply, "NEU");
}

// The work takes longer than the sender would wait for it to be taken: once
// the sender gave its word it waits, so what it reports is what was done.
TEST(ChannelServer, WhatTheSenderReportsIsWhatWasDone) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.sock");
  int runs = 0;
  platform::ChannelServer server(path, [&runs](const std::string&) {
    ++runs;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    return std::string("erledigt");
  });
  ASSERT_TRUE(server.Listening());
  std::string reply;
  const platform::ExchangeResult result = ExchangeWhileServing(path, 2000, reply);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(result, platform::ExchangeResult::Answered);
  EXPECT_EQ(reply, "erledigt");
}

// A client that sends a request, gives its word and then never reads: the
// reply waits for it in the background, the loop goes on.
TEST(ChannelServer, AReplyNobodyReadsDoesNotHoldTheLoop) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.sock");
  platform::ChannelServer server(path,
                                 [](const std::string&) { return std::string(4 << 20, 'r'); });
  ASSERT_TRUE(server.Listening());
  std::vector<int> stuck;
  for (int i = 0; i < 3; ++i) {
    const int fd = ConnectSilently(path);
    ASSERT_GE(fd, 0);
    std::string request;
    const auto until = static_cast<uint64_t>(platform::ChannelClockMs() + 60000);
    for (int shift = 0; shift < 64; shift += 8)
      request += static_cast<char>((until >> shift) & 0xFF);
    request += "neu";
    const std::string framed = platform::FrameMessage(request);
    ASSERT_EQ(write(fd, framed.data(), framed.size()), static_cast<ssize_t>(framed.size()));
    stuck.push_back(fd);
  }
  // Each is taken (an empty message) and gets its word; then nobody reads.
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longestGap = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, clock.elapsed() - last);
    last = clock.elapsed();
  });
  ticks.start(50);
  std::vector<bool> worded(stuck.size(), false);
  QDeadlineTimer deadline(4000);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (std::size_t i = 0; i < stuck.size(); ++i) {
      pollfd p{stuck[i], POLLIN, 0};
      char header[8];
      if (worded[i] || poll(&p, 1, 0) != 1) continue;
      worded[i] = true;
      if (read(stuck[i], header, sizeof header) == 8 && header[4] == 0 && header[5] == 0) {
        const std::string word = platform::FrameMessage({});
        ASSERT_EQ(write(stuck[i], word.data(), word.size()), 8);
      }
    }
  }
  EXPECT_LT(longestGap, 1500) << "the loop stood still while replies waited";
  // And the server still answers.
  std::string reply;
  const platform::ExchangeResult result = ExchangeWhileServing(path, 5000, reply);
  EXPECT_EQ(result, platform::ExchangeResult::Answered);
  EXPECT_EQ(reply.size(), 4u << 20);
  for (int fd : stuck) close(fd);
}

}  // namespace

#include "platform/ui/desktop/channelserver.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <list>

#include "platform/core/channel.h"

namespace platform {
namespace {

constexpr int kMaxConnections = 8;
constexpr qint64 kRequestTimeoutMs = 3000;
constexpr int kSweepPeriodMs = 1000;
constexpr int kReplyTimeoutMs = 2000;

}  // namespace

struct ChannelServer::Impl {
  struct Connection {
    int Fd;
    std::unique_ptr<QSocketNotifier> Notifier;
    MessageReader Reader;
    QElapsedTimer Age;
  };

  Impl(const std::string& path, Handler h) : listener(path), handler(std::move(h)) {
    if (!listener.Listening()) return;
    accepting = std::make_unique<QSocketNotifier>(listener.Fd(), QSocketNotifier::Read);
    QObject::connect(accepting.get(), &QSocketNotifier::activated, [this] { AcceptWaiting(); });
    QObject::connect(&sweep, &QTimer::timeout, [this] { DropStale(); });
  }

  ~Impl() {
    for (Connection& c : connections) {
      c.Notifier.reset();
      close(c.Fd);
    }
  }

  void AcceptWaiting() {
    while (static_cast<int>(connections.size()) < kMaxConnections) {
      const int fd = listener.Accept();
      if (fd < 0) break;
      Connection& c = connections.emplace_back();
      c.Fd = fd;
      c.Age.start();
      c.Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      auto it = std::prev(connections.end());
      QObject::connect(c.Notifier.get(), &QSocketNotifier::activated, [this, it] { Serve(it); });
    }
    // The sweep runs only while there is something to sweep: an idle program
    // wakes once a second for its clock and for nothing else.
    if (!connections.empty() && !sweep.isActive()) sweep.start(kSweepPeriodMs);
    // Full: the rest wait in the backlog until a connection ends.
    accepting->setEnabled(static_cast<int>(connections.size()) < kMaxConnections);
  }

  void Serve(std::list<Connection>::iterator it) {
    Connection& c = *it;
    const bool open = ReadAvailable(c.Fd, c.Reader);
    if (c.Reader.Current() == MessageReader::State::Done) {
      c.Notifier->setEnabled(false);
      if (const auto request = RequestStillAwaited(c.Reader.Payload()))
        SendMessage(c.Fd, handler(*request), kReplyTimeoutMs);
      Drop(it);
    } else if (!open) {
      Drop(it);
    }
  }

  void Drop(std::list<Connection>::iterator it) {
    it->Notifier->setEnabled(false);
    // The notifier may be the one whose signal is being delivered.
    it->Notifier.release()->deleteLater();
    close(it->Fd);
    connections.erase(it);
    if (connections.empty()) sweep.stop();
    if (accepting) accepting->setEnabled(true);
  }

  void DropStale() {
    for (auto it = connections.begin(); it != connections.end();) {
      auto next = std::next(it);
      if (it->Age.elapsed() > kRequestTimeoutMs && it->Notifier->isEnabled()) Drop(it);
      it = next;
    }
  }

  ChannelListener listener;
  Handler handler;
  std::unique_ptr<QSocketNotifier> accepting;
  std::list<Connection> connections;
  QTimer sweep;
};

ChannelServer::ChannelServer(const std::string& path, Handler handler)
    : impl_(std::make_unique<Impl>(path, std::move(handler))) {}

ChannelServer::~ChannelServer() = default;

bool ChannelServer::Listening() const { return impl_->listener.Listening(); }

}  // namespace platform

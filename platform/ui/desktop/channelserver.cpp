#include "platform/ui/desktop/channelserver.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <list>
#include <utility>

#include "platform/core/channel.h"

namespace platform {
namespace {

// Enough for many terminals at once to be taken at once: the work waits,
// they do not, each with its deadline.
constexpr int kMaxConnections = 64;
// A step of the exchange that the other end does not take within this is
// given up: a request not whole, the word not given, a reply not read.
constexpr qint64 kStepTimeoutMs = 3000;
constexpr int kSweepPeriodMs = 1000;

}  // namespace

struct ChannelServer::Impl {
  // Where a connection stands in the exchange (platform/core/channel.h).
  enum class Step { Request, Word, Reply };
  struct Connection {
    int Fd;
    Step At = Step::Request;
    std::unique_ptr<QSocketNotifier> Reading, Writing;
    MessageReader Reader;
    std::string Request, Outgoing;
    QElapsedTimer Age;
    bool Working = false;  // given the word: its work waits or runs
  };
  using Place = std::list<Connection>::iterator;

  Impl(const std::string& path, Handler h) : listener(path), handler(std::move(h)) {
    if (!listener.Listening()) return;
    accepting = std::make_unique<QSocketNotifier>(listener.Fd(), QSocketNotifier::Read);
    QObject::connect(accepting.get(), &QSocketNotifier::activated, [this] { AcceptWaiting(); });
    QObject::connect(&sweep, &QTimer::timeout, [this] { DropStale(); });
    work.setSingleShot(true);
    QObject::connect(&work, &QTimer::timeout, [this] { WorkOne(); });
  }

  ~Impl() {
    for (Connection& c : connections) {
      c.Reading.reset();
      c.Writing.reset();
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
      c.Reading = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      c.Writing = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
      c.Writing->setEnabled(false);
      auto it = std::prev(connections.end());
      QObject::connect(c.Reading.get(), &QSocketNotifier::activated, [this, it] { Read(it); });
      QObject::connect(c.Writing.get(), &QSocketNotifier::activated, [this, it] { Write(it); });
    }
    // The sweep runs only while there is something to sweep: an idle program
    // wakes once a second for its clock and for nothing else.
    if (!connections.empty() && !sweep.isActive()) sweep.start(kSweepPeriodMs);
    // Full: the rest wait in the backlog until a connection ends.
    accepting->setEnabled(static_cast<int>(connections.size()) < kMaxConnections);
  }

  // Returns false when the connection was dropped.
  bool Read(Place it) {
    Connection& c = *it;
    const bool open = ReadAvailable(c.Fd, c.Reader);
    if (c.Reader.Current() != MessageReader::State::Done) {
      if (!open) Drop(it);
      return open;
    }
    if (c.At == Step::Request) {
      const auto request = RequestStillAwaited(c.Reader.Payload());
      if (!request) {
        Drop(it);
        return false;
      }
      c.Request = *request;
      c.Reader = MessageReader();
      c.At = Step::Word;
      c.Age.restart();
      return Send(it, FrameMessage({}));
    }
    if (c.At == Step::Word && c.Reader.Payload().empty()) {
      // The sender waits for the reply now, however long the work takes.
      // One piece of work per turn of the loop: between them, the senders
      // that wait to be taken are taken.
      c.Reading->setEnabled(false);
      c.At = Step::Reply;
      c.Working = true;
      worded.push_back(it);
      if (!work.isActive()) work.start(0);
      return true;
    }
    Drop(it);
    return false;
  }

  void WorkOne() {
    // A handler that spins a loop of its own does not start the next one.
    if (worded.empty() || busy) return;
    const Place it = worded.front();
    worded.pop_front();
    busy = true;
    const std::string reply = handler(std::exchange(it->Request, {}));
    busy = false;
    it->Working = false;
    it->Age.restart();
    Send(it, FrameMessage(reply));
    if (!worded.empty()) work.start(0);
  }

  // Queues `bytes` and sends what goes now; the rest as the peer reads. A
  // reply fully sent ends the connection.
  bool Send(Place it, std::string bytes) {
    it->Outgoing += bytes;
    return Write(it);
  }

  bool Write(Place it) {
    Connection& c = *it;
    if (!SendAvailable(c.Fd, c.Outgoing) || (c.Outgoing.empty() && c.At == Step::Reply)) {
      Drop(it);
      return false;
    }
    c.Writing->setEnabled(!c.Outgoing.empty());
    return true;
  }

  void Drop(Place it) {
    // The notifiers may be the ones whose signal is being delivered.
    for (std::unique_ptr<QSocketNotifier>* n : {&it->Reading, &it->Writing}) {
      (*n)->setEnabled(false);
      n->release()->deleteLater();
    }
    close(it->Fd);
    connections.erase(it);
    if (connections.empty()) sweep.stop();
    if (accepting) accepting->setEnabled(true);
  }

  void DropStale() {
    for (auto it = connections.begin(); it != connections.end();) {
      auto next = std::next(it);
      // A word that came while the loop was busy still counts.
      if (!it->Working && it->Age.elapsed() > kStepTimeoutMs &&
          (it->At != Step::Word || Read(it)) && it->Age.elapsed() > kStepTimeoutMs)
        Drop(it);
      it = next;
    }
  }

  ChannelListener listener;
  Handler handler;
  std::unique_ptr<QSocketNotifier> accepting;
  std::list<Connection> connections;
  std::deque<Place> worded;  // given the word, their work still to do
  bool busy = false;         // a handler runs
  QTimer sweep, work;
};

ChannelServer::ChannelServer(const std::string& path, Handler handler)
    : impl_(std::make_unique<Impl>(path, std::move(handler))) {}

ChannelServer::~ChannelServer() = default;

bool ChannelServer::Listening() const { return impl_->listener.Listening(); }

std::string ChannelServer::Failure() const { return impl_->listener.Failure(); }

}  // namespace platform

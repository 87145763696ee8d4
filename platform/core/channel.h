#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The local channel through which the program started in a terminal hands a
// change to the desktop instance: a Unix stream socket that only the user can
// reach (a directory of the user's own, the socket 0600) and whose ends check
// each other's user id (SO_PEERCRED). Each message is framed as "DRZ1", the
// payload's length (32 bits, little-endian) and the payload. One request per
// connection, in four steps: the request; an empty message from the listener
// (taken: it will be carried out on the word); an empty message back (the
// word: the sender waits for the reply, whatever it takes); the reply. Until
// the word the listener does nothing, after it the sender does not give up,
// so that what the sender reports is what the listener did.
inline constexpr std::size_t kMaxChannelPayload = 8u << 20;
// What a request may carry besides the moment its sender stops waiting.
inline constexpr std::size_t kMaxChannelRequest = kMaxChannelPayload - 8;

// The socket's path for the program whose lock file is `lockPath`: in
// $XDG_RUNTIME_DIR when that is a directory of the user's own that nobody
// else may enter, else in `fallbackDirectory` (ending in '/'); named after
// the program and a hash of the lock's path, so that every data directory has
// its own. Empty when the path would not fit into a socket address.
std::string ChannelPath(const std::string& lockPath, const std::string& fallbackDirectory);

std::string FrameMessage(std::string_view payload);

// Gathers one framed message from the pieces a connection delivers.
class MessageReader {
 public:
  enum class State { More, Done, Bad };
  // Bad for a wrong mark, a length beyond kMaxChannelPayload or bytes beyond
  // the message; it stays Bad.
  State Add(std::string_view bytes);
  State Current() const { return state_; }
  // The payload once Done.
  std::string Payload() const;

 private:
  std::string buffer_;
  State state_ = State::More;
};

// The listening end, made by the instance that holds the lock: a socket file
// left by an instance that ended without removing it is replaced. Removed
// again by the destructor.
class ChannelListener {
 public:
  explicit ChannelListener(std::string path);
  ~ChannelListener();
  ChannelListener(const ChannelListener&) = delete;
  ChannelListener& operator=(const ChannelListener&) = delete;

  bool Listening() const { return fd_ >= 0; }
  // Why it does not listen, for the log; empty when it does.
  const std::string& Failure() const { return failure_; }
  int Fd() const { return fd_; }
  // The next waiting connection, non-blocking: its descriptor when the peer
  // runs as this user, else -1 (a stranger's connection is closed unread).
  int Accept();

 private:
  std::string path_;
  int fd_ = -1;
  std::string failure_;
};

// Reads what a non-blocking connection has into `reader`; false when the peer
// has closed or the connection failed before the message was whole.
bool ReadAvailable(int fd, MessageReader& reader);
// Sends the framed reply, waiting at most `timeoutMs` for room; false when it
// could not all go.
bool SendMessage(int fd, std::string_view payload, int timeoutMs);
// Sends what of `bytes` the connection takes now, without waiting, and
// removes it from `bytes`; false when the connection failed.
bool SendAvailable(int fd, std::string& bytes);

// A request travels with the moment its sender stops waiting for the reply
// (milliseconds of the boot clock, read past any faked clock). The listener
// drops a request it cannot answer by then, so that a sender that reported
// no answer (a stopped instance that wakes up later) is not proved wrong.
// Gives the request itself, or nothing when it is past that moment, less a
// second for the reply.
std::optional<std::string> RequestStillAwaited(std::string_view message);
// That clock, for a sender's own waiting.
long long ChannelClockMs();

// How long a sender that gave the word waits for the reply before it says
// that the outcome is unknown (the listener is stopped, or hangs).
inline constexpr int kCommittedWaitMs = 120 * 1000;

// The terminal's end: connects to `path`, sends `request` and waits for the
// listener to take it, at most `timeoutMs` in all (a full backlog is waited
// out within it); once taken, it waits for the reply up to kCommittedWaitMs.
enum class ExchangeResult {
  Answered,
  NoListener,   // nothing listens there (no socket, or one nobody serves)
  NoAnswer,     // a listener that did not take the request in time: nothing was done
  Stranger,     // the listener runs as another user: nothing was sent
  Unconfirmed,  // taken, then no reply: whether it was carried out is not known
};
ExchangeResult Exchange(const std::string& path, std::string_view request, int timeoutMs,
                        std::string& reply);

}  // namespace platform

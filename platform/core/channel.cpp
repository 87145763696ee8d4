/*
 * Carries one request and its reply between two processes of the same user over a Unix stream
 * socket. Exchange drives the sending end; at the other, a ChannelListener owns the socket, Accept
 * hands out connections, and ReadAvailable feeds their bytes to a MessageReader, which takes apart
 * the frames FrameMessage builds. Sockets never block: waiting is done in poll, against absolute
 * deadlines on the boot clock. Both processes read that same clock, so RequestStillAwaited can
 * judge the deadline that Exchange puts in front of its request.
 */
#include "platform/core/channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/program.h"

namespace platform {
namespace {

// Five bytes with the closing zero, so each use gives the length 4 itself.
constexpr char kMark[] = "DRZ1";
constexpr std::size_t kHeader = 8;

// Null (the variable is not set) and relative paths fail. stat follows a link, so its target is
// judged; one permission bit for group or others is enough to refuse: 0700 passes, 0750 does not.
bool PrivateDirectory(const char* path) {
  struct stat st {};
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The path must fit together with its closing zero, as it is copied with size() + 1 bytes.
bool Address(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

enum class Peer { User, Stranger, Unknown };

// A socket that is not connected has no peer (uid -1, pid 0): that is no
// stranger, only no connection yet.
Peer PeerOf(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer ||
      peer.pid == 0 || peer.uid == static_cast<uid_t>(-1))
    return Peer::Unknown;
  return peer.uid == geteuid() ? Peer::User : Peer::Stranger;
}

// The system call itself: a test's libfaketime changes what the library's
// clock_gettime says, and a faked instance must agree with a plain command.
long long NowMs() {
  timespec t{};
  // Boot time runs on through a suspend, so a deadline can pass while the machine sleeps.
  syscall(SYS_clock_gettime, CLOCK_BOOTTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits for `events` until the deadline; false on timeout or error.
bool WaitFor(int fd, short events, long long deadline) {
  for (;;) {
    // Worked out anew in each round, so that a signal interrupting poll does not lengthen the
    // wait.
    const long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    // Also true for a hang-up or an error on the socket: the caller's next call on it reports
    // that.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Sends first and waits only when the socket is full, so a deadline already past does not by
// itself make it fail. Exchange therefore looks at the clock itself before it gives the word.
bool SendAll(int fd, std::string_view bytes, long long deadline) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL a peer that has closed would end the process by SIGPIPE instead of
    // giving an error here.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Closes its descriptor on every way out of Exchange; emplacing the next attempt's socket closes
// the one before. It may hold -1.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ChannelPath(const std::string& lockPath, const std::string& fallbackDirectory) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string directory = PrivateDirectory(runtime) ? std::string(runtime) : fallbackDirectory;
  if (!directory.empty() && directory.back() != '/') directory += '/';
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // The bytes of the path are hashed as given, so both ends must spell it alike to arrive at the
  // same socket.
  for (unsigned char c : lockPath) hash = (hash ^ c) * 1099511628211ull;
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::string path = directory + Program().FileName + "-" + hex + ".sock";
  sockaddr_un address{};
  return Address(path, address) ? path : std::string();
}

// The length goes out lowest byte first: a payload of 300 bytes (0x12C) has 2C 01 00 00 after the
// mark.
std::string FrameMessage(std::string_view payload) {
  std::string message(kMark, 4);
  const auto size = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) message += static_cast<char>((size >> shift) & 0xFF);
  message += payload;
  return message;
}

MessageReader::State MessageReader::Add(std::string_view bytes) {
  if (state_ != State::More) {
    // A reader serves a single message: even one byte after Done turns it Bad, and the next
    // message needs a new reader.
    if (!bytes.empty()) state_ = State::Bad;
    return state_;
  }
  // Never more than one message's worth is kept.
  const std::size_t room = kHeader + kMaxChannelPayload - buffer_.size();
  // The buffer never grows past header plus largest payload, so the subtraction for room cannot
  // wrap around.
  buffer_.append(bytes.substr(0, room));
  if (bytes.size() > room) return state_ = State::Bad;
  // Tested as soon as four bytes are there, so a wrong peer is refused before its length is looked
  // at.
  if (buffer_.size() >= 4 && buffer_.compare(0, 4, kMark, 4) != 0) return state_ = State::Bad;
  if (buffer_.size() < kHeader) return state_;
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i)
    size |= static_cast<uint32_t>(static_cast<unsigned char>(buffer_[4 + i])) << (8 * i);
  // Refused on the header alone, before a payload of that size is gathered.
  if (size > kMaxChannelPayload) return state_ = State::Bad;
  if (buffer_.size() < kHeader + size) return state_;
  // With a length of 5, 12 bytes are still More, 13 are Done and 14 are Bad.
  state_ = buffer_.size() == kHeader + size ? State::Done : State::Bad;
  return state_;
}

// An empty result can also mean an empty message, so callers check the state first.
std::string MessageReader::Payload() const {
  return state_ == State::Done ? buffer_.substr(kHeader) : std::string();
}

ChannelListener::ChannelListener(std::string path) : path_(std::move(path)) {
  sockaddr_un address{};
  if (!Address(path_, address)) {
    failure_ = path_.empty() ? "der Pfad ist zu lang für einen Socket"
                             : "der Pfad ist zu lang für einen Socket: " + path_;
    return;
  }
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) {
    failure_ = std::strerror(errno);
    return;
  }
  // The caller holds the lock: a socket there is a dead instance's. Only a
  // socket is replaced, never a file someone put in its place.
  struct stat st {};
  // lstat looks at a link itself, not at its target. What it finds is kept in st, from which the
  // failure text below names what is in the way.
  if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path_.c_str());
  // Born 0600: there is no moment in which another user could connect.
  const mode_t old = umask(0177);
  // The umask belongs to the whole process, so it is narrowed for this one call and put back at
  // once.
  const bool bound = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int bindError = errno;
  umask(old);
  // Room for many terminals at once: those beyond it wait for their turn.
  if (!bound || chmod(path_.c_str(), 0600) != 0 || listen(fd_, 128) != 0) {
    if (!bound && (bindError == EADDRINUSE || bindError == EEXIST)) {
      failure_ = std::string(S_ISDIR(st.st_mode)   ? "an seiner Stelle liegt ein Verzeichnis"
                             : S_ISLNK(st.st_mode) ? "an seiner Stelle liegt ein Verweis"
                                                   : "an seiner Stelle liegt eine Datei") +
                 ": " + path_;
    } else {
      failure_ = std::string(std::strerror(bound ? errno : bindError)) + ": " + path_;
    }
    // Only a socket this call bound is removed; when bind failed, whatever lies at the path is not
    // ours.
    if (bound) unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
  }
}

ChannelListener::~ChannelListener() {
  // Without a descriptor nothing was bound here, so the path is left alone.
  if (fd_ < 0) return;
  close(fd_);
  unlink(path_.c_str());
}

int ChannelListener::Accept() {
  if (fd_ < 0) return -1;
  for (;;) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // A refused peer, Unknown included, does not end the call: the next in the queue is tried, and
    // -1 means that none is left or accept4 failed.
    if (PeerOf(fd) == Peer::User) return fd;
    close(fd);
  }
}

// True does not mean that the message is whole, only that nothing more can be read now; the caller
// asks reader.Current(). A peer that closes after a whole message gives true as well.
bool ReadAvailable(int fd, MessageReader& reader) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      if (reader.Add(std::string_view(buffer, static_cast<std::size_t>(n))) ==
          MessageReader::State::Bad)
        return false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return reader.Current() == MessageReader::State::Done;  // closed
  }
}

bool SendMessage(int fd, std::string_view payload, int timeoutMs) {
  return SendAll(fd, FrameMessage(payload), NowMs() + timeoutMs);
}

// Expects bytes already framed. What was sent is erased once at the end, not after each piece, and
// the rest stays for the next call.
bool SendAvailable(int fd, std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n =
        send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      bytes.erase(0, sent);
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  bytes.clear();
  return true;
}

long long ChannelClockMs() { return NowMs(); }

std::optional<std::string> RequestStillAwaited(std::string_view message) {
  constexpr long long kReplyMarginMs = 1000;
  if (message.size() < 8) return std::nullopt;
  uint64_t until = 0;
  for (int i = 0; i < 8; ++i)
    until |= static_cast<uint64_t>(static_cast<unsigned char>(message[i])) << (8 * i);
  // With until at 10000, a request is still taken at 9000 and dropped at 9001.
  if (static_cast<uint64_t>(NowMs() + kReplyMarginMs) > until) return std::nullopt;
  return std::string(message.substr(8));
}

namespace {

// One whole message from `fd` until `deadline`; nothing when it did not come.
std::optional<std::string> Receive(int fd, long long deadline) {
  // A second message arriving in the same read would make this reader Bad. The steps alternate
  // between the ends, so none follows before the other side has answered.
  MessageReader reader;
  while (reader.Current() == MessageReader::State::More) {
    if (!WaitFor(fd, POLLIN, deadline)) return std::nullopt;
    if (!ReadAvailable(fd, reader) && reader.Current() != MessageReader::State::Done)
      return std::nullopt;
  }
  if (reader.Current() != MessageReader::State::Done) return std::nullopt;
  return reader.Payload();
}

// Sleeps 20 ms at most and not past the deadline; a signal may cut it short, as the caller checks
// the clock again anyway.
void Pause(long long deadline) {
  const long long ms = std::min(20LL, deadline - NowMs());
  if (ms <= 0) return;
  const timespec pause{0, static_cast<long>(ms) * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

ExchangeResult Exchange(const std::string& path, std::string_view request, int timeoutMs,
                        std::string& reply) {
  const long long deadline = NowMs() + timeoutMs;
  sockaddr_un address{};
  if (!Address(path, address) || request.size() > kMaxChannelRequest)
    return ExchangeResult::NoListener;
  // A full backlog refuses the connection at once (EAGAIN) rather than
  // queueing it: the sender tries again until its deadline.
  std::optional<Descriptor> connection;
  for (;;) {
    // Each attempt starts with a fresh socket rather than one whose connect has failed.
    connection.emplace(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connection->get() < 0) return ExchangeResult::NoListener;
    if (connect(connection->get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
        0)
      break;
    if (errno != EAGAIN && errno != EINPROGRESS && errno != EINTR)
      return ExchangeResult::NoListener;
    if (errno == EINPROGRESS && WaitFor(connection->get(), POLLOUT, deadline)) {
      // Writable only says that the attempt is over; SO_ERROR tells whether it succeeded.
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(connection->get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        break;
    }
    if (NowMs() >= deadline) return ExchangeResult::NoAnswer;
    Pause(deadline);
  }
  const int fd = connection->get();
  switch (PeerOf(fd)) {
    case Peer::Stranger:
      return ExchangeResult::Stranger;
    case Peer::Unknown:
      return ExchangeResult::NoAnswer;
    case Peer::User:
      break;
  }
  std::string message;
  // Eight bytes, lowest first, as RequestStillAwaited reads them; kMaxChannelRequest leaves room
  // for them.
  for (int shift = 0; shift < 64; shift += 8)
    message += static_cast<char>((static_cast<uint64_t>(deadline) >> shift) & 0xFF);
  message += request;
  if (!SendAll(fd, FrameMessage(message), deadline)) return ExchangeResult::NoAnswer;
  const std::optional<std::string> taken = Receive(fd, deadline);
  if (!taken || !taken->empty()) return ExchangeResult::NoAnswer;
  // The word is the point of no return: before it nothing was done, after it
  // the reply is waited for.
  if (NowMs() >= deadline || !SendAll(fd, FrameMessage({}), deadline))
    return ExchangeResult::NoAnswer;
  // A new deadline counted from now: the caller's timeoutMs no longer applies once the word is
  // given.
  const std::optional<std::string> answer = Receive(fd, NowMs() + kCommittedWaitMs);
  if (!answer) return ExchangeResult::Unconfirmed;
  reply = *answer;
  return ExchangeResult::Answered;
}

}  // namespace platform

/*
 * Tests the Unix socket over which a sender hands a request to the instance that is running, from
 * the framing of messages to 200 senders at once. Exchange plays the sender, and the listening
 * side is put together from ChannelListener, ReadAvailable, RequestStillAwaited and SendMessage. A
 * request goes through in four steps: the sender's message, an empty one back from the listener,
 * an empty one from the sender as its word, and then the reply. As Exchange blocks until it has an
 * outcome, the listening side runs on a thread of its own.
 */
#include "platform/core/channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using platform::ExchangeResult;
using platform::MessageReader;
using State = MessageReader::State;

// Lowest byte first, so 1 becomes 01 00 00 00, the order in which a frame holds its length.
std::string Le32(uint32_t n) {
  std::string s;
  for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>((n >> shift) & 0xFF);
  return s;
}

// Pieces as a connection may deliver them; the state after the last.
TEST(Channel, ReaderTakesOneWholeMessageAndNothingElse) {
  struct Case {
    const char* Name;
    std::vector<std::string> Pieces;
    State Expected;
    std::string Payload;
  };
  // Thirteen bytes: the mark DRZ1, four bytes of length and the five of the payload. The first
  // eight are the header.
  const std::string hello = platform::FrameMessage("hallo");
  // A wrong mark is judged once four bytes are there, and a length over the limit as soon as the
  // header is whole, without waiting for the payload. Bytes behind the announced length spoil a
  // message that was already complete.
  const Case cases[] = {
      {"whole", {hello}, State::Done, "hallo"},
      {"byte by byte",
       [&] {
         std::vector<std::string> bytes;
         for (char c : hello) bytes.emplace_back(1, c);
         return bytes;
       }(),
       State::Done, "hallo"},
      {"empty payload", {platform::FrameMessage("")}, State::Done, ""},
      {"header only", {hello.substr(0, 8)}, State::More, ""},
      {"wrong mark", {"DRZ2" + Le32(1) + "x"}, State::Bad, ""},
      {"wrong mark at once", {"X"}, State::More, ""},
      {"garbage", {"GET / HTTP/1.0\r\n\r\n"}, State::Bad, ""},
      {"too long", {"DRZ1" + Le32(platform::kMaxChannelPayload + 1)}, State::Bad, ""},
      {"longest announced", {"DRZ1" + Le32(platform::kMaxChannelPayload)}, State::More, ""},
      {"bytes beyond", {hello + "x"}, State::Bad, ""},
      {"a second message", {hello, hello}, State::Bad, ""},
  };
  for (const Case& c : cases) {
    MessageReader reader;
    for (const std::string& piece : c.Pieces) reader.Add(piece);
    EXPECT_EQ(reader.Current(), c.Expected) << c.Name;
    // The payload must read as empty unless the message is done, so that nobody takes half of one
    // for the whole.
    EXPECT_EQ(reader.Payload(), c.Payload) << c.Name;
  }
  MessageReader wrong;
  wrong.Add("X");
  EXPECT_EQ(wrong.Add("YZW"), State::Bad) << "the mark is judged once it is whole";
}

TEST(Channel, PathInTheRuntimeDirectoryOnlyWhenItIsPrivate) {
  testsupport::TempDir dir;
  const std::string runtime = dir.File("run");
  // Only its owner can enter this directory; the one below, with 0755, is open to others and must
  // be passed over for the fallback.
  mkdir(runtime.c_str(), 0700);
  const std::string open = dir.File("open");
  mkdir(open.c_str(), 0755);
  {
    testsupport::ScopedEnv env("XDG_RUNTIME_DIR", runtime);
    const std::string path = platform::ChannelPath("/a/deroziri.lock", "/fallback/");
    EXPECT_EQ(path.rfind(runtime + "/", 0), 0u) << path;
    EXPECT_NE(path, platform::ChannelPath("/b/deroziri.lock", "/fallback/"))
        << "each data directory has its own";
  }
  // A directory open to others, a relative path and a missing directory all lead to the fallback.
  for (const std::string& value : {open, std::string("relative/run"), dir.File("missing")}) {
    testsupport::ScopedEnv env("XDG_RUNTIME_DIR", value);
    EXPECT_EQ(platform::ChannelPath("/a/deroziri.lock", "/fallback/").rfind("/fallback/", 0), 0u)
        << value;
  }
  testsupport::ScopedEnv env("XDG_RUNTIME_DIR", "");
  // A Unix socket address holds only about a hundred characters of path. An empty result reports
  // that, as a shortened path would name another socket.
  EXPECT_EQ(platform::ChannelPath("/x", "/" + std::string(200, 'd') + "/"), "")
      << "too long for a socket address";
}

// One whole message from `fd`, waiting up to `ms` for each piece.
std::optional<std::string> ReceiveWithin(int fd, int ms) {
  MessageReader reader;
  while (reader.Current() == State::More) {
    pollfd q{fd, POLLIN, 0};
    // The time starts anew with each piece, so a slow sender may take longer than `ms` in total. A
    // timeout or a failed read ends the loop with the message unfinished, which gives no value.
    if (poll(&q, 1, ms) != 1 || !platform::ReadAvailable(fd, reader)) break;
  }
  if (reader.Current() != State::Done) return std::nullopt;
  return reader.Payload();
}

// Serves connections on a thread as the desktop instance does: the request
// back in upper case, if its sender still waits and gives the word.
class Server {
 public:
  // The listener is held by reference on the thread and must outlive this object. Connections are
  // served one after the other; `delayMs` lets them queue up first.
  explicit Server(platform::ChannelListener& listener, int connections = 1, int delayMs = 0) {
    thread_ = std::thread([&listener, this, connections, delayMs] {
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      for (int i = 0; i < connections; ++i) {
        pollfd p{listener.Fd(), POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return;
        const int fd = listener.Accept();
        if (fd < 0) return;
        // A request that did not arrive whole becomes an empty one, too short to carry the eight
        // bytes that stand in front of a request.
        const auto request = platform::RequestStillAwaited(ReceiveWithin(fd, 5000).value_or(""));
        // The empty message asks whether the sender is still there, and its empty answer is the
        // word. A timeout gives no value, which is not equal to "", so the request is recorded and
        // answered only after a real word.
        if (request && platform::SendMessage(fd, "", 1000) && ReceiveWithin(fd, 3000) == "") {
          served_ += *request;
          std::string reply = *request;
          for (char& c : reply) c = static_cast<char>(toupper(c));
          platform::SendMessage(fd, reply, 1000);
        }
        close(fd);
      }
    });
  }
  ~Server() {
    // Destroying a thread that is still joinable ends the whole program, so this joins when
    // Served() was not called.
    if (thread_.joinable()) thread_.join();
  }
  std::string Served() {
    // Joining first means that the thread has finished writing served_, so no lock is needed. It
    // can be called only once, as a second join throws.
    thread_.join();
    return served_;
  }

 private:
  std::thread thread_;
  std::string served_;
};

TEST(Channel, RequestAndReplyThroughASocketOnlyTheUserReaches) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.sock");
  platform::ChannelListener listener(path);
  ASSERT_TRUE(listener.Listening());
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // Connecting needs write permission on the socket file, so 0600 shuts out other users.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Server server(listener);
  std::string reply;
  EXPECT_EQ(platform::Exchange(path, "neu", 3000, reply), ExchangeResult::Answered);
  EXPECT_EQ(reply, "NEU");
  EXPECT_EQ(server.Served(), "neu");
}

TEST(Channel, NoListenerAndNoAnswer) {
  testsupport::TempDir dir;
  std::string reply;
  EXPECT_EQ(platform::Exchange(dir.File("none.sock"), "x", 1000, reply),
            ExchangeResult::NoListener);
  // A socket file nobody serves (an instance that was killed).
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, dir.File("dead.sock").c_str());
    // bind() creates the file and close() does not remove it. What stays behind is a socket file
    // without a listener, as after a crash.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  EXPECT_EQ(platform::Exchange(dir.File("dead.sock"), "x", 1000, reply),
            ExchangeResult::NoListener);
  // The next instance replaces that socket, but not a file in its place.
  EXPECT_TRUE(platform::ChannelListener(dir.File("dead.sock")).Listening());
  std::ofstream(dir.File("plain.sock")) << "keep";
  EXPECT_FALSE(platform::ChannelListener(dir.File("plain.sock")).Listening());
  // The file in the way must still exist after the refusal.
  EXPECT_TRUE(std::ifstream(dir.File("plain.sock")).good());
  // A listener that takes the connection into its backlog and never answers.
  platform::ChannelListener silent(dir.File("silent.sock"));
  // The kernel completes a connection as soon as it is in the backlog, so Exchange gets through
  // here and must give up by its own 300 ms.
  ASSERT_TRUE(silent.Listening());
  EXPECT_EQ(platform::Exchange(dir.File("silent.sock"), "x", 300, reply), ExchangeResult::NoAnswer);
}

TEST(Channel, ARequestWhoseSenderGaveUpIsDropped) {
  testsupport::TempDir dir;
  const std::string path = dir.File("late.sock");
  platform::ChannelListener listener(path);
  ASSERT_TRUE(listener.Listening());
  // The sender waits half a second; the listener needs a second to answer.
  std::string reply;
  {
    Server server(listener);
    EXPECT_EQ(platform::Exchange(path, "zu spaet", 500, reply), ExchangeResult::NoAnswer);
    EXPECT_EQ(server.Served(), "");
  }
  // The first eight bytes of a request say until when it is awaited, and five characters cannot
  // hold them.
  EXPECT_FALSE(platform::RequestStillAwaited("short"));
  EXPECT_FALSE(platform::RequestStillAwaited(std::string(8, '\0') + "x")) << "long past";
  // Eight bytes of FF lie far in the future, so what follows them is handed back as the request.
  EXPECT_EQ(platform::RequestStillAwaited(std::string(8, '\xFF') + "x"), "x");
}

// A full backlog refuses a connection at once; the socket that was refused
// has no peer, which is neither a stranger nor an answer: the sender tries
// again until its turn comes.
TEST(Channel, AFullBacklogIsWaitedOutNotTakenForAStranger) {
  testsupport::TempDir dir;
  const std::string path = dir.File("busy.sock");
  platform::ChannelListener listener(path);
  ASSERT_TRUE(listener.Listening());
  std::vector<int> idle;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  for (;;) {
    // Without SOCK_NONBLOCK, connect() would wait on a full backlog; this way it fails at once
    // with EAGAIN, which ends the loop.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ASSERT_EQ(errno, EAGAIN);
      close(fd);
      break;
    }
    // Kept open so that each goes on holding its place in the queue.
    idle.push_back(fd);
    ASSERT_LT(idle.size(), 10000u);
  }
  std::string reply;
  EXPECT_EQ(platform::Exchange(path, "x", 300, reply), ExchangeResult::NoAnswer)
      << "nobody takes the queued connections";
  // The listener takes the idle ones, then serves the request.
  for (std::size_t i = 0; i < idle.size(); ++i) close(listener.Accept());
  Server server(listener);
  EXPECT_EQ(platform::Exchange(path, "neu", 5000, reply), ExchangeResult::Answered);
  EXPECT_EQ(reply, "NEU");
  for (int fd : idle) close(fd);
}

TEST(Channel, ManySendersAtOnceAreEachServedOnce) {
  testsupport::TempDir dir;
  const std::string path = dir.File("many.sock");
  platform::ChannelListener listener(path);
  ASSERT_TRUE(listener.Listening());
  constexpr int kSenders = 200;
  // The 200 ms give the senders time to crowd into the backlog before the first is accepted.
  Server server(listener, kSenders, 200);
  std::vector<std::thread> senders;
  // Sized in advance, so that each thread writes to its own element without a lock. The preset
  // value is not the one counted below, so a thread that stored nothing would show.
  std::vector<ExchangeResult> results(kSenders, ExchangeResult::NoListener);
  for (int i = 0; i < kSenders; ++i) {
    senders.emplace_back([&, i] {
      std::string reply;
      results[static_cast<std::size_t>(i)] = platform::Exchange(path, "a", 20000, reply);
    });
  }
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(std::count(results.begin(), results.end(), ExchangeResult::Answered), kSenders);
  // One letter for each sender: a lost request would make the text shorter, one served twice
  // longer.
  EXPECT_EQ(server.Served(), std::string(kSenders, 'a'));
}

// The sender gives its word only while it still waits; once given, it waits
// for the reply: a slow listener is then no "no answer".
TEST(Channel, AfterTheWordTheReplyIsWaitedFor) {
  testsupport::TempDir dir;
  const std::string path = dir.File("slow.sock");
  platform::ChannelListener listener(path);
  ASSERT_TRUE(listener.Listening());
  std::thread slow([&] {
    pollfd p{listener.Fd(), POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return;
    const int fd = listener.Accept();
    if (platform::RequestStillAwaited(ReceiveWithin(fd, 5000).value_or("")) &&
        platform::SendMessage(fd, "", 1000) && ReceiveWithin(fd, 3000) == "") {
      // Longer than the 1500 ms given to Exchange, so an answer can arrive only if that limit no
      // longer applies after the word.
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
      platform::SendMessage(fd, "fertig", 1000);
    }
    close(fd);
  });
  std::string reply;
  EXPECT_EQ(platform::Exchange(path, "x", 1500, reply), ExchangeResult::Answered);
  EXPECT_EQ(reply, "fertig");
  // The thread uses the listener by reference and must end before it is destroyed.
  slow.join();
}

// What is in the socket's place is named, so that the log can say it.
TEST(Channel, AListenerThatCannotListenSaysWhy) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("file.sock")) << "keep";
  ASSERT_EQ(mkdir(dir.File("dir.sock").c_str(), 0700), 0);
  // The link points to nothing, so its kind can be told only by looking at the link itself, not at
  // its target.
  ASSERT_EQ(symlink(dir.File("nowhere").c_str(), dir.File("link.sock").c_str()), 0);
  // The empty path is what ChannelPath returns when no path is short enough, which is why it is
  // reported as too long as well.
  const struct {
    std::string Path, Says;
  } cases[] = {{dir.File("file.sock"), "eine Datei"},
               {dir.File("dir.sock"), "ein Verzeichnis"},
               {dir.File("link.sock"), "ein Verweis"},
               {"", "zu lang"},
               {"/" + std::string(200, 'd') + "/x.sock", "zu lang"}};
  for (const auto& c : cases) {
    platform::ChannelListener listener(c.Path);
    EXPECT_FALSE(listener.Listening()) << c.Path;
    // Only a part of the text is looked for, so the wording around it may change.
    EXPECT_NE(listener.Failure().find(c.Says), std::string::npos) << listener.Failure();
  }
  platform::ChannelListener fine(dir.File("fine.sock"));
  EXPECT_TRUE(fine.Listening());
  EXPECT_EQ(fine.Failure(), "");
}

TEST(Channel, ListenerGoesWithItsSocketFile) {
  testsupport::TempDir dir;
  const std::string path = dir.File("gone.sock");
  { platform::ChannelListener listener(path); }
  struct stat st {};
  // The listener's life ended with its block, so its destructor must have removed the file by now.
  EXPECT_NE(lstat(path.c_str(), &st), 0);
}

}  // namespace

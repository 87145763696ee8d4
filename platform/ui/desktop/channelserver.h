#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The desktop instance's end of the local channel (platform/core/channel.h),
// served from the message loop, also inside modal dialogs and message boxes.
// Each connection brings one request; `handler` answers it once its sender
// has given the word, and the reply goes back; a sender that stopped waiting
// gives none, and nothing is done. A connection that sends garbage, too much,
// or does not take its step within a few seconds is closed; nothing waits for
// a sender that does not read its reply. A handful are served at once,
// further ones wait in the socket's backlog.
class ChannelServer {
 public:
  using Handler = std::function<std::string(const std::string& request)>;
  ChannelServer(const std::string& path, Handler handler);
  ~ChannelServer();
  ChannelServer(const ChannelServer&) = delete;
  ChannelServer& operator=(const ChannelServer&) = delete;

  bool Listening() const;
  // Why it does not listen (UTF-8), for the log.
  std::string Failure() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

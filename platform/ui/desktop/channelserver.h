#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The desktop instance's end of the local channel (platform/core/channel.h),
// served from the message loop, also inside modal dialogs and message boxes.
// Each connection brings one request; `handler` answers it and the reply goes
// back, unless its sender has stopped waiting (then nothing is done). A connection that sends
// garbage, too much, or not the whole request within a few seconds is closed without an answer; a
// handful are served at once, further ones wait in the socket's backlog.
class ChannelServer {
 public:
  using Handler = std::function<std::string(const std::string& request)>;
  ChannelServer(const std::string& path, Handler handler);
  ~ChannelServer();
  ChannelServer(const ChannelServer&) = delete;
  ChannelServer& operator=(const ChannelServer&) = delete;

  bool Listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

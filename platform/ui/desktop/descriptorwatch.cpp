#include "platform/ui/desktop/descriptorwatch.h"

#include <QSocketNotifier>
#include <QTimer>

namespace platform {

struct DescriptorWatch::Impl {
  Impl(int fd, int quietMs, std::function<bool()> r, std::function<void()> s)
      : notifier(fd, QSocketNotifier::Read), readable(std::move(r)), settled(std::move(s)) {
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    QObject::connect(&notifier, &QSocketNotifier::activated, [this] {
      if (readable() && !quiet.isActive()) quiet.start();
    });
    QObject::connect(&quiet, &QTimer::timeout, [this] { settled(); });
  }

  QSocketNotifier notifier;
  QTimer quiet;
  std::function<bool()> readable;
  std::function<void()> settled;
};

DescriptorWatch::DescriptorWatch(int fd, int quietMs, std::function<bool()> readable,
                                 std::function<void()> settled)
    : impl_(std::make_unique<Impl>(fd, quietMs, std::move(readable), std::move(settled))) {}

DescriptorWatch::~DescriptorWatch() = default;

}  // namespace platform

#include "platform/ui/desktop/trayhost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <utility>

namespace platform {
namespace {

constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";

}  // namespace

struct TrayHostWatch::Impl {
  std::function<void(bool)> Changed;
  QDBusServiceWatcher Watcher;
  bool Present = false;
};

TrayHostWatch::TrayHostWatch(std::function<void(bool present)> changed)
    : impl_(std::make_unique<Impl>()) {
  impl_->Changed = std::move(changed);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  impl_->Watcher.setConnection(bus);
  impl_->Watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  impl_->Watcher.addWatchedService(QLatin1String(kWatcherService));
  Impl* impl = impl_.get();
  QObject::connect(&impl->Watcher, &QDBusServiceWatcher::serviceOwnerChanged, &impl->Watcher,
                   [impl](const QString&, const QString& before, const QString& after) {
                     if (impl->Present && !before.isEmpty()) {
                       impl->Present = false;
                       impl->Changed(false);
                     }
                     if (!after.isEmpty() && !impl->Present) {
                       impl->Present = true;
                       impl->Changed(true);
                     }
                   });
  // Asked once the watch stands, so that no change falls between.
  if (QDBusConnectionInterface* daemon = bus.interface())
    impl_->Present = daemon->isServiceRegistered(QLatin1String(kWatcherService)).value();
}

TrayHostWatch::~TrayHostWatch() = default;

bool TrayHostWatch::Present() const { return impl_->Present; }

}  // namespace platform

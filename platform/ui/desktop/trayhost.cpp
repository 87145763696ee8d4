#include "platform/ui/desktop/trayhost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <utility>

namespace platform {
namespace {

constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";
constexpr int kTimeoutMilliseconds = 2000;

QDBusMessage HostQuestion() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
  call.setArguments({QString(kWatcherInterface), QStringLiteral("IsStatusNotifierHostRegistered")});
  return call;
}

// A watcher that cannot say whether a host is there is taken at its word
// that items are welcome.
bool HostAnswer(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return true;
  return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

}  // namespace

// The watcher's own name comes and goes with the panel (lxqt-panel, Xfce's
// panel); on KDE it stays in kded while the shell, the host, restarts, and
// only its signals and IsStatusNotifierHostRegistered tell.
class TrayHostReceiver : public QObject {
  Q_OBJECT

 public:
  std::function<void(bool)> Changed;
  QDBusServiceWatcher Watcher;
  bool Owned = false;
  bool HostRegistered = false;
  bool Present = false;

  void Set(bool owned, bool host) {
    Owned = owned;
    HostRegistered = host;
    const bool present = Owned && HostRegistered;
    if (present == Present) return;
    Present = present;
    Changed(present);
  }

 public slots:
  // Asked anew at each of the watcher's signals; an older answer that comes
  // late is dropped.
  void AskHost() {
    if (!Owned) return;
    const unsigned question = ++Questions;
    auto* pending = new QDBusPendingCallWatcher(
        Watcher.connection().asyncCall(HostQuestion(), kTimeoutMilliseconds), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* answered) {
              answered->deleteLater();
              if (question == Questions) Set(Owned, HostAnswer(answered->reply()));
            });
  }

 private:
  unsigned Questions = 0;
};

struct TrayHostWatch::Impl {
  TrayHostReceiver Receiver;
};

TrayHostWatch::TrayHostWatch(std::function<void(bool present)> changed)
    : impl_(std::make_unique<Impl>()) {
  TrayHostReceiver& receiver = impl_->Receiver;
  receiver.Changed = std::move(changed);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  receiver.Watcher.setConnection(bus);
  receiver.Watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  receiver.Watcher.addWatchedService(QLatin1String(kWatcherService));
  QObject::connect(&receiver.Watcher, &QDBusServiceWatcher::serviceOwnerChanged, &receiver,
                   [&receiver](const QString&, const QString& before, const QString& after) {
                     // A panel replaced by another: gone first, so that the
                     // item registers with the new one.
                     if (!before.isEmpty()) receiver.Set(false, false);
                     if (after.isEmpty()) return;
                     receiver.Owned = true;
                     receiver.AskHost();
                   });
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
    bus.connect(kWatcherService, kWatcherPath, kWatcherInterface, signal, &receiver,
                SLOT(AskHost()));
  // Asked once the watch stands, so that no change falls between; at once,
  // so that the start shows the clock in its place from the first.
  QDBusConnectionInterface* daemon = bus.interface();
  if (!daemon || !daemon->isServiceRegistered(QLatin1String(kWatcherService)).value()) return;
  receiver.Owned = true;
  receiver.HostRegistered =
      HostAnswer(bus.call(HostQuestion(), QDBus::Block, kTimeoutMilliseconds));
  receiver.Present = receiver.HostRegistered;
}

TrayHostWatch::~TrayHostWatch() = default;

bool TrayHostWatch::Present() const { return impl_->Receiver.Present; }

}  // namespace platform

#include "trayhost.moc"

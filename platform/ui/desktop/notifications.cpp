#include "platform/ui/desktop/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr unsigned char kCriticalUrgency = 2;

QString BodyText(const std::string& body, bool markup) {
  QString text = FromAnsi(body);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A server that reads markup would take "<" and "&" of a message as tags.
  return markup ? text.toHtmlEscaped() : text;
}

}  // namespace

// The receiver of the service's signals; the watchers of pending calls are
// its children, so none answers after it is gone.
class NotificationReceiver : public QObject {
  Q_OBJECT

 public:
  // What became of a notification the service has shown.
  struct Open {
    std::function<void(const std::string&)> Invoked;
    std::function<void()> Dropped;
  };
  std::map<unsigned, Open> Shown;
  std::function<void(unsigned)> Close;

 public slots:
  void ActionInvoked(unsigned id, const QString& key) {
    // One action per notification: a second press on it does nothing.
    const auto found = Shown.find(id);
    if (found == Shown.end()) return;
    const Open open = std::move(found->second);
    Shown.erase(found);
    Close(id);
    if (open.Invoked) open.Invoked(key.toStdString());
  }
  void NotificationClosed(unsigned id, unsigned) { Shown.erase(id); }
  // The service ended or another took its name: what it showed is gone,
  // unanswered, and its ids mean nothing to the next.
  void OwnerChanged(const QString&, const QString& oldOwner, const QString&) {
    if (oldOwner.isEmpty()) return;
    const auto dropped = std::exchange(Shown, {});
    for (const auto& [id, open] : dropped) {
      if (open.Dropped) open.Dropped();
    }
  }
};

struct DesktopNotifications::Impl {
  NotificationReceiver Receiver;
  std::unique_ptr<QDBusServiceWatcher> Owner;
  bool Connected = false;

  QDBusPendingCall Send(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().asyncCall(call, kTimeoutMilliseconds);
  }

  void Call(const QString& method, const QVariantList& arguments,
            std::function<void(const QDBusMessage&)> answered) {
    auto* watcher = new QDBusPendingCallWatcher(Send(method, arguments), &Receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &Receiver,
                     [watcher, answered = std::move(answered)] {
                       watcher->deleteLater();
                       answered(watcher->reply());
                     });
  }
};

DesktopNotifications::DesktopNotifications() : impl_(std::make_unique<Impl>()) {
  impl_->Receiver.Close = [impl = impl_.get()](unsigned id) {
    impl->Send("CloseNotification", {id});
  };
}

DesktopNotifications::~DesktopNotifications() { CloseAll(); }

void DesktopNotifications::CloseAll() {
  const auto open = std::exchange(impl_->Receiver.Shown, {});
  std::vector<QDBusPendingCall> calls;
  for (const auto& [id, unused] : open) calls.push_back(impl_->Send("CloseNotification", {id}));
  // Each call has its own time limit, and they run side by side.
  for (QDBusPendingCall& call : calls) call.waitForFinished();
}

void DesktopNotifications::Show(const Notification& notification, std::function<void(bool)> shown,
                                std::function<void(const std::string&)> invoked,
                                std::function<void()> dropped) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  Impl& impl = *impl_;
  if (!bus.isConnected()) {
    // Answered from the loop all the same, as a service's refusal would be.
    QMetaObject::invokeMethod(
        &impl.Receiver, [shown = std::move(shown)] { shown(false); }, Qt::QueuedConnection);
    return;
  }
  if (!impl.Connected) {
    impl.Connected = true;
    bus.connect(kService, kPath, kInterface, "ActionInvoked", &impl.Receiver,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, "NotificationClosed", &impl.Receiver,
                SLOT(NotificationClosed(uint, uint)));
    impl.Owner = std::make_unique<QDBusServiceWatcher>(kService, bus,
                                                       QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(impl.Owner.get(), &QDBusServiceWatcher::serviceOwnerChanged, &impl.Receiver,
                     &NotificationReceiver::OwnerChanged);
  }
  // First what the service can do: without actions the question would be
  // lost, and markup changes how the text must be written.
  impl.Call("GetCapabilities", {},
            [&impl, notification, shown = std::move(shown), invoked = std::move(invoked),
             dropped = std::move(dropped)](const QDBusMessage& reply) mutable {
              if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                shown(false);
                return;
              }
              const QStringList capabilities = reply.arguments().first().toStringList();
              if (!notification.Actions.empty() && !capabilities.contains("actions")) {
                shown(false);
                return;
              }
              QStringList actions;
              for (const NotificationAction& action : notification.Actions)
                actions << QString::fromStdString(action.Key) << FromAnsi(action.Label);
              QVariantMap hints;
              if (!notification.DesktopEntry.empty())
                hints.insert("desktop-entry", QString::fromStdString(notification.DesktopEntry));
              if (notification.Critical)
                hints.insert("urgency", QVariant::fromValue<unsigned char>(kCriticalUrgency));
              const QVariantList arguments{
                  FromAnsi(notification.AppName),
                  0u,
                  QString(),
                  FromAnsi(notification.Summary),
                  BodyText(notification.Body, capabilities.contains("body-markup")),
                  actions,
                  hints,
                  notification.Critical ? 0 : -1};
              impl.Call("Notify", arguments,
                        [&impl, shown = std::move(shown), invoked = std::move(invoked),
                         dropped = std::move(dropped)](const QDBusMessage& answer) mutable {
                          if (answer.type() != QDBusMessage::ReplyMessage ||
                              answer.arguments().isEmpty()) {
                            shown(false);
                            return;
                          }
                          impl.Receiver.Shown[answer.arguments().first().toUInt()] = {
                              std::move(invoked), std::move(dropped)};
                          shown(true);
                        });
            });
}

}  // namespace platform

#include "notifications.moc"

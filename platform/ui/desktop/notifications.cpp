#include "platform/ui/desktop/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>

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
  std::map<unsigned, std::function<void(const std::string&)>> Invoked;

 public slots:
  void ActionInvoked(unsigned id, const QString& key) {
    const auto found = Invoked.find(id);
    if (found == Invoked.end()) return;
    const auto invoked = found->second;
    invoked(key.toStdString());
  }
  void NotificationClosed(unsigned id, unsigned) { Invoked.erase(id); }
};

struct DesktopNotifications::Impl {
  NotificationReceiver Receiver;
  bool Connected = false;

  void Call(const QString& method, const QVariantList& arguments,
            std::function<void(const QDBusMessage&)> answered) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, kTimeoutMilliseconds), &Receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &Receiver,
                     [watcher, answered = std::move(answered)] {
                       watcher->deleteLater();
                       answered(watcher->reply());
                     });
  }
};

DesktopNotifications::DesktopNotifications() : impl_(std::make_unique<Impl>()) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Show(const Notification& notification, std::function<void(bool)> shown,
                                std::function<void(const std::string&)> invoked) {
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
  }
  // First what the service can do: without actions the question would be
  // lost, and markup changes how the text must be written.
  impl.Call("GetCapabilities", {},
            [&impl, notification, shown = std::move(shown),
             invoked = std::move(invoked)](const QDBusMessage& reply) mutable {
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
                        [&impl, shown = std::move(shown),
                         invoked = std::move(invoked)](const QDBusMessage& answer) mutable {
                          if (answer.type() != QDBusMessage::ReplyMessage ||
                              answer.arguments().isEmpty()) {
                            shown(false);
                            return;
                          }
                          if (invoked)
                            impl.Receiver.Invoked[answer.arguments().first().toUInt()] = invoked;
                          shown(true);
                        });
            });
}

}  // namespace platform

#include "notifications.moc"

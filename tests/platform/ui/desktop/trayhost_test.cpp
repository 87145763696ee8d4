// The watch for a panel's tray, against a StatusNotifierWatcher that the test
// plays itself on the private session bus it runs in (dbus-run-session): its
// name comes and goes as a panel's does, its host as KDE's shell does while
// the watcher stays.
#include "platform/ui/desktop/trayhost.h"

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "support/modal.h"

namespace {

constexpr char kService[] = "org.kde.StatusNotifierWatcher";

// The watcher's object: only what a host's presence shows. It answers from
// a thread of its own, as another program would, while the watch waits.
class FakeWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)

 public:
  bool HostRegistered() const { return Host; }
  std::atomic<bool> Host = true;

 signals:
  void StatusNotifierHostRegistered();
  void StatusNotifierHostUnregistered();
};

// A panel's bus connection of its own, which owns the watcher's name.
class Panel {
 public:
  explicit Panel(bool host, const char* name = "panel") : name_(name) {
    watcher_.Host = host;
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_));
    // Registered first: the bus gives the object helpers of its own thread.
    EXPECT_TRUE(bus_->registerObject(
        "/StatusNotifierWatcher", &watcher_,
        QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals));
    watcher_.moveToThread(&thread_);
    thread_.start();
    // Queued behind a panel that owns it, as a second panel waits for the first.
    bus_->interface()->registerService(kService, QDBusConnectionInterface::QueueService);
  }
  ~Panel() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(name_);
    thread_.quit();
    thread_.wait();
  }
  // The shell's host goes or comes while the watcher stays.
  void SetHost(bool host) {
    watcher_.Host = host;
    const char* signal = host ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered";
    bus_->send(QDBusMessage::createSignal("/StatusNotifierWatcher", kService, signal));
  }

 private:
  QString name_;
  QThread thread_;
  FakeWatcher watcher_;
  std::unique_ptr<QDBusConnection> bus_;
};

using testsupport::WaitUntil;

struct Seen {
  std::vector<bool> Changes;
  std::function<void(bool)> Record() {
    return [this](bool present) { Changes.push_back(present); };
  }
};

TEST(TrayHostWatch, FollowsThePanelThatComesIsReplacedAndGoes) {
  Seen seen;
  platform::TrayHostWatch watch(seen.Record());
  EXPECT_FALSE(watch.Present());
  {
    auto first = std::make_unique<Panel>(true, "first");
    ASSERT_TRUE(WaitUntil([&] { return watch.Present(); }));
    EXPECT_EQ(seen.Changes, std::vector<bool>{true});
    // The name passes straight to the next panel: told as gone and back, so
    // that the item registers with the new one.
    Panel second(true, "second");
    first.reset();
    ASSERT_TRUE(WaitUntil([&] { return seen.Changes.size() == 3; }));
    EXPECT_EQ(seen.Changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(watch.Present());
  }
  ASSERT_TRUE(WaitUntil([&] { return !watch.Present(); }));
  EXPECT_EQ(seen.Changes, (std::vector<bool>{true, false, true, false}));
}

TEST(TrayHostWatch, APanelAlreadyThereIsPresentFromTheStart) {
  Panel panel(true);
  Seen seen;
  platform::TrayHostWatch watch(seen.Record());
  EXPECT_TRUE(watch.Present());
  EXPECT_TRUE(seen.Changes.empty());
}

// KDE's watcher lives in kded: its name stays while the shell restarts.
TEST(TrayHostWatch, AWatcherWithoutItsHostShowsNothing) {
  Panel panel(false);
  Seen seen;
  platform::TrayHostWatch watch(seen.Record());
  EXPECT_FALSE(watch.Present());
  panel.SetHost(true);
  ASSERT_TRUE(WaitUntil([&] { return watch.Present(); }));
  panel.SetHost(false);
  ASSERT_TRUE(WaitUntil([&] { return !watch.Present(); }));
  EXPECT_EQ(seen.Changes, (std::vector<bool>{true, false}));
}

}  // namespace

#include "trayhost_test.moc"

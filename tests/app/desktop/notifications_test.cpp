// Message entries as desktop notifications, against a notification server
// on the private session bus this test runs in (dbus-run-session): the
// notification daemon template of python-dbusmock, with the capabilities
// each test asks for.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <optional>
#include <ostream>

#include "app/desktop/messagenotifier.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/program.h"
#include "running_window.h"
#include "support/scoped_env.h"
#include "support/stamps.h"

extern char** environ;

namespace {

using schedule::IntervalUnit;
using testrun::Mode;
using testrun::RunningWindow;

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";

// One Notify call as the server received it.
struct NotifyCall {
  QString AppName, Summary, Body;
  QStringList Actions;
  QVariantMap Hints;
  int Timeout = 0;
};

// A value of a call's argument list: a plain value, or still marshalled.
template <typename T>
void Demarshal(const QVariant& value, T& into) {
  if (value.userType() == qMetaTypeId<QDBusArgument>()) {
    value.value<QDBusArgument>() >> into;
  } else {
    into = value.value<T>();
  }
}

// The mock server, for the life of the object.
class NotificationServer {
 public:
  explicit NotificationServer(const char* capabilities) {
    const std::string parameters = std::string("{\"capabilities\": \"") + capabilities + "\"}";
    const char* argv[] = {"/usr/bin/python3",    "-m", "dbusmock",         "--template",
                          "notification_daemon", "-p", parameters.c_str(), nullptr};
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
    EXPECT_GT(pid_, 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService); },
        10000));
  }
  ~NotificationServer() { End(); }
  NotificationServer(const NotificationServer&) = delete;
  NotificationServer& operator=(const NotificationServer&) = delete;

  std::vector<NotifyCall> NotifyCalls() const {
    std::vector<NotifyCall> calls;
    for (const QVariantList& arguments : Calls("Notify")) {
      NotifyCall c;
      c.AppName = arguments.value(0).toString();
      c.Summary = arguments.value(3).toString();
      c.Body = arguments.value(4).toString();
      Demarshal(arguments.value(5), c.Actions);
      Demarshal(arguments.value(6), c.Hints);
      c.Timeout = arguments.value(7).toInt();
      calls.push_back(c);
    }
    return calls;
  }

  // The ids the program asked the server to close, in order.
  std::vector<unsigned> CloseCalls() const {
    std::vector<unsigned> ids;
    for (const QVariantList& arguments : Calls("CloseNotification"))
      ids.push_back(arguments.value(0).toUInt());
    return ids;
  }

  // The server ends, as when the user's session restarts it.
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // The user chooses an action of notification `id`.
  void Invoke(unsigned id, const QString& key) const {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Mock", "EmitSignal");
    call.setArguments({QString(kService), QString("ActionInvoked"), QString("us"),
                       QVariantList{QVariant::fromValue(id), key}});
    QDBusConnection::sessionBus().call(call);
  }

 private:
  // The arguments of each call of `method` the server received.
  std::vector<QVariantList> Calls(const char* method) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Mock",
                                                       "GetMethodCalls");
    call.setArguments({QString(method)});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    std::vector<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage) return calls;
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      qulonglong time = 0;
      QVariantList arguments;
      list.beginStructure();
      list >> time >> arguments;
      list.endStructure();
      calls.push_back(arguments);
    }
    list.endArray();
    return calls;
  }

  pid_t pid_ = -1;
};

// "Zähne putzen" and a markup character, due at 10:01.
const std::string kText = "Zähne putzen & <gehen>"_cp;

void MessageAt1001(schedule::TEntryList& list) {
  list.Append(testrun::Entry(kText, Mode::All, IntervalUnit::Once, 2026, 12, 21, 10, 1, true));
}

void NotificationsOn(RunningWindow& run) {
  run.Window().SendMessage(platform::WM_SYSCOMMAND, app::CM_NOTIFICATIONS);
  ASSERT_TRUE(run.Window().Notifier().Enabled);
}

std::string LogText(const RunningWindow& run) {
  return testsupport::ReadFileBytes(run.Home().Data() + "deroziri.LOG");
}

TEST(Notifications, OneNotifyCallPerRunNoBoxOneLogLine) {
  NotificationServer server("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  // Switched on at once and saved at once.
  EXPECT_NE(
      testsupport::ReadFileBytes(run.Home().Config() + "deroziri.INI").find("Benachrichtigung=Ja"),
      std::string::npos);
  run.TickFor(15);
  // The ticks did not wait for the bus: its answers come through the loop.
  EXPECT_EQ(run.LogLines(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.LogLines() == 1; }, 5000));
  run.TickFor(120);
  QTest::qWait(200);

  const auto calls = server.NotifyCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].AppName, "Deroziri");
  EXPECT_EQ(calls[0].Summary, "Deroziri");
  // Without "body-markup" the text goes as it is.
  EXPECT_EQ(calls[0].Body, QString::fromUtf8("Zähne putzen & <gehen>"));
  // A click on the notification itself is "OK" as well; unlabelled, so that
  // no server shows it as a second button.
  EXPECT_EQ(calls[0].Actions,
            QStringList({"default", "", "ok", "OK", "snooze", "In 10 Minuten erneut"}));
  EXPECT_EQ(calls[0].Hints.value("desktop-entry").toString(),
            QString::fromStdString(platform::Program().FileName));
  EXPECT_EQ(calls[0].Hints.value("urgency").toInt(), 2);
  EXPECT_EQ(calls[0].Timeout, 0);
  EXPECT_TRUE(run.boxes.Boxes.empty());
  EXPECT_EQ(run.LogLines(), 1);
  EXPECT_NE(LogText(run).find("  Mo 21.12.2026 10:01:00 N " + kText + "\r\n"), std::string::npos);
}

TEST(Notifications, MarkupIsWrittenAsTextWhereTheServerReadsIt) {
  NotificationServer server("body body-markup actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  run.TickFor(15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.NotifyCalls().size() == 1; }, 5000));
  EXPECT_EQ(server.NotifyCalls()[0].Body, QString::fromUtf8("Zähne putzen &amp; &lt;gehen&gt;"));
}

TEST(Notifications, SnoozeShowsItAgainTenMinutesLaterOncePerPress) {
  NotificationServer server("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  run.TickFor(15);  // shown at 10:01:05
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.LogLines() == 1; }, 5000));
  server.Invoke(1, "snooze");
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.Window().Notifier().Snoozes().size() == 1; }, 5000));
  const std::string snoozeFile = run.Home().Data() + "deroziri.SNZ";
  EXPECT_EQ(app::LoadSnoozes(snoozeFile), run.Window().Notifier().Snoozes());
  EXPECT_EQ(run.Window().Notifier().Snoozes()[0].Text, kText);

  run.TickFor(9 * 60 + 50);  // 10:10:55
  QTest::qWait(200);
  EXPECT_EQ(server.NotifyCalls().size(), 1u);
  run.TickFor(15);  // 10:11:10
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.NotifyCalls().size() == 2; }, 5000));
  EXPECT_EQ(server.NotifyCalls()[1].Body, QString::fromUtf8("Zähne putzen & <gehen>"));
  EXPECT_TRUE(run.Window().Notifier().Snoozes().empty());
  EXPECT_FALSE(platform::FileExists(snoozeFile));
  // Shown again is no new run; and it came once for the one press.
  run.TickFor(20 * 60, 5);
  QTest::qWait(200);
  EXPECT_EQ(server.NotifyCalls().size(), 2u);
  EXPECT_EQ(run.LogLines(), 1);
  EXPECT_TRUE(run.boxes.Boxes.empty());
}

TEST(Notifications, ASnoozePendingAtTheEndComesAtTheNextStart) {
  NotificationServer server("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  // Left by the last run: one due while the program was not running, one
  // still ahead.
  ASSERT_TRUE(
      app::SaveSnoozes(run.Home().Data() + "deroziri.SNZ",
                       {{testsupport::Stamp(21, 12, 2026, 9, 55), "vorher"},
                        {testsupport::Stamp(21, 12, 2026, 10, 5), "Zeile 1\rZeile 2 \\ Ende"}}));
  run.Start([](schedule::TEntryList&) {});
  NotificationsOn(run);
  run.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.NotifyCalls().size() == 1; }, 5000));
  EXPECT_EQ(server.NotifyCalls()[0].Body, "vorher");
  run.TickFor(5 * 60);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.NotifyCalls().size() == 2; }, 5000));
  EXPECT_EQ(server.NotifyCalls()[1].Body, "Zeile 1\nZeile 2 \\ Ende");
  EXPECT_EQ(run.LogLines(), 0);
}

struct ActionCase {
  const char* Key;
  std::size_t Snoozes;
};

void PrintTo(const ActionCase& row, std::ostream* os) { *os << row.Key; }

class ActionTest : public testing::TestWithParam<ActionCase> {};

// The program closes the notification it answered, and takes one action per
// notification: a second press, and any other button of it, do nothing.
TEST_P(ActionTest, ClosesTheNotificationAndTakesOneActionOnly) {
  NotificationServer server("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  run.TickFor(15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.LogLines() == 1; }, 5000));
  server.Invoke(1, GetParam().Key);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.CloseCalls().empty(); }, 5000));
  EXPECT_EQ(server.CloseCalls(), std::vector<unsigned>{1});
  server.Invoke(1, GetParam().Key);
  server.Invoke(1, "snooze");
  QTest::qWait(300);
  EXPECT_EQ(server.CloseCalls().size(), 1u);
  EXPECT_EQ(run.Window().Notifier().Snoozes().size(), GetParam().Snoozes);
  EXPECT_EQ(app::LoadSnoozes(run.Home().Data() + "deroziri.SNZ").size(), GetParam().Snoozes);
  EXPECT_TRUE(run.boxes.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ActionTest,
                         testing::Values(ActionCase{"ok", 0}, ActionCase{"default", 0},
                                         ActionCase{"snooze", 1}),
                         [](const testing::TestParamInfo<ActionCase>& row) {
                           return std::string(row.param.Key);
                         });

// The server ends while the notification is open: the message comes back as
// its box, and is no new run.
TEST(Notifications, ServerEndedWithANotificationOpenBringsTheBox) {
  auto server = std::make_unique<NotificationServer>("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  run.TickFor(15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.LogLines() == 1; }, 5000));
  EXPECT_TRUE(run.boxes.Boxes.empty());
  server->End();
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.boxes.Boxes.size() == 1; }, 5000));
  EXPECT_EQ(run.boxes.Boxes[0].Text, kText);
  EXPECT_EQ(run.boxes.Boxes[0].Caption, "Deroziri - Nachricht");
  // A server started after it knows nothing of the old one's ids.
  server = std::make_unique<NotificationServer>("body actions");
  run.TickFor(60);
  QTest::qWait(200);
  EXPECT_EQ(run.boxes.Boxes.size(), 1u);
  EXPECT_EQ(run.LogLines(), 1);
}

// At the end the open notifications are closed; a snooze pending is kept for
// the next start, and an answered notification is not closed twice.
TEST(Notifications, TheEndClosesOpenNotificationsAndKeepsSnoozes) {
  NotificationServer server("body actions");
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start([](schedule::TEntryList& list) {
    list.Append(testrun::Entry("eins", Mode::All, IntervalUnit::Once, 2026, 12, 21, 10, 1, true));
    list.Append(testrun::Entry("zwei", Mode::All, IntervalUnit::Once, 2026, 12, 21, 10, 2, true));
    list.Append(testrun::Entry("drei", Mode::All, IntervalUnit::Once, 2026, 12, 21, 10, 3, true));
  });
  NotificationsOn(run);
  run.TickFor(2 * 60 + 15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.NotifyCalls().size() == 3; }, 5000));
  server.Invoke(1, "snooze");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.CloseCalls().size() == 1; }, 5000));
  const std::string snoozeFile = run.Home().Data() + "deroziri.SNZ";
  const auto snoozes = app::LoadSnoozes(snoozeFile);
  ASSERT_EQ(snoozes.size(), 1u);
  run.End();
  EXPECT_EQ(server.CloseCalls(), std::vector<unsigned>({1, 2, 3}));
  EXPECT_EQ(app::LoadSnoozes(snoozeFile), snoozes);
}

struct FallbackCase {
  const char* Name;
  const char* Capabilities;  // nullptr: no server at all
  bool Bus = true;           // false: no session bus either
};

// A failing row names itself.
void PrintTo(const FallbackCase& row, std::ostream* os) { *os << row.Name; }

class FallbackTest : public testing::TestWithParam<FallbackCase> {};

// The box of a message entry instead, at once; logged once, as a box is.
TEST_P(FallbackTest, TheBoxAppearsInstead) {
  std::optional<testsupport::ScopedEnv> noBus;
  if (!GetParam().Bus) noBus.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  std::unique_ptr<NotificationServer> server;
  if (GetParam().Capabilities)
    server = std::make_unique<NotificationServer>(GetParam().Capabilities);
  RunningWindow run(2026, 12, 21, 10, 0, 50);
  run.Start(MessageAt1001);
  NotificationsOn(run);
  run.TickFor(15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.boxes.Boxes.size() == 1; }, 3000));
  EXPECT_EQ(run.boxes.Boxes[0].Text, kText);
  EXPECT_EQ(run.boxes.Boxes[0].Caption, "Deroziri - Nachricht");
  run.TickFor(60);
  QTest::qWait(200);
  EXPECT_EQ(run.boxes.Boxes.size(), 1u);
  EXPECT_EQ(run.LogLines(), 1);
  EXPECT_NE(LogText(run).find("  Mo 21.12.2026 10:01:00 N "), std::string::npos);
  if (server) {
    EXPECT_TRUE(server->NotifyCalls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, FallbackTest,
                         testing::Values(FallbackCase{"NoServer", nullptr},
                                         FallbackCase{"NoActions", "body body-markup"},
                                         FallbackCase{"NoBus", nullptr, false}),
                         [](const testing::TestParamInfo<FallbackCase>& row) {
                           return std::string(row.param.Name);
                         });

TEST(Snoozes, FileRoundTripAndDamagedLines) {
  testsupport::Home home;
  const std::string file = home.Data() + "deroziri.SNZ";
  EXPECT_TRUE(app::LoadSnoozes(file).empty());  // missing
  const std::vector<app::TSnooze> snoozes{{testsupport::Stamp(5, 12, 1993, 8, 15), "a\\b\rc\nd"},
                                          {testsupport::Stamp(31, 12, 2026, 23, 59, 59), ""}};
  ASSERT_TRUE(app::SaveSnoozes(file, snoozes));
  EXPECT_EQ(app::LoadSnoozes(file), snoozes);
  testsupport::WriteFileBytes(file,
                              "kaputt\n05.12.1993 08:15:00 gut\n45.13.1993 08:15:00 x\n"
                              "05.12.1993 08:15:00");
  ASSERT_EQ(app::LoadSnoozes(file).size(), 1u);
  EXPECT_EQ(app::LoadSnoozes(file)[0].Text, "gut");
  ASSERT_TRUE(app::SaveSnoozes(file, {}));
  EXPECT_FALSE(platform::FileExists(file));
}

}  // namespace

#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/entryrequests.h"
#include "app/parsed_request.h"
#include "app/terminal/calendarcommands.h"
#include "app/terminal/changecommands.h"
#include "platform/core/instancelock.h"
#include "running_window.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/file_faults.h"
#include "support/modal.h"

// A change from a terminal into a running desktop instance, over the channel.
namespace {

using app::TEntryRequest;
using app::TRequestResult;

using testrun::Parsed;

// Carries one request out on a thread, as a second process would, while
// this one's message loop serves the window.
std::optional<std::vector<TRequestResult>> FromTerminal(const std::vector<TEntryRequest>& requests,
                                                        std::string& failure) {
  const app::TFileNames names =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  auto done =
      std::async(std::launch::async, [&] { return app::CarryOut(requests, names, failure); });
  testsupport::WaitUntil(
      [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
  return done.get();
}

TEST(ScheduleCommands, RunningInstanceAddsShowsSavesAndRunsTheEntryAtItsMinute) {
  testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
  // The lock a desktop instance holds: the terminal must go through the window.
  const platform::InstanceLock lock(platform::DataDirectory() + "deroziri.lock");
  ASSERT_TRUE(lock.Held());
  run.Start([](schedule::TEntryList& list) {
    list.Append(testrun::Entry("Alt", testrun::Mode::Last, schedule::IntervalUnit::Days, 2026, 12,
                               22, 9, 0));
  });
  std::string failure;
  std::optional<std::vector<TRequestResult>> results;
  QStringList lines;
  // Into an open execution list: its list box follows.
  testsupport::ModalDriver driver([&](QDialog& list) {
    results = FromTerminal({Parsed({"Marke", "--programm", "marke", "--erste", "21.12.2026 10:01"}),
                            Parsed({"Alt", "--nachricht", "doppelt"})},
                           failure);
    auto* box = list.findChild<QListWidget*>();
    for (int i = 0; box && i < box->count(); ++i) lines << box->item(i)->text();
    list.reject();
  });
  run.Window().OpenEntryList({});
  ASSERT_TRUE(results) << failure;
  EXPECT_EQ((*results)[0].Status, 0);
  EXPECT_EQ((*results)[1].Status, 2);
  EXPECT_EQ(lines, (QStringList{"Alt", "Marke"}));
  const auto saved = schedule::LoadEntries(run.Window().DataFileName());
  ASSERT_NE(saved->FindByDescription("Marke"), nullptr) << "saved at once";
  EXPECT_EQ(saved->Count(), 2);
  run.TickFor(59);
  EXPECT_EQ(run.Starts("marke"), 0);
  run.TickFor(2);
  EXPECT_EQ(run.Starts("marke"), 1) << "runs at its minute";
  // And out again.
  TEntryRequest remove;
  remove.Action = TEntryRequest::Verb::Remove;
  remove.Form.Description = "Marke";
  results = FromTerminal({remove}, failure);
  ASSERT_TRUE(results) << failure;
  EXPECT_EQ(results->front().Status, 0);
  EXPECT_EQ(schedule::LoadEntries(run.Window().DataFileName())->FindByDescription("Marke"),
            nullptr);
}

// More than one message of the channel holds (a large calendar) goes in
// parts, each carried out and answered.
TEST(ScheduleCommands, ALargeChangeGoesInParts) {
  testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
  const platform::InstanceLock lock(platform::DataDirectory() + "deroziri.lock");
  ASSERT_TRUE(lock.Held());
  run.Start([](schedule::TEntryList&) {});
  std::vector<TEntryRequest> requests;
  for (int i = 0; i < 3000; ++i)  // each refused: a description of 3000 characters
    requests.push_back(Parsed({std::string(3000, 'a') + std::to_string(i), "--nachricht", "x"}));
  requests.push_back(Parsed({"Kurz", "--nachricht", "x"}));
  ASSERT_GT(app::EncodeRequests(requests).size(), 8u << 20);
  std::string failure;
  const auto results = FromTerminal(requests, failure);
  ASSERT_TRUE(results) << failure;
  ASSERT_EQ(results->size(), requests.size());
  EXPECT_EQ(results->front().Status, 2);
  EXPECT_EQ(results->back().Status, 0);
  EXPECT_NE(schedule::LoadEntries(run.Window().DataFileName())->FindByDescription("Kurz"), nullptr);
}

// The running clock cannot save (a full disk): the terminal is told what was
// added, and once why it is not in the file yet.
TEST(ScheduleCommands, AnImportTheClockCannotSaveIsSaidOnce) {
  testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
  const platform::InstanceLock lock(platform::DataDirectory() + "deroziri.lock");
  ASSERT_TRUE(lock.Held());
  run.Start([](schedule::TEntryList&) {});
  const std::string file = run.Home().Data() + "termine.ics";
  std::string events;
  for (const char* name : {"Eins", "Zwei"})
    events += std::string("BEGIN:VEVENT\r\nSUMMARY:") + name +
              "\r\nDTSTART:20261222T090000\r\nEND:VEVENT\r\n";
  testsupport::WriteFileBytes(file, "BEGIN:VCALENDAR\r\n" + events + "END:VCALENDAR\r\n");
  testsupport::ScopedFileFaults full({.WriteBudget = 0});
  const app::TFileNames names =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  std::ostringstream out, err;
  auto done = std::async(std::launch::async,
                         [&] { return app::ImportCalendar(names, file, "deroziri", out, err); });
  testsupport::WaitUntil(
      [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
  EXPECT_EQ(done.get(), 1);
  EXPECT_EQ(out.str(), "Hinzugefügt: „Eins“\nHinzugefügt: „Zwei“\n");
  EXPECT_EQ(err.str().rfind("deroziri: Die Datendatei ließ sich nicht schreiben (", 0), 0u)
      << err.str();
  const std::string said = err.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace

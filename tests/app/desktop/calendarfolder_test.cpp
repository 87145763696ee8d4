#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/text.h"
#include "running_window.h"
#include "schedule/entrylist.h"
#include "support/modal.h"

// The calendar folder in the running desktop program: changes come in by the
// folder's watch, and one that meets an open change dialog loses to it and
// is shown.
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class CalendarFolderWindow : public testing::Test {
 protected:
  CalendarFolderWindow() : run(2026, 12, 21, 10, 0, 0) {
    folder = run.Home().Data() + "kalender";
    fs::create_directories(folder);
    WriteFileBytes(run.Home().Config() + "deroziri.INI",
                   "[Allgemeines]\r\nProtokoll=Ja\r\n[Kalender]\r\nOrdner=" + folder + "\r\n");
    run.Start([](schedule::TEntryList& list) {
      list.Append(testrun::Entry("Pause", testrun::Mode::Last, schedule::IntervalUnit::Days, 2026,
                                 12, 22, 9, 0, true));
    });
    run.Tick();  // loads the list, and with it the folder
  }
  // As a sync tool writes: a new file renamed into place.
  void Put(const std::string& name, const std::string& bytes) {
    WriteFileBytes(folder + "/.neu", bytes);
    fs::rename(folder + "/.neu", folder + "/" + name);
  }
  std::string OnlyFile() const {
    for (const auto& e : fs::directory_iterator(folder)) return e.path().filename();
    return {};
  }
  bool Has(const char* description) {
    return run.Window().EntryList().FindByDescription(description) != nullptr;
  }
  // The execution list's "Ändern" on its entry: `edit` fills in the dialog
  // after the entry's `file` was changed outside (its message "Dort"), then
  // the dialog is confirmed and the list closed, which saves.
  void EditWhileTheFileChanges(const std::string& file, const std::function<void(QDialog&)>& edit) {
    std::string there = ReadFileBytes(folder + "/" + file);
    there.replace(there.find("DESCRIPTION:Pause"), 17, "DESCRIPTION:Dort");
    testsupport::ModalDriver driver({[&](QDialog& list) {
                                       auto* lines = list.findChild<QListWidget*>();
                                       ASSERT_NE(lines, nullptr);
                                       lines->setCurrentRow(0);
                                       for (QPushButton* b : list.findChildren<QPushButton*>())
                                         if (b->text().remove('&') == QString::fromUtf8("Ändern"))
                                           b->click();
                                       QTest::keyClick(&list, Qt::Key_Escape);
                                     },
                                     [&](QDialog& entry) {
                                       // The file changes while the dialog is open.
                                       Put(file, there);
                                       QTest::qWait(800);
                                       edit(entry);
                                       QTest::keyClick(&entry, Qt::Key_Return);
                                     }},
                                    20000);
    run.Window().OpenEntryList({});
  }

  testrun::RunningWindow run;
  std::string folder;
};

TEST_F(CalendarFolderWindow, AFileThatArrivesOrGoesIsSeenWithoutATick) {
  ASSERT_FALSE(OnlyFile().empty()) << "the entry is mirrored at the start";
  Put("fremd.ics",
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:f\r\nDTSTART:20261222T110000\r\n"
      "SUMMARY:Fremd\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Has("Fremd"); }));
  EXPECT_NE(schedule::LoadEntries(run.Window().DataFileName())->FindByDescription("Fremd"), nullptr)
      << "saved";
  fs::remove(folder + "/fremd.ics");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !Has("Fremd"); }));
}

TEST_F(CalendarFolderWindow, AFolderThatGoesAndComesBackIsWatchedAgainWithoutASave) {
  const std::string mirrored = OnlyFile();
  const std::string kept = ReadFileBytes(folder + "/" + mirrored);
  fs::remove_all(folder);
  // The round its going brings (after the watch's quiet time) changes
  // nothing: a folder that is missing is not a folder emptied.
  QTest::qWait(800);
  ASSERT_TRUE(Has("Pause"));
  // Made again by a sync tool, with what it holds.
  const std::string beside = folder + ".neu";
  fs::create_directories(beside);
  WriteFileBytes(beside + "/" + mirrored, kept);
  WriteFileBytes(beside + "/fremd.ics",
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:f\r\n"
                 "DTSTART:20261222T110000\r\nSUMMARY:Fremd\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  fs::rename(beside, folder);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Has("Fremd"); }));
  EXPECT_TRUE(Has("Pause"));
  // And watched from then on.
  fs::remove(folder + "/fremd.ics");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !Has("Fremd"); }));
}

TEST_F(CalendarFolderWindow, AChangeWhileTheDialogEditsTheEntryLosesToItAndIsShown) {
  const std::string file = OnlyFile();
  EditWhileTheFileChanges(file, [](QDialog& entry) {
    for (QLineEdit* e : entry.findChildren<QLineEdit*>())
      if (e->text() == "Pause" && e != entry.focusWidget()) e->setText("Hier");
  });
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !run.boxes.Boxes.empty(); }));
  EXPECT_NE(run.boxes.Boxes[0].Text.find("zugleich hier und im Kalenderordner"), std::string::npos)
      << run.boxes.Boxes[0].Text;
  const schedule::TEntry* entry = run.Window().EntryList().FindByDescription("Pause");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(platform::FieldText(entry->Command), "Hier");
  EXPECT_NE(ReadFileBytes(folder + "/" + file).find("DESCRIPTION:Hier\r\n"), std::string::npos);
  EXPECT_EQ(run.Window().EntryList().Count(), 1);
}

// Renamed: a new file name and UID, and still one entry.
TEST_F(CalendarFolderWindow, AnEntryRenamedWhileItsFileChangesIsOneEntryAndShown) {
  const std::string file = OnlyFile();
  EditWhileTheFileChanges(file, [](QDialog& entry) {
    auto* description = qobject_cast<QLineEdit*>(entry.focusWidget());
    ASSERT_NE(description, nullptr);
    description->setText("Neu");
  });
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !run.boxes.Boxes.empty(); }));
  EXPECT_NE(run.boxes.Boxes[0].Text.find(
                "Der Eintrag \x84Neu\x93 wurde zugleich hier und im Kalenderordner"),
            std::string::npos)
      << run.boxes.Boxes[0].Text;
  EXPECT_EQ(run.Window().EntryList().Count(), 1);
  EXPECT_TRUE(Has("Neu"));
  EXPECT_EQ(schedule::LoadEntries(run.Window().DataFileName())->Count(), 1) << "saved";
  const std::string kept = OnlyFile();
  EXPECT_NE(kept, file) << "a file of its new name";
  EXPECT_NE(ReadFileBytes(folder + "/" + kept).find("SUMMARY:Neu\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder + "/" + file));
}

TEST(CalendarFolderSetting, ARelativeFolderIsRefusedWithABox) {
  for (const char* path : {"kalender", "~/kalender"}) {
    testrun::RunningWindow run(2026, 12, 21, 10, 0, 0);
    WriteFileBytes(run.Home().Config() + "deroziri.INI",
                   std::string("[Allgemeines]\r\n[Kalender]\r\nOrdner=") + path + "\r\n");
    run.Start([](schedule::TEntryList&) {});
    run.Tick();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !run.boxes.Boxes.empty(); })) << path;
    EXPECT_NE(run.boxes.Boxes[0].Text.find("vollst\xe4ndiger Pfad"), std::string::npos) << path;
    EXPECT_FALSE(fs::exists(run.Home().Data() + "deroziri.KAL")) << path;
  }
}

}  // namespace

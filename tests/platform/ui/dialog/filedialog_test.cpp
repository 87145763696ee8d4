/*
 * Checks GetOpenFileName against Qt's real file dialog and against a scripted double. The first
 * test fills a temporary directory, makes it the current one and compares the dialog's list under
 * each filter; the second covers Cancel and the double. GetOpenFileName returns only once the
 * dialog is closed, so the ModalDriver that works the dialog has to exist before the call.
 */
#include "platform/ui/dialog/filedialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <set>

#include "platform/core/cp1252literal.h"
#include "support/modal.h"
#include "support/scripted_open_file.h"
#include "support/temp_dir.h"

namespace {

using platform::FileFilter;
using testsupport::ModalDriver;

// The names the dialog's list shows right now.
std::set<std::string> Listed(QFileDialog* dialog) {
  std::set<std::string> names;
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (!view) return names;
  // Rows are counted below the view's root, which is the folder on show, not from the top of the
  // model.
  const QModelIndex root = view->rootIndex();
  for (int row = 0; row < view->model()->rowCount(root); ++row)
    names.insert(view->model()->index(row, 0, root).data().toString().toStdString());
  return names;
}

// Enters a directory for the length of a scope. The old path is fetched before the body changes
// directory; getcwd with a null buffer allocates it, so the destructor frees it.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : old_(getcwd(nullptr, 0)) {
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  ~InDirectory() {
    EXPECT_EQ(chdir(old_), 0);
    free(old_);
  }

 private:
  char* old_;
};

// Only the first entry sets the third field, and its list is expected to go by the execute
// permission: prog.exe with mode 0644 matches "*.exe" but is not in it.
const std::vector<FileFilter> kFilters = {
    {"ausführbare Dateien"_cp, "*.exe;*.com;*.bat;*.pif", true},
    {"EXE Dateien", "*.exe"},
    {"alle Dateien", "*.*"},
};

// The executable filter lists what may run (and the folders); the others
// their patterns, "*.*" every file, also one without a dot.
TEST(FileDialog, FiltersListExecutablesPatternsAndEverything) {
  testsupport::TempDir dir;
  const std::pair<const char*, mode_t> files[] = {
      {"tool", 0755}, {"run.sh", 0700}, {"prog.exe", 0644}, {"notes.txt", 0644}, {"README", 0600}};
  for (const auto& [name, mode] : files) {
    testsupport::WriteFileBytes(dir.File(name), "x");
    // An explicit chmod gives the exact mode, whatever the umask is.
    chmod(dir.File(name).c_str(), mode);
  }
  mkdir(dir.File("sub").c_str(), 0755);
  // Declared after `dir`, so the old directory is current again before `dir` is destroyed.
  InDirectory here(dir.Path());

  ModalDriver steps([&](QDialog& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(0).toStdString(), "ausführbare Dateien");
    EXPECT_EQ(types->currentIndex(), 1);  // FilterIndex 2

    const std::set<std::string> exe = {"sub", "prog.exe"};
    const std::set<std::string> runnable = {"sub", "tool", "run.sh"};
    const std::set<std::string> all = {"sub", "tool", "run.sh", "prog.exe", "notes.txt", "README"};
    // Qt fills the list in the background, hence the wait.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Listed(dialog) == exe; }));
    for (const auto& [index, expected] : std::vector<std::pair<int, std::set<std::string>>>{
             {0, runnable}, {2, all}, {0, runnable}}) {
      types->setFocus();
      // Keys send the combo box's activated signal as a user's choice does, which setCurrentIndex
      // would not. From row 0 to row 2 this is Down twice, once here and once in the loop.
      QTest::keyClick(types, index < types->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
      while (types->currentIndex() != index)
        QTest::keyClick(types, index < types->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
      EXPECT_TRUE(testsupport::WaitUntil([&] { return Listed(dialog) == expected; }))
          << index << ": " << Listed(dialog).size();
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "tool");
    QTest::keyClick(name, Qt::Key_Return);
  });
  platform::OpenFileName ofn;
  ofn.Filters = kFilters;
  // Counts from 1, while the combo box counts from 0: 2 selects row 1, and ending on row 0 gives
  // back 1.
  ofn.FilterIndex = 2;
  ofn.Flags =
      platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST;
  ofn.DefExt = "exe";
  ASSERT_TRUE(platform::GetOpenFileName(ofn));
  EXPECT_EQ(ofn.FileName, dir.File("tool"));  // no "exe" added
  EXPECT_EQ(ofn.FilterIndex, 1);
}

TEST(FileDialog, CancelKeepsTheFileNameAndTheDoubleAnswersFromItsScript) {
  platform::OpenFileName ofn;
  {
    ModalDriver steps([](QDialog& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    ofn.Filters = kFilters;
    ofn.FileName = "before";
    EXPECT_FALSE(platform::GetOpenFileName(ofn));
    EXPECT_EQ(ofn.FileName, "before");
  }

  // From here the double answers instead of a dialog. Without a Choice it answers like Cancel, and
  // it records both requests.
  testsupport::ScriptedOpenFile scripted;
  EXPECT_FALSE(platform::GetOpenFileName(ofn));
  scripted.Choice = "/usr/bin/xclock";
  EXPECT_TRUE(platform::GetOpenFileName(ofn));
  EXPECT_EQ(ofn.FileName, "/usr/bin/xclock");
  ASSERT_EQ(scripted.Requests.size(), 2u);
  EXPECT_EQ(scripted.Requests[0].Filters.size(), 3u);
}

}  // namespace

/*
 * Asks the user for a file or a folder with Qt's own file dialog and hands the choice back through
 * the caller's in-out arguments. GetOpenFileName goes to the installed handler when there is one,
 * else to ShowQtDialog, which turns the caller's filters into Qt name filters and keeps the
 * ExecutableFiles proxy in step with the selected one. A cancelled Qt dialog leaves the arguments
 * as they were.
 */
#include "platform/ui/dialog/filedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/ui/dialog/screenfit_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

OpenFileHandler* handler = nullptr;

// The file dialog's name filters cannot ask for the execute permission, so an
// executable filter shows every name and this proxy drops what may not run.
// Folders stay, to be opened.
class ExecutableFiles : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // invalidateFilter runs filterAcceptsRow again over the rows shown, so an unchanged state
  // returns early.
  void SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (!active_) return true;
    // The proxy knows files only through the dialog's QFileSystemModel; over another model it
    // filters nothing.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }

 private:
  bool active_ = false;
};

// "EXE Dateien (*.exe)"; the dialog hides the part in brackets.
QString NameFilter(const FileFilter& filter) {
  QStringList patterns;
  if (filter.Executable) {
    patterns << QStringLiteral("*");
  } else {
    // "*.txt; *.*" under the name "Text" becomes "Text (*.txt *)". As a wildcard "*.*" would
    // demand a dot and so lose names without an extension.
    for (const QString& pattern :
         FromAnsi(filter.Pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*")
                                                             : pattern.trimmed());
  }
  return FromAnsi(filter.Name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QLatin1Char(')');
}

bool ShowQtDialog(OpenFileName& ofn) {
  // Widgets need a QApplication; without one the call answers as if cancelled.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QWidget* parent = OwnerWidget(ofn.Owner);
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  auto* proxy = new ExecutableFiles(&dialog);
  dialog.setProxyModel(proxy);

  QStringList filters;
  QStringList names;
  for (const FileFilter& filter : ofn.Filters) {
    filters << NameFilter(filter);
    names << FromAnsi(filter.Name);
  }
  // The dialog reports a filter by the text it shows: without its patterns.
  const auto filterAt = [&](const QString& shown) {
    // Looks for the full filter text first, then the bare name; -1 when neither matches. Of two
    // filters with the same bare name the first is found.
    const auto i = filters.indexOf(shown);
    return static_cast<int>(i >= 0 ? i : names.indexOf(shown));
  };
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1. Out of range it takes the nearest filter: with three filters, 0
    // gives index 0 and 7 gives index 2.
    const int first = std::clamp(ofn.FilterIndex - 1, 0, static_cast<int>(filters.size()) - 1);
    dialog.selectNameFilter(filters[first]);
    proxy->SetActive(ofn.Filters[static_cast<std::size_t>(first)].Executable);
    // The lambda refers to locals of this function, which live on while exec runs below.
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy, [&](const QString& shown) {
      const int i = filterAt(shown);
      proxy->SetActive(i >= 0 && ofn.Filters[static_cast<std::size_t>(i)].Executable);
    });
  }
  FitOnScreen(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  ofn.Path = QDir::toNativeSeparators(chosen.front()).toStdString();
  ofn.FileName = Utf8ToCp1252(ofn.Path);
  // Back to counting from 1; a filter that is not found leaves FilterIndex alone.
  if (const int i = filterAt(dialog.selectedNameFilter()); i >= 0) ofn.FilterIndex = i + 1;
  return true;
}

}  // namespace

// Does not ask the installed handler, and needs a running QApplication.
bool GetFolderName(const Window* owner, const std::string& title, std::string& pathUtf8) {
  QFileDialog dialog(OwnerWidget(owner), FromAnsi(title),
                     pathUtf8.empty() ? QDir::homePath() : QString::fromStdString(pathUtf8));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  pathUtf8 = QDir(dialog.selectedFiles().first()).absolutePath().toStdString();
  return true;
}

bool GetOpenFileName(OpenFileName& ofn) { return handler ? handler->Show(ofn) : ShowQtDialog(ofn); }

OpenFileHandler* SetOpenFileHandler(OpenFileHandler* h) { return std::exchange(handler, h); }

}  // namespace platform

#pragma once

#include <string>
#include <vector>

namespace platform {

class Window;

enum : unsigned {
  OFN_HIDEREADONLY = 0x0004,
  OFN_PATHMUSTEXIST = 0x0800,
  OFN_FILEMUSTEXIST = 0x1000,
};

// One line of the file type box. Texts are Windows-1252; a pattern is one or
// more "*.ext" joined by ";", and "*.*" means every file, as it always did.
// An Executable filter lists the files the user may execute, whatever their
// names: programs here have no extension that tells.
struct FileFilter {
  std::string Name;
  std::string Pattern;
  bool Executable = false;
};

// What the file-open dialog is asked and what it answers.
struct OpenFileName {
  const Window* Owner = nullptr;
  std::vector<FileFilter> Filters;
  int FilterIndex = 1;   // 1 is the first filter
  std::string FileName;  // the chosen file's full path, Windows-1252, never cut
  std::string Path;      // the same as the system names it, UTF-8
  unsigned Flags = 0;
  // Not added to typed names: files here rarely carry the extension the
  // filters name, and a typed program name would turn into one that is missing.
  std::string DefExt;
};

// Shows the modal file-open dialog (the toolkit's own, German); true when the
// user chose a file, which is then in FileName.
bool GetOpenFileName(OpenFileName& ofn);

// Shows the modal folder dialog on `pathUtf8` (the folder to start in, empty:
// the home folder); true when the user chose one, which is then in `pathUtf8`
// as a full path. `title` is Windows-1252.
bool GetFolderName(const Window* owner, const std::string& title, std::string& pathUtf8);

class OpenFileHandler {
 public:
  virtual ~OpenFileHandler() = default;
  virtual bool Show(OpenFileName& ofn) = 0;
};

// Installs `handler` (nullptr: the real dialog) and returns the one it
// replaces. The caller keeps ownership.
OpenFileHandler* SetOpenFileHandler(OpenFileHandler* handler);

}  // namespace platform

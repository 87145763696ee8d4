#pragma once

#include <string>
#include <vector>

namespace platform {

class IconWindow;

// Dropped files: WM_DROPFILES carries a drop handle in its first parameter.
struct DropHandle {
  std::vector<std::string> Files;  // Windows-1252
  std::vector<std::string> Paths;  // the same as the system names them, UTF-8
};
using HDROP = DropHandle*;
void DragAcceptFiles(IconWindow& window, bool accept);
bool AcceptsDroppedFiles(const IconWindow& window);
// Index 0xFFFF gives the number of files; otherwise the name of file `index`
// goes to `name` and its length is returned (0 for an index past the end).
unsigned DragQueryFile(HDROP drop, unsigned index, std::string* name = nullptr);
// The path of file `index` as the system names it (UTF-8), where the
// Windows-1252 name may hold '?' for what it cannot; empty past the end.
std::string DragQueryPath(HDROP drop, unsigned index);
void DragFinish(HDROP drop);

}  // namespace platform

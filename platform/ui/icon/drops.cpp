/*
 * Carries dropped files from the widget to the program: PostDroppedFiles packs the names into a
 * DropHandle and posts its address in WM_DROPFILES, and the query functions read them back by
 * index.
 */
#include "platform/ui/icon/drops.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

void DragAcceptFiles(IconWindow& window, bool accept) {
  // A request made before the window exists is stored as a refusal, so it must be repeated
  // afterwards.
  if (!window.IsWindow()) accept = false;
  IconAccess::Of(window).AcceptDrops = accept;
  if (QWidget* widget = WidgetOf(window)) widget->setAcceptDrops(accept);
}

bool AcceptsDroppedFiles(const IconWindow& window) {
  return window.IsWindow() && IconAccess::Of(window).AcceptDrops;
}

void PostDroppedFiles(IconWindow& window, std::vector<std::string> files) {
  auto drop = std::make_shared<DropHandle>();
  for (const auto& file : files) drop->Files.push_back(Utf8ToCp1252(file));
  drop->Paths = std::move(files);
  // Taken before the call, since the argument that moves drop away may be evaluated first.
  const auto handle = reinterpret_cast<uintptr_t>(drop.get());
  PostOwnedMessage(window, Message{WM_DROPFILES, handle, 0, 0, nullptr}, std::move(drop));
}

unsigned DragQueryFile(HDROP drop, unsigned index, std::string* name) {
  if (!drop) return 0;
  // Tested before the range check: with two files 0xFFFF gives 2, while index 2 gives 0.
  if (index == 0xFFFF) return static_cast<unsigned>(drop->Files.size());
  if (index >= drop->Files.size()) return 0;
  if (name) *name = drop->Files[index];
  return static_cast<unsigned>(drop->Files[index].size());
}

std::string DragQueryPath(HDROP drop, unsigned index) {
  return drop && index < drop->Paths.size() ? drop->Paths[index] : std::string();
}

// The handle's memory belongs to the message that carried it.
void DragFinish(HDROP drop) {
  if (!drop) return;
  drop->Files.clear();
  drop->Paths.clear();
}

}  // namespace platform

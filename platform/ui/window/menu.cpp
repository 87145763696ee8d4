/*
 * Builds a menu as a tree of items and searches it depth first by command id.
 */
#include "platform/ui/window/menu.h"

#include <utility>

namespace platform {

void Menu::AppendCommand(unsigned id, std::string text) {
  Items.push_back({Kind::Command, id, std::move(text), nullptr});
}

void Menu::AppendCheckCommand(unsigned id, std::string text, bool checked) {
  AppendCommand(id, std::move(text));
  Items.back().Checkable = true;
  Items.back().Checked = checked;
}

void Menu::SetChecked(unsigned id, bool checked) {
  for (Item& item : Items) {
    // Goes on after a match, so duplicates of the id all change; Find stops at the first.
    if (item.Type == Kind::Command && item.Id == id) item.Checked = checked;
    if (item.Type == Kind::Popup && item.Popup) item.Popup->SetChecked(id, checked);
  }
}

// The result points into Items; a later append to that menu may leave it dangling.
const Menu::Item* Menu::Find(unsigned id) const {
  for (const Item& item : Items) {
    if (item.Type == Kind::Command && item.Id == id) return &item;
    if (item.Type == Kind::Popup && item.Popup) {
      if (const Item* found = item.Popup->Find(id)) return found;
    }
  }
  return nullptr;
}

void Menu::AppendSeparator() { Items.push_back({Kind::Separator, 0, {}, nullptr}); }

// The popup must not lead back to this menu, or SetChecked would recurse without end.
void Menu::AppendPopup(std::shared_ptr<Menu> popup, std::string text) {
  Items.push_back({Kind::Popup, 0, std::move(text), std::move(popup)});
}

}  // namespace platform

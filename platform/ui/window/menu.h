#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A menu as the old system built it: command items, separators and popups.
struct Menu {
  enum class Kind { Command, Separator, Popup };
  struct Item {
    Kind Type = Kind::Command;
    unsigned Id = 0;
    std::string Text;  // Windows-1252
    std::shared_ptr<Menu> Popup;
    bool Checkable = false;  // a command shown with a check mark when Checked
    bool Checked = false;
  };
  std::vector<Item> Items;

  void AppendCommand(unsigned id, std::string text);
  // A command that shows whether its switch is on.
  void AppendCheckCommand(unsigned id, std::string text, bool checked);
  // Sets the check mark of the command `id`, also inside the popups.
  void SetChecked(unsigned id, bool checked);
  // The item of command `id`, also inside the popups; nullptr for none.
  const Item* Find(unsigned id) const;
  void AppendSeparator();
  void AppendPopup(std::shared_ptr<Menu> popup, std::string text);
};

}  // namespace platform

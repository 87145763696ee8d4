#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/entrylogic.h"
#include "forms/transferrecords.h"
#include "platform/ui/dialog/dialog.h"

namespace schedule {
class TEntryList;
}

namespace dialogs {

// The execution list: the descriptions of all entries, sorted, with buttons
// to add, change and delete; a double click shows an entry. It works on the
// main window's list in place and sets the caller's flag on every change.
class TListDialog : public platform::Dialog {
 public:
  // A non-empty `droppedFile` goes straight to the entry dialog, before this
  // dialog exists; the list then closes by itself once it is set up.
  TListDialog(platform::Window* parent, const std::string& name, schedule::TEntryList& entryList,
              const std::string& droppedFile, uint16_t& changedFlag);

  // The entry dialog: Add with the command line to pre-fill, Change with the
  // description of the entry to change.
  void EditEntry(const std::string& text, forms::EntryDialogMode mode);
  // The entry view of the entry with that description, if there is one.
  void ShowEntry(const std::string& description);
  // The change and delete buttons follow the list box's selection.
  void UpdateButtons();
  // An entry added to or removed from the list from outside the dialog (the
  // command line, through the desktop instance): the list box follows.
  void ShowAdded(const std::string& description);
  void ShowRemoved(const std::string& description);
  // Added to the entry view's kind (Windows-1252), where the program has more
  // to say of an entry (that it is mirrored, and where it runs); may be empty.
  std::function<std::string(const schedule::TEntry&)> ViewNote;
  // An entry the dialog took out of the list for good (deleted, or replaced
  // by its changed form, which is in the list by then): told at once, as the
  // clock ticks on in the dialog's loop.
  std::function<void(const schedule::TEntry&)> EntryGone;
  // An entry changed with another description, the former one first
  // (Windows-1252); may be empty.
  std::function<void(const std::string&, const std::string&)> Renamed;

 protected:
  void SetupWindow() override;

 private:
  void ListBoxNotify(platform::Message& msg);
  void AddClicked(platform::Message& msg);
  void ChangeClicked(platform::Message& msg);
  void DeleteClicked(platform::Message& msg);
  // The list box, once the dialog's window exists; nullptr before.
  platform::ListBox* Lines() const;
  std::string SelectedLine() const;

  uint8_t HasSelection = 0;
  forms::TEntryDialogData EntryData{};
  forms::TViewDialogData ViewData{};
  schedule::TEntryList& EntryList;
  uint16_t& ChangedFlag;
  uint8_t CloseAtOnce = 0;
};

}  // namespace dialogs

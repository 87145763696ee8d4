#pragma once

#include <cstdint>
#include <string>

#include "dialogs/entrylogic.h"
#include "dialogs/rangeedit.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace schedule {
class TEntryList;
}

namespace dialogs {

inline constexpr char kEntryTemplate[] = "HINZUDLG";
inline constexpr char kAddCaption[] = "Deroziri - neuen Eintrag hinzuf\xFCgen";
inline constexpr char kChangeCaption[] = "Deroziri - bestehenden Eintrag ver\xE4ndern";

// One entry's description, command line or message, first run, weekdays,
// kind, interval and catch-up mode. Its record is TEntryDialogData; each
// number is an edit field with a spin beside it, and the spin holds the
// value that is stored.
class TEntryDialog : public platform::Dialog {
 public:
  TEntryDialog(platform::Window* parent, const std::string& name, EntryDialogMode mode,
               schedule::TEntryList& entryList);

  // The command line to show whole, also beyond the record's 80 characters
  // (a long dropped path); the dialog refuses it until it fits.
  void SetCommandText(const std::string& text);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  void CommandChanged(platform::Message& msg);
  void Browse(platform::Message& msg);
  void FieldChanged(platform::Message& msg);
  void SpinChanged(platform::Message& msg);
  void MonthChanged(platform::Message& msg);
  void UnitChanged(platform::Message& msg);
  void MessageChosen(platform::Message& msg);
  void ProgramChosen(platform::Message& msg);
  void ShowSpin(const platform::ScrollBar& spin);
  void ApplyMonthRule();
  void FollowYear();
  bool Storable(platform::Edit& field, const char* subject);
  void ShowCommand();

  // Control objects in the order of TEntryDialogData.
  platform::Static CommandLabel{*this, 142, 16};
  platform::Edit Description{*this, 110, 41};
  platform::Edit Command{*this, 111, 81};
  TRangeEdit Hour{*this, 112, 3, 0, 23};
  TRangeEdit Minute{*this, 114, 3, 0, 59};
  TRangeEdit Day{*this, 116, 3, 1, 31};
  TRangeEdit Year{*this, 119, 5, kFirstYear, kLastYear};
  TRangeEdit Count{*this, 128, 4, 1, 999};
  platform::ScrollBar HourSpin{*this, 113};
  platform::ScrollBar MinuteSpin{*this, 115};
  platform::ScrollBar DaySpin{*this, 117};
  platform::ScrollBar YearSpin{*this, 120};
  platform::ScrollBar CountSpin{*this, 129};
  platform::CheckBox Days[7]{{*this, 121}, {*this, 122}, {*this, 123}, {*this, 124},
                             {*this, 125}, {*this, 126}, {*this, 127}};
  platform::RadioButton CatchUpAll{*this, 136};
  platform::RadioButton CatchUpLast{*this, 137};
  platform::RadioButton CatchUpNone{*this, 138};
  platform::RadioButton MessageButton{*this, 139};
  platform::RadioButton ProgramButton{*this, 140};
  platform::CheckBox Minimized{*this, 143};
  TIndexComboBox Month{*this, 118, 9};
  TIndexComboBox Unit{*this, 130, 7};

  uint8_t IntervalEnabled = 0;
  uint8_t MessageMode = 0;
  uint8_t OkEnabled = 0;
  EntryDialogMode Mode;
  schedule::TEntryList& EntryList;
  std::string FullCommand;
};

}  // namespace dialogs

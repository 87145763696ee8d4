#pragma once

#include <cstdint>
#include <string>

#include "dialogs/rangeedit.h"
#include "forms/entrylogic.h"
#include "forms/transferrecords.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogids.h"

namespace schedule {
class TEntryList;
}

namespace dialogs {

// One entry's description, command line or message, first run, weekdays,
// kind, interval and catch-up mode, edited in `record`; each number is an
// edit field with a spin beside it, and the spin holds the value that is
// stored.
class TEntryDialog : public platform::Dialog {
 public:
  TEntryDialog(platform::Window* parent, const std::string& name, forms::EntryDialogMode mode,
               schedule::TEntryList& entryList, forms::TEntryDialogData& record);

  // The command line to show whole, also beyond the record's 80 characters
  // (a long dropped path); the dialog refuses it until it fits.
  void SetCommandText(const std::string& text);

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void DefaultRefused() override;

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
  void ShowCommand();

  // Control objects in the order of forms::TEntryDialogData.
  using Ids = resources::EntryIds;
  platform::Static CommandLabel{*this, Ids::CommandLabel};
  platform::Edit Description{*this, Ids::Description, 41};
  platform::Edit Command{*this, Ids::Command, 81};
  TRangeEdit Hour{*this, Ids::Hour, 3, forms::kHourRange.Min, forms::kHourRange.Max};
  TRangeEdit Minute{*this, Ids::Minute, 3, forms::kMinuteRange.Min, forms::kMinuteRange.Max};
  TRangeEdit Day{*this, Ids::Day, 3, forms::kDayRange.Min, forms::kDayRange.Max};
  TRangeEdit Year{*this, Ids::Year, 5, forms::kYearRange.Min, forms::kYearRange.Max};
  TRangeEdit Count{*this, Ids::Count, 4, forms::kCountRange.Min, forms::kCountRange.Max};
  platform::ScrollBar HourSpin{*this, Ids::HourSpin};
  platform::ScrollBar MinuteSpin{*this, Ids::MinuteSpin};
  platform::ScrollBar DaySpin{*this, Ids::DaySpin};
  platform::ScrollBar YearSpin{*this, Ids::YearSpin};
  platform::ScrollBar CountSpin{*this, Ids::CountSpin};
  platform::CheckBox Days[7]{{*this, Ids::Monday},   {*this, Ids::Tuesday}, {*this, Ids::Wednesday},
                             {*this, Ids::Thursday}, {*this, Ids::Friday},  {*this, Ids::Saturday},
                             {*this, Ids::Sunday}};
  platform::RadioButton CatchUpAll{*this, Ids::CatchUpAll};
  platform::RadioButton CatchUpLast{*this, Ids::CatchUpLast};
  platform::RadioButton CatchUpNone{*this, Ids::CatchUpNone};
  platform::RadioButton MessageButton{*this, Ids::Message};
  platform::RadioButton ProgramButton{*this, Ids::Program};
  platform::CheckBox Minimized{*this, Ids::Minimized};
  TIndexComboBox Month{*this, Ids::Month};
  TIndexComboBox Unit{*this, Ids::Unit};

  uint8_t IntervalEnabled = 0;
  uint8_t MessageMode = 0;
  uint8_t OkEnabled = 0;
  forms::EntryDialogMode Mode;
  schedule::TEntryList& EntryList;
  std::string FullCommand;
};

}  // namespace dialogs

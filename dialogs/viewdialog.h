#pragma once

#include <string>

#include "dialogs/entrylogic.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace dialogs {

inline constexpr char kViewTemplate[] = "ZEIGEEINTRAG";

// All details of one entry as read-only texts; it changes nothing. Its
// record is TViewDialogData, 50 characters a text; description and command
// line are shown whole, the dialog growing wider for them where needed.
class TViewDialog : public platform::Dialog {
 public:
  TViewDialog(platform::Window* parent, const std::string& name, const schedule::TViewTexts& texts);

 protected:
  void SetupWindow() override;

 private:
  // Widens the value rows (and the dialog) so the longest text fits.
  void FitTexts();

  // Static texts 100 to 108, in the order of TViewDialogData.
  platform::Static KindLabel{*this, 100, 51};
  platform::Static Description{*this, 101, 51};
  platform::Static Command{*this, 102, 51};
  platform::Static FirstRunText{*this, 103, 51};
  platform::Static IntervalText{*this, 104, 51};
  platform::Static DaysText{*this, 105, 51};
  platform::Static LastRunText{*this, 106, 51};
  platform::Static NextRunText{*this, 107, 51};
  platform::Static KindText{*this, 108, 51};
  schedule::TViewTexts Texts;
};

}  // namespace dialogs

#pragma once

#include <string>

#include "forms/entrylogic.h"
#include "forms/transferrecords.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogids.h"

namespace dialogs {

// All details of one entry as read-only texts; it changes nothing. Its
// record, 50 characters a text, fills them; description and command line are
// shown whole, the dialog growing wider for them where needed.
class TViewDialog : public platform::Dialog {
 public:
  TViewDialog(platform::Window* parent, const std::string& name, const schedule::TViewTexts& texts,
              forms::TViewDialogData& record);

 protected:
  void SetupWindow() override;

 private:
  // Widens the value rows (and the dialog) so the longest text fits.
  void FitTexts();

  // The value texts and the second row's label, in the order of
  // forms::TViewDialogData.
  using Ids = resources::ViewIds;
  platform::Static KindLabel{*this, Ids::KindLabel};
  platform::Static Description{*this, Ids::Description};
  platform::Static Command{*this, Ids::Command};
  platform::Static FirstRunText{*this, Ids::FirstRun};
  platform::Static IntervalText{*this, Ids::Interval};
  platform::Static DaysText{*this, Ids::Days};
  platform::Static LastRunText{*this, Ids::LastRun};
  platform::Static NextRunText{*this, Ids::NextRun};
  platform::Static KindText{*this, Ids::Kind};
  schedule::TViewTexts Texts;
};

}  // namespace dialogs

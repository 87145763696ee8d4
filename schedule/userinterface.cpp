/*
 * Passes calls on to the interface; the null test comes first, so Ending is asked only of an
 * existing object.
 */
#include "schedule/userinterface.h"

namespace schedule {

int ShowMessageBox(UserInterface* Ui, const std::string& Text, const std::string& Caption,
                   unsigned Style) {
  return Ui && !Ui->Ending() ? Ui->MessageBox(Text, Caption, Style) : 0;
}

void ShowWaitCursor(UserInterface* Ui, bool Wait) {
  if (Ui) Ui->ShowWaitCursor(Wait);
}

}  // namespace schedule

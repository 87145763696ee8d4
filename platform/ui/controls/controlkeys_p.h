#pragma once

// The dialogs' Alt+letter keys: each push button, check box, radio button and
// each label of a control that takes the focus gets a letter of its text,
// none twice in one dialog; the template's texts stay as they are, only the
// letter is underlined. A label's key moves the focus to the control it
// names (its buddy).

#include <QString>
#include <vector>

#include "platform/ui/controls/dialogtemplate.h"

class QWidget;

namespace platform {

// Chooses the letters of `dialog`'s controls, `widgets` in template order,
// and shows them.
void AssignControlKeys(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets);

// Shows `text` (Qt's Unicode, without markers) in a button or label, with its
// letter where the text has one: the letter it had, else a free one of its
// dialog.
void ShowControlText(QWidget* control, const QString& text);

// What a button or label shows, without the marker of its letter.
QString ControlText(const QWidget* control);

}  // namespace platform

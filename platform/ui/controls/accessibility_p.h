#pragma once

// What the dialogs' widgets tell a screen reader (through Qt's accessibility,
// AT-SPI on the Linux desktop): each control's name as the template gives it
// (platform/ui/controls/controlnames.h), and the roles of the platform's own radio
// buttons and spins, which Qt would report as check boxes and scroll bars,
// and its drop-down lists, which Qt would name by their item.

#include <QString>
#include <vector>

#include "platform/ui/controls/dialogtemplate.h"

class QWidget;

namespace platform {

// The name a text gives: without its mnemonic markers ("&&" stays one "&"),
// outer blanks and a closing colon ("Beschreibung :" names "Beschreibung").
QString AccessibleText(const QString& text);

// Makes Qt ask the platform for its own widgets' interfaces; once is enough.
void InstallAccessibleInterfaces();

// Names `widgets`, the template's controls in template order, as
// ControlNames says; a value shown in a frame also gives its text as the
// description.
void NameControlWidgets(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets);

// The program has shown a new text in `control` (a static text or a group
// box): the controls it names take the new name.
void ControlTextShown(QWidget* control);

}  // namespace platform

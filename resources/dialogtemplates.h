#pragma once

#include <span>

#include "platform/ui/dialogtemplate.h"

namespace resources {

// The names under which the program's dialogs find their templates.
inline constexpr char ListDialogName[] = "PROGRAMMLISTE";
inline constexpr char EntryDialogName[] = "HINZUDLG";
inline constexpr char ViewDialogName[] = "ZEIGEEINTRAG";
inline constexpr char SettingsDialogName[] = "EINSTELLUNG";

// The four templates. Linking this library registers them with the dialog
// framework before main runs.
std::span<const platform::DialogTemplate> DialogTemplates();

}  // namespace resources

#pragma once

namespace platform {

// Makes Qt's own dialogs (colour, file open) and standard buttons speak
// German: installs Qt's German translation (qtbase_de) and the German locale
// for Qt's widgets. False when the translation is not installed; Qt then
// stays English. Needs the application object.
bool InstallGermanQtTranslation();

}  // namespace platform

// Shows one of the program's dialog templates as a plain dialog, for looking
// at it on a desktop (and for pictures of it): dialog_preview PROGRAMMLISTE.
// It ends when the dialog is closed.

#include <QApplication>
#include <cstdio>

#include "platform/ui/desktop/translation.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogtemplates.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallGermanQtTranslation();
  if (argc != 2 || !platform::FindDialogTemplate(argv[1])) {
    std::fprintf(stderr, "usage: dialog_preview NAME, NAME one of:");
    for (const auto& t : resources::DialogTemplates()) std::fprintf(stderr, " %s", t.Name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  platform::Dialog dialog(nullptr, argv[1]);
  return dialog.Execute() < 0 ? 1 : 0;
}

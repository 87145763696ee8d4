#include "platform/ui/desktop/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool InstallGermanQtTranslation() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  // Owned by the application, so it lasts as long as the widgets using it.
  auto* translator = new QTranslator(app);
  if (!translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace platform

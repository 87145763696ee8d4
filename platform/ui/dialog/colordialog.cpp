#include "platform/ui/dialog/colordialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>

#include "platform/ui/dialog/screenfit_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF FromQColor(const QColor& c) {
  return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// Qt's dialog defines a custom colour through its "Add to Custom Colors"
// button and through a colour dropped on a custom slot; both are taken away.
void PreventCustomColors(QColorDialog& dialog) {
  const QString addText = QColorDialog::tr("&Add to Custom Colors");
  for (auto* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == addText) button->hide();
  }
  for (auto* child : dialog.findChildren<QWidget*>()) {
    if (QByteArray(child->metaObject()->className()).endsWith("QWellArray")) {
      child->setAcceptDrops(false);
    }
  }
}

}  // namespace

bool ChooseColor(ChooseColorRecord& record) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QWidget* owner = OwnerWidget(record.Owner);

  // The custom colours are Qt's, shared by all its colour dialogs: they are
  // set from the record before every opening.
  if (record.CustomColors) {
    for (int i = 0; i < kCustomColorCount; ++i) {
      QColorDialog::setCustomColor(i, ToQColor((*record.CustomColors)[i]));
    }
  }
  QColorDialog dialog(owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor(record.Flags & CC_RGBINIT ? ToQColor(record.Color) : QColor(Qt::black));
  if (record.Flags & CC_PREVENTFULLOPEN) PreventCustomColors(dialog);
  FitOnScreen(dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;

  if (record.CustomColors && !(record.Flags & CC_PREVENTFULLOPEN)) {
    // A slot still all bits set (shown as white) keeps its value.
    for (int i = 0; i < kCustomColorCount; ++i) {
      COLORREF& c = (*record.CustomColors)[i];
      const QColor shown = QColorDialog::customColor(i);
      if (shown != ToQColor(c)) c = FromQColor(shown);
    }
  }
  if (!accepted) return false;
  record.Color = FromQColor(dialog.selectedColor());
  return true;
}

}  // namespace platform

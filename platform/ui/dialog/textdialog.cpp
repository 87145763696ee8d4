#include "platform/ui/dialog/textdialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/dialog/screenfit_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

TextDialog::TextDialog(Window* parent, std::string caption, std::vector<std::string> lines,
                       std::string buttonText)
    : Window(parent, std::move(caption)),
      lines_(std::move(lines)),
      buttonText_(std::move(buttonText)) {}

int TextDialog::Execute() {
  // Moved and closed, never sized, minimised or maximised.
  auto dialog =
      std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(dialog.get());
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto* label = new QLabel(FromAnsi(lines_[i]));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    if (i == 0) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    layout->addWidget(label);
  }
  auto* button = new QPushButton(FromAnsi(buttonText_));
  button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
  dialog->ensurePolished();
  // Where the platform knows the frame before showing, the native window
  // tells it, so that the frame is centred. On X11 only the window manager
  // knows it, once the window shows; and a window placed before its native
  // window is made is placed by its frame (north-west gravity), which window
  // managers that place by their own rule (weston) keep, where a native
  // window made first would be placed by its client area and put in the corner.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) dialog->winId();
  ShrinkToFit(*dialog);
  dialog->setFixedSize(dialog->size());
  KeepRestored(*dialog);

  QDialog* shown = dialog.get();
  if (!CreateWindowWith(*this, std::move(dialog))) return IDCANCEL;
  shown->exec();
  DestroyWindow();
  return IDOK;
}

}  // namespace platform

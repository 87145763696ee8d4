#include "platform/ui/dialog/textdialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog/messagebox.h"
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
  dialog->winId();  // the frame, where the platform knows it before showing
  dialog->adjustSize();
  dialog->setFixedSize(dialog->size());
  KeepRestored(*dialog);

  QDialog* shown = dialog.get();
  if (!CreateWindowWith(*this, std::move(dialog))) return IDCANCEL;
  shown->exec();
  DestroyWindow();
  return IDOK;
}

}  // namespace platform

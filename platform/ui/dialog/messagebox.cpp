#include "platform/ui/dialog/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

MessageBoxHandler* handler = nullptr;
int openBoxes = 0;

// A carriage return breaks the line.
QString BoxText(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct Button {
  int Id;
  const char* Text;
  QMessageBox::ButtonRole Role;
};

std::vector<Button> ButtonsOf(unsigned style) {
  // With the letters a German desktop underlines (Alt+J, Alt+N ...).
  const Button ok{IDOK, "OK", QMessageBox::AcceptRole};
  const Button cancel{IDCANCEL, "&Abbrechen", QMessageBox::RejectRole};
  const Button retry{IDRETRY, "&Wiederholen", QMessageBox::AcceptRole};
  const Button yes{IDYES, "&Ja", QMessageBox::YesRole};
  const Button no{IDNO, "&Nein", QMessageBox::NoRole};
  switch (style & 0x0F) {
    case MB_OKCANCEL:
      return {ok, cancel};
    case MB_YESNOCANCEL:
      return {yes, no, cancel};
    case MB_YESNO:
      return {yes, no};
    case MB_RETRYCANCEL:
      return {retry, cancel};
    default:
      return {ok};
  }
}

// The window manager's title bar is as wide as the box: a narrow box would
// cut its caption ("Der…icht"). Room for the caption in a bold title font
// and for the bar's icon and buttons.
int CaptionWidth(const QString& caption, const QFont& font) {
  QFont title = font;
  title.setBold(true);
  const QFontMetrics metrics(title);
  return metrics.horizontalAdvance(caption) + 5 * metrics.height() + 16;
}

void MakeRoomForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = CaptionWidth(box.windowTitle(), box.font());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int ShowQtBox(const Window* owner, const QString& text, const std::string& caption,
              unsigned style) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QWidget* parent = OwnerWidget(owner);
  QMessageBox box(IconOf(style), BoxText(FromAnsi(caption)), BoxText(text), QMessageBox::NoButton,
                  parent);
  box.setTextFormat(Qt::PlainText);
  const auto buttons = ButtonsOf(style);
  std::vector<std::pair<QAbstractButton*, int>> ids;
  for (const auto& b : buttons)
    ids.emplace_back(box.addButton(QString::fromUtf8(b.Text), b.Role), b.Id);
  const size_t defaultIndex = (style & MB_DEFBUTTON2) && ids.size() > 1 ? 1 : 0;
  box.setDefaultButton(static_cast<QPushButton*>(ids[defaultIndex].first));
  const int escapeId = EscapeAnswer(style);
  for (const auto& [button, id] : ids) {
    if (id == escapeId) box.setEscapeButton(button);
  }
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  KeepRestored(box);
  MakeRoomForCaption(box);
  box.exec();
  for (const auto& [button, id] : ids) {
    if (box.clickedButton() == button) return id;
  }
  return escapeId;
}

}  // namespace

namespace {

int OpenBox(const std::function<int()>& show) {
  // Each open box runs a message loop in which the next tick may open another;
  // past the limit a box is refused, so that a failure repeating every second
  // while nobody is at the screen cannot exhaust the stack.
  if (openBoxes >= MaxNestedMessageBoxes) return 0;
  ++openBoxes;
  const int answer = show();
  --openBoxes;
  return answer;
}

}  // namespace

int MessageBox(const Window* owner, const std::string& text, const std::string& caption,
               unsigned style) {
  return OpenBox([&] {
    return handler ? handler->Show(owner, text, caption, style)
                   : ShowQtBox(owner, FromAnsi(text), caption, style);
  });
}

int MessageBoxUtf8(const Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) {
  return OpenBox([&] {
    return handler ? handler->ShowUtf8(owner, text, caption, style)
                   : ShowQtBox(owner, QString::fromStdString(text), caption, style);
  });
}

int OpenMessageBoxes() { return openBoxes; }

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* h) { return std::exchange(handler, h); }

int EscapeAnswer(unsigned style) {
  // As the old boxes did: Cancel, else No, else the only button.
  const auto buttons = ButtonsOf(style);
  int answer = buttons.size() == 1 ? buttons.front().Id : 0;
  for (const auto& b : buttons) {
    if (b.Id == IDCANCEL || (b.Id == IDNO && answer != IDCANCEL)) answer = b.Id;
  }
  return answer;
}

}  // namespace platform

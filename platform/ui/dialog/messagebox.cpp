#include "platform/ui/dialog/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/window/window.h"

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

// One box of `text` in the style of `style`, with the ids of its buttons.
struct Box {
  std::unique_ptr<QMessageBox> Widget;
  std::vector<std::pair<QAbstractButton*, int>> Ids;
};

Box MakeBox(QWidget* parent, const QString& text, const std::string& caption, unsigned style) {
  Box made;
  made.Widget = std::make_unique<QMessageBox>(IconOf(style), BoxText(FromAnsi(caption)),
                                              BoxText(text), QMessageBox::NoButton, parent);
  QMessageBox& box = *made.Widget;
  box.setTextFormat(Qt::PlainText);
  for (const auto& b : ButtonsOf(style))
    made.Ids.emplace_back(box.addButton(QString::fromUtf8(b.Text), b.Role), b.Id);
  const size_t defaultIndex = (style & MB_DEFBUTTON2) && made.Ids.size() > 1 ? 1 : 0;
  box.setDefaultButton(static_cast<QPushButton*>(made.Ids[defaultIndex].first));
  const int escapeId = EscapeAnswer(style);
  for (const auto& [button, id] : made.Ids) {
    if (id == escapeId) box.setEscapeButton(button);
  }
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  MakeRoomForCaption(box);
  return made;
}

// Qt centres a box itself as it shows, but leaves the place to the window
// manager: one that places by its own rule (weston) put it in the corner.
// Placed by the program before its window is made, by its frame as a dialog
// is (CenterWindow), it stays centred: on its owner, else on the screen. The
// box takes its size only as it shows: a twin shown off the screen tells it.
void PlaceCentred(QMessageBox& box, const QWidget* parent, const QString& text,
                  const std::string& caption, unsigned style) {
  const Box twin = MakeBox(nullptr, text, caption, style);
  twin.Widget->setAttribute(Qt::WA_DontShowOnScreen);
  twin.Widget->show();
  const QSize size = twin.Widget->size();
  twin.Widget->hide();
  // Sized now, the box is not sized again as it shows, which would turn the
  // place into its client area's.
  box.setFixedSize(size);
  const QRect around =
      parent ? parent->frameGeometry()
             : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  box.move(around.left() + (around.width() - size.width()) / 2,
           around.top() + (around.height() - size.height()) / 2);
}

int ShowQtBox(const Window* owner, const QString& text, const std::string& caption,
              unsigned style) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QWidget* parent = OwnerWidget(owner);
  const Box made = MakeBox(parent, text, caption, style);
  QMessageBox& box = *made.Widget;
  KeepRestored(box);
  PlaceCentred(box, parent, text, caption, style);
  box.exec();
  for (const auto& [button, id] : made.Ids) {
    if (box.clickedButton() == button) return id;
  }
  return EscapeAnswer(style);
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

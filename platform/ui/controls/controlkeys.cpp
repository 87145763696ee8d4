#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

#include "platform/ui/controls/controlkeys_p.h"
#include "platform/ui/controls/controlnames.h"
#include "platform/ui/window/mnemonics_p.h"

namespace platform {
namespace {

// The letter shown underlined, and the dialog's letters in use.
constexpr char kKeyLetter[] = "controlKeyLetter";
constexpr char kKeysTaken[] = "controlKeysTaken";

QString RawText(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return {};
}

void SetRawText(QWidget* control, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
}

// Without the markers: "&&" is one '&', a single '&' marks the next letter.
QString Unmarked(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// Qt reads a label's text with its markers: it is named by what it shows.
void TellName(QWidget* control, const QString& text) {
  auto* label = qobject_cast<QLabel*>(control);
  if (!label || !label->buddy()) return;
  const QString name = Unmarked(text);
  if (label->accessibleName() != name) label->setAccessibleName(name);
}

bool TakesKey(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
      return true;
    default:
      return false;
  }
}

}  // namespace

void AssignControlKeys(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets) {
  if (widgets.empty()) return;
  const std::vector<ControlName> names = ControlNames(dialog);
  // The labels that name a control with a tab stop, and that control.
  std::vector<QWidget*> buddies(widgets.size(), nullptr);
  for (size_t i = 0; i < names.size() && i < widgets.size(); ++i) {
    const int from = names[i].From;
    if (names[i].Source != NameSource::Label || names[i].ShowsValue || from < 0) continue;
    if (!(dialog.Controls[i].Style & WS_TABSTOP) || buddies[static_cast<size_t>(from)]) continue;
    buddies[static_cast<size_t>(from)] = widgets[i];
  }
  // The push buttons choose first, so that they keep their letters whatever
  // a dialog adds; then the others in template order.
  std::vector<size_t> order;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < widgets.size(); ++i) {
      const ControlKind kind = KindOf(dialog.Controls[i]);
      const bool push = kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
      if (push != (pass == 0)) continue;
      if (TakesKey(kind) || buddies[i]) order.push_back(i);
    }
  }
  QStringList texts;
  for (size_t i : order) texts << RawText(widgets[i]);
  QString taken;
  const std::vector<int> letters = ChooseMnemonics(texts, taken);
  for (size_t k = 0; k < order.size(); ++k) {
    QWidget* control = widgets[order[k]];
    const QString& text = texts[static_cast<qsizetype>(k)];
    if (auto* label = qobject_cast<QLabel*>(control)) label->setBuddy(buddies[order[k]]);
    const int own = OwnMnemonic(text);
    if (own >= 0) {
      control->setProperty(kKeyLetter, text[own].toLower());
      ShowControlText(control, text);
    } else if (letters[k] >= 0) {
      control->setProperty(kKeyLetter, text[letters[k]].toLower());
      ShowControlText(control, text);
    }
  }
  widgets.front()->parentWidget()->window()->setProperty(kKeysTaken, taken);
}

void ShowControlText(QWidget* control, const QString& text) {
  const QVariant letter = control->property(kKeyLetter);
  if (!letter.isValid() || OwnMnemonic(text) >= 0) {
    SetRawText(control, text);
    TellName(control, text);
    return;
  }
  int at = static_cast<int>(text.indexOf(letter.toChar(), 0, Qt::CaseInsensitive));
  if (at < 0) {
    // The letter it had is not in the new text: a free one of its dialog.
    QWidget* dialog = control->window();
    QString taken = dialog->property(kKeysTaken).toString();
    taken.remove(letter.toChar());
    at = ChooseMnemonics({text}, taken).front();
    dialog->setProperty(kKeysTaken, taken);
    control->setProperty(kKeyLetter, at < 0 ? QVariant() : QVariant(text[at].toLower()));
  }
  SetRawText(control, WithMnemonic(text, at));
  TellName(control, text);
}

QString ControlText(const QWidget* control) {
  const QString raw = RawText(control);
  return control->property(kKeyLetter).isValid() ? Unmarked(raw) : raw;
}

}  // namespace platform

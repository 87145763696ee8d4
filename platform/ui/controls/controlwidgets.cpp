#include <QAccessible>
#include <QCloseEvent>
#include <QCollator>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/ui/controls/accessibility_p.h"
#include "platform/ui/controls/controlkeys_p.h"
#include "platform/ui/controls/controlkinds_p.h"
#include "platform/ui/controls/controlnames.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

DialogUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {MulDiv(width, 1, 52), metrics.height()};
}

QFont DialogFont(int points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  return font;
}

int ScrollPosition(unsigned code, int position, int lineStep, int pageStep, int low, int high,
                   int thumb) {
  int next = position;
  switch (code) {
    case SB_LINEUP:
      next = position - lineStep;
      break;
    case SB_LINEDOWN:
      next = position + lineStep;
      break;
    case SB_PAGEUP:
      next = position - pageStep;
      break;
    case SB_PAGEDOWN:
      next = position + pageStep;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = thumb;
      break;
    case SB_TOP:
      next = low;
      break;
    case SB_BOTTOM:
      next = high;
      break;
    default:
      break;
  }
  return std::max(low, std::min(next, high));
}

// --- statics and group boxes: they only show something; clicks go through.

StaticWidget::StaticWidget(uint32_t style, QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  switch (style & SS_TYPEMASK) {
    case SS_BLACKFRAME: {
      setFrameStyle(QFrame::Box | QFrame::Plain);
      setLineWidth(1);
      QPalette p = palette();
      p.setColor(QPalette::WindowText, Qt::black);
      setPalette(p);
      break;
    }
    case SS_GRAYRECT: {
      setAutoFillBackground(true);
      QPalette p = palette();
      p.setColor(QPalette::Window, Qt::gray);
      setPalette(p);
      break;
    }
    case SS_CENTER:
      setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      setWordWrap(true);
      break;
    case SS_RIGHT:
      setAlignment(Qt::AlignRight | Qt::AlignTop);
      setWordWrap(true);
      break;
    default:
      setAlignment(Qt::AlignLeft | Qt::AlignTop);
      setWordWrap(true);
      break;
  }
}

GroupBoxWidget::GroupBoxWidget(QWidget* parent) : QGroupBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  // As the old group box: its title sits on the frame's top line, whose
  // place the template gives.
  setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); margin-top: 0.5em; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 0.4em; padding: 0 0.15em; }"));
}

// --- buttons

PushButtonWidget::PushButtonWidget(bool isDefault, QWidget* parent) : QPushButton(parent) {
  // A push button with the focus is the default while it has it.
  setAutoDefault(true);
  setDefault(isDefault);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Notify) Notify(BN_CLICKED);
  });
}

CheckBoxWidget::CheckBoxWidget(bool textLeft, QWidget* parent) : QCheckBox(parent) {
  if (textLeft) setLayoutDirection(Qt::RightToLeft);
  connect(this, &QCheckBox::clicked, this, [this] {
    if (Notify) Notify(BN_CLICKED);
  });
}

RadioButtonWidget::RadioButtonWidget(QWidget* parent) : QRadioButton(parent) {
  // The groups are the template's, not Qt's siblings.
  setAutoExclusive(false);
  connect(this, &QRadioButton::clicked, this, [this] {
    if (Notify) Notify(BN_CLICKED);
  });
}

void RadioButtonWidget::nextCheckState() {
  setChecked(true);
  if (!Group) return;
  for (auto* other : *Group) {
    if (other != this) other->setChecked(false);
  }
}

void RadioButtonWidget::ClickFromKeyboard() {
  setFocus(Qt::TabFocusReason);
  click();
}

void RadioButtonWidget::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      step = 1;
      break;
    default:
      QRadioButton::keyPressEvent(event);
      return;
  }
  event->accept();
  if (!Group) return;
  const auto& group = *Group;
  const auto self = std::find(group.begin(), group.end(), this);
  if (self == group.end()) return;
  const int count = static_cast<int>(group.size());
  int index = static_cast<int>(self - group.begin());
  for (int tries = 1; tries < count; ++tries) {
    index = (index + step + count) % count;
    auto* next = group[static_cast<size_t>(index)];
    if (next->isEnabled() && next->isVisible()) {
      next->ClickFromKeyboard();
      return;
    }
  }
}

// --- edit fields

namespace {

bool IsControl(QChar c) {
  return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// Qt hands every change of the text here, typed, pasted, dropped or set, so
// the field never shows what it would not keep.
class OneLineValidator : public QValidator {
 public:
  explicit OneLineValidator(QObject* parent) : QValidator(parent) {}

  State validate(QString& text, int& position) const override {
    if (std::none_of(text.cbegin(), text.cend(), IsControl)) return Acceptable;
    const QString before = text.left(position);
    text = QString::fromStdString(OneLineUtf8(text.toStdString()));
    position = static_cast<int>(QString::fromStdString(OneLineUtf8(before.toStdString())).size());
    Fixed = true;
    return Acceptable;
  }

  mutable bool Fixed = false;
};

}  // namespace

EditWidget::EditWidget(uint32_t style, QWidget* parent) : QLineEdit(parent) {
  switch (style & 0x3) {
    case ES_CENTER:
      setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      break;
    case ES_RIGHT:
      setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
    default:
      setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      break;
  }
  setFrame(style & WS_BORDER);
  auto* oneLine = new OneLineValidator(this);
  setValidator(oneLine);
  connect(this, &QLineEdit::textChanged, this, [this] {
    // A screen reader hears a spin button's number as its value.
    if (Spin && QAccessible::isActive()) {
      QAccessibleValueChangeEvent event(this, text().trimmed().toInt());
      QAccessible::updateAccessibility(&event);
    }
    if (Notify) Notify(EN_CHANGE);
  });
  // Qt takes a text the validator mended for a new one, not modified and
  // without undo; it is still the user's change.
  connect(this, &QLineEdit::textEdited, this, [this, oneLine] {
    if (std::exchange(oneLine->Fixed, false)) setModified(true);
  });
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  if (Spin && Spin->isEnabled() && event->modifiers() == Qt::NoModifier &&
      Spin->ScrollByKey(event->key())) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (Notify) Notify(EN_SETFOCUS);
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (Notify) Notify(EN_KILLFOCUS);
}

// --- scroll bars

ScrollBarWidget::ScrollBarWidget(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setFocusPolicy(Qt::NoFocus);
  QScrollBar::setRange(low_, high_);
  QScrollBar::setValue(position_);
  connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBarWidget::OnAction);
}

void ScrollBarWidget::SetRange(int low, int high) {
  low_ = low;
  high_ = high;
  QScrollBar::setRange(low, std::max(low, high));
  SetPosition(position_);
}

void ScrollBarWidget::SetPosition(int position) {
  position_ = std::max(low_, std::min(position, high_));
  if (value() != position_) QScrollBar::setValue(position_);
}

void ScrollBarWidget::Scroll(unsigned code, int thumb) {
  SetPosition(ScrollPosition(code, position_, LineStep, PageStep, low_, high_, thumb));
  if (Notify) Notify(code, thumb);
}

// Qt has moved its slider by its own rule when this runs, and applies the
// slider position afterwards: the old rule's position replaces it.
void ScrollBarWidget::OnAction(int action) {
  unsigned code;
  switch (action) {
    case SliderSingleStepSub:
      code = SB_LINEUP;
      break;
    case SliderSingleStepAdd:
      code = SB_LINEDOWN;
      break;
    case SliderPageStepSub:
      code = SB_PAGEUP;
      break;
    case SliderPageStepAdd:
      code = SB_PAGEDOWN;
      break;
    case SliderToMinimum:
      code = SB_TOP;
      break;
    case SliderToMaximum:
      code = SB_BOTTOM;
      break;
    case SliderMove:
      code = SB_THUMBTRACK;
      break;
    default:
      return;
  }
  const int thumb = sliderPosition();
  position_ = ScrollPosition(code, position_, LineStep, PageStep, low_, high_, thumb);
  setSliderPosition(position_);
  if (Notify) Notify(code, thumb);
  setSliderPosition(position_);  // the dialog may have set another range meanwhile
}

bool ScrollBarWidget::ScrollByKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      Scroll(SB_LINEUP);
      return true;
    case Qt::Key_Down:
      Scroll(SB_LINEDOWN);
      return true;
    case Qt::Key_PageUp:
      Scroll(SB_PAGEUP);
      return true;
    case Qt::Key_PageDown:
      Scroll(SB_PAGEDOWN);
      return true;
    default:
      return false;
  }
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && ScrollByKey(event->key())) {
    event->accept();
    return;
  }
  QScrollBar::keyPressEvent(event);
}

void ScrollBarWidget::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta != 0) Scroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
  event->accept();
}

// --- list boxes

namespace {

// The platform's alphabetical order: German collation, case ignored.
const QCollator& LineCollator() {
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

ListBoxWidget::ListBoxWidget(uint32_t style, QWidget* parent)
    : QListWidget(parent), sorted_(style & LBS_SORT), notifies_(style & LBS_NOTIFY) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  if (style & LBS_NOTIFY) {
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
      if (Notify) Notify(LBN_SELCHANGE);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
      if (Notify) Notify(LBN_DBLCLK);
    });
  }
}

// Each line's sort key is made once, and the place of a new line found by
// halving: a full list fills in n log n comparisons of keys, not n^2 of texts.
int ListBoxWidget::AddString(const QString& text) {
  int index = count();
  if (sorted_) {
    QCollatorSortKey key = LineCollator().sortKey(text);
    // After the lines that sort equal, so equal lines keep their order.
    const auto at = std::upper_bound(
        keys_.begin(), keys_.end(), key,
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    index = static_cast<int>(at - keys_.begin());
    keys_.insert(at, std::move(key));
  }
  const QSignalBlocker quiet(this);
  insertItem(index, text);
  return index;
}

bool ListBoxWidget::DeleteString(int index) {
  if (index < 0 || index >= count()) return false;
  const QSignalBlocker quiet(this);
  const bool wasSelected = CurSel() == index;
  delete takeItem(index);
  if (sorted_) keys_.erase(keys_.begin() + index);
  if (wasSelected) clearSelection();
  return true;
}

int ListBoxWidget::CurSel() const {
  const auto rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

bool ListBoxWidget::SetCurSel(int index) {
  const QSignalBlocker quiet(this);
  const bool valid = index >= 0 && index < count();
  if (valid) {
    // The current line is where the keyboard is, and Qt tells a screen
    // reader it has the focus: only in a list that has it.
    if (hasFocus()) {
      setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
      selectionModel()->select(model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
    }
    scrollToItem(item(index));
  } else {
    clearSelection();
  }
  return valid;
}

int ListBoxWidget::SelectString(int start, const QString& prefix) {
  const int n = count();
  for (int k = 1; k <= n; ++k) {
    const int index = ((start < 0 ? -1 : start) + k) % n;
    if (item(index)->text().startsWith(prefix, Qt::CaseInsensitive)) {
      SetCurSel(index);
      return index;
    }
  }
  return -1;
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && CurSel() >= 0 && Notify &&
      notifies_) {
    event->accept();
    Notify(LBN_DBLCLK);
    return;
  }
  QListWidget::keyPressEvent(event);
}

// The keyboard enters at the selected line, else at the first (Qt's own).
// A screen reader hears the list take the focus after its line: the line is
// told once more, so that it is what is read.
void ListBoxWidget::focusInEvent(QFocusEvent* event) {
  const int selected = CurSel();
  if (selected >= 0 && !currentIndex().isValid())
    selectionModel()->setCurrentIndex(model()->index(selected, 0), QItemSelectionModel::NoUpdate);
  QListWidget::focusInEvent(event);
  if (QAccessible::isActive()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!hasFocus() || !currentIndex().isValid()) return;
          QAccessibleEvent focus(this, QAccessible::Focus);
          focus.setChild(currentIndex().row());
          QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
  }
  if (Notify) Notify(LBN_SETFOCUS);
}

// Without the focus no line is current: Qt would report it focused.
void ListBoxWidget::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  if (Notify) Notify(LBN_KILLFOCUS);
}

// --- combo boxes

ComboBoxWidget::ComboBoxWidget(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    TellShown();
    if (Notify) Notify(CBN_SELCHANGE);
  });
}

void ComboBoxWidget::TellShown() {
  const QString shown = currentText();
  if (shown == told_) return;
  // The new item only: a screen reader would read the old one's removal
  // as a selection deleted.
  if (QAccessible::isActive() && !shown.isEmpty()) {
    QAccessibleTextInsertEvent event(this, 0, shown);
    QAccessible::updateAccessibility(&event);
  }
  told_ = shown;
}

int ComboBoxWidget::AddString(const QString& text) {
  const QSignalBlocker quiet(this);
  const int before = currentIndex();
  addItem(text);
  // Qt selects the first item added; the old box selects nothing.
  if (before < 0) setCurrentIndex(-1);
  return count() - 1;
}

bool ComboBoxWidget::SetCurSel(int index) {
  const QSignalBlocker quiet(this);
  const bool valid = index >= 0 && index < count();
  setCurrentIndex(valid ? index : -1);
  TellShown();
  return valid;
}

void ComboBoxWidget::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (Notify) Notify(CBN_SETFOCUS);
}

void ComboBoxWidget::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (Notify) Notify(CBN_KILLFOCUS);
}

// --- the dialog frame

DialogWidget::DialogWidget(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setSizeGripEnabled(false);
  KeepRestored(*this);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (OnEscape) OnEscape();
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && OnRefused) {
    // QDialog presses only an enabled default; a disabled one ends in silence.
    QPushButton* pressed = nullptr;
    for (auto* button : findChildren<QPushButton*>()) {
      if (button->isDefault() && button->isVisible()) pressed = button;
    }
    if (pressed && !pressed->isEnabled()) {
      event->accept();
      OnRefused();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  // The dialog decides; it ends itself through done().
  event->ignore();
  if (OnClose) OnClose();
}

void DialogWidget::reject() {
  if (OnEscape) OnEscape();
}

// --- a template's controls

namespace {

// A number field and the spin right beside it, as the templates place them.
bool SpinOfField(const ControlTemplate& field, const ControlTemplate& spin) {
  return KindOf(field) == ControlKind::Edit && KindOf(spin) == ControlKind::ScrollBar &&
         spin.X == field.X + field.Width && spin.Y == field.Y;
}

// Each control inside a group box's frame becomes the box's child, at the
// same place in the dialog.
void IntoGroups(const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& widgets) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    const int group = GroupOf(dialogTemplate, i);
    if (group < 0) continue;
    QWidget* box = widgets[static_cast<size_t>(group)];
    const QRect geometry = widgets[i]->geometry();
    widgets[i]->setParent(box);
    widgets[i]->setGeometry(geometry.translated(-box->pos()));
  }
}

}  // namespace

std::vector<QWidget*> CreateControlWidgets(const DialogTemplate& dialogTemplate,
                                           const DialogUnits& units, QWidget* dialog) {
  InstallAccessibleInterfaces();
  std::vector<QWidget*> widgets;
  std::vector<QWidget*> backdrops;  // frames and boxes lie below the controls they surround
  std::vector<QWidget*> focusChain;
  std::shared_ptr<std::vector<RadioButtonWidget*>> group;
  for (const auto& control : dialogTemplate.Controls) {
    if (!group || (control.Style & WS_GROUP))
      group = std::make_shared<std::vector<RadioButtonWidget*>>();
    const ControlKindRow& kind = RowOf(KindOf(control));
    WidgetMaking making{control, FromAnsi(control.Text), dialog,
                        units.ToPixels(control.X, control.Y, control.Width, control.Height), group};
    QWidget* widget = kind.MakeWidget(making);
    if (kind.Backdrop) backdrops.push_back(widget);
    widget->setGeometry(making.Geometry);
    widget->setProperty(kTemplateIndex, static_cast<int>(widgets.size()));
    if (control.Style & WS_DISABLED) widget->setEnabled(false);
    // A spin with a tab stop takes the keys itself; one beside a number
    // field leaves them to the field.
    const bool spinStop = KindOf(control) == ControlKind::ScrollBar && (control.Style & WS_TABSTOP);
    if (kind.Focusable || spinStop) {
      widget->setFocusPolicy((control.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
      focusChain.push_back(widget);
    }
    const size_t index = widgets.size();
    if (index > 0 && SpinOfField(dialogTemplate.Controls[index - 1], control)) {
      QWidget* field = widgets.back();
      static_cast<EditWidget*>(field)->Spin = static_cast<ScrollBarWidget*>(widget);
      // Made as a plain field's while it had no spin yet.
      if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(field))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    widgets.push_back(widget);
  }
  IntoGroups(dialogTemplate, widgets);
  for (auto* backdrop : backdrops) backdrop->lower();
  for (size_t i = 1; i < focusChain.size(); ++i)
    QWidget::setTabOrder(focusChain[i - 1], focusChain[i]);
  AssignControlKeys(dialogTemplate, widgets);
  NameControlWidgets(dialogTemplate, widgets);
  return widgets;
}

}  // namespace platform

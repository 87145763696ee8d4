#include "platform/ui/dialog/dialog.h"

#include <QAccessible>
#include <QPointer>

#include "platform/ui/controls/controlkinds_p.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/dialog/screenfit_p.h"
#include "platform/ui/window/beep.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

bool TakesFocus(const QWidget* widget) {
  return widget && widget->isEnabled() && widget->isVisible() &&
         widget->focusPolicy() != Qt::NoFocus;
}

// The first control of the template that takes the focus with Tab.
QWidget* FirstTabStop(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    if ((dialog.Controls[i].Style & WS_TABSTOP) && widgets[i] && widgets[i]->isEnabled() &&
        widgets[i]->focusPolicy() != Qt::NoFocus)
      return widgets[i];
  }
  return nullptr;
}

}  // namespace

Dialog::Dialog(Window* parent, std::string templateName)
    : Window(parent), templateName_(std::move(templateName)) {
  BindCommand(IDOK, [this](Message& m) { Ok(m); });
  BindCommand(IDCANCEL, [this](Message& m) { Cancel(m); });
  Bind(WM_CLOSE, [this](Message&) { EndDialog(IDCANCEL); });
}

Dialog::~Dialog() = default;

Control* Dialog::Item(int id) const {
  for (ChildWindow* child : Children()) {
    if (child->Id() == id) {
      if (auto* control = dynamic_cast<Control*>(child)) return control;
    }
  }
  return nullptr;
}

struct Dialog::Binding {
  // Every control of the template gets an object: the program's where it
  // made one, else the dialog's own. False for an object without its control.
  static bool Controls(Dialog& dialog, const std::vector<QWidget*>& widgets);
};

bool Dialog::Binding::Controls(Dialog& dialog, const std::vector<QWidget*>& widgets) {
  const auto& controls = dialog.template_->Controls;
  // The program's objects first, in their creation order.
  for (ChildWindow* child : std::vector<ChildWindow*>(dialog.Children())) {
    auto* control = dynamic_cast<Control*>(child);
    if (!control) continue;
    size_t index = 0;
    while (index < controls.size() && controls[index].Id != control->Id()) ++index;
    if (index == controls.size()) return false;
    AttachWidget(*control, widgets[index]);
    if (!control->Attached()) return false;
    control->SetCaption(controls[index].Text);
  }
  for (size_t index = 0; index < controls.size(); ++index) {
    // Controls without an id get one too, so the dialog reaches every
    // control among its children (to move or size it).
    if (controls[index].Id != kNoId && dialog.Item(controls[index].Id)) continue;
    auto& own = dialog.own_;
    own.push_back(MakeControlObject(dialog, controls[index]));
    AttachWidget(*own.back(), widgets[index]);
    own.back()->Attached();
    own.back()->SetCaption(controls[index].Text);
  }
  return true;
}

bool Dialog::Make() {
  template_ = FindDialogTemplate(templateName_);
  if (!template_ || WidgetOf(*this)) return false;
  auto widget = std::make_unique<DialogWidget>(nullptr);
  const QFont font =
      FittingDialogFont(template_->FontPoints, template_->Width, template_->Height, ScreenRoom());
  widget->setFont(font);
  const DialogUnits units = BaseUnitsOf(font);
  widget->setFixedSize(units.X(template_->Width), units.Y(template_->Height));
  const auto widgets = CreateControlWidgets(*template_, units, widget.get());
  // The template's place is counted from the owner's client area.
  QPoint origin(units.X(template_->X), units.Y(template_->Y));
  if (Parent()) {
    if (QWidget* owner = WidgetOf(*Parent()); owner && owner->isVisible())
      origin = owner->mapToGlobal(origin);
  }
  widget->move(origin);
  widget->OnEscape = [this] { SendMessage(WM_COMMAND, IDCANCEL, MakeLParam(0, BN_CLICKED)); };
  widget->OnClose = [this] { SendMessage(WM_CLOSE); };
  widget->OnRefused = [this] { DefaultRefused(); };
  auto* dialog = widget.get();
  if (Caption().empty()) SetCaption(template_->Caption);
  ended_ = false;
  result_ = IDCANCEL;
  // Bound before the window is created, so that SetupWindow finds them.
  if (!Binding::Controls(*this, widgets) || !CreateWindowWith(*this, std::move(widget)))
    return false;
  if (!dialog->focusWidget()) {
    if (QWidget* first = FirstTabStop(*template_, widgets)) first->setFocus(Qt::TabFocusReason);
  }
  return true;
}

int Dialog::Execute() {
  modeless_ = false;
  if (!Make()) return -1;
  if (auto* dialog = dynamic_cast<QDialog*>(WidgetOf(*this)); dialog && !ended_ && IsWindow())
    dialog->exec();
  DestroyWindow();
  return result_;
}

bool Dialog::Create() {
  modeless_ = true;
  if (!Make()) return false;
  if (QWidget* widget = WidgetOf(*this); widget && !ended_ && IsWindow()) widget->show();
  return IsWindow();
}

void Dialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (modeless_) {
    DestroyWindow();
    return;
  }
  if (auto* dialog = dynamic_cast<QDialog*>(WidgetOf(*this))) dialog->done(result);
}

bool Dialog::CanClose() {
  for (ChildWindow* child : std::vector<ChildWindow*>(Children())) {
    if (auto* control = dynamic_cast<Control*>(child); control && !control->CanClose())
      return false;
  }
  return true;
}

void Dialog::SetupWindow() {
  Window::SetupWindow();
  if (!IsWindow()) return;
  for (const TransferLink& link : transfers_) link.Set();
}

namespace {

// After a refusal a control has the focus: the refused one where it could
// take it, else the one that had it, else the first with a tab stop. A
// disabled field refuses the focus and would leave the dialog without one.
void KeepFocus(const Dialog& dialog, const DialogTemplate& dialogTemplate, QWidget* window,
               QWidget* had) {
  if (!window || !dialog.IsWindow() || TakesFocus(window->focusWidget())) return;
  if (TakesFocus(had)) {
    had->setFocus(Qt::OtherFocusReason);
    return;
  }
  std::vector<QWidget*> widgets;
  for (const ControlTemplate& control : dialogTemplate.Controls) {
    Control* item = dialog.Item(control.Id);
    widgets.push_back(item ? WidgetOf(*item) : nullptr);
  }
  if (QWidget* first = FirstTabStop(dialogTemplate, widgets)) first->setFocus(Qt::TabFocusReason);
}

}  // namespace

void Dialog::Ok(Message& msg) {
  if (NotificationCode(msg) != BN_CLICKED) return;
  QPointer<QWidget> window = WidgetOf(*this);
  QPointer<QWidget> had = window ? window->focusWidget() : nullptr;
  if (!CanClose()) {
    KeepFocus(*this, *template_, window, had);
    return;
  }
  for (const TransferLink& link : transfers_) link.Get();
  EndDialog(IDOK);
}

void Dialog::Cancel(Message& msg) {
  if (NotificationCode(msg) == BN_CLICKED) EndDialog(IDCANCEL);
}

void Dialog::DefaultRefused() { MessageBeep(0); }

bool ScreenReaderListens() { return QAccessible::isActive(); }

int ExecDialog(std::unique_ptr<Dialog> dialog) { return dialog ? dialog->Execute() : -1; }

}  // namespace platform

/*
 * Turns each kind of template control into its widget and its control object through one constant
 * table that is read by position. RowOf takes the kind's enum value as the index, and
 * MakeControlObject goes through it with the kind that KindOf reports. The widget makers get their
 * style, text and parent from a WidgetMaking, and some write back to it: a radio button joins the
 * group, a combo box shrinks the geometry.
 */
#include <algorithm>
#include <iterator>

#include "platform/ui/controls/controlkinds_p.h"
#include "platform/ui/controls/controlwidgets_p.h"

namespace platform {
namespace {

template <class Object>
std::unique_ptr<Control> Make(Window& dialog, int id) {
  return std::make_unique<Object>(dialog, id);
}

// Passes no text on, since frames and rectangles show none; the style alone tells StaticWidget
// which of the two to be.
QWidget* MakeFrame(WidgetMaking& m) { return new StaticWidget(m.Control.Style, m.Dialog); }

// Takes the concrete widget type because QWidget itself has no setText, and returns QWidget* so
// that a maker can be a single expression.
template <class Widget>
QWidget* WithText(Widget* widget, const QString& text) {
  widget->setText(text);
  return widget;
}

// The makers are stored as plain function pointers, so the lambdas may capture nothing and must
// get everything through their arguments. The two flags at the end of a row are Focusable and
// Backdrop, in that order.
const ControlKindRow kRows[] = {
    {ControlKind::StaticText,
     [](WidgetMaking& m) -> QWidget* {
       return WithText(new StaticWidget(m.Control.Style, m.Dialog), m.Text);
     },
     Make<Static>, false, false},
    {ControlKind::BlackFrame, MakeFrame, Make<Static>, false, true},
    {ControlKind::GrayRect, MakeFrame, Make<Static>, false, true},
    {ControlKind::GroupBox,
     [](WidgetMaking& m) -> QWidget* {
       auto* box = new GroupBoxWidget(m.Dialog);
       box->setTitle(m.Text);
       return box;
     },
     Make<GroupBox>, false, true},
    {ControlKind::PushButton,
     [](WidgetMaking& m) -> QWidget* {
       return WithText(new PushButtonWidget(false, m.Dialog), m.Text);
     },
     Make<Button>, true, false},
    {ControlKind::DefPushButton,
     [](WidgetMaking& m) -> QWidget* {
       return WithText(new PushButtonWidget(true, m.Dialog), m.Text);
     },
     Make<Button>, true, false},
    {ControlKind::AutoCheckBox,
     [](WidgetMaking& m) -> QWidget* {
       return WithText(new CheckBoxWidget(m.Control.Style & BS_LEFTTEXT, m.Dialog), m.Text);
     },
     Make<CheckBox>, true, false},
    {ControlKind::AutoRadioButton,
     [](WidgetMaking& m) -> QWidget* {
       auto* radio = new RadioButtonWidget(m.Dialog);
       radio->setText(m.Text);
       // Radio buttons made with the same Group share one vector, so each can reach those added
       // later too. Group must not be null here, and the vector holds plain pointers without
       // owning the buttons.
       radio->Group = m.Group;
       m.Group->push_back(radio);
       return radio;
     },
     Make<RadioButton>, true, false},
    {ControlKind::Edit,
     [](WidgetMaking& m) -> QWidget* {
       auto* edit = new EditWidget(m.Control.Style, m.Dialog);
       edit->setText(m.Text);
       edit->setModified(false);
       return edit;
     },
     [](Window& dialog, int id) -> std::unique_ptr<Control> {
       // Edit's constructor wants a text length as well, so Make does not fit. Zero means that
       // Attached sets no limit.
       return std::make_unique<Edit>(dialog, id, 0);
     },
     true, false},
    {ControlKind::ScrollBar,
     [](WidgetMaking& m) -> QWidget* { return new ScrollBarWidget(m.Dialog); }, Make<ScrollBar>,
     false, false},
    {ControlKind::ListBox,
     [](WidgetMaking& m) -> QWidget* { return new ListBoxWidget(m.Control.Style, m.Dialog); },
     Make<ListBox>, true, false},
    {ControlKind::ComboBox,
     [](WidgetMaking& m) -> QWidget* {
       auto* combo = new ComboBoxWidget(m.Dialog);
       // The template's height is that of the open list; closed, the box
       // is as high as its font needs.
       m.Geometry.setHeight(std::min(m.Geometry.height(), combo->sizeHint().height()));
       return combo;
     },
     Make<ComboBox>, true, false},
};

}  // namespace

// A new kind needs its row at the position of its enum value. The assertion compares only the
// number of rows, so their order has to be kept by hand.
const ControlKindRow& RowOf(ControlKind kind) {
  // In ControlKind's order.
  static_assert(std::size(kRows) == static_cast<std::size_t>(ControlKind::ComboBox) + 1);
  return kRows[static_cast<std::size_t>(kind)];
}

std::unique_ptr<Control> MakeControlObject(Window& dialog, const ControlTemplate& control) {
  return RowOf(KindOf(control)).MakeObject(dialog, control.Id);
}

}  // namespace platform

#pragma once

// What each kind of template control becomes: its widget, and its control
// object where the program made none. One table serves both.

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/dialogtemplate.h"

class QWidget;

namespace platform {

class RadioButtonWidget;

// What the making of one control's widget knows and may change.
struct WidgetMaking {
  const ControlTemplate& Control;
  QString Text;
  QWidget* Dialog;
  QRect Geometry;                                          // the kind may fit it to its widget
  std::shared_ptr<std::vector<RadioButtonWidget*>> Group;  // a radio button joins it
};

struct ControlKindRow {
  ControlKind Kind;
  QWidget* (*MakeWidget)(WidgetMaking& making);
  std::unique_ptr<Control> (*MakeObject)(Window& dialog, int id);
  bool Focusable;  // in the tab order
  bool Backdrop;   // lies below the controls it surrounds
};

const ControlKindRow& RowOf(ControlKind kind);

// A plain control object of the template control's kind, for a control the
// program made no object for; it is bound to no field.
std::unique_ptr<Control> MakeControlObject(Window& dialog, const ControlTemplate& control);

}  // namespace platform

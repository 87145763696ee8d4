#pragma once

// What a screen reader calls each control of a dialog template, read from
// the template as a sighted user reads the dialog. Buttons, check boxes,
// radio buttons, group boxes and labels carry their own text. A field, a
// spin, a list or a value shown in a frame is named by the label before it:
// in template order, the nearest static text, passing over frames and over
// the other controls that take a label (so a field and its spin share one),
// but not over a control with a text of its own. Failing that, the group box
// around it names it. A drop-down list with a template text of its own is
// named by it. No Qt here.

#include <cstddef>
#include <vector>

#include "platform/ui/controls/dialogtemplate.h"

namespace platform {

enum class NameSource {
  None,        // a frame or a rectangle: it shows nothing to name
  OwnText,     // its own text names it
  Label,       // the label before it
  GroupTitle,  // the title of the group box around it
  Missing,     // it takes input or shows a value, and nothing names it
};

struct ControlName {
  NameSource Source = NameSource::None;
  // The template index of the control whose text names it: itself for
  // OwnText, -1 for None and Missing.
  int From = -1;
  // A static text inside a black frame: it shows a value, as a field does,
  // and is named like one.
  bool ShowsValue = false;
};

// One per control of `dialog`, in template order.
std::vector<ControlName> ControlNames(const DialogTemplate& dialog);

// The template index of the smallest group box whose frame holds control
// `index` (a drop-down list by its top edge), -1 for none.
int GroupOf(const DialogTemplate& dialog, size_t index);

}  // namespace platform

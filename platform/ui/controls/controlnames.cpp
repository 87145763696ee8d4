/*
 * Decides from template data alone which control's text names each control. A first pass
 * classifies every control by itself; a second takes those still Missing and looks backwards for a
 * label, then for the smallest group box around them. Results are template indexes, so they stay
 * valid only while the order of the controls does.
 */
#include "platform/ui/controls/controlnames.h"

#include <cstddef>

namespace platform {
namespace {

// Touching edges count as inside: with a frame at X 10 and width 50, a control at X 20 may be 40
// wide (60 <= 60) but not 41.
bool Inside(const ControlTemplate& inner, const ControlTemplate& outer) {
  return inner.X >= outer.X && inner.Y >= outer.Y &&
         inner.X + inner.Width <= outer.X + outer.Width &&
         inner.Y + inner.Height <= outer.Y + outer.Height;
}

// A drop-down list's template height is that of its open list, which may
// reach out of its box: its top edge tells where it sits.
bool TopEdgeInside(const ControlTemplate& inner, const ControlTemplate& outer) {
  // The whole width must fit, but the height is ignored. The lower bound is exclusive: a box at Y
  // 10 with height 40 holds top edges from 10 to 49.
  return inner.X >= outer.X && inner.X + inner.Width <= outer.X + outer.Width &&
         inner.Y >= outer.Y && inner.Y < outer.Y + outer.Height;
}

// Looks through the whole template, so the frame may come before or after the control. Gray
// rectangles do not count.
bool Framed(const DialogTemplate& dialog, const ControlTemplate& control) {
  for (const ControlTemplate& frame : dialog.Controls) {
    if (KindOf(frame) == ControlKind::BlackFrame && Inside(control, frame)) return true;
  }
  return false;
}

// What a control is before its name is looked for.
ControlName Classify(const DialogTemplate& dialog, size_t index) {
  const ControlTemplate& control = dialog.Controls[index];
  switch (KindOf(control)) {
    case ControlKind::BlackFrame:
    case ControlKind::GrayRect:
      return {NameSource::None, -1, false};
    case ControlKind::StaticText:
      // Being Missing has two effects in ControlNames: the framed value gets a label of its own,
      // and it cannot serve as the label of a later control.
      if (Framed(dialog, control)) return {NameSource::Missing, -1, true};
      return {NameSource::OwnText, static_cast<int>(index), false};
    // The test reads the first character, so Text must point to a string even when that is empty.
    case ControlKind::ComboBox:
      // Its template text shows nowhere, but says what the box is.
      if (*control.Text) return {NameSource::OwnText, static_cast<int>(index), false};
      return {NameSource::Missing, -1, false};
    case ControlKind::Edit:
    case ControlKind::ScrollBar:
    case ControlKind::ListBox:
      return {NameSource::Missing, -1, false};
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
      break;
  }
  return {NameSource::OwnText, static_cast<int>(index), false};
}

}  // namespace

std::vector<ControlName> ControlNames(const DialogTemplate& dialog) {
  const auto& controls = dialog.Controls;
  std::vector<ControlName> names;
  for (size_t i = 0; i < controls.size(); ++i) names.push_back(Classify(dialog, i));
  // The search needs the first pass's results, not the names being filled in. Take a label at 0,
  // an edit at 1 and a spin at 2: the edit gets Label from 0. For the spin, the copy still says
  // Missing at 1, so the search passes on to 0. The updated entry would stop it at the edit.
  const std::vector<ControlName> classified = names;
  for (size_t i = 0; i < controls.size(); ++i) {
    ControlName& name = names[i];
    if (name.Source != NameSource::Missing) continue;
    // The index is unsigned, so it is tested before it is lowered: the loop starts at i - 1, ends
    // after 0 and does not run for the first control.
    for (size_t j = i; j-- > 0;) {
      const NameSource before = classified[j].Source;
      if (before == NameSource::None || before == NameSource::Missing) continue;
      // The nearest control with a text of its own ends the search either way. If it is a button,
      // say, the name stays Missing and the group box gets its turn.
      if (KindOf(controls[j]) == ControlKind::StaticText) {
        name.Source = NameSource::Label;
        name.From = static_cast<int>(j);
      }
      break;
    }
    if (name.Source != NameSource::Missing) continue;
    if (const int group = GroupOf(dialog, i); group >= 0) {
      name.Source = NameSource::GroupTitle;
      name.From = group;
    }
  }
  return names;
}

int GroupOf(const DialogTemplate& dialog, size_t index) {
  const auto& controls = dialog.Controls;
  // A group box would otherwise be found inside itself.
  if (KindOf(controls[index]) == ControlKind::GroupBox) return -1;
  const auto area = [&](size_t k) { return controls[k].Width * controls[k].Height; };
  int group = -1;
  for (size_t j = 0; j < controls.size(); ++j) {
    if (KindOf(controls[j]) != ControlKind::GroupBox ||
        !TopEdgeInside(controls[index], controls[j]))
      continue;
    // The smallest area picks the innermost of nested boxes: 80 by 40 (3200) wins over 200 by 100
    // (20000). With equal areas the earlier one stays.
    if (group < 0 || area(j) < area(static_cast<size_t>(group))) group = static_cast<int>(j);
  }
  return group;
}

}  // namespace platform

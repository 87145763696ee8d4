/*
 * Keeps a process-wide list of pointers to dialog templates, searched linearly by name, and
 * derives from a control's class and style bits the kind it is shown as. Templates are not copied,
 * so each must outlive its last lookup.
 */
#include "platform/ui/controls/dialogtemplate.h"

#include <vector>

namespace platform {
namespace {

// Function-local, so that templates registered by static objects of other
// libraries find it constructed.
std::vector<const DialogTemplate*>& Registry() {
  static std::vector<const DialogTemplate*> templates;
  return templates;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, whatever the locale; other bytes, umlauts included, must match
    // exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

ControlKind KindOf(const ControlTemplate& control) {
  switch (control.Class) {
    case ControlClass::Static:
      // Alignment values such as SS_CENTER share these low bits and fall to the default as text.
      switch (control.Style & SS_TYPEMASK) {
        case SS_BLACKFRAME:
          return ControlKind::BlackFrame;
        case SS_GRAYRECT:
          return ControlKind::GrayRect;
        default:
          return ControlKind::StaticText;
      }
    case ControlClass::Button:
      // The mask drops flags above the type: BS_AUTOCHECKBOX with BS_LEFTTEXT is 0x23, masked 0x3,
      // still a check box.
      switch (control.Style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON:
          return ControlKind::DefPushButton;
        case BS_AUTOCHECKBOX:
          return ControlKind::AutoCheckBox;
        case BS_AUTORADIOBUTTON:
          return ControlKind::AutoRadioButton;
        case BS_GROUPBOX:
          return ControlKind::GroupBox;
        default:
          return ControlKind::PushButton;
      }
    case ControlClass::Edit:
      return ControlKind::Edit;
    case ControlClass::ScrollBar:
      return ControlKind::ScrollBar;
    case ControlClass::ListBox:
      return ControlKind::ListBox;
    case ControlClass::ComboBox:
      return ControlKind::ComboBox;
  }
  // Reached only by a Class value outside the enumeration.
  return ControlKind::StaticText;
}

void RegisterDialogTemplate(const DialogTemplate& dialog) {
  for (auto*& known : Registry()) {
    if (SameName(known->Name, dialog.Name)) {
      // A later registration under the same name replaces the earlier one in its place, so names
      // stay unique.
      known = &dialog;
      return;
    }
  }
  Registry().push_back(&dialog);
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
  for (const auto* known : Registry()) {
    if (SameName(known->Name, name)) return known;
  }
  return nullptr;
}

}  // namespace platform

#pragma once

// Dialog templates: a dialog's caption, frame and controls as data, as a
// resource file of the old system held them. Positions and sizes are dialog
// units; platform/ui/dialog/dialog.h turns them into pixels with the font's base units.
// No Qt here: resources/ lists the program's templates with these types.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Window and dialog styles by their old numbers.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_DISABLED = 0x08000000u;
inline constexpr uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr uint32_t WS_BORDER = 0x00800000u;
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_GROUP = 0x00020000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr uint32_t DS_SETFONT = 0x40u;
inline constexpr uint32_t DS_MODALFRAME = 0x80u;

// Control styles: the low bits mean something per class.
inline constexpr uint32_t SS_LEFT = 0x0;
inline constexpr uint32_t SS_CENTER = 0x1;
inline constexpr uint32_t SS_RIGHT = 0x2;
inline constexpr uint32_t SS_GRAYRECT = 0x5;
inline constexpr uint32_t SS_BLACKFRAME = 0x7;
inline constexpr uint32_t SS_TYPEMASK = 0xF;

inline constexpr uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr uint32_t BS_GROUPBOX = 0x7;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;

inline constexpr uint32_t ES_LEFT = 0x0;
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x80;

inline constexpr uint32_t SBS_VERT = 0x1;
inline constexpr uint32_t SBS_LEFTALIGN = 0x2;

inline constexpr uint32_t LBS_NOTIFY = 0x1;
inline constexpr uint32_t LBS_SORT = 0x2;

inline constexpr uint32_t CBS_DROPDOWNLIST = 0x3;

// The predefined window classes a template's controls belong to.
enum class ControlClass { Button, Edit, Static, ListBox, ScrollBar, ComboBox };

// A control without an id of its own (labels, frames) has id -1.
inline constexpr int kNoId = -1;

struct ControlTemplate {
  int Id;
  ControlClass Class;
  const char* Text;  // Windows-1252; "" for none
  int X, Y, Width, Height;
  uint32_t Style;  // class bits and WS_ bits; every control is a visible child
};

// What a control shows itself as, from its class and style bits.
enum class ControlKind {
  StaticText,
  BlackFrame,
  GrayRect,
  GroupBox,
  PushButton,
  DefPushButton,
  AutoCheckBox,
  AutoRadioButton,
  Edit,
  ScrollBar,
  ListBox,
  ComboBox,
};
ControlKind KindOf(const ControlTemplate& control);

struct DialogTemplate {
  const char* Name;
  const char* Caption;  // Windows-1252
  int X, Y, Width, Height;
  uint32_t Style;
  const char* FontName;
  int FontPoints;
  std::span<const ControlTemplate> Controls;
};

// The templates a program offers (resources/ registers its own at start-up,
// before main). The dialog framework finds them by name, as the old system
// found a dialog resource; names compare without regard to ASCII case.
void RegisterDialogTemplate(const DialogTemplate& dialog);
const DialogTemplate* FindDialogTemplate(std::string_view name);

}  // namespace platform

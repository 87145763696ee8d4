#pragma once

#include <memory>
#include <string>

#include "platform/ui/icon/drops.h"
#include "platform/ui/window/menu.h"
#include "platform/ui/window/window.h"

namespace platform {

// Sent to the icon's window when the pointer rests on the icon, and once a
// second while the tooltip shows: the handler puts the tooltip's text
// (Windows-1252, lines split by '\n') into the std::string that LParam points
// to; left empty, no tooltip shows. The old system had no tooltips; the
// number is the first of those it left to programs.
enum : unsigned { WM_ICONTOOLTIP = 0x0400 };

// A main window that lives as its desktop icon: a frameless 36 x 36 window
// that shows a picture (drawn through GetWindowDC, or the class icon), opens
// the system menu on a click, asks to open (WM_QUERYOPEN) on a double click,
// takes dropped files and can be moved by the user.
class IconWindow : public Window {
 public:
  explicit IconWindow(Window* parent = nullptr, std::string caption = {});
  ~IconWindow() override;

  // Creates the desktop icon (36 x 36 unless told), then WM_CREATE arrives;
  // false when the window was destroyed during creation.
  bool CreateIcon(int width = 36, int height = 36);
  // Shows the icon, whatever is asked (SW_HIDE hides it); WM_SIZE with
  // SIZE_MINIMIZED comes first.
  void Show(int cmdShow) override;
  void DefWindowProc(Message& msg) override;

  // Shows the icon as an item of the panel's tray instead of on the desktop
  // (true), or on the desktop again, where it was (false). The picture, the
  // tooltip and the system menu are the same in both.
  void ShowInTray(bool on);
  bool InTray() const;

  // The system menu; the icon shows it on a click. Its commands arrive as
  // WM_SYSCOMMAND with their ids.
  Menu& SystemMenu();

  // The class icon (a Qt resource path such as ":/HAUPTICON") and its
  // picture format ("XPM"; empty: Qt finds it out, loading every image plugin
  // it has to ask them): WM_PAINTICON's default handling draws it into the
  // icon's picture.
  void SetClassIcon(std::string resourcePath, std::string format = {});

 private:
  friend struct IconAccess;  // platform/ui/icon/iconwindow_p.h
  struct State;

  void Invalidate() override;
  void UpdateNow() override;
  void Place(int x, int y, int width, int height) override;

  std::unique_ptr<State> state_;
};

}  // namespace platform

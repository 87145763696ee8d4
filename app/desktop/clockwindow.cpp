#include "app/desktop/clockwindow.h"

#include <cstdio>

#include "app/common/calendarfolder.h"
#include "app/desktop/settings.h"
#include "dialogs/missedrunsdialog.h"
#include "dialogs/settingsdialog.h"
#include "forms/entrylogic.h"
#include "forms/numbertext.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/folderwatch.h"
#include "platform/core/program.h"
#include "platform/ui/desktop/application.h"
#include "platform/ui/desktop/channelserver.h"
#include "platform/ui/desktop/descriptorwatch.h"
#include "platform/ui/desktop/trayhost.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/dialog/textdialog.h"
#include "platform/ui/icon/windowdc.h"
#include "platform/ui/window/cursor.h"
#include "resources/dialogtemplates.h"
#include "resources/resources.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/scheduler.h"

namespace app {
namespace {

// The about box's menu item and its caption.
std::string AboutText() { return "Über "_cp + platform::Program().Name; }

// The menu's switches, each with its key in "Allgemeines".
struct SwitchItem {
  unsigned Command;
  const char* Key;
  bool TMenuSwitches::*Member;
};
constexpr SwitchItem kSwitches[] = {
    {CM_NOTIFICATIONS, kNotifyKey, &TMenuSwitches::Notify},
    {CM_REPORTMISSED, kMissedKey, &TMenuSwitches::ReportMissed},
    {CM_TRAY, kTrayKey, &TMenuSwitches::Tray},
};

}  // namespace

using platform::Message;

TClockWindow::TClockWindow(platform::Window* parent, const std::string& caption, bool firstInstance,
                           const std::string& programPath)
    : IconWindow(parent, caption),
      FirstInstance(firstInstance),
      ProgramPath(programPath),
      Names(MakeFileNames(ProgramPath, platform::DataDirectory())) {
  // The lock is ours, so no save of another instance can be under way.
  if (FirstInstance) RemoveSaveLeftovers(Names, ProgramPath);
  FirstStart_ = !platform::FileExists(platform::SettingsDirectory() + Names.IniFileName);
  // The colour table starts as its type says; the drawing state starts with
  // no bitmaps and both cache markers at 255.
  Clock_ = std::make_unique<iconclock::TClockFace>(Settings_, ColorTable_, IconX, IconY, Host());
  LoadSettings(Names.IniFileName, Settings_, ColorTable_, IconX, IconY);
  Switches_ = LoadMenuSwitches(Names.IniFileName);
  Notifier_.Enabled = Switches_.Notify;
  StartTime_ = platform::GetLocalTime();

  SetClassIcon(resources::ClassIconPath, resources::ClassIconFormat);
  Bind(platform::WM_CREATE, &TClockWindow::WMCreate);
  Bind(platform::WM_SIZE, &TClockWindow::WMSize);
  Bind(platform::WM_QUERYOPEN, &TClockWindow::WMQueryOpen);
  Bind(platform::WM_PAINTICON, &TClockWindow::WMPaintIcon);
  Bind(platform::WM_SYSCOMMAND, &TClockWindow::WMSysCommand);
  Bind(platform::WM_TIMER, &TClockWindow::WMTimer);
  Bind(platform::WM_DROPFILES, &TClockWindow::WMDropFiles);
  Bind(platform::WM_ICONTOOLTIP, &TClockWindow::WMIconToolTip);
  Bind(kReadAheadMessage, &TClockWindow::ReadEntriesAhead);
  Bind(kMissedRunsMessage, &TClockWindow::ShowMissedRuns);
  Bind(kSaveAgainMessage, &TClockWindow::SaveAgain);
  Bind(kCalendarMessage, &TClockWindow::ShowCalendarNotices);
  Bind(kCalendarSyncMessage, &TClockWindow::CalendarFolderChanged);
}

void TClockWindow::SetupWindow() {
  if (!FirstInstance) {
    const std::string refusal = "Der " + platform::Program().Name + " ist bereits aktiv !";
    // Scripts and autostart logs see no box: the terminal and the status tell them.
    std::fprintf(stderr, "%s\n", platform::Cp1252ToUtf8(refusal).c_str());
    std::fflush(stderr);
    platform::MessageBox(this, refusal, schedule::LaunchErrorCaption(), platform::MB_ICONERROR);
    platform::SetExitCode(1);
    DestroyWindow();
    return;
  }
  IconWindow::SetupWindow();
  Clock_->SetWindowDC(platform::GetWindowDC(*this));
  platform::DragAcceptFiles(*this, true);
  ListenForCommands();
  if (FirstStart_) ShowAbout();
}

void TClockWindow::WMCreate(Message& msg) {
  DefWindowProc(msg);       // SetupWindow
  if (!IsWindow()) return;  // refused as second instance

  BuildSystemMenu();
  if (platform::SetTimer(*this, kClockTimer, kClockPeriod) == 0) {
    platform::MessageBox(this, kNoTimer, schedule::LaunchErrorCaption(), platform::MB_ICONERROR);
    platform::SetExitCode(1);
    DestroyWindow();
    return;
  }
  FollowTray();
}

// The finished menu of the icon, built directly: the system's Move and Close,
// then the program's commands. The desktop offers no task list to switch to,
// so there is no "Switch To".
void TClockWindow::BuildSystemMenu() {
  auto colors = std::make_shared<platform::Menu>();
  colors->AppendCommand(CM_HOURCOLOR, kHourItem);
  colors->AppendCommand(CM_MINUTECOLOR, kMinuteItem);
  colors->AppendCommand(CM_SECONDCOLOR, kSecondItem);
  colors->AppendCommand(CM_BACKGROUNDCOLOR, kBackgroundItem);
  auto settings = std::make_shared<platform::Menu>();
  settings->AppendCommand(CM_SETTINGS, kGeneralItem);
  settings->AppendPopup(colors, kColorsPopup);
  settings->AppendSeparator();
  settings->AppendCheckCommand(CM_NOTIFICATIONS, kNotificationsItem, Switches_.Notify);
  settings->AppendCheckCommand(CM_REPORTMISSED, kReportMissedItem, Switches_.ReportMissed);
  settings->AppendCheckCommand(CM_TRAY, kTrayItem, Switches_.Tray);
  settings->AppendCommand(CM_CALENDARFOLDER, kCalendarFolderItem);

  platform::Menu& menu = SystemMenu();
  menu.Items.clear();
  menu.AppendCommand(platform::SC_MOVE, kMoveItem);
  menu.AppendCommand(platform::SC_CLOSE, kCloseItem);
  menu.AppendSeparator();
  menu.AppendPopup(settings, kSettingsPopup);
  menu.AppendCommand(CM_ENTRYLIST, kEntryListItem);
  menu.AppendSeparator();
  menu.AppendCommand(CM_ABOUT, AboutText());
}

void TClockWindow::WMSize(Message& msg) {
  DefWindowProc(msg);
  Clock_->WMSize();
}

void TClockWindow::WMPaintIcon(Message& msg) {
  DefWindowProc(msg);  // the class icon
  Clock_->WMPaintIcon();
  // The list is read beside the first paint's way to the screen, not before
  // it: a thread working beside Qt's start-up slowed that start.
  if (!ReadAheadAsked_) {
    ReadAheadAsked_ = true;
    PostMessage(kReadAheadMessage);
  }
}

void TClockWindow::WMQueryOpen(Message& msg) {
  OpenEntryList({});
  msg.Result = 0;  // stays an icon
}

void TClockWindow::WMSysCommand(Message& msg) {
  const unsigned command = static_cast<uint16_t>(msg.WParam);
  switch (command) {
    case CM_SETTINGS: {
      uint16_t changed = 0;
      const int result = ExecSettingsDialog(Settings_, changed);
      if (result < 0) {
        ShowErrorNumber(1);
      } else if (result == platform::IDOK && changed) {
        SaveSettings(
            Names.IniFileName, Settings_,
            [this] {
              const platform::Point p = platform::ClientToScreen(*this, {0, 0});
              return TScreenPoint{p.X, p.Y};
            },
            ProgramPath);
        platform::InvalidateRect(*this, true);
        platform::UpdateWindow(*this);
      }
      break;
    }
    case CM_ENTRYLIST:
      OpenEntryList({});
      break;
    case CM_NOTIFICATIONS:
    case CM_REPORTMISSED:
    case CM_TRAY:
      ToggleSwitch(command);
      break;
    case CM_ABOUT:
      ShowAbout();
      break;
    case CM_CALENDARFOLDER:
      ChooseCalendarFolder();
      break;
    case CM_HOURCOLOR:
    case CM_MINUTECOLOR:
    case CM_SECONDCOLOR:
    case CM_BACKGROUNDCOLOR: {
      uint16_t changed = 0;
      ChooseColorEntry(command, changed);
      if (changed) {
        SaveColors(Names.IniFileName, ColorTable_);
        Clock_->ResetCache();
        Clock_->PaintClock();
      }
      break;
    }
    // The icon is never restored, sized or maximised.
    case platform::SC_SIZE:
    case platform::SC_MAXIMIZE:
    case platform::SC_RESTORE:
      break;
    default:
      DefWindowProc(msg);
      break;
  }
}

void TClockWindow::WMTimer(Message& msg) {
  if (msg.WParam != kClockTimer) return;
  // One reading: the date belongs to the time, also at midnight. The hands
  // show it too, unless the check held a message box open through later
  // ticks, which painted later times.
  const platform::LocalTime now = platform::GetLocalTime();
  const unsigned tick = ++Ticks_;
  CheckDueEntries(now);
  if (!IsWindow()) return;
  if (Ticks_ == tick)
    Clock_->PaintClock(now);
  else
    Clock_->PaintClock();
}

// A menu switch takes effect at once and is saved at once.
void TClockWindow::ToggleSwitch(unsigned command) {
  for (const SwitchItem& item : kSwitches) {
    if (item.Command != command) continue;
    bool& on = Switches_.*item.Member;
    on = !on;
    WriteProfileYesNo(kGeneralSection, item.Key, on, Names.IniFileName);
    SystemMenu().SetChecked(command, on);
  }
  Notifier_.Enabled = Switches_.Notify;
  if (command == CM_TRAY) FollowTray();
}

void TClockWindow::FollowTray() {
  if (!Switches_.Tray) {
    // The desktop icon at once, and no more watching the bus.
    TrayHost_.reset();
    PutClock(false);
    return;
  }
  if (!TrayHost_)
    TrayHost_ = std::make_unique<platform::TrayHostWatch>([this](bool present) {
      if (IsWindow()) PutClock(present);
    });
  PutClock(TrayHost_->Present());
}

void TClockWindow::PutClock(bool inTray) {
  const bool before = InTray();
  ShowInTray(inTray);
  // A panel fetches every new picture with all the item's properties, at a
  // cost to it of several times what the whole clock costs (docs/PERFORMANCE.md).
  Clock_->LeaveOutSeconds(InTray());
  // Painted at once with or without the hand, unless the first paint is to come.
  if (InTray() != before && Ticks_ > 0) Clock_->PaintClock();
}

void TClockWindow::WMDropFiles(Message& msg) {
  auto drop = reinterpret_cast<platform::HDROP>(msg.WParam);
  const unsigned count = platform::DragQueryFile(drop, 0xFFFF);
  for (unsigned i = 0; i < count && IsWindow(); ++i) {
    // A name with '?' for what Windows-1252 cannot hold names no file.
    const std::string refusal = forms::UnstorablePathMessage(platform::DragQueryPath(drop, i));
    if (!refusal.empty()) {
      platform::DragAcceptFiles(*this, false);
      platform::MessageBoxUtf8(this, refusal, forms::kInputErrorCaption,
                               platform::MB_OK | platform::MB_ICONEXCLAMATION);
      if (IsWindow()) platform::DragAcceptFiles(*this, true);
      continue;
    }
    std::string name;
    platform::DragQueryFile(drop, i, &name);
    OpenEntryList(name);
  }
  platform::DragFinish(drop);
}

void TClockWindow::OpenEntryList(const std::string& fileName) {
  platform::DragAcceptFiles(*this, false);
  uint16_t changed = 0;
  // Saved after any change, whatever button closed the list: nothing is saved
  // at exit, so an entry deleted before Esc would come back at the next start,
  // and the list made for a dropped file always closes by itself.
  ExecEntryList(fileName, changed);
  if (changed) {
    SaveEntryList();
  } else if (Mirror_) {
    // A file change left while an entry's dialog was open comes in now.
    SyncCalendarFolder();
  }
  if (IsWindow()) platform::DragAcceptFiles(*this, true);
}

void TClockWindow::ShowErrorNumber(uint8_t n) {
  platform::MessageBox(this, kErrorNumber + std::to_string(n), schedule::LaunchErrorCaption(),
                       platform::MB_ICONERROR);
  platform::SetExitCode(1);
  DestroyWindow();
}

namespace {

class TAboutDialog : public platform::TextDialog {
 public:
  explicit TAboutDialog(platform::Window* parent)
      : TextDialog(parent, AboutText(),
                   {platform::Program().Name, "Version " + platform::Program().Version,
                    "Eine Uhr im Symbol auf dem Desktop und ein Terminplaner,",
                    "der zu festen Zeiten Programme startet oder Nachrichten zeigt."},
                   "OK") {}

 protected:
  void SetupWindow() override { platform::CenterWindow(*this); }
};

}  // namespace

void TClockWindow::ShowAbout() { ExecAbout(); }

void TClockWindow::ExecAbout() { TAboutDialog(this).Execute(); }

int TClockWindow::ExecSettingsDialog(iconclock::TClockSettings& transfer, uint16_t& changed) {
  return platform::ExecDialog(std::make_unique<dialogs::TSettingsDialog>(
      this, resources::SettingsDialogName, transfer, changed));
}

void TClockWindow::Done() {
  // The bitmaps and the device context go with the drawing state; a fresh
  // one stays for any late call.
  Clock_ = std::make_unique<iconclock::TClockFace>(Settings_, ColorTable_, IconX, IconY, Host());
  platform::KillTimer(*this, kClockTimer);
  Channel_.reset();
  TrayHost_.reset();
  platform::SetCursor(platform::Cursor::Arrow);
  IconWindow::Done();
}

iconclock::TSize TClockWindow::ScreenSize() {
  return {platform::GetSystemMetrics(platform::SM_CXSCREEN),
          platform::GetSystemMetrics(platform::SM_CYSCREEN)};
}

iconclock::TSize TClockWindow::ClientSize() {
  const platform::Rect r = platform::GetClientRect(*this);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

void TClockWindow::MoveWindow(int x, int y, int width, int height) {
  platform::MoveWindow(*this, x, y, width, height, false);
}

void TClockWindow::ShowClassIcon() {
  platform::InvalidateRect(*this, true);
  platform::UpdateWindow(*this);
}

void TClockWindow::SaveIconPosition() {
  app::SaveIconPosition(Names.IniFileName, [this] {
    const platform::Point p = platform::ClientToScreen(*this, {0, 0});
    return TScreenPoint{p.X, p.Y};
  });
}

}  // namespace app

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common/filenames.h"
#include "app/desktop/messagenotifier.h"
#include "app/desktop/scheduleui.h"
#include "app/desktop/settings.h"
#include "clock/clockface.h"
#include "clock/clocksettings.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/paths.h"
#include "platform/core/program.h"
#include "platform/ui/icon/iconwindow.h"
#include "schedule/missedruns.h"

namespace dialogs {
class TListDialog;
}
namespace platform {
class ChannelServer;
class DescriptorWatch;
class FolderWatch;
class TrayHostWatch;
}  // namespace platform
namespace schedule {
class TEntryFileAhead;
class TEntryList;
}  // namespace schedule

namespace dialogs {
class TMissedRunsDialog;
}

namespace app {

class TCalendarMirror;

// Commands the program adds to the system menu (WM_SYSCOMMAND ids).
enum : unsigned {
  CM_SETTINGS = 10,
  CM_ENTRYLIST = 12,
  CM_ABOUT = 13,
  CM_HOURCOLOR = 14,
  CM_MINUTECOLOR = 15,
  CM_SECONDCOLOR = 16,
  CM_BACKGROUNDCOLOR = 17,
  CM_NOTIFICATIONS = 18,
  CM_REPORTMISSED = 19,
  CM_CALENDARFOLDER = 30,
  CM_TRAY = 20,
};

inline constexpr unsigned kClockTimer = 1;
inline constexpr unsigned kClockPeriod = 1000;  // ms
// Posted to itself after the first paint; beside the icon's own messages.
inline constexpr unsigned kReadAheadMessage = platform::WM_ICONTOOLTIP + 1;
// Posted when runs were skipped: the window that lists them opens from the
// message loop, not inside whatever first needed the list.
inline constexpr unsigned kMissedRunsMessage = platform::WM_ICONTOOLTIP + 2;
// Posted when a change from the terminal could not be written at once: the
// save's own box then asks on the desktop.
inline constexpr unsigned kSaveAgainMessage = platform::WM_ICONTOOLTIP + 3;
// Posted when a round of the calendar folder has something to ask or tell:
// the boxes open from the message loop, not inside the round.
inline constexpr unsigned kCalendarMessage = platform::WM_ICONTOOLTIP + 4;
// Posted when the folder's files changed: the round runs from the message
// loop, never inside the watch's own callback.
inline constexpr unsigned kCalendarSyncMessage = platform::WM_ICONTOOLTIP + 5;

inline constexpr char kNoTimer[] = "Kein freier Timer vorhanden";
inline constexpr char kErrorNumber[] = "Fehlernummer: ";

// Texts of the system menu.
inline constexpr char kMoveItem[] = "Verschieben";
inline constexpr const auto& kCloseItem = "Schließen"_cp_array;
inline constexpr char kSettingsPopup[] = "Einstellung";
inline constexpr char kGeneralItem[] = "Allgemeines";
inline constexpr char kColorsPopup[] = "Farben";
inline constexpr char kHourItem[] = "Stundenzeiger";
inline constexpr char kMinuteItem[] = "Minutenzeiger";
inline constexpr char kSecondItem[] = "Sekundenzeiger";
inline constexpr char kBackgroundItem[] = "Hintergrund";
inline constexpr const auto& kEntryListItem = "Ausführungsliste"_cp_array;
inline constexpr char kNotificationsItem[] = "Desktop-Benachrichtigungen";
inline constexpr const auto& kReportMissedItem = "Verpasste Ausführungen melden"_cp_array;
inline constexpr const auto& kCalendarFolderItem = "Kalenderordner …"_cp_array;
inline constexpr char kTrayItem[] = "Uhr im Systembereich";

// The main window. It never opens: it lives as the desktop icon that shows the
// clock, and owns everything that lasts for the run.
class TClockWindow : public platform::IconWindow, private iconclock::TClockHost {
 public:
  // Takes the file names from `programPath` and reads the settings.
  // `firstInstance` is false when another instance of the program runs. The
  // entry list is read when it is first needed, and entries without catch-up
  // are then moved past the runs missed by the clock of this constructor.
  // Once the icon is painted, a thread reads the list ahead.
  TClockWindow(platform::Window* parent, const std::string& caption, bool firstInstance,
               const std::string& programPath = platform::ProgramFilePath());
  ~TClockWindow() override;

  // Runs the execution list for the list; `fileName` is empty or a dropped
  // file to offer as a new entry. Drops are refused while it runs.
  void OpenEntryList(const std::string& fileName);
  // "Fehlernummer: " and n in a box, then the program ends.
  void ShowErrorNumber(uint8_t n);
  void ShowAbout();

  // A request of the command line (--neu, --loeschen, --import) from the
  // channel: carried out on the list, shown in an open execution list,
  // saved; the reply says what became of each part.
  std::string ChannelRequest(const std::string& payload);
  void DropSnoozesOfGone(const std::vector<std::string>& before, const schedule::TEntryList& list);

  const std::string& DataFileName() const { return Names.DataFileName; }
  const std::string& IniFileName() const { return Names.IniFileName; }
  const std::string& LogFileName() const { return Names.LogFileName; }
  bool FirstStart() const { return FirstStart_; }
  schedule::TEntryList& EntryList();
  iconclock::TClockSettings& Settings() { return Settings_; }
  iconclock::TColorTable& ColorTable() { return ColorTable_; }
  iconclock::TClockFace& Clock() { return *Clock_; }
  const TMenuSwitches& MenuSwitches() const { return Switches_; }
  TMessageNotifier& Notifier() { return Notifier_; }
  // The open window of skipped runs, or nullptr.
  dialogs::TMissedRunsDialog* MissedRunsWindow() const;

 protected:
  // The dialogs behind the commands. Each returns the dialog's result
  // (IDOK, IDCANCEL) and sets `changed` when the dialog changed its data.
  // The execution list, on EntryList.
  virtual int ExecEntryList(const std::string& fileName, uint16_t& changed);
  // The settings dialog on `transfer`; -1 when it cannot be created.
  virtual int ExecSettingsDialog(iconclock::TClockSettings& transfer, uint16_t& changed);
  // The colour choice for the hand or background of command `id` in the
  // colour dialog (clockwindow_colors.cpp); `changed` when the colour table changed.
  virtual void ChooseColorEntry(unsigned id, uint16_t& changed);
  // The about dialog.
  virtual void ExecAbout();

  void SetupWindow() override;
  void Done() override;

 private:
  void WMCreate(platform::Message& msg);
  void WMSize(platform::Message& msg);
  void WMQueryOpen(platform::Message& msg);
  void WMPaintIcon(platform::Message& msg);
  void WMSysCommand(platform::Message& msg);
  void WMTimer(platform::Message& msg);
  void WMDropFiles(platform::Message& msg);
  // The icon's tooltip: the date and what runs next, from the list as it is.
  void WMIconToolTip(platform::Message& msg);
  void BuildSystemMenu();
  // The scheduler's side (clockwindow_schedule.cpp): the read ahead after the first
  // paint, the list's load when first needed (the list read ahead, else
  // LoadEntries) with SkipMissedRuns, the tick's CheckEntries, SaveEntries.
  void ReadEntriesAhead(platform::Message& msg);
  void LoadEntryList();
  void CheckDueEntries(const platform::LocalTime& now);
  void SaveEntryList();
  // Skips the missed runs as of `now` (noting them for the window when it is
  // wanted), then posts kMissedRunsMessage if any were.
  void SkipMissedRuns(const platform::LocalTime& now);
  void ShowMissedRuns(platform::Message& msg);
  void ToggleSwitch(unsigned command);
  // The clock is a tray item while "Systembereich" is on and a panel shows
  // such items, else the desktop icon.
  void FollowTray();
  // The clock in the tray, without its second hand, or on the desktop.
  void PutClock(bool inTray);
  void SaveAgain(platform::Message& msg);
  // The channel for the command line, once the lock is ours.
  void ListenForCommands();
  // The calendar folder (clockwindow_calendar.cpp): set up from the settings
  // when the list is first loaded, one round after every save and whenever
  // the folder's files changed, the boxes of a round from the message loop,
  // the menu's choice of the folder.
  void StartCalendarFolder();
  void SyncCalendarFolder();
  void WatchCalendarFolder();
  void ShowCalendarNotices(platform::Message& msg);
  void CalendarFolderChanged(platform::Message& msg);
  void ChooseCalendarFolder();

  // TClockHost
  iconclock::TClockHost& Host() { return *this; }
  iconclock::TSize ScreenSize() override;
  iconclock::TSize ClientSize() override;
  void MoveWindow(int x, int y, int width, int height) override;
  void ShowClassIcon() override;
  void SaveIconPosition() override;

  bool FirstInstance;
  std::string ProgramPath;
  TFileNames Names;
  bool FirstStart_ = false;
  iconclock::TClockSettings Settings_{};
  iconclock::TColorTable ColorTable_;
  int16_t IconX = 0;
  int16_t IconY = 0;
  std::unique_ptr<iconclock::TClockFace> Clock_;
  // Null until EntryList first needs it.
  std::unique_ptr<schedule::TEntryList> EntryList_;
  platform::LocalTime StartTime_{};  // the clock of the start-up skip
  std::unique_ptr<schedule::TEntryFileAhead> EntriesAhead_;
  bool ReadAheadAsked_ = false;
  TMenuSwitches Switches_;
  // Tells the tick that the machine slept.
  platform::SleepWatch SleepWatch_;
  schedule::TMissedReport MissedRuns_;  // not yet shown
  std::unique_ptr<dialogs::TMissedRunsDialog> MissedWindow_;
  TMessageNotifier Notifier_{*this, Names.SnoozeFileName, platform::Program().FileName};
  WindowUserInterface ScheduleUi_{*this, Notifier_};
  std::unique_ptr<platform::ChannelServer> Channel_;
  std::unique_ptr<platform::TrayHostWatch> TrayHost_;  // while "Systembereich" is on
  dialogs::TListDialog* OpenList_ = nullptr;           // while ExecEntryList runs it
  std::unique_ptr<TCalendarMirror> Mirror_;            // null: no folder set
  std::unique_ptr<platform::FolderWatch> FolderWatch_;
  std::unique_ptr<platform::DescriptorWatch> FolderNotifier_;
  std::string FolderRefusal_;  // a folder setting that was refused, to tell once
  bool Syncing_ = false, SyncAgain_ = false;
  // What the rounds have to tell and ask (Windows-1252), and the program
  // entries asked about in this run (file and command).
  std::vector<std::string> CalendarNotices_;
  std::vector<std::array<std::string, 3>> CalendarQuestions_;
  std::vector<std::string> CalendarAsked_;
  unsigned Ticks_ = 0;  // timer ticks begun, nested ones included
};

}  // namespace app

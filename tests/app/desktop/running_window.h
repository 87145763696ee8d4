#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/desktop/clockwindow.h"
#include "platform/core/clock.h"
#include "platform/core/launcher.h"
#include "platform/ui/dialog/messagebox.h"
#include "schedule/datafile.h"
#include "support/home.h"
#include "support/scripted_boxes.h"
#include "support/scripted_launcher.h"
#include "support/temp_dir.h"

namespace testrun {

enum class Mode { All, Last, None };
inline const char* ModeName(Mode m) {
  return m == Mode::All ? "all" : m == Mode::Last ? "last" : "none";
}

// A program (or message) entry on every weekday; the command names it.
inline std::unique_ptr<schedule::TEntry> Entry(const std::string& command, Mode mode,
                                               schedule::IntervalUnit unit, int year, int month,
                                               int day, int hour, int minute,
                                               bool message = false) {
  return std::make_unique<schedule::TEntry>(
      command, command, static_cast<uint8_t>(hour), static_cast<uint8_t>(minute),
      static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year), true,
      true, true, true, true, true, true, mode == Mode::All, mode == Mode::Last, mode == Mode::None,
      message, !message, false, 1, static_cast<int16_t>(unit));
}

// The real main window on a test clock, its list saved beforehand, its
// programs and boxes answered by the doubles, the log on.
class RunningWindow {
 public:
  RunningWindow(int year, int month, int day, int hour, int minute, int second)
      : clock_(year, month, day, hour, minute, second) {
    testsupport::WriteFileBytes(home_.Config() + "deroziri.INI",
                                "[Allgemeines]\r\nProtokoll=Ja\r\n");
  }

  // Entries are made on the test clock (catch-up None skips past runs).
  template <typename Make>
  void Start(Make makeEntries) {
    schedule::TEntryList list;
    makeEntries(list);
    ASSERT_TRUE(schedule::SaveEntries(nullptr, list, home_.Data() + "deroziri.DAT"));
    window_ = std::make_unique<app::TClockWindow>(nullptr, "Deroziri", true, "/usr/bin/deroziri");
    ASSERT_TRUE(window_->CreateIcon());
    window_->Show(platform::SW_MINIMIZE);
  }

  // The program's end: the window goes.
  void End() { window_.reset(); }

  // One tick of the clock's timer at the clock's present time.
  void Tick() { window_->SendMessage(platform::WM_TIMER, app::kClockTimer); }
  // Ticks every `step` seconds for `seconds` seconds.
  void TickFor(int seconds, int step = 1) {
    for (int t = 0; t < seconds; t += step) {
      clock_->AdvanceSeconds(step);
      Tick();
    }
  }

  int Starts(const std::string& command) const {
    return static_cast<int>(std::count_if(launcher.Launches.begin(), launcher.Launches.end(),
                                          [&](const testsupport::ScriptedLauncher::Launched& l) {
                                            return l.CommandLine == command;
                                          }));
  }
  int Shown(const std::string& text) const {
    return static_cast<int>(std::count_if(
        boxes.Boxes.begin(), boxes.Boxes.end(),
        [&](const testsupport::ScriptedMessageBoxes::Shown& b) { return b.Text == text; }));
  }
  // Event lines in the log (after its two header lines).
  int LogLines() const {
    const std::string log = testsupport::ReadFileBytes(home_.Data() + "deroziri.LOG");
    int lines = 0;
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
      ++lines;
    return std::max(lines - 2, 0);
  }

  platform::TestClock& Clock() { return *clock_; }
  const testsupport::Home& Home() const { return home_; }
  app::TClockWindow& Window() { return *window_; }

  testsupport::ScriptedLauncher launcher;
  testsupport::ScriptedMessageBoxes boxes;

 private:
  testsupport::Home home_;
  platform::ScopedTestClock clock_;
  std::unique_ptr<app::TClockWindow> window_;
};

}  // namespace testrun

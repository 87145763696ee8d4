#pragma once

#include <string>

#include "platform/application.h"

namespace schedule {
class TEntryFileAhead;
}

namespace app {

// The application object: one instance runs; its main window is the icon.
class TClockApp : public platform::Application {
 public:
  // `entriesAhead`, when given, is handed to the main window.
  TClockApp(int& argc, char** argv, schedule::TEntryFileAhead* entriesAhead = nullptr);

  // False until InitApplication found no other instance running.
  bool FirstInstance = false;

  // Named like the data file: two program files that share their files
  // (deroziri, deroziri.bin) share the lock too.
  std::string LockFilePath() const override;

 protected:
  void InitApplication() override;
  void InitInstance() override;
  void InitMainWindow() override;

 private:
  schedule::TEntryFileAhead* EntriesAhead;
};

}  // namespace app

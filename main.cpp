#include "app/clockapp.h"
#include "app/commandline.h"
#include "app/filenames.h"
#include "platform/paths.h"
#include "schedule/datafile.h"

int main(int argc, char** argv) {
  // Any argument means the terminal: decided before anything of the desktop exists.
  if (argc > 1) return app::RunCommandLine(argc, argv);
  // The data file is read on a thread of its own while Qt connects to the
  // display. Its directory is not made here: without a display nothing is.
  schedule::TEntryFileAhead entriesAhead(
      app::MakeFileNames(platform::ProgramFilePath(), platform::DataDirectoryPath()).DataFileName);
  app::TClockApp application(argc, argv, &entriesAhead);
  application.Run();
  return 0;
}

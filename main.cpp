#include "app/common/identity.h"
#include "app/desktop/clockapp.h"
#include "app/terminal/commandline.h"
#include "platform/core/program.h"
#include "platform/core/toolkitoptions.h"

int main(int argc, char** argv) {
  platform::SetProgramIdentity(app::Identity());
  // An argument of the program's own means the terminal: decided before
  // anything of the desktop exists. Qt's own start options (a session
  // manager's -session ID) start the desktop program.
  if (argc > 1 && !platform::OnlyToolkitOptions(argc, argv)) return app::RunCommandLine(argc, argv);
  app::TClockApp application(argc, argv);
  return application.Run();
}

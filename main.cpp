#include "app/clockapp.h"
#include "app/commandline.h"

int main(int argc, char** argv) {
  // Any argument means the terminal: decided before anything of the desktop exists.
  if (argc > 1) return app::RunCommandLine(argc, argv);
  app::TClockApp application(argc, argv);
  application.Run();
  return 0;
}

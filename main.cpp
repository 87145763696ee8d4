#include "app/clockapp.h"

int main(int argc, char** argv) {
  app::TClockApp application(argc, argv);
  application.Run();
  return 0;
}

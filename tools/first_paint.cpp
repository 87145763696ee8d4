// Start-up time to the first painted icon, seen from outside: starts the
// command, watches the 36 x 36 pixels at X, Y of the screen and prints the
// milliseconds until they change, then ends the command (SIGTERM).
//   first_paint X Y command [arguments...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_paint X Y command [arguments...]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage before = screen->grabWindow(0, x, y, 36, 36).toImage();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double ms = -1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    if (screen->grabWindow(0, x, y, 36, 36).toImage() != before) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
      break;
    }
    usleep(1000);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (ms < 0) return 1;
  std::printf("%.1f\n", ms);
  return 0;
}

#include "platform/application.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"
#include "platform/qtwindow.h"
#include "platform/translation.h"

namespace platform {
namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ >= 0) {
    held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    return;
  }
  // No lock file (an unwritable data directory): an abstract socket named
  // after it stands in, so that a second instance is still refused.
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    held_ = true;
    return;
  }
  uint64_t hash = 14695981039346656037ull;  // FNV-1a: the path may be longer than a socket name
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  const int length = std::snprintf(name, sizeof name, "deroziri-lock-%016llx",
                                   static_cast<unsigned long long>(hash));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  held_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) == 0 || errno != EADDRINUSE;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

struct Application::Impl {
  std::vector<std::string> arguments;
  std::vector<char*> argv;
  int argc = 0;
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<QSocketNotifier> signalNotifier;
};

Application::Application(std::string name, int& argc, char** argv)
    : name_(std::move(name)), impl_(std::make_unique<Impl>()) {
  for (int i = 0; i < argc; ++i) impl_->arguments.emplace_back(argv[i]);
  // Chosen by argument, not by environment, so started programs do not inherit it.
  if (std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    impl_->arguments.emplace_back("-platform");
    impl_->arguments.emplace_back("xcb");
  }
  for (auto& a : impl_->arguments) impl_->argv.push_back(a.data());
  impl_->argv.push_back(nullptr);
  impl_->argc = static_cast<int>(impl_->arguments.size());
  impl_->qt = std::make_unique<QApplication>(impl_->argc, impl_->argv.data());
  QApplication::setApplicationName(QString::fromStdString(name_));
  // Only the main window's Close ends the program, never a closed message box.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own colour and file dialogs speak German, as the program does.
  InstallGermanQtTranslation();

  // SIGTERM, SIGHUP and SIGINT end the program as its Close does, from the
  // message loop (a self-pipe: the handler itself may do nothing more).
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
  }
  if (signalPipe[0] >= 0) {
    impl_->signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [this] {
      char buffer[16];
      while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
      }
      if (auto* window = MainWindow()) window->SendMessage(WM_ENDSESSION, 1);
      QCoreApplication::exit(0);
    });
  }
  // The desktop session ends: nothing is saved at exit, the window just goes.
  QObject::connect(impl_->qt.get(), &QCoreApplication::aboutToQuit, [this] {
    if (auto* window = MainWindow()) window->SendMessage(WM_ENDSESSION, 1);
  });
}

Application::~Application() {
  mainWindow_.reset();
  impl_->signalNotifier.reset();
  impl_->lock.reset();
  impl_->qt.reset();
}

std::string Application::LockFilePath() const {
  return DataDirectory() + FileNamePart(ProgramFilePath()) + ".lock";
}

int Application::Run() {
  // The end of the main window ends every message loop, the modal ones too.
  SetMainWindowEndedHandler([] { QCoreApplication::exit(0); });
  impl_->lock = std::make_unique<InstanceLock>(LockFilePath());
  if (impl_->lock->Held()) InitApplication();
  InitInstance();
  if (!mainWindow_ || !mainWindow_->IsWindow()) return 0;
  QApplication::exec();
  if (mainWindow_) mainWindow_->DestroyWindow();
  SetMainWindowEndedHandler({});
  return 0;
}

void Application::InitInstance() {
  InitMainWindow();
  if (!mainWindow_) return;
  if (mainWindow_->CreateIcon()) mainWindow_->Show(CmdShow);
}

}  // namespace platform

#include "platform/ui/desktop/application.h"

#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/instancelock.h"
#include "platform/core/program.h"
#include "platform/core/text.h"
#include "platform/core/toolkitoptions.h"
#include "platform/ui/desktop/translation.h"
#include "platform/ui/window/qtwindow_p.h"
#include "platform/ui/x11/display.h"

namespace platform {
namespace {

int signalPipe[2] = {-1, -1};
int exitCode = 0;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Qt cannot run without its display and ends the process with advice to
// reinstall. While the application object is made, its messages are held
// back: a fatal one after Qt's word that the display cannot be reached (or
// without DISPLAY) means no desktop, said in one line, with status 1. Any
// other fatal start-up failure is Qt's own: its messages go out as they came
// and Qt ends the process.
class StartupMessages {
 public:
  StartupMessages() { previous_ = qInstallMessageHandler(&StartupMessages::Hold); }
  ~StartupMessages() { Release(); }
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;

 private:
  struct Held {
    QtMsgType Type;
    const char* Category;  // Qt's categories are static names
    QString Text;
  };

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's xcb platform, before it gives up.
    if (text.startsWith(QLatin1String("could not connect to display"))) noConnection_ = true;
    if (type != QtFatalMsg) {
      held_.push_back({type, context.category, text});
      return;
    }
    if (noConnection_ || DisplayName().empty()) NoDesktop();
    Release();
    Pass(type, context, text);
  }

  static void Release() {
    qInstallMessageHandler(previous_);
    for (const auto& m : held_)
      Pass(m.Type, QMessageLogContext(nullptr, 0, nullptr, m.Category), m.Text);
    held_.clear();
  }

  static void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previous_) {
      previous_(type, context, text);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<Held> held_;
  static inline bool noConnection_ = false;
};

// Qt's quit (the end of the session) leaves every message loop at once, the
// modal ones too. The main window goes first, so that code going on after a
// message box closed by it sees that the end has come.
class QuitFilter : public QObject {
 public:
  explicit QuitFilter(const Application& application) : application_(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
      if (Window* window = application_.MainWindow()) window->SendMessage(WM_ENDSESSION, 1);
    }
    return false;
  }

 private:
  const Application& application_;
};

// A variable of Qt's own, set while the application object is made (where
// Qt reads it) unless the user set it, and taken back after, so that the
// programs the scheduler starts do not get it. No other thread runs yet: the
// list is read ahead only after the icon's first paint.
class ScopedQtVariable {
 public:
  explicit ScopedQtVariable(const char* name) : name_(name), wasSet_(std::getenv(name) != nullptr) {
    if (!wasSet_) setenv(name_, "1", 1);
  }
  ~ScopedQtVariable() {
    if (!wasSet_) unsetenv(name_);
  }
  ScopedQtVariable(const ScopedQtVariable&) = delete;
  ScopedQtVariable& operator=(const ScopedQtVariable&) = delete;

 private:
  const char* name_;
  bool wasSet_;
};

}  // namespace

void NoDesktop() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* program = Program().Name.c_str();
  if (const std::string& display = DisplayName(); !display.empty()) {
    std::fprintf(stderr,
                 "%s braucht einen laufenden X11- oder XWayland-Desktop: keine Verbindung "
                 "zur Anzeige \"%s\".\n",
                 program, display.c_str());
  } else if (wayland && *wayland) {
    std::fprintf(stderr,
                 "%s braucht einen laufenden X11- oder XWayland-Desktop: DISPLAY ist nicht "
                 "gesetzt, die Wayland-Sitzung bietet kein XWayland.\n",
                 program);
  } else {
    std::fprintf(stderr,
                 "%s braucht einen laufenden X11- oder XWayland-Desktop: DISPLAY ist nicht "
                 "gesetzt.\n",
                 program);
  }
  std::fflush(stderr);
  std::_Exit(1);
}

void SetExitCode(int code) { exitCode = code; }

int ExitCode() { return exitCode; }

namespace {

// Qt hands window titles to Xlib in UTF-8, and Xlib reads them in the C
// library's locale for the ICCCM title (WM_NAME, what twm and xdotool show):
// under LANG unset, C or POSIX, "Ausführungsfehler" arrived there as
// "AusfÃ¼hrungsfehler". Only the character type is switched, after Qt set the
// user's locale; the rest of it, and what started programs get, stay.
void UseUtf8CharacterType() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The display -display names, else $DISPLAY's.
std::string DisplayOf(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  std::string name = display ? display : "";
  for (int i = 1; i < argc; ++i) {
    bool valueIncluded = false;
    const ToolkitOption* option = FindToolkitOption(argv[i], &valueIncluded);
    if (option && option->Name == std::string_view("display") && !valueIncluded && i + 1 < argc)
      name = argv[i + 1];
  }
  return name;
}

// The program's arguments as Qt gets them: on its X11 platform, chosen by
// argument, not by environment, so started programs keep the user's
// QT_QPA_PLATFORM. Last, so that it wins over any other. The strings must
// live as long as Qt's application object.
struct QtArguments {
  QtArguments(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    arguments.emplace_back("-platform");
    arguments.emplace_back("xcb");
    for (auto& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(arguments.size());
  }

  std::vector<std::string> arguments;
  std::vector<char*> pointers;
  int count = 0;
};

// One malloc arena for every thread: Qt's event threads and the list read
// ahead would each keep an arena of their own, a few hundred kB of private
// memory all day for what they allocate once.
void OneMallocArena() { mallopt(M_ARENA_MAX, 1); }

std::unique_ptr<QApplication> CreateQt(QtArguments& arguments) {
  StartupMessages startup;
  // Qt's shared-memory images cost an X round trip before every frame (the
  // main thread waits for the reply), twice the wake-ups of the clock itself
  // for a 36 x 36 picture that fits in one request.
  const ScopedQtVariable noSharedMemory("QT_XCB_NO_MITSHM");
  // Qt's own event loop instead of GLib's: a posted event wakes it once,
  // where GLib's is woken by each (the clock posts three a second). The
  // dialogs are Qt's own, so nothing needs a GLib loop.
  const ScopedQtVariable noGlib("QT_NO_GLIB");
  return std::make_unique<QApplication>(arguments.count, arguments.pointers.data());
}

// SIGTERM, SIGHUP and SIGINT end the program as its Close does, from the
// message loop (a self-pipe: the handler itself may do nothing more). Null
// where no pipe could be made.
std::unique_ptr<QSocketNotifier> EndOnSignals(const Application& application) {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
  }
  if (signalPipe[0] < 0) return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, [&application] {
    char buffer[16];
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (auto* window = application.MainWindow()) window->SendMessage(WM_ENDSESSION, 1);
    QCoreApplication::exit(0);
  });
  return notifier;
}

// The autostart entry starts the program at log-in; restarted by the
// session manager as well, it would be refused as a second instance.
void NoRestartBySession(QApplication& qt) {
  const auto noRestart = [](QSessionManager& manager) {
    manager.setRestartHint(QSessionManager::RestartNever);
  };
  QObject::connect(&qt, &QGuiApplication::commitDataRequest, noRestart);
  QObject::connect(&qt, &QGuiApplication::saveStateRequest, noRestart);
}

}  // namespace

struct Application::Impl {
  Impl(int argc, char** argv) : arguments(argc, argv) {}

  QtArguments arguments;
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<QSocketNotifier> signalNotifier;
  std::unique_ptr<QuitFilter> quitFilter;
};

Application::Application(std::string name, int& argc, char** argv)
    : name_(std::move(name)), impl_(std::make_unique<Impl>(argc, argv)) {
  SetDisplayName(DisplayOf(argc, argv));
  if (DisplayName().empty()) NoDesktop();
  OneMallocArena();
  impl_->qt = CreateQt(impl_->arguments);
  UseUtf8CharacterType();
  impl_->quitFilter = std::make_unique<QuitFilter>(*this);
  impl_->qt->installEventFilter(impl_->quitFilter.get());
  QApplication::setApplicationName(QString::fromStdString(name_));
  // Only the main window's Close ends the program, never a closed message box.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own colour and file dialogs speak German, as the program does.
  InstallGermanQtTranslation();
  impl_->signalNotifier = EndOnSignals(*this);
  NoRestartBySession(*impl_->qt);
  // The desktop session ends: nothing is saved at exit, the window just goes.
  QObject::connect(impl_->qt.get(), &QCoreApplication::aboutToQuit, [this] {
    if (auto* window = MainWindow()) window->SendMessage(WM_ENDSESSION, 1);
  });
}

Application::~Application() {
  mainWindow_.reset();
  impl_->signalNotifier.reset();
  impl_->lock.reset();
  impl_->quitFilter.reset();
  impl_->qt.reset();
}

int Application::Run(const std::string& lockPath) {
  // The end of the main window ends every message loop, the modal ones too.
  SetMainWindowEndedHandler([] { QCoreApplication::exit(0); });
  impl_->lock = std::make_unique<InstanceLock>(lockPath);
  if (impl_->lock->Held()) InitApplication();
  InitInstance();
  if (!mainWindow_ || !mainWindow_->IsWindow()) return exitCode;
  QApplication::exec();
  if (mainWindow_) mainWindow_->DestroyWindow();
  SetMainWindowEndedHandler({});
  return exitCode;
}

void Application::InitInstance() {
  InitMainWindow();
  if (!mainWindow_) return;
  if (mainWindow_->CreateIcon()) mainWindow_->Show(CmdShow);
}

}  // namespace platform

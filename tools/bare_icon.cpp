// The yardstick for the cost of running all day: a bare Qt window of the
// icon's kind (frameless, 36 x 36, at the lower left) that draws a hand into
// a 36 x 36 picture once a second and shows it enlarged without smoothing,
// as Deroziri's icon does, and nothing else. A double click opens a bare
// Qt dialog with the execution list's controls at their places (a heading, a
// sorted list, four buttons), the yardstick for opening a dialog; Escape
// closes it. scripts/cost.sh runs it beside the program.
//   bare_icon [X Y]
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

// The execution list's template, in dialog units (a quarter of the average
// character width, an eighth of the line height of its 8 point font).
void ShowListDialog() {
  QDialog dialog;
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  dialog.setFont(font);
  const QFontMetrics metrics(font);
  const int baseX = metrics.horizontalAdvance(
                        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                    52;
  const int baseY = metrics.height();
  const auto units = [&](int x, int y, int w, int h) {
    return QRect(x * baseX / 4, y * baseY / 8, w * baseX / 4, h * baseY / 8);
  };
  dialog.setWindowTitle(QString::fromUtf8("Bare Qt - Ausf\u00fchrungsliste"));
  dialog.setFixedSize(units(0, 0, 191, 107).size());
  auto* heading = new QLabel(QString::fromUtf8("Ausf\u00fchrungsbeschreibungen"), &dialog);
  heading->setGeometry(units(5, 5, 116, 8));
  auto* lines = new QListWidget(&dialog);
  lines->setGeometry(units(5, 15, 117, 89));
  lines->setSortingEnabled(true);
  const char* buttons[] = {"Hinzuf\u00fcgen", "\u00c4ndern", "L\u00f6schen", "Weiter"};
  const int tops[] = {15, 30, 45, 92};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(buttons[i]), &dialog);
    button->setGeometry(units(127, tops[i], 60, 12));
    if (i == 3) QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
  }
  dialog.exec();
}

class BareIcon : public QWidget {
 public:
  BareIcon()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
        picture_(36, 36, QImage::Format_RGB32) {
    setFixedSize(36, 36);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    timer_.start(1000);
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { ShowListDialog(); }
  void paintEvent(QPaintEvent*) override {
    picture_.fill(QColor(127, 127, 127));
    QPainter image(&picture_);
    const double angle = QTime::currentTime().second() * M_PI / 30;
    image.setPen(Qt::red);
    image.drawLine(17, 17, 17 + static_cast<int>(15 * std::sin(angle)),
                   17 - static_cast<int>(15 * std::cos(angle)));
    image.end();
    QPainter(this).drawImage(rect(), picture_);
  }

 private:
  QImage picture_;
  QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareIcon icon;
  const int height = QGuiApplication::primaryScreen()->geometry().height();
  icon.move(argc == 3 ? std::atoi(argv[1]) : 8, argc == 3 ? std::atoi(argv[2]) : height - 36 - 8);
  icon.show();
  return QApplication::exec();
}

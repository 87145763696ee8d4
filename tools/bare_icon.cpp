// The yardstick for the cost of running all day: a bare Qt window of the
// icon's kind (frameless, 36 x 36, at the lower left) that draws a hand into
// a 36 x 36 picture once a second and shows it enlarged without smoothing,
// as Deroziri's icon does, and nothing else. scripts/cost.sh runs it beside
// the program.
//   bare_icon [X Y]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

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

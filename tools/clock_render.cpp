// Paints the icon clock at a few times of day with the default settings and
// writes each picture, enlarged four times without smoothing, as
// <dir>/clock-HHMM.png; also the class icon as <dir>/haupticon.png.
//   clock_render docs
#include <QImage>
#include <QString>
#include <cstdio>
#include <memory>

#include "clock/clockface.h"
#include "platform/core/clock.h"
#include "resources/resources.h"
#include "tests/support/clock_face.h"

namespace {

using namespace iconclock;

bool Save(const QImage& image, const QString& path) {
  const bool ok = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s output-directory\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  TClockSettings settings = testsupport::PictureSettings(false);
  TColorTable colors = testsupport::PictureColors();

  struct Time {
    int hour, minute, second;
  };
  bool ok = true;
  for (const Time t : {Time{8, 5, 30}, Time{13, 47, 12}, Time{22, 20, 48}}) {
    platform::ScopedTestClock time(1993, 12, 5, t.hour, t.minute, t.second);
    QImage image(36, 36, QImage::Format_RGB32);
    int16_t x = 0;
    int16_t y = 0;
    testsupport::StillHost host;
    TClockFace face(settings, colors, x, y, host);
    face.SetWindowDC(std::make_unique<platform::DC>(image));
    face.WMSize();
    ok &= Save(image, dir + QString::asprintf("/clock-%02d%02d.png", t.hour, t.minute));
  }
  ok &= Save(QImage(resources::ClassIconPath), dir + "/haupticon.png");
  return ok ? 0 : 1;
}

// Writes the class icon for the desktop's icon theme from the program's own
// picture: hicolor/36x36 and 72x72 PNGs (the 36 x 36 pixels, doubled without
// smoothing for the larger one) and a scalable SVG of the same pixels.
//   icon_files <dir> <name>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "resources/resources.h"

namespace {

bool WritePng(const QImage& icon, int size, const QString& path) {
  return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path, "PNG");
}

// One square per opaque pixel, drawn without smoothing at any size.
bool WriteSvg(const QImage& icon, const QString& path) {
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                    "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                    .arg(icon.width())
                    .arg(icon.height());
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      if (c.alpha() == 0) continue;
      svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\" fill=\"%3\"/>\n")
                 .arg(x)
                 .arg(y)
                 .arg(c.name());
    }
  }
  svg += QStringLiteral("</svg>\n");
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(svg.toUtf8()) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_files <dir> <name>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QImage icon =
      QImage(QString::fromLatin1(resources::ClassIconPath)).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) return 1;
  const bool ok = WritePng(icon, 36, dir + "/36x36/apps/" + name + ".png") &&
                  WritePng(icon, 72, dir + "/72x72/apps/" + name + ".png") &&
                  WriteSvg(icon, dir + "/scalable/apps/" + name + ".svg");
  return ok ? 0 : 1;
}

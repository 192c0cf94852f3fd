// Writes the program's Windows icon: one .ico of eight 32-bit images (256 … 16 px), each a PNG,
// drawn from the product logo.
//   kordal-make-icon <logo image> <out.ico>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int kSizes[] = {256, 128, 96, 64, 48, 32, 24, 16};

void putWord(QByteArray &out, quint16 value) {
  const quint16 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char *>(&le), 2);
}
void putLong(QByteArray &out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char *>(&le), 4);
}

// The logo scaled into a square of the size, centred on a transparent ground.
QByteArray pngAt(const QImage &logo, int size) {
  QImage square(size, size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  const QImage scaled = logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&square);
  painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  square.save(&buffer, "PNG");
  return png;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kordal-make-icon <logo image> <out.ico>\n");
    return 2;
  }
  const QImage logo(QString::fromLocal8Bit(argv[1]));
  if (logo.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QList<QByteArray> images;
  for (int size : kSizes) images.append(pngAt(logo, size));

  const int count = int(images.size());
  QByteArray out;
  putWord(out, 0); // reserved
  putWord(out, 1); // icon
  putWord(out, quint16(count));
  quint32 offset = 6 + 16 * quint32(count);
  for (int i = 0; i < count; ++i) {
    const int size = kSizes[i];
    out.append(char(size >= 256 ? 0 : size)); // width, 0 for 256
    out.append(char(size >= 256 ? 0 : size)); // height
    out.append(char(0));                      // no palette
    out.append(char(0));
    putWord(out, 1);  // planes
    putWord(out, 32); // bits per pixel
    putLong(out, quint32(images[i].size()));
    putLong(out, offset);
    offset += quint32(images[i].size());
  }
  for (const QByteArray &image : images) out.append(image);

  QSaveFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

// Zandrel Tessaly - GPL-3.0-or-later
// Other picture formats (PNG, JPEG, GIF, ...) through Qt's image readers.
#include "controls/pageimage/image/imagecreate.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace ZNDImage {

CIplImage* LoadImageWithGdiplus(const char* path, uint32_t page) {
  try {
    QImageReader reader(QString::fromUtf8(path));
    reader.setAutoTransform(false);
    if (page > 0 && !reader.jumpToImage(static_cast<int>(page))) return nullptr;
    // Refuse giant pictures before decoding them.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 65535 || size.height() > 65535)) {
      return nullptr;
    }
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
      return nullptr;
    }
    int bits = 24;
    if (picture.format() == QImage::Format_Mono ||
        picture.format() == QImage::Format_MonoLSB) {
      bits = 1;
      picture = picture.convertToFormat(QImage::Format_Mono);
    } else if (picture.format() == QImage::Format_Grayscale16 ||
               picture.format() == QImage::Format_Grayscale8) {
      bits = 8;
      picture = picture.convertToFormat(QImage::Format_Grayscale8);
    } else {
      picture = picture.convertToFormat(QImage::Format_BGR888);  // blue first
    }
    void* pixels = nullptr;
    auto* image = new CIplImage(bits, picture.width(), picture.height(), &pixels);
    const KitImage& kit = image->Kit();
    const std::size_t rowBytes = std::min<std::size_t>(
        kit.widthStep, static_cast<std::size_t>(picture.bytesPerLine()));
    // Qt's Mono has a set bit for colour-table entry 1; bring it to the
    // set-bit-is-white convention.
    bool invert = false;
    if (bits == 1 && picture.colorCount() >= 2) {
      invert = qGray(picture.color(0)) > qGray(picture.color(1));
    }
    for (int y = 0; y < picture.height(); ++y) {
      uint8_t* row = kit.Row(y);
      std::memcpy(row, picture.constScanLine(y), rowBytes);
      if (invert) {
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
      }
    }
    return image;
  } catch (...) {
    // The caller tells the user that the picture cannot be read.
    return nullptr;
  }
}

}  // namespace ZNDImage

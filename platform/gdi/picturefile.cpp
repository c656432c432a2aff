// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/picturefile.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace zt::gdi {

// Decodes one picture of an image file with Qt, brings it to one of three layouts (1-bit, 8-bit
// grey or 24-bit blue-green-red) and copies it out row by row. The begin callback runs only after
// decoding and conversion, so a caller sets nothing up for a file that cannot be read. The
// function it returns is then asked for rows 0 to height - 1 in order.
bool ReadPicture(const std::string& path, uint32_t page, int maxSide,
                 const std::function<PictureRows(int width, int height, int bitsPerPixel)>& begin) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(false);
  // Page 0 skips the jump, so readers for formats without seeking still deliver their only
  // picture.
  if (page > 0 && !reader.jumpToImage(static_cast<int>(page))) return false;
  // Refuse giant pictures before decoding them.
  const QSize size = reader.size();
  // An invalid size means the header does not tell it; the same limits are then applied after
  // decoding.
  if (size.isValid() && (size.width() > maxSide || size.height() > maxSide)) return false;
  QImage picture = reader.read();
  if (picture.isNull() || picture.width() == 0 || picture.height() == 0 ||
      picture.width() > maxSide || picture.height() > maxSide) {
    return false;
  }
  int bits = 24;
  if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
    bits = 1;
    picture = picture.convertToFormat(QImage::Format_Mono);
  } else if (picture.format() == QImage::Format_Grayscale16 ||
             picture.format() == QImage::Format_Grayscale8) {
    bits = 8;
    picture = picture.convertToFormat(QImage::Format_Grayscale8);
  } else {
    picture = picture.convertToFormat(QImage::Format_BGR888);  // blue first
  }
  const PictureRows rows = begin(picture.width(), picture.height(), bits);
  if (!rows) return false;
  // Qt pads its scan lines, so only the bytes in use are copied: 10 pixels at 1 bit give (10 + 7)
  // / 8 = 2.
  const std::size_t rowBytes = (static_cast<std::size_t>(picture.width()) * bits + 7) / 8;
  // Qt's Mono has a set bit for colour-table entry 1; bring it to the
  // set-bit-is-white convention.
  const bool invert =
      bits == 1 && picture.colorCount() >= 2 && qGray(picture.color(0)) > qGray(picture.color(1));
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* row = rows(y);
    std::memcpy(row, picture.constScanLine(y), rowBytes);
    if (invert) {
      for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    }
  }
  return true;
}

}  // namespace zt::gdi

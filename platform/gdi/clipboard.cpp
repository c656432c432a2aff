// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

#include "platform/gdi/graphics.h"
#include "platform/gdi/painterdc_p.h"

namespace zt::gdi {

// Moves pictures and plain text between the program and Qt's clipboard. The functions share a
// guard: without graphics or a clipboard object they report failure or an empty result and touch
// nothing. The setters clear the clipboard first, so a null or empty bitmap leaves it empty and
// still returns true.
bool SetClipboardBitmap(const Bitmap* bitmap) {
  if (!GraphicsAvailable()) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->clear();
  // WrapBitmap only points at the bitmap's pixels, and the clipboard keeps its image after this
  // call, so it gets a deep copy.
  if (bitmap != nullptr && !bitmap->IsEmpty()) clipboard->setImage(WrapBitmap(*bitmap).copy());
  return true;
}

std::optional<Bitmap> ClipboardBitmap() {
  if (!GraphicsAvailable()) return std::nullopt;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->mimeData() || !clipboard->mimeData()->hasImage())
    return std::nullopt;
  // Whatever format the picture came in, this makes it 4 bytes a pixel, the layout the row copy
  // below relies on.
  const QImage image = clipboard->image().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  Bitmap out(image.width(), image.height());
  // Row by row, as each side finds its own row starts.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(out.Row(y), image.constScanLine(y), out.Stride());
  return out;
}

bool SetClipboardText(const std::string& text) {
  if (!GraphicsAvailable()) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->clear();
  clipboard->setText(QString::fromStdString(text));
  return true;
}

std::string ClipboardText() {
  if (!GraphicsAvailable()) return {};
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

bool ClipboardHasTextOrPicture() {
  if (!GraphicsAvailable()) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  if (mime == nullptr) return false;
  return mime->hasText() || mime->hasHtml() || mime->hasImage() || mime->hasFormat("text/rtf") ||
         mime->hasFormat("application/rtf");
}

}  // namespace zt::gdi

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_CLIPBOARD_H
#define PLATFORM_GDI_CLIPBOARD_H

// Pictures on the system clipboard, and whether it holds anything to
// paste.  UI thread only.

#include <optional>
#include <string>

#include "platform/gdi/bitmap.h"

namespace zt::gdi {

// Empties the clipboard and, with a bitmap, places a copy of it there.
// False when there is no clipboard to use (no window system).
bool SetClipboardBitmap(const Bitmap* bitmap);
// The picture on the clipboard, if there is one.
std::optional<Bitmap> ClipboardBitmap();
// Empties the clipboard and places the text (UTF-8) there as plain text.
bool SetClipboardText(const std::string& text);
// The clipboard's plain text (UTF-8); empty when it holds none.
std::string ClipboardText();
// The clipboard holds text (plain, rich or HTML) or a picture.
bool ClipboardHasTextOrPicture();

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_CLIPBOARD_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_CLIPBOARD_H
#define PLATFORM_GDI_CLIPBOARD_H

// Pictures on the system clipboard, and whether it holds anything to
// paste.  UI thread only.

#include <optional>

#include "platform/gdi/bitmap.h"

namespace zt::gdi {

// Empties the clipboard and, with a bitmap, places a copy of it there.
// False when there is no clipboard to use (no window system).
bool SetClipboardBitmap(const Bitmap* bitmap);
// The picture on the clipboard, if there is one.
std::optional<Bitmap> ClipboardBitmap();
// The clipboard holds text (plain, rich or HTML) or a picture.
bool ClipboardHasTextOrPicture();

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_CLIPBOARD_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_NEWDOCS_H
#define APP_DOCUMENTS_FORMATS_NEWDOCS_H

// New empty documents.  A text document is one rich-text page with the
// user's default font and one-inch top and bottom margins; an image
// document is a page-based document backed by a crash-backup file from the
// start, so unsaved scanned pages can be recovered.  Both are untitled and
// clean.

#include <cstdint>

namespace fileFormats {

struct FormatsPorts;

// The new window's tag; 0 when none was made (the limit was reached).
int16_t NewTextFile(FormatsPorts& ports);
int16_t NewImageFile(FormatsPorts& ports, bool showNow);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_NEWDOCS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_DAISY_H
#define APP_DOCUMENTS_FORMATS_DAISY_H

// DAISY books read from their own files: a DAISY 3 package (.opf) with
// its text files (DTBook XML), a DTBook file on its own (.xml), or a DAISY
// 2.02 navigation centre (ncc.html) with its SMIL files and XHTML text.
// Every file named by the book must lie inside the book's folder; a name
// that leads out of it, a missing file or a malformed one is left out and
// named in the book's problems.  The text becomes one rich-text page per
// stretch between the book's print page numbers; the page numbers
// themselves are not copied.

#include <cstdint>
#include <string>
#include <vector>

namespace app {
class Documents;
}

namespace fileFormats {

struct DaisyBook {
  std::string title;
  std::vector<std::string> pages;     // RTF, one per print page
  std::vector<std::string> problems;  // what could not be read, and why
  bool HasText() const { return !pages.empty(); }
};

// With pictures false the book's pictures are left out.
DaisyBook ReadDaisyBook(const std::string& path, bool pictures = true);

// Builds a page-based document of the book in the window of tag of docs;
// false, after the message, when nothing of the book could be read.  A
// book read in part opens with a message naming what was left out.
bool FilterDaisyBook(app::Documents& docs, const std::string& path, int16_t tag,
                     const std::string& caption);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_DAISY_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_FORMATWINDOWS_H
#define APP_DOCWINDOW_FORMATWINDOWS_H

// The document windows as the file formats use them: a file opened into
// a window shown, a window placed for an imported or exported document,
// the recognised text of a page as RTF, and the note places of a page
// whose picture was halved.  A tag with no window is left alone.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace zt::docstore {
class Page;
}

namespace docwindow {

class DocumentWindows;
class WindowLookup;

class FormatWindows {
 public:
  // Both outlive this object.
  FormatWindows(DocumentWindows& windows, WindowLookup& lookup)
      : windows_(windows), lookup_(lookup) {}
  FormatWindows(const FormatWindows&) = delete;
  FormatWindows& operator=(const FormatWindows&) = delete;

  // The file opened, its window shown; the kind opened (0 or below: none).
  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent);
  // The window in its normal state: filling the frame's client area
  // (width by height), or a text laid out for the window's width.
  void PlaceWindow(int16_t tag, bool fill, int32_t width, int32_t height);
  // The page's recognised text as RTF, through the window's recognised
  // page; "" without one.
  std::string RecognisedPageRtf(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page);
  // The notes of the window's shown page at half their places.
  void HalveNotePlaces(int16_t tag);

 private:
  DocumentWindows& windows_;
  WindowLookup& lookup_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_FORMATWINDOWS_H

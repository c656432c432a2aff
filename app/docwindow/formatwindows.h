// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_FORMATWINDOWS_H
#define APP_DOCWINDOW_FORMATWINDOWS_H

// The document windows as the file formats use them: a file opened into
// a window shown, a window placed for an imported or exported document,
// the recognised text of a page as RTF, the note places of a page whose
// picture was halved, a new window's commands and reading set up, and
// the frame's once-a-run word that the scanner cannot scan.  A tag with
// no window is left alone.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/documents/formats/formatsports.h"

namespace app {
class FrameFace;
}

namespace docwindow {

class DocumentWindows;
class DocWindowPorts;

class FormatWindows final : public fileFormats::FormatsWindows {
 public:
  // All outlive this object; neighbours: the windows' neighbours (the
  // mode state and reading aloud); frame: the main frame whose client
  // area a window fills and whose status bar warns.
  FormatWindows(DocumentWindows& windows, const DocWindowPorts& neighbours, app::FrameFace& frame)
      : windows_(windows), neighbours_(neighbours), frame_(frame) {}
  FormatWindows(const FormatWindows&) = delete;
  FormatWindows& operator=(const FormatWindows&) = delete;

  // The file opened, its window shown; the kind opened (0 or below: none).
  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent) override;
  // The window in its normal state: filling the frame's client area, or a
  // text laid out for the window's width.
  void PlaceWindow(int16_t tag, bool fill) override;
  void CheckItems(int16_t tag) override;
  // The page's recognised text as RTF, through the window's recognised
  // page; "" without one.
  std::string RecognisedPageRtf(int16_t tag,
                                const std::shared_ptr<zt::docstore::Page>& page) override;
  // The notes of the window's shown page at half their places.
  void HalveNotePlaces(int16_t tag) override;
  void PrepareNewWindow(int16_t tag, bool editable) override;
  void WarnScannerMissingOnce() override;

 private:
  DocumentWindows& windows_;
  const DocWindowPorts& neighbours_;
  app::FrameFace& frame_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_FORMATWINDOWS_H

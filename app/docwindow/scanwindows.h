// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_SCANWINDOWS_H
#define APP_DOCWINDOW_SCANWINDOWS_H

// The document windows as scanning uses them: a new picture document in
// a window shown, whether any window shows a picture, a document closed
// when it is open, the page a document shows, the documents a scan goes
// into, the marks a rescan would lose, the page shown again after a
// cancelled scan, the scanned pages' temporary files, and the page
// commands' pages.  A tag with no window is left alone.
// UI thread only.

#include <cstdint>
#include <string>

#include "app/scanocr/pagewarnings.h"
#include "app/scanocr/scancommands.h"
#include "app/scanocr/scandocuments.h"

namespace docwindow {

class DocumentWindows;
class WindowLookup;

class ScanWindows final : public captureModule::ScanPageWindows,
                          public captureModule::OptimizationDocuments,
                          public captureModule::CaptureWindows {
 public:
  // Both outlive this object.
  ScanWindows(DocumentWindows& windows, WindowLookup& lookup)
      : windows_(windows), lookup_(lookup) {}
  ScanWindows(const ScanWindows&) = delete;
  ScanWindows& operator=(const ScanWindows&) = delete;

  // A new empty picture document, its window shown; its tag (0 or below:
  // none could be made).
  int16_t NewImageDocument() override;
  bool AnyShowsPicture() override;
  // The document closed as the user would; nothing when it is not open.
  void CloseDocument(int16_t doc) override;
  // The shown page's number; 0 when the document shows none.
  int32_t CurrentPageNumber(int16_t doc) override;
  // ---- captureModule::CaptureWindows (NewImageDocument, CurrentPageNumber
  // above)
  bool IsPageDocument(int16_t doc) override;
  void LeaveThumbnailView(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  std::string ChooseImageFile() override;
  void OpenFile(const std::string& path) override;
  void LeaveHighlighter(int16_t doc) override;
  bool ShowNewScans() override;
  void RedisplayCurrentPage(int16_t doc) override;
  std::string UniqueTempName(const std::string& prefix, const std::string& extension) override;
  void SafeKill(const std::string& path) override;
  // What the shown page carries, from its stored marks (the shown page's
  // marks written into it first) and the document's bookmarks; none
  // without a shown page.
  OCR::PageMarks ShownPageMarks(int16_t doc);
  bool PreserveInfoRescan(int16_t doc) override;
  void ReRecognizeCurrentPage(int16_t doc) override;
  void DeleteCurrentPage() override;

 private:
  DocumentWindows& windows_;
  WindowLookup& lookup_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_SCANWINDOWS_H

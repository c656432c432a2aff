// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_SCANDOCUMENTS_H
#define APP_SCANOCR_SCANDOCUMENTS_H

// The documents as a scan meets them: the open-documents table's focus,
// and the document windows a scan goes into.  UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/activedocument.h"

namespace captureModule {

// The active document (0: none), whether a tag is open, and another made
// active.  The open-documents table answers it.
class ScanDocumentFocus : public app::ActiveDocument {
 public:
  virtual bool IsOpenDocTag(int tag) const = 0;
  virtual void SetActiveDocTag(int16_t tag) = 0;
};

// The document windows a scan goes into; doc is a DocTag.  The document
// windows answer it.
class CaptureWindows {
 public:
  virtual ~CaptureWindows() = default;
  // The window holds a page-based document.
  virtual bool IsPageDocument(int16_t doc) = 0;
  // A window showing its page thumbnails shows its page again (reading
  // stopped, the thumbnail command unchecked), so the scanned page is seen.
  virtual void LeaveThumbnailView(int16_t doc) = 0;
  // A new empty image document in a window shown; 0 or below when none.
  virtual int16_t NewImageDocument() = 0;
  // Pages of the document's current section.
  virtual int32_t PageCount(int16_t doc) = 0;
  // The shown page's number; 0 when the document shows none.
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  // The open dialog for image files; "" when it was cancelled.
  virtual std::string ChooseImageFile() = 0;
  // The file as a document of its own.
  virtual void OpenFile(const std::string& path) = 0;
  // A selected highlighter is put down for the document that is scanned
  // into.
  virtual void LeaveHighlighter(int16_t doc) = 0;
  // The option that shows each new scan as it comes in.
  virtual bool ShowNewScans() = 0;
  // A cancelled scan shows the target's current page again, with its
  // reading units, layout and editable commands.
  virtual void RedisplayCurrentPage(int16_t doc) = 0;
  // A scanned page's file: a unique name in the documents' temporary
  // folder, and the file deleted when it is there.
  virtual std::string UniqueTempName(const std::string& prefix, const std::string& extension) = 0;
  virtual void SafeKill(const std::string& path) = 0;
};

}  // namespace captureModule

#endif  // APP_SCANOCR_SCANDOCUMENTS_H

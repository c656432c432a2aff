// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_THUMBNAILMODULE_H
#define APP_THUMBNAILS_THUMBNAILMODULE_H

// The thumbnail view of a document window: filling the window's thumbnail
// control, making the thumbnails its pages lack (made once, kept in the
// pages and saved with the document), and marking the pages whose
// recognition confidence lies below the user's threshold.  Windows are
// addressed by their tag in the open-documents table the procedure is
// handed; what the procedures need of the window goes through the site
// they are handed (thumbnailsite.h), else the program's own over the
// table.  UI thread only.

#include <cstdint>

#include "app/thumbnails/thumbnailsface.h"

namespace app {
class Documents;
}
namespace zt::docstore {
class Page;
}
namespace zt::thumbnails {
class Miniara;
}

namespace ThumbnailModule {

class ThumbnailSite;

// The message shown before thumbnails are made.
inline constexpr const char* kCreatingMessage =
    "The system will now create thumbnails for this document.  If you save this document when "
    "the thumbnails appear, the thumbnails will be saved with your document.";

// Fills the window's thumbnail control, making the missing thumbnails
// first; then hides the magnifier and gives the window the focus.  Each
// failing step is reported and the next one runs.
void ShowThumbnails(app::Documents& docs, int16_t doc, ThumbnailSite* site = nullptr);
// Makes the thumbnail of every page of the window's section that has
// none; the number made.  Errors go to the caller.
int16_t CreateThumbnails(app::Documents& docs, int16_t doc, ThumbnailSite* site = nullptr);
// Makes and stores one page's thumbnail; each failing step is reported
// and the next one runs.  A page whose picture cannot be loaded gets none.
void CreateThumbnailForPage(app::Documents& docs, int16_t doc, zt::docstore::Page& page,
                            ThumbnailSite* site = nullptr);
// Hands every page's confidence to the thumbnail control and marks those
// below the threshold; a confidence worked out from the recognition counts
// is kept in the page's tag (without marking the document changed).
void MarkLowConfidencePages(app::Documents& docs, int16_t doc, ThumbnailSite* site = nullptr);
// The same on a given view (the window's control filling itself).
void MarkLowConfidencePages(app::Documents& docs, int16_t doc, zt::thumbnails::Miniara& view,
                            ThumbnailSite* site = nullptr);
// The thumbnail control's size percent (the size setting changed).
void ApplyThumbnailSize(app::Documents& docs, int16_t doc, int16_t percent, ThumbnailSite* site = nullptr);

// A page's confidence from its tag: its "ZTConf", else worked out from the
// counts "OCRChars", "OCRIllegible" and "OCRSuspect" (and then written as
// "ZTConf"), else -1.  Throws zt::Error for a value that is not a number.
float PageConfidence(zt::docstore::Page& page);
// What the control is handed for a confidence: below 0 (or not a number)
// counts as 100, and halves go to the even neighbour.
int32_t ShownConfidence(float confidence);

// The page view's view of these procedures over the open-documents table,
// which outlives it (doc 0: the active document), through site (null: the
// program's own).
class ProgramThumbnails final : public ViewThumbnails {
 public:
  explicit ProgramThumbnails(app::Documents& documents, ThumbnailSite* site = nullptr)
      : docs_(documents), site_(site) {}
  void ShowThumbnails(int16_t doc) override;
  void ApplyThumbnailSize(int16_t doc, int16_t percent) override;

 private:
  int16_t TagOf(int16_t doc);
  app::Documents& docs_;
  ThumbnailSite* site_;
};

}  // namespace ThumbnailModule

#endif  // APP_THUMBNAILS_THUMBNAILMODULE_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_THUMBNAILSITE_H
#define APP_THUMBNAILS_THUMBNAILSITE_H

// What the thumbnail procedures ask of the document window and the page
// view around them.  The defaults work on the real document window of the
// tag (its thumbnail control, its page image controls, its layout) and on
// the page view seam; the colour queries answer from the page's own flags
// until the page view installs its answers.  Tests install a fake for a
// scope.  UI thread only.

#include <cstdint>
#include <string>

#include "platform/gdi/bitmap.h"

namespace zt::docstore {
class Page;
}
namespace zt::thumbnails {
class Miniara;
}

namespace ThumbnailModule {

class ThumbnailSite {
 public:
  virtual ~ThumbnailSite() = default;

  // The window's thumbnail control; null when the window has none (no
  // window, or a control that is not the thumbnail view).
  virtual zt::thumbnails::Miniara* Control(int16_t doc);

  // The page holds a colour layer (Imaging's PageContainsColorInfo).
  virtual bool PageContainsColorInfo(int16_t doc, zt::docstore::Page& page);
  // The page's colour is shown at full resolution on the screen.
  virtual bool UseHighResColor(int16_t doc, zt::docstore::Page& page);
  // The thumbnail size percent (the View setting "ThumbnailSize" as a
  // percentage).
  virtual int16_t ThumbnailPercent();

  // The picture the window's page image control shows now, at most the
  // size of a stored thumbnail; empty when none.
  virtual zt::gdi::Bitmap ShownPicture(int16_t doc);
  // The hidden print page image control: emptied, and loaded from a page
  // picture file (TIFF) answering its picture at most the size of a stored
  // thumbnail; empty when it did not load.
  virtual void ClearPrintControl(int16_t doc);
  virtual zt::gdi::Bitmap LoadPrintControl(int16_t doc, const std::string& tiffPath);

  // The main window's status text.
  virtual void SetStatusText(const std::string& text);
  // Lets pending window messages run.
  virtual void LetMessagesRun();
  // The window lays itself out for its current display.
  virtual void SizeDocControls(int16_t doc);
  // The document changed (the window's own marking, else the model's).
  virtual void MarkDirty(int16_t doc);
  // Hides the magnifier window even when the user keeps it shown.
  virtual void HideMagnifier() {}
  virtual void FocusWindow(int16_t doc);
};

// The site of the innermost ScopedThumbnailSite, or the default one.
ThumbnailSite& Site();

// The thumbnail size setting's code as a percentage: 1 gives 25, 2 gives
// 37, 4 gives 75, 5 gives 100, 6 gives 140, anything else 50.
int16_t ThumbnailPercentOfCode(int32_t code);

// While one lives its site (null: the default) is the thumbnails' site.
class ScopedThumbnailSite {
 public:
  explicit ScopedThumbnailSite(ThumbnailSite* site);
  ~ScopedThumbnailSite();
  ScopedThumbnailSite(const ScopedThumbnailSite&) = delete;
  ScopedThumbnailSite& operator=(const ScopedThumbnailSite&) = delete;

 private:
  ThumbnailSite* previous_;
};

}  // namespace ThumbnailModule

#endif  // APP_THUMBNAILS_THUMBNAILSITE_H

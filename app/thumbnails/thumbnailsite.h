// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_THUMBNAILSITE_H
#define APP_THUMBNAILS_THUMBNAILSITE_H

// What the thumbnail procedures ask of the document window and the page
// view around them.  Without a site handed them, the program's own
// (WindowSite, over the open-documents table the procedure is handed)
// works on the real document window of the tag (its thumbnail control, its
// page image controls, its layout) and on the page view ports, and the
// colour queries answer from the page's own flags.  Tests hand the
// procedures a fake.  UI thread only.

#include <cstdint>
#include <string>

#include "platform/gdi/bitmap.h"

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

class ThumbnailSite {
 public:
  virtual ~ThumbnailSite() = default;

  // The window's thumbnail control; null when the window has none (no
  // window, or a control that is not the thumbnail view).
  virtual zt::thumbnails::Miniara* Control(int16_t doc) = 0;

  // The page holds a colour layer (Imaging's PageContainsColorInfo).
  virtual bool PageContainsColorInfo(int16_t doc, zt::docstore::Page& page) = 0;
  // The page's colour is shown at full resolution on the screen.
  virtual bool UseHighResColor(int16_t doc, zt::docstore::Page& page) = 0;
  // The thumbnail size the user chose for the window's view, as a
  // percentage.
  virtual int16_t ThumbnailPercent(int16_t doc) = 0;

  // The picture the window's page image control shows now, at most the
  // size of a stored thumbnail; empty when none.
  virtual zt::gdi::Bitmap ShownPicture(int16_t doc) = 0;
  // The hidden print page image control: emptied, and loaded from a page
  // picture file (TIFF) answering its picture at most the size of a stored
  // thumbnail; empty when it did not load.
  virtual void ClearPrintControl(int16_t doc) = 0;
  virtual zt::gdi::Bitmap LoadPrintControl(int16_t doc, const std::string& tiffPath) = 0;

  // The main window's status text.
  virtual void SetStatusText(const std::string& text) = 0;
  // Lets pending window messages run.
  virtual void LetMessagesRun() = 0;
  // The window lays itself out for its current display.
  virtual void SizeDocControls(int16_t doc) = 0;
  // The document changed (the window's own marking, else the model's).
  virtual void MarkDirty(int16_t doc) = 0;
  // Hides the magnifier window even when the user keeps it shown (the
  // window's own magnifier ports).
  virtual void HideMagnifier(int16_t doc) = 0;
  virtual void FocusWindow(int16_t doc) = 0;
};

// The program's own site over the windows of the table's documents.
class WindowSite final : public ThumbnailSite {
 public:
  // documents outlives this object.
  explicit WindowSite(app::Documents& documents) : docs_(documents) {}
  zt::thumbnails::Miniara* Control(int16_t doc) override;
  bool PageContainsColorInfo(int16_t doc, zt::docstore::Page& page) override;
  bool UseHighResColor(int16_t doc, zt::docstore::Page& page) override;
  int16_t ThumbnailPercent(int16_t doc) override;
  zt::gdi::Bitmap ShownPicture(int16_t doc) override;
  void ClearPrintControl(int16_t doc) override;
  zt::gdi::Bitmap LoadPrintControl(int16_t doc, const std::string& tiffPath) override;
  void SetStatusText(const std::string& text) override;
  void LetMessagesRun() override;
  void SizeDocControls(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  void HideMagnifier(int16_t doc) override;
  void FocusWindow(int16_t doc) override;

 private:
  app::Documents& docs_;
};

// The thumbnail view of doc's real window in docs; null when none.
zt::thumbnails::Miniara* ThumbnailView(app::Documents& docs, int16_t doc);

// The thumbnail size setting's code as a percentage: 1 gives 25, 2 gives
// 37, 4 gives 75, 5 gives 100, 6 gives 140, anything else 50.
int16_t ThumbnailPercentOfCode(int32_t code);

}  // namespace ThumbnailModule

#endif  // APP_THUMBNAILS_THUMBNAILSITE_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_TESTS_NULLTHUMBNAILSITE_H
#define APP_THUMBNAILS_TESTS_NULLTHUMBNAILSITE_H

// A thumbnail site with nothing around it: no window, no thumbnail
// control, no colour, no pictures.  Fakes derive from it and override what
// their test looks at.

#include "app/thumbnails/thumbnailsite.h"

namespace ThumbnailModule::testing {

class NullThumbnailSite : public ThumbnailSite {
 public:
  zt::thumbnails::Miniara* Control(int16_t) override { return nullptr; }
  bool PageContainsColorInfo(int16_t, zt::docstore::Page&) override { return false; }
  bool UseHighResColor(int16_t, zt::docstore::Page&) override { return false; }
  int16_t ThumbnailPercent(int16_t) override { return 50; }
  zt::gdi::Bitmap ShownPicture(int16_t) override { return {}; }
  void ClearPrintControl(int16_t) override {}
  zt::gdi::Bitmap LoadPrintControl(int16_t, const std::string&) override { return {}; }
  void SetStatusText(const std::string&) override {}
  void LetMessagesRun() override {}
  void SizeDocControls(int16_t) override {}
  void MarkDirty(int16_t) override {}
  void HideMagnifier(int16_t) override {}
  void FocusWindow(int16_t) override {}
};

}  // namespace ThumbnailModule::testing

#endif  // APP_THUMBNAILS_TESTS_NULLTHUMBNAILSITE_H

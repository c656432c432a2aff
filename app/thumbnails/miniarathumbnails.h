// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_MINIARATHUMBNAILS_H
#define APP_THUMBNAILS_MINIARATHUMBNAILS_H

// The document window's thumbnail control, made over the outside thumbnail
// view: its label text is the view's caption, filling it shows the pages of
// the document's current section (and marks the low-confidence ones), and
// the view's three events reach the window.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"

namespace app {
class Documents;
}
namespace zt::forms {
class Form;
}
namespace zt::thumbnails {
class Miniara;
}

namespace ThumbnailModule {

class MiniaraThumbnails : public docwindow::ThumbnailControl {
 public:
  // documents: the open-documents table whose pages it shows, and
  // events: the window's, both of which outlive it.
  MiniaraThumbnails(app::Documents& documents, zt::forms::Form& form, const std::string& name,
                    docwindow::ThumbnailEvents& events);
  ~MiniaraThumbnails() override;

  void SetLabelText(const std::string& text) override;
  void FillPages(int16_t doc, int32_t currentPage) override;
  void Move(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void SetVisible(bool visible) override;
  bool Visible() const override;
  void SetFocus() override;

  zt::thumbnails::Miniara& View() { return view_; }

 private:
  app::Documents& docs_;
  zt::thumbnails::Miniara& view_;
};

// The thumbnail view of a window's control made here; null otherwise.
zt::thumbnails::Miniara* ViewOf(docwindow::ThumbnailControl& control);

// The document windows' thumbnail factory over the table, which outlives
// it: every window places a view.
docwindow::ThumbnailFactory ThumbnailControls(app::Documents& documents);

}  // namespace ThumbnailModule

#endif  // APP_THUMBNAILS_MINIARATHUMBNAILS_H

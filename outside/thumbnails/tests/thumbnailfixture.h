// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_THUMBNAILS_TESTS_THUMBNAILFIXTURE_H
#define OUTSIDE_THUMBNAILS_TESTS_THUMBNAILFIXTURE_H

// A document of a few pages in the store, and page pictures to make their
// thumbnails from.

#include <memory>
#include <string>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/tests/docdump.h"
#include "platform/testing/testroots.h"
#include "platform/gdi/bitmap.h"

namespace zt::thumbnails::testing {

// A Letter-shaped page picture, 255 x 330, with a dark band whose height
// tells the page.
inline zt::gdi::Bitmap PagePicture(int page) {
  zt::gdi::Bitmap b(255, 330, 24);
  for (int y = 20; y < 20 + 10 * page; ++y)
    for (int x = 20; x < 235; ++x) b.SetPixel(x, y, zt::gdi::Rgb(20, 40, 160));
  return b;
}

struct StoredDocument {
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> doc;
  // pages pages, each with a page picture unless withPictures is false.
  explicit StoredDocument(int pages, bool withPictures = true) : doc(store.CreateDocument()) {
    const std::string tiff = zt::testing::MakeTempDir("tiff") + "/page.tif";
    zt::testing::WriteFile(tiff, zt::docstore::testing::TinyTiff(0));
    for (int i = 0; i < pages; ++i) {
      auto page = doc->RootSection()->Pages()->Add();
      if (withPictures) page->CopyTextPictureToPage(tiff, false);
    }
  }
  zt::docstore::PageCollection& Pages() { return *doc->RootSection()->Pages(); }
  std::shared_ptr<zt::docstore::Page> Page(int n) { return Pages().Item(n); }
};

}  // namespace zt::thumbnails::testing

#endif  // OUTSIDE_THUMBNAILS_TESTS_THUMBNAILFIXTURE_H

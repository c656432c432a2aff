// Zandrel Tessaly - GPL-3.0-or-later
// A window with the thumbnail view of a made-up document of twelve pages
// (page 3 of low confidence), for looking at it as a user would:
//   zt_thumbnails_show [seconds]
#include <QTimer>

#include <cstdlib>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/thumbnails/miniara.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

// Draws twelve pages into a fresh document, hands each picture to the thumbnail view, and lets the
// event loop run until a timer ends it. Thumbnails are stored page by page before the view is
// filled, because filling reads what the pages already hold. The low-confidence mark and
// percentage come last, since filling starts with them cleared.
int main(int argc, char** argv) {
  zt::forms::Runtime::Start(argc, argv);
  zt::docstore::Pagivane store;
  auto doc = store.CreateDocument();
  auto pages = doc->RootSection()->Pages();
  zt::forms::Form form("frmChildDoc");
  form.SetCaption("Thumbnails");
  form.Resize(9000, 6600);
  auto& thumbs = form.Add<zt::thumbnails::Miniara>("Miniara");
  thumbs.Move(0, 0, 9000, 6600);
  thumbs.SetCaption("Page");
  thumbs.SetThumbnailSize(75);
  for (int n = 1; n <= 12; ++n) {
    auto page = pages->Add();
    zt::gdi::Bitmap b(850, 1100, 24);
    for (int line = 0; line < 30; ++line)
      for (int y = 100 + 30 * line; y < 112 + 30 * line; ++y)
        for (int x = 80; x < 770 - 9 * ((line * n) % 13); ++x)
          if ((x / 25) % 4 != 3) b.SetPixel(x, y, zt::gdi::kBlack);
    for (int y = 40; y < 80; ++y)
      for (int x = 80; x < 80 + 50 * n; ++x) b.SetPixel(x, y, zt::gdi::Rgb(30, 90, 200));
    thumbs.TakeThumbnail(b, *page, 0);
    page->SetContainsThumbnail(true);
  }
  thumbs.ShowPages(*pages, 2);
  thumbs.MarkLowConfidencePage(3);
  thumbs.SetPageConfidence(3, 88);
  form.Show();
  // An argument that is no number gives 0, which quits as soon as the loop runs.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  QTimer::singleShot(seconds * 1000, [] { zt::forms::Runtime::Quit(); });
  return zt::forms::Runtime::Run();
}

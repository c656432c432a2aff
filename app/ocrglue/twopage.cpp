// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/twopage.h"

#include <leptonica/allheaders.h>

#include <vector>

#include "app/core/errorlog.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/modes/statemodule.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/pagedivide.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace ocrglue {
namespace {

// Writes the columns [from, to) of the picture as a black-and-white TIFF.
bool WriteColumns(PIX* pix, int32_t from, int32_t to, const std::string& file) {
  // The right edge is exclusive, so the halves share no column: with a width of 3000 and a cut at
  // 1480, they cover 0 to 1479 and 1480 to 2999.
  BOX* box = boxCreate(from, 0, to - from, pixGetHeight(pix));
  PIX* part = pixClipRectangle(pix, box, nullptr);
  boxDestroy(&box);
  if (!part) return false;
  // Group 4 TIFF holds one bit per pixel only, so deeper pictures are thresholded at 128. The
  // clone only raises the reference count, so part and bw are each destroyed once in either case.
  PIX* bw = pixGetDepth(part) == 1 ? pixClone(part) : pixConvertTo1(part, 128);
  pixDestroy(&part);
  if (!bw) return false;
  pixCopyResolution(bw, pix);
  const bool ok = pixWrite(file.c_str(), bw, IFF_TIFF_G4) == 0;
  pixDestroy(&bw);
  return ok;
}

}  // namespace

TwoPageScan::~TwoPageScan() {
  // The tick captures this, so a waiting timer must not outlive the object. The event loop may
  // already be gone by now, hence UiOrNull.
  if (timer_ == 0) return;
  if (zt::EventLoop* loop = zt::EventLoop::UiOrNull()) loop->StopTimer(timer_);
}

void TwoPageScan::StartSplitTimer(app::Modes& modes) {
  zt::EventLoop& loop = zt::EventLoop::Ui();
  // A second call while a tick is waiting keeps the first timer together with the modes it
  // captured.
  if (timer_ != 0 && loop.TimerActive(timer_)) return;
  timer_ = loop.StartTimer(
      1, false,
      [this, &modes] {
        // Cleared before the split, so that StartSplitTimer can arm a new timer from then on. The
        // document tag is read at the tick, not when the timer was armed.
        timer_ = 0;
        SplitScan(queue_.OCRDocTag, modes);
      },
      "timerTwoPage");
}

bool LoadSplitPages(app::Documents& docs, int16_t doc, int32_t column) {
  bool done = false;
  zt::Guard("LoadSplitPages", [&] {
    app::DocModel* m = doc > 0 ? docs.Doc(doc) : nullptr;
    if (!m || !m->CurrentPage() || column <= 0) return;
    const std::string left = fileModule::GetUniqueFileNameInTemp(docs, "ZNDSplitLeft", "tif");
    const std::string right = fileModule::GetUniqueFileNameInTemp(docs, "ZNDSplitRight", "tif");
    const std::string whole = m->CurrentPage()->CopyTextPictureFromPage();
    PIX* pix = pixRead(whole.c_str());
    // The copied picture is needed only until it is in memory, so it goes whether or not the read
    // succeeded.
    fileModule::SafeKill(whole);
    if (!pix) return;
    const int32_t width = pixGetWidth(pix);
    const bool cut = column < width && WriteColumns(pix, 0, column, left) &&
                     WriteColumns(pix, column, width, right);
    pixDestroy(&pix);
    // A failed cut leaves the document as it was: both temporary files are removed and the scanned
    // page stays.
    if (!cut) {
      fileModule::SafeKill(left);
      fileModule::SafeKill(right);
      return;
    }
    m->FormFileIsZNDLFile = true;
    // Read before the page is removed, because afterwards the current page is no longer the
    // scanned one. Page 7 is replaced by halves at positions 7 and 8.
    const int16_t pageNumber = static_cast<int16_t>(m->CurrentPage()->PageNumber());
    fileModule::RemoveCurrentPage(docs, doc);
    for (const auto& [file, at] : {std::pair{left, pageNumber}, std::pair{right, static_cast<int16_t>(pageNumber + 1)}}) {
      fileModule::PageRequest r;
      r.tag = doc;
      r.tiffFile = file;
      r.page = 1;
      r.deleteWhenDone = true;
      r.insertPosition = at;
      fileModule::AddTIFFPageToDoc(docs, r);
    }
    fileModule::GoToPage(docs, doc, pageNumber, true);
    done = true;
  });
  return done;
}

void TwoPageScan::SplitScan(int16_t doc, app::Modes& modes) {
  zt::Guard("SplitTwoPageScan", [this, doc] {
    frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
    const auto page =
        w && w->Data() ? w->Ports().Ocr().PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
    if (!page) return;
    // The zones are copied before the template is trimmed, so the search for the divide still sees
    // the kinds that are removed below.
    std::vector<OCR::ZoneBox> zones;
    auto& t = page->Template();
    for (int32_t i = 1; i <= t.Count(); ++i) {
      const auto& z = t.Item(i);
      zones.push_back({z->Kind(), z->Left(), z->Top(), z->Right(), z->Bottom()});
    }
    // The zones of kinds that hold no text leave the page's template too.
    for (int32_t i = t.Count(); i >= 1; --i)
      if (t.Item(i)->Kind() >= 32) t.Remove(i);
    const int32_t column = OCR::FindPageDivide(zones, page->Image().Width());
    LexicalModule::DebugLog("SplitTwoPageScan column " + std::to_string(column));
    if (column > 0) LoadSplitPages(docs_, doc, column);
  });
  // Outside the guarded block, so an early return there, for want of a page or a divide, still
  // ends the wait and releases scanning.
  state.pending = false;
  zt::Guard("SplitTwoPageScan", [&modes] { modes.SetScanningState(false); });
}

}  // namespace ocrglue

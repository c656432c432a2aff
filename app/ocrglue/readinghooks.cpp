// Zandrel Tessaly - GPL-3.0-or-later
#include <map>
#include <utility>
#include <vector>

#include "app/docwindow/childdocs.h"
#include "app/docwindow/docwindowseams.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewhost.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/scanocr/ocrpagepool.h"
#include "platform/core/errors.h"

namespace ocrglue {
namespace {

// The reading highlights drawn on each window's page, by list kind, with
// the control they were drawn on (a window made later under the same tag
// has a control of its own).
struct DrawnList {
  // Compared by address only and never followed, so it may outlast the control it names.
  pageview::ImageControl* control = nullptr;
  std::vector<Imaging::AnnotationRef> annotations;
};
// Keyed by window tag and then list kind, and shared by the add and remove hooks. It is built on
// the first call and has no lock, so use it from one thread at a time.
std::map<std::pair<int16_t, int16_t>, DrawnList>& Drawn() {
  static std::map<std::pair<int16_t, int16_t>, DrawnList> drawn;
  return drawn;
}

pageview::PageWindow* PageWindowOf(int16_t doc) {
  return doc > 0 ? pageview::Host().Window(doc) : nullptr;
}

// The entry leaves the map before any annotation is deleted, so the early return below cannot
// leave it behind, and a second call for the same pair finds nothing to do.
void RemoveDrawn(int16_t doc, int16_t kind) {
  auto it = Drawn().find({doc, kind});
  if (it == Drawn().end()) return;
  DrawnList list = std::move(it->second);
  Drawn().erase(it);
  pageview::PageWindow* w = PageWindowOf(doc);
  if (!w || &w->Image() != list.control) return;  // the window went, and its annotations with it
  for (const auto& a : list.annotations) {
    zt::Guard("RemoveImageAnnotations", [&] { w->Image().DeleteAnnotation(a); });
  }
}

}  // namespace

Reading::ReadingPage ReadingPageOf(int16_t doc) {
  Reading::ReadingPage page;
  zt::Guard("ReadingPageOf", [&] {
    const int16_t n = docwindow::Ocr().NumOcrPage(doc);
    // With no page number the pool is not asked. The return below leaves only the lambda, so the
    // caller still gets a page, with recognised unset and no words or lines.
    const auto ocr = n > 0 ? OCR::PoolPage(n) : nullptr;
    if (!ocr) return;
    page.recognised = true;
    const int32_t words = OCR::VirGetNumWords(doc, ocr);
    const int32_t lines = OCR::VirGetNumLines(doc, ocr);
    page.words.reserve(static_cast<std::size_t>(words));
    // The layer counts from 1 and the vector from 0, so word 1 lands in page.words[0].
    for (int32_t i = 1; i <= words; ++i) {
      const ::VirWord w = OCR::VirGetWordN(doc, ocr, i);
      Reading::PageWord pw;
      pw.text = w.Text;
      pw.left = w.Left;
      pw.top = w.Top;
      pw.right = w.Right;
      pw.bottom = w.Bottom;
      pw.line = w.LineIndex;
      page.words.push_back(std::move(pw));
    }
    page.lines.reserve(static_cast<std::size_t>(lines));
    for (int32_t i = 1; i <= lines; ++i) {
      // This call names neither window nor page, so keep it after the calls that pass doc and ocr
      // to the layer.
      const ::VirLine l = OCR::VirGetLineN(i);
      Reading::PageLine pl;
      pl.firstWord = l.FirstWord;
      pl.numWords = l.NumWords;
      pl.region = l.Region;
      pl.left = l.Left;
      pl.top = l.Top;
      pl.right = l.Right;
      pl.bottom = l.Bottom;
      page.lines.push_back(pl);
    }
  });
  return page;
}

void FillReadingHooks(Reading::WindowDocuments& documents) {
  documents.pageWords = [](int16_t doc) { return ReadingPageOf(doc); };
  // The hook takes top before left, but the drawing call takes left first: 10, 20, 30, 40 here is
  // passed on as 20, 10, 40, 30.
  documents.addHighlight = [](int16_t doc, int32_t top, int32_t left, int32_t bottom, int32_t right,
                              uint32_t rgb, int16_t kind) {
    pageview::PageWindow* w = PageWindowOf(doc);
    if (!w) return;
    Imaging::AnnotationRef a = Imaging::ImgControlAddRect(w->Image(), rgb, false, left, top, right, bottom);
    if (!a) return;
    DrawnList& list = Drawn()[{doc, kind}];
    // A new entry has a null control, so it is set up here too. A second rectangle on the same
    // control skips this and joins the first.
    if (list.control != &w->Image()) list = DrawnList{&w->Image(), {}};
    list.annotations.push_back(std::move(a));
  };
  documents.removeHighlights = [](int16_t doc, int16_t kind) { RemoveDrawn(doc, kind); };
}

}  // namespace ocrglue

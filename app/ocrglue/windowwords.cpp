// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/windowwords.h"

#include <memory>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/ocrpage.h"
#include "outside/ocr/ocrtypes.h"
#include "outside/richtext/atx45.h"

namespace ocrglue {
namespace {

// Collects words as plain text, either the selection of a window or the whole recognised text of
// one page. A page is read by loading it into the window's own pool slot, which pushes out the
// page on show. RestoreShownPage therefore has to follow the last RecognisedTextOfPage of a run. A
// missing document, window or page gives an empty answer, not an error.
std::shared_ptr<zt::ocr::OcrPage> WordsOcrPage(frmChildDoc* w) {
  return w && w->Data() ? w->Ports().Ocr().PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

// Pages count from 1: in a section of 5, pages 1 to 5 are found, while 0 and 6 give null.
std::shared_ptr<zt::docstore::Page> WordsSectionPage(app::Documents& docs, int16_t doc, int32_t page) {
  app::DocModel* m = doc > 0 ? docs.Doc(doc) : nullptr;
  if (!m || !m->CurrentSection) return nullptr;
  auto pages = m->CurrentSection->Pages();
  if (page < 1 || page > pages->Count()) return nullptr;
  return pages->Item(page);
}

// A recognised word keeps its blanks as no-break spaces.
std::string WordsWithBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The no-break space takes two bytes in UTF-8. One blank replaces both, and the extra step
    // skips the second. At the last byte compare sees just one byte, so it cannot match or read
    // past the end.
    if (text.compare(i, 2, "\xC2\xA0") == 0) {
      out += ' ';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string SelectedWordsOf(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
                            int16_t doc) {
  frmChildDoc* w = lookup.WindowOfTag(doc);
  if (!w) return {};
  if (!w->IsDisplayingPicture()) {
    ATX45Lib::TextDocument& box = w->Text().TextBox();
    return box.SelLength() > 0 ? box.SelText() : std::string();
  }
  const int32_t start = windows.PageView().SelectStartWord(doc);
  const int32_t length = windows.PageView().SelectLength(doc);
  const auto page = WordsOcrPage(w);
  // Tested before the loop, so the layer is asked only with a page and a start of at least 1.
  if (!page || start < 1 || length < 1) return {};
  std::string words;
  // A start of 4 and a length of 3 read words 4, 5 and 6.
  for (int32_t n = start; n < start + length; ++n) {
    if (!words.empty()) words += ' ';
    words += windows.Ocr().Layer().VirGetWordN(doc, page, n).Text;
  }
  return words;
}

bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page) {
  const auto p = WordsSectionPage(docs, doc, page);
  return p && p->ContainsOCRInfo();
}

std::string RecognisedTextOfPage(app::Documents& docs, docwindow::WindowLookup& lookup, int16_t doc,
                                 int32_t page) {
  const auto p = WordsSectionPage(docs, doc, page);
  frmChildDoc* w = lookup.WindowOfTag(doc);
  // Without a window the pool has no slot to lend the page.
  if (!p || !p->ContainsOCRInfo() || !w) return {};
  docwindow::WindowOcrPorts& pool = w->Ports().Ocr();
  // The slot is emptied before the other page is loaded into it.
  pool.ReleaseOCRPage(doc);
  pool.LoadDocumentOCRPage(doc, p);
  std::string text;
  // The slot number is read from the window's data only now, after the load, which may have set
  // it.
  if (const auto ocr = WordsOcrPage(lookup.WindowOfTag(doc))) {
    for (const auto& region : ocr->Regions()) {
      for (const auto& line : region->Lines()) {
        std::string words;
        for (const auto& word : line->Words()) {
          if (!words.empty()) words += ' ';
          words += WordsWithBlanks(word->Text());
        }
        // Each line ends in a break, the last and empty ones too: lines "a b" and "c" give "a
        // b\nc\n".
        text += words + "\n";
      }
    }
  }
  // Leaves the slot empty, so several pages can be read in turn and the shown one restored once at
  // the end.
  pool.ReleaseOCRPage(doc);
  return text;
}

void RestoreShownPage(app::Documents& docs, docwindow::WindowLookup& lookup, int16_t doc) {
  app::DocModel* m = doc > 0 ? docs.Doc(doc) : nullptr;
  frmChildDoc* w = lookup.WindowOfTag(doc);
  // A current page without recognised text loads nothing, and the slot stays as it was.
  if (w && m && m->CurrentPage() && m->CurrentPage()->ContainsOCRInfo())
    w->Ports().Ocr().LoadDocumentOCRPage(doc, m->CurrentPage());
}

std::string WindowWords::SelectedWords(int16_t doc) { return SelectedWordsOf(windows_, lookup_, doc); }
bool WindowWords::PageHasRecognisedText(int16_t doc, int32_t page) {
  // The namespace is needed: inside the class the bare name finds this method, not the free
  // function.
  return ocrglue::PageHasRecognisedText(docs_, doc, page);
}
std::string WindowWords::RecognisedTextOfPage(int16_t doc, int32_t page) {
  return ocrglue::RecognisedTextOfPage(docs_, lookup_, doc, page);
}
void WindowWords::RestoreShownPage(int16_t doc) { ocrglue::RestoreShownPage(docs_, lookup_, doc); }

}  // namespace ocrglue

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/documentprinting.h"

#include <algorithm>
#include <cctype>

#include "app/documents/model/docmodel.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/frameface/statusline.h"
#include "app/scanocr/recognisedpages.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/gdi/printer.h"

namespace Printing {
namespace {

constexpr int32_t kPrintToTheEnd = 99999999;
// How long a page's status stands before the next page's replaces it,
// and how long a print into a PDF file goes between runs of the events.
constexpr int64_t kPacingMs = 100;
constexpr const char* kPageStatus = "Printing page ";
// What keeps a print's passes of the events from nesting in each other.
constexpr char kPrintEvents = 0;

// One pass of the window's events (a click on Cancel among them).
void LetEventsRunOnce(zt::EventLoop& loop) { loop.DoEvents(&kPrintEvents); }

bool SameTextNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

OpenPrinter OpenerFor(const Target& target, const std::string& title) {
  return [target, title](bool landscape, std::string* error) {
    return OpenTarget(target, title, landscape, error);
  };
}

// The printer wants its pages drawn through a memory picture, as the
// window's print control knows it.
bool WantsMemoryRendering(PrintWindow& w, const std::string& printer) {
  int32_t wants = 0;
  w.ImageControlPrint().get_UseMemDCForRendering(printer, wants);
  return wants != 0;
}

// The pages of a window's current section for the print loop, loaded
// into the window's print control.
class SectionPages final : public ImagePages {
 public:
  // intoPdf: the pages go into a PDF file, which paces the window's events.
  SectionPages(int16_t doc, PrintWindow& w, DocumentPrintPorts& ports, PrintPictures& pictures,
               app::StatusLine& status, zt::EventLoop& loop, NotesToPrint& notes,
               OCR::RecognisedPages& recognised, bool intoPdf)
      : doc_(doc),
        w_(w),
        ports_(ports),
        pictures_(pictures),
        status_(status),
        loop_(loop),
        notes_(notes),
        recognised_(recognised),
        pacedEvents_(intoPdf),
        eventsAt_(loop.GetClock().NowMs()) {
    if (app::DocModel* m = w.Model(); m && m->CurrentSection) {
      auto pages = m->CurrentSection->Pages();
      for (int32_t i = 1; i <= pages->Count(); ++i) pages_.push_back(pages->Item(i));
      shown_ = m->CurrentPage();
    }
  }

  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> out;
    for (std::size_t i = 0; i < pages_.size(); ++i) out.push_back(static_cast<int32_t>(i) + 1);
    return out;
  }

  bool Load(int32_t number, bool blackAndWhite, LoadedPage& loaded) override {
    const auto page = Find(number);
    if (!page || !page->ContainsTextPicture()) return false;
    loaded.hasColour = pictures_.PageContainsColour(*page);
    bool ok = false;
    if (!blackAndWhite && loaded.hasColour) ok = pictures_.LoadColourPicture(doc_, *page);
    if (!ok) {
      const std::string file = page->CopyTextPictureFromPage();
      if (file.empty()) return false;
      ok = pictures_.LoadPictureFile(doc_, file);
      ports_.RemoveFile(file);
    }
    if (!ok) return false;
    int16_t dpi = 0;
    w_.ImageControlPrint().get_PictureOriginalDPI(dpi);
    loaded.dpi = dpi > 0 ? dpi : 300;
    return true;
  }

  Docuvant::CDocuvantCtrl& Control() override { return w_.ImageControlPrint(); }

  // The page's text picture as its TIFF bytes, straight from the store
  // (no file between); a colour page prints its colour picture, which only
  // the print control loads.
  bool Stored(int32_t number, bool blackAndWhite, StoredPicture& picture) override {
    const auto page = Find(number);
    if (!page || !page->ContainsTextPicture()) return false;
    if (!blackAndWhite && pictures_.PageContainsColour(*page)) return false;
    picture.tiffBytes = page->DecompressCPCTextBitmapToPicture();
    picture.page = 0;
    return !picture.tiffBytes.empty();
  }

  std::vector<PrintHighlight> Highlights(int32_t number) override {
    const auto page = Find(number);
    if (!page) return {};
    // Reading another page's marks loads its recognition in the window's place.
    if (page != shown_ && page->ContainsOCRInfo()) touched_ = true;
    return pictures_.HighlightBoxes(doc_, page);
  }

  std::vector<PrintNote> Notes(int32_t number) override { return notes_.PrintedNotes(doc_, number, number); }
  int32_t PageOffset() override { return w_.Model() ? w_.Model()->nPageOffset : 0; }
  std::string HeaderText() override { return "Zandrel Tessaly - [" + w_.GetMyCaptionName() + "]"; }
  // A page's status reaches the status bar when the last one has stood
  // for a moment: a page goes into a PDF file in a fraction of a
  // millisecond, and a repaint of the status bar for each one was most of
  // a book's printing.  A slow printer's pages each show; so does every
  // other status (the end, a cancel).
  void SetStatusText(const std::string& text) override {
    const int64_t now = loop_.GetClock().NowMs();
    const bool pageStatus = text.rfind(kPageStatus, 0) == 0;
    if (pageStatus && paced_ && now - shownAt_ < kPacingMs) return;
    paced_ = pageStatus;
    shownAt_ = now;
    status_.SetStatusText(text);
  }
  // Into a PDF file the window's events run once the print has gone on
  // for a moment and each moment after: a short print repaints nothing
  // (the dialog it greys goes at the end) and Cancel still stops a long
  // one.  A printer's pages, which may each take long, let them run
  // before every one.
  void LetEventsRun() override {
    if (pacedEvents_) {
      const int64_t now = loop_.GetClock().NowMs();
      if (now - eventsAt_ < kPacingMs) return;
      eventsAt_ = now;
    }
    LetEventsRunOnce(loop_);
  }
  void Finished() override {
    w_.ImageControlPrint().Clear();
    // The window's own page and recognition as they were.
    if (touched_ && shown_) {
      recognised_.ReleaseOCRPage(doc_);
      if (shown_->ContainsOCRInfo()) recognised_.LoadDocumentOCRPage(doc_, shown_);
    }
  }

 private:
  // The section's pages in their order: page n is the n-th.  (A page's
  // own number is found by a search of its section, and a search for each
  // page made printing grow with the square of the pages.)
  std::shared_ptr<zt::docstore::Page> Find(int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(number) - 1];
  }

  int16_t doc_;
  PrintWindow& w_;
  DocumentPrintPorts& ports_;
  PrintPictures& pictures_;
  app::StatusLine& status_;
  zt::EventLoop& loop_;
  NotesToPrint& notes_;
  OCR::RecognisedPages& recognised_;
  std::vector<std::shared_ptr<zt::docstore::Page>> pages_;
  std::shared_ptr<zt::docstore::Page> shown_;
  bool touched_ = false;
  // The last status shown was a page's, at shownAt_.
  bool paced_ = false;
  int64_t shownAt_ = 0;
  bool pacedEvents_;
  int64_t eventsAt_;  // when the print began or its events last ran
};

class StatusOfPrinting final : public TextPrintPorts {
 public:
  StatusOfPrinting(app::StatusLine& status, zt::EventLoop& loop) : status_(status), loop_(loop) {}
  void SetStatusText(const std::string& text) override { status_.SetStatusText(text); }
  void LetEventsRun() override { LetEventsRunOnce(loop_); }

 private:
  app::StatusLine& status_;
  zt::EventLoop& loop_;
};

}  // namespace

DocumentPrinting::DocumentPrinting(DocumentPrintPorts& ports, PrintPictures& pictures,
                                   app::StatusLine& status, zt::EventLoop& loop,
                                   NotesToPrint& notes, PrintedLists& lists,
                                   PrintSettings& settings, OCR::RecognisedPages& pages)
    : ports_(ports),
      pictures_(pictures),
      status_(status),
      loop_(loop),
      notes_(notes),
      lists_(lists),
      settings_(settings),
      pages_(pages) {}

bool DocumentPrinting::Finish(const PrintResult& result, const std::string& where) {
  if (result.failed) ports_.ReportFailure(where + ": " + result.error);
  failure_ = result.failed ? result.error : std::string();
  return !result.failed;
}

TextPrintRequest DocumentPrinting::TextRequest(bool blackAndWhite, int16_t copies) const {
  TextPrintRequest r;
  r.blackAndWhite = blackAndWhite;
  r.copies = copies;
  r.left = settings_.LeftMargin;
  r.right = settings_.RightMargin;
  r.top = settings_.TopMargin;
  r.bottom = settings_.BottomMargin;
  r.orientation = settings_.PrintOrientation;
  return r;
}

bool DocumentPrinting::PrintImageDocument(int16_t doc, const Target& target,
                                          const ImagePrintRequest& request) {
  auto w = pictures_.Window(doc);
  if (!w) return false;
  // Every page's stored marks current, the shown page's among them.
  if (w->Data()) w->Data()->CacheHSN(false);
  SectionPages pages(doc, *w, ports_, pictures_, status_, loop_, notes_, pages_,
                     target.printer.empty());
  ImagePrintRequest r = request;
  r.printerName = target.printer;
  const bool printerWants = !target.printer.empty() && WantsMemoryRendering(*w, target.printer);
  r.renderViaMemory = SameTextNoCase(ports_.RenderViaMemorySetting(), "True") || printerWants;
  // A PDF file takes the stored pictures as they are; a printer gets the
  // rendered pages.
  const PrintResult result =
      target.printer.empty()
          ? PrintImagePagesToPdf(pages, r, settings_.PrintCancelled, target.pdfFile,
                                 target.pdfPaper)
          : PrintImagePages(pages, r, settings_.PrintCancelled, OpenerFor(target, w->GetMyCaptionName()));
  return Finish(result, "ImgControlPrintCommand");
}

bool DocumentPrinting::PrintTextDocument(int16_t doc, const Target& target, bool blackAndWhite,
                                         int16_t copies) {
  auto w = pictures_.Window(doc);
  if (!w) return false;
  TextPrintRequest r = TextRequest(blackAndWhite, copies);
  r.whiteText = ports_.WhiteText();
  StatusOfPrinting host(status_, loop_);
  return Finish(PrintText(w->Text().TextBox(), w->Text().TextBoxPrint(), r, settings_.PrintCancelled, host,
                          OpenerFor(target, w->GetMyCaptionName())),
                "TextBoxPrintBox");
}

bool DocumentPrinting::PrintList(int16_t doc, const Target& target, bool blackAndWhite, int16_t copies,
                                 const ATX45Lib::TextDocument& list) {
  auto w = pictures_.Window(doc);
  if (!w) return false;
  StatusOfPrinting host(status_, loop_);
  return Finish(PrintText(list, w->Text().TextBoxPrint(), TextRequest(blackAndWhite, copies), settings_.PrintCancelled,
                          host, OpenerFor(target, w->GetMyCaptionName())),
                "TextBoxPrintBox");
}

bool DocumentPrinting::PrintAllNotes(int16_t doc, const Target& target, bool blackAndWhite, int32_t from,
                                     int32_t to, int16_t copies) {
  if (!pictures_.Window(doc)) return false;
  ATX45Lib::TextDocument list;
  lists_.PrintedNotesList(doc, from, to, list);
  return PrintList(doc, target, blackAndWhite, copies, list);
}

bool DocumentPrinting::PrintHighlights(int16_t doc, const Target& target, bool blackAndWhite, int32_t from,
                                       int32_t to, int16_t copies) {
  auto w = pictures_.Window(doc);
  if (!w) return false;
  if (!w->IsDisplayingPicture()) from = 1, to = kPrintToTheEnd;
  ATX45Lib::TextDocument list;
  lists_.PrintedHighlightsList(doc, from, to, list);
  return PrintList(doc, target, blackAndWhite, copies, list);
}

std::string DocumentPrinting::AskPdfFile(int16_t doc) {
  auto w = pictures_.Window(doc);
  std::string name = w && w->Model() ? w->Model()->GetMyFileName() : std::string();
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  std::string chosen = ports_.ChoosePdfFile(name.empty() ? "" : name + ".pdf");
  // The dialog takes a name as typed, and it offers the document's name
  // without its extension: a name without one is a PDF file's.
  const std::size_t slash = chosen.find_last_of('/');
  const std::string chosenName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (!chosenName.empty() && chosenName.find('.') == std::string::npos) chosen += ".pdf";
  return chosen;
}

}  // namespace Printing

// Zandrel Tessaly - GPL-3.0-or-later
// The file recognition queue's host over the documents: page counts and
// PDF pages from the OCR library, pages added through the file layer.
#include "app/ocrglue/filequeueglue.h"

#include <map>

#include "app/core/errorlog.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/pictures.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/modes/statemodule.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrerrors.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/framewindow.h"

namespace ocrglue {
namespace {

bool HasSuffix(const std::string& path, std::string_view suffix) {
  return path.size() >= suffix.size() &&
         zt::text::EqualsNoCase(std::string_view(path).substr(path.size() - suffix.size()), suffix);
}

class ProgramFileQueuePorts final : public OCR::FileQueuePorts {
 public:
  ProgramFileQueuePorts(app::Documents& documents, OCR::OcrPagePool& pool, OCR::QueuePorts& pageQueue,
                        const docwindow::DocWindowPorts& windows)
      : docs_(documents), pool_(pool), pageQueue_(pageQueue), windows_(windows) {}
  int32_t FilePageCount(const std::string& path) override {
    return zt::GuardValue("QueueTIFFFile", 0, [&] {
      // A TIFF's pages were counted by the open a moment ago (a file of
      // thousands of pages takes a while to count); any other file the
      // control counts.
      const int tiffPages = app::pictures::CountPages(path);
      return tiffPages > 0 ? tiffPages : zt::ocr::Glyphor::PageCount(path);
    });
  }
  bool PageQueueBusy() override { return pool_.bDoingOCR; }
  bool DocumentOpen(int16_t doc) override {
    app::DocModel* m = doc > 0 ? docs_.Doc(doc) : nullptr;
    return m && m->CurrentSection;
  }
  std::string RenderPage(const std::string& path, int32_t page) override {
    const std::string tmp = fileModule::GetUniqueFileNameInTemp(docs_, "ZNDtemp", "tif");
    try {
      if (!HasSuffix(path, ".pdf")) {
        app::pictures::ConvertToTiff(path, tmp);
      } else if (pool_.BkgdNumOcrPage != 0) {
        LexicalModule::ErrorReporter(false, "BeginNextQueuedPage: BkgdNumOcrPage in use.");
        app::pictures::RenderPdfPage(path, page, tmp);
      } else {
        // Rendered on the background OCR page, which the page queue then
        // recognises: a page that carries text keeps its own words there.
        renderedOnBkgd_ = pool_.CreateOCRPage();
        pool_.BkgdNumOcrPage = renderedOnBkgd_;
        const auto ocr = pool_.PoolPage(renderedOnBkgd_);
        if (!ocr) zt::Raise(zt::errnum::kInvalidCall, "no OCR page");
        ocr->SetTasksToDo(pool_.GetTasksToDo(false, app::Settings.PageOrientationCode == 5));
        ocr->Image().LoadImage(path, 1, page);
        ocr->Image().SaveImage(tmp);
      }
      return tmp;
    } catch (const std::exception& e) {
      LexicalModule::ErrorReporter(false, std::string("BeginNextQueuedPage: ") + e.what());
      fileModule::SafeKill(tmp);
      ReleaseUnusedBkgd();
      // A page given up for its drawing's time: the student learns that,
      // not that the file is damaged.
      if (const auto* error = dynamic_cast<const zt::Error*>(&e);
          error && error->Number() == zt::ocr::kErrTooLongToDraw)
        givenUp_[path] = e.what();
      return {};
    }
  }
  bool WhenPageDrawn(const std::string& path, int32_t page, std::function<void()> drawn) override {
    return zt::GuardValue("WhenPageDrawn", false, [&] {
      return pool_.Ports().OcrControl().WhenPageDrawn(path, page, std::move(drawn));
    });
  }
  void DrawPageAhead(const std::string& path, int32_t page) override {
    zt::Guard("DrawPageAhead", [&] { pool_.Ports().OcrControl().DecodePageAhead(path, page); });
  }
  void GiveUpDrawing(const std::string& path, int32_t page, const std::string& why) override {
    zt::Guard("GiveUpDrawing", [&] { pool_.Ports().OcrControl().GiveUpPageAhead(path, page, why); });
  }
  bool AddPage(int16_t doc, const std::string& tiff, const std::string& colourFile, int32_t page,
               bool deleteWhenDone, int16_t replacePage, int16_t insertPosition, bool keepView,
               const std::string& source, PageCommit commit) override {
    fileModule::PageRequest r;
    r.tag = doc;
    r.tiffFile = tiff;
    r.shownName = source;
    r.colourFile = colourFile;
    r.page = static_cast<int16_t>(page);
    r.deleteWhenDone = deleteWhenDone;
    r.replacePosition = replacePage;
    r.insertPosition = insertPosition;
    r.keepPageInView = keepView;
    if (commit == PageCommit::kCopyOfSource) r.commit = fileModule::PageRequest::Commit::kCopyOfSource;
    if (commit == PageCommit::kInBatch) r.commit = fileModule::PageRequest::Commit::kWithNextPage;
    const bool added = fileModule::AddTIFFPageToDoc(docs_, r);
    // The page queue took the rendered page on to recognise it, or it is
    // let go: it must not stand in for the next page's picture.
    ReleaseUnusedBkgd();
    // A page that was not added was named to the user with its reason.
    if (!added) told_ = source;
    return added;
  }
  void CommitAddedPages(int16_t doc) override {
    zt::Guard("CommitAddedPages", [&] {
      app::DocModel* m = docs_.Doc(doc);
      if (m && m->ZNDLFile()) m->ZNDLFile()->Flush();
    });
  }
  void SafeKill(const std::string& path) override { fileModule::SafeKill(path); }
  std::vector<PageAhead> AddPagesAhead(int16_t doc, const std::string& path, int32_t first,
                                       int32_t last) override {
    std::vector<PageAhead> pages;
    zt::Guard("AddPagesAhead", [&] {
      for (fileModule::PageAddedAhead& p : fileModule::AddTIFFPagesAhead(docs_, doc, path, first, last))
        pages.push_back({std::move(p.page), std::move(p.colourFile)});
    });
    return pages;
  }
  void ReadPageAddedAhead(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                          const std::string& colourFile) override {
    zt::Guard("BeginNextQueuedPage", [&] {
      app::DocModel* m = docs_.Doc(doc);
      // A page shown before its turn was queued by its showing, which took
      // its colour picture; one recognised since needs nothing.
      if (!m || m->CurrentPage() == page || page->ContainsOCRInfo()) {
        if (!colourFile.empty()) fileModule::SafeKill(colourFile);
        return;
      }
      docs_.Recognition().ReadAddedPage(doc, page, colourFile);
    });
  }
  void ShowPageAsked(int16_t doc, const std::weak_ptr<zt::docstore::Page>& shownWhenAsked) override {
    zt::Guard("BeginNextQueuedPage", [&] {
      app::DocModel* m = docs_.Doc(doc);
      if (!m || !m->CurrentSection || m->CurrentPage() != shownWhenAsked.lock()) return;
      fileModule::GoToPage(docs_, doc, m->CurrentSection->Pages()->Count());
    });
  }
  void WorkAhead(const std::string& path, int32_t page, int32_t pageCount) override {
    zt::Guard("WorkAhead", [&] {
      // The tasks and settings the page queue will run each page with.
      const auto tasks =
          static_cast<int16_t>(pool_.GetTasksToDo(false, pageQueue_.PageOrientationCode() == 5));
      const bool noColumns = !pageQueue_.TwoPageSplitPending() && !pageQueue_.RecognizeColumnsOn();
      pool_.Ports().OcrControl().WorkAhead(path, page, pageCount, tasks, noColumns);
    });
  }
  bool WhenFirstPageShown(int16_t doc, std::function<void()> shown) override {
    return zt::GuardValue("WhenFirstPageShown", false, [&] {
      frmChildDoc* w = docwindow::Window(docs_, doc);
      // A window that is not on the screen is not waited for.
      if (!w || !zt::forms::OnScreen(*w)) return false;
      // The window paints the page it was just given on the loop's next
      // pass; the rest of the file waits for that paint.
      docs_.Doc(doc)->View().AfterShown(std::move(shown));
      return true;
    });
  }
  void StopWorkAhead() override {
    zt::Guard("StopWorkAhead", [&] { pool_.Ports().OcrControl().StopWorkAhead(); });
  }
  void ConvertThroughPrinter(int16_t, const std::string& path) override {
    // No printer conversion here: the file is refused with a clear message.
    fileModule::FileError(docs_, false, path, 20016, "File format is not supported.");
  }
  // Every queued picture is in and recognised: scanning ends, and a
  // conversion the command line asked for saves (and ends the run).
  void QueueEmptied() override {
    windows_.Modes().EnableScanTimer();
    windows_.Modes().ClearNoTextState();
    docs_.Frame().SetStatusText("");
    docs_.Frame().DoNextCommandLineOperation();
  }
  void NoPageAdded(int16_t doc, const std::string& path) override {
    const bool told = told_ == path;
    told_.clear();
    app::DocModel* m = doc > 0 ? docs_.Doc(doc) : nullptr;
    if (!m || !m->CurrentSection || m->CurrentSection->Pages()->Count() > 0) return;
    // Nothing in it is the user's: it goes without a question.
    if (frmChildDoc* w = docwindow::Window(docs_, doc)) {
      w->UnloadWithoutAsking();
    } else {
      docs_.Unload(doc);
    }
    // The user opened the file and sees its window go: once, why.
    const auto givenUp = givenUp_.find(path);
    if (!told)
      fileModule::FileError(docs_, false, path, 20016,
                            givenUp != givenUp_.end()
                                ? "None of its pages could be shown. " + givenUp->second
                                : "None of its pages could be read: the file may be damaged.");
    if (givenUp != givenUp_.end()) givenUp_.erase(givenUp);
  }
  void PageSkipped(const std::string& path, int32_t page) override {
    docs_.Frame().SetStatusText("Page " + std::to_string(page) + " of " +
                                fileModule::FileNameFromPath(path) +
                                " could not be read and was skipped.");
  }

 private:
  void ReleaseUnusedBkgd() {
    const int16_t n = renderedOnBkgd_;
    renderedOnBkgd_ = 0;
    if (n != 0 && pool_.BkgdNumOcrPage == n && !pool_.bDoingOCR) pool_.ReleaseOCRPage(0);
  }

  app::Documents& docs_;
  OCR::OcrPagePool& pool_;
  OCR::QueuePorts& pageQueue_;
  const docwindow::DocWindowPorts& windows_;

  // The file whose page could not be added, which the user was told of.
  std::string told_;
  // Why a page of a file was given up, by the file.
  std::map<std::string, std::string> givenUp_;
  // The background OCR page a PDF page was just rendered on, until added.
  int16_t renderedOnBkgd_ = 0;
};

}  // namespace

std::unique_ptr<OCR::FileQueuePorts> MakeFileQueuePorts(app::Documents& documents, OCR::OcrPagePool& pool,
                                                      OCR::QueuePorts& pageQueue,
                                                      const docwindow::DocWindowPorts& windows) {
  return std::make_unique<ProgramFileQueuePorts>(documents, pool, pageQueue, windows);
}

}  // namespace ocrglue

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/filequeue.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "app/core/errorlog.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"

namespace OCR {
namespace {

bool HasSuffixNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         zt::text::EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}
bool IsPdf(const std::string& path) { return HasSuffixNoCase(path, ".pdf"); }
bool IsTiff(const std::string& path) {
  return HasSuffixNoCase(path, ".tif") || HasSuffixNoCase(path, ".tiff");
}

// A missing or empty file gives no page.
bool HasData(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

int16_t ClampPages(int32_t pages) {
  if (pages < 0) return 0;
  return pages > INT16_MAX ? INT16_MAX : static_cast<int16_t>(pages);
}

// Clears a flag when the scope ends, also on a throw.
struct BusyScope {
  explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

FileQueue::FileQueue(FileQueuePorts& host) : host_(host) {}

FileQueue::~FileQueue() {
  if (zt::EventLoop* loop = zt::EventLoop::UiOrNull()) {
    if (timer_ != 0) loop->StopTimer(timer_);
    if (drawTimer_ != 0) loop->StopTimer(drawTimer_);
  }
}

bool FileQueue::TimerArmed() const {
  zt::EventLoop* loop = zt::EventLoop::UiOrNull();
  return loop && timer_ != 0 && loop->TimerActive(timer_);
}

void FileQueue::ArmTimer() {
  zt::EventLoop& loop = zt::EventLoop::Ui();
  if (timer_ != 0 && loop.TimerActive(timer_)) return;
  timer_ = loop.StartTimer(
      10, false,
      [this] {
        timer_ = 0;
        zt::Guard("tmrTIFQueue_Timer", [this] {
          if (!host_.PageQueueBusy()) BeginNextQueuedPage();
        });
      },
      "tmrTIFQueue");
}

void FileQueue::PageDrawn() {
  zt::Guard("tmrTIFQueue_Timer", [this] {
    StopWatchingDrawing();
    if (!host_.PageQueueBusy()) BeginNextQueuedPage();
  });
}

void FileQueue::FirstPageShown(const std::string& path) {
  zt::Guard("tmrTIFQueue_Timer", [&] {
    if (files_.empty() || files_.front().path != path || !files_.front().waitingForFirstPaint) return;
    QueuedFileRecord& r = files_.front();
    r.waitingForFirstPaint = false;
    if (r.pagesTaken < r.pageCount && r.addedAhead.empty())
      host_.WorkAhead(path, r.pagesTaken, r.pageCount);
    if (!host_.PageQueueBusy()) BeginNextQueuedPage();
  });
}

void FileQueue::WatchDrawing(const std::string& path, int32_t page) {
  if (drawTimer_ != 0 && drawingPath_ == path && drawingPage_ == page) return;
  StopWatchingDrawing();
  drawingPath_ = path;
  drawingPage_ = page;
  drawTimer_ = zt::EventLoop::Ui().StartTimer(
      kPdfPageDrawLimitMs, false,
      [this] {
        drawTimer_ = 0;
        zt::Guard("tmrTIFQueue_Timer", [this] {
          host_.GiveUpDrawing(drawingPath_, drawingPage_,
                              "Page " + std::to_string(drawingPage_) +
                                  " takes more than a minute to draw: it holds more drawing "
                                  "than the program can show.");
        });
      },
      "tmrPdfPageDrawing");
}

void FileQueue::StopWatchingDrawing() {
  if (drawTimer_ != 0) zt::EventLoop::Ui().StopTimer(drawTimer_);
  drawTimer_ = 0;
  drawingPath_.clear();
  drawingPage_ = 0;
}

void FileQueue::QueueTIFFFile(int16_t doc, const std::string& path, const std::string& colourFile,
                              bool deleteWhenDone, int16_t insertPosition, int16_t replacePage) {
  Queue(doc, path, colourFile, deleteWhenDone, insertPosition, replacePage, false);
}

void FileQueue::QueueOpenedFile(int16_t doc, const std::string& path, bool deleteWhenDone) {
  Queue(doc, path, "", deleteWhenDone, -1, -1, true);
}

void FileQueue::Queue(int16_t doc, const std::string& path, const std::string& colourFile,
                      bool deleteWhenDone, int16_t insertPosition, int16_t replacePage,
                      bool keepFirstPageInView) {
  zt::Guard("QueueTIFFFile", [&] {
    const int16_t pages = ClampPages(host_.FilePageCount(path));
    if (IsPdf(path) && pages == 0) {
      LexicalModule::ErrorReporter(false, "OCR cannot open the PDF file. Will use virtual printer.");
      host_.ConvertThroughPrinter(doc, path);
      return;
    }
    // Appending never disturbs a procedure at work on the first record: it
    // reads the record afresh after every call out.
    QueuedFileRecord r;
    r.path = path;
    r.colourFile = colourFile;
    r.pageCount = pages;
    r.deleteWhenDone = deleteWhenDone;
    r.doc = doc;
    r.replacePage = replacePage;
    r.insertPosition = insertPosition;
    r.keepFirstPageInView = keepFirstPageInView;
    files_.push_back(std::move(r));
    everHeldFiles_ = true;
    if (!host_.PageQueueBusy()) ArmTimer();
  });
}

bool FileQueue::AddNext(QueuedFileRecord& r, int32_t pageNumber) {
  // Copies: the host's calls may queue files and move the records.
  const std::string path = r.path, colour = r.colourFile;
  const int16_t doc = r.doc, replace = r.replacePage, insert = r.insertPosition,
                count = r.pageCount;
  const bool opened = r.keepFirstPageInView;
  const bool keepView = opened && pageNumber > 1;
  // Only the first page replaces a page; the pages after it follow it in
  // file order instead of each going before the one added last.
  r.replacePage = -1;
  if (replace >= 0) r.insertPosition = static_cast<int16_t>(replace + 1);
  if (insert >= 0) r.insertPosition = static_cast<int16_t>(insert + 1);
  // A TIFF page is taken from the file itself; PDF pages and other
  // pictures become a one-page TIFF first.
  // The first page of a PDF the user opened is all its new document holds,
  // and the PDF, which stays, holds it too.  The pages of a file that
  // stays go to the disk in batches; the file's last page ends its batch.
  using Commit = FileQueuePorts::PageCommit;
  Commit commit = Commit::kDurable;
  if (IsPdf(path) && r.keepFirstPageInView && !r.deleteWhenDone && pageNumber == 1)
    commit = Commit::kCopyOfSource;
  else if (!r.deleteWhenDone && pageNumber < count && pageNumber % kPagesPerCommit != 0)
    commit = Commit::kInBatch;
  bool added = false;
  if (IsTiff(path)) {
    added = host_.AddPage(doc, path, colour, pageNumber, false, replace, insert, keepView, path, commit);
  } else {
    const std::string tmp = host_.RenderPage(path, pageNumber);
    if (tmp.empty()) return false;
    added = host_.AddPage(doc, tmp, colour, 1, true, replace, insert, keepView, path, commit);
  }
  if (added && !files_.empty() && files_.front().path == path)
    files_.front().uncommitted = commit == Commit::kInBatch;
  // Once the page is in (the first one shown without waiting), the file's
  // next pages are read meanwhile: a scanned book's recognised on the other
  // cores, a PDF's drawn one after the other in page order, so that the
  // page asked for next is the one being drawn, never one queued behind it.
  // The first page of a file the user opened is painted before anything
  // else of the file is done.
  if (added && opened && pageNumber == 1 && count > 1 && !files_.empty() &&
      files_.front().path == path) {
    files_.front().waitingForFirstPaint = true;
    const auto shown = [self = std::weak_ptr<FileQueue*>(self_), path] {
      if (const auto queue = self.lock()) (*queue)->FirstPageShown(path);
    };
    if (!host_.WhenFirstPageShown(doc, shown) && !files_.empty() && files_.front().path == path)
      files_.front().waitingForFirstPaint = false;
  }
  const bool waiting = !files_.empty() && files_.front().path == path &&
                       files_.front().waitingForFirstPaint;
  if (added && !waiting && (IsTiff(path) || IsPdf(path)) && pageNumber < count) {
    host_.WorkAhead(path, pageNumber, count);
  }
  // The page the user asked for before its turn is there to be shown.
  if (added && !files_.empty() && files_.front().path == path &&
      files_.front().showWhenAdded == pageNumber) {
    files_.front().showWhenAdded = 0;
    const std::weak_ptr<zt::docstore::Page> shown = std::move(files_.front().shownWhenAsked);
    host_.ShowPageAsked(doc, shown);
  }
  return added;
}

void FileQueue::FinishFirst() {
  if (files_.empty()) return;
  const QueuedFileRecord r = files_.front();
  files_.erase(files_.begin());
  host_.StopWorkAhead();
  for (const QueuedFileRecord::AddedAhead& a : r.addedAhead)
    if (!a.colourFile.empty()) host_.SafeKill(a.colourFile);
  // A file that ended before its last page (its document closed, a page
  // that could not be read) leaves its last batch to commit.
  if (r.uncommitted && host_.DocumentOpen(r.doc)) host_.CommitAddedPages(r.doc);
  if (r.keepFirstPageInView && r.pagesAdded == 0) host_.NoPageAdded(r.doc, r.path);
  if (r.deleteWhenDone) {
    host_.SafeKill(r.path);
    if (!r.colourFile.empty()) host_.SafeKill(r.colourFile);
  }
}

bool FileQueue::BeginNextQueuedPage() {
  bool result = false;
  // A call from inside a host call of this one (a window event run while a
  // page was added) comes back a moment later instead of working on the
  // record half-way.
  if (busy_) {
    ArmTimer();
    return false;
  }
  zt::Guard("BeginNextQueuedPage", [&] {
    BusyScope busy(busy_);
    if (!everHeldFiles_) return;
    while (!files_.empty()) {
      QueuedFileRecord& r = files_.front();
      // Its first paint brings the queue back.
      if (r.waitingForFirstPaint && host_.DocumentOpen(r.doc)) return;
      if (!r.addedAhead.empty()) {
        // A page added ahead of its turn has it now, as if added now.
        if (!host_.DocumentOpen(r.doc)) {
          FinishFirst();
          continue;
        }
        const QueuedFileRecord::AddedAhead next = r.addedAhead.front();
        r.addedAhead.pop_front();
        const std::string path = r.path;
        const int16_t doc = r.doc, count = r.pageCount;
        const auto page = next.page.lock();
        if (!page || page->PageNumber() == 0) {
          if (!next.colourFile.empty()) host_.SafeKill(next.colourFile);
          continue;
        }
        host_.ReadPageAddedAhead(doc, page, next.colourFile);
        if (next.filePage < count) host_.WorkAhead(path, next.filePage, count);
        // Its recognition brings the queue back; a page that needed none
        // lets the next one follow at once.
        if (host_.PageQueueBusy()) return;
        continue;
      }
      ++r.pagesTaken;
      const int32_t pageNumber = r.pagesTaken;
      if (pageNumber > r.pageCount || !host_.DocumentOpen(r.doc)) {
        FinishFirst();
        continue;
      }
      if (!HasData(r.path)) {
        // Gone before its turn: its page numbers run out one by one.
        continue;
      }
      const std::string path = r.path;
      // A page still being drawn on another thread is waited for without
      // holding the window up: its drawing brings the queue back.
      const auto drawn = [self = std::weak_ptr<FileQueue*>(self_)] {
        if (const auto queue = self.lock()) (*queue)->PageDrawn();
      };
      if (IsPdf(path)) {
        // Every page is drawn on another thread; the window answers
        // while it is, and one that takes too long is given up.
        if (r.pageAskedAhead < pageNumber) {
          r.pageAskedAhead = static_cast<int16_t>(pageNumber);
          host_.DrawPageAhead(path, pageNumber);
        }
        if (host_.WhenPageDrawn(path, pageNumber, drawn)) {
          --files_.front().pagesTaken;
          WatchDrawing(path, pageNumber);
          return;
        }
      }
      bool added = false;
      zt::Guard("BeginNextQueuedPage", [&] { added = AddNext(r, pageNumber); });
      if (added) {
        ++files_.front().pagesAdded;
        result = true;
        return;
      }
      // A page that cannot be decoded or added is skipped; the file's other
      // pages still become pages.
      LexicalModule::ErrorReporter(false, "BeginNextQueuedPage: could not add page to doc.");
      host_.PageSkipped(path, pageNumber);
    }
    host_.QueueEmptied();
  });
  return result;
}

int16_t FileQueue::GetQueuedFilePageCount(int16_t doc) const {
  if (files_.empty() || files_.front().doc != doc) return -1;
  return files_.front().pageCount;
}

bool FileQueue::CanAddPagesAhead(int16_t doc) const {
  // Not while a procedure of the queue is at work on the record.
  if (busy_ || files_.empty()) return false;
  const QueuedFileRecord& r = files_.front();
  // Only pages that follow the document's last page, of a file whose first
  // page is in, and a TIFF file's: a PDF page is drawn, which takes a
  // page's time and its words.
  return r.doc == doc && IsTiff(r.path) && r.colourFile.empty() && r.replacePage < 0 &&
         r.insertPosition < 0 && r.pagesAdded > 0 && r.pagesTaken < r.pageCount && HasData(r.path);
}

int32_t FileQueue::AddPagesAhead(int16_t doc, int32_t count) {
  int32_t added = 0;
  if (count <= 0 || !CanAddPagesAhead(doc)) return 0;
  zt::Guard("AddPagesAhead", [&] {
    BusyScope busy(busy_);
    const QueuedFileRecord& r = files_.front();
    const int32_t first = r.pagesTaken + 1;
    const int32_t last = std::min<int32_t>(r.pageCount, r.pagesTaken + count);
    const std::string path = r.path;
    std::vector<FileQueuePorts::PageAhead> pages = host_.AddPagesAhead(doc, path, first, last);
    // The host's calls may have queued files; the record is still first.
    QueuedFileRecord& now = files_.front();
    for (FileQueuePorts::PageAhead& p : pages) {
      ++now.pagesTaken;
      ++now.pagesAdded;
      now.addedAhead.push_back({p.page, now.pagesTaken, std::move(p.colourFile)});
      ++added;
    }
  });
  return added;
}

bool FileQueue::ShowWhenAdded(int16_t doc, int32_t count, std::weak_ptr<zt::docstore::Page> shown) {
  if (files_.empty() || count <= 0) return false;
  QueuedFileRecord& r = files_.front();
  if (r.doc != doc || r.replacePage >= 0 || r.insertPosition >= 0 || r.pagesTaken >= r.pageCount)
    return false;
  r.showWhenAdded = static_cast<int16_t>(std::min<int32_t>(r.pageCount, r.pagesTaken + count));
  r.shownWhenAsked = std::move(shown);
  return true;
}

std::string FileQueue::TakeColourAddedAhead(const std::shared_ptr<zt::docstore::Page>& page) {
  if (!page || files_.empty()) return {};
  for (QueuedFileRecord::AddedAhead& a : files_.front().addedAhead) {
    if (a.page.lock() == page) return std::exchange(a.colourFile, {});
  }
  return {};
}

bool FileQueue::IsDocInFileQueue(int16_t doc) const {
  for (const QueuedFileRecord& r : files_) {
    if (r.doc == doc) return true;
  }
  return false;
}

}  // namespace OCR

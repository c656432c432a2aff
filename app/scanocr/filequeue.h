// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_FILEQUEUE_H
#define APP_SCANOCR_FILEQUEUE_H

// The file recognition queue.  A multi-page TIFF, a PDF or a scanned page
// file becomes pages of a document one page at a time: the file is queued,
// and each time the background page queue is idle the next page of the
// first queued file is added to its document (which queues that page for
// recognition).  So a long file fills its document page by page while the
// first pages can already be read, and the program answers input between
// pages.  A page asked for before its turn brings the pages up to it in at
// once; their recognition still comes one page at a time.  UI thread only.
//
// Everything outside goes through FileQueuePorts; a page that cannot be
// decoded or added is reported and skipped, the rest of its file still
// becomes pages.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {
class Page;
}

namespace OCR {

class FileQueuePorts {
 public:
  virtual ~FileQueuePorts() = default;
  // The page count of a TIFF, PDF or picture file; 0 when it cannot be read.
  virtual int32_t FilePageCount(const std::string& path) = 0;
  // The background page queue is at work (bDoingOCR).
  virtual bool PageQueueBusy() = 0;
  // The document is still open and takes pages.
  virtual bool DocumentOpen(int16_t doc) = 0;
  // Writes page (from 1) of a PDF or TIFF file as a one-page TIFF file in
  // the temp folder; its name, or "" when the page cannot be decoded.
  virtual std::string RenderPage(const std::string& path, int32_t page) = 0;
  // True when page (from 1) of a PDF file is being drawn ahead on another
  // thread: drawn is called on this thread once it is (or its drawing was
  // given up), so that RenderPage then takes it at once.  False: RenderPage
  // draws or takes it now.
  virtual bool WhenPageDrawn(const std::string& path, int32_t page,
                             std::function<void()> drawn) = 0;
  // Has page (from 1) of a PDF file drawn on another thread, for the
  // RenderPage that takes it: no page is drawn on this thread, whose
  // window would not answer meanwhile.
  virtual void DrawPageAhead(const std::string& path, int32_t page) = 0;
  // Gives up the drawing of that page, for why: WhenPageDrawn's call
  // comes, and RenderPage fails with why instead of drawing it here.
  virtual void GiveUpDrawing(const std::string& path, int32_t page, const std::string& why) = 0;
  // How an added page reaches the disk.  kDurable: committed with it.
  // kCopyOfSource: the document holds nothing but this page of source,
  // which stays on the disk, so its commit need not wait for the disk.
  // kInBatch: source stays on the disk, and the page waits for the commit
  // of a later page (or CommitAddedPages): a kill loses the pages since
  // the last commit, which the file still holds.
  enum class PageCommit { kDurable, kCopyOfSource, kInBatch };
  // fileModule.AddTIFFPageToDoc; true when the page was added.  keepView:
  // the page goes in behind the page in view, whatever "Show New Scans"
  // says.  source: the queued file the page comes from, which a failure
  // names.
  virtual bool AddPage(int16_t doc, const std::string& tiff, const std::string& colourFile,
                       int32_t page, bool deleteWhenDone, int16_t replacePage,
                       int16_t insertPosition, bool keepView, const std::string& source,
                       PageCommit commit) = 0;
  // Commits the pages added to doc in a batch that no later page commits.
  virtual void CommitAddedPages(int16_t doc) = 0;
  virtual void SafeKill(const std::string& path) = 0;
  // A page of a TIFF file added ahead of its turn: its page object, and
  // the colour picture a colour page leaves for its recognition.
  struct PageAhead {
    std::shared_ptr<zt::docstore::Page> page;
    std::string colourFile;
  };
  // Pages first to last (from 1) of the TIFF file appended to doc at once,
  // behind the page in view, quietly and without their recognition; fewer
  // (in order) when a page cannot be added, which its own turn reports.
  virtual std::vector<PageAhead> AddPagesAhead(int16_t doc, const std::string& path, int32_t first,
                                               int32_t last) = 0;
  // A page added ahead takes its turn: recognised as a page added now
  // (unless its showing has seen to it, or it is gone).
  virtual void ReadPageAddedAhead(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                                  const std::string& colourFile) = 0;
  // The page asked for (ShowWhenAdded) is in, doc's last page: shown, if
  // the page shown when it was asked for is still the one shown.
  virtual void ShowPageAsked(int16_t doc, const std::weak_ptr<zt::docstore::Page>& shownWhenAsked) = 0;
  // Once page (from 1) of a multi-page TIFF is in, the recognition engine
  // may work ahead on the pages after it, up to pageCount, on the other
  // cores; each page still takes its turn in the page queue.
  virtual void WorkAhead(const std::string& path, int32_t page, int32_t pageCount) = 0;
  // The work ahead is of no more use: its file is finished or dropped.
  virtual void StopWorkAhead() = 0;
  // True when the first page of a file the user opened, just added, is to
  // reach the screen in doc's window before anything else of the file is
  // done: shown is then called on this thread once it has.  False when
  // there is nothing to wait for (a window not on the screen).  The file's
  // later pages, and the work ahead on them, would take the processor the
  // first paint needs.
  virtual bool WhenFirstPageShown(int16_t doc, std::function<void()> shown) = 0;
  // A PDF whose pages the engine cannot read: the virtual printer's
  // conversion for doc.
  virtual void ConvertThroughPrinter(int16_t doc, const std::string& path) = 0;
  // The queue ran empty after holding files: the scan-enable timer, leaving
  // the no-text state, the next command-line operation.
  virtual void QueueEmptied() = 0;
  // A page of a file could not be decoded or added.
  virtual void PageSkipped(const std::string& path, int32_t page) = 0;
  // A file the user opened (path) gave its document no page at all: the
  // empty window it was opened into goes, and the user hears why.
  virtual void NoPageAdded(int16_t doc, const std::string& path) = 0;
};

// Where a scanned page file or a picture file is handed in to become
// pages of a document.
class FileIntake {
 public:
  virtual ~FileIntake() = default;
  // OCR.QueueTIFFFile: a file (or a PDF the engine cannot read, through
  // the virtual printer) added to doc page by page at insertPosition, or
  // over replacePage.
  virtual void QueueTIFFFile(int16_t doc, const std::string& path, const std::string& colourFile,
                             bool deleteWhenDone, int16_t insertPosition, int16_t replacePage) = 0;
  // A TIFF or PDF file the user opened into doc: appended at the queue's
  // end, its first page shown and the others added behind it.
  virtual void QueueOpenedFile(int16_t doc, const std::string& path, bool deleteWhenDone) = 0;
};

// One file waiting to be read.
struct QueuedFileRecord {
  std::string path;
  std::string colourFile;
  int16_t pageCount = 0;
  int16_t pagesTaken = 0;
  bool deleteWhenDone = false;
  int16_t doc = 0;
  int16_t replacePage = -1;
  int16_t insertPosition = -1;
  // A file the user opened: its first page is shown, the others go in
  // behind it, so the document opens on its first page.
  bool keepFirstPageInView = false;
  // Such a file's first page is in and waits for its first paint.
  bool waitingForFirstPaint = false;
  int16_t pagesAdded = 0;
  // Pages added ahead of their turn, in file order, whose recognition waits
  // for it: the file's next pages are added only once these have had it.
  struct AddedAhead {
    std::weak_ptr<zt::docstore::Page> page;
    int16_t filePage = 0;
    std::string colourFile;
  };
  std::deque<AddedAhead> addedAhead;
  // A page asked for that comes in only in its turn (a PDF's, drawn in
  // turn): shown once it is in, over the page shown when it was asked for.
  int16_t showWhenAdded = 0;
  std::weak_ptr<zt::docstore::Page> shownWhenAsked;
  // The last page of a PDF asked to be drawn ahead.
  int16_t pageAskedAhead = 0;
  // Pages added in a batch that no commit has taken yet.
  bool uncommitted = false;
};

// A PDF page that takes longer than this to draw is given up: the window
// answers meanwhile, and the student learns why the page is missing.
inline constexpr int64_t kPdfPageDrawLimitMs = 60000;

// Pages of a file that stays on the disk are committed this many at a time
// (and the file's last page): a durable commit waits for the disk, which
// for a book of thousands of pages was most of its time.
inline constexpr int kPagesPerCommit = 64;

class FileQueue final : public FileIntake {
 public:
  // host outlives the queue.  Whoever queues files or asks about them is
  // handed the queue when the program is put together.
  explicit FileQueue(FileQueuePorts& host);
  ~FileQueue() override;
  FileQueue(const FileQueue&) = delete;
  FileQueue& operator=(const FileQueue&) = delete;

  // Appends a file (or hands a PDF the engine cannot read to the virtual
  // printer) and, when the page queue is idle, arms tmrTIFQueue.
  void QueueTIFFFile(int16_t doc, const std::string& path, const std::string& colourFile,
                     bool deleteWhenDone, int16_t insertPosition, int16_t replacePage) override;
  void QueueOpenedFile(int16_t doc, const std::string& path, bool deleteWhenDone) override;
  // OCR.BeginNextQueuedPage: true when a page was added to a document.
  bool BeginNextQueuedPage();
  int16_t NumQueuedFiles() const { return static_cast<int16_t>(files_.size()); }
  // The page count of the first queued file when it belongs to doc, else -1.
  int16_t GetQueuedFilePageCount(int16_t doc) const;
  // A page asked for before the pages of doc's file reach it: up to count
  // more pages of that file (the first queued one, a TIFF file added at the
  // end of doc) are added at once, so that the page can be shown.  Their
  // recognition keeps its order, one page at a time as the page queue
  // becomes idle, but for a page shown before its turn, which its showing
  // queues.  The number of pages added.
  int32_t AddPagesAhead(int16_t doc, int32_t count);
  // Whether AddPagesAhead would add doc's next pages now.
  bool CanAddPagesAhead(int16_t doc) const;
  // A page asked for count pages past those of doc's file in, which cannot
  // come ahead (a PDF's pages are drawn in turn): shown as soon as its turn
  // adds it, while the page shown now (shown) still is; a later ask
  // replaces it.  False when the file brings no such page (the asked page is
  // then its last).
  bool ShowWhenAdded(int16_t doc, int32_t count, std::weak_ptr<zt::docstore::Page> shown);
  // The colour picture left for page, added ahead and not yet recognised,
  // for the recognition its showing queues; "" for none.
  std::string TakeColourAddedAhead(const std::shared_ptr<zt::docstore::Page>& page);
  bool IsDocInFileQueue(int16_t doc) const;
  const std::vector<QueuedFileRecord>& Files() const { return files_; }
  // tmrTIFQueue is armed.
  bool TimerArmed() const;

 private:
  void Queue(int16_t doc, const std::string& path, const std::string& colourFile, bool deleteWhenDone,
             int16_t insertPosition, int16_t replacePage, bool keepFirstPageInView);
  void ArmTimer();
  void PageDrawn();
  void FirstPageShown(const std::string& path);
  // Gives the page drawn ahead its time, then gives it up.
  void WatchDrawing(const std::string& path, int32_t page);
  void StopWatchingDrawing();
  void FinishFirst();
  bool AddNext(QueuedFileRecord& r, int32_t pageNumber);

  FileQueuePorts& host_;
  // What a page's drawing calls back once it is over: nothing after the
  // queue is gone.
  std::shared_ptr<FileQueue*> self_ = std::make_shared<FileQueue*>(this);
  std::vector<QueuedFileRecord> files_;
  bool everHeldFiles_ = false;
  bool busy_ = false;  // FileQueueBusy
  uint64_t timer_ = 0;
  // The PDF page drawn ahead that the queue waits for, and its time.
  std::string drawingPath_;
  int32_t drawingPage_ = 0;
  uint64_t drawTimer_ = 0;
};

}  // namespace OCR

#endif  // APP_SCANOCR_FILEQUEUE_H

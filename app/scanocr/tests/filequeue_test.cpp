// Zandrel Tessaly - GPL-3.0-or-later
// The file recognition queue over a host that records what it is asked:
// pages one at a time in file order, the order of files, replaced and
// inserted pages, pages that cannot be decoded, deleted scan files.
#include "app/scanocr/filequeue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace OCR::testing {
namespace {

struct RecordingFileQueuePorts : FileQueuePorts {
  std::map<std::string, int32_t> pages;  // page counts by file
  std::set<std::pair<std::string, int32_t>> broken;
  std::set<int16_t> closed;
  std::vector<std::string> added;  // "doc:file:page:replace:insert[:...]"
  std::vector<std::string> killed;
  std::vector<std::string> skipped;
  bool busy = false;
  int emptied = 0;
  int printed = 0;
  std::vector<int16_t> empty;  // documents an opened file gave no page
  std::vector<std::string> ahead;  // "file:page/count" worked ahead from, "stop"
  // Pages being drawn on another thread, with what their drawing calls.
  std::map<std::pair<std::string, int32_t>, std::function<void()>> drawing;

  int32_t FilePageCount(const std::string& path) override {
    auto it = pages.find(path);
    return it == pages.end() ? 0 : it->second;
  }
  bool PageQueueBusy() override { return busy; }
  bool DocumentOpen(int16_t doc) override { return !closed.count(doc); }
  std::string RenderPage(const std::string& path, int32_t page) override {
    if (broken.count({path, page})) return {};
    return "render(" + path + "," + std::to_string(page) + ")";
  }
  bool WhenPageDrawn(const std::string& path, int32_t page, std::function<void()> drawn) override {
    const auto it = drawing.find({path, page});
    if (it == drawing.end()) return false;
    it->second = std::move(drawn);
    return true;
  }
  void DrawPageAhead(const std::string& path, int32_t page) override {
    asked.push_back(path + ":" + std::to_string(page));
    if (drawAhead) drawing.emplace(std::make_pair(path, page), nullptr);
  }
  void GiveUpDrawing(const std::string& path, int32_t page, const std::string& why) override {
    givenUp.push_back(path + ":" + std::to_string(page) + ": " + why);
    broken.insert({path, page});
    Drawn(path, page);
  }
  // Pages asked to be drawn ahead, and given up; whether asking starts a
  // drawing (else the page is there at once).
  std::vector<std::string> asked, givenUp;
  bool drawAhead = false;
  // The page's drawing ends, as its thread tells it.
  void Drawn(const std::string& path, int32_t page) {
    const auto node = drawing.extract({path, page});
    if (node && node.mapped()) node.mapped()();
  }
  bool AddPage(int16_t doc, const std::string& tiff, const std::string& colour, int32_t page,
               bool deleteWhenDone, int16_t replace, int16_t insert, bool keepView,
               const std::string&, PageCommit commit) override {
    if (broken.count({tiff, page})) return false;
    added.push_back(std::to_string(doc) + ":" + tiff + ":" + std::to_string(page) + ":" +
                    std::to_string(replace) + ":" + std::to_string(insert) +
                    (colour.empty() ? "" : ":" + colour) + (deleteWhenDone ? ":del" : "") +
                    (keepView ? ":behind" : "") +
                    (commit == PageCommit::kCopyOfSource ? ":kept" : ""));
    commits.push_back(commit);
    return true;
  }
  void CommitAddedPages(int16_t doc) override { committed.push_back(doc); }
  std::vector<PageCommit> commits;
  std::vector<int16_t> committed;
  void SafeKill(const std::string& path) override { killed.push_back(path); }
  // Pages added ahead become pages of a document of the store's; a page
  // whose number is in colourPages leaves a colour picture.
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> book = store.CreateDocument();
  std::set<int32_t> colourPages;
  std::vector<std::string> read;  // pages added ahead as they take their turn, "doc:page[:colour]"
  std::vector<PageAhead> AddPagesAhead(int16_t doc, const std::string& path, int32_t first,
                                       int32_t last) override {
    std::vector<PageAhead> out;
    for (int32_t p = first; p <= last && !broken.count({path, p}); ++p) {
      added.push_back(std::to_string(doc) + ":" + path + ":" + std::to_string(p) + ":ahead");
      out.push_back({book->RootSection()->Pages()->Add(),
                     colourPages.count(p) ? "colour" + std::to_string(p) : ""});
    }
    return out;
  }
  void ReadPageAddedAhead(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                          const std::string& colour) override {
    read.push_back(std::to_string(doc) + ":" + std::to_string(page->PageNumber()) +
                   (colour.empty() ? "" : ":" + colour));
    busy = true;  // the page queue recognises it
  }
  std::vector<std::string> shown;  // "doc:page shown when asked" as the page asked for came
  void ShowPageAsked(int16_t doc, const std::weak_ptr<zt::docstore::Page>& was) override {
    const auto page = was.lock();
    shown.push_back(std::to_string(doc) + ":" + (page ? std::to_string(page->PageNumber()) : "-"));
  }
  void WorkAhead(const std::string& path, int32_t page, int32_t count) override {
    ahead.push_back(path + ":" + std::to_string(page) + "/" + std::to_string(count));
  }
  void StopWorkAhead() override { ahead.push_back("stop"); }
  // The first paint of a document's window is waited for while set; what
  // it then calls.
  bool paintPending = false;
  std::function<void()> painted;
  bool WhenFirstPageShown(int16_t, std::function<void()> shown) override {
    if (!paintPending) return false;
    painted = std::move(shown);
    return true;
  }
  void ConvertThroughPrinter(int16_t, const std::string&) override { ++printed; }
  void QueueEmptied() override { ++emptied; }
  void NoPageAdded(int16_t doc, const std::string&) override { empty.push_back(doc); }
  void PageSkipped(const std::string& path, int32_t page) override {
    skipped.push_back(path + ":" + std::to_string(page));
  }
};

class FileQueueTest : public ::testing::Test {
 protected:
  // A real file for each name, so the queue finds data in it.
  std::string File(const std::string& name, int32_t pageCount) {
    const std::string path = dir_ + "/" + name;
    zt::testing::WriteFile(path, "data");
    host_.pages[path] = pageCount;
    return path;
  }
  // Runs the queue as the page queue would: a page, then the next.
  void Drain() {
    for (int i = 0; i < 100 && queue_.BeginNextQueuedPage(); ++i) {
    }
  }
  // The same, each page's recognition ending before the next turn.
  void DrainRecognising() {
    for (int i = 0; i < 100 && queue_.NumQueuedFiles() > 0; ++i) {
      host_.busy = false;
      queue_.BeginNextQueuedPage();
    }
  }
  zt::testing::ScopedRoots roots_;
  std::string dir_ = zt::testing::MakeTempDir("files");
  RecordingFileQueuePorts host_;
  FileQueue queue_{host_};
};

TEST_F(FileQueueTest, PagesComeOneAtATimeInFileOrder) {
  const std::string tif = File("three.tif", 3);
  queue_.QueueTIFFFile(1, tif, "", false, -1, -1);
  EXPECT_TRUE(queue_.TimerArmed());
  EXPECT_EQ(queue_.GetQueuedFilePageCount(1), 3);
  EXPECT_EQ(queue_.GetQueuedFilePageCount(2), -1);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(host_.added, std::vector<std::string>{"1:" + tif + ":1:-1:-1"});
  Drain();
  EXPECT_EQ(host_.added, (std::vector<std::string>{"1:" + tif + ":1:-1:-1", "1:" + tif + ":2:-1:-1",
                                                   "1:" + tif + ":3:-1:-1"}));
  EXPECT_EQ(queue_.NumQueuedFiles(), 0);
  EXPECT_TRUE(host_.killed.empty());  // an opened file is the user's
  EXPECT_EQ(host_.emptied, 1);
}

// A book whose file stays commits a batch of pages at a time and its
// last page; a scan's file, which goes, commits each page; a file that
// ends early commits what its last batch added.
TEST_F(FileQueueTest, PagesOfAFileThatStaysAreCommittedInBatches) {
  using Commit = FileQueuePorts::PageCommit;
  const std::string book = File("book.tif", 150);
  queue_.QueueOpenedFile(1, book, false);
  for (int i = 0; i < 200 && queue_.BeginNextQueuedPage(); ++i) {
  }
  ASSERT_EQ(host_.commits.size(), 150u);
  std::vector<int> durable;
  for (std::size_t i = 0; i < host_.commits.size(); ++i)
    if (host_.commits[i] != Commit::kInBatch) durable.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(durable, (std::vector<int>{kPagesPerCommit, 2 * kPagesPerCommit, 150}));
  EXPECT_TRUE(host_.committed.empty());

  host_.commits.clear();
  const std::string scan = File("scan.tif", 3);
  queue_.QueueTIFFFile(1, scan, "", true, -1, -1);
  Drain();
  EXPECT_EQ(host_.commits, std::vector<Commit>(3, Commit::kDurable));

  const std::string cut = File("cut.tif", 10);
  host_.broken.insert({cut, 10});
  queue_.QueueOpenedFile(2, cut, false);
  Drain();
  EXPECT_EQ(host_.committed, std::vector<int16_t>{2});
}

// Once a page of a multi-page TIFF or PDF is in, the engine may work ahead
// on the pages after it; once the file is done, or its document closed,
// that work stops.  A one-page file has nothing ahead.
TEST_F(FileQueueTest, TheEngineWorksAheadOnAFilesNextPagesUntilTheFileEnds) {
  const std::string three = File("three.tif", 3);
  const std::string book = File("book.tif", 4);
  const std::string pdf = File("two.pdf", 2);
  const std::string scan = File("scan.tif", 1);
  queue_.QueueTIFFFile(1, three, "", false, -1, -1);
  queue_.QueueTIFFFile(2, book, "", false, -1, -1);
  queue_.QueueTIFFFile(3, pdf, "", false, -1, -1);
  queue_.QueueTIFFFile(3, scan, "", true, -1, -1);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(host_.added.back(), "2:" + book + ":2:-1:-1");
  host_.closed.insert(2);
  Drain();
  EXPECT_EQ(host_.ahead,
            (std::vector<std::string>{three + ":1/3", three + ":2/3", "stop", book + ":1/4",
                                      book + ":2/4", "stop", pdf + ":1/2", "stop", "stop"}));
  EXPECT_EQ(host_.added.size(), 8u);
}

// A PDF page still being drawn on another thread is not waited for on the
// queue's: nothing is added meanwhile (and the file is still queued), and
// the drawing's end adds it, unless the page queue is at work then, whose
// end goes on.  A drawing that ends after the queue is gone calls nothing.
TEST_F(FileQueueTest, APdfPageBeingDrawnIsAddedWhenItsDrawingEnds) {
  const std::string pdf = File("book.pdf", 2);
  host_.drawing[{pdf, 1}] = nullptr;
  queue_.QueueOpenedFile(1, pdf, false);
  EXPECT_FALSE(queue_.BeginNextQueuedPage());
  EXPECT_FALSE(queue_.BeginNextQueuedPage());  // the page queue's end asks again
  EXPECT_TRUE(host_.added.empty());
  EXPECT_TRUE(queue_.IsDocInFileQueue(1));
  EXPECT_EQ(host_.emptied, 0);
  host_.Drawn(pdf, 1);
  EXPECT_EQ(host_.added, std::vector<std::string>{"1:render(" + pdf + ",1):1:-1:-1:del:kept"});

  host_.drawing[{pdf, 2}] = nullptr;
  EXPECT_FALSE(queue_.BeginNextQueuedPage());
  host_.busy = true;
  host_.Drawn(pdf, 2);
  EXPECT_EQ(host_.added.size(), 1u);
  host_.busy = false;
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(host_.added.back(), "1:render(" + pdf + ",2):1:-1:-1:del:behind");

  const std::string other = File("other.pdf", 1);
  host_.drawing[{other, 1}] = nullptr;
  {
    FileQueue gone(host_);
    gone.QueueOpenedFile(2, other, false);
    EXPECT_FALSE(gone.BeginNextQueuedPage());
  }
  host_.Drawn(other, 1);
  EXPECT_EQ(host_.added.size(), 2u);
}

// Every PDF page is drawn on another thread before it is added, the
// window answering meanwhile; one that takes more than its time is given
// up with its reason and skipped.
TEST_F(FileQueueTest, APdfPageIsDrawnAheadAndGivenUpWhenItTakesTooLong) {
  zt::ManualClock clock;
  zt::EventLoop loop(&clock);
  zt::testing::ScopedUiLoop ui(&loop);
  host_.drawAhead = true;
  const std::string pdf = File("heavy.pdf", 2);
  FileQueue queue(host_);
  queue.QueueOpenedFile(1, pdf, false);
  EXPECT_FALSE(queue.BeginNextQueuedPage());
  EXPECT_EQ(host_.asked, std::vector<std::string>{pdf + ":1"});
  EXPECT_TRUE(host_.added.empty());
  // Page 1 is drawn in its time.
  loop.AdvanceTime(kPdfPageDrawLimitMs - 1);
  EXPECT_TRUE(host_.givenUp.empty());
  host_.Drawn(pdf, 1);
  ASSERT_EQ(host_.added.size(), 1u);
  // Page 2 is not: given up, skipped, and the file is done.
  EXPECT_FALSE(queue.BeginNextQueuedPage());
  EXPECT_EQ(host_.asked, (std::vector<std::string>{pdf + ":1", pdf + ":2"}));
  loop.AdvanceTime(kPdfPageDrawLimitMs);
  ASSERT_EQ(host_.givenUp.size(), 1u);
  EXPECT_EQ(host_.givenUp[0], pdf + ":2: Page 2 takes more than a minute to draw: it holds more "
                                    "drawing than the program can show.");
  EXPECT_EQ(host_.skipped, std::vector<std::string>{pdf + ":2"});
  EXPECT_EQ(host_.added.size(), 1u);
  EXPECT_FALSE(queue.IsDocInFileQueue(1));
}

// A file the user opened stays on its first page: the pages after it go
// in behind it; scanned files follow "Show New Scans" for every page.
TEST_F(FileQueueTest, AnOpenedFileKeepsItsFirstPageInView) {
  const std::string tif = File("three.tif", 3);
  const std::string pdf = File("two.pdf", 2);
  queue_.QueueOpenedFile(1, tif, false);
  queue_.QueueOpenedFile(2, pdf, true);
  queue_.QueueTIFFFile(3, tif, "", false, -1, -1);
  Drain();
  EXPECT_EQ(host_.added,
            (std::vector<std::string>{"1:" + tif + ":1:-1:-1", "1:" + tif + ":2:-1:-1:behind",
                                      "1:" + tif + ":3:-1:-1:behind", "2:render(" + pdf + ",1):1:-1:-1:del",
                                      "2:render(" + pdf + ",2):1:-1:-1:del:behind", "3:" + tif + ":1:-1:-1",
                                      "3:" + tif + ":2:-1:-1", "3:" + tif + ":3:-1:-1"}));
  EXPECT_EQ(host_.killed, std::vector<std::string>{pdf});
}

// The first page of a PDF the user opened is all its document holds, and
// the PDF stays: that page alone need not wait for the disk.  A PDF deleted
// once read, a TIFF and a scan's pages are committed as always.
TEST_F(FileQueueTest, OnlyTheFirstPageOfAnOpenedPdfThatStaysIsFromAKeptFile) {
  const std::string kept = File("kept.pdf", 2);
  const std::string gone = File("gone.pdf", 1);
  const std::string tif = File("one.tif", 1);
  queue_.QueueOpenedFile(1, kept, false);
  queue_.QueueOpenedFile(2, gone, true);
  queue_.QueueOpenedFile(3, tif, false);
  queue_.QueueTIFFFile(1, kept, "", false, -1, -1);
  Drain();
  EXPECT_EQ(host_.added, (std::vector<std::string>{
                             "1:render(" + kept + ",1):1:-1:-1:del:kept",
                             "1:render(" + kept + ",2):1:-1:-1:del:behind",
                             "2:render(" + gone + ",1):1:-1:-1:del", "3:" + tif + ":1:-1:-1",
                             "1:render(" + kept + ",1):1:-1:-1:del",
                             "1:render(" + kept + ",2):1:-1:-1:del"}));
}

// An opened file none of whose pages can be read leaves its document
// empty, and says so once; a file that gave one page, or a scan, does not.
TEST_F(FileQueueTest, AnOpenedFileWithoutAReadablePageSaysSo) {
  const std::string dead = File("dead.tif", 2);
  host_.broken.insert({dead, 1});
  host_.broken.insert({dead, 2});
  const std::string half = File("half.tif", 2);
  host_.broken.insert({half, 2});
  queue_.QueueOpenedFile(1, dead, false);
  queue_.QueueOpenedFile(2, half, false);
  queue_.QueueTIFFFile(3, dead, "", false, -1, -1);
  Drain();
  EXPECT_EQ(host_.empty, std::vector<int16_t>{1});
  EXPECT_EQ(host_.added, std::vector<std::string>{"2:" + half + ":1:-1:-1"});
}

TEST_F(FileQueueTest, PdfPagesAreRenderedAndAPdfTheEngineCannotReadGoesToThePrinter) {
  const std::string pdf = File("two.PDF", 2);
  const std::string unreadable = File("none.pdf", 0);
  queue_.QueueTIFFFile(4, unreadable, "", false, -1, -1);
  EXPECT_EQ(host_.printed, 1);
  EXPECT_EQ(queue_.NumQueuedFiles(), 0);
  queue_.QueueTIFFFile(4, pdf, "", false, -1, -1);
  Drain();
  EXPECT_EQ(host_.added, (std::vector<std::string>{"4:render(" + pdf + ",1):1:-1:-1:del",
                                                   "4:render(" + pdf + ",2):1:-1:-1:del"}));
}

TEST_F(FileQueueTest, ABrokenPageIsSkippedAndTheRestOfTheFileStillComes) {
  const std::string pdf = File("five.pdf", 5);
  host_.broken.insert({pdf, 2});
  const std::string tif = File("four.tif", 4);
  host_.broken.insert({tif, 3});
  queue_.QueueTIFFFile(1, pdf, "", false, -1, -1);
  queue_.QueueTIFFFile(2, tif, "", false, -1, -1);
  Drain();
  ASSERT_EQ(host_.added.size(), 7u);
  EXPECT_EQ(host_.added[1], "1:render(" + pdf + ",3):1:-1:-1:del");
  EXPECT_EQ(host_.added[6], "2:" + tif + ":4:-1:-1");
  EXPECT_EQ(host_.skipped, (std::vector<std::string>{pdf + ":2", tif + ":3"}));
}

TEST_F(FileQueueTest, AReplacedOrInsertedRunKeepsItsPagesInFileOrder) {
  const std::string rescan = File("rescan.tif", 2);
  const std::string insert = File("insert.tif", 2);
  queue_.QueueTIFFFile(1, rescan, "", false, -1, 3);
  queue_.QueueTIFFFile(1, insert, "", false, 1, -1);
  Drain();
  EXPECT_EQ(host_.added, (std::vector<std::string>{
                             "1:" + rescan + ":1:3:-1", "1:" + rescan + ":2:-1:4",
                             "1:" + insert + ":1:-1:1", "1:" + insert + ":2:-1:2"}));
}

TEST_F(FileQueueTest, AScannedFileGoesWithItsColourFileOnceItsPageIsAdded) {
  const std::string scan = File("ZNDNewScanA1.tif", 1);
  queue_.QueueTIFFFile(2, scan, "colour.raw", true, -1, -1);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_TRUE(host_.killed.empty());
  EXPECT_EQ(host_.added[0], "2:" + scan + ":1:-1:-1:colour.raw");
  EXPECT_FALSE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(host_.killed, (std::vector<std::string>{scan, "colour.raw"}));
}

TEST_F(FileQueueTest, FilesOfTwoDocumentsAndFilesThatWentAway) {
  const std::string a = File("a.tif", 2);
  const std::string gone = File("gone.tif", 2);
  const std::string b = File("b.tif", 1);
  queue_.QueueTIFFFile(1, a, "", false, -1, -1);
  queue_.QueueTIFFFile(3, gone, "", false, -1, -1);
  queue_.QueueTIFFFile(2, b, "", false, -1, -1);
  EXPECT_TRUE(queue_.IsDocInFileQueue(1));
  EXPECT_TRUE(queue_.IsDocInFileQueue(2));
  EXPECT_FALSE(queue_.IsDocInFileQueue(5));
  EXPECT_EQ(queue_.GetQueuedFilePageCount(2), -1);  // only the first file answers
  std::remove(gone.c_str());
  host_.closed.insert(2);  // its window closed before its turn
  Drain();
  EXPECT_EQ(host_.added.size(), 2u);
  EXPECT_FALSE(queue_.IsDocInFileQueue(1));
  EXPECT_FALSE(queue_.IsDocInFileQueue(2));
  EXPECT_EQ(queue_.NumQueuedFiles(), 0);
}

TEST_F(FileQueueTest, ABusyPageQueueStartsTheFileItself) {
  host_.busy = true;
  queue_.QueueTIFFFile(1, File("x.tif", 1), "", false, -1, -1);
  EXPECT_FALSE(queue_.TimerArmed());
  queue_.QueueOpenedFile(1, File("y.tif", 1), false);
  EXPECT_EQ(queue_.NumQueuedFiles(), 2);
}

}  // namespace
}  // namespace OCR::testing

namespace OCR::testing {
namespace {

// A page asked for before its turn brings the file's pages up to it in at
// once (no more than the file holds), and their recognition keeps file
// order, one page a turn, before the file's next pages are added.  A page
// gone meanwhile is passed over; a page that cannot be added ends the run
// ahead there and keeps its own turn.
TEST_F(FileQueueTest, APageAskedForBeforeItsTurnBringsThePagesUpToItIn) {
  const std::string tif = File("book.tif", 8);
  queue_.QueueOpenedFile(1, tif, false);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  host_.busy = true;  // page 1 is being recognised
  host_.colourPages = {3};
  EXPECT_EQ(queue_.AddPagesAhead(1, 4), 4);
  EXPECT_EQ(queue_.GetQueuedFilePageCount(1), 8);
  const auto pages = host_.book->RootSection()->Pages();
  ASSERT_EQ(pages->Count(), 4);
  pages->Remove(2);  // the file's page 3, removed before its turn
  host_.broken.insert({tif, 7});
  EXPECT_EQ(queue_.AddPagesAhead(1, 10), 1);  // page 6; page 7 cannot be
  EXPECT_TRUE(host_.read.empty());
  DrainRecognising();
  EXPECT_EQ(host_.read, (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4"}));
  EXPECT_EQ(host_.killed, std::vector<std::string>{"colour3"});
  EXPECT_EQ(host_.added, (std::vector<std::string>{
                             "1:" + tif + ":1:-1:-1", "1:" + tif + ":2:ahead", "1:" + tif + ":3:ahead",
                             "1:" + tif + ":4:ahead", "1:" + tif + ":5:ahead", "1:" + tif + ":6:ahead",
                             "1:" + tif + ":8:-1:-1:behind"}));
  EXPECT_EQ(host_.skipped, std::vector<std::string>{tif + ":7"});
  EXPECT_EQ(host_.ahead, (std::vector<std::string>{tif + ":1/8", tif + ":2/8", tif + ":4/8",
                                                   tif + ":5/8", tif + ":6/8", "stop"}));
}

// Only the first queued file's pages come ahead, of its own document, once
// its first page is in, and only a TIFF file's added at the end of it.  The
// colour picture of a page shown before its turn goes with the recognition
// its showing queues; a closed document's pictures are deleted with its file.
TEST_F(FileQueueTest, PagesComeAheadOnlyAtTheEndOfTheFirstFilesDocument) {
  const std::string tif = File("book.tif", 5);
  const std::string pdf = File("book.pdf", 5);
  const std::string scan = File("scan.tif", 5);
  queue_.QueueOpenedFile(1, tif, false);
  EXPECT_EQ(queue_.AddPagesAhead(1, 2), 0);  // nothing of it is in yet
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  queue_.QueueOpenedFile(2, pdf, false);
  EXPECT_EQ(queue_.AddPagesAhead(2, 2), 0);
  host_.colourPages = {2, 3};
  ASSERT_EQ(queue_.AddPagesAhead(1, 2), 2);
  const auto pages = host_.book->RootSection()->Pages();
  EXPECT_EQ(queue_.TakeColourAddedAhead(pages->Item(1)), "colour2");
  EXPECT_EQ(queue_.TakeColourAddedAhead(pages->Item(1)), "");
  host_.closed.insert(1);
  Drain();
  EXPECT_EQ(host_.killed, std::vector<std::string>{"colour3"});
  EXPECT_TRUE(host_.read.empty());
  EXPECT_EQ(queue_.AddPagesAhead(2, 2), 0);  // a PDF page is drawn in its turn
  FileQueue inserting(host_);
  inserting.QueueTIFFFile(3, scan, "", false, 2, -1);
  ASSERT_TRUE(inserting.BeginNextQueuedPage());
  EXPECT_EQ(inserting.AddPagesAhead(3, 2), 0);
}

// A PDF page asked for before its turn is shown once its turn adds it (a
// later ask replaces an earlier one, and the file's last page is as far as
// one goes); a file that brings no more pages, or another document's, does
// not take the ask.
TEST_F(FileQueueTest, APdfPageAskedForIsShownOnceItsTurnAddsIt) {
  const std::string pdf = File("book.pdf", 6);
  queue_.QueueOpenedFile(1, pdf, false);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(queue_.AddPagesAhead(1, 2), 0);
  const auto pages = host_.book->RootSection()->Pages();
  const auto first = pages->Add();
  EXPECT_TRUE(queue_.ShowWhenAdded(1, 2, first));
  EXPECT_FALSE(queue_.ShowWhenAdded(2, 2, first));
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_TRUE(queue_.ShowWhenAdded(1, 9, first));  // page 6, the last
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_TRUE(host_.shown.empty());
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_EQ(host_.shown, std::vector<std::string>{"1:1"});
  Drain();
  EXPECT_EQ(host_.shown.size(), 1u);
  EXPECT_FALSE(queue_.ShowWhenAdded(1, 1, first));
}

// A file the user opened has its first page painted before anything else
// of it is done: no page is added and no work ahead starts meanwhile, even
// once the page is recognised; the paint brings both.  A paint that comes
// after the file is gone does nothing.
TEST_F(FileQueueTest, AnOpenedFilesFirstPageIsPaintedBeforeItsOtherPagesAreRead) {
  const std::string pdf = File("book.pdf", 3);
  host_.paintPending = true;
  queue_.QueueOpenedFile(1, pdf, false);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  EXPECT_TRUE(host_.ahead.empty());
  EXPECT_FALSE(queue_.BeginNextQueuedPage());  // page 1 is recognised: still waiting
  EXPECT_EQ(host_.added.size(), 1u);
  ASSERT_TRUE(host_.painted);
  std::exchange(host_.painted, nullptr)();
  EXPECT_EQ(host_.ahead, (std::vector<std::string>{pdf + ":1/3", pdf + ":2/3"}));
  EXPECT_EQ(host_.added.size(), 2u);
  Drain();
  EXPECT_EQ(host_.added.size(), 3u);

  const std::string tif = File("book.tif", 2);
  queue_.QueueOpenedFile(2, tif, false);
  ASSERT_TRUE(queue_.BeginNextQueuedPage());
  host_.closed.insert(2);
  EXPECT_FALSE(queue_.BeginNextQueuedPage());  // its window went: the file goes
  EXPECT_EQ(queue_.NumQueuedFiles(), 0);
  ASSERT_TRUE(host_.painted);
  const std::size_t asked = host_.ahead.size();
  std::exchange(host_.painted, nullptr)();
  EXPECT_EQ(host_.ahead.size(), asked);
}

}  // namespace
}  // namespace OCR::testing

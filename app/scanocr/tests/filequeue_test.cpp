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
  void WorkAhead(const std::string& path, int32_t page, int32_t count) override {
    ahead.push_back(path + ":" + std::to_string(page) + "/" + std::to_string(count));
  }
  void StopWorkAhead() override { ahead.push_back("stop"); }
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

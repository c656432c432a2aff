// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/lectoriasite.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "controls/onlinebooks/tests/sitefixture.h"
#include "platform/core/roots.h"
#include "platform/core/thread.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using V = std::vector<std::string>;

// Checks the site that reads its books from a disc: first the order of chapter names and the
// search for the mount point, then whole builds and fetches. For those the fixture lays out a
// folder as the disc, and Table passes it to the site as lectoriaRoot. The disc's index.txt gives
// author, title and path parted by tabs, and a fetch copies the file named there or joins a
// folder's chapters into one text.
TEST(Lectoria, ChapterOrder) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // 2: cannot be compared
  } cases[] = {
      {"chap2.txt", "chap10.txt", -1}, {"chap10.txt", "chap1.txt", 1},   {"book1_2.txt", "book1_10.txt", -1},
      {"intro.txt", "chap1.txt", 2},   {"a1.txt", "b1.txt", 2},           {"ch1.txt", "ch1_2.txt", 2},
      {"ch3.txt", "ch3.doc", 0},       {"ch99999999999999999999.txt", "ch1.txt", 1},
  };
  for (const Case& c : cases) {
    // Numbers count by value, so chap2 comes before chap10, and the extension does not matter.
    // Names that differ outside their numbers, or that hold a different count of them as ch1 and
    // ch1_2 do, have no order.
    const std::optional<int> r = CompareChapters(c.a, c.b);
    if (c.order == 2) {
      EXPECT_FALSE(r) << c.a << " " << c.b;
    } else {
      ASSERT_TRUE(r) << c.a << " " << c.b;
      // Only the sign of the result matters, so it is reduced to -1, 0 or 1 first.
      EXPECT_EQ(*r < 0 ? -1 : *r > 0 ? 1 : 0, c.order) << c.a << " " << c.b;
    }
  }
}

TEST(Lectoria, FindsTheCdRomInTheMountTable) {
  const std::string dir = zt::testing::MakeTempDir("mounts");
  zt::testing::WriteFile(dir + "/mountinfo",
                         "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                         "40 22 11:0 / /media/cd\\040rom ro - iso9660 /dev/sr0 ro\n");
  // The mount table writes a blank as \040, which has to be turned back. The iso9660 entry is
  // taken, not the ext4 one.
  EXPECT_EQ(FindDiscRoot(dir + "/mountinfo"), "/media/cd rom");
  zt::testing::WriteFile(dir + "/none", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
  EXPECT_EQ(FindDiscRoot(dir + "/none"), "");
}

// The chapters of "tale" are written out of order, "bad" holds two names that cannot be compared,
// and "empty" has no files, so each folder leads a fetch to another outcome.
class LectoriaTest : public ControlFixture {
 protected:
  LectoriaTest() : disc_(zt::testing::MakeTempDir("disc")) {
    std::filesystem::create_directories(disc_ + "/books/tale");
    std::filesystem::create_directories(disc_ + "/books/bad");
    std::filesystem::create_directories(disc_ + "/books/empty");
    zt::testing::WriteFile(disc_ + "/books/single.txt", std::string(5000, 's'));
    zt::testing::WriteFile(disc_ + "/books/tale/chap10.txt", "ten ");
    zt::testing::WriteFile(disc_ + "/books/tale/chap2.txt", "two ");
    zt::testing::WriteFile(disc_ + "/books/tale/chap1.txt", "one ");
    zt::testing::WriteFile(disc_ + "/books/bad/intro.txt", "i");
    zt::testing::WriteFile(disc_ + "/books/bad/chap1.txt", "c");
    // Five of these eight lines become books. The line without tabs, the path without a leading
    // backslash and the last line, which has no line end, are left out; a fourth column does no
    // harm.
    zt::testing::WriteFile(disc_ + "/index.txt",
                           "Austen\tEmma\t\\books\\single.txt\textra\r\n"
                           "UNKNOWN\tA Tale: Told\t\\books\\tale\r\n"
                           "Nobody\tBad\t\\books\\bad\r\n"
                           "Someone\tEmpty\t\\books\\empty\r\n"
                           "Nobody\tEscape\t\\..\\..\\etc\r\n"
                           "no tabs here\r\n"
                           "X\tRelative\tbooks\\single.txt\r\n"
                           "Last\tWithout end\t\\books\\single.txt");
  }
  SiteTable Table() override {
    SiteTable t = testing::TestTable();
    t.lectoriaRoot = disc_;
    return t;
  }
  std::string disc_;
};

TEST_F(LectoriaTest, IndexFilesAndChapterFolders) {
  auto site = Make<CLectoriaSite>();
  EXPECT_EQ(site->Location(), disc_ + "/");
  ASSERT_EQ(Build(site), 0);
  BookInfosPtr books = site->BookInfos();
  ASSERT_EQ(books->Count(), 5);
  EXPECT_EQ(books->At(1)->Author(), "");  // UNKNOWN
  EXPECT_EQ(books->At(0)->Property("language"), "00");

  ASSERT_EQ(FetchBook(books->At(0)), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), std::string(5000, 's'));
  ASSERT_EQ(FetchBook(books->At(1)), 0);
  // The title becomes the file name, with a blank for the colon, which leaves two blanks in a row.
  EXPECT_EQ(std::filesystem::path(events.lastFiles.at(0)).filename(), "A Tale  Told.txt");
  // Joined by chapter number as 1, 2, 10, with nothing put in between; the blanks belong to the
  // files.
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "one two ten ");
  // The order of intro.txt and chap1.txt is undefined, and the fetch fails instead of guessing
  // one.
  EXPECT_EQ(FetchBook(books->At(2)), kIllegalFileName);
  EXPECT_EQ(FetchBook(books->At(3)), kCannotFindFile);  // an empty folder is no book
  EXPECT_EQ(FetchBook(books->At(4)), kIllegalFileName);  // never outside the disc
  EXPECT_TRUE(events.lastFiles.empty());

  // The index comes from the cache afterwards, also with another disc.
  std::filesystem::remove(disc_ + "/index.txt");
  auto again = Make<CLectoriaSite>();
  ASSERT_EQ(Build(again), 0);
  EXPECT_EQ(again->BookInfos()->Count(), 5);
  again->DiscardCache();
  // The disc folder is still there and only its index is gone, which is a different error from the
  // kNoDisc of a missing folder.
  EXPECT_EQ(Build(again), kCannotAccessIndex);
  again->PutLocation(disc_ + "/nowhere");
  EXPECT_EQ(again->Location(), disc_ + "/nowhere/");
  EXPECT_EQ(Build(again), kNoDisc);
  EXPECT_EQ(FetchBook(books->At(0)), 0);  // the first site still reads its disc
}

TEST_F(LectoriaTest, AStoppedCopyIsNeverHandedOut) {
  // The book is a pipe, so the copy waits for the test between its reads.
  const std::string pipe = disc_ + "/books/pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto site = Make<CLectoriaSite>();
  ASSERT_EQ(Build(site), 0);
  // Made by hand, because the index on the disc does not list the pipe.
  auto book = std::make_shared<CLectoriaBookInfo>(site, "A", "Piped", "\\books\\pipe.txt");
  zt::Thread writer([&](zt::StopToken stop) {
    // The copy may have closed its end before the rest is written: the
    // write then fails, and the test goes on.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocked for this thread only. Unblocked, the signal would by default end the whole test
    // process.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::ofstream out(pipe, std::ios::binary);
    out << std::string(2048, 'a') << std::flush;
    // The hook's RequestStop cuts this wait short; the number is only the upper limit.
    stop.SleepFor(10000);  // until the copy was stopped
    out << std::string(2048, 'b') << std::flush;
  });
  events.onEvent = [&](const std::string& e) {
    // A pipe has no size, so the total is 0, and 2048 is the first block written. The fetch must
    // be stopped before the writer is let go, or the rest could arrive and the copy end normally.
    if (e == "FetchProgress 2048/0") {
      book->TerminateFetch();
      writer.RequestStop();
    }
  };
  EXPECT_EQ(FetchBook(book), kTerminatedByUser);
  // The writer uses the test's local variables by reference, so it has to finish before they go
  // away.
  writer.Join();
  EXPECT_TRUE(events.lastFiles.empty());
  // The part already copied must be gone from the temporary folder too.
  EXPECT_FALSE(std::filesystem::exists(zt::roots::TempDir() + "/pipe.txt"));
}

}  // namespace
}  // namespace bibliant

// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/core/thread.h"
#include "platform/net/httpclient.h"
#include "platform/net/testserver/testserver.h"
#include "platform/testing/testroots.h"

namespace zt::net {
namespace {

using testing::Reply;
using testing::TestServer;
namespace fs = std::filesystem;

// Downloads from local servers into a fresh temporary folder and checks both the returned error
// and what is left on disk. The fixture serves a whole, a cut and an oversized body, and Get turns
// a path into a request to that server. After a transfer Names lists the folder, so a leftover
// under any file name shows up, not only one at the target path. It sorts because directory
// iteration has no set order.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zt::testing::MakeTempDir("download");
    Reply book = Reply::Html("chapter ");
    // The body is repeated up to this size: 100000 bytes are 12500 times the 8 bytes of "chapter
    // ", so the file starts "chapter chapter ".
    book.size = 100000;
    server_.Serve("/book", book);
    Reply cut = Reply::Html(std::string(3000, 'c'));
    // Announces 9000 bytes but holds 3000, so the transfer ends 6000 short and counts as a receive
    // error.
    cut.announcedSize = 9000;
    server_.Serve("/cut", cut);
    Reply huge = Reply::Html("h");
    huge.size = 4 << 20;
    server_.Serve("/huge", huge);
  }
  HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = server_.Url(path);
    return r;
  }
  TestServer server_;
  std::string dir_;
};

TEST_F(Download, AWholeBodyBecomesTheFileAndNothingElseIsLeft) {
  const std::string path = dir_ + "/book.zip";
  const HttpResponse res = DownloadToFile(Get("/book"), path);
  ASSERT_TRUE(res.Ok()) << res.detail;
  EXPECT_EQ(fs::file_size(path), 100000u);
  EXPECT_EQ(zt::testing::ReadFile(path).substr(0, 16), "chapter chapter ");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"book.zip"});
}

TEST_F(Download, AFailedOrStoppedTransferLeavesNoFile) {
  struct Case {
    const char* path;
    int64_t maxBytes;
    NetError error;
  };
  // /missing is not served. Perform alone would call its 404 a completed request, but a download
  // must not save an error page as the file. /huge is 4 MiB against a limit of 1 MiB.
  const Case cases[] = {
      {"/cut", 64 << 20, NetError::kReceive},
      {"/missing", 64 << 20, NetError::kHttpStatus},
      {"/huge", 1 << 20, NetError::kTooLarge},
  };
  for (const Case& c : cases) {
    HttpRequest r = Get(c.path);
    r.maxBytes = c.maxBytes;
    EXPECT_EQ(DownloadToFile(r, dir_ + "/out.bin").error, c.error) << c.path;
    EXPECT_TRUE(Names(dir_).empty()) << c.path;
  }

  Reply slow = Reply::Html(std::string(50000, 's'));
  slow.stallAfter = 20000;
  server_.Serve("/slow", slow);
  // The request holds only the address of this flag, so the flag has to outlive the transfer
  // thread.
  std::atomic<bool> cancel{false};
  HttpRequest r = Get("/slow");
  r.cancel = &cancel;
  HttpResponse res;
  zt::Thread t([&] { res = DownloadToFile(r, dir_ + "/slow.bin"); });
  // Waiting for the stall puts the cancel in the middle of the body, after 20000 of 50000 bytes,
  // and not before the request has begun.
  ASSERT_TRUE(server_.WaitForStalls(1));
  cancel = true;
  // The other thread writes res, so it may be read only after the join.
  t.Join();
  server_.ReleaseStalls();
  EXPECT_EQ(res.error, NetError::kCancelled);
  EXPECT_TRUE(Names(dir_).empty());
}

TEST_F(Download, AnExistingFileIsReplacedOnlyWhenAsked) {
  const std::string path = dir_ + "/book.zip";
  zt::testing::WriteFile(path, "mine");
  // Without the third argument an existing file is refused and its content kept.
  EXPECT_EQ(DownloadToFile(Get("/book"), path).error, NetError::kFileExists);
  EXPECT_EQ(zt::testing::ReadFile(path), "mine");
  // A failed download never touches it either.
  EXPECT_EQ(DownloadToFile(Get("/cut"), path, true).error, NetError::kReceive);
  EXPECT_EQ(zt::testing::ReadFile(path), "mine");
  ASSERT_TRUE(DownloadToFile(Get("/book"), path, true).Ok());
  EXPECT_EQ(fs::file_size(path), 100000u);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"book.zip"});
}

TEST_F(Download, AFolderThatCannotBeWrittenIsAFileError) {
  const std::string locked = zt::testing::MakeTempDir("locked");
  zt::testing::WithoutWriteAccess(locked, [&] {
    EXPECT_EQ(DownloadToFile(Get("/book"), locked + "/book.zip").error, NetError::kFile);
  });
  EXPECT_TRUE(Names(locked).empty());
}

TEST_F(Download, FtpWhereTheRequestAsksForIt) {
  TestServer ftp(TestServer::kFtp);
  Reply book = Reply::Html("page ");
  book.size = 50000;
  ftp.Serve("/pub/books/book.txt", book);
  HttpRequest r;
  r.url = ftp.Url("/pub/books/book.txt");
  EXPECT_EQ(Perform(r).error, NetError::kSchemeRefused);  // not without asking
  // The refusal comes before any contact: the server has seen nothing.
  EXPECT_EQ(ftp.RequestCount(), 0u);
  r.allowFtp = true;
  const HttpResponse res = Perform(r);
  ASSERT_TRUE(res.Ok()) << res.detail;
  EXPECT_EQ(res.body.size(), 50000u);
  EXPECT_EQ(ftp.Requests().back().method, "RETR");
  EXPECT_EQ(ftp.Requests().back().path, "/pub/books/book.txt");

  const std::string path = dir_ + "/book.txt";
  ASSERT_TRUE(DownloadToFile(r, path).Ok());
  EXPECT_EQ(fs::file_size(path), 50000u);
  r.url = ftp.Url("/pub/books/missing.txt");
  // A file missing over FTP gives the same error as an HTTP error status, so callers need no
  // separate case.
  EXPECT_EQ(DownloadToFile(r, dir_ + "/missing.txt").error, NetError::kHttpStatus);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"book.txt"});
}

}  // namespace
}  // namespace zt::net

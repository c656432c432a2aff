// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/zndlsite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/onlinebooks/tests/sitefixture.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/roots.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using V = std::vector<std::string>;

// Puts listing files and patch archives on the fixture's FTP service, lets a control's site read
// them, and checks the books, events and error codes that come out. LookForBooks and Fetch start
// the work, and WaitDone has to come before the results are read. The number given to WaitDone
// counts completions since the start of the test, not since the last call, so it rises as a test
// goes on.
constexpr const char* kFirst =
    "<PATCH href=\"ftp.maker.test/pub/patches/r601.zip\" product=\"Reader\" version=\"6.01\">\r\n"
    "<description>Fixes <b>the</b> reading of long pages</description>\r\n"
    "<upgrades>6.0</upgrades>\r\n<upgrades></upgrades>\r\n<upgrades>6.0.1</upgrades>\r\n</PATCH>\r\n"
    "<other><patch href=\"hidden\"></patch></other>\r\n"
    "<News href=\"http://www.maker.test/n1\" product=\"Reader\" date=\"20030512\">\r\n"
    "<description>Version 6.01 is out.</description>\r\n</News>";
constexpr const char* kSecond =
    "<patch href=\"ftp.maker.test/pub/patches\\winfix.exe\" product=\"Writer\" version=\"2.0\"></patch>";

// Packs the members and returns the archive's bytes. AddFile takes its content from a file, so
// every member is first written as m0, m1 and so on; a member name such as program/x then needs no
// folder on disk. The inner block ends the archive object before the file is read back.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
  const std::string dir = zt::testing::MakeTempDir("patch");
  {
    zt::zipkit::ZipArchive zip(dir + "/p.zip", zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    int n = 0;
    for (const auto& [name, bytes] : members) {
      const std::string file = dir + "/m" + std::to_string(n++);
      zt::testing::WriteFile(file, bytes);
      zip.AddFile(file, name);
    }
    zip.Commit();
  }
  return zt::testing::ReadFile(dir + "/p.zip");
}

// Built once and kept, so that the served file, the expected size and the expected content are the
// same bytes.
const std::string& SignedPatch() {
  static const std::string bytes = Zip({{"manifest", "Patch 6.01"}, {"manifest.sig", "00ff"}, {"program/x", "x"}});
  return bytes;
}

class ZndlTest : public ControlFixture {
 protected:
  BookSitePtr Zndl() {
    BookSitePtr site;
    // EXPECT and not ASSERT, since ASSERT returns without a value and this method has one to give.
    EXPECT_TRUE(control->ZNDLSite(site).Ok());
    return site;
  }
};

// Three books are expected: two records of a.zni, then one of b.zni. The patch nested in the other
// element is no record of its own, and readme.txt lacks the extension.
TEST_F(ZndlTest, RecordsOfTwoFilesInListingOrder) {
  service->FtpFile("ftp.maker.test/pub/zni/a.zni", kFirst);
  service->FtpFile("ftp.maker.test/pub/zni/b.zni", kSecond);
  service->FtpFile("ftp.maker.test/pub/zni/readme.txt", "ignored");
  BookSitePtr site = Zndl();
  EXPECT_EQ(site->SiteName(), "Zandrel, Inc.");
  EXPECT_EQ(site->Location(), "https://www.maker.test/");
  site->LookForBooks();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.lastError, 0);
  BookInfosPtr books = site->BookInfos();
  ASSERT_EQ(books->Count(), 3);
  BookInfoPtr patch = books->At(0);
  EXPECT_EQ(patch->GetType(), "Patch");
  EXPECT_EQ(patch->Title(), "Reader 6.01");
  EXPECT_EQ(patch->Author(), "Zandrel, Inc.");
  EXPECT_EQ(patch->Description(), "Fixes <B>the</B> reading of long pages");
  // The listing has 6.0, an empty entry and 6.0.1; the empty one leaves no gap in the joined text.
  EXPECT_EQ(patch->Property("UpgradableVersions"), "6.0, 6.0.1");
  EXPECT_EQ(patch->Property("PatchID"), "r601.zip");
  EXPECT_EQ(patch->Property("language"), "09");
  BookInfoPtr news = books->At(1);
  EXPECT_EQ(news->GetType(), "News");
  // The record has no title; news takes its description, where the patch above takes product and
  // version.
  EXPECT_EQ(news->Title(), "Version 6.01 is out.");
  EXPECT_EQ(news->Property("Date"), "20030512");
  EXPECT_EQ(news->Property("PatchVersion"), "");
  EXPECT_EQ(books->At(2)->Property("PatchID"), "winfix.exe");  // a backslash separates too
  EXPECT_EQ(books->At(2)->Property("UpgradableVersions"), "");

  // The searches the program makes of this catalogue.
  BookInfosPtr found;
  ASSERT_TRUE(books->Search("type contains 'patch' & upgradableversions contains '6.0'", found).Ok());
  EXPECT_EQ(found->Count(), 1);
  // 20030512 is the one date in the list; the patches carry none and do not match.
  ASSERT_TRUE(books->Search("date > '20030101'", found).Ok());
  EXPECT_EQ(found->Count(), 1);
  PatchIDList installed({"R601.ZIP"});
  ASSERT_TRUE(control->RemovePatches(books, installed, found).Ok());
  ASSERT_EQ(found->Count(), 1);  // the other patch; news never
  EXPECT_EQ(found->At(0)->Title(), "Writer 2.0");
}

TEST_F(ZndlTest, RecordFormsAndListRows) {
  CInfoArray a;
  a.Parse(kFirst);
  ASSERT_EQ(a.records.size(), 2u);
  // ToText writes a settled form: PATCH in lower case, b in capitals, the empty upgrades entry
  // gone.
  EXPECT_EQ(a.records[0]->ToText(),
            "<patch href=\"ftp.maker.test/pub/patches/r601.zip\" product=\"Reader\" version=\"6.01\">\r\n"
            "<description>Fixes <B>the</B> reading of long pages</description>\r\n"
            "<upgrades>6.0</upgrades>\r\n<upgrades>6.0.1</upgrades>\r\n</patch>");
  EXPECT_EQ(a.records[1]->ListRow(), (V{"2003/05/12", "Reader", "http://www.maker.test/n1", "Version 6.01 is out."}));
  EXPECT_EQ(a.records[0]->ListColumns(), (V{"Product", "Patch Version", "Upgradable Versions", "URL", "Description"}));
  CInfoArray again;
  // Text made by ToText must parse to the same records, also with nothing between the two.
  again.Parse(a.records[0]->ToText() + a.records[1]->ToText());
  ASSERT_EQ(again.records.size(), 2u);
  EXPECT_EQ(again.records[1]->ToText(), a.records[1]->ToText());
}

TEST_F(ZndlTest, FailuresOfTheServer) {
  BookSitePtr site = Zndl();
  // An empty folder: 606 and no books.
  service->FtpFolder("ftp.maker.test/pub/zni/");
  site->LookForBooks();
  ASSERT_TRUE(WaitDone(1));
  EXPECT_EQ(events.lastError, kCannotAccessIndex);
  EXPECT_EQ(site->BookInfos()->Count(), 0);
  // A missing folder: 605.
  BookSitePtr other;
  {
    // The address is part of the table a control is made with, so another folder needs a second
    // control. It reports to the same events object, hence WaitDone(2).
    SiteTable t = testing::TestTable();
    t.newsAndPatches = "ftp.maker.test/nowhere";
    CBibliantCtrl c2(t, service, &loop);
    c2.SetUserMode(true);
    c2.Advise(&events);
    c2.ZNDLSite(other);
    other->LookForBooks();
    ASSERT_TRUE(WaitDone(2));
    EXPECT_EQ(events.lastError, kCannotChangeFtpDirectory);
  }
  // No server: 604.
  service->FtpDown(true);
  site->LookForBooks();
  ASSERT_TRUE(WaitDone(3));
  EXPECT_EQ(events.lastError, kCannotCreateFtpSession);
}

TEST_F(ZndlTest, ASettingWithoutAFolderListsTheStartFolder) {
  SiteTable t = testing::TestTable();
  t.newsAndPatches = "ftp.maker.test";
  service->FtpFile("ftp.maker.test/top.zni", kSecond);
  CBibliantCtrl c2(t, service, &loop);
  c2.SetUserMode(true);
  c2.Advise(&events);
  BookSitePtr site;
  c2.ZNDLSite(site);
  site->LookForBooks();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(events.lastError, 0);
  EXPECT_EQ(site->BookInfos()->Count(), 1);
  EXPECT_EQ(service->FtpLog().at(1), "LIST *.zni");
}

TEST_F(ZndlTest, FetchDownloadsThePatchWithoutRunningIt) {
  service->FtpFile("ftp.maker.test/pub/zni/a.zni", kFirst);
  service->FtpFile("ftp.maker.test/pub/patches/r601.zip", SignedPatch());
  BookSitePtr site = Zndl();
  site->LookForBooks();
  ASSERT_TRUE(WaitDone());
  BookInfoPtr patch = site->BookInfos()->At(0);
  // Drops the events of the listing so that front is the first event of the fetch; the count of
  // completions goes on, hence WaitDone(2) below.
  events.events.clear();
  patch->Fetch();
  ASSERT_TRUE(WaitDone(2));
  const std::string size = std::to_string(SignedPatch().size());
  EXPECT_EQ(events.events.front(), "FetchProgress 0/" + size);
  EXPECT_EQ(events.events.back(), "FetchDone 1 0");
  ASSERT_EQ(events.lastFiles.size(), 1u);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles[0]), SignedPatch());
  EXPECT_NE(events.lastFiles[0].find("/r601.zip"), std::string::npos);
  // A patch the server does not have.
  BookInfoPtr news = site->BookInfos()->At(1);
  patch = nullptr;
  // Replaces the listing with one naming a file the service lacks; the site must list again before
  // its book 0 is the new one.
  service->FtpFile("ftp.maker.test/pub/zni/a.zni", "<patch href=\"ftp.maker.test/pub/patches/gone.zip\"></patch>");
  site->LookForBooks();
  ASSERT_TRUE(WaitDone(3));
  site->BookInfos()->At(0)->Fetch();
  ASSERT_TRUE(WaitDone(4));
  EXPECT_EQ(events.Completions().back(), "FetchDone 0 611");
}

TEST_F(ZndlTest, APatchWithoutASignedManifestIsNotKept) {
  service->FtpFile("ftp.maker.test/pub/zni/a.zni", kFirst);
  BookSitePtr site = Zndl();
  site->LookForBooks();
  ASSERT_TRUE(WaitDone());
  const BookInfoPtr patch = site->BookInfos()->At(0);
  // Counts the files directly in the temp folder; taken before and after the refused fetches, it
  // shows whether a download was left behind.
  auto tempFiles = [] {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(zt::roots::TempDir())) n += e.is_regular_file();
    return n;
  };
  const std::size_t files = tempFiles();
  // Two ways to fail: bytes that are no archive, and an archive with a manifest but no
  // manifest.sig.
  for (const std::string& bytes : {std::string("MZ a program"), Zip({{"setup.sh", "x"}, {"manifest", "m"}})}) {
    service->FtpFile("ftp.maker.test/pub/patches/r601.zip", bytes);
    const int before = events.done;
    patch->Fetch();
    ASSERT_TRUE(WaitDone(before + 1));
    EXPECT_EQ(events.lastError, kUnsignedPatch);
    EXPECT_TRUE(events.lastFiles.empty());
  }
  EXPECT_EQ(tempFiles(), files);
  // One folder deep is a patch folder packed whole.
  service->FtpFile("ftp.maker.test/pub/patches/r601.zip",
                   Zip({{"patch/manifest", "m"}, {"patch/manifest.sig", "s"}, {"patch/program/a", "a"}}));
  const int before = events.done;
  patch->Fetch();
  ASSERT_TRUE(WaitDone(before + 1));
  EXPECT_EQ(events.lastError, 0);
}

}  // namespace
}  // namespace bibliant

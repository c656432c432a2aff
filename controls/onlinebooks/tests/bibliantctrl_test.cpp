// Zandrel Tessaly - GPL-3.0-or-later
// The control: its site lists, the decryption program, the encrypted
// marker, merging lists and its life beside the sites.
#include "controls/onlinebooks/bibliantctrl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "controls/onlinebooks/tests/bookfixtures.h"
#include "controls/onlinebooks/tests/sitefixture.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::TestBook;
using V = std::vector<std::string>;

// Exercises the control from outside: the site lists it hands out, merging of book lists, error
// texts, detection of encrypted books, the external decryption program and destruction during a
// running build. Most tests use a fixture that supplies the control, a fake web service, an event
// loop and an event recorder. The decryption tests write small shell scripts in place of the real
// program. List positions count from 1, as the loop in this helper shows.
V Names(const std::shared_ptr<CBookSites>& list) {
  V out;
  for (int32_t i = 1; i <= list->Count(); ++i) {
    BookSitePtr s;
    list->Item(i, s);
    out.push_back(s->SiteName());
  }
  return out;
}

TEST_F(ControlFixture, SiteListsInTheirFixedOrder) {
  std::shared_ptr<CBookSites> a, b, mags;
  ASSERT_TRUE(control->BookSites(a).Ok());
  ASSERT_TRUE(control->BookSites(b).Ok());
  // Two requests give two list objects over the same sites. That is why the removal from a below
  // leaves b at ten entries.
  EXPECT_NE(a, b);
  EXPECT_EQ(Names(a), (V{"Lectoria", "Project Gutenberg", "Baen Free Library", "Bookshare.org",
                         "Bookshare.org New Books", "Web Braille", "Accessible Book Collection",
                         "International Braille Research Center", "Fondazione Ezio Galiano", "Progetto Manuzio"}));
  BookSitePtr first, again;
  a->Item(1, first);
  b->Item(1, again);
  EXPECT_EQ(first, again);  // the same site objects
  ASSERT_TRUE(a->Remove(1).Ok());
  EXPECT_EQ(a->Count(), 9);
  EXPECT_EQ(b->Count(), 10);
  // Valid positions run from 1 to Count(). After the removal that is 1 to 9, so 0 and 10 both fail
  // and change nothing.
  EXPECT_EQ(a->Remove(0).HResult(), kE_FAIL);
  EXPECT_EQ(a->Remove(10).HResult(), kE_FAIL);
  EXPECT_EQ(a->Count(), 9);
  BookSitePtr none;
  EXPECT_EQ(a->Item(10, none).HResult(), kE_FAIL);

  ASSERT_TRUE(control->MagSites(mags).Ok());
  EXPECT_EQ(Names(mags), (V{"Web Braille", "ACB Braille Forum", "NFB Publications", "AFB Access World",
                            "Talking Newspaper UK", "Bookshare.org"}));
  BookSitePtr magWeb;
  mags->Item(1, magWeb);
  BookSitePtr bookWeb;
  b->Item(6, bookWeb);
  EXPECT_NE(magWeb, bookWeb);  // objects of their own

  // Braille-only sites, as the program's search forms leave them out.
  V braille;
  // The expected names follow the order of the lists: two from the book sites, then four from the
  // magazine sites. Web Braille appears twice because it is in both.
  for (const auto& list : {b, mags}) {
    for (int32_t i = 1; i <= list->Count(); ++i) {
      BookSitePtr s;
      list->Item(i, s);
      if (s->Audience()->BrailleOnly()) braille.push_back(s->SiteName());
    }
  }
  EXPECT_EQ(braille, (V{"Web Braille", "International Braille Research Center", "Web Braille", "ACB Braille Forum",
                        "NFB Publications", "AFB Access World"}));

  BookSitePtr zndl, zndl2;
  ASSERT_TRUE(control->ZNDLSite(zndl).Ok());
  control->ZNDLSite(zndl2);
  EXPECT_EQ(zndl, zndl2);
  auto e = b->NewEnum();
  std::vector<BookSitePtr> out;
  // Next returns 0 when it delivers as many items as were asked for. Index 2 of the vector is the
  // third site.
  EXPECT_EQ(e->Next(3, out), 0);
  EXPECT_EQ(out[2]->SiteName(), "Baen Free Library");
}

TEST(ControlWithoutContainer, ListsOnlyAtRunTime) {
  // This control is built directly, without the fixture's container, and then refuses its site
  // properties with an exception code instead of handing out empty lists.
  zt::EventLoop loop;
  CBibliantCtrl control(testing::TestTable(), std::make_shared<testing::FakeService>(), &loop);
  std::shared_ptr<CBookSites> sites;
  const BookStatus st = control.BookSites(sites);
  EXPECT_EQ(st.HResult(), kDISP_E_EXCEPTION);
  EXPECT_EQ(st.Description(), "Property may be accessed at run-time only.");
  BookSitePtr site;
  EXPECT_EQ(control.ZNDLSite(site).HResult(), kDISP_E_EXCEPTION);
  EXPECT_EQ(control.MagSites(sites).HResult(), kDISP_E_EXCEPTION);
}

TEST_F(ControlFixture, MergeAndTheErrorTable) {
  BookSitePtr owner = testing::OwnerSite();
  auto book = std::make_shared<TestBook>(owner, "Same", "A");
  // The same book object stands in both lists. Merging appends without removing duplicates, so one
  // item and two items make three.
  BookInfosPtr one = testing::ListOf({book}), two = testing::ListOf({book, std::make_shared<TestBook>(owner, "B", "b")});
  BookInfosPtr merged;
  ASSERT_TRUE(control->MergeInfos(one, two, merged).Ok());
  EXPECT_EQ(testing::Titles(merged), (V{"Same", "Same", "B"}));
  // A null list counts as empty. The result holds two books and not five, so merged is replaced
  // rather than added to.
  ASSERT_TRUE(control->MergeInfos(nullptr, two, merged).Ok());
  EXPECT_EQ(merged->Count(), 2);
  EXPECT_EQ(ErrorText(628), "The specied field can not be used in this method.");
  EXPECT_EQ(ErrorText(100), "Bibliant");
  // A number without an entry has an empty text in the table, and BookStatus puts its own fallback
  // text in its place.
  EXPECT_EQ(ErrorText(700), "");
  EXPECT_EQ(BookStatus::Error(700).Description(), "Unknown Error");
  // The code is 0x80040000 plus the error number: 601 is 0x259, which gives 0x80040259.
  EXPECT_EQ(BookStatus::Error(601).HResult(), static_cast<int32_t>(0x80040259u));
  EXPECT_EQ(BookStatus::Error(601).Number(), 601);
}

TEST_F(ControlFixture, EncryptedBookMarker) {
  const std::string dir = zt::testing::MakeTempDir("marker");
  // The file must begin with the exact marker bytes. What follows them does not matter, while a
  // shortened marker or one in lower case means not encrypted. A missing file is an error, not a
  // "no".
  zt::testing::WriteFile(dir + "/yes", std::string(kEncryptedBookMarker) + "rest of the book");
  zt::testing::WriteFile(dir + "/no", "BKS encrypted book v00");  // one byte short
  zt::testing::WriteFile(dir + "/case", "bks encrypted book v001...");
  bool encrypted = false;
  ASSERT_TRUE(control->IsEncryptedBookshare(dir + "/yes", encrypted).Ok());
  EXPECT_TRUE(encrypted);
  for (const char* f : {"/no", "/case"}) {
    ASSERT_TRUE(control->IsEncryptedBookshare(dir + f, encrypted).Ok());
    EXPECT_FALSE(encrypted) << f;
  }
  EXPECT_EQ(control->IsEncryptedBookshare(dir + "/missing", encrypted).Number(), kCannotFindFile);
}

// Points the decryption setting at a script in a temporary folder, so that each test decides how
// the program behaves.
class DecryptTest : public ControlFixture {
 protected:
  DecryptTest() : dir_(zt::testing::MakeTempDir("cipher")) {}
  SiteTable Table() override {
    SiteTable t = testing::TestTable();
    t.decryptProgram = dir_ + "/Cipher";
    return t;
  }
  // The file needs its execute permission before it can be started by its path. A fresh control is
  // then built on the table that names it.
  void Program(const std::string& script) {
    zt::testing::WriteFile(dir_ + "/Cipher", "#!/bin/sh\n" + script);
    ::chmod((dir_ + "/Cipher").c_str(), 0700);
    control = std::make_unique<CBibliantCtrl>(Table(), service, &loop);
  }
  std::string dir_;
};

TEST_F(DecryptTest, ThePasswordGoesOnStandardInputNeverOnTheCommandLine) {
  // The script refuses to go on unless its first argument is "decrypt", reads one line from
  // standard input, and writes its argument count and that line to the output path. The password
  // holds a quote, spaces and a dash, which would be split or misread if it passed through a
  // command line.
  Program("[ \"$1\" = decrypt ] || exit 3\nread pw\necho \"$# $pw\" > \"$3\"\n");
  ASSERT_TRUE(control->DecryptBookshareFile(dir_ + "/in.bks", dir_ + "/out.txt", "p\"w d -x", 10000).Ok());
  // Three arguments (decrypt, input, output); the password came on stdin.
  EXPECT_EQ(zt::testing::ReadFile(dir_ + "/out.txt"), "3 p\"w d -x\n");
}

TEST_F(DecryptTest, FailuresOfTheProgram) {
  // A program that ends with a nonzero code and one that is not there at all give the same error.
  Program("exit 2\n");
  EXPECT_EQ(control->DecryptBookshareFile("a", "b", "pw", 10000).Number(), kCannotRunDecryption);
  std::filesystem::remove(dir_ + "/Cipher");
  EXPECT_EQ(control->DecryptBookshareFile("a", "b", "pw", 10000).Number(), kCannotRunDecryption);
  // A program that does not end in time is ended.
  Program("echo $$ > \"" + dir_ + "/pid\"\nexec sleep 30\n");
  // The timeout of 0 runs out long before the 30 seconds of sleep. Because of exec, the sleep
  // keeps the shell's process number, so the number in the pid file is that of the process to be
  // ended.
  const BookStatus st = control->DecryptBookshareFile("a", "b", "pw", 0);
  EXPECT_EQ(st.Number(), kTimeoutExpired);
  EXPECT_EQ(st.Description(), "Timeout expired.");
  const std::string pid = zt::testing::ReadFile(dir_ + "/pid");
  // The script may be ended before it has written its number, and then there is nothing to check.
  // An ended child keeps its /proc entry until its parent has waited for it, so this also requires
  // that wait.
  if (!pid.empty()) {
    EXPECT_FALSE(std::filesystem::exists("/proc/" + pid.substr(0, pid.find('\n'))));
  }
}

TEST_F(ControlFixture, ASiteThatOutlivesItsControlRaisesNothing) {
  std::shared_ptr<CBookSites> sites;
  control->BookSites(sites);
  BookSitePtr galiano;
  sites->Item(9, galiano);
  // A reply without an end keeps the build running until the control is destroyed.
  testing::FakeReply endless;
  endless.endless = true;
  service->Serve("https://galiano.test/libri/elencop.txt", endless);
  ASSERT_TRUE(galiano->LookForBooks().Ok());
  control.reset();  // its workers are stopped, within a bounded time
  // Runs whatever the worker may have queued before it stopped. None of it may reach the recorder
  // as a completion.
  for (int i = 0; i < 50; ++i) loop.RunPending();
  EXPECT_EQ(events.done, 0);
  EXPECT_EQ(sites->BookInfos()->Count(), 0);  // the list still answers
}

}  // namespace
}  // namespace bibliant

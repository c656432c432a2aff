// Zandrel Tessaly - GPL-3.0-or-later
// The online front-end against loopback servers: a book search listed,
// downloaded and opened; downloads unpacked into the download folder; a
// reference article shown in a document with its links, followed, and
// the failures the user is told of.
#include <bzlib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/docwindow/fileopening.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/commandstate.h"
#include "app/modes/tests/nullmodes.h"
#include "app/online/front/frmlexiqua.h"
#include "app/online/front/frmonlstatus.h"
#include "app/online/front/onlinebooks.h"
#include "app/online/front/reference.h"
#include "app/online/front/referencewindows.h"
#include "app/online/front/searchdialogs.h"
#include "app/frameface/frameface.h"
#include "app/modes/featurelocks.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/booksites.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/requestthreads.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/prefs/preferencefile.h"
#include "outside/richtext/textdocument.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/net/testserver/testserver.h"
#include "platform/testing/runloop.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace Online {
namespace {

using zt::net::testing::Reply;
using zt::net::testing::TestServer;
namespace fs = std::filesystem;

// Runs the online windows against local servers, with the event loop turned by the test itself.
// One base fixture lays out folders, settings and the command bar; the book fixture points the
// book control at its server, and the reference fixture does the same with fake documents. A test
// sets the server's pages and queues the answers to message boxes first, then starts the work and
// turns the loop until a visible text or state changes. An answer queued too late would miss its
// box.
std::string Bzip2(const std::string& text) {
  // Compressed text can come out longer than the input, above all when it is short. For 1000 bytes
  // the room is 1000 + 10 + 700 = 1710.
  std::string out(text.size() + text.size() / 100 + 700, '\0');
  // Goes in as the room there is and comes back as the bytes written, which is why the string is
  // cut to it afterwards.
  unsigned int length = static_cast<unsigned int>(out.size());
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.data()),
                                     static_cast<unsigned int>(text.size()), 9, 0, 0),
            BZ_OK);
  out.resize(length);
  return out;
}

// One book and one file record, tied together by the id etext35. The file's path 3/5/35/35.txt is
// what the download test serves under /dirs/.
const std::string kCatalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rdf:RDF>\n"
    "<pgterms:etext rdf:ID=\"etext35\"><dc:title>The Time Machine</dc:title>"
    "<dc:creator>Wells, H. G.</dc:creator><dc:language>en</dc:language></pgterms:etext>\n"
    "<pgterms:file rdf:about=\"&f;3/5/35/35.txt\"><dc:format><dcterms:IMT><rdf:value>text/plain"
    "</rdf:value></dcterms:IMT></dc:format><dcterms:isFormatOf rdf:resource=\"#etext35\"/></pgterms:file>\n"
    "</rdf:RDF>\n";

// Settings in the test's own folders, the user's download folder among them.
class FrontTest : public ::testing::Test {
 protected:
  // The defaults are set first and then replaced by folders under the test's own root, so nothing
  // is read from or written to the real user's. The preference cache is emptied because it would
  // otherwise carry the settings of the test before.
  FrontTest() {
    app::InitDefaultPaths();
    app::CurrentUserName = "ANN";
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    app::Paths.DownloadFolder = roots.Base() + "/data/ANN/Download";
    app::Paths.ProgramFolder = roots.Base() + "/program";
    fs::create_directories(app::Paths.SettingsFolder);
    fs::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    modeState.commandBar.bar = &bar;
    zt::prefs::PreferenceFile::ForgetCache();
  }
  // The user name is program-wide and would reach the next test.
  ~FrontTest() override { app::CurrentUserName.clear(); }
  bool Enabled(const char* id) { return bar.Tools(id)->Enabled(); }
  // Declared first, so the folders outlast the other members of the fixture.
  zt::testing::ScopedRoots roots;
  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
  zt::forms::DialogScript script;
  app::Dialogs dialogs;  // standing alone
  PrefFileModule::PrefFiles prefs;
  // Declared after the bar, whose address it is given, so that it is destroyed before it.
  modes_test::NullModes modeState;
};

// Keeps the last status text for the tests to read. It has no main window and gives a fixed client
// size.
class StatusBar final : public app::FrameFace {
 public:
  void SetStatusText(const std::string& t) override { text = t; }
  std::string StatusText() override { return text; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
  std::string text;
};

class BooksTest : public FrontTest {
 protected:
  // Only the addresses of one site are turned to the test server; the others keep what the table
  // gives them, so a test that searches calls OnlyGutenberg first. This body runs after the member
  // initialisers, so online has already been made while control was still null.
  BooksTest() {
    bibliant::SiteTable t;
    t.gutenberg = http.BaseUrl();
    t.gutenbergFiles = http.BaseUrl();
    control = std::make_unique<bibliant::CBibliantCtrl>(t, bibliant::MakeNetTransport(), &loop);
  }
  ~BooksTest() override {
    // The front-end goes before the control it reaches through source.
    online.reset();
    control.reset();
  }
  // The book sites narrowed to the one the server plays.
  void OnlyGutenberg() {
    auto& sites = online->OnlineSites();
    online->Control().BookSites(sites);
    // Counted from the back, since removing an item moves the later ones down and a forward walk
    // would skip some. Items are numbered from 1.
    for (int32_t i = sites->Count(); i >= 1; --i) {
      bibliant::BookSitePtr s;
      sites->Item(i, s);
      if (s->SiteName() != "Project Gutenberg") sites->Remove(i);
    }
    // An ASSERT in a helper ends the helper alone; the calling test goes on.
    ASSERT_EQ(sites->Count(), 1);
  }
  std::string LastMessage() {
    // The line breaks become blanks so that a test can look for a phrase without knowing where the
    // message is broken. Before the first message the text is empty.
    std::string text = script.Messages().empty() ? std::string() : script.Messages().back().text;
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    return text;
  }

  TestServer http{TestServer::kHttp};
  zt::EventLoop loop;
  std::unique_ptr<bibliant::CBibliantCtrl> control;
  // The test's control, and the files opened, recorded.
  struct Source final : BooksControlSource {
    // Holds the pointer by reference and follows it at each call, which lets the source be made
    // before the control is.
    explicit Source(std::unique_ptr<bibliant::CBibliantCtrl>& c) : control(c) {}
    bibliant::CBibliantCtrl& Books() override { return *control; }
    std::unique_ptr<bibliant::CBibliantCtrl>& control;
  } source{control};
  BooksControlSource& Control() { return source; }
  struct Documents final : docwindow::FileOpening {
    // Records the path and answers with a tag of 1, as if a window had opened.
    int16_t OpenFile(const std::string& path, const std::string&) override {
      opened.push_back(path);
      return 1;
    }
    std::vector<std::string> opened;
  } documents;
  std::vector<std::string>& opened = documents.opened;
  StatusBar statusBar;
  // Declared last because it takes the members above it; no busy pointer is given here, and the
  // test that needs one makes its own front-end.
  std::unique_ptr<OnlineBooks> online = std::make_unique<OnlineBooks>(
      OnlineBooksPorts{Control(), documents, &statusBar},
      modeState.modes, dialogs, prefs);
};

TEST_F(BooksTest, ASearchListsTheBookAndTheTickedOneIsDownloadedAndOpened) {
  http.Serve("/feeds/catalog.rdf.bz2", Reply::Html(Bzip2(kCatalogue)));
  // The catalogue names the file, and the download asks for it under this path. Both pages must be
  // served before the search starts.
  http.Serve("/dirs/3/5/35/35.txt", Reply::Html("Chapter one."));
  online->Request().Kind = OnlineSearchRequest::kBooks;
  online->Request().Query = "title contains \"time\"";
  OnlyGutenberg();
  frmOnlStatus status(*online);
  status.Load();
  EXPECT_EQ(status.txtStatus.Text(), "An online search has begun. Please wait.");
  status.StartSearch();
  // Only the start of the text is awaited; the full sentence, with its count, is compared
  // afterwards.
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      loop, [&] { return status.txtStatus.Text().rfind("All searches", 0) == 0; }));
  EXPECT_EQ(status.txtStatus.Text(), "All searches have been completed. One item was found.");
  ASSERT_EQ(status.lvwItems.ListCount(), 1);
  // The author's name ends in a full stop of its own and the row adds another, hence the two.
  EXPECT_EQ(status.lvwItems.ItemText(1), "The Time Machine by Wells, H. G..");
  EXPECT_TRUE(status.cmdResearch.Enabled());
  status.lvwItems.SetChecked(1, true);
  // Queued now because the box comes up while the loop is turned below, when the test can no
  // longer step in.
  script.AnswerMessage(1);
  status.cmdOK.Click();
  EXPECT_EQ(online->Request().StatusResult, 1);
  // The loop has not been turned since the click, so the download is begun but cannot have ended.
  EXPECT_TRUE(online->IsFetching());
  // The online commands wait while the queue runs.
  EXPECT_FALSE(Enabled("mnuOnlSearch"));
  EXPECT_FALSE(Enabled("mnuLexiqua"));
  // The queue is at its end only when this turns false; the file, the message and the menus are
  // looked at after that.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return !online->IsFetching(); }));
  EXPECT_TRUE(Enabled("mnuOnlSearch"));
  const std::string book = app::Paths.DownloadFolder + "/35.txt";
  EXPECT_EQ(zt::testing::ReadFile(book), "Chapter one.");
  EXPECT_NE(LastMessage().find("The Time Machine has been downloaded."), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("To open them use File --> Open."), std::string::npos);
  ASSERT_EQ(online->OnlineFileList().size(), 1u);

  // File Open offers it, and it opens as a document.
  script.AnswerMessage(6);
  EXPECT_TRUE(online->OfferDownloadedFiles());
  EXPECT_EQ(opened, std::vector<std::string>{book});
  // The files were offered once and are not offered again, so this second call needs no queued
  // answer.
  EXPECT_FALSE(online->OfferDownloadedFiles());
}

TEST_F(BooksTest, ASiteThatFailsIsNamedAndSendsTheUserBackToTheSearch) {
  // The catalogue itself is refused, so the search fails before a book can be listed.
  http.Serve("/feeds/catalog.rdf.bz2", Reply::Html("gone", 404));
  online->Request().Kind = OnlineSearchRequest::kBooks;
  online->Request().Query = "title contains \"time\"";
  OnlyGutenberg();
  frmOnlStatus status(*online);
  status.Load();
  status.StartSearch();
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      loop, [&] { return status.txtStatus.Text().rfind("Error during search", 0) == 0; }));
  EXPECT_EQ(status.txtStatus.Text().rfind("Error during search of Project Gutenberg. ", 0), 0u);
  status.cmdOK.Click();
  // The same OK button left 1 in the test above, where a book was ticked; after a failed search it
  // leaves 3, and no download starts.
  EXPECT_EQ(online->Request().StatusResult, 3);
  EXPECT_FALSE(online->IsFetching());
}

TEST_F(BooksTest, TheProgramShowsTheBusyPointerWhileTheSitesSearch) {
  struct Pointer : ProgramPointer {
    void SetHourglass(bool on) override { shown.push_back(on); }
    std::vector<bool> shown;
  } program;
  std::vector<bool>& pointer = program.shown;
  // The fixture's front-end has no pointer port, so it is replaced by one that has. The null
  // before it is a port this test does not use.
  online = std::make_unique<OnlineBooks>(
      OnlineBooksPorts{Control(), documents, &statusBar, nullptr, &program},
      modeState.modes, dialogs, prefs);
  http.Serve("/feeds/catalog.rdf.bz2", Reply::Html("gone", 404));
  online->Request().Kind = OnlineSearchRequest::kBooks;
  online->Request().Query = "title contains \"time\"";
  OnlyGutenberg();
  {
    frmOnlStatus status(*online);
    status.Load();
    status.StartSearch();
    // The hourglass is set by StartSearch itself, before the loop is turned. The failure then
    // takes it away once, giving exactly true, false.
    EXPECT_EQ(pointer, std::vector<bool>{true});
    ASSERT_TRUE(zt::testing::RunLoopUntil(
        loop, [&] { return status.txtStatus.Text().rfind("Error during search", 0) == 0; }));
    EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
    status.cmdCancel.Click();
  }
  ASSERT_FALSE(pointer.empty());
  // After the window is closed and gone the last call must still be false, whatever closing it
  // added to the list.
  EXPECT_FALSE(pointer.back());
}

TEST_F(BooksTest, DownloadsAreUnpackedWithoutReplacingTheUsersFiles) {
  const std::string folder = app::Paths.DownloadFolder;
  fs::create_directories(folder);
  // The user's own file has the same name as the member of the first archive, so that unpacking
  // meets a clash.
  zt::testing::WriteFile(folder + "/one.txt", "mine");
  const std::string spool = roots.Base() + "/spool";
  fs::create_directories(spool);
  // Builds an archive in the spool folder whose members each hold "text of" and their own name, so
  // a test can tell which member a file came from.
  auto zip = [&](const std::string& name, const std::vector<std::string>& members) {
    const std::string path = spool + "/" + name;
    zt::zipkit::ZipArchive a(path, zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    for (const std::string& m : members) {
      zt::testing::WriteFile(spool + "/member", "text of " + m);
      a.AddFile(spool + "/member", m);
    }
    a.Commit();
    return path;
  };
  script.AnswerMessage(1);
  // FetchDone is called directly, as the control would at the end of a download: no book, the list
  // of files, no error. No server takes part.
  online->FetchDone(nullptr, {zip("single.zip", {"one.txt"})}, 0, "");
  EXPECT_EQ(zt::testing::ReadFile(folder + "/one.txt"), "mine");
  // The newcomer gets the number, and the user's file keeps both name and content. The archive is
  // removed once it is unpacked.
  EXPECT_EQ(zt::testing::ReadFile(folder + "/one (2).txt"), "text of one.txt");
  EXPECT_FALSE(fs::exists(spool + "/single.zip"));

  script.AnswerMessage(1);
  online->FetchDone(nullptr, {zip("book.zip", {"a.smil", "b.css", "c.xml"})}, 0, "");
  // An archive of several members gets a folder named after it, where a single member goes
  // straight into the download folder.
  EXPECT_TRUE(fs::exists(folder + "/book/a.smil"));
  EXPECT_TRUE(fs::exists(folder + "/book/c.xml"));
  // Only what opens by itself is offered by File Open.
  EXPECT_EQ(online->OnlineFileList().back(), folder + "/book/c.xml");
  // Four files have been unpacked by now, one and then three, but the list holds two.
  EXPECT_EQ(online->OnlineFileList().size(), 2u);

  script.AnswerMessage(1);
  const std::string bad = spool + "/bad.zip";
  zt::testing::WriteFile(bad, "not a zip");
  // The error code is 0, so the fault shows only when the archive is opened. The user is told, and
  // the file is removed all the same.
  online->FetchDone(nullptr, {bad}, 0, "");
  EXPECT_NE(LastMessage().find("Incorrect password, or downloaded file is corrupt or empty"), std::string::npos)
      << LastMessage();
  EXPECT_FALSE(fs::exists(bad));
}

TEST_F(BooksTest, TheSearchDialogBuildsTheExpressionAndKeepsOnlyTheTickedSites) {
  frmOnlSearch dialog(*online);
  dialog.Load();
  const int sites = dialog.lvwSites.ListCount();
  // Row 2 is ticked alone further down, and there must be others for it to be told from.
  ASSERT_GT(sites, 2);
  bool subscription = false;
  for (int row = 1; row <= sites; ++row) {
    EXPECT_TRUE(dialog.lvwSites.Checked(row));
    subscription = subscription || dialog.lvwSites.ItemText(row).find(" (Subscription Service)") != std::string::npos;
  }
  EXPECT_TRUE(subscription);
  // The second value is of no use until the two are combined; choosing And below opens it.
  EXPECT_FALSE(dialog.txtSVal2.Enabled());
  dialog.rbTitle1.SetValue(true);
  dialog.txtSVal1.SetText("time \"machine\"");  // a quote belongs to the expression, not to a value
  EXPECT_EQ(dialog.txtSVal1.Text(), "time machine");
  EXPECT_EQ(dialog.txtQuery.Text(), "title contains \"time machine\"");
  dialog.rbAnd.SetValue(true);
  EXPECT_TRUE(dialog.txtSVal2.Enabled());
  EXPECT_EQ(dialog.txtQuery.Text(), "");  // And without a second value
  dialog.txtSVal2.SetText("Wells");
  // The second pair is joined by an ampersand, and its field is the author because only the first
  // pair was switched to title.
  EXPECT_EQ(dialog.txtQuery.Text(), "title contains \"time machine\" & author contains \"Wells\"");

  // With no site ticked the OK button is refused: the reason goes to the status bar, and the
  // request keeps the 2 it started with.
  for (int row = 1; row <= sites; ++row) dialog.lvwSites.SetChecked(row, false);
  dialog.cmdOK.Click();
  EXPECT_EQ(statusBar.text, "No online sites have been selected. Please check at least one of them.");
  EXPECT_EQ(online->Request().DialogResult, 2);
  dialog.lvwSites.SetChecked(2, true);
  // The list shows some sites with a suffix that is not part of the site's name, so it is taken
  // off before the comparison below.
  const std::string kept = StripSubscriptionSuffix(dialog.lvwSites.ItemText(2));
  dialog.cmdOK.Click();
  EXPECT_EQ(online->Request().DialogResult, 1);
  EXPECT_EQ(online->Request().Combination, 1);
  // The collection itself is narrowed, not just the ticks, so a search that follows asks this one
  // site.
  ASSERT_EQ(online->OnlineSites()->Count(), 1);
  bibliant::BookSitePtr left;
  online->OnlineSites()->Item(1, left);
  EXPECT_EQ(left->SiteName(), kept);
  // The next run offers the same ticks.
  zt::prefs::PreferenceFile::ForgetCache();
  // A second front-end after the cache is emptied can know the ticks only from the settings file,
  // as a new run of the program would.
  OnlineBooks next(
      OnlineBooksPorts{Control(), documents},
      modeState.modes, dialogs, prefs);
  frmOnlSearch again(next);
  again.Load();
  // The sites come in the same order again, so the ticked one is still row 2 and the others are
  // all off.
  for (int row = 1; row <= again.lvwSites.ListCount(); ++row) EXPECT_EQ(again.lvwSites.Checked(row), row == 2) << row;
}

TEST_F(BooksTest, TheOnlineLockKeepsTheOnlineCommandsOff) {
  // The lock is program-wide, so it is put back below, and the checks between are EXPECTs, which
  // let the test go on to that line after a failure.
  app::FeatureLocks.OnlineEnabled = false;
  // Enabling is asked for while the lock is on, and the lock wins over it.
  online->EnableOnlineMenus(true);
  for (const char* id : {"mnuOnlSearch", "mnuOnlNews", "mnuOnlUpdates", "mnuLexiqua", "mnuOnlMagSearch"})
    EXPECT_FALSE(Enabled(id)) << id;
  app::FeatureLocks.OnlineEnabled = true;
  online->EnableOnlineMenus(true);
  EXPECT_TRUE(Enabled("mnuOnlSearch"));
}

TEST_F(BooksTest, AnUpdateGoesWholeToThePatchesFolderAndIsNotOfferedToOpen) {
  online->Request().Kind = OnlineSearchRequest::kPatches;
  const std::string spool = roots.Base() + "/spool";
  fs::create_directories(spool);
  // Plain text, which could not be unpacked: it arrives unchanged, so an update is kept as it
  // came.
  zt::testing::WriteFile(spool + "/patch1.zip", "signed archive");
  script.AnswerMessage(1);
  online->FetchDone(nullptr, {spool + "/patch1.zip"}, 0, "");
  const std::string kept = app::Paths.ProgramFolder + "/Patches/patch1.zip";
  EXPECT_EQ(zt::testing::ReadFile(kept), "signed archive");
  EXPECT_EQ(online->PendingPatch(), kept);
  // The update is kept as the pending patch instead, so File Open does not offer it.
  EXPECT_TRUE(online->OnlineFileList().empty());
  EXPECT_NE(LastMessage().find("To install it, please exit"), std::string::npos) << LastMessage();
}

// As the program ends, the downloaded update goes to the patch installer
// beside the program, which checks and installs it: nothing installed it,
// though the message asks the user to exit for that.
TEST_F(BooksTest, TheDownloadedUpdateGoesToThePatchInstallerAsTheProgramEnds) {
  EXPECT_EQ(online->InstallPendingPatch(), -1);  // no update, nothing started
  const std::string installer = app::Paths.ProgramFolder + "/zt-patcher";
  fs::create_directories(app::Paths.ProgramFolder);
  // A stand-alone script plays the installer: it writes its arguments, one to a line, into a file
  // beside itself.
  zt::testing::WriteFile(installer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  ::chmod(installer.c_str(), 0755);
  online->Request().Kind = OnlineSearchRequest::kPatches;
  const std::string spool = roots.Base() + "/spool";
  fs::create_directories(spool);
  zt::testing::WriteFile(spool + "/patch1.zip", "signed archive");
  script.AnswerMessage(1);
  online->FetchDone(nullptr, {spool + "/patch1.zip"}, 0, "");
  // Gives the process number of the installer, against -1 when there was no update to install.
  const int32_t pid = online->InstallPendingPatch();
  ASSERT_GT(pid, 0);
  siginfo_t info{};
  // The script must have ended before its file is read. WNOWAIT leaves the ended process to be
  // collected, so this wait does not take it from whoever started it.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
  // Equal as a whole, so the installer was given exactly one argument, the path of the patch.
  EXPECT_EQ(zt::testing::ReadFile(installer + ".args"), online->PendingPatch() + "\n");
}

TEST_F(BooksTest, RememberedSiteChoicesOutliveTheRunButPasswordsDoNot) {
  // The first entry is unticked and has no user name, the second is ticked and has a log-in: two
  // different reasons for a record to be kept.
  online->SiteInfos() = {{"Baen", false, "", ""}, {"Bookshare", true, "ann", "secret"}};
  online->SaveSiteInfo();
  zt::prefs::PreferenceFile::ForgetCache();
  OnlineBooks next(
      OnlineBooksPorts{Control(), documents},
      modeState.modes, dialogs, prefs);
  next.LoadSiteInfo();
  // Both records come back. A ticked site without a log-in would have been left out, as that is
  // what a site is without a record.
  ASSERT_EQ(next.SiteInfos().size(), 2u);
  EXPECT_FALSE(next.SiteInfos()[0].Checked);
  EXPECT_EQ(next.SiteInfos()[1].UserName, "ann");
  EXPECT_EQ(next.SiteInfos()[1].Password, "");
}

// ---- the reference window --------------------------------------------------------------
const char kArticle[] = R"(<html><head><title>Ada</title></head><body><div class="content">
<p>Ada Lovelace worked with <a href="/wiki/Charles_Babbage" title="Charles Babbage">Babbage</a>
on the engine. Visit <a href="http://example.org/ada">the society</a>.</p></div></body></html>)";

// Documents held in a map by tag, each with a real text box and link table, so the article's text
// and link ranges are the true ones. The pointers given out stay good while more documents are
// added, since a map does not move its entries.
class FakeDocuments final : public ReferenceDocuments {
 public:
  struct Doc {
    std::unique_ptr<ATX45Lib::TextDocument> box = std::make_unique<ATX45Lib::TextDocument>();
    docwindow::OnlineRefLinks links;
    std::string caption;
  };
  int16_t ActiveDocTag() override { return active; }
  bool IsOpen(int16_t doc) override { return docs.count(doc) > 0; }
  int16_t NewTextDocument() override {
    // Tags start at 1, because 0 means that no document could be made.
    docs[++last];
    return last;
  }
  std::string SelectedWord(int16_t) override { return selected; }
  // Asked for first, because the map's brackets would make the document. That would spoil the
  // tests which expect that none was opened.
  ATX45Lib::TextDocument* TextBox(int16_t doc) override { return IsOpen(doc) ? docs[doc].box.get() : nullptr; }
  docwindow::OnlineRefLinks* Links(int16_t doc) override { return IsOpen(doc) ? &docs[doc].links : nullptr; }
  void MarkReferenceWindow(int16_t doc, const std::string& caption) override { docs[doc].caption = caption; }
  void SetContainsComplexText(int16_t) override {}
  void Focus(int16_t doc) override { active = doc; }
  void SetStatusText(const std::string& text) override { status = text; }
  void SetHourglass(bool) override {}
  app::Dialogs& Dialogs() override { return dialogs; }
  std::string Text(int16_t doc) { return IsOpen(doc) ? docs[doc].box->Text() : std::string(); }

  std::map<int16_t, Doc> docs;
  app::Dialogs dialogs;  // standing alone
  int16_t active = 0, last = 0;
  std::string selected, status;
};

class ReferenceTest : public FrontTest {
 protected:
  ReferenceTest() {
    lexiqua::ReferenceSettings s;
    s.wikipediaScheme = "http";
    // The language is put before this domain, so the English site asks for en.wikipedia.test. The
    // entry in loopbackHosts below sends that name to the test server, and both carry its port.
    s.wikipediaDomain = "wikipedia.test:" + std::to_string(web.Port());
    s.etextUrl = web.BaseUrl();
    s.medicalUrl = "http://127.0.0.1:9";  // nobody listens there
    // Short, so that the test of a site nobody answers for does not wait long.
    s.connectTimeoutMs = 2000;
    s.timeoutMs = 20000;
    s.loopbackHosts.Add("en.wikipedia.test", web.Port());
    control = lexiqua::CLexiquaCtrl::Create(&loop, {s, {}});
  }
  ~ReferenceTest() override {
    // The request threads are waited for with the loop still turning. What they left in it is run
    // while the reference and the control exist, and the last turn takes what their end may have
    // added.
    EXPECT_TRUE(zt::testing::RunLoopUntil(loop, [] { return lexiqua::WaitForRequestThreads(0); }, 20000));
    loop.RunPending();
    reference.reset();
    control.reset();
    loop.RunPending();
  }
  // The window with the site of this name chosen.
  frmLexiqua& WindowOn(const std::string& site) {
    frmLexiqua& w = reference->Window();
    for (int i = 0; i < w.comboSite.ListCount(); ++i)
      if (w.comboSite.List(i) == site) w.comboSite.SetListIndex(i);
    // A name that is not in the list leaves the choice as it was, and this tells of it.
    EXPECT_EQ(w.comboSite.Text(), site);
    return w;
  }

  TestServer web{TestServer::kHttp};
  zt::EventLoop loop;
  std::shared_ptr<lexiqua::CLexiquaCtrl> control;
  FakeDocuments docs;
  struct : app::ReadingReset {
    // The reading has no part in these tests, so a reset does nothing.
    void ResetReadingString(bool) override {}
  } noReading;
  struct Source final : ReferenceControlSource {
    explicit Source(std::shared_ptr<lexiqua::CLexiquaCtrl>& c) : control(c) {}
    lexiqua::CLexiquaCtrl& Reference() override { return *control; }
    std::shared_ptr<lexiqua::CLexiquaCtrl>& control;
  } source{control};
  std::unique_ptr<OnlineReference> reference =
      std::make_unique<OnlineReference>(source, docs, noReading, modeState.modes);
};

TEST_F(ReferenceTest, AnArticleFillsADocumentWithItsLinksAndALinkReplacesIt) {
  web.Serve("/wiki/Special:Search", Reply::Html(kArticle));
  web.Serve("/wiki/Charles_Babbage", Reply::Html("<p>Charles Babbage was a polymath.</p>"));
  frmLexiqua& w = WindowOn("Wikipedia (English)");
  // The list counts from 0 and the site numbers from 1.
  const int32_t site = w.comboSite.ListIndex() + 1;
  // The blanks are there to be trimmed: the history below holds plain "Ada".
  w.txtTopic.SetText("  Ada ");
  w.cmdSearch.Click();
  // Read before the loop is turned, so this is the caption while the answer is still out.
  EXPECT_EQ(w.Caption(), "Lexiqua Lookup - Searching, please wait...");
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return docs.Text(1).find("Lovelace") != std::string::npos; }));
  EXPECT_EQ(docs.docs[1].caption, "Lexiqua");
  // The window is remembered, and the link followed below goes into it.
  EXPECT_EQ(reference->OnlineRefArticleDocTag(), 1);
  const docwindow::OnlineRefLinks& links = docs.docs[1].links;
  EXPECT_EQ(links.SiteNum(), site);
  ASSERT_EQ(links.History().size(), 1u);
  EXPECT_EQ(links.GetOnlineRefHistoryDesc(1), "Ada");
  // The article came from a search and not from a link, so the history has only its topic.
  EXPECT_EQ(links.GetOnlineRefHistoryLink(1), "");
  const docwindow::OnlineRefLink* babbage = nullptr;
  for (int32_t n = 1; n <= links.LinkCount(); ++n)
    if (links.Link(n)->Desc == "Charles Babbage") babbage = links.Link(n);
  // The link is looked for by its title and not by its place, so the order of the two does not
  // matter; the other is the one that leads outside.
  ASSERT_EQ(links.LinkCount(), 2);
  ASSERT_NE(babbage, nullptr);
  EXPECT_FALSE(babbage->IsExternal);
  // The link's range is where its text stands in the document.
  const std::u32string text = zt::text::Decode(docs.Text(1));
  // The range counts characters from 0, not bytes, so the text is decoded before it is cut.
  EXPECT_EQ(zt::text::Encode(text.substr(static_cast<std::size_t>(babbage->StartPos),
                                         static_cast<std::size_t>(babbage->Length))),
            "Babbage");

  reference->LoadArticleLink(1, site, babbage->URL, "Babbage");
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return docs.Text(1).find("polymath") != std::string::npos; }));
  // Still one document: the new article took the place of the old one, and the text of the first
  // is gone.
  EXPECT_EQ(docs.docs.size(), 1u);
  EXPECT_EQ(docs.Text(1).find("Lovelace"), std::string::npos);
}

TEST_F(ReferenceTest, FailuresAreToldPlainlyAndWriteNothing) {
  web.Serve("/wiki/Special:Search", Reply::Html("oops", 500));
  frmLexiqua& w = WindowOn("Wikipedia (English)");
  script.AnswerMessage(1);
  // A topic of blanks is empty once trimmed, so the message comes at once, without turning the
  // loop.
  w.txtTopic.SetText("   ");
  w.cmdSearch.Click();
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.find("You must enter a search topic"), 0u);

  script.AnswerMessage(1);
  w.txtTopic.SetText("Ada");
  w.cmdSearch.Click();
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return script.Messages().size() == 2; }));
  // After a failure the window is ready for another try: the waiting caption is gone and the
  // button is back.
  EXPECT_EQ(w.Caption(), "Lexiqua Lookup");
  EXPECT_TRUE(w.cmdSearch.Enabled());
  // No document was opened for an article that did not come.
  EXPECT_TRUE(docs.docs.empty());

  // A site that cannot be reached says so.
  frmLexiqua& e = WindowOn("Merriam-Webster Medical Dictionary");
  script.AnswerMessage(1);
  e.txtTopic.SetText("Moon");
  e.cmdSearch.Click();
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return script.Messages().size() == 3; }));
  std::string said = script.Messages()[2].text;
  for (char& c : said)
    if (c == '\r') c = ' ';
  EXPECT_NE(said.find("could not be reached"), std::string::npos) << said;
  EXPECT_TRUE(docs.docs.empty());
}

TEST_F(ReferenceTest, AnEntryChosenFromTheListIsShownAndRemembered) {
  auto hit = [&](const std::string& path, const std::string& title) {
    return "<a href=\"" + web.Url(path) + "\">" + title + "</a>\n";
  };
  // The search answers with two entries, so the window has to let the user choose instead of
  // showing an article.
  web.Serve("/cgi-bin/texis/webinator/65search",
            Reply::Html("<html><body>" + hit("/65/a/ada.html", "Ada") + hit("/65/b/babbage.html", "Babbage") +
                        "</body></html>"));
  // The article's words stand in the second table; the test looks for one of them.
  web.Serve("/65/b/babbage.html", Reply::Html("<html><body><table><tr><td>skipped</td></tr></table>"
                                              "<table><tr><td>Babbage, Charles, mathematician.</td></tr></table>"
                                              "</body></html>"));
  frmLexiqua& w = WindowOn("Columbia Encyclopedia");
  const int32_t site = w.comboSite.ListIndex() + 1;
  // The look-up command shows the window; the user works in it.
  script.OnModal([&](zt::forms::Form&) {
    // This runs inside the modal show that ReferenceLookup starts below, so it has to be queued
    // beforehand. The references it takes are to locals that are still there then.
    w.txtTopic.SetText("ada");
    w.cmdSearch.Click();
    ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return w.lstSelect.ListCount() == 2; }));
    // While the list is open the select button stands in for the search button, and the topic
    // cannot be changed.
    EXPECT_TRUE(w.cmdSelect.Visible());
    EXPECT_FALSE(w.cmdSearch.Visible());
    EXPECT_FALSE(w.txtTopic.Enabled());
    EXPECT_EQ(w.Height(), 4170);
    EXPECT_TRUE(docs.docs.empty());
    // Row 1 is the second entry, Babbage.
    w.lstSelect.SetListIndex(1);
    w.cmdSelect.Click();
    // The window hides itself once the article is in, and only then can the modal show return.
    ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return !w.Visible(); }));
  });
  reference->ReferenceLookup();
  // None left over means that the window really was shown and the steps above were run.
  EXPECT_EQ(script.PendingModalActions(), 0);
  EXPECT_NE(docs.Text(1).find("mathematician"), std::string::npos) << docs.Text(1);
  const docwindow::OnlineRefLinks& links = docs.docs[1].links;
  ASSERT_EQ(links.History().size(), 1u);
  EXPECT_EQ(links.GetOnlineRefHistorySite(1), site);
  // An entry chosen from the list is remembered with its address, where the direct hit in the
  // earlier test had none.
  EXPECT_EQ(links.GetOnlineRefHistoryLink(1), web.Url("/65/b/babbage.html"));
  EXPECT_EQ(links.GetOnlineRefHistoryDesc(1), "Babbage");
  // The site chosen is offered first next time.
  EXPECT_EQ(reference->LastRefSiteIndex(), site - 1);
}

// The first text has "system;" both in the table and in the article, and only the one in the table
// changes. In the second the table does not name it, so the article's own word must not be taken
// for it.
TEST(FixSystemFontTest, OnlyTheFontTableIsTouched) {
  EXPECT_EQ(FixSystemFont("{\\rtf1{\\fonttbl{\\f0 System;}}operating system;}"),
            "{\\rtf1{\\fonttbl{\\f0 ARIAL;}}operating system;}");
  EXPECT_EQ(FixSystemFont("{\\rtf1{\\fonttbl{\\f0 Arial;}}a system;}"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}a system;}");
}

}  // namespace
}  // namespace Online

// In the accented case caret 5 is the 4 of "42". Counted in bytes it would be the blank before it,
// since the accented letter takes two, and the word before would be taken. At 8 in "the cat  sat"
// both 8 and 7 are blanks, so stepping back one finds nothing.
TEST(ReferenceWord, TheWordAtTheCaretCountsCharactersLettersDigitsAndApostrophes) {
  struct Case {
    const char* text;
    int32_t caret;
    const char* word;
  } cases[] = {
      {"the cat sat", 5, "cat"},    // inside a word
      {"the cat sat", 7, "cat"},    // just after it
      {"the cat  sat", 8, ""},      // between two blanks
      {"don't go", 2, "don't"},     // an apostrophe inside the word
      {"caf\xC3\xA9 42", 5, "42"},  // characters, not bytes
      {"a,b", 1, "a"},              // punctuation right after a word
      {"abc", -3, "abc"},           // before the start
      {"abc", 10, ""},              // past the end
      {"", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Online::WordAtPosition(c.text, c.caret), c.word) << c.text << " @" << c.caret;
}

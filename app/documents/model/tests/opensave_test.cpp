// Zandrel Tessaly - GPL-3.0-or-later
// Opening, changing, saving, closing and reopening documents of each kind,
// encrypted ones, crash backups, a full disk, page changes and note pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/common/tagproplist.h"
#include "app/core/usersettings.h"
#include "app/documents/model/frmopenfilepassword.h"
#include "app/documents/model/pictures.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/modes/featurelocks.h"
#include "outside/docstore/pagemarkitem.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

using doctest::DocTest;
using doctest::Matching;
using doctest::WriteTiff;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

TEST_F(DocTest, OwnDocumentOpensOnAWorkingCopyAndSavesOverItsFile) {
  const std::string path = MakeZnd("three.znd", 3);
  const std::string before = ReadFile(path);
  const int16_t tag = fileModule::OpenFile(Docs(), path) > 0 ? Docs().ActiveDocTag() : 0;
  ASSERT_GT(tag, 0);
  app::DocModel& doc = Doc(tag);
  EXPECT_EQ(doc.currentFileFormat, fileModule::kKindOwn);
  EXPECT_EQ(doc.ZNDLFile()->FileName(), path);
  const std::string working = doc.ZNDLFile()->TempFileName();
  EXPECT_EQ(working, user_ + "/Z~T1.zbk");
  EXPECT_EQ(doc.CurrentPage()->PageNumber(), 1);
  EXPECT_EQ(View(tag).PictureWidth(), 64);
  EXPECT_TRUE(doc.FormFileIsPicture());
  EXPECT_FALSE(doc.IsDirty());
  // Already open and unchanged: brought forward, no second window.
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), -1);
  EXPECT_EQ(Docs().CountOpenDocs(), 1);

  fileModule::GoToPage(Docs(), tag, 3);
  EXPECT_EQ(doc.CurrentPage()->PageNumber(), 3);
  fileModule::SetPropValueInObjTag(*doc.CurrentPage(), "Mark", "seen");
  doc.MarkDirty();
  // Changing the working copy leaves the user's file as it was.
  fileModule::GoToPage(Docs(), tag, 1);
  EXPECT_EQ(ReadFile(path), before);

  EXPECT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  EXPECT_FALSE(doc.IsDirty());
  EXPECT_TRUE(Matching(dir_, "Z~TS*").empty());  // the checked file became the target
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), tag));
  EXPECT_FALSE(zt::files::IsRegularFile(working));

  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t again = Docs().ActiveDocTag();
  EXPECT_EQ(PageCount(again), 3);
  auto third = Doc(again).CurrentSection->Pages()->Item(3);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*third, "Mark"), "seen");
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*Doc(again).ZNDLFile(), "CurrentPage"), "1");
  EXPECT_DOUBLE_EQ(fileModule::GetFileVersion(Docs(), again), 10.0);
}

// A document's embedded locks apply as it opens and stay for the run; a
// later document adds locks but lifts none.
TEST_F(DocTest, EmbeddedLocksApplyAsTheDocumentOpensAndStayAfterItCloses) {
  app::ResetLockState();
  auto locks = [](std::initializer_list<int> lockedFields) {
    std::string packed;
    for (int n = 1; n <= 20; ++n) {
      const bool locked = std::find(lockedFields.begin(), lockedFields.end(), n) != lockedFields.end();
      packed += std::string(locked || n == 20 ? "0" : "1") + "\xC2\xB0";
    }
    return packed;
  };
  const std::string worksheet =
      MakeZnd("worksheet.znd", 1, {}, "WinV10DocLF=" + locks({1, 12}));
  const std::string open = MakeZnd("open.znd", 1, {}, "WinV10DocLF=" + locks({}));
  const std::string plain = MakeZnd("plain.znd", 1, {}, "WinV10DocLF=");

  ASSERT_GT(fileModule::OpenFile(Docs(), plain), 0);
  EXPECT_FALSE(fileModule::DocLockFeaturesLoaded());
  EXPECT_TRUE(notices.texts.empty());
  // The properties dialog stores the locks in force into a document.
  const int16_t plainTag = Docs().ActiveDocTag();
  EXPECT_FALSE(fileModule::DocContainsLockFeatures(Docs(), plainTag));
  app::FeatureLocks.ReadingEnabled = false;
  const std::string packed = StateModule::PackLockFeatures();
  fileModule::SaveLockFeaturesToDoc(Docs(), plainTag);
  app::FeatureLocks.ReadingEnabled = true;
  EXPECT_TRUE(fileModule::DocContainsLockFeatures(Docs(), plainTag));
  EXPECT_TRUE(Docs().Doc(plainTag)->IsDirty());
  EXPECT_EQ(fileModule::GetPropValueFromTag(Docs().Doc(plainTag)->ZNDLFile()->Tag(), "WinV10DocLF"),
            packed);
  fileModule::SaveLockFeaturesToDoc(Docs(), 0);  // no window: nothing

  ASSERT_GT(fileModule::OpenFile(Docs(), worksheet), 0);
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_TRUE(fileModule::DocLockFeaturesLoaded());
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  EXPECT_TRUE(app::FeatureLocks.SpellCheckEnabled);
  ASSERT_FALSE(notices.texts.empty());
  EXPECT_EQ(notices.texts.back(),
            "This document contains embedded Lock Features settings that have been applied.");

  EXPECT_TRUE(fileModule::DocContainsLockFeatures(Docs(), tag));
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), tag));
  EXPECT_FALSE(fileModule::DocContainsLockFeatures(Docs(), tag));
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  ASSERT_GT(fileModule::OpenFile(Docs(), open), 0);
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
  app::ResetLockState();
}

TEST_F(DocTest, RefusedAndDamagedOwnDocumentsLeaveNothingBehind) {
  // A newer format is refused and its working copy goes.
  const std::string newer = MakeZnd("newer.znd", 1);
  {
    auto d = Docs().Store().OpenDocument(newer);
    d->SetTag("Lockout=4");
    d->Flush();
  }
  EXPECT_EQ(fileModule::OpenFile(Docs(), newer), 0);
  ASSERT_GE(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0], "This ZND file is not compatible with this version of Zandrel Tessaly.");
  EXPECT_EQ(notices.texts[1], "There was an error loading the requested item:\r\n" + newer);
  // A foreign file under the name.
  notices.texts.clear();
  const std::string foreign = dir_ + "/foreign.znd";
  WriteFile(foreign, "not a document at all");
  EXPECT_EQ(fileModule::OpenFile(Docs(), foreign), 0);
  EXPECT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(ReadFile(foreign), "not a document at all");
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  EXPECT_TRUE(Matching(user_, "Z~T*").empty());
  // A missing file and a name without an extension.
  notices.texts.clear();
  EXPECT_EQ(fileModule::OpenFile(Docs(), dir_ + "/none.znd"), 0);
  WriteFile(dir_ + "/readme", "x");
  EXPECT_EQ(fileModule::OpenFile(Docs(), dir_ + "/readme"), 0);
  EXPECT_EQ(notices.texts, (std::vector<std::string>{
                               "The file " + dir_ + "/none.znd cannot be found.",
                               "The selected file type is not supported.\r\n" + dir_ + "/readme"}));
}

TEST_F(DocTest, AFifoUnderADocumentsNameNeverBlocks) {
  const std::string good = MakeZnd("good.znd", 1);
  ASSERT_EQ(::mkfifo((good + "-journal").c_str(), 0600), 0);
  const std::string paths[] = {dir_ + "/page.fifo.tif", dir_ + "/fifo.znd", user_ + "/Z~T7.zbk",
                               dir_ + "/notes.txt"};
  for (const std::string& p : paths) ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
  ::alarm(60);  // a blocked open ends the test instead of hanging it
  for (const std::string& p : {paths[0], paths[1], paths[2], paths[3], good}) {
    notices.texts.clear();
    EXPECT_EQ(fileModule::OpenFile(Docs(), p), 0) << p;
    EXPECT_EQ(notices.texts.size(), 1u) << p;
  }
  // The crash-backup restore passes the FIFO over without a question.
  notices.texts.clear();
  fileModule::RestoreCrashBackups(Docs());
  ::alarm(0);
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
}

TEST_F(DocTest, EncryptedDocumentsAskForThePasswordAndKeepIt) {
  const std::string path = MakeZnd("secret.znd", 2, "Sesame");
  std::vector<std::string> given;
  services.askOpenPassword = [&](int) -> std::optional<std::string> {
    if (given.empty()) return std::nullopt;
    std::string p = given.front();
    given.erase(given.begin());
    return p;
  };
  // Wrong every time, and cancelled: no window, no working copy, the file whole.
  const std::string before = ReadFile(path);
  given = {"sesame", "x", "y"};
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), 0);
  given = {};
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  EXPECT_TRUE(Matching(user_, "Z~T*").empty());
  EXPECT_EQ(ReadFile(path), before);

  given = {"wrong", "Sesame"};
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_EQ(Doc(tag).FileOpenPassword, "Sesame");
  EXPECT_TRUE(Doc(tag).FileSaveEncryptionScheme);
  Doc(tag).MarkDirty();
  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*Doc(tag).ZNDLFile(), "Lockout"), "1");
  fileModule::CloseDoc(Docs(), tag);
  given = {};
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), 0);  // still encrypted

  // Removing the password writes the document plain.
  given = {"Sesame"};
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t t2 = Docs().ActiveDocTag();
  Doc(t2).FileSavePassword.clear();
  ASSERT_EQ(fileModule::SaveFile(Docs(), t2), fileModule::kSaved);
  fileModule::CloseDoc(Docs(), t2);
  given = {};
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(PageCount(Docs().ActiveDocTag()), 2);
}

TEST_F(DocTest, AnEncryptedDocumentAsksThroughItsPasswordPrompt) {
  const std::string path = MakeZnd("prompted.znd", 1, "Sesame");
  zt::forms::DialogScript script;
  auto answer = [&](const char* label, const char* typed, bool ok) {
    script.OnModal([=](zt::forms::Form& form) {
      auto& prompt = static_cast<frmOpenFilePassword&>(form);
      EXPECT_EQ(prompt.Caption(), "Password");
      EXPECT_EQ(prompt.lblEnterPW.Caption(), label);
      EXPECT_FALSE(prompt.lblWarn.Visible());
      zt::forms::user::Type(prompt.txtPassword, typed);
      if (*typed) {
        EXPECT_EQ(prompt.txtPassword.Text().find(typed), std::string::npos);  // only masks
      }
      zt::forms::user::Press(ok ? prompt.OKButton : prompt.CancelButton);
    });
  };
  answer("Enter password to open file:", "sesame", true);
  answer("Password was not correct. Enter password to open file:", "Sesame", true);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(script.ModalForms(), (std::vector<std::string>{"frmOpenFilePassword",
                                                           "frmOpenFilePassword"}));
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_EQ(Doc(tag).FileOpenPassword, "Sesame");
  EXPECT_EQ(Doc(tag).FileSavePassword, "Sesame");
  fileModule::CloseDoc(Docs(), tag);
  // Cancel opens nothing and keeps nothing.
  answer("Enter password to open file:", "", false);
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  EXPECT_TRUE(Matching(user_, "Z~T*").empty());
}

TEST_F(DocTest, TextFilesAreOnePageDocuments) {
  struct Case {
    const char* name;
    const char* content;
    int16_t kind;
    app::DisplayKind display;
  } cases[] = {
      {"a.txt", "plain words", fileModule::kKindText, app::DisplayKind::kPlainText},
      {"b.rtf", "{\\rtf1\\ansi rich words\\par}", fileModule::kKindRtf, app::DisplayKind::kRichText},
      {"c.htm", "<html><body><p>html words</p></body></html>", fileModule::kKindHtml,
       app::DisplayKind::kRichText},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    WriteFile(path, c.content);
    ASSERT_EQ(fileModule::OpenFile(Docs(), path), c.kind) << c.name;
    const int16_t tag = Docs().ActiveDocTag();
    app::DocModel& doc = Doc(tag);
    EXPECT_EQ(doc.Display(), c.display);
    EXPECT_FALSE(doc.FormFileIsZNDLFile);
    EXPECT_EQ(PageCount(tag), 1);
    auto& box = doc.View().TextBox();
    EXPECT_NE(box.Text().find("words"), std::string::npos) << c.name;
    box.SetSelStart(0);
    box.SetSelText("New ");
    doc.MarkDirty();
    ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved) << c.name;
    fileModule::CloseDoc(Docs(), tag);
    ASSERT_EQ(fileModule::OpenFile(Docs(), path), c.kind);
    EXPECT_EQ(Doc(Docs().ActiveDocTag()).View().TextBox().Text().rfind("New ", 0), 0u) << c.name;
    fileModule::CloseDoc(Docs(), Docs().ActiveDocTag());
  }
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(Matching(temp_, "*").size() <= 2u);  // only "." and ".."
}

TEST_F(DocTest, TextSavedAsOwnDocumentReopensAsOne) {
  const std::string path = dir_ + "/note.txt";
  WriteFile(path, "some text");
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  std::string target = dir_ + "/note.znd";
  ASSERT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kSaved);
  EXPECT_TRUE(Doc(tag).FormFileIsZNDLFile);
  EXPECT_EQ(Doc(tag).ZNDLFile()->FileName(), target);
  EXPECT_EQ(Doc(tag).View().TextBox().Text(), "some text");
  EXPECT_EQ(ReadFile(path), "some text");
}

TEST_F(DocTest, PicturesBecomePagesBackedByACrashBackup) {
  const std::string tiff = dir_ + "/two.tif";
  WriteTiff(tiff, 2);
  // A one-page scan: its working copy is committed once the page is shown.
  const std::string one = dir_ + "/one.tif";
  WriteTiff(one, 1, 70);
  const std::string colour = dir_ + "/colour.tif";
  WriteTiff(colour, 1, 40, 30, 24);
  const std::string bmp = dir_ + "/pic.bmp";
  doctest::WriteBmp(bmp, 50, 20);
  struct Case {
    std::string path;
    int pages;
    int width;
  } cases[] = {{tiff, 2, 64}, {one, 1, 70}, {colour, 1, 40}, {bmp, 1, 50}};
  for (const Case& c : cases) {
    ASSERT_EQ(fileModule::OpenFile(Docs(), c.path), fileModule::kKindPicture) << c.path;
    const int16_t tag = Docs().ActiveDocTag();
    app::DocModel& doc = Doc(tag);
    EXPECT_EQ(PageCount(tag), c.pages);
    EXPECT_EQ(View(tag).PictureWidth(), c.width);
    EXPECT_TRUE(doc.CurrentPage()->ContainsTextPicture());
    EXPECT_TRUE(doc.bIsUntitled());  // saving asks for a name
    // The backup holds the pages already.
    const std::string backup = doc.ZNDLFile()->TempFileName();
    auto copy = Docs().Store().OpenDocument(backup);
    EXPECT_EQ(copy->RootSection()->Pages()->Count(), c.pages);
    for (int p = 1; p <= c.pages; ++p)
      EXPECT_TRUE(copy->RootSection()->Pages()->Item(p)->ContainsTextPicture()) << c.path << " " << p;
    copy.reset();
    EXPECT_EQ(doc.GetMyFileName(), c.path);
    answers = {zt::mb::kAnswerNo};
    EXPECT_TRUE(fileModule::CloseDoc(Docs(), tag));
    EXPECT_FALSE(zt::files::IsRegularFile(backup));
  }
  EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
  EXPECT_TRUE(zt::files::IsRegularFile(bmp));
}

// A multi-page file cut short (a copy broken off, a download that
// stopped) opens with the pages before the break and says that the rest
// are missing: it opened as a shorter file, without a word.  A whole file
// says nothing.
TEST_F(DocTest, AMultiPageFileCutShortOpensItsPagesAndSaysTheRestAreMissing) {
  const std::string whole = dir_ + "/whole.tif", cut = dir_ + "/cut.tif";
  WriteTiff(whole, 3);
  WriteTiff(cut, 3);
  uint64_t third = 0;
  {
    TIFF* t = TIFFOpen(cut.c_str(), "r");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(TIFFSetDirectory(t, 2));
    third = TIFFCurrentDirOffset(t);
    TIFFClose(t);
  }
  std::filesystem::resize_file(cut, third + 2);  // into the third page's directory

  ASSERT_EQ(fileModule::OpenFile(Docs(), whole), fileModule::kKindPicture);
  EXPECT_EQ(PageCount(Docs().ActiveDocTag()), 3);
  EXPECT_TRUE(notices.texts.empty());
  ASSERT_EQ(fileModule::OpenFile(Docs(), cut), fileModule::kKindPicture);
  EXPECT_EQ(PageCount(Docs().ActiveDocTag()), 2);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0], "There was an error loading the requested item:\r\n" + cut +
                                  ": The file is cut short: no page after page 2 can be read.");
}

TEST_F(DocTest, SavingAPictureAsksForAnOwnDocumentName) {
  const std::string tiff = dir_ + "/scan.tif";
  WriteTiff(tiff, 3);
  const std::string bytes = ReadFile(tiff);
  ASSERT_GT(fileModule::OpenFile(Docs(), tiff), 0);
  const int16_t tag = Docs().ActiveDocTag();
  int offered = 0;
  std::string proposed;
  std::string folder;
  services.fileDialog = [&](int mode, const std::string& filter, int index,
                                   const std::string& name, const std::string& in) {
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(filter.rfind("ZNDL File Format (*.ZND)|*.znd|TIF Image File (*.TIF)|*.tif|", 0), 0u);
    offered = index;
    proposed = name;
    folder = in;
    return dir_ + "/scan.znd";
  };
  EXPECT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  EXPECT_EQ(offered, 4);  // a picture with nothing added: MS Word (*.DOC)
  // The picture's own name and folder.
  EXPECT_EQ(proposed, dir_ + "/scan.znd");
  EXPECT_EQ(folder, dir_);
  EXPECT_EQ(ReadFile(tiff), bytes);
  auto saved = Docs().Store().OpenDocument(dir_ + "/scan.znd");
  EXPECT_EQ(saved->RootSection()->Pages()->Count(), 3);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*saved, "ZTessalyVersion"), "10.0");
  // Once saved as an own document, the own format comes first.
  std::string again;
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, again), fileModule::kSaved);
  EXPECT_EQ(offered, 1);
}

// A picture with a bookmark keeps it only in the own format, which comes
// first; a Word document opened as text is offered MS Word (*.DOC).
TEST_F(DocTest, SaveAsPreselectsWhatKeepsAPictureOrAWordDocument) {
  const std::string tiff = dir_ + "/marked.tif";
  WriteTiff(tiff, 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), tiff), 0);
  const int16_t picture = Docs().ActiveDocTag();
  services.documentHas = [](int16_t, app::DocContent what) {
    return what == app::DocContent::kBookmarks;
  };
  std::string filter;
  int offered = 0;
  services.fileDialog = [&](int, const std::string& f, int index, const std::string&,
                            const std::string&) {
    filter = f;
    offered = index;
    return std::string();
  };
  std::string target;
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), picture, target), fileModule::kNotSaved);
  EXPECT_EQ(offered, 1);
  services.documentHas = [](int16_t, app::DocContent) { return false; };
  const std::string docx = dir_ + "/Report.docx";
  WriteFile(docx, "not really a word document");
  const std::string rtf = dir_ + "/converted.rtf";
  services.convertToRtf = [&](const std::string&) {
    WriteFile(rtf, "{\\rtf1\\ansi words\\par}");
    return app::ConvertedDocument{rtf, ""};
  };
  ASSERT_GT(fileModule::OpenFile(Docs(), docx), 0);
  target.clear();
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), Docs().ActiveDocTag(), target), fileModule::kNotSaved);
  EXPECT_EQ(filter.rfind("Rich Text Format (*.RTF)|*.rtf|Text File (*.TXT)|*.txt|MS Word (*.DOC)", 0),
            0u)
      << filter;
  EXPECT_EQ(offered, 3);
}

// Opening a file and closing all windows show the busy pointer while they
// work; a pointer a longer work of the caller shows stays when they end.
TEST_F(DocTest, OpeningAndClosingAllShowTheBusyPointerAndLeaveACallersOne) {
  const std::string docx = dir_ + "/Report.docx";
  WriteFile(docx, "not really a word document");
  const std::string rtf = dir_ + "/converted.rtf";
  std::vector<bool> busyConverting, busyAsked;
  services.convertToRtf = [&](const std::string&) {
    busyConverting.push_back(services.hourglass);
    WriteFile(rtf, "{\\rtf1\\ansi words\\par}");
    return app::ConvertedDocument{rtf, ""};
  };
  notices.answer = [&](const zt::Notice&) {
    busyAsked.push_back(services.hourglass);
    return zt::mb::kAnswerNo;  // the changes go
  };
  for (const bool callersPointer : {false, true}) {
    services.hourglass = callersPointer;
    ASSERT_GT(fileModule::OpenFile(Docs(), docx), 0);
    EXPECT_EQ(services.hourglass, callersPointer);
    Doc(Docs().ActiveDocTag()).MarkDirty();
    Reading::CloseAllDocs(Docs(), false);
    EXPECT_TRUE(Docs().NoActiveDoc());
    EXPECT_EQ(services.hourglass, callersPointer);
  }
  EXPECT_EQ(busyConverting, (std::vector<bool>{true, true}));
  EXPECT_EQ(busyAsked, (std::vector<bool>{true, true}));
}

TEST_F(DocTest, APictureInTheHiddenTemporaryFolderIsOfferedTheUsersFolder) {
  // A printout handed to the program comes from there.
  ASSERT_FALSE(Docs().tempFolder.empty());
  ASSERT_FALSE(Docs().userFolder.empty());
  std::filesystem::create_directories(Docs().tempFolder);
  const std::string tiff = Docs().tempFolder + "/Printout 2026-12-17 10-00-00.tif";
  WriteTiff(tiff, 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), tiff), 0);
  const int16_t tag = Docs().ActiveDocTag();
  std::string proposed, folder;
  services.fileDialog = [&](int, const std::string&, int, const std::string& name,
                            const std::string& in) {
    proposed = name;
    folder = in;
    return std::string();
  };
  EXPECT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kNotSaved);
  EXPECT_EQ(folder, Docs().userFolder);
  EXPECT_EQ(proposed, Docs().userFolder + "/Printout 2026-12-17 10-00-00.znd");
  std::remove(tiff.c_str());
}

TEST_F(DocTest, ADocumentLeftByAKilledProgramComesBackAtTheNextStart) {
  const std::string tiff = dir_ + "/four.tif";
  WriteTiff(tiff, 4);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child opens the picture and dies without any clean-up.
    const bool ok = fileModule::OpenFile(Docs(), tiff, true) > 0;
    ::kill(::getpid(), ok ? SIGKILL : SIGTERM);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(Matching(user_, "Z~T*.zbk").size(), 1u);
  fileModule::RestoreCrashBackups(Docs());
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Would you like to restore them?"), std::string::npos);
  EXPECT_EQ(notices.seen[0].prompt, std::optional<std::string>("Press Enter to restore files."));
  ASSERT_EQ(Docs().CountOpenDocs(), 1);
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_EQ(PageCount(tag), 4);
  EXPECT_TRUE(Doc(tag).bIsUntitled());
  EXPECT_EQ(Doc(tag).ZNDLFile()->TempFileName(), Matching(user_, "Z~T*.zbk")[0]);
  // No to the question deletes the backups.
  Docs().Unload(tag);
  WriteFile(user_ + "/Z~T9.zbk", "x");
  answers = {zt::mb::kAnswerNo};
  fileModule::RestoreCrashBackups(Docs());
  EXPECT_TRUE(Matching(user_, "Z~T*").empty());
}

// A working copy made ahead is the empty document's: the picture opened
// on it holds what one opened on a copy made then holds, it goes to one
// document only, and the next is another file.  A crash with a spare no
// document took asks nothing at the next start and leaves nothing; a
// crash after the open brings the document back, as ever.
TEST_F(DocTest, ASpareWorkingCopyIsTheEmptyDocumentsAndACrashLeavesOnlyWhatWasOpened) {
  const std::string tiff = dir_ + "/three.tif";
  WriteTiff(tiff, 3);
  fileModule::MakeSpareWorkingCopy(Docs());
  ASSERT_TRUE(Docs().spareWorkingCopy);
  const std::string spare = Docs().spareWorkingCopy->FileName();
  fileModule::MakeSpareWorkingCopy(Docs());
  EXPECT_EQ(Docs().spareWorkingCopy->FileName(), spare) << "one at a time";
  EXPECT_EQ(Matching(user_, "Z~T*.zbk"), std::vector<std::string>{spare});
  // Opened on the spare and on a copy made at the open: alike.
  ASSERT_EQ(fileModule::OpenFile(Docs(), tiff), fileModule::kKindPicture);
  const int16_t onSpare = Docs().ActiveDocTag();
  EXPECT_FALSE(Docs().spareWorkingCopy);
  EXPECT_EQ(Doc(onSpare).ZNDLFile()->TempFileName(), spare);
  ASSERT_EQ(fileModule::OpenFile(Docs(), tiff, true), fileModule::kKindPicture);
  const int16_t madeThen = Docs().ActiveDocTag();
  EXPECT_NE(Doc(madeThen).ZNDLFile()->TempFileName(), spare);
  EXPECT_EQ(Doc(onSpare).ZNDLFile()->Tag(), Doc(madeThen).ZNDLFile()->Tag());
  std::vector<std::string> stored;
  for (const int16_t tag : {onSpare, madeThen}) {
    auto copy = Docs().Store().OpenDocument(Doc(tag).ZNDLFile()->TempFileName());
    stored.push_back(copy->Tag());
    EXPECT_EQ(copy->RootSection()->Pages()->Count(), 3) << tag;
    EXPECT_EQ(copy->RootSection()->Pages()->Item(3)->ContainsTextPicture(), true) << tag;
  }
  EXPECT_EQ(stored[0], stored[1]);
  fileModule::MakeSpareWorkingCopy(Docs());
  ASSERT_TRUE(Docs().spareWorkingCopy);
  const std::string next = Docs().spareWorkingCopy->FileName();
  EXPECT_NE(next, spare);
  EXPECT_NE(next, Doc(madeThen).ZNDLFile()->TempFileName());
  answers = {zt::mb::kAnswerNo, zt::mb::kAnswerNo};
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), onSpare));
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), madeThen));
  EXPECT_EQ(Matching(user_, "Z~T*.zbk"), std::vector<std::string>{next});
  Reading::DeleteTempFilesAtExit(Docs());
  EXPECT_TRUE(Matching(user_, "Z~T*.zbk").empty());
  Docs().spareWorkingCopy.reset();
  // Killed with a spare untaken, then with a document opened on one and
  // the next spare made.
  for (const bool opened : {false, true}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      fileModule::MakeSpareWorkingCopy(Docs());
      bool ok = Docs().spareWorkingCopy != nullptr;
      if (opened) {
        ok = ok && fileModule::OpenFile(Docs(), tiff, true) > 0 && !Docs().spareWorkingCopy;
        fileModule::MakeSpareWorkingCopy(Docs());
      }
      ::kill(::getpid(), ok ? SIGKILL : SIGTERM);
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << opened;
    ASSERT_EQ(Matching(user_, "Z~T*.zbk").size(), opened ? 2u : 1u);
    notices.texts.clear();
    fileModule::RestoreCrashBackups(Docs());
    if (!opened) {
      EXPECT_TRUE(notices.texts.empty()) << notices.texts[0];
      EXPECT_EQ(Docs().CountOpenDocs(), 0);
      EXPECT_TRUE(Matching(user_, "Z~T*.zbk").empty());
      continue;
    }
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("Would you like to restore them?"), std::string::npos);
    ASSERT_EQ(Docs().CountOpenDocs(), 1);
    const int16_t tag = Docs().ActiveDocTag();
    EXPECT_EQ(PageCount(tag), 3);
    EXPECT_EQ(Matching(user_, "Z~T*.zbk"), std::vector<std::string>{Doc(tag).ZNDLFile()->TempFileName()});
    Docs().Unload(tag);
  }
}

TEST_F(DocTest, ABackupThatDoesNotRestoreOutlivesTheExit) {
  WriteFile(user_ + "/Z~T3.zbk", "not a document");
  WriteFile(user_ + "/Z~T4.zbk", "not one either");
  answers = {zt::mb::kAnswerYes};
  fileModule::RestoreCrashBackups(Docs());
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  Reading::DeleteTempFilesAtExit(Docs());
  EXPECT_EQ(Matching(user_, "Z~T*.zbk").size(), 2u) << "both stay for the next start";
}

// A page added while another stays in view goes to the background queue
// with its colour file; deleting the files when done must leave that file
// to the queue, which makes the colour layer from it.
TEST_F(DocTest, AQuietlyAddedPageHandsItsColourFileToTheQueue) {
  const std::string path = MakeZnd("quiet.znd", 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  Docs().settings.displayNewScans = false;
  const std::string tif = dir_ + "/scan.tif", colour = dir_ + "/scan.raw";
  WriteTiff(tif, 1, 64, 64, 1);
  zt::testing::WriteFile(colour, std::string(64 * 64 * 3 / 4, '\x7f'));
  std::vector<std::string> queued;
  services.readAddedPage = [&](int16_t t, const std::shared_ptr<zt::docstore::Page>& page,
                                      const std::string& file) {
    EXPECT_EQ(t, tag);
    EXPECT_TRUE(page);
    queued.push_back(file);
    return true;
  };
  fileModule::PageRequest r;
  r.tag = tag;
  r.tiffFile = tif;
  r.colourFile = colour;
  r.deleteWhenDone = true;
  ASSERT_TRUE(fileModule::AddTIFFPageToDoc(Docs(), r));
  EXPECT_EQ(queued, (std::vector<std::string>{colour}));
  EXPECT_FALSE(std::filesystem::exists(tif));
  EXPECT_TRUE(std::filesystem::exists(colour)) << "the queue deletes it";
  Docs().settings.displayNewScans = true;
  services.readAddedPage = nullptr;
}

// The later pages of a file the user opened go in behind the page in view
// even with "Show New Scans" on; a colour page keeps its colours through a
// colour picture of its own that the queue takes.
TEST_F(DocTest, APageKeptBehindTheViewKeepsItsColours) {
  const std::string path = MakeZnd("behind.znd", 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  ASSERT_TRUE(Docs().settings.displayNewScans);
  const auto shown = Docs().Doc(tag)->CurrentPage();
  const std::string tif = dir_ + "/colour.tif";
  WriteTiff(tif, 2, 64, 64, 24);
  std::vector<std::string> queued;
  services.readAddedPage = [&](int16_t, const std::shared_ptr<zt::docstore::Page>&, const std::string& file) {
    queued.push_back(file);
    return true;
  };
  fileModule::PageRequest r;
  r.tag = tag;
  r.tiffFile = tif;
  r.page = 2;
  r.keepPageInView = true;
  ASSERT_TRUE(fileModule::AddTIFFPageToDoc(Docs(), r));
  EXPECT_EQ(Docs().Doc(tag)->CurrentPage(), shown);
  EXPECT_EQ(Docs().Doc(tag)->CurrentSection->Pages()->Count(), 2);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_NE(queued[0], tif);
  EXPECT_EQ(app::pictures::BitsPerPixel(queued[0], 1), 24);
  EXPECT_TRUE(std::filesystem::exists(tif)) << "the user's file stays";
  services.readAddedPage = nullptr;
}

// A page added is told to the window once, with its picture: the window
// heard of the new current page, then of the pages, then showed the
// picture, each on its own.  One added behind the view shows none.
TEST_F(DocTest, APageAddedIsOneNoticeWithItsPicture) {
  const std::string path = MakeZnd("told.znd", 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  struct Notices : app::DocEvents {
    void DocumentChanged(app::DocModel&, uint32_t what) override { told.push_back(what); }
    std::vector<uint32_t> told;
  } notices;
  Doc(tag).AddObserver(&notices);
  const std::string tif = dir_ + "/scan.tif";
  using namespace app::docchange;
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind);
    WriteTiff(tif, 1, 64, 64, 1);
    notices.told.clear();
    const int shows = View(tag).ShowCount();
    fileModule::PageRequest r;
    r.tag = tag;
    r.tiffFile = tif;
    r.keepPageInView = behind;
    ASSERT_TRUE(fileModule::AddTIFFPageToDoc(Docs(), r));
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_EQ(notices.told[0] & (kPages | kCurrentPage | kPicture),
              behind ? kPages : kPages | kCurrentPage | kPicture);
    EXPECT_EQ(View(tag).ShowCount(), shows + (behind ? 0 : 1));
  }
  Doc(tag).RemoveObserver(&notices);
}

// A TIFF page in a compression nothing here decodes.
void WriteUndecodableTiff(const std::string& path, uint32_t bits = 8) {
  std::string f("II*\0", 4);
  auto u16 = [&](uint32_t v) { f.push_back(char(v & 0xff)); f.push_back(char((v >> 8) & 0xff)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
  u32(8);
  const uint32_t tags[][3] = {{256, 3, 8}, {257, 3, 8}, {258, 3, bits}, {259, 3, 60000}, {262, 3, 1},
                              {273, 4, 0}, {277, 3, 1}, {278, 3, 8}, {279, 4, 64}};
  u16(9);
  for (const auto& t : tags) {
    u16(t[0]);
    u16(t[1]);
    u32(1);
    u32(t[0] == 273 ? 8 + 2 + 9 * 12 + 4 : t[2]);
  }
  u32(0);
  f += std::string(64, '\x80');
  zt::testing::WriteFile(path, f);
}

// A page file's facts are probed once while the file stays as it was: a
// file changed in place at the same size, replaced or gone is probed anew.
TEST_F(DocTest, APageFilesFactsFollowTheFile) {
  const std::string tif = dir_ + "/facts.tif";
  WriteTiff(tif, 1);
  EXPECT_TRUE(app::pictures::IsOneBilevelPage(tif));
  EXPECT_EQ(app::pictures::BitsPerPixel(tif, 1), 1);
  EXPECT_EQ(app::pictures::CountPages(tif), 1);
  // The byte order mark spoilt in place: no TIFF any more.
  std::string bytes = ReadFile(tif);
  bytes[0] = 'X';
  {
    std::FILE* f = std::fopen(tif.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(app::pictures::CountPages(tif), 0);
  EXPECT_FALSE(app::pictures::IsOneBilevelPage(tif));
  const std::string colour = dir_ + "/colour-facts.tif";
  WriteTiff(colour, 2, 64, 48, 24);
  std::filesystem::rename(colour, tif);
  EXPECT_EQ(app::pictures::CountPages(tif), 2);
  EXPECT_EQ(app::pictures::BitsPerPixel(tif, 1), 24);
  std::filesystem::remove(tif);
  EXPECT_EQ(app::pictures::CountPages(tif), 0);
  EXPECT_EQ(app::pictures::BitsPerPixel(tif, 1), 0);
}

// A one-page file read whole for its decode ahead hands the same bytes to
// the page's store once, and only while the file is still the one read.
TEST_F(DocTest, APageFileReadAheadServesItsStoreOnlyWhileItStands) {
  const std::string tif = dir_ + "/ahead.tif";
  const std::string other = dir_ + "/other.tif";
  WriteTiff(tif, 1);
  WriteTiff(other, 1, 96, 40);
  app::pictures::DecodeFirstPageAhead(tif);
  const auto bytes = app::pictures::TakePageFileReadAhead(tif);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->View(), ReadFile(tif));
  EXPECT_FALSE(app::pictures::TakePageFileReadAhead(tif)) << "taken once";
  app::pictures::DropPageDecodedAhead();
  struct Case {
    const char* what;
    std::function<void()> between;
  } cases[] = {
      {"another file asked for", [] {}},
      {"the file replaced", [&] { std::filesystem::copy_file(other, tif, std::filesystem::copy_options::overwrite_existing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTiff(tif, 1);
    app::pictures::DecodeFirstPageAhead(tif);
    c.between();
    const std::string asked = &c == cases ? other : tif;
    EXPECT_FALSE(app::pictures::TakePageFileReadAhead(asked));
    app::pictures::DropPageDecodedAhead();
  }
  // The page opened stores the file's bytes.
  WriteTiff(tif, 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), tif), 0);
  app::DocModel* doc = Docs().Doc(Docs().ActiveDocTag());
  EXPECT_EQ(doc->CurrentPage()->DecompressCPCTextBitmapToPicture(), ReadFile(tif));
}

// A page that cannot be read is reported and leaves the document as it
// was: no empty page, the page in view still in view, a page it was to
// replace still there.
TEST_F(DocTest, AnUnreadablePageLeavesTheDocumentAsItWas) {
  const std::string bad = dir_ + "/bad.tif";
  WriteUndecodableTiff(bad);
  struct Case {
    const char* what;
    bool showNew;
    int16_t replace, insert;
  } cases[] = {
      {"shown at the end", true, -1, -1},
      {"replacing page 1", true, 1, -1},
      {"inserted before page 2", true, -1, 2},
      {"added behind the view", false, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = MakeZnd(std::string("bad") + std::to_string(&c - cases) + ".znd", 2);
    ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
    const int16_t tag = Docs().ActiveDocTag();
    app::DocModel* doc = Docs().Doc(tag);
    const auto first = doc->CurrentSection->Pages()->Item(1);
    const auto shown = doc->CurrentPage();
    Docs().settings.displayNewScans = c.showNew;
    answers = {zt::mb::kAnswerOk};
    fileModule::PageRequest r;
    r.tag = tag;
    r.tiffFile = bad;
    r.replacePosition = c.replace;
    r.insertPosition = c.insert;
    EXPECT_FALSE(fileModule::AddTIFFPageToDoc(Docs(), r));
    EXPECT_EQ(doc->CurrentSection->Pages()->Count(), 2);
    EXPECT_EQ(doc->CurrentSection->Pages()->Item(1), first);
    EXPECT_EQ(doc->CurrentPage(), shown);
    EXPECT_TRUE(answers.empty()) << "the error was shown";
    Docs().settings.displayNewScans = true;
  }
  // Opened on its own, a black-and-white page whose directory reads well
  // is stored before it fails to show: the document still goes, and its
  // working copy with it.
  const std::string badBilevel = dir_ + "/badbilevel.tif";
  WriteUndecodableTiff(badBilevel, 1);
  const int16_t before = Docs().ActiveDocTag();
  const std::vector<std::string> userBefore = Matching(user_, "*");
  answers = {zt::mb::kAnswerOk};
  EXPECT_EQ(fileModule::OpenFile(Docs(), badBilevel), 0);
  EXPECT_TRUE(answers.empty()) << "the error was shown";
  EXPECT_EQ(Docs().ActiveDocTag(), before);
  EXPECT_EQ(Matching(user_, "*"), userBefore);
  EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());
}

TEST_F(DocTest, AFullDiskLeavesTheOldFileWhole) {
  const std::string path = MakeZnd("big.znd", 2);
  const std::string before = ReadFile(path);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  // A large page, so that the saved file outgrows the limit.
  const std::string large = dir_ + "/large.tif";
  WriteTiff(large, 1, 1600, 1600, 24);
  fileModule::PageRequest r;
  r.tag = tag;
  r.tiffFile = large;
  ASSERT_TRUE(fileModule::AddTIFFPageToDoc(Docs(), r));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails as on a full disk
    rlimit lim{static_cast<rlim_t>(before.size() + 4096), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const int16_t result = fileModule::SaveFile(Docs(), tag);
    // The database layer reports a write beyond the limit as a disk error.
    const bool full = notices.texts.size() == 1 &&
                      (notices.texts[0] == "The disk that you are writing to is full." ||
                       notices.texts[0] == "There was an internal disk error.");
    if (!full)
      for (const std::string& t : notices.texts) fprintf(stderr, "child: %s\n", t.c_str());
    ::_exit(result == fileModule::kNotSaved && full ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_TRUE(Matching(dir_, "Z~TS*").empty());
}

TEST_F(DocTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  const std::string big = dir_ + "/big.tif";
  WriteTiff(big, 1, 1600, 1600);
  auto& store = Docs().Store();
  const std::string path = dir_ + "/killed.znd";
  {
    auto doc = store.CreateDocument();
    for (int i = 0; i < 30; ++i) doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(big, false);
    doc->SetFileName(path);
    doc->SaveFile();
  }
  for (int delayUs : {300, 1000, 3000, 8000, 20000, 60000}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (fileModule::OpenFile(Docs(), path) <= 0) ::_exit(2);
      const int16_t tag = Docs().ActiveDocTag();
      fileModule::RemoveCurrentPage(Docs(), tag);  // one page fewer
      Doc(tag).MarkDirty();
      // The alarm ends the process wherever the save is, as a kill does.
      itimerval timer{};
      timer.it_value.tv_usec = delayUs;
      ::setitimer(ITIMER_REAL, &timer, nullptr);
      for (;;) fileModule::SaveFile(Docs(), tag);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << delayUs;
    ASSERT_TRUE(store.CheckStoreFile(path, 1)) << delayUs;
    const int pages = store.OpenDocument(path)->RootSection()->Pages()->Count();
    EXPECT_TRUE(pages == 30 || pages == 29) << delayUs << ": " << pages;
    for (const std::string& left : Matching(user_, "Z~T*")) fileModule::SafeKill(left);
  }
}

// A process that is gone: a child that has ended and was reaped.
pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A save at work in another process: it holds the folder, as a save does,
// with its attempt files there, until Release.
class LiveSave {
 public:
  explicit LiveSave(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const zt::files::FolderHold hold(folder);
      for (const char* name : {"/Z~TS90.zbk", "/Z~TS90.zbk.part"})
        WriteFile(folder + name, "a live save's");
      (void)!::write(ready[1], "h", 1);
      char c;
      (void)!::read(release_[0], &c, 1);
      ::_exit(0);
    }
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LiveSave() { Release(); }
  void Release() {
    if (pid_ <= 0) return;
    (void)!::write(release_[1], "r", 1);
    ::waitpid(pid_, nullptr, 0);
    ::close(release_[0]);
    ::close(release_[1]);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

TEST_F(DocTest, WhatKilledSavesLeftBesideADocumentGoesAtTheNextSaveThereButALiveSavesStays) {
  const std::string big = dir_ + "/big.tif";
  WriteTiff(big, 1, 1600, 1600);
  const std::string path = dir_ + "/essay.znd";  // outside the user folder
  {
    auto doc = Docs().Store().CreateDocument();
    for (int i = 0; i < 20; ++i)
      doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(big, false);
    doc->SetFileName(path);
    doc->SaveFile();
  }
  ::unlink(big.c_str());
  const auto leftovers = [&] { return Matching(dir_, "*Z~T*"); };
  // Saves killed at moments through a save, each by an alarm as a kill;
  // and what a kill leaves in the worst case, planted as a dead saver's.
  for (int delayUs : {500, 2000, 6000, 15000, 40000}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (fileModule::OpenFile(Docs(), path) <= 0) ::_exit(2);
      const int16_t tag = Docs().ActiveDocTag();
      itimerval timer{};
      timer.it_value.tv_usec = delayUs;
      ::setitimer(ITIMER_REAL, &timer, nullptr);
      for (;;) {
        Doc(tag).MarkDirty();
        fileModule::SaveFile(Docs(), tag);
      }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << delayUs;
  }
  const std::string dead = std::to_string(DeadProcess());
  for (const std::string& name :
       std::vector<std::string>{"Z~TS7.zbk", "Z~TS8.zbk.part", ".Z~TS9.zbk." + dead + "-1a2b.tmp",
                                ".Z~TS9.zbk." + dead + "-1a2b.tmp-journal"})
    WriteFile(dir_ + "/" + name, "cut off");
  for (const std::string& left : Matching(user_, "Z~T*"))
    fileModule::SafeKill(left);  // working copies
  // A save running meanwhile in another program keeps its files.
  LiveSave live(dir_);
  const auto save = [&] {
    ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
    const int16_t tag = Docs().ActiveDocTag();
    Doc(tag).MarkDirty();
    ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
    fileModule::CloseDoc(Docs(), tag);
  };
  // The dead writers' hidden files go; attempt files cannot be told from
  // the live save's while it runs, so they all wait.
  save();
  EXPECT_TRUE(Matching(dir_, ".Z~T*").empty()) << ::testing::PrintToString(leftovers());
  EXPECT_EQ(Matching(dir_, "Z~TS90.zbk*").size(), 2u);
  EXPECT_EQ(Matching(dir_, "Z~TS7.zbk").size(), 1u);
  // Once it has ended, the next save takes them, as one a kill left.
  live.Release();
  save();
  EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
  EXPECT_TRUE(Docs().Store().CheckStoreFile(path, 1));
  EXPECT_EQ(Docs().Store().OpenDocument(path)->RootSection()->Pages()->Count(), 20);
}

TEST_F(DocTest, ASaveKeepsWhoMayReadTheDocumentAndGoesThroughItsLink) {
  struct Case {
    const char* name;
    mode_t mode;
  } cases[] = {{"shared.znd", 0664}, {"private.znd", 0600}};
  for (const Case& c : cases) {
    const std::string path = MakeZnd(c.name, 1);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    // A save cut off before left its part file beside the document.
    WriteFile(dir_ + "/Z~TS1.zbk.part", "cut off");
    ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
    const int16_t tag = Docs().ActiveDocTag();
    Doc(tag).MarkDirty();
    ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved) << c.name;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name;
    fileModule::CloseDoc(Docs(), tag);
    ::unlink((dir_ + "/Z~TS1.zbk.part").c_str());
  }
  // A read-only document is not replaced behind the user's back.
  const std::string locked = MakeZnd("locked.znd", 1);
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const std::string before = ReadFile(locked);
  ASSERT_GT(fileModule::OpenFile(Docs(), locked), 0);
  notices.texts.clear();
  EXPECT_EQ(fileModule::SaveFile(Docs(), Docs().ActiveDocTag()), fileModule::kNotSaved);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Cannot replace a read-only file."});
  EXPECT_TRUE(ReadFile(locked) == before);
  fileModule::CloseDoc(Docs(), Docs().ActiveDocTag());
  // A document opened through a link is saved to the link's file.
  const std::string real = MakeZnd("real.znd", 1);
  ::mkdir((dir_ + "/links").c_str(), 0700);
  const std::string link = dir_ + "/links/shown.znd";
  ASSERT_EQ(::symlink("../real.znd", link.c_str()), 0);
  ASSERT_GT(fileModule::OpenFile(Docs(), link), 0);
  const int16_t tag = Docs().ActiveDocTag();
  fileModule::SetPropValueInObjTag(*Doc(tag).CurrentPage(), "Saved", "through");
  Doc(tag).MarkDirty();
  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  auto saved = Docs().Store().OpenDocument(real);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*saved->RootSection()->Pages()->Item(1), "Saved"),
            "through");
}

TEST_F(DocTest, ADamagedDocumentSavesWhatCanBeReadAndSaysWhatCouldNot) {
  const std::string path = MakeZnd("damaged.znd", 2);
  // A changed byte inside the second page's picture, which opening never
  // reads.
  std::string bytes = ReadFile(path);
  const std::string picture = ReadFile(dir_ + "/page.tif").substr(200, 24);
  const std::size_t first = bytes.find(picture);
  const std::size_t second = bytes.find(picture, first + 1);
  ASSERT_NE(second, std::string::npos);
  bytes[second + 5] = static_cast<char>(bytes[second + 5] ^ 0x55);
  WriteFile(path, bytes);
  ASSERT_FALSE(Docs().Store().CheckStoreFile(path, 1));
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  fileModule::SetPropValueInObjTag(*Doc(tag).CurrentPage(), "Work", "kept");
  Doc(tag).MarkDirty();
  notices.texts.clear();
  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("could not be read"), std::string::npos);
  EXPECT_NE(notices.texts[0].find("page 2: its picture"), std::string::npos) << notices.texts[0];
  EXPECT_TRUE(Docs().Store().CheckStoreFile(path, 1));
  auto saved = Docs().Store().OpenDocument(path);
  ASSERT_EQ(saved->RootSection()->Pages()->Count(), 2);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*saved->RootSection()->Pages()->Item(1), "Work"),
            "kept");
  EXPECT_TRUE(Matching(dir_, "*(not saved)*").empty());
}

TEST_F(DocTest, TheLeftoversOfAKilledSaveGoAfterTheBackupIsDealtWith) {
  const std::string backup = MakeZnd("backup.znd", 1);
  ASSERT_EQ(::rename(backup.c_str(), (user_ + "/Z~T2.zbk").c_str()), 0);
  const std::string dead = std::to_string(DeadProcess());
  for (const std::string& left :
       std::vector<std::string>{"/Z~TS3.zbk", "/Z~TS3.zbk.part", "/.Z~T2.zbk." + dead + "-0a1.tmp",
                                "/.Z~TS3.zbk." + dead + "-1b2.tmp-journal"})
    WriteFile(user_ + left, "cut off");
  WriteFile(user_ + "/letter (not saved) 1.znd", "kept for the user");
  fileModule::RestoreCrashBackups(Docs());
  // One backup is offered, once: the attempt file is none.
  EXPECT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(Docs().CountOpenDocs(), 1);
  EXPECT_EQ(Matching(user_, "*Z~TS*").size(), 0u);
  EXPECT_EQ(Matching(user_, ".Z~T*").size(), 0u);
  EXPECT_EQ(Matching(user_, "Z~T2.zbk").size(), 1u);  // the restored document's file
  EXPECT_EQ(Matching(user_, "*(not saved)*").size(), 1u);
}

TEST_F(DocTest, TheLeftoversOfAKilledSaveGoWhenADocumentBesideThemOpens) {
  // Beside a document outside the user folder, as a kill mid-save leaves
  // them; and a journal whose backup went with a No at the last start.
  const std::string path = MakeZnd("essay.znd", 1);
  const std::string dead = std::to_string(DeadProcess());
  for (const std::string& left :
       std::vector<std::string>{"/Z~TS4.zbk", "/Z~TS5.zbk.part", "/.Z~TS6.zbk." + dead + "-0a1.tmp"})
    WriteFile(dir_ + left, "cut off");
  WriteFile(user_ + "/Z~T7.zbk", "a backup");
  WriteFile(user_ + "/Z~T7.zbk-journal", "its journal");
  WriteFile(user_ + "/Z~T8.zbk-journal", "a journal without its copy");
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(Matching(dir_, "*Z~T*"), std::vector<std::string>{}) << "nothing saved, all gone";
  answers = {zt::mb::kAnswerNo};
  fileModule::RestoreCrashBackups(Docs());
  EXPECT_TRUE(Matching(user_, "Z~T*").empty()) << ::testing::PrintToString(Matching(user_, "Z~T*"));
}

// A file that does not open leaves no window to wait for: what a killed
// save left beside it goes all the same.
TEST_F(DocTest, TheLeftoversOfAKilledSaveGoWhenAFileBesideThemFailsToOpen) {
  const std::string broken = dir_ + "/scan.tif";
  WriteFile(broken, "no picture");
  const std::string dead = std::to_string(DeadProcess());
  for (const std::string& left :
       std::vector<std::string>{"/Z~TS4.zbk", "/.Z~TS6.zbk." + dead + "-0a1.tmp"})
    WriteFile(dir_ + left, "cut off");
  EXPECT_EQ(fileModule::OpenFile(Docs(), broken), 0);
  EXPECT_FALSE(notices.texts.empty()) << "the failure is told";
  EXPECT_EQ(Matching(dir_, "*Z~T*"), std::vector<std::string>{});
}

// The navigator kept the page left after a turn.
TEST_F(DocTest, APageTurnedToIsShownInTheNavigator) {
  ASSERT_GT(fileModule::OpenFile(Docs(), MakeZnd("three.znd", 3)), 0);
  const int16_t tag = Docs().ActiveDocTag();
  services.navigatorPages.clear();
  fileModule::GoToPage(Docs(), tag, 3);
  fileModule::GoToPreviousPage(Docs(), tag);
  EXPECT_EQ(services.navigatorPages, (std::vector<int32_t>{3, 2}));
}

TEST_F(DocTest, PageChangesClampAndADamagedPageCanBeRemoved) {
  const std::string path = MakeZnd("five.znd", 5);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  app::DocModel& doc = Doc(tag);
  auto at = [&] { return doc.CurrentPage()->PageNumber(); };
  fileModule::GoToPage(Docs(), tag, 99);
  EXPECT_EQ(at(), 5);
  fileModule::GoToNextPage(Docs(), tag);
  EXPECT_EQ(at(), 5);
  fileModule::GoToPage(Docs(), tag, -3);
  EXPECT_EQ(at(), 1);
  EXPECT_EQ(fileModule::GetNumPages(Docs(), tag), 5);
  EXPECT_EQ(fileModule::GetNumPages(Docs(), 77), 1);
  // Page 3 cannot be shown: Yes removes it and shows the page named.
  fileModule::GoToPage(Docs(), tag, 4);
  View(tag).failShows = 1;
  fileModule::GoToPage(Docs(), tag, 3);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "There is a problem with page 3 in this file.  Reverting to page 4.  Would you like "
            "to delete page 3 from this file?");
  EXPECT_EQ(notices.seen[0].prompt, std::optional<std::string>("Press Enter to delete page 3"));
  EXPECT_EQ(PageCount(tag), 4);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*doc.CurrentPage(), "P"), "4");
  EXPECT_TRUE(doc.IsDirty());
  // Delete Page asks; the only page cannot go.
  fileModule::DeleteCurrentPage(Docs(), false);
  EXPECT_EQ(PageCount(tag), 3);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*doc.CurrentPage(), "P"), "5");
  fileModule::DeleteCurrentPage(Docs(), false);
  fileModule::DeleteCurrentPage(Docs(), false);
  notices.texts.clear();
  fileModule::DeleteCurrentPage(Docs(), false);
  EXPECT_EQ(PageCount(tag), 1);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Cannot delete the only page in a ZNDL file!"});
}

// What a crash leaves is the working copy: a page the student deleted
// stays deleted there, with no page turned after the deletion.
TEST_F(DocTest, ADeletedPageIsGoneFromTheWorkingCopyAtOnce) {
  const std::string path = MakeZnd("three.znd", 3);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  fileModule::GoToPage(Docs(), tag, 2);
  fileModule::DeleteCurrentPage(Docs(), false);
  ASSERT_EQ(PageCount(tag), 2);
  auto kept = Docs().Store().OpenDocument(Doc(tag).ZNDLFile()->TempFileName());
  ASSERT_TRUE(kept);
  auto pages = kept->RootSection()->Pages();
  ASSERT_EQ(pages->Count(), 2);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*pages->Item(2), "P"), "3");
}

// A recognised colour page is shown in colour by the recognition queue,
// with the page's one zoom decision: the page turn shows no black-and-white
// picture of its own first, which would be zoomed too.  Pages the queue
// leaves alone, and every page when colour is read as black and white, are
// shown by the turn.
TEST_F(DocTest, ARecognisedColourPageIsShownOnceByTheQueue) {
  const std::string path = MakeZnd("colour.znd", 2);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  const auto page2 = Doc(tag).CurrentSection->Pages()->Item(2);
  const bool blackAndWhite = app::Settings.LoadColorAsBlackAndWhite;
  struct Case {
    bool recognised, colour, jpeg, asBlackAndWhite, turnShows;
  };
  for (const Case c : {Case{true, true, false, false, false}, Case{true, false, true, false, false},
                       Case{true, true, false, true, true}, Case{false, true, false, false, true},
                       Case{true, false, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.recognised << c.colour << c.jpeg << c.asBlackAndWhite);
    page2->SetContainsOCRInfo(c.recognised);
    page2->SetContainsColorInfo(c.colour);
    page2->SetContainsColorJPEG(c.jpeg);
    app::Settings.LoadColorAsBlackAndWhite = c.asBlackAndWhite;
    fileModule::GoToPage(Docs(), tag, 1);
    const int shows = View(tag).ShowCount();
    fileModule::GoToPage(Docs(), tag, 2);
    EXPECT_EQ(Doc(tag).CurrentPage(), page2);
    EXPECT_EQ(View(tag).ShowCount() - shows, c.turnShows ? 1 : 0);
    EXPECT_TRUE(Doc(tag).FormFileIsPicture());
  }
  app::Settings.LoadColorAsBlackAndWhite = blackAndWhite;
  // Opened on such a page, the window is placed by a picture of its own.
  page2->SetContainsColorInfo(true);
  fileModule::CloseDoc(Docs(), tag);
  {
    auto stored = Docs().Store().OpenDocument(path);
    auto first = stored->RootSection()->Pages()->Item(1);
    first->SetContainsOCRInfo(true);
    first->SetContainsColorInfo(true);
    stored->SaveFile();
  }
  const int16_t reopened = fileModule::OpenFile(Docs(), path);
  ASSERT_GT(reopened, 0);
  EXPECT_EQ(View(reopened).ShowCount(), 1);
}

// A colour page shown at half resolution halves the coordinates of its
// words; the page turned to next is shown at its own resolution, so its
// fits, hit tests and marks take its coordinates whole.
TEST_F(DocTest, APageTurnedToAfterAHalfResolutionColourPageKeepsItsCoordinates) {
  const std::string path = MakeZnd("halved.znd", 2);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  app::DocModel& doc = Doc(tag);
  doc.bDisplayingColor = doc.bDisplaying150DPIColor = true;
  EXPECT_EQ(Reading::ScaleDown(Docs(), tag, 640), 320);
  fileModule::GoToPage(Docs(), tag, 2);
  EXPECT_FALSE(doc.bDisplayingColor);
  EXPECT_FALSE(doc.bDisplaying150DPIColor);
  EXPECT_EQ(Reading::ScaleDown(Docs(), tag, 640), 640);
}

// The pages around the one shown are decoded on a later turn of the loop;
// a table gone by then is left alone (under the address checker a decode
// that reached it would fail).
TEST_F(DocTest, ANeighbourDecodeLeftForLaterOutlivesNoTable) {
  const std::string path = MakeZnd("three.znd", 3);
  const std::string other = dir_ + "/other";
  ::mkdir(other.c_str(), 0700);
  doctest::NullDocPorts ports;
  auto table = std::make_unique<app::ScopedDocuments>(ports, other, temp_);
  ASSERT_GT(fileModule::OpenFile(**table, path), 0);
  table.reset();
  EXPECT_GE(zt::EventLoop::Ui().RunPending(), 1);
}

// The window's mark cache as a page turn finds it: what the user changed
// on the page goes into the page when its marks are stored.
struct MarkCache final : app::DocEvents {
  std::string unstored;  // a note's tag not yet in the page
  std::function<void()> pageChanging;
  void DocumentChanged(app::DocModel&, uint32_t what) override {
    if ((what & app::docchange::kCurrentPage) && pageChanging) pageChanging();
  }
  void StoreMarks(app::DocModel& doc) override {
    if (unstored.empty() || !doc.CurrentPage()) return;
    doc.CurrentPage()->Highlights()->Add()->SetTag(unstored);
    unstored.clear();
  }
};

// A turn writes the working copy only for the user's changes on the page
// left, and before the next page (which may be damaged) is shown; the page
// shown goes with the next save.
TEST_F(DocTest, APageTurnCommitsOnlyTheChangesOfThePageLeftAndBeforeTheNextPage) {
  // The view state as every save writes it.
  const std::string path = MakeZnd("turns.znd", 3, {}, "CurrentPage=1;PageNumberOffset=0");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child dies as the next page becomes current, before it is shown.
    if (fileModule::OpenFile(Docs(), path) <= 0) ::_exit(2);
    MarkCache cache;
    Doc(Docs().ActiveDocTag()).AddObserver(&cache);
    cache.unstored = "Note=on page 1";
    cache.pageChanging = [] { ::kill(::getpid(), SIGKILL); };
    fileModule::GoToPage(Docs(), Docs().ActiveDocTag(), 2);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const std::vector<std::string> left = Matching(user_, "Z~T*.zbk");
  ASSERT_EQ(left.size(), 1u);
  {
    auto marks = Docs().Store().OpenDocument(left[0])->RootSection()->Pages()->Item(1)->Highlights();
    ASSERT_EQ(marks->Count(), 1);
    EXPECT_EQ(marks->Item(1)->Tag(), "Note=on page 1");
  }
  std::remove(left[0].c_str());

  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  MarkCache cache;
  Doc(tag).AddObserver(&cache);
  const std::string working = Doc(tag).ZNDLFile()->TempFileName();
  const std::string opened = ReadFile(working);
  fileModule::GoToPage(Docs(), tag, 2);
  fileModule::GoToPage(Docs(), tag, 3);
  EXPECT_TRUE(ReadFile(working) == opened) << "turns without a change wrote the working copy";
  // The page shown goes with the next commit of a change.
  cache.unstored = "Note=on page 3";
  fileModule::GoToPage(Docs(), tag, 1);
  {
    auto kept = Docs().Store().OpenDocument(working);
    EXPECT_EQ(kept->RootSection()->Pages()->Item(3)->Highlights()->Count(), 1);
    EXPECT_EQ(fileModule::GetPropValueFromObjTag(*kept, "CurrentPage"), "3");
  }
  // The save stores the page shown, and the reopened document has it.
  fileModule::GoToPage(Docs(), tag, 2);
  EXPECT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  Doc(tag).RemoveObserver(&cache);
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), tag));
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*Doc(Docs().ActiveDocTag()).ZNDLFile(), "CurrentPage"),
            "2");
}

// The working copy's pages, and the marks of its first page.
std::pair<int32_t, int32_t> WorkingCopy(app::Documents& docs, const std::string& working) {
  auto kept = docs.Store().OpenDocument(working);
  auto pages = kept->RootSection()->Pages();
  return {pages->Count(), pages->Item(1)->Highlights()->Count()};
}

// A book still being added, whose pages up to the one asked for come in
// as the file queue adds them; what the working copy held at that moment.
struct BookStillComing final : doctest::NullDocPorts {
  app::Documents* docs = nullptr;
  std::string book, working;
  int32_t pagesBefore = -1, notesBefore = -1;
  QueuedPage AskQueuedPage(int16_t, int32_t) override { return QueuedPage::kBroughtIn; }
  bool BringInQueuedPages(int16_t tag, int32_t through) override {
    std::tie(pagesBefore, notesBefore) = WorkingCopy(*docs, working);
    EXPECT_EQ(fileModule::AddTIFFPagesAhead(*docs, tag, book, 4, through).size(), 2u);
    return false;
  }
};

// A page asked for past those of a book still being added: the user's
// changes on the page left reach the disk before the book's pages up to it
// come in, and those pages, copies of the file, are written by their
// adding, not by the turn (a durable write of hundreds of pages held the
// page asked for back).
TEST_F(DocTest, APageBroughtInPastABooksPagesCommitsThePageLeftBeforeThePagesComeIn) {
  const std::string path = MakeZnd("book.znd", 3);
  BookStillComing ports;
  ports.book = dir_ + "/book.tif";
  WriteTiff(ports.book, 6);
  const std::string user = dir_ + "/reader";
  ::mkdir(user.c_str(), 0700);
  app::ScopedDocuments table(ports, user, temp_);
  ports.docs = &*table;
  ports.HandOn(*table);
  ASSERT_GT(fileModule::OpenFile(*table, path), 0);
  const int16_t tag = table->ActiveDocTag();
  app::DocModel& doc = *table->Doc(tag);
  MarkCache cache;
  doc.AddObserver(&cache);
  cache.unstored = "Note=on page 1";
  ports.working = doc.ZNDLFile()->TempFileName();
  fileModule::GoToPage(*table, tag, 5);
  EXPECT_EQ(ports.notesBefore, 1) << "the page left was not written before the pages came in";
  EXPECT_EQ(ports.pagesBefore, 3);
  EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 5);
  EXPECT_EQ(doc.CurrentPage() ? doc.CurrentPage()->PageNumber() : 0, 5);
  // Their adding writes them once the page is shown (at once, headless).
  EXPECT_EQ(WorkingCopy(*table, ports.working).first, 5);
  doc.RemoveObserver(&cache);
}

TEST_F(DocTest, NotePagesAreMadeOnDemandAndNumbered) {
  const std::string path = MakeZnd("notes.znd", 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  app::DocModel& doc = Doc(tag);
  EXPECT_EQ(doc.HighestNoteID, 0);
  EXPECT_EQ(fileModule::GetPageForNote(Docs(), tag, 0, false), nullptr);
  EXPECT_EQ(doc.NoteSection, nullptr);
  EXPECT_EQ(fileModule::GetPageForNote(Docs(), tag, 3, true), nullptr);
  for (int n : {2, 7, 4}) ASSERT_NE(fileModule::GetPageForNote(Docs(), tag, n, false), nullptr);
  EXPECT_EQ(fileModule::GetPageForNote(Docs(), tag, 7, true),
            fileModule::GetPageForNote(Docs(), tag, 7, false));
  fileModule::GetHighestNoteID(Docs(), tag);
  EXPECT_EQ(doc.HighestNoteID, 7);
  fileModule::DeleteNotePage(Docs(), tag, 4);
  fileModule::DeleteNotePage(Docs(), tag, 9);
  EXPECT_EQ(doc.NoteSection->Pages()->Count(), 2);
  // A footnote window shows and stores the note's text in its lower pane.
  doc.IsSubDocument = true;
  doc.SubDocumentType = 2;
  doc.FootnoteID = 2;
  fileModule::DisplayFootnotePage(Docs(), tag);
  doc.View().LowerTextBox()->SetText("footnote words");
  fileModule::FlushFootnote(Docs(), tag);
  doc.MarkDirty();
  doc.IsSubDocument = false;
  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  fileModule::CloseDoc(Docs(), tag);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t again = Docs().ActiveDocTag();
  EXPECT_EQ(Doc(again).HighestNoteID, 7);
  Doc(again).IsSubDocument = true;
  Doc(again).SubDocumentType = 2;
  Doc(again).FootnoteID = 2;
  fileModule::DisplayFootnotePage(Docs(), again);
  EXPECT_NE(Doc(again).View().LowerTextBox()->Text().find("footnote words"), std::string::npos);
  EXPECT_TRUE(Doc(again).FormFileIsPicture());
}

TEST_F(DocTest, ClosingAChangedDocumentSavesOnYes) {
  const std::string path = MakeZnd("close.znd", 2);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  fileModule::SetPropValueInObjTag(*Doc(tag).CurrentPage(), "Kept", "yes");
  Doc(tag).MarkDirty();
  answers = {zt::mb::kAnswerYes};
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), tag));
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0], "The file '" + path + "' has changed. Do you want to save these changes?");
  auto saved = Docs().Store().OpenDocument(path);
  EXPECT_EQ(fileModule::GetPropValueFromObjTag(*saved->RootSection()->Pages()->Item(1), "Kept"),
            "yes");
  // No to "see the open file" goes on to the close question: Cancel keeps
  // the changed window, No discards it and opens the file afresh.
  saved.reset();
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  Doc(Docs().ActiveDocTag()).MarkDirty();
  answers = {zt::mb::kAnswerNo, zt::mb::kAnswerCancel};
  EXPECT_EQ(fileModule::OpenFile(Docs(), path), -1);
  EXPECT_TRUE(Doc(Docs().ActiveDocTag()).IsDirty());
  answers = {zt::mb::kAnswerNo, zt::mb::kAnswerNo};
  EXPECT_GT(fileModule::OpenFile(Docs(), path), 0);
  EXPECT_EQ(Docs().CountOpenDocs(), 1);
  EXPECT_FALSE(Doc(Docs().ActiveDocTag()).IsDirty());
  // With the server lost a failed save still closes, and the working copy
  // stays for the next start.
  services.isServerLost = [] { return true; };
  const int16_t last = Docs().ActiveDocTag();
  const std::string working = Doc(last).ZNDLFile()->TempFileName();
  Doc(last).MarkDirty();
  Doc(last).FileSavePassword = "x";  // a save that is refused: only the own format
  Doc(last).ZNDLFile()->SetFileName(dir_ + "/close.txt");
  answers = {zt::mb::kAnswerYes};
  EXPECT_TRUE(fileModule::CloseDoc(Docs(), last));
  EXPECT_TRUE(zt::files::IsRegularFile(working));
}

TEST_F(DocTest, SaveAsOffersTheFormatsThatKeepWhatTheDocumentHolds) {
  struct Case {
    const char* name;
    bool bookmarks;
    const char* filterStart;
    int index;
  } cases[] = {
      {"a.txt", false, "Rich Text Format (*.RTF)|*.rtf|Text File", 2},
      {"b.rtf", false, "Rich Text Format (*.RTF)|*.rtf|Text File", 1},
      {"c.txt", true, "ZNDL File Format (*.ZND)|*.znd|Text File (*.TXT)", 1},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    WriteFile(path, c.name[0] == 'b' ? "{\\rtf1\\ansi words\\par}" : "words");
    ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
    const int16_t tag = Docs().ActiveDocTag();
    services.documentHas = [&](int16_t, app::DocContent what) {
      return c.bookmarks && what == app::DocContent::kBookmarks;
    };
    std::string filter, proposed;
    int index = 0;
    services.fileDialog = [&](int, const std::string& f, int i, const std::string& n,
                                     const std::string&) {
      filter = f;
      index = i;
      proposed = n;
      return std::string(dir_ + "/noextension");
    };
    std::string target;
    EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kNotSaved);
    EXPECT_EQ(filter.rfind(c.filterStart, 0), 0u) << c.name << ": " << filter;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(proposed, path);
    EXPECT_EQ(notices.texts.back(), "Invalid file type.");
    Docs().Unload(tag);
  }
}

// Save As while the underlying text of that very document is being
// edited leaves it changed (the editor's edits are not all in the page);
// the editor on another window, or none, leaves it clean.
TEST_F(DocTest, SaveAsUnderAnUnderlyingTextEditLeavesThatDocumentChanged) {
  const std::string path = MakeZnd("edited.znd", 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  struct Case {
    const char* name;
    int16_t editedTag;
    bool changed;
  } cases[] = {{"this", tag, true}, {"other", static_cast<int16_t>(tag + 1), false}, {"none", 0, false}};
  for (const Case& c : cases) {
    services.underlyingTextEdited = c.editedTag;
    Doc(tag).MarkDirty();
    std::string target = dir_ + "/" + c.name + ".znd";
    ASSERT_EQ(fileModule::SaveFileAs(Docs(), tag, target, true), fileModule::kSaved) << c.name;
    EXPECT_EQ(Doc(tag).IsDirty(), c.changed) << c.name;
  }
}

TEST_F(DocTest, SavingAsTextAsksAboutWhatIsLost) {
  const std::string path = dir_ + "/rich.rtf";
  WriteFile(path, "{\\rtf1\\ansi rich\\par}");
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  services.documentHas = [](int16_t, app::DocContent what) {
    return what == app::DocContent::kBookmarks;
  };
  std::string target = dir_ + "/plain.txt";
  answers = {zt::mb::kAnswerYes, zt::mb::kAnswerNo};  // formatting: yes; bookmarks: no
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kNotSaved);
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_NE(notices.texts[1].find("contains bookmarks.  Saving it as text"), std::string::npos);
  EXPECT_FALSE(zt::files::IsRegularFile(target));
  target = dir_ + "/out.docx";
  notices.texts.clear();
  answers = {zt::mb::kAnswerNo};
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kNotSaved);
  EXPECT_NE(notices.texts[0].find("Saving it in Microsoft Word format"), std::string::npos);
}

TEST_F(DocTest, TheDocumentsOwnMarksAndColoursBringTheSaveLossQuestions) {
  // A footnote stored on page 1 and a highlight on page 2; no subsystem
  // answers for them: the document itself does.
  const std::string path = MakeZnd("marked.znd", 2);
  {
    auto d = Docs().Store().OpenDocument(path);
    auto footnote = d->RootSection()->Pages()->Item(1)->Highlights()->Add();
    footnote->SetTagType(0);
    footnote->SetHeightWidth(0);
    auto highlight = d->RootSection()->Pages()->Item(2)->Highlights()->Add();
    highlight->SetStart(3);
    highlight->SetLength(4);
    d->Flush();
  }
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  std::string target = dir_ + "/marked.txt";
  answers = {zt::mb::kAnswerYes, zt::mb::kAnswerNo};  // footnotes: yes; highlighting: no
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kNotSaved);
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_NE(notices.texts[0].find("contains footnotes."), std::string::npos);
  EXPECT_NE(notices.texts[1].find("contains highlighting."), std::string::npos);
  notices.texts.clear();
  target = dir_ + "/marked.rtf";
  answers = {zt::mb::kAnswerNo};
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kNotSaved);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("contains notes.  Saving it in Rich Text Format"),
            std::string::npos);
  EXPECT_FALSE(zt::files::IsRegularFile(target));

  // A text document's highlighting is the background of its text.
  const std::string rtf = dir_ + "/coloured.rtf";
  WriteFile(rtf, "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;}plain "
                 "{\\highlight1 marked} text\\par}");
  ASSERT_GT(fileModule::OpenFile(Docs(), rtf), 0);
  notices.texts.clear();
  target = dir_ + "/coloured.txt";
  answers = {zt::mb::kAnswerYes, zt::mb::kAnswerNo};  // formatting: yes; highlighting: no
  EXPECT_EQ(fileModule::SaveFileAs(Docs(), Docs().ActiveDocTag(), target), fileModule::kNotSaved);
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_NE(notices.texts[1].find("contains highlighting."), std::string::npos);
}

TEST_F(DocTest, APdfOpensAsItsPagesPictures) {
  const std::string pdf = dir_ + "/two.pdf";
  doctest::WritePdf(pdf, 2);
  ASSERT_EQ(fileModule::OpenFile(Docs(), pdf), fileModule::kKindPdf);
  const int16_t tag = Docs().ActiveDocTag();
  EXPECT_EQ(PageCount(tag), 2);
  EXPECT_TRUE(Doc(tag).FormFileIsPicture());
  EXPECT_EQ(View(tag).PictureWidth(), 600);  // 2 inches at 300 dpi
  EXPECT_EQ(Doc(tag).strFormFile, pdf);
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(TempLeftovers().empty()) << ::testing::PrintToString(TempLeftovers());  // the rendered pages are gone
  // A PDF the OCR library cannot read goes on to the conversion to text.
  const std::string broken = dir_ + "/broken.pdf";
  WriteFile(broken, "%PDF-1.4 nothing more");
  EXPECT_EQ(fileModule::OpenFile(Docs(), broken), 0);
  EXPECT_EQ(notices.texts,
            std::vector<std::string>{"Unable to convert the file.\r\n" + broken +
                                     ": There is no converter for the format of the file."});
}

TEST_F(DocTest, ATextDocumentSavesAsDocAndDocx) {
  const std::string path = dir_ + "/letter.rtf";
  WriteFile(path, "{\\rtf1\\ansi Dear reader\\par}");
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  std::vector<std::string> converted;
  Docs().wordConverter = [&](const std::string& rtf, const std::string& target, int32_t) {
    converted.push_back(target);
    WriteFile(target, "PK" + ReadFile(rtf));
    return 0;
  };
  // A .doc holds the RTF itself, written at once.
  std::string target = dir_ + "/letter.doc";
  ASSERT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kSaved);
  EXPECT_TRUE(converted.empty());
  EXPECT_EQ(ReadFile(target).rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(ReadFile(target).find("Dear reader"), std::string::npos);
  // A .docx goes through the word-processor converter.
  target = dir_ + "/letter.docx";
  ASSERT_EQ(fileModule::SaveFileAs(Docs(), tag, target), fileModule::kSaved);
  EXPECT_EQ(converted, std::vector<std::string>{target});
  EXPECT_EQ(ReadFile(target).rfind("PK{\\rtf1", 0), 0u);
}

TEST_F(DocTest, ASavedPageViewComesBackAndCanBeForgotten) {
  const std::string path = MakeZnd("view.znd", 2);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t tag = Docs().ActiveDocTag();
  View(tag).SetView(120, 80, 150);
  fileModule::SavePageView(Docs());
  EXPECT_TRUE(Doc(tag).IsDirty());
  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  fileModule::CloseDoc(Docs(), tag);
  ASSERT_GT(fileModule::OpenFile(Docs(), path), 0);
  const int16_t again = Docs().ActiveDocTag();
  EXPECT_EQ(View(again).XScroll(), 120);
  EXPECT_EQ(View(again).ZoomPercent(), 150);
  fileModule::ForgetPageView(Docs());
  EXPECT_EQ(Doc(again).CurrentPage()->Zoom(), 0);
  // A picture not yet in the own format has no saved view.
  const std::string tiff = dir_ + "/p.tif";
  WriteTiff(tiff, 1);
  ASSERT_GT(fileModule::OpenFile(Docs(), tiff), 0);
  Doc(Docs().ActiveDocTag()).FormFileIsZNDLFile = false;
  fileModule::SavePageView(Docs());
  EXPECT_EQ(notices.texts.back(),
            "This image must be saved as a ZNDL file before you can save its view.");
}

}  // namespace

namespace {

// A document's folder may carry its own pronunciation list.
TEST_F(DocTest, ADocumentTakesThePronunciationListOfItsFolder) {
  const std::string withList = MakeZnd("lesson.znd", 1);
  zt::testing::WriteFile(dir_ + "/pronunciations.srp", "");
  ASSERT_GT(fileModule::OpenFile(Docs(), withList), 0);
  EXPECT_EQ(Doc(Docs().ActiveDocTag()).LocalPronFile, dir_ + "/pronunciations.srp");

  const std::string other = zt::testing::MakeTempDir("other");
  zt::testing::WriteFile(other + "/notes.txt", "Some words.");
  ASSERT_GT(fileModule::OpenFile(Docs(), other + "/notes.txt"), 0);
  EXPECT_EQ(Doc(Docs().ActiveDocTag()).LocalPronFile, "");
}

}  // namespace

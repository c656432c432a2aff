// Zandrel Tessaly - GPL-3.0-or-later
// The open-documents table, the model's change state and observers, the
// close question, temporary names and the file error message.
#include "app/documents/model/docwindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/documents/model/tests/docfixture.h"

namespace {

using doctest::DocTest;

// Collects the change bits a model reports by OR-ing them into seen, so a test can tell which
// kinds of change were heard but not how often or in what order. To measure one step alone, set
// seen back to 0 before it. A recorder that is still registered must live until its document is
// unloaded, because Unload reports kClosed to it.
struct Recorder : app::DocEvents {
  void DocumentChanged(app::DocModel&, uint32_t what) override { seen |= what; }
  uint32_t seen = 0;
};

// Tags count from 1, and a freed tag is handed out again before the table grows. With 1, 2 and 3
// open, unloading 2 makes the next window 2 and not 4, so the upper bound stays 3.
TEST_F(DocTest, SlotsReuseTheLowestFreeTagAndGrowByOne) {
  EXPECT_FALSE(Docs().IsOpenDocTag(1));
  EXPECT_EQ(Docs().CountOpenDocs(), 0);
  const int16_t a = Docs().GetNewDocumentIndex();
  const int16_t b = Docs().GetNewDocumentIndex();
  const int16_t c = Docs().GetNewDocumentIndex();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 3);
  Docs().Unload(b);
  EXPECT_FALSE(Docs().IsOpenDocTag(2));
  EXPECT_EQ(Docs().GetNewDocumentIndex(), 2);
  EXPECT_EQ(Docs().UpperBound(), 3);
  // Tags on both sides of the range 1 to 3 must read as not open; they are no error.
  for (int bad : {0, -1, 4}) EXPECT_FALSE(Docs().IsOpenDocTag(bad)) << bad;
  EXPECT_EQ(Docs().CountOpenDocs(), 3);
}

// Another table keeps its own windows, untitled numbers and list of the
// types printed to TIFF (read from its own settings folder).
TEST_F(DocTest, AnotherTableKeepsItsOwnWindowsAndLists) {
  const int16_t tag = Docs().GetNewDocumentIndex();
  Doc(tag).SetCaption("");
  // Asked before the second table exists, so that the same question after it shows whether reading
  // the other list disturbed this one.
  EXPECT_TRUE(fileModule::CheckTIFFCvtList(Docs(), "a.gif"));  // the defaults
  const std::string other = dir_ + "/other";
  ::mkdir(other.c_str(), 0700);
  // This list names PDF and not GIF, so the same a.gif gives false here and true in the fixture's
  // table. It has to be in the folder before the new table is first asked.
  zt::testing::WriteFile(other + "/CvtToTiff.dat", "PDF\n");
  // Declared before the table that is built on it, so it is destroyed after that table.
  doctest::NullDocPorts ports;
  app::ScopedDocuments later(ports, other, temp_);
  EXPECT_FALSE(later->IsOpenDocTag(tag));
  EXPECT_FALSE(fileModule::CheckTIFFCvtList(*later, "a.gif"));
  const int16_t first = later->GetNewDocumentIndex();
  later->Doc(first)->SetCaption("");
  EXPECT_EQ(later->Doc(first)->Caption(), "Untitled: 1");
  EXPECT_EQ(Doc(tag).Caption(), "Untitled: 1");
  EXPECT_TRUE(fileModule::CheckTIFFCvtList(Docs(), "a.gif"));
  EXPECT_TRUE(Docs().IsOpenDocTag(tag));
}

// Nine windows still allow another and ten do not. The refusal is a plain notice while no
// dictionary window is open; with one among the ten it becomes a question whether to close the
// dictionary windows.
TEST_F(DocTest, TheLimitOfTenWindowsAndTheDictionaryWindows) {
  for (int i = 0; i < 9; ++i) Docs().GetNewDocumentIndex();
  EXPECT_TRUE(Reading::AllowAnotherDoc(Docs()));
  Docs().GetNewDocumentIndex();
  EXPECT_FALSE(Reading::AllowAnotherDoc(Docs()));
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Please close one or more files"), std::string::npos);
  // The override lifts the limit with all ten windows still open; it has to go off again for the
  // dictionary cases below.
  Docs().OpenLimitOverride = true;
  EXPECT_TRUE(Reading::AllowAnotherDoc(Docs()));
  Docs().OpenLimitOverride = false;
  Doc(4).IsDictionaryWindow = true;
  Doc(4).SetCaption("/x/lexical.rtf");
  // One No is queued, and the first call uses it up and refuses. The second call finds the queue
  // empty, gets Yes, closes window 4 and leaves nine windows, which is below the limit.
  answers = {zt::mb::kAnswerNo};
  EXPECT_FALSE(Reading::AllowAnotherDoc(Docs()));
  EXPECT_EQ(notices.seen.back().prompt,
            std::optional<std::string>("Press Enter to close all dictionary windows"));
  EXPECT_TRUE(Reading::AllowAnotherDoc(Docs()));  // Yes closes the dictionary window
  EXPECT_FALSE(Docs().IsOpenDocTag(4));
  EXPECT_EQ(Docs().CountOpenDocs(), 9);
}

// Follows the dirty count and the observers' bits through one document's life. The observers are
// added before the first caption, so what they have seen covers everything from there on.
TEST_F(DocTest, ObserversHearWhatChangedButTheOneLeftOut) {
  const int16_t tag = Docs().GetNewDocumentIndex();
  app::DocModel& doc = Doc(tag);
  Recorder a, b;
  doc.AddObserver(&a);
  doc.AddObserver(&b);
  doc.SetCaption("/x/first.znd");  // a window's first caption changes nothing
  EXPECT_FALSE(doc.IsDirty());
  EXPECT_EQ(doc.Caption(), "first.znd");
  doc.SetCaption("/x/second.znd");
  EXPECT_EQ(doc.DirtyCount(), 1);
  doc.MarkExtraDirty();
  // MarkExtraDirty adds 5 to the 1 from the changed caption.
  EXPECT_EQ(doc.DirtyCount(), 6);
  EXPECT_EQ(a.seen, app::docchange::kCaption | app::docchange::kDirty);
  a.seen = b.seen = 0;
  // The second argument is the observer to leave out, here the one that would have caused the
  // change itself.
  doc.Notify(app::docchange::kPages, &a);
  EXPECT_EQ(a.seen, 0u);
  EXPECT_EQ(b.seen, app::docchange::kPages);
  // Set so that MarkClean has to give a clean document with the encryption flag on as well as a
  // count of 6.
  doc.bEncryptDirty = true;
  doc.MarkClean();
  EXPECT_FALSE(doc.IsDirty());
  // The closing notice must reach b and no longer a. The checks mask out kClosed because the steps
  // in between may have reported other bits.
  doc.RemoveObserver(&a);
  Docs().Unload(tag);
  EXPECT_EQ(b.seen & app::docchange::kClosed, app::docchange::kClosed);
  EXPECT_EQ(a.seen & app::docchange::kClosed, 0u);
}

// An untitled window takes its number at its first empty caption and keeps it: the second empty
// caption on the first window gives 1 again, not 3. The first reference is used after the second
// window is made, so a model must stay at its address when the table grows.
TEST_F(DocTest, UntitledCaptionsNumberOnAndKeepTheirNumber) {
  app::DocModel& one = Doc(Docs().GetNewDocumentIndex());
  app::DocModel& two = Doc(Docs().GetNewDocumentIndex());
  one.SetCaption("");
  two.SetCaption("");
  one.SetCaption("");
  EXPECT_EQ(one.Caption(), "Untitled: 1");
  EXPECT_EQ(two.Caption(), "Untitled: 2");
  EXPECT_TRUE(one.bIsUntitled());
}

TEST_F(DocTest, TheSaveQuestionByKindAndState) {
  // The first two flags choose the wording and the last two add the warning about what is lost.
  // Both set give "File Encryption and File Properties", encrypt alone gives "File Encryption". A
  // titled file without a name gets the sentence without the quotes.
  struct Case {
    bool untitled, image, prevent, encrypt;
    const char* name;
    const char* text;
  } cases[] = {
      {true, true, false, false, "", "An untitled image file is about to be discarded. Do you want to save the untitled file?"},
      {true, false, false, false, "", "An untitled text file is about to be discarded. Do you want to save the untitled file?"},
      {false, false, false, false, "a.znd", "The file 'a.znd' has changed. Do you want to save these changes?"},
      {false, false, false, false, "", "The file has changed. Do you want to save these changes?"},
      {false, false, true, true, "a.znd", "The file 'a.znd' has changed. Do you want to save these changes?\r\n (If you do not save your changes to the file, File Encryption and File Properties will be lost.)"},
      {false, false, false, true, "a.znd", "The file 'a.znd' has changed. Do you want to save these changes?\r\n (If you do not save your changes to the file, File Encryption will be lost.)"},
  };
  const int16_t tag = Docs().GetNewDocumentIndex();
  for (const Case& c : cases) {
    // One window serves all the rows, so both flags are written each time and nothing carries over
    // from the row before.
    Doc(tag).bPreventDirty = c.prevent;
    Doc(tag).bEncryptDirty = c.encrypt;
    notices.texts.clear();
    fileModule::AskSaveChanges(Docs(), c.untitled, c.name, c.image, tag);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0], c.text);
    // The low four bits of a message box style hold the set of buttons; the mask drops the icon
    // and other flags.
    EXPECT_EQ(notices.seen.back().style & 0xf, zt::mb::kYesNoCancel);
    EXPECT_EQ(notices.seen.back().prompt, std::optional<std::string>("Press Enter to save"));
  }
  // With the server lost the question has no Cancel, so the user cannot use it to stay in the
  // document.
  services.isServerLost = [] { return true; };
  fileModule::AskSaveChanges(Docs(), true, "", false, tag);
  EXPECT_EQ(notices.seen.back().style & 0xf, zt::mb::kYesNo);
}

// With spoken messages on, each question before a lossy save names the key
// that goes on with the save.
TEST_F(DocTest, EverySaveLossQuestionNamesTheKeyThatGoesOn) {
  using app::DocContent;
  const int16_t tag = Docs().GetNewDocumentIndex();
  Doc(tag).ContainsComplexText = true;
  struct Case {
    std::function<bool()> warn;
    // The one kind of content the document is said to hold. WarnTextLosesNotes asks about several
    // kinds, and a single true answer keeps it to the one question whose prompt the row expects.
    DocContent has;
    const char* prompt;
  } cases[] = {
      {[&] { return fileModule::WarnTextLosesFormatting(Docs(), tag); }, DocContent::kHighlights,
       "Press Enter to continue saving and lose all formatting"},
      {[&] { return fileModule::WarnTextLosesNotes(Docs(), tag); }, DocContent::kFootnotes,
       "Press Enter to continue saving and lose the footnotes."},
      {[&] { return fileModule::WarnTextLosesNotes(Docs(), tag); },
       DocContent::kTextOrStickyNotes, "Press Enter to continue saving and merge the notes."},
      {[&] { return fileModule::WarnTextLosesNotes(Docs(), tag); }, DocContent::kBookmarks,
       "Press Enter to continue saving and lose the bookmarks."},
      {[&] { return fileModule::WarnTextLosesNotes(Docs(), tag); }, DocContent::kVoiceNotes,
       "Press Enter to continue saving and lose the voice notes."},
      {[&] { return fileModule::WarnTextLosesHighlights(Docs(), tag); }, DocContent::kHighlights,
       "Press Enter to continue saving and lose the highlighting."},
      {[&] { return fileModule::WarnWordOrRtfLosesNotes(Docs(), tag, true); },
       DocContent::kVisibleNotes, "Press Enter to continue saving and lose contents of notes."},
      {[&] { return fileModule::WarnWordOrRtfLosesNotes(Docs(), tag, false); },
       DocContent::kBookmarks, "Press Enter to continue saving and lose the bookmarks."},
      {[&] { return fileModule::WarnWordOrRtfLosesNotes(Docs(), tag, true); },
       DocContent::kVoiceNotes, "Press Enter to continue saving and lose contents of voice notes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    services.documentHas = [&](int16_t, DocContent what) { return what == c.has; };
    notices.seen.clear();
    answers = {zt::mb::kAnswerNo};
    // The warnings return true to stop the save, not to go on with it.
    EXPECT_TRUE(c.warn());  // No cancels the save
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].prompt, std::optional<std::string>(c.prompt));
  }
}

// UnloadForm returns true to keep the window open and false to let it close. Its two flags say
// changed and untitled, and they come from the caller: this document is never marked dirty, yet
// the question is asked when the first flag is true.
TEST_F(DocTest, CloseDecisions) {
  const int16_t tag = Docs().GetNewDocumentIndex();
  app::DocModel& doc = Doc(tag);
  doc.SetCaption("/x/a.txt");
  // Read-only and help windows close without a question.
  doc.SetFileReadOnly(true);
  EXPECT_FALSE(fileModule::UnloadForm(Docs(), true, false, "a.txt", tag));
  doc.SetFileReadOnly(false);
  doc.FormFileIsHelpFile = true;
  EXPECT_FALSE(fileModule::UnloadForm(Docs(), true, false, "a.txt", tag));
  doc.FormFileIsHelpFile = false;
  EXPECT_TRUE(notices.texts.empty());
  // Unchanged and titled: no question.
  EXPECT_FALSE(fileModule::UnloadForm(Docs(), false, false, "a.txt", tag));
  // The counters cover all the calls so far, so this also shows that the read-only and help
  // windows prepared no question.
  EXPECT_EQ(services.restoredFrame + services.predictionOff, 0) << "nothing was asked";
  // Cancel keeps the window; No closes it.
  answers = {zt::mb::kAnswerCancel};
  EXPECT_TRUE(fileModule::UnloadForm(Docs(), true, false, "a.txt", tag));
  EXPECT_EQ(services.restoredFrame, 1) << "the question is made to be seen first";
  EXPECT_EQ(services.predictionOff, 1) << "prediction goes off before the question";
  answers = {zt::mb::kAnswerNo};
  EXPECT_FALSE(fileModule::UnloadForm(Docs(), true, false, "a.txt", tag));
  // Recognition still running: No keeps it open.
  services.isDocInFileQueue = [](int16_t) { return true; };
  answers = {zt::mb::kAnswerNo};
  // The document is passed as unchanged and titled; the running recognition alone brings the
  // question.
  EXPECT_TRUE(fileModule::UnloadForm(Docs(), false, false, "a.txt", tag));
  services.isDocInFileQueue = nullptr;
  // Yes with a save that cannot be made (an untitled document whose Save
  // As dialog is cancelled) keeps it open.
  answers = {zt::mb::kAnswerYes};
  // Not changed but untitled is enough for the question to come.
  EXPECT_TRUE(fileModule::UnloadForm(Docs(), false, true, "", tag));
  // The flag works for one close: UnloadForm lets the changed, untitled document go and clears the
  // flag, so the next close asks again.
  Docs().SkipSaveQuestion = true;
  EXPECT_FALSE(fileModule::UnloadForm(Docs(), true, true, "", tag));
  EXPECT_FALSE(Docs().SkipSaveQuestion);
}

// Backup names come from a rising number, whether or not the file before was made. Untitled names
// are instead checked against what is in use.
TEST_F(DocTest, TemporaryNamesRiseAndSkipWhatIsUsed) {
  const std::string first = fileModule::GetBackupFileName(Docs());
  const std::string second = fileModule::GetBackupFileName(Docs());
  EXPECT_EQ(first, user_ + "/Z~T1.zbk");
  EXPECT_EQ(second, user_ + "/Z~T2.zbk");  // even though the first was never made
  zt::testing::WriteFile(user_ + "/Untitled1.znd", "x");
  const int16_t tag = Docs().GetNewDocumentIndex();
  // Untitled1 is taken by a file on disk and Untitled2 by an open window with no file behind it,
  // so the first free name is Untitled3.
  Doc(tag).strFormFile = user_ + "/Untitled2.znd";
  EXPECT_EQ(fileModule::GetUntitledFileName(Docs(), "znd"), user_ + "/Untitled3.znd");
  // The temp folder's names are reserved at once and are caught by the
  // start-up clean-up.
  const std::string t = fileModule::GetUniqueTmpFileName(Docs());
  EXPECT_EQ(t.rfind(temp_ + "/ZND", 0), 0u);
  // Lacks the ZND prefix of the reserved names, so the clean-up has to leave it although it lies
  // in the same folder.
  const std::string keep = temp_ + "/other.tif";
  zt::testing::WriteFile(keep, "x");
  fileModule::DeleteTempImageFiles(Docs());
  EXPECT_FALSE(zt::files::IsRegularFile(t));
  EXPECT_TRUE(zt::files::IsRegularFile(keep));
  fileModule::SafeKill(user_ + "/none");  // a missing file is no error
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(fileModule::HasFileExtension("a.b"));
  EXPECT_FALSE(fileModule::HasFileExtension("readme"));
}

TEST_F(DocTest, FileErrorTexts) {
  // A number with a sentence of its own (61 when saving, 70 when loading) decides the text; 5 and
  // 0 fall back to the general one. When loading, the path is put before the description unless
  // that already names the file: "bad" gets the path, "Essay.znd is damaged" does not.
  struct Case {
    bool saving;
    int number;
    const char* description;
    const char* text;
  } cases[] = {
      {true, 61, "", "The disk that you are writing to is full."},
      {true, 5, "bad", "There was an error saving the requested item:\r\nbad"},
      // A file that could not be loaded is named.
      {false, 70, "",
       "You do not have permission to access the specified file or directory.\r\n/d/Essay.znd"},
      {false, 0, "", "There was an error loading the requested item:\r\n/d/Essay.znd"},
      {false, 5, "bad", "There was an error loading the requested item:\r\n/d/Essay.znd: bad"},
      {false, 5, "Essay.znd is damaged",
       "There was an error loading the requested item:\r\nEssay.znd is damaged"},
  };
  for (const Case& c : cases) {
    notices.texts.clear();
    fileModule::FileError(Docs(), c.saving, "/d/Essay.znd", c.number, c.description);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0], c.text);
  }
}

// A page without images shows the picture of the user-interface language.
TEST_F(DocTest, TheNoImagesPictureFollowsTheInterfaceLanguage) {
  // English and an empty language share the picture without a language in its name.
  const struct {
    const char* language;
    const char* file;
  } cases[] = {{"French", "/No Images French.tif"}, {"Dutch", "/No Images Dutch.tif"},
               {"English", "/No Images.tif"}, {"", "/No Images.tif"}};
  Docs().programFolder = "/opt/zt";
  for (const auto& c : cases) {
    Docs().uiLanguage = c.language;
    EXPECT_EQ(fileModule::NoImagesPicture(Docs()), std::string("/opt/zt") + c.file) << c.language;
  }
}

TEST_F(DocTest, TheListOfTypesPrintedToTiff) {
  // Drops the list held in memory, so that the next check reads the user's file or, as here,
  // starts from the defaults.
  fileModule::ForgetTIFFCvtList(Docs());
  // What counts is the part after the last dot of the file name. "report.final.pdf" is a pdf,
  // while the dot in the folder "my.docs" gives "readme" no type.
  EXPECT_TRUE(fileModule::CheckTIFFCvtList(Docs(), "/a/report.final.pdf"));
  EXPECT_TRUE(fileModule::CheckTIFFCvtList(Docs(), "/a/x.gif"));
  EXPECT_FALSE(fileModule::CheckTIFFCvtList(Docs(), "/a/my.docs/readme"));
  // The check has written the default list to the user's folder. The line breaks around XIF make
  // sure it stands as a line of its own.
  EXPECT_NE(zt::testing::ReadFile(user_ + "/CvtToTiff.dat").find("\nXIF\n"), std::string::npos);
  // A list with no entries still leaves PDF to be printed to TIFF, in either case of letters, but
  // no longer GIF.
  zt::testing::WriteFile(user_ + "/CvtToTiff.dat", "; only a comment\n\n");
  fileModule::ForgetTIFFCvtList(Docs());
  EXPECT_TRUE(fileModule::CheckTIFFCvtList(Docs(), "a.PDF"));
  EXPECT_FALSE(fileModule::CheckTIFFCvtList(Docs(), "a.gif"));
  fileModule::ForgetTIFFCvtList(Docs());
  // With two-page scanning a multi-page TIFF is refused, a single page not.
  services.twoPageMode = [] { return true; };
  doctest::WriteTiff(dir_ + "/two.tif", 2);
  doctest::WriteTiff(dir_ + "/one.tif", 1);
  EXPECT_EQ(fileModule::OpenFile(Docs(), dir_ + "/two.tif"), 0);
  EXPECT_EQ(notices.texts.back(), "Multi-page TIFF files may not be opened when using two-page mode.");
  EXPECT_EQ(fileModule::OpenFile(Docs(), dir_ + "/one.tif"), fileModule::kKindPicture);
  // The one window is that of the single-page file; the refused one left none behind.
  EXPECT_EQ(Docs().CountOpenDocs(), 1);
}

// Halves are rounded to the even number: 301 gives 150.5 and so 150, 303 gives 151.5 and so 152,
// and -3 gives -1.5 and so -2. Plain integer division would give 151 for 303 and -1 for -3.
TEST_F(DocTest, CoordinatesHalveOnA150DpiColourWindow) {
  const int16_t tag = Docs().GetNewDocumentIndex();
  // Without the flag the coordinate passes through unchanged.
  EXPECT_EQ(Reading::ScaleDown(Docs(), tag, 301), 301);
  Doc(tag).bDisplaying150DPIColor = true;
  for (auto [in, out] : {std::pair{301, 150}, {303, 152}, {5, 2}, {7, 4}, {-3, -2}})
    EXPECT_EQ(Reading::ScaleDown(Docs(), tag, in), out) << in;
}

// A path of up to 30 characters is shown whole, and a file in the user's folder by its name alone.
// A longer path keeps its end, with ".../" for the folders dropped.
TEST_F(DocTest, MenuNamesOfLongPaths) {
  // The limit of 30 can be followed in the rows. The 32-character name keeps 30 characters and
  // gets "...". "Second/" with a 23-character name makes exactly 30, so the folder stays whole;
  // with a 26-character name it makes 33, so the folder shrinks to its last three letters,
  // "...ond".
  struct Case {
    std::string path, shown;
  } cases[] = {
      {"/Work/Reports/Second quarter/summary.znd", ".../...rts/Second quarter/summary.znd"},
      {"/abcdefghijklmnopqrstuvwxy.znd", "/abcdefghijklmnopqrstuvwxy.znd"},
      {user_ + "/a rather long name of a file.znd", "a rather long name of a file.z..."},
      {user_ + "/short.znd", "short.znd"},
      {"/x/" + std::string(31, 'n') + ".znd", ".../" + std::string(30, 'n') + "..."},
      {"/Work/Reports/Second/1234567890123456789012.znd", ".../...ond/1234567890123456789012.znd"},
      {"/Work/Reports/Second/1234567890123456789.znd", ".../Second/1234567890123456789.znd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileModule::MangleFileName(Docs(), c.path), c.shown) << c.path;
}

}  // namespace

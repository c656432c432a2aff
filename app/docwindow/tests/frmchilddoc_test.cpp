// Zandrel Tessaly - GPL-3.0-or-later
// Document windows on the offscreen display: files opened into them, the
// caption, dirty, close and zoom rules, the unload, thumbnails and the
// separator, and the page image control's own events reaching the tools.

#include "app/docwindow/frmchilddoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/core/usersettings.h"
#include "app/core/usagelog.h"
#include "app/docwindow/documentwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/docstatefacts.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/textsettings.h"
#include "app/docwindow/tests/fakeports.h"
#include "app/docwindow/tests/testframe.h"
#include "app/docwindow/tests/windowfacts.h"
#include "app/frameface/frameface.h"
#include "app/modes/commandstate.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "app/documents/model/tests/docfixture.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/eventloop.h"
#include "platform/forms/containers.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/clipboard.h"
#include "outside/richtext/atx45.h"

namespace docwindow {
namespace {

struct FakeOnline : NullWindowBrowserPorts {
  dwtest::Log& log;
  explicit FakeOnline(dwtest::Log& l) : log(l) {}
  void MozSendData(int16_t socket, const std::string& command) override {
    log.push_back("Moz " + std::to_string(socket) + " " + command);
  }
  void ReleaseAttachedApp(int16_t doc) override { log.push_back("Release " + std::to_string(doc)); }
};

struct FakeThumbnails : NullThumbnailControl {
  dwtest::Log& log;
  explicit FakeThumbnails(dwtest::Log& l) : log(l) {}
  void SetLabelText(const std::string& t) override { log.push_back("Label " + t); }
  void FillPages(int16_t, int32_t page) override { log.push_back("Fill " + std::to_string(page)); }
};

// The notes ports' table members on the windows' own tables, as the notes
// subsystem hands them on.
struct TableNotesPorts : NullWindowNotesPorts {
  explicit TableNotesPorts(app::Documents& documents) : tables(documents) {}
  TableNotes tables;
  bool CacheHSN(int16_t doc, bool force) override { return tables.CacheHSN(doc, force); }
  int32_t HSNChangeCount(int16_t doc) override { return tables.HSNChangeCount(doc); }
  int32_t FindSoundIndex(int16_t doc, int32_t id) override { return tables.FindSoundIndex(doc, id); }
  int32_t SoundPosition(int16_t doc, int32_t n) override { return tables.SoundPosition(doc, n); }
  void SetSoundPosition(int16_t doc, int32_t n, int32_t p) override { tables.SetSoundPosition(doc, n, p); }
  void SetSoundTopLeft(int16_t doc, int32_t n, int32_t packed) override {
    tables.SetSoundTopLeft(doc, n, packed);
  }
  void RemoveAllAnnotations(int16_t doc) override { tables.RemoveAllAnnotations(doc); }
  void RemoveSelectAnnotations(int16_t doc) override { tables.RemoveSelectAnnotations(doc); }
};

class ChildDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    DocWindowPortSet s = fakes.Install();
    s.browser = &online;
    s.thumbnails = [this](zt::forms::Form&, const std::string&, ThumbnailEvents&) {
      return std::make_unique<FakeThumbnails>(fakes.log);
    };
    neighbours = std::make_unique<DocWindowPorts>(s);
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(temp);
    windows = std::make_unique<DocumentWindows>(*neighbours, nullptr);
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();  // the windows go on a later turn
    zt::SetReporter(nullptr);
  }
  frmChildDoc& Open(const std::string& path) {
    const int16_t kind = windows->OpenDocument(path);
    EXPECT_GT(kind, 0) << path;
    frmChildDoc* w = Window(**docs, (*docs)->ActiveDocTag());
    EXPECT_NE(w, nullptr);
    return *w;
  }
  std::string Tiff(const std::string& name, int pages = 1, int width = 400, int height = 600) {
    const std::string path = user + "/" + name;
    doctest::WriteTiff(path, pages, width, height);
    return path;
  }
  // A picture document of three pages, all of them in: the pages after
  // the first enter on later turns of the loop.
  frmChildDoc& OpenBook() {
    frmChildDoc& w = Open(Tiff("book.tif", 3));
    const app::DocModel* doc = (*docs)->Doc(w.DocTag());
    for (int turn = 0; turn < 1000 && doc->CurrentSection->Pages()->Count() < 3; ++turn)
      zt::forms::Runtime::DoEvents();
    EXPECT_EQ(doc->CurrentSection->Pages()->Count(), 3);
    fileModule::GoToPage(**docs, w.DocTag(), 1);  // the last page in is the one shown
    return w;
  }
  std::string Rtf(const std::string& name, const std::string& text) {
    const std::string path = user + "/" + name;
    zt::testing::WriteFile(path, "{\\rtf1\\ansi " + text + "\\par}");
    return path;
  }

  zt::testing::ScopedRoots roots;
  std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs =
      std::make_unique<app::ScopedDocuments>(docPorts, user, temp);
  dwtest::Fakes fakes{**docs};
  FakeOnline online{fakes.log};
  std::unique_ptr<DocWindowPorts> neighbours;
  std::unique_ptr<DocumentWindows> windows;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

// A window's tag means nothing without its table: neighbours wired
// without one are refused before any window is made.
TEST(DocWindowPortsTest, NeighboursWithoutTheTableAreRefused) {
  NullDocWindowPortSet nulls;
  DocWindowPortSet s = nulls.Complete({});
  EXPECT_THROW(DocWindowPorts{s}, std::invalid_argument);
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs{docPorts, "", ""};
  s.documents = &*docs;
  EXPECT_NO_THROW(DocWindowPorts{s});
}

TEST_F(ChildDocTest, APictureAndARichTextOpenInWindows) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  EXPECT_TRUE(page.IsDisplayingPicture());
  EXPECT_EQ(page.CurrentArrangement(), Arrangement::kFullImage);
  EXPECT_TRUE(page.PageShown());
  EXPECT_EQ(page.Page().ImageWidth(), 400);
  EXPECT_EQ(page.Caption(), "page.tif");
  EXPECT_TRUE(fakes.Saw("Label Page"));

  frmChildDoc& text = Open(Rtf("essay.rtf", "Once upon a time"));
  EXPECT_NE(&text, &page);
  EXPECT_TRUE(text.IsDisplayingText());
  EXPECT_EQ(text.CurrentArrangement(), Arrangement::kText);
  EXPECT_TRUE(text.Text().TextBox1().Visible());
  EXPECT_FALSE(text.PageShown());
  EXPECT_NE(text.Text().TextBox1().Text().find("Once upon a time"), std::string::npos);
  EXPECT_EQ(text.Caption(), "essay.rtf");
  EXPECT_EQ(text.GetMyCaptionName(), "essay.rtf");
}

// What an opener reads from the document into its window stays: the
// window takes its empty-document state when its slot is taken, not when
// it first shows the page.
TEST_F(ChildDocTest, AnOpenedDocumentKeepsItsPageNumbering) {
  const std::string picture = Tiff("page.tif");
  const std::string path = user + "/numbered.znd";
  {
    auto made = (*docs)->Store().CreateDocument();
    made->RootSection()->Pages()->Add()->CopyTextPictureToPage(picture, false);
    made->SetTag("PageNumberOffset=10");
    made->SetFileName(path);
    made->SaveFile();
  }
  frmChildDoc& w = Open(path);
  ASSERT_NE(w.Model(), nullptr);
  EXPECT_EQ(w.Model()->nPageOffset, 10);
}

using docwindow_test::MdiFrame;

// An opened text or page in the frame takes the keys at once: the focus
// is in the text box, or on the page.  A page's window shows before its
// picture is in, while the picture decodes.
TEST_F(ChildDocTest, AnOpenedDocumentHasTheFocus) {
  MdiFrame face;
  face.frame.Resize(12000, 9000);
  face.frame.Show();
  windows.reset();
  windows = std::make_unique<DocumentWindows>(*neighbours, &face);
  frmChildDoc& text = Open(Rtf("keys.rtf", "Type here"));
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(text.Text().TextBox1().HasFocus());
  text.MarkClean();
  EXPECT_TRUE(windows->CloseDocument(text.DocTag()));
  zt::forms::Runtime::DoEvents();

  frmChildDoc& page = Open(Tiff("keys.tif"));
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(page.Visible());
  EXPECT_TRUE(page.PageShown());
  EXPECT_TRUE(page.ImageControl().Window()->HasFocus());
  EXPECT_FALSE(page.Text().TextBox1().HasFocus());
  // The window's next layout (its activation lays it out again) leaves the
  // page where it is: it is not hidden meanwhile, which took its focus.
  page.SizeDocControls();
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(page.ImageControl().Window()->HasFocus());
  windows.reset();  // before the frame goes
}

// A new page window fills its page to the size it is given before it is
// first activated, in the frame or as a window of its own: the
// activation's layout then finds the page in its place and neither hides
// nor shows it again, work the student would wait for at every open.
TEST_F(ChildDocTest, ANewPageWindowsPageFillsItByItsFirstActivation) {
  for (const bool inFrame : {true, false}) {
    SCOPED_TRACE(inFrame ? "in the frame" : "a window of its own");
    MdiFrame face;
    face.frame.Resize(12000, 9000);
    face.frame.Show();
    windows.reset();
    windows = std::make_unique<DocumentWindows>(*neighbours, inFrame ? &face : nullptr);
    struct FirstActivation final : dwtest::FakeOcr::Activations {
      explicit FirstActivation(app::Documents& d) : shown(d) {}
      void PageCachesInvalidated() override {
        if (count++ > 0) return;
        frmChildDoc* w = Window(shown, shown.ActiveDocTag());
        zt::forms::Control* page = w ? w->ImageControl().Window() : nullptr;
        filled = page && page->Visible() && page->IsPlacedAt(0, 0, w->Width(), w->Height());
      }
      app::Documents& shown;
      int count = 0;
      bool filled = false;
    } first{**docs};
    fakes.ocr.activations = &first;
    const int& activations = first.count;
    const bool& filled = first.filled;
    frmChildDoc& page = Open(Tiff(inFrame ? "framed.tif" : "own.tif"));
    zt::forms::Runtime::DoEvents();
    EXPECT_GT(activations, 0);
    EXPECT_TRUE(filled) << "the page in its place as the window is first activated";
    EXPECT_TRUE(page.ImageControl().Window()->IsPlacedAt(0, 0, page.Width(), page.Height()));
    fakes.ocr.activations = nullptr;
    windows.reset();  // before the frame goes
    zt::forms::Runtime::DoEvents();
  }
}

// A picture file's page is committed to the window's working copy once the
// window has been painted with it, not while the student waits for the
// page; a window closed before that commits nothing, and fails on nothing.
TEST_F(ChildDocTest, APicturesWorkingCopyIsCommittedOnceItsPageIsSeen) {
  auto committedPages = [&](const frmChildDoc& w) {
    const std::string backup = (*docs)->Doc(w.DocTag())->ZNDLFile()->TempFileName();
    return (*docs)->Store().OpenDocument(backup)->RootSection()->Pages()->Count();
  };
  frmChildDoc& page = Open(Tiff("seen.tif"));
  EXPECT_EQ(committedPages(page), 0) << "before the window is painted";
  for (int i = 0; i < 50 && committedPages(page) == 0; ++i) zt::forms::Runtime::DoEvents();
  EXPECT_EQ(committedPages(page), 1);

  frmChildDoc& gone = Open(Tiff("gone.tif"));
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };  // not saved
  EXPECT_TRUE(windows->CloseDocument(gone.DocTag()));
  for (int i = 0; i < 5; ++i) zt::forms::Runtime::DoEvents();
  EXPECT_EQ(notices.texts.size(), 1u) << "only the close's question: "
                                      << ::testing::PrintToString(notices.texts);
}

// A session's first picture opens on a window and a working copy made
// once the frame was first painted, as every later one opens on those made
// after the window before it, when the start shows no document of its own.
TEST_F(ChildDocTest, ASessionsFirstPictureTakesTheWindowAndWorkingCopyMadeAtTheStart) {
  MdiFrame face;
  face.frame.Resize(12000, 9000);
  windows.reset();
  windows = std::make_unique<DocumentWindows>(*neighbours, &face);
  windows->InitDocWindows();  // as the frame's load does, before it is shown
  face.frame.Show();
  auto made = [&] { return windows->WindowMadeAhead() && (*docs)->spareWorkingCopy != nullptr; };
  for (int i = 0; i < 50 && !made(); ++i) zt::forms::Runtime::DoEvents();
  ASSERT_TRUE(made()) << "made once the frame is painted";
  const std::string spare = (*docs)->spareWorkingCopy->FileName();
  frmChildDoc& page = Open(Tiff("first.tif"));
  EXPECT_EQ((*docs)->Doc(page.DocTag())->WorkingFile, spare);
  EXPECT_FALSE(windows->WindowMadeAhead()) << "the open took the window";
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(page.Visible());
  EXPECT_TRUE(page.PageShown());
  windows.reset();  // before the frame goes
  zt::forms::Runtime::DoEvents();
}

// What a killed save left beside a picture goes with its open, once the
// window shows the page.
TEST_F(ChildDocTest, TheLeftoversOfAKilledSaveBesideAPictureGoOnceItsWindowIsPainted) {
  const std::string path = Tiff("beside.tif");
  const std::string left = user + "/Z~TS4.zbk";
  zt::testing::WriteFile(left, "cut off");
  frmChildDoc& page = Open(path);
  for (int i = 0; i < 50 && std::filesystem::exists(left); ++i) zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(page.PageShown());
  EXPECT_FALSE(std::filesystem::exists(left));
}

// A click into another window makes it the program's active document as
// choosing it from the Window menu does: its zoom shows in the frame.
TEST_F(ChildDocTest, AClickedWindowBecomesTheActiveDocument) {
  MdiFrame face;
  face.frame.Resize(12000, 9000);
  face.frame.Show();
  windows.reset();
  windows = std::make_unique<DocumentWindows>(*neighbours, &face);
  frmChildDoc& first = Open(Tiff("first.tif"));
  frmChildDoc& second = Open(Tiff("second.tif"));
  ASSERT_EQ((*docs)->ActiveDocTag(), second.DocTag());
  for (frmChildDoc* w : {&first, &second, &first}) {
    fakes.log.clear();
    zt::forms::user::ClickIntoMdiChild(*w);
    EXPECT_EQ((*docs)->ActiveDocTag(), w->DocTag());
    EXPECT_EQ(face.frame.ActiveChild(), w);
    EXPECT_EQ(neighbours->State().currentDocumentTag, w->DocTag());
    EXPECT_TRUE(fakes.Saw(dwtest::Call("UpdateZoomDisplay", {w->DocTag()})));
  }
  // The Window menu's choice and the area agree.
  (*docs)->SetActiveDocTag(second.DocTag());
  EXPECT_EQ(face.frame.ActiveChild(), &second);
  windows.reset();
  zt::forms::Runtime::DoEvents();
}

// A closed document leaves the frame's page boxes off: nothing of its
// going shows its pages again.
TEST_F(ChildDocTest, AClosedDocumentLeavesThePageBoxesOff) {
  frmChildDoc& w = Open(Rtf("closing.rtf", "Text\\page Page two"));
  const int16_t tag = w.DocTag();
  w.MarkClean();
  fakes.log.clear();
  EXPECT_TRUE(windows->CloseDocument(tag));
  std::vector<std::string> pages;
  for (const std::string& line : fakes.log)
    if (line.find("PageSelection") != std::string::npos) pages.push_back(line);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), "EnablePageSelection(" + std::to_string(tag) + ",0,0,0)");
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "UpdatePageSelection(" + std::to_string(tag) + ")"), 0);
}

// Emptying an annotation list takes its objects off the window's page.
TEST_F(ChildDocTest, AnAnnotationListEmptiedLeavesThePage) {
  frmChildDoc& page = Open(Tiff("marks.tif"));
  Docuvant::CDocuvantCtrl& c = page.ImageControl();
  const std::size_t before = c.AnnotationCount();
  app::AnnotationTables& tables = page.Data()->Tables();
  for (app::AnnListKind kind : {app::AnnListKind::kSelection, app::AnnListKind::kWord}) {
    Docuvant::AnnotationPtr a;
    ASSERT_EQ(c.CreateHighlightAnnotation(0x00FF00, false, a), Docuvant::S_OK);
    tables.AddAnnObjectToList(kind, a);
  }
  EXPECT_EQ(c.AnnotationCount(), before + 2);
  tables.ImageControlRemoveSelectAnnotations();
  EXPECT_EQ(c.AnnotationCount(), before + 1);
  tables.ImageControlRemoveWordAnnotations();
  EXPECT_EQ(c.AnnotationCount(), before);
  EXPECT_EQ(tables.AnnListUbound(app::AnnListKind::kWord), 0);
}

TEST_F(ChildDocTest, CaptionShowsTheEditingState) {
  frmChildDoc& w = Open(Rtf("a.rtf", "x"));
  w.Model()->DocEditingEnabled = false;
  w.UpdateEditingDisabledCaption();
  EXPECT_EQ(w.Caption(), "a.rtf (Editing Disabled)");
  EXPECT_EQ(w.GetMyCaptionName(), "a.rtf");
  fakes.ocr.zone = w.DocTag();
  w.Model()->SetFileReadOnly(true);  // the model's notice re-captions
  EXPECT_EQ(w.Caption(), "a.rtf (Read Only)");
  EXPECT_FALSE(w.IsEditable());
}

TEST_F(ChildDocTest, MarkingRules) {
  frmChildDoc& w = Open(Rtf("a.rtf", "x"));
  w.MarkClean();
  neighbours->State().markDirtySuspended = true;
  w.MarkDirty();
  EXPECT_FALSE(w.IsDirty()) << "tiling suspends marking";
  neighbours->State().markDirtySuspended = false;
  w.MarkDirty();
  EXPECT_TRUE(w.IsDirty());
  EXPECT_TRUE(reports.empty());
  w.MarkClean();
  w.Model()->SetFileReadOnly(true);
  w.MarkExtraDirty();
  EXPECT_TRUE(w.IsDirty()) << "a read-only document is still marked";
  EXPECT_EQ(reports, (std::vector<std::string>{"MarkDirty and Editing not enabled."}));
}

TEST_F(ChildDocTest, CloseRefusalsComeInTheirOrder) {
  frmChildDoc& w = Open(Rtf("a.rtf", "x"));
  const int16_t tag = w.DocTag();
  fakes.ocr.zone = tag;
  fakes.spelling.running = true;
  EXPECT_FALSE(windows->CloseDocument(tag));
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "You must exit the Zone Editor before you can leave this document.\r\n"
            "(You can use CTRL F5.)");
  fakes.spelling.running = false;
  fakes.ocr.zone = 0;
  // The interlock refuses without a word.
  w.CloseInterlock = 1;
  EXPECT_FALSE(windows->CloseDocument(tag));
  EXPECT_EQ(notices.texts.size(), 1u);
  w.CloseInterlock = 0;
  w.MarkClean();
  EXPECT_TRUE(windows->CloseDocument(tag));
  EXPECT_EQ((*docs)->Doc(tag), nullptr);
}

TEST_F(ChildDocTest, EachRefusalHasItsText) {
  frmChildDoc& w = Open(Rtf("a.rtf", "x"));
  const int16_t tag = w.DocTag();
  dwtest::FakeHighlights& highlights = fakes.highlights;
  const std::pair<std::function<void(bool)>, std::string> cases[] = {
      {[&](bool on) { fakes.ocr.hf = on ? tag : 0; },
       "You must exit the Header/Footer Editor before you can leave this document.\r\n"
       "(You can use CTRL F8.)"},
      {[&](bool on) { highlights.extract = on; },
       "Extract must finish before you can leave this document.\r\n"
       "(You can use <ESC> to cancel Extract.)"},
      {[&](bool on) { highlights.vocabulary = on; },
       "Highlighting must finish before you can leave this document.\r\n"
       "(You can use <ESC> to cancel highlighting.)"},
      {[&](bool on) { fakes.spelling.running = on; },
       "Spell check must finish before you can leave this document.\r\n"
       "(You can use <ESC> to cancel spell check.)"},
      {[&](bool on) { fakes.ocr.editUnderlying = on; },
       "You must exit Edit Underlying Text before you can leave this document.\r\n"
       "(You can use CTRL F10.)"},
  };
  for (const auto& [set, text] : cases) {
    set(true);
    EXPECT_FALSE(windows->CloseDocument(tag));
    EXPECT_EQ(notices.texts.back(), text);
    set(false);
  }
}

TEST_F(ChildDocTest, ActivationIsRefusedWhileAnotherDocumentsTextIsEdited) {
  frmChildDoc& edited = Open(Rtf("edited.rtf", "x"));
  frmChildDoc& other = Open(Rtf("other.rtf", "y"));
  fakes.ocr.editUnderlying = true;
  fakes.ocr.editedDoc = edited.DocTag();
  neighbours->State().currentDocumentTag = 0;
  other.OnActivate();
  ASSERT_FALSE(notices.texts.empty());
  EXPECT_EQ(notices.texts.back(),
            "You must exit Edit Underlying Text before you can leave this document.\r\n"
            "(You can use CTRL F10.)");
  EXPECT_EQ((*docs)->ActiveDocTag(), edited.DocTag());
  EXPECT_NE(neighbours->State().currentDocumentTag, other.DocTag())
      << "nothing else of the refused activation ran";
  const std::size_t shown = notices.texts.size();
  edited.OnActivate();
  EXPECT_EQ(notices.texts.size(), shown) << "the edited document itself activates";
  EXPECT_EQ(neighbours->State().currentDocumentTag, edited.DocTag());
  fakes.ocr.editUnderlying = false;
}

// A refused activation leaves the edited window as it was: not
// deactivated, and still the window the next activation leaves.
TEST_F(ChildDocTest, ARefusedActivationDoesNotDeactivateTheEditedWindow) {
  frmChildDoc& edited = Open(Rtf("edited.rtf", "x"));
  frmChildDoc& other = Open(Rtf("other.rtf", "y"));
  edited.OnActivate();
  ASSERT_FALSE(edited.BeingDeactivated());
  fakes.ocr.editUnderlying = true;
  fakes.ocr.editedDoc = edited.DocTag();
  other.OnActivate();
  EXPECT_FALSE(edited.BeingDeactivated());
  fakes.ocr.editUnderlying = false;
  other.OnActivate();
  EXPECT_TRUE(edited.BeingDeactivated()) << "the mode over, leaving the edited window deactivates it";
}

// A picture window activated again shows its page's colour layer, unless
// colour pages are to be shown black and white; a page without one does not.
TEST_F(ChildDocTest, ActivationShowsColourExactlyWhenThePageHoldsItAndItIsWanted) {
  frmChildDoc& page = Open(Tiff("colour.tif"));
  app::DocModel& doc = *(*docs)->Doc(page.DocTag());
  const bool blackAndWhite = app::Settings.LoadColorAsBlackAndWhite;
  struct Case {
    bool layer, asBlackAndWhite, shown;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    doc.CurrentPage()->SetContainsColorJPEG(c.layer);
    app::Settings.LoadColorAsBlackAndWhite = c.asBlackAndWhite;
    doc.bDisplayingColor = !c.shown;
    page.OnActivate();
    EXPECT_EQ(doc.bDisplayingColor, c.shown) << c.layer << c.asBlackAndWhite;
  }
  app::Settings.LoadColorAsBlackAndWhite = blackAndWhite;
}

// The run's window holds its test scans, so it is changed when the run
// closes it; it still goes without a question.
TEST_F(ChildDocTest, ScanOptimisationClosesOnlyItsOwnWindowsWithoutAQuestion) {
  fakes.ocr.scanOptimization = true;
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerCancel; };
  for (const bool scanned : {false, true}) {
    frmChildDoc& own = Open(Tiff(scanned ? "scan2.tif" : "scan.tif"));
    const int16_t ownTag = own.DocTag();
    fakes.ocr.openedByRun = {ownTag};
    if (scanned) {
      own.MarkDirty();
    } else {
      own.MarkClean();
    }
    EXPECT_TRUE(windows->CloseDocument(ownTag)) << scanned;
    EXPECT_TRUE(notices.texts.empty()) << "no question for the run's own window " << scanned;
  }
  fakes.ocr.openedByRun.clear();  // the closed windows' tags are free again

  frmChildDoc& mine = Open(Rtf("mine.rtf", "x"));
  mine.MarkDirty();
  EXPECT_FALSE(windows->CloseDocument(mine.DocTag())) << "a window of the user's asks";
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Do you want to save"), std::string::npos);
}

TEST_F(ChildDocTest, TheUnloadRunsNoPendingEvents) {
  frmChildDoc& w = Open(Rtf("lent.rtf", "x"));
  w.nMozillaSocket = 3;
  w.MarkClean();
  bool ran = false;
  zt::EventLoop::Ui().Post([&] { ran = true; });
  EXPECT_TRUE(windows->CloseDocument(w.DocTag()));
  EXPECT_FALSE(ran) << "nothing else ran inside the unload";
  EXPECT_TRUE(fakes.Saw("Moz 3 W ;"));
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(ran);
}

// The add-on hears two goodbye texts, the second telling it whether the
// whole program is going.
TEST_F(ChildDocTest, ALentWindowSaysGoodbyeTwice) {
  const struct {
    bool programClosing;
    std::vector<std::string> texts;
  } cases[] = {{false, {"Moz 4 W ;", "Moz 4 W ;"}}, {true, {"Moz 4 W ;", "Moz 4 W ;X"}}};
  for (const auto& c : cases) {
    frmChildDoc& w = Open(Rtf("lent.rtf", "x"));
    w.nMozillaSocket = 4;
    w.MarkClean();
    fakes.log.clear();
    app::ProgramClosing = c.programClosing;
    EXPECT_TRUE(windows->CloseDocument(w.DocTag()));
    app::ProgramClosing = false;
    std::vector<std::string> sent;
    for (const std::string& line : fakes.log)
      if (line.rfind("Moz ", 0) == 0) sent.push_back(line);
    EXPECT_EQ(sent, c.texts) << c.programClosing;
  }
}

// The program whose text a window showed is let go with the window.
TEST_F(ChildDocTest, AClosedWindowLetsItsAttachedProgramGo) {
  frmChildDoc& w = Open(Rtf("attached.rtf", "x"));
  const int16_t tag = w.DocTag();
  w.MarkClean();
  EXPECT_FALSE(fakes.Saw("Release " + std::to_string(tag)));
  EXPECT_TRUE(windows->CloseDocument(tag));
  EXPECT_TRUE(fakes.Saw("Release " + std::to_string(tag)));
}

TEST_F(ChildDocTest, AClosedChildOfAnMdiParentGoesOnTheNextTurn) {
  zt::forms::MdiForm frame("frame");
  frame.Resize(12000, 9000);
  frame.Show();
  frmChildDoc& w = Open(Rtf("child.rtf", "x"));
  w.ShowAsMdiChild(frame);
  ASSERT_EQ(frame.Children().size(), 1u);
  w.MarkClean();
  EXPECT_TRUE(windows->CloseDocument(w.DocTag()));
  // The subwindow's last resize and state notices find no handler.
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(frame.Children().empty());
  EXPECT_EQ((*docs)->CountOpenDocs(), 0);
}

TEST_F(ChildDocTest, TheWindowsTablesTakeTheVoiceNoteDropAndAreWrittenAtTheClose) {
  // The windows over their own tables' notes ports.
  TableNotesPorts tableNotes{**docs};
  TableNotes& notes = tableNotes.tables;
  DocWindowPortSet s = neighbours->Installed();
  s.notes = &tableNotes;
  windows.reset();
  neighbours = std::make_unique<DocWindowPorts>(s);
  windows = std::make_unique<DocumentWindows>(*neighbours, nullptr);
  frmChildDoc& w = Open(Tiff("marked.tif"));
  const int16_t tag = w.DocTag();
  ASSERT_NE(w.Data(), nullptr);
  app::AnnotationTables& t = w.Data()->Tables();
  t.SetNumSounds(1);
  t.SetSoundIdent(1, 7);
  t.SetSoundPosition(1, 4);
  ASSERT_TRUE(notes.CacheHSN(tag, true));
  EXPECT_EQ(notes.HSNChangeCount(tag), 0);
  EXPECT_EQ(notes.FindSoundIndex(tag, 7), 1);
  EXPECT_EQ(notes.FindSoundIndex(tag, 8), 0);
  notes.SetSoundTopLeft(tag, 1, 900 * 32768 + 800);
  EXPECT_EQ(t.GetSoundTopLeft(1), 900 * 32768 + 800);
  EXPECT_GT(notes.HSNChangeCount(tag), 0);
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  EXPECT_TRUE(windows->CloseDocument(tag));
  for (const std::string& r : reports)
    EXPECT_EQ(r.find("cachedirty"), std::string::npos) << "the close wrote the marks first";
}

TEST_F(ChildDocTest, ThumbnailPageDeletionAsksAsTheCommandDoes) {
  frmChildDoc& w = Open(Tiff("two.tif", 2));
  auto count = [&] { return w.Model()->CurrentSection->Pages()->Count(); };
  ASSERT_EQ(count(), 2);
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  w.ThumbnailPageDeletionAsked(2);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "This will delete the current page!  Are you sure this is what you want to do?");
  EXPECT_EQ(count(), 2);
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerYes; };
  w.ThumbnailPageDeletionAsked(2);
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(fakes.Saw("Fill 1"));
  w.ThumbnailPageDeletionAsked(1);
  EXPECT_EQ(notices.texts.back(), "Cannot delete the only page in a ZNDL file!");
  EXPECT_EQ(count(), 1);
  w.ThumbnailPageDeletionAsked(9);
  EXPECT_FALSE(reports.empty()) << "a bad page is reported";
}

TEST_F(ChildDocTest, PictureAndTextZoom) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  page.ZoomDocument(2400);
  EXPECT_EQ(page.DocZoomPercent, 100);
  page.ZoomDocument(2000);
  EXPECT_EQ(page.DocZoomPercent, 2000);
  EXPECT_DOUBLE_EQ(page.DocZoomFactor, 20.0);
  EXPECT_EQ(neighbours->State().zoom.percent, 2000);
  EXPECT_EQ(neighbours->State().zoom.previousPercent, 100);

  const std::string txt = user + "/plain.txt";
  zt::testing::WriteFile(txt, "plain words\n");
  frmChildDoc& text = Open(txt);
  ASSERT_TRUE(text.Model()->FormFileIsASCIIText());
  text.ZoomDocument(150);
  text.Text().TextBox1().SetSelStart(0);
  text.Text().TextBox1().SetSelLength(5);
  EXPECT_EQ(text.Text().TextBox1().FontSize(), 15);
  text.ZoomDocument(50);
  EXPECT_EQ(notices.texts.back(), "Minimum zoom of 80% exceeded, zoom will be set to 80%.");
  EXPECT_EQ(notices.seen.back().prompt, std::optional<std::string>("")) << "the box's own spoken hint";
  EXPECT_EQ(text.DocZoomPercent, 80);
  text.Text().TextBox1().SetSelStart(0);
  text.Text().TextBox1().SetSelLength(5);
  EXPECT_EQ(text.Text().TextBox1().FontSize(), 8);
}

// Cut, Copy and Paste of a text document go through the system
// clipboard; a protected document copies nothing, a page image refuses
// to cut or paste, a pasted picture leaves no file behind.
TEST_F(ChildDocTest, StoredTextSettingsReachTheOpenTextWindows) {
  const std::string txt = user + "/plain.txt";
  zt::testing::WriteFile(txt, "plain words\n");
  frmChildDoc& plain = Open(txt);
  frmChildDoc& rich = Open(Rtf("rich.rtf", "rich words"));
  plain.Model()->DocEditingEnabled = rich.Model()->DocEditingEnabled = true;
  const app::UserSettings kept = app::Settings;
  app::Settings.FontName = "Stored Serif";
  app::Settings.BackgroundColorNumber = 14;
  const auto background = static_cast<int32_t>(ColorNumberToRGB(14));
  auto fontOver = [](ATX45Lib::ATX45& box, int32_t start, int32_t length) {
    box.SetSelStart(start);
    box.SetSelLength(length);
    return box.FontName();
  };
  ATX45Lib::ATX45& richBox = rich.Text().TextBox();
  ATX45Lib::ATX45& plainBox = plain.Text().TextBox();
  richBox.SetSelStart(0);
  richBox.SetSelLength(4);  // "rich"

  ApplyStoredTextSettings(**docs, *windows);  // the rich text is active
  EXPECT_EQ(richBox.SelStart(), 0);   // its selection stays
  EXPECT_EQ(richBox.SelLength(), 4);
  EXPECT_EQ(richBox.FontName(), "Stored Serif");
  EXPECT_NE(fontOver(richBox, 5, 5), "Stored Serif");   // only the selection
  EXPECT_NE(fontOver(plainBox, 0, 5), "Stored Serif");  // not the inactive window
  EXPECT_EQ(richBox.BackColor(), background);           // every editable one
  EXPECT_EQ(plainBox.BackColor(), background);

  // A rich text with the caret in it keeps its own fonts: they were all
  // replaced, its headings and sizes with them.
  richBox.SetSelStart(7);
  richBox.SetSelLength(0);
  ApplyStoredTextSettings(**docs, *windows);
  EXPECT_NE(fontOver(richBox, 5, 5), "Stored Serif");

  (*docs)->SetActiveDocTag(plain.DocTag());
  plainBox.SetSelStart(0);
  plainBox.SetSelLength(0);
  ApplyStoredTextSettings(**docs, *windows);  // plain text without a selection: all of it
  EXPECT_EQ(fontOver(plainBox, 0, 11), "Stored Serif");
  app::Settings = kept;
}

// At the caret of the active rich text the stored font waits for what is
// typed next; the text already there keeps its own.
TEST_F(ChildDocTest, TheStoredFontWaitsAtTheCaretForWhatIsTypedNext) {
  frmChildDoc& rich = Open(Rtf("rich.rtf", "rich words"));
  rich.Model()->DocEditingEnabled = true;
  const app::UserSettings kept = app::Settings;
  app::Settings.FontName = "Stored Serif";
  ATX45Lib::ATX45& box = rich.Text().TextBox();
  box.SetSelStart(5);
  box.SetSelLength(0);
  ApplyStoredTextSettings(**docs, *windows);
  EXPECT_EQ(box.SelStart(), 5);
  box.SetSelText("new ");
  box.SetSelStart(5);
  box.SetSelLength(3);
  EXPECT_EQ(box.FontName(), "Stored Serif");
  box.SetSelStart(0);
  box.SetSelLength(4);
  EXPECT_NE(box.FontName(), "Stored Serif");
  app::Settings = kept;
}

TEST_F(ChildDocTest, CutCopyAndPasteOfATextDocument) {
  const std::string txt = user + "/words.txt";
  zt::testing::WriteFile(txt, "plain words\n");
  frmChildDoc& w = Open(txt);
  w.Model()->DocEditingEnabled = true;
  ATX45Lib::ATX45& box = w.Text().TextBox();
  auto select = [&](int32_t start, int32_t length) {
    box.SetSelStart(start);
    box.SetSelLength(length);
  };
  auto text = [&] {
    std::string t = box.Text();
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t;
  };
  select(6, 5);
  w.EditCopy();
  EXPECT_EQ(text(), "plain words");
  EXPECT_FALSE(w.IsDirty());
  select(0, 0);
  w.EditPaste();
  EXPECT_EQ(text(), "wordsplain words");
  EXPECT_TRUE(w.IsDirty());
  EXPECT_TRUE(fakes.Saw("ResetReadingString(1)"));

  select(5, 5);  // "plain"
  w.EditCut();
  EXPECT_EQ(text(), "words words");
  select(static_cast<int32_t>(text().size()), 0);
  w.EditPaste();
  EXPECT_EQ(text(), "words wordsplain");

  w.Model()->CopyProtected = true;
  select(0, 5);
  w.EditCopy();
  w.EditCut();
  EXPECT_EQ(text(), "words wordsplain");
  w.Model()->CopyProtected = false;
  select(0, 0);
  w.EditPaste();
  EXPECT_EQ(text(), "plainwords wordsplain");  // the clipboard kept the cut

  zt::gdi::Bitmap picture(8, 6);
  ASSERT_TRUE(zt::gdi::SetClipboardBitmap(&picture));
  const int32_t before = box.TextLength();
  w.EditPaste();
  EXPECT_EQ(box.TextLength(), before + 1);
  EXPECT_TRUE(w.Model()->ContainsComplexText);
  for (const auto& e : std::filesystem::directory_iterator(temp))
    EXPECT_NE(e.path().extension(), ".bmp") << e.path();

  frmChildDoc& page = Open(Tiff("page.tif"));
  page.Model()->DocEditingEnabled = true;
  notices.texts.clear();
  page.EditCut();
  page.EditPaste();
  EXPECT_EQ(notices.texts,
            (std::vector<std::string>{"Cannot cut from image files!", "Cannot paste to image files!"}));
}

// The command bar's pop-ups and clicks as the frame would see them.
struct BarWatch : zt::commandbar::TavrixView, zt::commandbar::TavrixEvents {
  zt::commandbar::Tavrix& bar;
  std::vector<std::string> popups, clicks;
  explicit BarWatch(zt::commandbar::Tavrix& b) : bar(b) {
    bar.SetView(this);
    bar.Advise(this);
  }
  ~BarWatch() override {
    bar.Unadvise(this);
    bar.SetView(nullptr);
  }
  void PopUp(zt::commandbar::Tool& root) override { popups.push_back(root.ID()); }
  void ToolClick(zt::commandbar::Tool& tool) override { clicks.push_back(tool.ID()); }
  std::vector<std::string> VisibleEntries() {
    std::vector<std::string> out;
    for (const auto& t : bar.Tools().Find("mnuRightButtonMenu")->Menu()->Entries())
      if (t->Visible() && t->Type() != zt::commandbar::kTypeSeparator) out.push_back(t->ID());
    return out;
  }
};

TEST_F(ChildDocTest, TheRightButtonMenuShowsTheEntriesTheSettingsAllow) {
  BarWatch watch(fakes.commandBar.bar);
  const auto saved = app::Settings.RMBItemShown;
  auto only = [](std::initializer_list<int> items) {
    app::Settings.RMBItemShown.fill(false);
    for (int i : items) app::Settings.RMBItemShown[static_cast<std::size_t>(i)] = true;
  };
  frmChildDoc& page = Open(Tiff("page.tif"));
  only({1, 6, 11});
  page.RightButtonPopup();
  EXPECT_EQ(watch.popups, (std::vector<std::string>{"mnuRightButtonMenu"}));
  EXPECT_EQ(watch.VisibleEntries(),
            (std::vector<std::string>{"mnuCopyPopup", "mnuGetDefinitionPopUp", "mnuSpellCheckPopup"}));

  // A menu of one entry runs that entry at once; disabled, it shows greyed.
  watch.popups.clear();
  only({1});
  auto copy = fakes.commandBar.bar.Tools().Find("mnuCopyPopup");
  copy->SetEnabled(false);
  page.RightButtonPopup();
  EXPECT_EQ(watch.popups.size(), 1u);
  EXPECT_TRUE(watch.clicks.empty());
  watch.popups.clear();
  copy->SetEnabled(true);
  page.RightButtonPopup();
  EXPECT_TRUE(watch.popups.empty());
  EXPECT_EQ(watch.clicks, (std::vector<std::string>{"mnuCopyPopup"}));
  // ... but the zoom sub-menu alone still shows as a menu.
  watch.clicks.clear();
  only({12});
  page.RightButtonPopup();
  EXPECT_EQ(watch.popups, (std::vector<std::string>{"mnuRightButtonMenu"}));
  EXPECT_TRUE(watch.clicks.empty());

  // The text window gets the same menu; switched off, none shows.
  frmChildDoc& text = Open(Rtf("essay.rtf", "Once upon a time"));
  watch.popups.clear();
  only({0, 1, 2});
  text.RightButtonPopup();
  EXPECT_EQ(watch.VisibleEntries(), (std::vector<std::string>{"mnuCutPopup", "mnuCopyPopup", "mnuPastePopup"}));
  EXPECT_EQ(watch.popups.size(), 1u);
  app::Settings.RMBEnabled = false;
  text.RightButtonPopup();
  EXPECT_EQ(watch.popups.size(), 1u);
  app::Settings.RMBEnabled = true;
  app::Settings.RMBItemShown = saved;
}

TEST_F(ChildDocTest, CopyOnAPageImagePutsTheSelectedWordsOnTheClipboard) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  fakes.pageView.words = {{3, "the"}, {4, "quick "}, {5, "fox "}};
  ASSERT_TRUE(zt::gdi::SetClipboardText("before"));
  fakes.pageView.start = 3, fakes.pageView.length = 3;
  EXPECT_EQ(
      docwindow_test::WindowFactsOnly(neighbours->State(), **docs).SelectedWordCount(page.DocTag()),
      3)
      << "Copy is offered";
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "the quick  fox") << "one trailing space goes";
  fakes.pageView.length = 0;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "the quick  fox") << "nothing selected, nothing copied";
  fakes.ocr.ocrPage = 0;
  fakes.pageView.length = 1;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "the quick  fox") << "a page without words copies nothing";
  fakes.ocr.ocrPage = 1;
  page.Model()->CopyProtected = true;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "the quick  fox");
  page.Model()->CopyProtected = false;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "the");
}

// "Preserve line breaks when Copy or Extract": the words of two lines of the
// page are copied as two lines; with the setting off, as one.
TEST_F(ChildDocTest, CopyOnAPageImageKeepsItsLineBreaksWhenTheUserAsks) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  fakes.pageView.words = {{1, "The"}, {2, "first"}, {3, "line."}, {4, "The"}, {5, "second."}};
  fakes.pageView.lines = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  fakes.pageView.start = 1, fakes.pageView.length = 5;
  const bool saved = app::Settings.CopyLineBreaks;
  app::Settings.CopyLineBreaks = true;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "The first line.\nThe second.");
  app::Settings.CopyLineBreaks = false;
  page.EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "The first line. The second.");
  app::Settings.CopyLineBreaks = saved;
}

// The rectangle taken away takes the fills it offered with it.
TEST_F(ChildDocTest, DeletingTheRectangleGreysTheFills) {
  frmChildDoc& page = Open(Tiff("fill.tif"));
  page.Page().DrawRubberBand({10, 10, 60, 40});
  ASSERT_TRUE(page.Page().HasRubberBand());
  auto black = fakes.commandBar.bar.Tools().Find("mnuImageFillBlack");
  ASSERT_NE(black, nullptr);
  black->SetEnabled(true);
  page.Page().DeleteRubberBand();
  EXPECT_FALSE(page.Page().HasRubberBand());
  EXPECT_FALSE(black->Enabled());
}

// Recognising the page again: refused while marks hang on its words,
// asked about when it would lose overrides or language marks, and the
// page's zones go before it is queued.
TEST_F(ChildDocTest, ReRecognizingThePageAsksAboutWhatItLoses) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  const int16_t tag = page.DocTag();
  const std::string queued = "ClearPageZones(" + std::to_string(tag) + ")";
  struct Case {
    const char* what;
    bool marked, override_, keepLanguages;
    int answer;
    bool asked, queued;
  } cases[] = {
      {"a plain page goes at once", false, false, true, zt::mb::kAnswerYes, false, true},
      {"marks refuse it", true, false, true, zt::mb::kAnswerYes, false, false},
      {"overrides: Yes", false, true, true, zt::mb::kAnswerYes, true, true},
      {"overrides: No", false, true, true, zt::mb::kAnswerNo, true, false},
      {"language marks kept", false, false, false, zt::mb::kAnswerYes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes.log.clear();
    notices.texts.clear();
    page.MarkClean();
    page.Model()->CurrentPage()->SetContainsModifiedOCRInfo(false);
    fakes.highlights.marked = c.marked;
    fakes.highlights.keepLanguages = c.keepLanguages;
    app::AnnotationTables& t = page.Data()->Tables();
    t.RedimNotes(1);
    t.SetNumNotes(1);
    t.SetNoteType(1, c.override_ ? 5 : 3);
    notices.answer = [&c](const zt::Notice&) { return c.answer; };
    page.ReRecognizeCurrentPage();
    EXPECT_EQ(notices.texts.size(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_EQ(notices.seen.back().prompt, std::optional<std::string>("")) << "the box's own spoken hint";
    const auto at = [&](const std::string& call) {
      return std::find(fakes.log.begin(), fakes.log.end(), call) - fakes.log.begin();
    };
    const auto zones = at(queued), read = at("ReadPageForReRecognize(" + std::to_string(tag) + ")");
    if (!c.queued) {
      EXPECT_EQ(zones, static_cast<long>(fakes.log.size())) << "the zones stay";
      EXPECT_FALSE(page.IsDirty());
      continue;
    }
    EXPECT_LT(zones, read) << "the zones go before the page is queued";
    EXPECT_LT(read, at("SetImageSelection(1,0)"));
    EXPECT_LT(read, at("ResetReadingString(1)"));
    EXPECT_TRUE(page.IsDirty());
    EXPECT_TRUE(page.Model()->CurrentPage()->ContainsModifiedOCRInfo());
  }
}

// The page word under the mouse: where the mouse last moved over the
// page, only a word it is on (not the nearest of the nearest line), and
// only a word of the page.
TEST_F(ChildDocTest, TheWordUnderTheMouse) {
  frmChildDoc& page = Open(Tiff("page.tif"));
  fakes.pageView.words = {{3, "fox"}};
  fakes.pageView.wordCount = 5;
  EXPECT_EQ(page.GetMouseOverVirWordNum(), -1) << "the mouse has not moved: the page's corner";
  page.PageEvents().MouseMoveImage(0, 0, 350, 20);
  EXPECT_EQ(page.GetMouseOverVirWordNum(), 3);
  struct Case {
    int32_t position;
    bool nearestOnly;
    int32_t word;
  } cases[] = {{6, false, 3},  {5, false, 3},   {7, false, 4},   {1, false, 1},
               {-1, false, -1}, {6, true, -1}, {10, false, 5}, {11, false, -1}};
  fakes.pageView.useHit = true;
  for (const Case& c : cases) {
    fakes.pageView.hitAt.position = c.position;
    fakes.pageView.hitAt.nearestOnly = c.nearestOnly;
    EXPECT_EQ(page.GetMouseOverVirWordNum(), c.word) << c.position << (c.nearestOnly ? " nearest" : "");
  }
  EXPECT_EQ(page.GetMouseOverWordText(3), "fox");
  EXPECT_EQ(page.GetMouseOverWordText(-1), "");
  int32_t top = 9, left = 9, bottom = 9, right = 9;
  EXPECT_FALSE(page.GetMouseOverWordRect(-1, top, left, bottom, right));
  EXPECT_EQ(top + left + bottom + right, 0);
  EXPECT_TRUE(page.GetMouseOverWordRect(3, top, left, bottom, right));
  EXPECT_EQ((std::vector<int32_t>{top, left, bottom, right}), (std::vector<int32_t>{10, 300, 40, 380}));
  reports.clear();
  EXPECT_TRUE(page.GetMouseOverWordRect(8, top, left, bottom, right)) << "a word that is not there is logged";
  EXPECT_EQ(top + left + bottom + right, 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ChildDocTest, SplitWindowAndSeparatorDrag) {
  frmChildDoc& w = Open(Tiff("page.tif"));
  w.Resize(9000, 6000);
  w.Model()->IsSubDocument = true;
  w.Model()->SubDocumentType = 2;
  w.SizeDocControls();
  EXPECT_EQ(w.CurrentArrangement(), Arrangement::kSplitImage);
  EXPECT_TRUE(w.Text().TextBox2().Visible());
  EXPECT_TRUE(w.lnNoteSep().Visible());
  EXPECT_TRUE(w.imgClose().Visible());
  EXPECT_EQ(&w.Text().TextBox(), &w.Text().TextBox2());
  EXPECT_EQ(w.lnNoteSep().GetCursorShape(), zt::forms::CursorShape::SizeNS) << "the line shows it can be dragged";
  const int32_t y = w.Text().TextBox2().Top() - 30;
  w.FormMouseDown(1, 100, y);
  EXPECT_TRUE(neighbours->State().separatorDragging);
  w.FormMouseMove(1, 100, y - 1200);
  w.FormMouseUp(1, 100, y - 1200);
  EXPECT_NEAR(w.NoteRatio, (1470 + 1200) / 6000.0, 0.01);
  EXPECT_EQ(w.Text().TextBox2().Top(), 4530 - 1200);
  // A resize keeps the ratio.
  w.Resize(9000, 8000);
  w.SizeDocControls();
  EXPECT_NEAR(w.Text().TextBox2().Height() / 8000.0, w.NoteRatio, 0.01);
}

// A page window makes its lower box only when the split needs it, and
// the box then is the one it would have made with the window: what the
// window set on both boxes meanwhile (its options, the settings as they
// were, the pointer) is on it.
TEST_F(ChildDocTest, TheLowerBoxIsMadeWhenASplitNeedsItAsItWouldHaveBeen) {
  const app::UserSettings saved = app::Settings;
  app::Settings.FontName = "DejaVu Serif";
  app::Settings.FontSize = 15;
  app::Settings.FontBold = false;
  app::Settings.FontItalic = true;
  frmChildDoc& w = Open(Tiff("page.tif"));
  w.Resize(9000, 6000);
  w.SizeDocControls();
  EXPECT_EQ(w.FindControl("TextBox2"), nullptr) << "an open page makes no lower box";
  w.Page().SetPointerOnAll(11);
  w.Text().SetWriteProtect(ATX45Lib::kReadOnly);
  EXPECT_EQ(w.FindControl("TextBox2"), nullptr) << "nor does protecting the boxes";
  app::Settings.FontName = "Liberation Sans";  // after the window took its defaults
  w.Model()->IsSubDocument = true;
  w.Model()->SubDocumentType = 2;
  w.SizeDocControls();
  ASSERT_NE(w.FindControl("TextBox2"), nullptr);
  ATX45Lib::ATX45& upper = w.Text().TextBox1();
  ATX45Lib::ATX45& lower = w.Text().TextBox2();
  EXPECT_TRUE(lower.Visible());
  EXPECT_EQ(&w.Text().TextBox(), &lower);
  EXPECT_EQ(lower.FontName(), "DejaVu Serif");
  EXPECT_EQ(lower.FontSize(), 15);
  EXPECT_EQ(lower.FontBold(), upper.FontBold());
  EXPECT_EQ(lower.FontColor(), upper.FontColor());
  EXPECT_EQ(lower.BackColor(), upper.BackColor());
  EXPECT_EQ(lower.WriteProtect(), ATX45Lib::kReadOnly);
  EXPECT_EQ(lower.WriteProtect(), upper.WriteProtect());
  for (int option : {110, 37, 3, 78, 30, 18, 278, 67})
    EXPECT_EQ(lower.Option(option), upper.Option(option)) << "option " << option;
  EXPECT_EQ(lower.MousePointerCode(), 11);
  EXPECT_EQ(lower.MousePointerCode(), upper.MousePointerCode());
  app::Settings = saved;
}

// A page window makes its main text box only when something first needs
// it, and the box then is the one it would have made with the window: the
// options, the settings as they were, the protection and the pointer the
// window set meanwhile are on it, and it stays hidden.
TEST_F(ChildDocTest, APageWindowMakesItsTextBoxWhenFirstNeededAsItWouldHaveBeen) {
  const app::UserSettings saved = app::Settings;
  app::Settings.FontName = "DejaVu Serif";
  app::Settings.FontSize = 15;
  frmChildDoc& w = Open(Tiff("page.tif"));
  w.Resize(9000, 6000);
  w.SizeDocControls();
  w.ZoomDocument(150);
  w.Page().SetPointerOnAll(11);
  w.Text().SetWriteProtect(ATX45Lib::kReadOnly);
  w.Text().CheckAllTextDragDropEnabled();
  EXPECT_FALSE(w.Text().TextBox1Visible());
  EXPECT_TRUE(w.Text().MadeTextBoxes().empty());
  EXPECT_EQ(w.FindControl("TextBox1"), nullptr) << "an open page makes no text box";
  app::Settings.FontName = "Liberation Sans";  // after the window took its defaults
  zt::forms::Form plain("plain");
  const ATX45Lib::ATX45& fresh = plain.Add<ATX45Lib::ATX45>("fresh");
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  ASSERT_EQ(w.FindControl("TextBox1"), &box);
  EXPECT_FALSE(box.Visible());
  EXPECT_EQ(box.TextLength(), 0);
  EXPECT_EQ(box.SelLength(), 0);
  EXPECT_EQ(box.FontName(), "DejaVu Serif");
  EXPECT_EQ(box.FontSize(), 15);
  EXPECT_EQ(box.WriteProtect(), ATX45Lib::kReadOnly);
  EXPECT_EQ(box.MousePointerCode(), 11);
  const std::pair<int, int32_t> options[] = {{110, 0}, {37, 0}, {3, 0}, {78, 0}, {30, 0},
                                             {18, 304}, {67, 32}, {278, fresh.Option(278) + 2}};
  for (auto [option, value] : options) EXPECT_EQ(box.Option(option), value) << "option " << option;
  app::Settings = saved;
}

// The left margin line dragged past the right one stops 1000 twips short
// of it, so the paragraph keeps a width to read; the indent is formatting
// a plain-text save would lose.
TEST_F(ChildDocTest, TheLeftMarginDraggedPastTheRightStaysAThousandTwipsShort) {
  frmChildDoc& essay = Open(Rtf("essay.rtf", "One sentence to read."));
  essay.Resize(9000, 5000);
  essay.SizeDocControls();
  ASSERT_TRUE(essay.pctRuler().Visible());
  ATX45Lib::ATX45& box = essay.Text().TextBox1();
  const int32_t width = box.DocWidth() > 0 ? box.DocWidth() : box.Width();
  const int32_t right = width - std::max(0, box.RightIndent());
  essay.Model()->ContainsComplexText = false;
  zt::forms::user::Drag(essay.pctRuler(), std::max(0, box.LeftIndent()), 100, right + 500, 100);
  EXPECT_EQ(box.LeftIndent(), right - 1000);
  EXPECT_TRUE(essay.Model()->ContainsComplexText);
}

// The Tip of the Day is a note to read: its window lays out without the
// ruler that other text windows show.
TEST_F(ChildDocTest, TheTipOfTheDayWindowShowsNoRuler) {
  frmChildDoc& essay = Open(Rtf("essay.rtf", "Once upon a time"));
  essay.Resize(7000, 5000);
  ASSERT_GT(essay.RulerHeight(), 0);
  frmChildDoc& tip = Open(Rtf("TipOfTheDay1.rtf", "Press F1 for help."));
  tip.Resize(7000, 5000);
  tip.Model()->FormFileIsTipFile = true;
  tip.SizeDocControls();
  EXPECT_EQ(tip.RulerHeight(), 0);
  EXPECT_EQ(tip.Text().TextBox1().Top(), 0);
  EXPECT_EQ(tip.Text().TextBox1().Height(), tip.Height());
}

TEST_F(ChildDocTest, ADictionaryWindowShowsItsPageOverTheWholeWindow) {
  frmChildDoc& w = Open(Rtf("entry.rtf", "pony"));
  w.Resize(7000, 5000);
  w.Model()->IsDictionaryWindow = true;
  auto& page = w.Add<zt::forms::PictureBox>("DictionaryPage");
  w.SetDictionaryPage(&page);
  EXPECT_EQ(w.CurrentArrangement(), Arrangement::kDictionaryHelp);
  EXPECT_TRUE(page.Visible());
  EXPECT_FALSE(w.Text().TextBox1().Visible());
  EXPECT_EQ(page.Width(), w.Width());
  EXPECT_EQ(page.Height(), w.Height());
  w.Resize(6000, 4000);
  w.SizeDocControls();
  EXPECT_EQ(page.Width(), w.Width());
  EXPECT_LT(page.Width(), 6100);
}

TEST_F(ChildDocTest, ThePageImageControlsEventsReachTheTools) {
  frmChildDoc& w = Open(Tiff("page.tif"));
  w.Resize(9000, 9000);
  w.SizeDocControls();
  neighbours->State().currentDocumentTag = w.DocTag();
  zt::forms::HostedControl* window = w.ImageControl().Window();
  ASSERT_NE(window, nullptr);
  fakes.log.clear();
  window->SimulateMouse(zt::forms::MouseAction::LeftDown, 120, 30);
  window->SimulateMouse(zt::forms::MouseAction::Move, 250, 30);
  window->SimulateMouse(zt::forms::MouseAction::LeftUp, 250, 30);
  // Client pixels became page pixels of the 300 dpi page (3.125 per
  // screen pixel at 100 %).
  EXPECT_TRUE(fakes.Saw("MouseSelection(0,375,93,0)"));
  EXPECT_TRUE(fakes.Saw("MouseSelection(1,781,93,0)"));
  EXPECT_TRUE(fakes.Saw("MouseSelection(2,781,93,0)"));
  EXPECT_TRUE(fakes.Saw("ReadingMouseUp(1,5)"));
}

// A page as it shows: the ink of the pixels that tell the fixture's pages
// apart (its page p sets bit 0 of each row's first byte when p is odd, bit
// 1 when p & 2), and the picture's size.
std::string Shown(frmChildDoc& w) {
  int32_t a = 0, b = 0;
  w.ImageControl().GetPixelColor(6, 0, a);
  w.ImageControl().GetPixelColor(7, 0, b);
  return std::to_string(w.Page().ImageWidth()) + (a == 0 ? "#" : ".") + (b == 0 ? "#" : ".");
}

// A page turn shows the page turned to and asks for its paint, whether it
// goes forward or back, and whether the page was kept decoded for the turn
// or not.
TEST_F(ChildDocTest, EachPageTurnShowsItsPageAndAsksForItsPaint) {
  frmChildDoc& w = OpenBook();
  const int16_t tag = w.DocTag();
  zt::forms::HostedControl* window = w.ImageControl().Window();
  ASSERT_NE(window, nullptr);
  const std::string first = Shown(w);
  fileModule::GoToNextPage(**docs, tag);
  const std::string second = Shown(w);
  EXPECT_NE(second, first);
  for (const char* turn : {"back", "next", "next", "back", "back"}) {
    zt::forms::Runtime::DoEvents();  // the neighbours are kept decoded
    window->UpdateWindow();
    ASSERT_FALSE(window->HasInvalidArea());
    const bool back = std::string(turn) == "back";
    const int32_t from = (*docs)->Doc(tag)->CurrentPage()->PageNumber();
    back ? fileModule::GoToPreviousPage(**docs, tag) : fileModule::GoToNextPage(**docs, tag);
    EXPECT_EQ((*docs)->Doc(tag)->CurrentPage()->PageNumber(), from + (back ? -1 : 1)) << turn;
    EXPECT_TRUE(window->HasInvalidArea()) << turn << " from page " << from;
  }
  EXPECT_EQ(Shown(w), first);
  fileModule::GoToNextPage(**docs, tag);
  EXPECT_EQ(Shown(w), second);
}

// The page turned to starts with the caret before its first word, never
// at the word number the page left had it: reading from there reads it.
TEST_F(ChildDocTest, APageTurnedToHasTheCaretBeforeItsFirstWord) {
  frmChildDoc& w = OpenBook();
  const int16_t tag = w.DocTag();
  for (const char* turn : {"next", "back"}) {
    fakes.pageView.start = 17, fakes.pageView.length = 0;  // after the last word read
    std::string(turn) == "next" ? fileModule::GoToNextPage(**docs, tag)
                                : fileModule::GoToPreviousPage(**docs, tag);
    EXPECT_EQ(fakes.pageView.start, 1) << turn;
    EXPECT_EQ(fakes.pageView.length, 0) << turn;
  }
}

// A page kept decoded for the next turn is never shown once its picture
// changed: a rotation or an edit stores another picture, which is read.
TEST_F(ChildDocTest, APageKeptForTheNextTurnIsReadAgainOnceItsPictureChanged) {
  frmChildDoc& w = OpenBook();
  const int16_t tag = w.DocTag();
  fileModule::GoToNextPage(**docs, tag);
  zt::forms::Runtime::DoEvents();
  const auto next = (*docs)->Doc(tag)->CurrentSection->Pages()->Item(3);
  ASSERT_TRUE(ZNDImage::IsKeptDecoded(next->DecompressCPCTextBitmapToPicture()))
      << "the next page is kept decoded";
  // The next page turned a quarter, as a rotation stores it: wider, and
  // with other ink.
  const std::string turned = user + "/turned.tif";
  doctest::WriteTiff(turned, 2, 600, 400);
  const std::string one = user + "/one.tif";
  {
    ZNDImage::ImageRef second(ZNDImage::CreateImageFromFileName(turned.c_str(), 0, 1));
    ZNDImage::CDiskFile file(one, ZNDImage::CDiskFile::Mode::Create);
    second->SaveAsTIFF(file);
  }
  next->CopyTextPictureToPage(one, false);
  fileModule::GoToNextPage(**docs, tag);
  EXPECT_EQ(Shown(w), "600.#");
}

// A page opened after another of its size, and after a page that could not
// be read, paints its own pixels and nothing of the page before: the zoom
// made ahead of its view is made from its own bits.
TEST_F(ChildDocTest, APageOpenedAfterOthersPaintsOnlyItsOwnPixels) {
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };  // closed unsaved
  // Two pages of one size and other ink: the second page of a book, alone.
  const std::string first = Tiff("first.tif");
  const std::string second = user + "/second.tif";
  {
    ZNDImage::ImageRef page(ZNDImage::CreateImageFromFileName(Tiff("two.tif", 2).c_str(), 0, 1));
    ZNDImage::CDiskFile file(second, ZNDImage::CDiskFile::Mode::Create);
    page->SaveAsTIFF(file);
  }
  const std::string damaged = user + "/damaged.tif";
  {
    const std::string bytes = *zt::files::ReadFile(first);
    zt::testing::WriteFile(damaged, bytes.substr(0, bytes.size() / 2));
  }
  auto painted = [&](const std::string& path) {
    frmChildDoc& w = Open(path);
    zt::forms::Runtime::DoEvents();
    const zt::gdi::Bitmap shown = w.ImageControl().Window()->Paint();
    const std::vector<uint8_t> pixels(shown.Pixels(), shown.Pixels() + shown.Stride() * shown.Height());
    EXPECT_TRUE(windows->CloseDocument(w.DocTag()));
    zt::forms::Runtime::DoEvents();
    return pixels;
  };
  // After a page of another size, nothing is zoomed ahead.
  painted(Tiff("wide.tif", 1, 600, 400));
  const std::vector<uint8_t> alone = painted(second);
  const std::vector<uint8_t> before = painted(first);
  ASSERT_NE(before, alone);
  windows->OpenDocument(damaged);
  for (int16_t tag = 1; tag <= (*docs)->UpperBound(); ++tag)
    if (Window(**docs, tag) != nullptr) windows->CloseDocument(tag);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(painted(second), alone);
  EXPECT_EQ(painted(second), alone) << "zoomed ahead as the same page was";
}

// The window's first paint is its only whole paint of the page: its first
// activation asks for none.
TEST_F(ChildDocTest, TheFirstActivationDoesNotPaintThePageAgain) {
  frmChildDoc& w = Open(Tiff("page.tif"));
  zt::forms::Runtime::DoEvents();
  zt::forms::HostedControl* window = w.ImageControl().Window();
  ASSERT_NE(window, nullptr);
  window->UpdateWindow();
  ASSERT_FALSE(window->HasInvalidArea());
  w.OnActivate();
  EXPECT_FALSE(window->HasInvalidArea());
}

// A student who leaves a bar's box for the page with the keyboard alone
// (Tab) gives the page's editors their keys back, as a click would; the
// empty page control of a text window taking the keyboard is no page view.
TEST_F(ChildDocTest, ThePageTakingTheKeyboardGivesTheEditorsTheirKeysBack) {
  struct Case {
    std::string file;
    bool pageView;
  };
  for (const Case& c : {Case{Tiff("page.tif"), true}, Case{Rtf("essay.rtf", "x"), false}}) {
    frmChildDoc& w = Open(c.file);
    zt::forms::HostedControl* view = w.ImageControl().Window();
    ASSERT_NE(view, nullptr);
    app::ComboEntryHasFocus = true;
    view->SimulateFocus(true);
    EXPECT_EQ(app::ComboEntryHasFocus, !c.pageView) << c.file;
    EXPECT_EQ(w.IsDisplayingPicture(), c.pageView) << c.file;
  }
  app::ComboEntryHasFocus = false;
}

}  // namespace
}  // namespace docwindow

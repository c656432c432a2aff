// Zandrel Tessaly - GPL-3.0-or-later
// Extraction as the program wires it, over a real recognised page on the
// offscreen display: its highlights in two colours and its bookmarks go
// through the Extract dialog into new text documents beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/tests/nullspeech.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/formats/formatsface.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/pictures.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/documents/wordlayer/wordlayerports.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/extraction/documentextraction.h"
#include "app/extraction/frmextract.h"
#include "app/extraction/frmextracttext.h"
#include "app/frame/frameside.h"
#include "app/ocrglue/extractionwindows.h"
#include "app/ocrglue/ocrglue.h"
#include "app/frameface/messagebox.h"
#include "app/pageview/frameview.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/pageview/viewermodule.h"
#include "app/highlights/documenthighlights.h"
#include "app/docwindow/windownotes.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/ocrglue/windownotespage.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/textedit/textboxmodule.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/prefs/preferencefile.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace program {
namespace extractionwiring {

// New text documents as File > New makes them: one empty rich-text page.
struct NewTexts : fileFormats::FrameFormats {
  // Only a reference to the windows is kept, so the window list must outlive this object; the rig
  // declares it earlier for that reason.
  explicit NewTexts(docwindow::DocumentWindows& w) : windows(w) {}
  // Builds the document from the inside out: a free tag, a stored file, its root section, one
  // added page, then empty rich text shown on it. Returns the new tag, or 0 when the text could
  // not be displayed.
  int16_t NewTextFile() override {
    app::Documents& docs = windows.Table();
    const int16_t tag = docs.GetNewDocumentIndex();
    app::DocModel& doc = *docs.Doc(tag);
    auto file = docs.Store().CreateDocument();
    doc.SetZNDLFile(file);
    doc.CurrentSection = file->RootSection();
    doc.SetCurrentPage(doc.CurrentSection->Pages()->Add());
    doc.FormFileIsZNDLFile = false;
    // A failed display leaves before the tag becomes active or is recorded, so the list of made
    // documents holds only those that were displayed.
    if (!fileModule::DisplayRTFText(docs, "", false, tag)) return 0;
    // The new document becomes the active one, so a test that wants to extract from its source
    // again has to make the source active first.
    docs.SetActiveDocTag(tag);
    windows.ShowDocumentWindow(tag);
    made.push_back(tag);
    return tag;
  }
  // From here on the calls are inert: those with a result answer 0 or false, and none of them adds
  // to the made documents.
  int16_t NewImageFile(bool) override { return 0; }
  void OpenWithEditor(int16_t) override {}
  bool WordIsAvailable() override { return false; }
  bool WordPadIsAvailable() override { return false; }
  void ShowGoToPage() override {}
  void ShowSetPageNumber() override {}
  void ShowMoveExistingPage() override {}
  int16_t ShowTipOfTheDay(int16_t) override { return 0; }
  int16_t OpenWelcomeFile(const std::string&) override { return 0; }
  void OpenFromLibrary() override {}
  void SaveToLibrary() override {}
  void ConfigureLibrary() override {}
  void ShowImport() override {}
  void ShowExport() override {}
  docwindow::DocumentWindows& windows;
  // Tags in the order they were made. Entries are not removed when a document closes, so the size
  // counts documents made so far and the index tells which extraction made which.
  std::vector<int16_t> made;
};

// Members are built in the order they are declared and destroyed in reverse, so the order is part
// of the design. Some are handed references or addresses of members further down; a constructor
// given one may store it but must not call through it. Where an argument is itself a call on
// another member, as with the reading and recognition ports, that member has to stand above.
struct Rig {
  // The table first, over the test's folders, with what the documents ask
  // of the rig: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    // The rig is still being built when this runs and its recognition part does not exist yet, so
    // the reference is only stored here and followed when a document later asks.
    explicit Ports(Rig& r) : rig(r) {}
    bool ImageQueueBusy() override { return rig.ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return rig.ocr.ReadCurrentPage(tag, first, colour);
    }
    bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                       const std::string& colour) override {
      return rig.ocr.ReadAddedPage(tag, page, colour);
    }
    Rig& rig;
  } services{*this};
  // Has no initialiser here because it needs the test's folders; the constructor at the end passes
  // them in. It must follow the services, which it is given.
  app::ScopedDocuments table;
  // A plain reference to the table's documents, so that the members below can take it in their
  // initialisers.
  app::Documents& docs = *table;
  // The command states, which the windows and the notes change.
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  // Takes the neighbours, the thumbnails and the program's neighbours before any of them is built,
  // so moving one of those members is harmless but using one in this constructor is not.
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  testing::NullReplaceDialog noReplace;
  testing::NullMagnifier noMagnifier;
  testing::StatusFrame frame;
  Reading::testing::NullReadingVoices noVoices;
  TeacherNotes::TeacherNoteWindows bubbles{noVoices.voices};
  ocrglue::WindowNotesPage notesPage{pageView.Site(), docs};
  docwindow::WindowNotes notes{frame, noVoices.modes, pageView.Site().Windows(), docs,
                               bubbles, notesPage, nullptr, nullptr};
  // The windows by tag and the status line the highlights ask.
  docwindow::TagWindows tags{docs};
  pageview::FrameView frameView{pageView.Site()};
  Highlight::DocumentHighlights highlights{
      {tags, docs.Dialogs(), frameView}, docs, neighbours, noVoices.modes, noReplace, noMagnifier,
      nullptr};
  Reading::testing::NullReadingBubbleNotes noBubbles;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  // The same highlights object fills three places here, since it serves as three of the interfaces
  // the reading asks for.
  Reading::ProgramReading reading{docs,
                                  highlights,
                                  highlights,
                                  highlights,
                                  noBubbles,
                                  noVoices.voices,
                                  noVoices.modes, readingPage, nullptr, nullptr};
  testing::NoThumbnails thumbnails;
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  // The port set is filled by position, so each null holds the place of a part this rig does
  // without, and adding or dropping one shifts all that follow. The extraction goes into two
  // places by address, although it is built last. The page view seam, reading, highlights, notes
  // and recognition must already exist.
  docwindow::TestDocWindowPorts neighbours{
      docs,
      testing::WithAnnotationKinds(
          docwindow::DocWindowPortSet{pageViewSeam.get(),
                                      &reading.WindowReadingPorts(),
                                      &highlights,
                                      &notes,
                                      &ocr.WindowReadingPorts(),
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      {},
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      &extraction,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      {},
                                      nullptr,
                                      nullptr,
                                      &extraction}),
      noVoices.modes, windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  mainframe::FrameSide side;
  // Stands in for the frame's File commands, and is where the tests look up which documents an
  // extraction made.
  NewTexts formats{windows};
  app::testing::SpeechRecorder speech;
  PrefFileModule::PrefFiles prefs;
  docwindow::NullTextPorts noMainWindow;
  TextBoxModule::TextWindows textWindows{windows, noMainWindow};
  docwindow::NullWindowSpellingPorts noSpelling;
  docwindow::TagWindows windowTags{docs};
  ocrglue::ExtractionWindows extractionPorts{pageView.Site(),  docs,   windowTags,
                                             reading.Engine(), speech, prefs};
  // Declared last, so it is built when all it refers to exists and is destroyed before any of it
  // goes.
  Extraction::DocumentExtraction extraction{
      docs,
      extractionPorts,
      {reading.Face(), notes, formats, ocr.WindowReadingPorts().Layer().Ports(),
       textWindows, noSpelling},
      windows,
      side,
      notes,
      speech,
      ocr.PagePool()};
  Rig(const std::string& user, const std::string& temp) : table(services, user, temp) {
  }
};

// Drops the carriage returns, so a box's "\r\n" compares as "\n". Offsets found in the result are
// not box positions once a paragraph end has gone by; code that selects text afterwards has to
// search the raw text.
std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

class ExtractionWiring : public ::testing::Test {
 protected:
  // The order matters: forms runtime first, then the folders, then the user and paths, then the
  // rig that is built over them. The user name, paths and settings are program-wide, so each test
  // sets them anew.
  void SetUp() override {
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    // A user of their own, for the dialog's settings.
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = true;
    app::Paths.SettingsFolder = roots_.Base() + "/data/ANN";
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    // The cache outlives a single test, so it is emptied before the rig is built over this test's
    // own settings folder.
    zt::prefs::PreferenceFile::ForgetCache();
    rig_ = std::make_unique<Rig>(user_, temp_);
    // Comes after the rig, so that each test starts from default settings whatever the building or
    // an earlier test left in them.
    app::Settings = app::UserSettings{};
    // The reporter holds this fixture's address, which is why it has to be taken away again in
    // TearDown.
    zt::SetReporter([this](bool, std::string_view text) { reports_.emplace_back(text); });
  }
  void TearDown() override {
    // The rig goes first, while the forms runtime and the reporter still work; the events left
    // over from closing its windows are then run before the reporter is removed.
    rig_.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
    app::CurrentUserName.clear();
  }
  // The Extract dialog with one of its three choices.
  enum Choice { kBookmarks, kHighlights };
  // The answer to the dialog is scripted before it is shown, because the dialog is modal and the
  // script does the pressing while it is up. Works on the active document, and leaves the number
  // of messages shown in messages_.
  void Extract(Choice choice) {
    zt::forms::DialogScript script;
    script.OnModal([choice](zt::forms::Form& form) {
      // The cast is unchecked, so the only modal form that may come up while this script stands is
      // the Extract dialog.
      auto& d = static_cast<Extraction::frmExtract&>(form);
      zt::forms::user::Press(choice == kBookmarks ? d.optBookmarks : d.optHighlights);
      zt::forms::user::Press(d.OKButton);
    });
    rig_->extraction.ShowExtract();
    messages_ = script.Messages().size();
  }

  // Extract Text with its boxes as they are, or with the notes' box set
  // as asked; the messages it showed.
  std::size_t ExtractText(std::optional<bool> includeNotes = std::nullopt) {
    zt::forms::DialogScript script;
    script.OnModal([includeNotes](zt::forms::Form& form) {
      auto& d = static_cast<Extraction::frmExtractText&>(form);
      // A press toggles the box, so it is pressed only when its state differs from the one asked
      // for. With the box at 1, asking for false presses it and asking for true leaves it alone;
      // no value leaves it as it is.
      if (includeNotes && (d.CheckTextIncludeNotes.Value() == 1) != *includeNotes)
        zt::forms::user::Press(d.CheckTextIncludeNotes);
      zt::forms::user::Press(d.OKButton);
    });
    rig_->extraction.ShowExtractText();
    return script.Messages().size();
  }
  // A page of these lines, open and recognised.
  frmChildDoc& OpenRecognised(const std::vector<std::string>& lines) {
    // The picture has a fixed name in the user folder, so a second call in the same test would
    // write over the first one's file.
    const auto rendered = zt::ocr::testing::RenderTextPage(user_ + "/page.png", lines);
    frmChildDoc& w = testing::OpenWindow(rig_->windows, rendered.path);
    // A fatal assertion cannot be used in a function that returns a value, so a page that is not
    // recognised in time is recorded as a failure and the test goes on.
    EXPECT_TRUE(testing::WaitForRecognition(w));
    return w;
  }
  // A text note before the shown page's recognised word position.
  void TextNote(frmChildDoc& w, int32_t position, const std::string& text) {
    app::AnnotationTables& t = w.Data()->Tables();
    // The count is set to 1 and entry 1 filled in, so this replaces the notes of the shown page
    // and does not add to them. It writes the window's own tables, which belong to the page shown
    // at that moment.
    t.SetNumNotes(1);
    t.SetNoteIdent(1, 4);
    t.SetNoteType(1, OCR::kTextNote);
    t.SetNotePosition(1, position);
    t.SetNoteText(1, text);
  }
  // Selects the words first, as the highlighting works on the selection. Positions count from 1
  // across the lines of the page: first 1 and count 2 on "Rocks change form over time." take
  // "Rocks change".
  void Highlight(frmChildDoc& w, int32_t first, int32_t count, int16_t colour) {
    w.Ports().PageView().SetImageSelection(w.DocTag(), first, count);
    rig_->highlights.DoHighlight(w.DocTag(), colour, false);
  }
  // Gives an empty string when nothing was made, so a missing document shows up as a failed
  // comparison. The newest made document must still have its window open.
  std::string LastMade() {
    return rig_->formats.made.empty()
               ? std::string()
               : Plain(docwindow::Window(rig_->docs, rig_->formats.made.back())->Text().TextBox().Text());
  }

  // Declared before the rig, so the folders outlast everything that works in them.
  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::string user_, temp_;
  std::unique_ptr<Rig> rig_;
  std::size_t messages_ = 0;
  std::vector<std::string> reports_;
};

TEST_F(ExtractionWiring, PrintingListsTheHighlightedRunsOfAText) {
  const std::string path = user_ + "/essay.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi alpha beta gamma delta}");
  ASSERT_GT(rig_->windows.OpenDocument(path), 0);
  const int16_t doc = rig_->docs.ActiveDocTag();
  frmChildDoc& w = *docwindow::Window(rig_->docs, doc);
  // In a text the selection is made in the box by character, counted from 0, and not by word as on
  // a recognised page.
  auto highlight = [&](int32_t start, int32_t length, int16_t colour) {
    ATX45Lib::ATX45& box = w.Text().TextBox();
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    rig_->highlights.DoHighlight(doc, colour, false);
  };
  EXPECT_TRUE(rig_->extraction.PrintedHighlights(doc, 1, 99).empty());
  // In "alpha beta gamma delta" the first word fills characters 0 to 4 and "gamma" starts at 11,
  // after 5 + 1 + 4 + 1 characters. Beta stays plain between them, so two separate runs must come
  // back.
  highlight(0, 5, 14);
  highlight(11, 5, 10);
  // Pages 5 to 9 lie beyond this short text, which shows that the range does not filter a text's
  // highlights.
  const std::vector<Printing::PrintedHighlight> printed = rig_->extraction.PrintedHighlights(doc, 5, 9);
  ASSERT_EQ(printed.size(), 2u) << "a text's highlights are listed whatever the range";
  EXPECT_EQ(printed[0].text, "alpha");
  EXPECT_EQ(printed[0].colour, 14);
  EXPECT_EQ(printed[1].text, "gamma");
  EXPECT_EQ(printed[1].colour, 10);

  // The printed list is the extraction's, in the highlighters' colours.
  ATX45Lib::TextDocument list;
  rig_->extraction.PrintedHighlightsList(doc, 5, 9, list);
  const std::string text = list.Text();  // box positions: its paragraph ends count two
  const size_t alpha = text.find("alpha"), gamma = text.find("gamma");
  ASSERT_NE(alpha, std::string::npos) << text;
  ASSERT_NE(gamma, std::string::npos) << text;
  // Selects the one character at the offset and reads the colour back from the list. The highlight
  // mode setting decides whether the colour was put behind the letters or on them, so the matching
  // property is asked.
  const auto colourAt = [&](size_t at) {
    list.SetSelect(false);
    list.SetSelStart(static_cast<int32_t>(at));
    list.SetSelLength(1);
    return app::Settings.TextHighlightMode != 0 ? list.FontBackColor() : list.FontColor();
  };
  EXPECT_EQ(colourAt(alpha), static_cast<int32_t>(viewerModule::ColorNumberToRGB(14)));
  EXPECT_EQ(colourAt(gamma), static_cast<int32_t>(viewerModule::ColorNumberToRGB(10)));
  list.SetSelStart(0);
  EXPECT_EQ(list.FontName(), app::Settings.FontName);
}

// Print > Notes lists the notes as their extraction does: the page, the
// kind heading with its number, and the note's own text.
TEST_F(ExtractionWiring, PrintingListsTheNotesAsTheyAreExtracted) {
  const std::string path = user_ + "/notes.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi Rivers carry water.}");
  ASSERT_GT(rig_->windows.OpenDocument(path), 0);
  const int16_t doc = rig_->docs.ActiveDocTag();
  frmChildDoc& w = *docwindow::Window(rig_->docs, doc);
  // Puts the caret inside "carry", with no selection, as the place the footnote belongs to.
  w.Text().TextBox1().SetSelStart(8);
  w.Text().TextBox1().SetSelLength(0);
  rig_->notes.CreateFootnote(doc, false);
  ASSERT_TRUE(w.Text().TextBox2Visible());
  // The note's text has to go in between creating and closing the footnote, while its box is open.
  w.Text().TextBox2().SetText("Water flows downhill.");
  rig_->notes.CloseFootnote(doc);
  ATX45Lib::TextDocument list;
  // The upper bound is far above any page number here, so it means all pages.
  rig_->extraction.PrintedNotesList(doc, 1, 99999999, list);
  const std::string text = Plain(list.Text());
  const size_t page = text.find("Page"), heading = text.find("Footnote 1"), body = text.find("Water flows downhill.");
  ASSERT_NE(page, std::string::npos) << text;
  ASSERT_NE(heading, std::string::npos) << text;
  ASSERT_NE(body, std::string::npos) << text;
  EXPECT_LT(page, heading);
  EXPECT_LT(heading, body);
}

TEST_F(ExtractionWiring, HighlightsAndBookmarksOfARecognisedPage) {
  const auto rendered = zt::ocr::testing::RenderTextPage(
      user_ + "/page.png", {"Rocks change form over time.", "Igneous rock forms when magma cools."});
  ASSERT_GT(rig_->windows.OpenDocument(rendered.path), 0);
  const int16_t doc = rig_->docs.ActiveDocTag();
  frmChildDoc& w = *docwindow::Window(rig_->docs, doc);
  zt::forms::Runtime::DoEvents();
  // Waits for both conditions: words on the shown page and an idle queue. Either alone could hold
  // while recognition is still under way.
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      zt::EventLoop::Ui(),
      [&] { return w.Data()->Fields.NumOcrPage > 0 && !rig_->docs.Recognition().ImageQueueBusy(); },
      60000));

  // Nothing highlighted yet: said, and no document made.
  Extract(kHighlights);
  EXPECT_EQ(messages_, 1u);
  EXPECT_TRUE(rig_->formats.made.empty());

  // Yellow over the first three words, green over the first two of the
  // second line.
  auto highlight = [&](int32_t first, int32_t count, int16_t colour) {
    w.Ports().PageView().SetImageSelection(doc, first, count);
    rig_->highlights.DoHighlight(doc, colour, false);
  };
  // The first line has five words, so the second line starts at word 6: 1 to 3 are "Rocks change
  // form" and 6 to 7 are "Igneous rock".
  highlight(1, 3, 14);
  highlight(6, 2, 10);
  // Entry 0 belongs to colour 14 and entry 1 to colour 10. Each colour keeps its own count: the
  // green highlight is second on the page but the first of its colour, so it gets "a)" and not
  // "b)".
  app::Settings.HighlightInsert[0] = "%I. ";
  app::Settings.HighlightInsert[1] = "%a) ";
  app::Settings.HighlightIndent[1] = 0.5;
  Extract(kHighlights);
  ASSERT_EQ(rig_->formats.made.size(), 1u);
  const int16_t made = rig_->formats.made[0];
  EXPECT_EQ(rig_->docs.ActiveDocTag(), made);
  ATX45Lib::ATX45& box = docwindow::Window(rig_->docs, made)->Text().TextBox();
  EXPECT_EQ(Plain(box.Text()), "I. Rocks change form \na) Igneous rock ");
  EXPECT_TRUE(docwindow::Window(rig_->docs, made)->IsDirty());
  // Searches the box's own text, not the plain copy, because the carriage return of the first
  // paragraph counts in box positions.
  box.SetSelStart(static_cast<int32_t>(box.Text().find("Igneous")));
  // The indent setting is in inches and the box answers in twips, 1440 to the inch: 0.5 gives 720.
  EXPECT_EQ(box.LeftIndent(), 720);
  // The source still shows its own page's words.
  EXPECT_GT(w.Data()->Fields.NumOcrPage, 0);
  // Printing lists the same highlighted text, page by page.
  const std::vector<Printing::PrintedHighlight> printed = rig_->extraction.PrintedHighlights(doc, 1, 99);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].text, "Rocks change form ");
  EXPECT_EQ(printed[0].colour, 14);
  EXPECT_EQ(printed[1].text, "Igneous rock ");
  EXPECT_EQ(printed[1].page, 1);
  // A recognised document's highlights do follow the page range, so from page 2 on there is
  // nothing, unlike those of a text.
  EXPECT_TRUE(rig_->extraction.PrintedHighlights(doc, 2, 99).empty());
  EXPECT_GT(w.Data()->Fields.NumOcrPage, 0);

  // The page's recognised text, line by line.
  rig_->docs.SetActiveDocTag(doc);
  {
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      zt::forms::user::Press(static_cast<Extraction::frmExtractText&>(form).OKButton);
    });
    rig_->extraction.ShowExtractText();
    EXPECT_TRUE(script.Messages().empty());
  }
  ASSERT_EQ(rig_->formats.made.size(), 2u);
  EXPECT_EQ(Plain(docwindow::Window(rig_->docs, rig_->formats.made[1])->Text().TextBox().Text()),
            "Rocks change form over time. Igneous rock forms when magma cools. \n");
  // Bookmarks: alphabetically, then in page order.
  auto marks = w.Model()->ZNDLFile()->Bookmarks();
  auto page = w.Model()->CurrentSection->Pages()->Item(1);
  // They are added in reverse of both orders: "Form" comes before "magma" by letter and 3 before 9
  // by position. The expected text is therefore the same with either setting.
  for (auto [text, word] : std::vector<std::pair<const char*, int32_t>>{{"magma", 9}, {"Form", 3}}) {
    auto b = marks->Add();
    b->SetPage(page);
    b->SetPosition(word);
    b->SetDescription(text);
  }
  // The extraction before this left its new document in front, so the source is brought back
  // before the dialog works on it.
  rig_->windows.FocusDocument(doc);
  rig_->docs.SetActiveDocTag(doc);
  Extract(kBookmarks);
  ASSERT_EQ(rig_->formats.made.size(), 3u);
  EXPECT_EQ(Plain(docwindow::Window(rig_->docs, rig_->formats.made[2])->Text().TextBox().Text()),
            "Form\nmagma\n");
  app::Settings.BookmarksAlphabetical = false;
  rig_->docs.SetActiveDocTag(doc);
  Extract(kBookmarks);
  ASSERT_EQ(rig_->formats.made.size(), 4u);
  EXPECT_EQ(Plain(docwindow::Window(rig_->docs, rig_->formats.made[3])->Text().TextBox().Text()),
            "Form\nmagma\n");
}

TEST_F(ExtractionWiring, AnImagePagesTextRunsInParagraphsOrKeepsItsLines) {
  frmChildDoc& w = OpenRecognised({"Rocks change form over a very long", "time. Igneous rock forms when hot",
                                   "magma cools.", "Sediment builds up in thin lay-", "ers at the bottom of lakes."});
  const int16_t doc = w.DocTag();

  // The lines of a paragraph flow together, the broken word is whole
  // again and each paragraph ends in a line break.
  EXPECT_EQ(ExtractText(), 0u);
  ASSERT_EQ(rig_->formats.made.size(), 1u);
  EXPECT_EQ(LastMade(),
            "Rocks change form over a very long time. Igneous rock forms when hot magma cools. \n"
            "Sediment builds up in thin layers at the bottom of lakes. \n");
  EXPECT_EQ(rig_->docs.ActiveDocTag(), rig_->formats.made.back());

  // The user's choice keeps the page's lines.
  app::Settings.CopyLineBreaks = true;
  rig_->docs.SetActiveDocTag(doc);
  EXPECT_EQ(ExtractText(), 0u);
  ASSERT_EQ(rig_->formats.made.size(), 2u);
  // With line breaks kept, nothing is joined: "lay-" keeps its hyphen and "ers" starts the next
  // line, where the flowing text had "layers".
  EXPECT_EQ(LastMade(),
            "Rocks change form over a very long\ntime. Igneous rock forms when hot\nmagma cools.\n"
            "Sediment builds up in thin lay-\ners at the bottom of lakes.\n");
  // The source shows its own page's words again.
  EXPECT_GT(w.Data()->Fields.NumOcrPage, 0);
}

TEST_F(ExtractionWiring, TextNotesInTheReadingOrderGoInWhenChosen) {
  frmChildDoc& w = OpenRecognised({"Rocks change form over time."});
  const int16_t doc = w.DocTag();
  // Position 2 is the word "change", and the note goes before it, so its words are read between
  // "Rocks" and "change".
  TextNote(w, 2, "quartz grains");
  for (bool notes : {true, false}) {
    // Needed in each round, since the document made by the round before has become the active one.
    rig_->docs.SetActiveDocTag(doc);
    ExtractText(notes);
    EXPECT_EQ(LastMade(), notes ? "Rocks quartz grains change form over time. \n" : "Rocks change form over time. \n");
  }
  // A highlight over the words around the note takes the note's words.
  rig_->docs.SetActiveDocTag(doc);
  // The two words selected are "Rocks" and "change", with the note between them. The last text
  // extraction left notes out, and the highlight still takes the note's words.
  Highlight(w, 1, 2, 14);
  Extract(kHighlights);
  EXPECT_EQ(LastMade(), "Rocks quartz grains change ");
}

// Each page's paragraphs come from that page's own words: a note kept on
// the second page while the first is shown puts its words into the second
// page's reading text, and the paragraph ends fall where they are there.
TEST_F(ExtractionWiring, AnotherPagesParagraphsComeFromItsOwnWords) {
  frmChildDoc& w = OpenRecognised({"Maps show where rivers run."});
  const int16_t doc = w.DocTag();
  app::DocModel& model = *rig_->docs.Doc(doc);
  // A second page added behind it, recognised in its turn.
  const auto second = zt::ocr::testing::RenderTextPage(
      user_ + "/second.png", {"Rocks change form over a very long", "time. Igneous rock forms when hot",
                              "magma cools.", "Sediment builds up in thin lay-", "ers at the bottom of lakes."});
  const std::string tif = user_ + "/second.tif";
  app::pictures::ConvertToTiff(second.path, tif);
  rig_->ocr.Files().QueueTIFFFile(doc, tif, "", false, -1, -1);
  // Three things must hold together: the page has been added, the file has left the queue and the
  // picture queue is idle. The page can be counted before its words are there.
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      zt::EventLoop::Ui(),
      [&] {
        return model.CurrentSection->Pages()->Count() == 2 && !rig_->ocr.IsDocInFileQueue(doc) &&
               !rig_->ocr.ImageQueueBusy();
      },
      60000));
  ASSERT_TRUE(model.CurrentSection->Pages()->Item(2)->ContainsOCRInfo());

  // A text note on the second page, kept there as the first is shown.
  fileModule::GoToPage(rig_->docs, doc, 2);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  // The window's tables hold the notes of the shown page only, so the second page has to be shown
  // and recognised before the note is written.
  TextNote(w, 2, "quartz grains");
  // Stores the note with its page. This has to come before going back, as the tables are then
  // filled for page 1.
  ASSERT_TRUE(rig_->notes.CacheHSN(doc, true));
  fileModule::GoToPage(rig_->docs, doc, 1);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  ASSERT_EQ(model.CurrentPage()->PageNumber(), 1);
  ASSERT_EQ(w.Data()->Tables().GetNumNotes(), 0) << "the shown page has no note";

  EXPECT_EQ(ExtractText(true), 0u);
  ASSERT_EQ(rig_->formats.made.size(), 1u);
  // The note's two words move every later word of page 2 along by two. Paragraph ends taken from
  // the first page or from the words without the note would fall in the wrong places.
  EXPECT_EQ(LastMade(),
            "Maps show where rivers run. \n"
            "Rocks quartz grains change form over a very long time. Igneous rock forms when hot magma cools. \n"
            "Sediment builds up in thin layers at the bottom of lakes. \n");
  EXPECT_EQ(model.CurrentPage()->PageNumber(), 1) << "the shown page is shown again";
}

TEST_F(ExtractionWiring, NoWindowClosesWhileHighlightsAreExtracted) {
  frmChildDoc& w = OpenRecognised({"Rocks change form over time."});
  const int16_t doc = w.DocTag();
  Highlight(w, 1, 2, 14);
  Highlight(w, 4, 2, 10);

  // A close asked for while the extraction takes its highlights: the
  // call looks again at every turn of the loop until it runs.
  std::optional<bool> closed;
  // Caps the reposting at 1000 turns, so the test ends with a failed check, and not a hang, if the
  // extraction is never seen running.
  int turns = 0;
  // Held in a named function object so that it can post itself again. It captures the test's
  // locals by reference, and stops reposting once it has tried the close or used up its turns.
  std::function<void()> closeWhileRunning = [&] {
    if (rig_->extraction.ExtractionRunning(false))
      closed = rig_->windows.CloseDocument(doc);
    else if (++turns < 1000)
      zt::EventLoop::Ui().Post(closeWhileRunning);
  };
  zt::forms::DialogScript script;
  script.OnModal([&](zt::forms::Form& form) {
    // Posted before the buttons are pressed, so the first turns may come before the extraction has
    // started; they simply post the call again.
    zt::EventLoop::Ui().Post(closeWhileRunning);
    auto& d = static_cast<Extraction::frmExtract&>(form);
    zt::forms::user::Press(d.optHighlights);
    zt::forms::user::Press(d.OKButton);
  });
  rig_->extraction.ShowExtract();
  // Without a value the close was never tried during the extraction, and the checks below would
  // prove nothing.
  ASSERT_TRUE(closed.has_value());
  EXPECT_FALSE(*closed);
  ASSERT_FALSE(notices_.texts.empty());
  EXPECT_EQ(notices_.texts.back(),
            "Extract must finish before you can leave this document.\r\n(You can use <ESC> to cancel Extract.)");
  ASSERT_EQ(rig_->formats.made.size(), 1u);
  // Words 1 to 2 and 4 to 5 each get a line of their own. The refused close did not cut the
  // extraction short.
  EXPECT_EQ(LastMade(), "Rocks change \nover time. ");
  EXPECT_EQ(docwindow::Window(rig_->docs, doc), &w);

  // Once it is done the window closes (its untitled document unsaved).
  EXPECT_FALSE(rig_->extraction.ExtractionRunning(false));
  // The answer to the question about saving must be in place before the close that asks it.
  notices_.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  EXPECT_TRUE(rig_->windows.CloseDocument(doc));
  EXPECT_EQ(docwindow::Window(rig_->docs, doc), nullptr);
}

TEST_F(ExtractionWiring, NewNoteDefaultsReachEveryOpenWindowPastAClosedOne) {
  std::vector<int16_t> docs;
  for (const char* name : {"a", "b", "c"}) {
    const std::string path = user_ + "/" + name + ".rtf";
    zt::testing::WriteFile(path, "{\\rtf1\\ansi rocks}");
    ASSERT_GT(rig_->windows.OpenDocument(path), 0);
    docs.push_back(rig_->docs.ActiveDocTag());
  }
  // Closing the middle document leaves a gap between two open ones, which is the case this test is
  // about.
  ASSERT_TRUE(rig_->windows.CloseDocument(docs[1]));

  // Starts from a copy of the current defaults and changes one font name, so that only this value
  // can tell whether the offer arrived.
  app::NoteOptionValues values = rig_->extraction.NoteDefaults().values;
  values.stickyFontName = "Offered Serif";
  rig_->extraction.OfferToWindows(values);
  // The third document matters most: going through the windows must not end at the closed one
  // between.
  for (const int16_t doc : {docs[0], docs[2]}) {
    frmChildDoc* w = docwindow::Window(rig_->docs, doc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Data()->NoteOptions().GetDocStickyAnnFontName(), "Offered Serif") << doc;
  }
}

}  // namespace extractionwiring
}  // namespace program

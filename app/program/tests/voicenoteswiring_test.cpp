// Zandrel Tessaly - GPL-3.0-or-later
// Voice notes and bookmarks as the program wires them, over real document
// windows on the offscreen display: a voice note recorded (silent device)
// at a point of a recognised page and a bookmark added at a word are
// drawn, found under the mouse, saved, opened again and deleted; reading
// aloud plays the voice note where it stops for it and then goes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/windowstate.h"
#include "app/frameface/frameface.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/program/highlightswiring.h"
#include "app/docwindow/windownotes.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/ocrglue/windownotespage.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "app/voicenotes/bookmarks.h"
#include "app/highlights/highlightports.h"
#include "app/voicenotes/soundmodule.h"
#include "app/voicenotes/programvoicenotes.h"
#include "app/voicenotes/voicenotes.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/docstore/document.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/audio/wavfile.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"
#include "platform/testing/clocks.h"
#include "platform/testing/notices.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

struct VoiceRig {
  // The table first, over the test's folders, with what the documents ask
  // of the rig: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    // Keeps the rig and not its recogniser, because ocr is built long after this object. Each call
    // looks up rig.ocr when it is made, so no document may ask for a page to be read before the
    // rig is complete.
    explicit Ports(VoiceRig& r) : rig(r) {}
    bool ImageQueueBusy() override { return rig.ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return rig.ocr.ReadCurrentPage(tag, first, colour);
    }
    bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                       const std::string& colour) override {
      return rig.ocr.ReadAddedPage(tag, page, colour);
    }
    VoiceRig& rig;
  } services{*this};
  app::ScopedDocuments table;
  app::Documents& docs = *table;
  // The command states, which the windows and the notes change.
  modes_test::NullStateFacts modeFacts;
  modes_test::NullStateActions modeActions;
  modes_test::NullModeProgramPorts modeHost;
  app::Modes modes{{modeFacts, modeActions, modeHost}};
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  // neighbours, thumbnails and programNeighbours are not yet built here; only their addresses are
  // good at this point.
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  testing::NullReplaceDialog noReplace;
  testing::NullMagnifier noMagnifier;
  testing::StatusFrame frame;
  Reading::testing::NullReadingVoices noVoices;
  PrefFileModule::PrefFiles prefs;
  docwindow::TagWindows tags{docs};
  // The tests and the other parts share the one Notes() object made here: the window notes, the
  // highlights, the reading and the windows' ports are all given its address. A note placed
  // through one of them is therefore seen by the rest.
  SoundModule::ProgramVoiceNotes voiceNotes{docs,  tags, neighbours, frame, noVoices.voices,
                                            modes, prefs};
  TeacherNotes::TeacherNoteWindows bubbles{noVoices.voices};
  ocrglue::WindowNotesPage notesPage{pageView.Site(), docs};
  docwindow::WindowNotes notes{frame, modes, pageView.Site().Windows(), docs,
                               bubbles, notesPage, &voiceNotes.Notes(), nullptr};
  // Built after pageView and voiceNotes, since it calls Site() and Notes() on them while it is
  // being constructed.
  ProgramHighlights highlights{docs,      pageView.Site(), neighbours, modes,
                               noReplace, noMagnifier,     &voiceNotes.Notes()};
  Reading::testing::NullReadingBubbleNotes noBubbles;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  // One highlights object fills three of the parameters, so the reading and the tests that ask
  // rig_->highlights work on the same stops.
  Reading::ProgramReading reading{docs,
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  noBubbles,
                                  noVoices.voices,
                                  noVoices.modes, readingPage, nullptr, nullptr,
                                  &voiceNotes.Notes()};
  testing::NoThumbnails thumbnails;
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
  // Owns the port whose bare pointer goes into the port set below. It has to be declared before
  // neighbours, so that the pointer is set when it is copied and outlives its user.
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  // Gathers the finished parts into the ports that a document window reaches through w.Ports().
  // The parts above hold references to this object while it holds pointers to them, a circle that
  // works because nothing is called until both sides exist.
  docwindow::TestDocWindowPorts neighbours{
      docs,
      testing::WithAnnotationKinds(
          docwindow::DocWindowPortSet{.pageView = pageViewSeam.get(),
                                      .reading = &reading.WindowReadingPorts(),
                                      .highlight = &highlights,
                                      .notes = &notes,
                                      .ocr = &ocr.WindowReadingPorts(),
                                      .voiceNotes = &voiceNotes.Notes()}),
      modes, windowState};
  // Comes after neighbours because the windows are made over it, and is destroyed before it, so a
  // window that is closing can still reach its ports.
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  // services is declared before table, so it is already built when the table takes it.
  VoiceRig(const std::string& user, const std::string& temp) : table(services, user, temp) {
  }
};

// Records a second of the silent device in the Voice Note dialog and keeps it.
void VoiceRecordASecond(zt::forms::Form& form) {
  // The clock is moved by hand, so the recording is exactly 1000 ms long however slow the machine
  // is. The saved sound's length is later compared with that figure.
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  auto* record = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdRecord"));
  auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
  // A failed assertion leaves just this function, with the dialog's buttons not pressed.
  ASSERT_TRUE(record && ok) << form.Name();
  zt::forms::user::Press(*record);
  clock.Advance(1000);
  // The same button starts and stops the recording: the first press begins it, the clock moves on
  // by 1000 ms, and this press ends it.
  zt::forms::user::Press(*record);
  zt::forms::user::Press(*ok);
}

// Gives each test its own folders, a running forms runtime and a fresh rig. Tests open a rendered
// page or a text, wait for recognition where there is a page, script the dialogs and then look at
// the document's tables and sections.
class VoiceNotesWiring : public ::testing::Test {
 protected:
  // The environment and the folders come first, because the rig's table is constructed over the
  // user and temp paths.
  void SetUp() override {
    ::setenv("ZT_AUDIO", "silent", 1);
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    rig_ = std::make_unique<VoiceRig>(user_, temp_);
    // The settings are shared by the whole process, so a test cannot count on the value an earlier
    // one left. The deletion tests need the question to be asked, since they script its answer and
    // count the messages.
    app::Settings.DeleteNoteWarningDisabled = false;
  }
  void TearDown() override {
    // The rig goes first and the waiting events are run afterwards, so that what closing the
    // windows left in the queue is dealt with here and not during the next test.
    rig_.reset();
    zt::forms::Runtime::DoEvents();
  }
  frmChildDoc& Open(const std::string& path) { return testing::OpenWindow(rig_->windows, path); }
  // Saves the document under a new name, closes it and opens the saved file, so that what the
  // caller then checks has come from disk. The window passed in is closed on the way: go on with
  // the returned one, and fetch its tag and tables again.
  frmChildDoc& Reopen(frmChildDoc& w) {
    const int16_t tag = w.DocTag();
    // The counter gives each save its own file, notes1.znd and then notes2.znd, so a second Reopen
    // in one test does not write over the file that is open.
    std::string target = user_ + "/notes" + std::to_string(++saves_) + ".znd";
    // EXPECT and not ASSERT: the fatal form needs a function returning void, and this one returns
    // a window.
    EXPECT_EQ(fileModule::SaveFileAs(rig_->docs, tag, target, true), fileModule::kSaved);
    fileModule::CloseDoc(rig_->docs, tag);
    zt::forms::Runtime::DoEvents();
    frmChildDoc& again = Open(target);
    EXPECT_TRUE(testing::WaitForRecognition(again));
    return again;
  }
  // Asked for again at each use, as the section for sounds can be missing; the count of its pages
  // after the last deletion allows for a null one.
  SoundModule::SoundSections Sections(frmChildDoc& w) {
    return {w.Model()->CurrentSection, w.Model()->SoundSection};
  }

  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::string user_, temp_;
  std::unique_ptr<VoiceRig> rig_;
  int saves_ = 0;
};

// Fill-in-the-blanks answers by voice: an empty voice note beside each
// blank, none where one stands within 25 pixels of the blank's corner.
TEST_F(VoiceNotesWiring, AnAnswerVoiceNoteIsPlacedOncePerBlank) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/test.png", {"Name:", "Date:"});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  const app::AnnotationTables& t = w.Data()->Tables();
  // No dialog is scripted, because an answer note is placed without recording. That is why it has
  // an anchor and yet counts as empty.
  ASSERT_TRUE(rig_->voiceNotes.Notes().AddFIBSoundAnnotation(doc, 1200, 600));
  ASSERT_EQ(t.GetNumSounds(), 1);
  const int32_t id = t.GetSoundIdent(1);
  ASSERT_TRUE(t.GetSoundObject(id)) << "its anchor is drawn";
  EXPECT_TRUE(SoundModule::VoiceNoteIsEmpty(Sections(w), id)) << "recorded later";
  EXPECT_TRUE(w.IsDirty());
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  t.GetSoundObject(id)->GetImagePosition(left, top, right, bottom);
  // Measured from the drawn icon's left and bottom edges, not from the 1200, 600 asked for. At 24
  // pixels off both ways the blank already has its note, so the call answers false and adds
  // nothing.
  EXPECT_FALSE(rig_->voiceNotes.Notes().AddFIBSoundAnnotation(doc, left + 24, bottom - 24));
  EXPECT_EQ(t.GetNumSounds(), 1);
  // Exactly 25 pixels to the right is no longer near: the limit itself lies outside, and a second
  // note is made.
  EXPECT_TRUE(rig_->voiceNotes.Notes().AddFIBSoundAnnotation(doc, left + 25, bottom));
  EXPECT_EQ(t.GetNumSounds(), 2);
}

// Follows one voice note through its whole life: placed in two steps, drawn, selected, saved, read
// back, refused deletion, deleted, and gone after another save.
TEST_F(VoiceNotesWiring, AVoiceNoteAtAPointIsDrawnFoundSavedAndDeleted) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Listen to the reading,", "then answer."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    // The first step just remembers the kind, 4 for a voice note, and waits for a point. The
    // second step supplies the point, and by its end the kind is back to 0, so a further click
    // places nothing.
    rig_->notes.CreateStickyOrTextOrVoiceNote(doc, 4);
    EXPECT_EQ(rig_->notes.NotePlacementKind(), 4);
    rig_->notes.ContinueCreateStickyOrTextOrVoiceNote(doc, 1500, 800);  // a blank part of the page
    EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmWAV"});
  }
  EXPECT_EQ(rig_->notes.NotePlacementKind(), 0);
  const app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumSounds(), 1);
  const int32_t id = t.GetSoundIdent(1);
  EXPECT_EQ(id, 1);
  // Position 0 means that the note belongs to no word. A note placed on a word holds that word's
  // number, counted from 1.
  EXPECT_EQ(t.GetSoundPosition(1), 0);
  EXPECT_EQ(t.GetSoundTopLeft(1), SoundModule::PackedCornerForPoint(1500, 800));
  EXPECT_FALSE(SoundModule::VoiceNoteIsEmpty(Sections(w), id));
  ASSERT_TRUE(t.GetSoundObject(id)) << "the anchor is drawn";
  EXPECT_EQ(rig_->voiceNotes.Notes().SoundAtXY(doc, 1500, 800), id);
  // -1 is the answer where no voice note lies under the point.
  EXPECT_EQ(rig_->voiceNotes.Notes().SoundAtXY(doc, 100, 100), -1);
  EXPECT_TRUE(w.IsDirty());
  // Selected, its icon is the framed one; let go, the plain one again.
  const bool large = rig_->pageView.Ports().State().anchorSize == 0;
  // Reads the picture anew at each call. If the property holds another type, it gives an empty
  // pointer instead of throwing.
  auto picture = [&] {
    Docuvant::AnnotationValue v;
    t.GetSoundObject(id)->GetProperty("Picture", v);
    const auto* p = std::get_if<Docuvant::PicturePtr>(&v);
    return p ? *p : Docuvant::PicturePtr{};
  };
  rig_->voiceNotes.Notes().SelectSound(doc, id, true);
  EXPECT_EQ(picture(), rig_->pageView.Ports().AnchorPicture("SoundSelected", large));
  rig_->voiceNotes.Notes().SelectSound(doc, id, false);
  EXPECT_EQ(picture(), rig_->pageView.Ports().AnchorPicture("Sound", large));

  // The window w, and the tables t that belong to it, are done with after this; the checks go on
  // with again, doc2 and t2.
  frmChildDoc& again = Reopen(w);
  const int16_t doc2 = again.DocTag();
  const app::AnnotationTables& t2 = again.Data()->Tables();
  ASSERT_EQ(t2.GetNumSounds(), 1);
  EXPECT_EQ(t2.GetSoundIdent(1), id);
  EXPECT_TRUE(t2.GetSoundObject(id));
  // The sound is unpacked from the document into a file of its own, which the test has to remove
  // once it has read the length.
  const std::string sound = SoundModule::UnpackSound(Sections(again), id);
  ASSERT_FALSE(sound.empty());
  EXPECT_EQ(zt::audio::ReadWav(sound).LengthMs(), 1000);
  std::filesystem::remove(sound);

  // Deleting asks, and the sound page goes with the note in the same save.
  {
    zt::forms::DialogScript script;
    // The answer 7 turns the deletion down and the sound stays; the answer 6 below carries it out.
    // Two messages in all show that the question was put both times.
    script.AnswerMessage(7);
    rig_->voiceNotes.Notes().DeleteVoiceNote(doc2, id);
    EXPECT_FALSE(SoundModule::VoiceNoteIsEmpty(Sections(again), id));
    script.AnswerMessage(6);
    rig_->voiceNotes.Notes().DeleteVoiceNote(doc2, id);
    EXPECT_EQ(script.Messages().size(), 2u);
  }
  EXPECT_TRUE(SoundModule::VoiceNoteIsEmpty(Sections(again), id));
  EXPECT_FALSE(t2.GetSoundObject(id));
  frmChildDoc& third = Reopen(again);
  EXPECT_FALSE(SoundModule::PageHasSounds(third.Data()->Tables()));
  // A document without a sound section and one whose section has no pages both count as having no
  // sounds left.
  EXPECT_EQ(third.Model()->SoundSection ? third.Model()->SoundSection->Pages()->Count() : 0, 0);
}

// Add Voice Note on a page image leaves the placing to the windows' notes:
// the next click on the page places it.
TEST_F(VoiceNotesWiring, AddVoiceNoteOnAPageWaitsForTheNextClick) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Listen to the reading."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  // No dialog is scripted here: the call must return with the placing still pending and no
  // recording begun.
  rig_->voiceNotes.Notes().AddVoiceNote(w.DocTag());
  EXPECT_EQ(rig_->notes.NotePlacementKind(), 4);
}

// Takes a bookmark from the selected word through the dialog, the save and the reopened file, then
// finds its icon by position and deletes it from the dialog.
TEST_F(VoiceNotesWiring, ABookmarkAtAWordShowsItsIconAndSurvivesTheSave) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Chapter one begins here."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  // Word 2, one word long. Words count from 1, so of "Chapter one begins here." this selects
  // "one", and the bookmark's position below is 2 as well.
  w.Ports().PageView().SetImageSelection(doc, 2, 1);
  {
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      auto* box = dynamic_cast<zt::forms::TextBox*>(form.FindControl("Bookmark"));
      auto* add = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("Add"));
      ASSERT_TRUE(box && add);
      EXPECT_EQ(box->Text(), "one");  // the selected word is offered
      box->SetText("Start");
      zt::forms::user::Press(*add);
    });
    rig_->voiceNotes.Notes().ShowBookmarks(doc);
    EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmBookmarks"});
  }
  auto marks = Bookmarks::DocumentBookmarks(*w.Model()->ZNDLFile());
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].description, "Start");
  EXPECT_EQ(marks[0].page, 1);
  EXPECT_EQ(marks[0].position, 2);
  int icons = 0;
  // The list can hold empty entries, so those that are set are counted and not the list's size.
  for (const auto& a : w.Data()->Tables().AnnList(app::AnnListKind::kBookmark)) icons += a ? 1 : 0;
  EXPECT_EQ(icons, 1);
  EXPECT_TRUE(w.IsDirty());

  frmChildDoc& again = Reopen(w);
  marks = Bookmarks::DocumentBookmarks(*again.Model()->ZNDLFile());
  ASSERT_EQ(marks.size(), 1u);
  // The icon's corner is found under the mouse; a click there opens the
  // dialog at the bookmark.
  int32_t l = 0, t = 0, r = 0, b = 0;
  // There is one icon, so the last position read is its own. Were none drawn, the corners would
  // stay 0 and the search at their middle should miss.
  for (const auto& a : again.Data()->Tables().AnnList(app::AnnListKind::kBookmark))
    if (a) a->GetImagePosition(l, t, r, b);
  EXPECT_EQ(rig_->voiceNotes.Notes().BookmarkAtXY(again.DocTag(), (l + r) / 2, (t + b) / 2), 1);
  zt::forms::DialogScript script;
  script.OnModal([](zt::forms::Form& form) {
    auto* list = dynamic_cast<zt::forms::ListBox*>(form.FindControl("BookmarkList"));
    auto* del = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("Delete"));
    ASSERT_TRUE(list && del);
    // The list counts rows from 0 while the bookmark was opened as number 1, so the first bookmark
    // is row 0. Delete acts on this row, which is why it must be selected already.
    EXPECT_EQ(list->ListIndex(), 0);
    zt::forms::user::Press(*del);
  });
  rig_->voiceNotes.Notes().OpenClickedBookmark(again.DocTag(), 1);
  EXPECT_TRUE(Bookmarks::DocumentBookmarks(*again.Model()->ZNDLFile()).empty());
}

// The order the Bookmarks dialog lists in is the user's own setting, kept
// in their preference file when they change it.
TEST_F(VoiceNotesWiring, TheBookmarksOrderChosenIsKeptInTheUsersSettings) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Chapter one."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  // Starts from the opposite order, so that choosing reading order is a real change and has to be
  // written.
  app::Settings.BookmarksAlphabetical = true;
  zt::forms::DialogScript script;
  script.OnModal([](zt::forms::Form& form) {
    auto* readingOrder = dynamic_cast<zt::forms::OptionButton*>(form.FindControl("Option2"));
    auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("OKButton"));
    ASSERT_TRUE(readingOrder && ok);
    EXPECT_FALSE(readingOrder->Value());
    zt::forms::user::Press(*readingOrder);
    zt::forms::user::Press(*ok);
  });
  rig_->voiceNotes.Notes().ShowBookmarks(w.DocTag());
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmBookmarks"});
  EXPECT_FALSE(app::Settings.BookmarksAlphabetical);
  // The default passed is true, so a missing entry would fail here: false can only come from the
  // file.
  EXPECT_FALSE(rig_->prefs.GetBoolFromPrefFile(varModule::SettingsKey("User"),
                                               "BookmarksAlphabetical", true));
}

// Checks the stops the reading asks for on a page, first with none, then with a bookmark at word 2
// and a voice note at word 4, and last with the note's sound taken away.
TEST_F(VoiceNotesWiring, ReadingStopsAtTheBookmarkAndTheVoiceNotesOfThePage) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"One two three four five six."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  Reading::ReadingAnnotations& reading = rig_->highlights.Highlights();
  // The two searches report nothing found differently: for bookmarks it is kNoStop or more, for
  // voice notes it is -1. A caller must not test both in the same way.
  EXPECT_GE(reading.NextBookmarkPosInImage(doc, 0), Reading::kNoStop);
  int16_t none = 0;
  EXPECT_EQ(reading.NextSoundPosInImage(doc, 0, none), -1);

  // A bookmark at word 2 and a recorded voice note at word 4.
  Bookmarks::AddBookmarkToFile(*w.Model()->ZNDLFile(), w.Model()->CurrentPage(), 2, "two");
  {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    // The vector counts from 0 and the stops from 1, so at(3) is the word "four" and its position
    // is 4. Clicking at its middle keeps clear of the neighbouring words.
    Reading::PageWord four = ocrglue::ReadingPageOf(w).words.at(3);
    rig_->voiceNotes.Notes().PlaceVoiceNote(doc, (four.left + four.right) / 2, (four.top + four.bottom) / 2);
  }
  const app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumSounds(), 1);
  EXPECT_EQ(t.GetSoundPosition(1), 4) << "placed at the word under the click";
  EXPECT_EQ(reading.NextBookmarkPosInImage(doc, 0), 2);
  int16_t index = 0;
  EXPECT_EQ(reading.NextSoundPosInImage(doc, 0, index), 4);
  EXPECT_EQ(reading.GetSoundIdent(doc, index), t.GetSoundIdent(1));
  // A recorded voice note is not an empty one to pause at.
  EXPECT_EQ(reading.NextEmptyNoteOrSoundPosInImage(doc, 0), -1);
  // Removes the recording but leaves the note and its anchor in the tables. The same note at word
  // 4 now counts as empty, so the search that gave -1 gives 4.
  SoundModule::DeleteSoundPage(Sections(w), t.GetSoundIdent(1));
  EXPECT_EQ(reading.NextEmptyNoteOrSoundPosInImage(doc, 0), 4);
  // Its sound gone, playing it for reading plays nothing and tells nothing.
  Reading::ReadingVoiceNotes& playing = rig_->voiceNotes.Notes();
  playing.PlaySoundWhileReading(doc, static_cast<int16_t>(t.GetSoundIdent(1)));
  playing.StopPlayingSoundWhileReading();
}

// In a text the anchor is a run of characters carrying a tag, found by searching for the tag, so
// it follows the words when text is put in before them. The plain text is first saved in the
// program's own format and reopened, which gives the document the file that bookmarks are kept in.
TEST_F(VoiceNotesWiring, InATextDocumentAnchorsAreTaggedRunsThatMoveWithTheText) {
  const std::string rtf = user_ + "/essay.rtf";
  zt::testing::WriteFile(rtf, "{\\rtf1\\ansi Rivers flow to the sea.}");
  frmChildDoc& plain = Open(rtf);
  const int16_t first = plain.DocTag();
  std::string own = user_ + "/essay.znd";
  ASSERT_EQ(fileModule::SaveFileAs(rig_->docs, first, own, true), fileModule::kSaved);
  fileModule::CloseDoc(rig_->docs, first);
  zt::forms::Runtime::DoEvents();
  frmChildDoc& w = Open(own);
  ASSERT_FALSE(w.IsDisplayingPicture());
  ASSERT_TRUE(w.Model()->ZNDLFile());
  const int16_t doc = w.DocTag();
  ATX45Lib::TextDocument& box = w.Text().TextBox1();
  // "Rivers " takes places 0 to 6, so "flow" starts at 7 and is 4 long.
  box.SetSelStart(7);
  box.SetSelLength(4);  // "flow"
  {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    rig_->voiceNotes.Notes().AddVoiceNote(doc);
  }
  ASSERT_EQ(w.Data()->Tables().GetNumSounds(), 1);
  const int32_t id = w.Data()->Tables().GetSoundIdent(1);
  // The note's number is written after the anchored words, so "flow" becomes "flow 1".
  EXPECT_NE(box.Text().find("flow 1"), std::string::npos) << box.Text();
  // The search starts from the caret and moves the selection to the run it finds. The selection is
  // therefore dropped and the caret put at 0 first, and SelStart afterwards tells where the anchor
  // stands.
  box.SetSelect(false);
  box.SetSelStart(0);
  ASSERT_GT(box.FindHTag(SoundModule::kSoundTag + id, 1), 0);
  EXPECT_EQ(box.SelStart(), 7);
  EXPECT_FALSE(SoundModule::VoiceNoteIsEmpty(Sections(w), id));

  // A bookmark on "sea"; then text typed before both anchors moves them.
  box.SetSelect(false);
  box.SetSelStart(static_cast<int32_t>(box.Text().find("sea")));
  box.SetSelLength(3);
  {
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      auto* text = dynamic_cast<zt::forms::TextBox*>(form.FindControl("Bookmark"));
      auto* add = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("Add"));
      ASSERT_TRUE(text && add);
      text->SetText("Sea");
      zt::forms::user::Press(*add);
    });
    rig_->voiceNotes.Notes().ShowBookmarks(doc);
  }
  auto marks = Bookmarks::DocumentBookmarks(*w.Model()->ZNDLFile());
  ASSERT_EQ(marks.size(), 1u);
  // -1 says that this bookmark has no word number: its place is the tagged run in the text.
  EXPECT_EQ(marks[0].position, -1);
  box.SetSelect(false);
  box.SetSelStart(0);
  // Four characters go in at the very start, so both anchors now stand 4 places further on. The
  // search below must still land on "sea".
  box.SetSelText("Big ");
  box.SetSelect(false);
  box.SetSelStart(0);
  ASSERT_GT(box.FindHTag(Bookmarks::kBookmarkTag + 1, 1), 0);
  EXPECT_EQ(box.Text().substr(static_cast<std::size_t>(box.SelStart()), 3), "sea");

  // Deleting the voice note leaves its text, untagged, without its number.
  {
    zt::forms::DialogScript script;
    script.AnswerMessage(6);
    // The tag and the number go but the word stays, as it was the writer's own text before the
    // note was attached.
    rig_->voiceNotes.Notes().DeleteVoiceNote(doc, id);
  }
  EXPECT_EQ(box.Text().find("flow 1"), std::string::npos) << box.Text();
  EXPECT_NE(box.Text().find("flow"), std::string::npos);
  box.SetSelect(false);
  box.SetSelStart(0);
  EXPECT_LE(box.FindHTag(SoundModule::kSoundTag + id, 1), 0);
  EXPECT_TRUE(SoundModule::VoiceNoteIsEmpty(Sections(w), id));
}

// With nothing selected, the voice note's words are written at the caret
// and they are its anchor.
TEST_F(VoiceNotesWiring, AVoiceNoteAtTheCaretOfATextAnchorsTheWordThereOrTheWordsItWrites) {
  const std::string rtf = user_ + "/caret.rtf";
  zt::testing::WriteFile(rtf, "{\\rtf1\\ansi Rivers flow.}");
  frmChildDoc& plain = Open(rtf);
  const int16_t first = plain.DocTag();
  std::string own = user_ + "/caret.znd";
  ASSERT_EQ(fileModule::SaveFileAs(rig_->docs, first, own, true), fileModule::kSaved);
  fileModule::CloseDoc(rig_->docs, first);
  zt::forms::Runtime::DoEvents();
  frmChildDoc& w = Open(own);
  ATX45Lib::TextDocument& box = w.Text().TextBox1();
  // Drops the selection before setting the caret, since selected text would be taken as the
  // anchor. The script lives for one call, so each note has its own recording dialog answered.
  const auto addAt = [&](int32_t caret) {
    box.SetSelect(false);
    box.SetSelStart(caret);
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    rig_->voiceNotes.Notes().AddVoiceNote(w.DocTag());
  };
  // Gives the text of the note's tagged run, or an empty string if its tag is not found. It relies
  // on the search leaving the run selected, and so it moves the caret.
  const auto anchorOf = [&](int32_t index) {
    box.SetSelect(false);
    box.SetSelStart(0);
    if (box.FindHTag(SoundModule::kSoundTag + w.Data()->Tables().GetSoundIdent(index), 1) <= 0) return std::string();
    return box.SelText();
  };
  // Inside a word: the word is the anchor, and stays whole.
  addAt(3);
  ASSERT_EQ(w.Data()->Tables().GetSoundIdent(1) > 0, true);
  EXPECT_EQ(w.Data()->Tables().GetSoundPosition(1), 0);
  EXPECT_EQ(anchorOf(1), "Rivers");
  // Past the last word: the note's words are written there.
  addAt(box.TextLength());
  ASSERT_EQ(w.Data()->Tables().GetNumSounds(), 2);
  EXPECT_EQ(anchorOf(2), SoundModule::kAttachedVoiceNote);
}

// A click in the gap just before a word anchors the voice note to that
// word, as a click on the word does.
TEST_F(VoiceNotesWiring, AVoiceNotePlacedBeforeAWordTakesThatWord) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/gap.png", {"One two three four."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  const std::vector<Reading::PageWord> words = ocrglue::ReadingPageOf(w).words;
  ASSERT_GE(words.size(), 3u);
  const Reading::PageWord& two = words[1];
  const Reading::PageWord& three = words[2];
  {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    // The point lies midway between the two words: were "two" to end at 400 and "three" to start
    // at 420, x would be 410, on neither word. The note must still get position 3, which is
    // words[2] counted from 1.
    rig_->voiceNotes.Notes().PlaceVoiceNote(doc, (two.right + three.left) / 2, (three.top + three.bottom) / 2);
  }
  const app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumSounds(), 1);
  EXPECT_EQ(t.GetSoundPosition(1), 3);
}

// Fill in the Blanks finds a blank's voice note through the voice notes:
// one with its recording stands as empty, a recorded one does not.
TEST_F(VoiceNotesWiring, TheHighlightsTakeAVoiceNoteWithoutItsRecordingAsEmpty) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/blank.png", {"One two three four."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  const Reading::PageWord three = ocrglue::ReadingPageOf(w).words.at(2);
  {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    rig_->voiceNotes.Notes().PlaceVoiceNote(doc, (three.left + three.right) / 2, (three.top + three.bottom) / 2);
  }
  const app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumSounds(), 1);
  ASSERT_GE(t.GetSoundPosition(1), 1);
  Highlight::DocumentHighlights& highlights = rig_->highlights.Highlights();
  // With its recording the note is passed over. Once the sound page is deleted, the note itself
  // still in place, the same search finds it.
  EXPECT_EQ(highlights.NextEmptyNoteOrSoundPosInImage(doc, 1), Highlight::kNone);
  SoundModule::DeleteSoundPage(Sections(w), t.GetSoundIdent(1));
  EXPECT_NE(highlights.NextEmptyNoteOrSoundPosInImage(doc, 1), Highlight::kNone);
}

TEST_F(VoiceNotesWiring, TheVoiceNotesInADrawnBoxAreDeletedWithTheirSounds) {
  const auto page = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Two notes here."});
  frmChildDoc& w = Open(page.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  // Each note needs its own script, as each opens the recording dialog. They get the identifiers 1
  // and 2 in the order they are placed.
  for (int32_t x : {1200, 1600}) {
    zt::forms::DialogScript script;
    script.OnModal(VoiceRecordASecond);
    rig_->voiceNotes.Notes().PlaceVoiceNote(doc, x, 800);
  }
  ASSERT_EQ(w.Data()->Tables().GetNumSounds(), 2);
  // The box runs from 1100 to 1400 across and 700 to 900 down, so the note at 1200, 800 is inside
  // and the one at 1600, 800 is not.
  rig_->windowState.rubberBandCorners = {1100, 700, 1400, 900};  // the first only
  zt::forms::DialogScript script;
  script.AnswerMessage(6);
  rig_->notes.DeleteMultipleNotes(doc);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("1 voice note"), std::string::npos) << script.Messages()[0].text;
  EXPECT_TRUE(SoundModule::VoiceNoteIsEmpty(Sections(w), 1));
  EXPECT_FALSE(SoundModule::VoiceNoteIsEmpty(Sections(w), 2));
  // Index 0 means not found, as the tables count from 1. The first note has lost both its entry
  // and its sound; the second keeps both.
  EXPECT_EQ(SoundModule::FindSoundIndex(w.Data()->Tables(), 1), 0);
  EXPECT_GT(SoundModule::FindSoundIndex(w.Data()->Tables(), 2), 0);
}

}  // namespace
}  // namespace program

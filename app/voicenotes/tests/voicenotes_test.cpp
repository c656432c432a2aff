// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/voicenotes.h"

#include <gtest/gtest.h>

#include "app/voicenotes/soundmodule.h"
#include "app/voicenotes/tests/fakevoicenoteports.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace {

using SoundModule::VoiceNotes;
using SoundModule::testing::FakeVoiceNotePorts;
using SoundModule::testing::UnusedRecorderPorts;

class VoiceNotesOnAPage : public ::testing::Test {
 protected:
  app::AnnotationTables& Tables() { return ports.document.data->Tables(); }
  FakeVoiceNotePorts ports;
  UnusedRecorderPorts recorder;
  VoiceNotes notes{ports, ports, ports.windows, recorder, ports.dialogs, ports, ports};
};

// A fill-in-the-blanks voice note sits beside the blank's corner, by the
// icon's size.
TEST_F(VoiceNotesOnAPage, ABlanksVoiceNoteSitsBesideItsCornerByTheIconSize) {
  struct Case {
    const char* what;
    int16_t anchorSize;
    int32_t dx;
  };
  const Case cases[] = {{"large icons", 0, 40}, {"small icons", 1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVoiceNotePorts p;
    VoiceNotes v{p, p, p.windows, recorder, p.dialogs, p, p};
    p.anchorSize = c.anchorSize;
    ASSERT_TRUE(v.AddFIBSoundAnnotation(1, 300, 400));
    app::AnnotationTables& t = p.document.data->Tables();
    ASSERT_EQ(t.GetNumSounds(), 1);
    EXPECT_EQ(t.GetSoundTopLeft(1), SoundModule::PackedCornerForPoint(300 + c.dx, 390));
    EXPECT_EQ(p.document.data->Fields.soundID, t.GetSoundIdent(1));
    ASSERT_EQ(p.document.anchors.size(), 1u) << "the new anchor is drawn";
    EXPECT_GT(p.document.dirty, 0);
  }
}

// A blank's voice note is read after the recognised word before the
// blank, so reading pauses there and Find Object finds it: the word the
// searches find at or after the point (half an anchor above the blank's
// corner) is not counted.
TEST_F(VoiceNotesOnAPage, ABlanksVoiceNoteIsReadAfterTheWordBeforeTheBlank) {
  struct Case {
    const char* what;
    int32_t regionWord, lineWord;  // 1-based words the searches find; 0 none
    bool lineWordBefore;           // the point lies before the line's word
    int32_t position;
  };
  const Case cases[] = {
      {"the region's search finds the word after the blank", 4, 0, false, 3},
      {"it finds the page's first word", 1, 0, false, 0},
      {"only the closest line's word, the blank after it", 0, 4, false, 4},
      {"only the closest line's word, the blank before it", 0, 4, true, 3},
      {"no word at all", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVoiceNotePorts p;
    VoiceNotes v{p, p, p.windows, recorder, p.dialogs, p, p};
    OCR::testing::FakeWordLayerPorts& host = p.pages.unbuilt.host;
    host.poolPage = OCR::testing::HandBuiltPage({{"Name of the river"}, {"The capital city"}});
    p.pages.unbuilt.layer.VirBuild(host.poolPage, 1, false, nullptr);
    const auto word = [&](int32_t n) {
      return n > 0 ? host.poolPage->GetWordN(n) : std::shared_ptr<zt::ocr::Word>();
    };
    int32_t askedY = 0;
    host.closestWord = [&](int32_t, int32_t y) {
      askedY = y;
      return OCR::ClosestWord{word(c.regionWord), true, c.regionWord > 0};
    };
    host.closestLineWord = [&](int32_t, int32_t) {
      return OCR::ClosestWord{word(c.lineWord), true, c.lineWordBefore};
    };
    ASSERT_TRUE(v.AddFIBSoundAnnotation(1, 300, 400));
    EXPECT_EQ(askedY, 390) << "half the anchor's 20 pixels above the point";
    EXPECT_EQ(p.document.data->Tables().GetSoundPosition(1), c.position);
  }
}

// One anchor a word: a blank whose word before it carries a footnote gets
// no voice note and is not counted.
TEST_F(VoiceNotesOnAPage, NoBlanksVoiceNoteAtTheWordOfAFootnote) {
  OCR::testing::FakeWordLayerPorts& host = ports.pages.unbuilt.host;
  host.poolPage = OCR::testing::HandBuiltPage({{"Name of the river"}});
  ports.pages.unbuilt.layer.VirBuild(host.poolPage, 1, false, nullptr);
  host.closestLineWord = [&](int32_t, int32_t) {
    return OCR::ClosestWord{host.poolPage->GetWordN(4), true, false};
  };
  ports.pages.footnoteAt = 4;
  EXPECT_FALSE(notes.AddFIBSoundAnnotation(1, 300, 400));
  EXPECT_EQ(Tables().GetNumSounds(), 0);
  ports.pages.footnoteAt = 2;
  EXPECT_TRUE(notes.AddFIBSoundAnnotation(1, 300, 400));
  EXPECT_EQ(Tables().GetSoundPosition(1), 4);
}

TEST_F(VoiceNotesOnAPage, NoSecondBlanksVoiceNoteNextToOneAndNoneWithoutAWindow) {
  ASSERT_TRUE(notes.AddFIBSoundAnnotation(1, 300, 400));
  ASSERT_EQ(ports.document.anchors.size(), 1u);
  // The anchor's bottom-left corner, where the next blank's corner is.
  const auto a = ports.document.anchors[0];
  // The point lies 5 to the right of the drawn icon's left edge and 15 below its top, near enough
  // for the second note to be refused before the table changes.
  EXPECT_FALSE(notes.AddFIBSoundAnnotation(1, a.x + 5, a.y + 20 - 5));
  EXPECT_EQ(Tables().GetNumSounds(), 1);
  // Document 2 is the case without a window: the call returns before it reaches a table.
  EXPECT_FALSE(notes.AddFIBSoundAnnotation(2, 300, 400));
}

// A voice note kept at a word takes its anchor from the word's corner,
// which is kept for the next drawing; every anchor stays inside the
// picture.
TEST_F(VoiceNotesOnAPage, AnchorsAreDrawnAtTheirWordsAndKeptInsideThePicture) {
  // The corners are in word order: word 1 is at 100, 200 and word 2 at 5, 5, close to the
  // picture's edge.
  ports.document.words = {{100, 200}, {5, 5}};
  ports.document.width = 600, ports.document.height = 800;
  int32_t highest = 0;
  const int32_t atWord = SoundModule::AddSoundToTable(Tables(), highest, 1);
  const int32_t atEdge = SoundModule::AddSoundToTable(Tables(), highest, 2);
  const int32_t atPoint = SoundModule::AddSoundToTable(Tables(), highest, 0);
  // Position 0 names no word to take a corner from, so this note needs a stored one. It lies 10
  // from the right and bottom edges of the 600 by 800 picture.
  Tables().SetSoundTopLeft(atPoint, SoundModule::PackedCornerForPoint(590, 790));

  notes.AnnotateSounds(1);

  struct Expect {
    int32_t index, wordLeft, wordTop;
  };
  // The table keeps the corner as worked out from the word, before it is moved inside the picture.
  for (const Expect& e : {Expect{atWord, 100, 200}, Expect{atEdge, 5, 5}})
    EXPECT_EQ(Tables().GetSoundTopLeft(e.index),
              SoundModule::PackedCornerForWord(e.wordLeft, e.wordTop, true));
  ASSERT_EQ(ports.document.anchors.size(), 3u);
  const int32_t packed[] = {Tables().GetSoundTopLeft(atWord), Tables().GetSoundTopLeft(atEdge),
                            Tables().GetSoundTopLeft(atPoint)};
  // Anchors are created in table order, so anchor i belongs to packed[i]. Only the drawn point is
  // moved inside the picture.
  for (std::size_t i = 0; i < 3; ++i) {
    int32_t left = 0, top = 0;
    SoundModule::AnchorPointInside(packed[i], 600, 800, left, top);
    EXPECT_EQ(ports.document.anchors[i].x, left);
    EXPECT_EQ(ports.document.anchors[i].y, top);
    EXPECT_FALSE(ports.document.anchors[i].bookmark);
  }
  // A point one pixel inside the first icon must lead back to the id of the note at word 1.
  EXPECT_EQ(notes.SoundAtXY(1, ports.document.anchors[0].x + 1, ports.document.anchors[0].y + 1),
            Tables().GetSoundIdent(atWord));
}

// The selected voice note stays marked when the page's anchors are drawn
// again; the others are drawn plain.
TEST_F(VoiceNotesOnAPage, TheSelectedVoiceNoteStaysMarkedWhenTheAnchorsAreRedrawn) {
  ports.document.words = {{100, 200}, {300, 200}};
  int32_t highest = 0;
  SoundModule::AddSoundToTable(Tables(), highest, 1);
  const int32_t second = SoundModule::AddSoundToTable(Tables(), highest, 2);
  notes.AnnotateSounds(1);
  const int32_t id = Tables().GetSoundIdent(second);
  notes.SelectSound(1, id, true);
  EXPECT_EQ(ports.pages.pictures, std::vector<std::string>{"SoundSelected"});
  ports.pages.pictures.clear();
  notes.AnnotateSounds(1);
  EXPECT_EQ(ports.pages.pictures, std::vector<std::string>{"SoundSelected"});
  notes.SelectSound(1, id, false);
  ports.pages.pictures.clear();
  notes.AnnotateSounds(1);
  EXPECT_TRUE(ports.pages.pictures.empty()) << "drawn plain";
}

TEST_F(VoiceNotesOnAPage, DeletingAsksUnlessTheUserTurnedTheQuestionOff) {
  struct Case {
    const char* what;
    bool warningDisabled;
    int16_t answer;
    bool asked, deleted;
  };
  const Case cases[] = {
      {"answered yes", false, 6, true, true},
      {"answered no", false, 7, true, false},
      {"question turned off", true, 7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVoiceNotePorts p;
    VoiceNotes v{p, p, p.windows, recorder, p.dialogs, p, p};
    p.warningDisabled = c.warningDisabled;
    p.answers = {c.answer};
    ASSERT_TRUE(v.AddFIBSoundAnnotation(1, 300, 400));
    const int32_t id = p.document.data->Tables().GetSoundIdent(1);
    v.SetSelected(id);
    v.DeleteVoiceNote(1, id);
    EXPECT_EQ(!p.asked.empty(), c.asked);
    EXPECT_EQ(v.GetSoundNumFromID(1, id) == -1, c.deleted);
    EXPECT_EQ(v.Selected() == -1, c.deleted);
  }
}

// After a voice note is placed the student goes on where the word
// selection is: placed at a word, the selection is drawn again; either
// way the window has the keyboard.
TEST_F(VoiceNotesOnAPage, APlacedVoiceNoteGivesBackTheSelectionAndTheKeyboard) {
  zt::forms::Runtime::Start();
  const struct {
    const char* what;
    int32_t hitPosition;
    std::vector<int16_t> drawn;
  } cases[] = {{"at word 3", 6, {1}}, {"off the words", -1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVoiceNotePorts p;
    VoiceNotes v{p, p, p.windows, recorder, p.dialogs, p, p};
    p.document.hit = {c.hitPosition, false};
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
      ASSERT_TRUE(ok) << form.Name();
      zt::forms::user::Press(*ok);
    });
    script.AnswerMessage(zt::forms::kAnswerYes);  // an empty voice note
    v.PlaceVoiceNote(1, 300, 400);
    ASSERT_EQ(p.document.data->Tables().GetNumSounds(), 1);
    EXPECT_EQ(static_cast<SoundModule::testing::FakeVoicePage&>(p.window.Page()).drawnSelections, c.drawn);
    EXPECT_EQ(p.document.focused, 1);
  }
}

TEST_F(VoiceNotesOnAPage, AddingOnAPageImageWaitsForTheClick) {
  notes.AddVoiceNote(1);
  EXPECT_EQ(ports.pages.placing, 1);
  EXPECT_EQ(Tables().GetNumSounds(), 0);
}

}  // namespace

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/tests/controlfixture.h"

namespace Docuvant::testing {
namespace {

// "The cat sat on the mat." one word after another on one line.
class Reading : public ControlTest {
 protected:
  // The words are numbered 1 to 6 in the order given. The one-to-one view lets later clicks use
  // the boxes' own coordinates: (42, 5) falls into (40, 2)-(48, 10), word 5.
  void SetUp() override {
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(80, 20).get());
    OneToOne();
    ctl->SetOCRRTF(TextLayer({{"The", {1, 2, 10, 10}},
                              {"cat", {12, 2, 20, 10}},
                              {"sat", {22, 2, 30, 10}},
                              {"on", {32, 2, 38, 10}},
                              {"the", {40, 2, 48, 10}},
                              {"mat.", {50, 2, 60, 10}}}));
  }
  // Gives -1 while the cursor is hidden. The starting value 0 is no valid position, so a getter
  // that wrote nothing would be noticed.
  int32_t Cursor() {
    int32_t c = 0;
    ctl->get_CursorPos(c);
    return c;
  }
};

// The cursor stands on word 3, yet Read begins with mark 1: only ReadFromCursor looks at the
// cursor.
TEST_F(Reading, HighlightMovesWordByWordAndTheCursorComesBack) {
  AttachVoice();
  ASSERT_EQ(ctl->put_CursorPos(3), S_OK);
  ASSERT_EQ(ctl->Read(), S_OK);
  ASSERT_EQ(script->Spoken().size(), 1u);
  EXPECT_EQ(script->Spoken()[0].find("\\Mrk=1\\"), 0u);
  std::vector<int32_t> highlights;
  while (StepSpeech()) {
    EXPECT_EQ(Cursor(), -1);  // hidden while the voice speaks
    // Several steps can pass with the same highlight, so only changes are recorded.
    if (highlights.empty() || highlights.back() != ctl->HighlightedWord())
      highlights.push_back(ctl->HighlightedWord());
  }
  // Started (nothing yet), words 1 to 6, the closing mark, the stop.
  EXPECT_EQ(highlights, (std::vector<int32_t>{-1, 1, 2, 3, 4, 5, 6, -1}));
  EXPECT_EQ(events->Count("SpeechStopped"), 1);
}

// The speech ends in steps after ShutUp. Once they have run, the highlight is gone and the cursor
// shows on word 3, with a single SpeechStopped event.
TEST_F(Reading, ShutUpLeavesTheCursorOnTheLastWordSpoken) {
  ReadUntilHighlight(3);
  ASSERT_EQ(ctl->ShutUp(), S_OK);
  while (StepSpeech()) {
  }
  EXPECT_EQ(ctl->HighlightedWord(), -1);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(events->Count("SpeechStopped"), 1);
}

TEST_F(Reading, AClickWhileReadingLeavesTheCursorOnTheClickedWord) {
  ReadUntilHighlight(2);
  // The click comes while word 2 is highlighted, so a cursor on 2 at the end would mean the spoken
  // word had overridden it.
  Click(42, 5);  // "the", word 5
  while (StepSpeech()) {
  }
  EXPECT_EQ(Cursor(), 5);
}

// With no mark reached there is no last word to return to, so the cursor stays at -1.
TEST_F(Reading, SpeechStoppedBeforeItsFirstMarkLeavesTheCursorHidden) {
  AttachVoice();
  ctl->Read();
  StepSpeech();  // started
  ctl->ShutUp();
  while (StepSpeech()) {
  }
  EXPECT_EQ(Cursor(), -1);
}

TEST_F(Reading, ReadingFromTheCursorStartsAtItsOwnMark) {
  // Twelve words and more: the mark of word 12 is not the start of 120's.
  std::vector<WordBox> many;
  for (int i = 1; i <= 125; ++i) many.push_back({"w" + std::to_string(i), {i, 0, i + 1, 1}});
  ctl->SetOCRRTF(TextLayer(many));
  AttachVoice();
  ctl->put_CursorPos(12);
  ASSERT_EQ(ctl->ReadFromCursor(), S_OK);
  // The closing backslash belongs to the search text: without it "\Mrk=12" would also match the
  // start of mark 120.
  EXPECT_EQ(script->Spoken().back().find("\\Mrk=12\\"), 0u);
  // The first speech is stopped and its steps are run to the end before the second one begins.
  ctl->ShutUp();
  while (StepSpeech()) {
  }
  ctl->put_CursorPos(120);
  ctl->ReadFromCursor();
  EXPECT_EQ(script->Spoken().back().find("\\Mrk=120\\"), 0u);
}

TEST_F(Reading, WithoutAVoiceOrWithAWordOutsideTheLayerItFails) {
  EXPECT_EQ(ctl->Read(), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Reading voice not set.");
  EXPECT_EQ(ctl->ReadFromCursor(), DISP_E_EXCEPTION);
  EXPECT_EQ(ctl->ShutUp(), S_OK);
  EXPECT_EQ(ctl->SetReadingReferee(nullptr), S_OK);
  // The layer has six words, so 7 is refused, as is 0. The value -1 is accepted and hides the
  // cursor. A refused value leaves the old position, here 2, in place.
  EXPECT_EQ(ctl->put_CursorPos(7), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Cursor position is out of range.");
  EXPECT_EQ(ctl->put_CursorPos(-1), S_OK);
  ctl->put_CursorPos(2);
  EXPECT_EQ(ctl->put_CursorPos(0), DISP_E_EXCEPTION);
  EXPECT_EQ(Cursor(), 2);
}

}  // namespace
}  // namespace Docuvant::testing

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/frmbubblehelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/frameface/tests/nullvoice.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace {

using namespace TeacherNotes;

struct FakeSpeech : app::testing::NullVoice {
  std::vector<std::string> spoken;
  int stops = 0;
  bool Speak(const std::string& text, app::Speaker) override {
    spoken.push_back(text);
    return true;
  }
  void ShutUpAll() override { ++stops; }
  std::string GetSpelledText(const std::string& word) override {
    std::string s;
    for (char c : word) {
      if (!s.empty()) s += ' ';
      if (c == '\'')
        s += "single quotation mark ";
      else
        s += c;
    }
    return s;
  }
};

class BubbleHelpTest : public ::testing::Test {
 protected:
  // Shows text at an anchor in the middle of the screen and runs action
  // inside; returns what the showing returned.
  template <class Action>
  bool Show(const std::string& text, Action action, int32_t x = 6000, int32_t y = 6000) {
    script.OnModal([&](zt::forms::Form&) { action(f); });
    return f.showBubbleHelp(text, x, y, x + 200, y + 200);
  }
  std::string Note(const TeacherNote& n, std::vector<std::string> options = {}, std::vector<std::string> rhs = {}) {
    TeacherNoteText writer;
    for (std::size_t i = 0; i < options.size(); ++i) writer.setOptionCaption(static_cast<int>(i), options[i]);
    for (std::size_t i = 0; i < rhs.size(); ++i) writer.setMatchRHSCaption(static_cast<int>(i), rhs[i]);
    return writer.encodeNote(n);
  }
  TeacherNoteText codec;
  FakeSpeech speech;
  frmBubbleHelp f{codec, speech};
  zt::forms::DialogScript script;
};

TEST_F(BubbleHelpTest, TheSpokenTextMarksEveryWordAndEveryPart) {
  TeacherNoteText table;
  table.setOptionCaption(0, "Moon");
  table.setOptionCaption(1, "&Sun");
  TeacherNote n{kBalloon, kSmall, kOpenAfterUnit, kReadOnOpen, kSingleChoice, 2, "Sun", "Which is a star?", ""};
  EXPECT_EQ(BubbleSpeechText(n, table, "", speech),
            "Sun.  \\mrk=1776\\ Which \\mrk=6\\ is \\mrk=9\\ a \\mrk=11\\ star? \\mrk=1776\\  Moon.  "
            "\\mrk=1776\\  Sun. ");
  // A spelled keyword: the word, its letters with a final mark, the word again.
  TeacherNote spelled{kBalloon, kSmall, 0, kReadOnOpen | kSpellKeyword, kNoQuestion, 0, "it's", "", ""};
  int32_t skip = 0;
  const std::string text = BubbleSpeechText(spelled, table, "", speech, &skip);
  EXPECT_EQ(text.rfind("it's, \\mrk=1\\ i", 0), 0u) << text;
  EXPECT_NE(text.find("apostrophe"), std::string::npos);
  EXPECT_EQ(text.find("quotation"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), " it's. ");
  TeacherNote question{kBalloon, kSmall, 0, kReadOnOpen | kSpellKeyword, kOneLine, 0, "Why?", "", ""};
  EXPECT_EQ(BubbleSpeechText(question, table, "Because", speech).rfind("Why? \\mrk=1\\ ", 0), 0u);
}

TEST_F(BubbleHelpTest, ReadingLightsEachWordOfEachPart) {
  const std::string text = Note({kBalloon, kSmall, kOpenAfterUnit, kReadOnOpen, kSingleChoice, 2, "Sun",
                                 "Which is a star?", ""},
                                {"Moon", "Sun"});
  EXPECT_FALSE(Show(text, [&](frmBubbleHelp& b) {
    b.speakBubble();
    ASSERT_EQ(speech.spoken.size(), 1u);
    EXPECT_TRUE(b.Speaking());
    ATX45Lib::ATX45* main = &b.mainHelp;
    struct Step {
      int32_t mark;
      ATX45Lib::ATX45* box;
      int32_t start, length;
    };
    const int32_t help = b.mainHelp.TextLength() - 16;
    EXPECT_EQ(b.WordBox(), main);
    EXPECT_EQ(b.WordStart(), 0);
    EXPECT_EQ(b.WordLength(), 3);
    const Step steps[] = {{kPartMark, main, help, 5}, {6, main, help + 6, 2},
                          {9, main, help + 9, 1},     {11, main, help + 11, 5},
                          {kPartMark, b.optionCaption[0], 0, 4}, {kPartMark, b.optionCaption[1], 0, 3}};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.mark);
      b.bubbleHelpBookmark(s.mark);
      EXPECT_EQ(b.WordBox(), s.box);
      EXPECT_EQ(b.WordStart(), s.start);
      EXPECT_EQ(b.WordLength(), s.length);
    }
    b.bubbleHelpSpeechStopped();
    EXPECT_FALSE(b.Speaking());
    EXPECT_EQ(b.WordBox(), nullptr);
    // Counted as a modal dialog: the program's keys stay with the bubble.
    EXPECT_EQ(app::ModalDialogDepth(), 1);
    zt::forms::user::Press(b.CancelButton);
  }));
}

TEST_F(BubbleHelpTest, SizeAndPlaceFollowTheNote) {
  struct Case {
    TeacherNote note;
    int32_t width;
  };
  const std::string kw29(29, 'k'), help49(49, 'h'), help50(50, 'h'), help39(39, 'h'), help40(40, 'h');
  const Case cases[] = {
      {{kBalloon, kLarge, 4, 1, kOneLine, 0, "", "Name it", ""}, 6055},
      {{kBalloon, kSmall, 4, 1, kOneLine, 0, "", "Name it", ""}, 5055},
      {{kBalloon, kSmall, 4, 1, kNoQuestion, 0, kw29, help49, ""}, 2500},
      {{kBalloon, kSmall, 4, 1, kNoQuestion, 0, kw29, help50, ""}, 5055},
      {{kCloud, kSmall, 4, 1, kSingleChoice, 2, "", help39, ""}, 3370},
      {{kCloud, kSmall, 4, 1, kSingleChoice, 2, "", help40, ""}, 5055},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Show(Note(c.note, {"a", "b"}), [&](frmBubbleHelp& b) {
      EXPECT_EQ(b.ContentWidth(), c.width);
      EXPECT_EQ(b.RowStep(), c.note.bubbleFontSize == kLarge ? 435 : 345);
      EXPECT_FALSE(b.BubbleShape().parts.empty());
      zt::forms::user::Press(b.CancelButton);
    });
  }
  // Near the top the bubble stands below its anchor; it never leaves the
  // screen to the right.
  const std::string text = Note({kBalloon, kSmall, 4, 1, kNoQuestion, 0, "", "Look", ""});
  Show(text, [&](frmBubbleHelp& b) {
    // Window places are whole pixels.
    EXPECT_NEAR(b.Top(), 300, 15);
    EXPECT_NEAR(b.Left(), 6200, 15);
    zt::forms::user::Press(b.CancelButton);
  }, 6000, 100);
  const int32_t right = zt::forms::Runtime::ScreenWidthTwips() - 300;
  Show(text, [&](frmBubbleHelp& b) {
    EXPECT_NEAR(b.Left(), right - b.Width(), 15);
    EXPECT_NEAR(b.Top(), 6000 - b.Height(), 15);
    zt::forms::user::Press(b.CancelButton);
  }, right, 6000);
  // An anchor off the screen still gets its bubble inside the work area.
  int32_t areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
  zt::forms::Runtime::WorkArea(areaLeft, areaTop, areaRight, areaBottom);
  for (const auto& [x, y] : {std::pair{areaRight + 9000, areaBottom + 9000}, std::pair{-9000, -9000}}) {
    Show(text, [&](frmBubbleHelp& b) {
      EXPECT_GE(b.Left(), areaLeft - 15);
      EXPECT_GE(b.Top(), areaTop - 15);
      EXPECT_LE(b.Left() + b.Width(), areaRight + 15);
      EXPECT_LE(b.Top() + b.Height(), areaBottom + 15);
      zt::forms::user::Press(b.CancelButton);
    }, x, y);
  }
  EXPECT_FALSE(f.showBubbleHelp("Just a footnote", 0, 0, 0, 0));
  EXPECT_EQ(script.PendingModalActions(), 0);
}

// The keyword is a centred line of its own, an empty line under it, then
// the help text left-aligned.
TEST_F(BubbleHelpTest, TheKeywordIsACentredLineAboveTheHelpText) {
  struct Case {
    std::string keyword, help;
    std::vector<int32_t> alignments;  // per paragraph: 0 left, 2 centred
  };
  const Case cases[] = {
      {"weather", "Is the weather nice?", {2, 2, 0}},
      {"weather", "", {2}},
      {"", "Is the weather nice?", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword + "|" + c.help);
    Show(Note({kBalloon, kSmall, kOpenAfterUnit, 0, kNoQuestion, 0, c.keyword, c.help, ""}), [&](frmBubbleHelp& b) {
      ATX45Lib::ATX45& m = b.mainHelp;
      std::vector<int32_t> alignments;
      for (int32_t p = 0;; ++p) {
        m.SetCurPar(p);
        if (m.CurPar() != p) break;
        alignments.push_back(m.Alignment());
      }
      EXPECT_EQ(alignments, c.alignments);
      zt::forms::user::Press(b.CancelButton);
    });
  }
}

// Only a match question's left captions stand right-aligned; every other
// caption is left-aligned, whatever the note shown before it.
TEST_F(BubbleHelpTest, OnlyLeftMatchCaptionsStandRightAligned) {
  struct Case {
    TeacherNote note;
    std::vector<int32_t> alignments;  // per caption shown: 0 left, 1 right
  };
  const Case cases[] = {
      {{kBalloon, kSmall, 4, 0, kMatch, 2, "", "Match", "0,1,"}, {1, 1, 0, 0}},
      {{kBalloon, kSmall, 4, 0, kSingleChoice, 2, "", "Pick", ""}, {0, 0}},
      {{kBalloon, kSmall, 4, 0, kMatch, 2, "", "Match", ""}, {1, 1, 0, 0}},
      {{kBalloon, kSmall, 4, 0, kMatch, 1, "", "Match", ""}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note.questFlag * 10 + c.note.numOpts);
    Show(Note(c.note, {"cat", "dog"}, {"bark", "meow"}), [&](frmBubbleHelp& b) {
      std::vector<int32_t> alignments;
      for (std::size_t i = 0; i < c.alignments.size(); ++i) alignments.push_back(b.optionCaption[i]->Alignment());
      EXPECT_EQ(alignments, c.alignments);
      zt::forms::user::Press(b.CancelButton);
    });
  }
}

TEST_F(BubbleHelpTest, OkWritesTheAnswerAndCancelKeepsTheNote) {
  const std::string single =
      Note({kBalloon, kSmall, 4, 1, kSingleChoice, 3, "", "Pick", "1,"}, {"&Red", "&Green", "&Blue"});
  EXPECT_TRUE(Show(single, [](frmBubbleHelp& b) {
    EXPECT_TRUE(b.OptAnswer[1]->Value());  // the stored answer is shown
    b.OptAnswer[2]->SetValue(true);
    // The focused option's caption is framed.
    b.OptAnswer[2]->GotFocus();
    EXPECT_TRUE(b.focusRect.Visible());
    EXPECT_NEAR(b.focusRect.Top(), b.optionCaption[2]->Top() - 15, 15);
    EXPECT_NEAR(b.focusRect.Width(), b.optionCaption[2]->Width() + 30, 15);
    b.OptAnswer[2]->LostFocus();
    EXPECT_FALSE(b.focusRect.Visible());
    zt::forms::user::Press(b.OKButton);
  }));
  EXPECT_EQ(f.NewNoteText(), Note({kBalloon, kSmall, 4, 1, kSingleChoice, 3, "", "Pick", "2,"},
                                  {"&Red", "&Green", "&Blue"}));
  const std::string boxes = Note({kBalloon, kSmall, 4, 1, kCheckBoxes, 3, "", "Pick", ""}, {"a", "b", "c"});
  EXPECT_TRUE(Show(boxes, [](frmBubbleHelp& b) {
    EXPECT_EQ(b.AnswerText(), "");
    b.CheckAnswer[0]->SetValue(1);
    b.CheckAnswer[2]->SetValue(1);
    EXPECT_EQ(b.AnswerText(), "0,2,");
    zt::forms::user::Press(b.OKButton);
  }));
  const std::string typed = Note({kBalloon, kSmall, 4, 1, kOneLine, 0, "", "Capital?", "Rome"});
  EXPECT_FALSE(Show(typed, [](frmBubbleHelp& b) {
    EXPECT_EQ(b.TextAnswer.Text(), "Rome");
    b.TextAnswer.SetText("Paris");
    int key = 27;
    b.OnKeyDown(key, 0);  // Escape: closed unanswered
  }));
}

TEST_F(BubbleHelpTest, MatchRowsJoinByKeysAndClicks) {
  const std::string text = Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "2,-1,0,"},
                                {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"});
  EXPECT_TRUE(Show(text, [](frmBubbleHelp& b) {
    EXPECT_EQ(b.RowTarget(0), 2);
    EXPECT_EQ(b.RowTarget(1), -1);
    EXPECT_EQ(b.AnswerText(), "2,-1,0,");
    b.SelectRow(1);
    EXPECT_TRUE(b.GenericKeyDown(39, 0));  // Right: the item of the row's own number
    EXPECT_EQ(b.RowTarget(1), 1);
    EXPECT_TRUE(b.GenericKeyDown(38, 0));  // Up
    EXPECT_EQ(b.RowTarget(1), 0);
    EXPECT_TRUE(b.GenericKeyDown(38, 0));  // Up from the first: the last
    EXPECT_EQ(b.RowTarget(1), 2);
    EXPECT_TRUE(b.GenericKeyDown(40, 0));  // Down from the last: the first
    EXPECT_EQ(b.RowTarget(1), 0);
    EXPECT_TRUE(b.GenericKeyDown(37, 0));  // Left lets go
    EXPECT_EQ(b.RowTarget(1), -1);
    // Alt and a letter: a left caption selects its row, then a right one joins.
    EXPECT_TRUE(b.GenericKeyDown('C', 4));
    EXPECT_EQ(b.SelectedRow(), 0);
    b.GenericKeyDown('E', 4);
    EXPECT_EQ(b.RowTarget(0), 2);
    b.ClickItem(2);  // the item it is joined to: unjoined
    EXPECT_EQ(b.RowTarget(0), -1);
    b.ClickItem(1);
    EXPECT_EQ(b.RowTarget(0), 1);
    zt::forms::user::Press(b.OKButton);
  }));
  EXPECT_EQ(f.NewNoteText(), Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "1,-1,0,"},
                                  {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"}));
}

// Each caption of a match shows its whole text: the caret at its end is in
// sight without the box scrolling sideways (the left captions are
// right-aligned up to their wrap width).
TEST_F(BubbleHelpTest, MatchCaptionsShowTheirLastLetter) {
  const std::string text = Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "-1,-1,-1,"},
                                {"cat", "dog", "a longer caption"}, {"bark", "moo", "meow"});
  Show(text, [](frmBubbleHelp& b) {
    for (int i = 0; i < 6; ++i) {
      ATX45Lib::ATX45& caption = *b.optionCaption[static_cast<std::size_t>(i)];
      SCOPED_TRACE(caption.Text());
      caption.SetScrollHorz(0);
      caption.SetSelStart(caption.TextLength());
      EXPECT_EQ(caption.ScrollHorz(), 0);
      caption.SetSelStart(0);
    }
    zt::forms::user::Press(b.CancelButton);
  });
}

// The colour most of a box's pixels show: its background.
zt::gdi::Colour BackgroundShown(const ATX45Lib::ATX45& box) {
  const zt::gdi::Bitmap shown = box.Paint();
  std::map<zt::gdi::Colour, int> count;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) ++count[shown.Pixel(x, y)];
  return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The note text and every caption box show the bubble's own colour.
TEST_F(BubbleHelpTest, CaptionsKeepTheBubblesColour) {
  struct Case {
    int16_t shape, question;
    zt::gdi::Colour colour;
  };
  const Case cases[] = {
      {kBalloon, kMatch, 0xE1FFFF},
      {kBalloon, kSingleChoice, 0xE1FFFF},
      {kCloud, kMatch, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape * 10 + c.question);
    const std::string text =
        Note({c.shape, kSmall, 4, 1, c.question, 2, "", "Join", ""}, {"cat", "dog"}, {"bark", "moo"});
    Show(text, [&](frmBubbleHelp& b) {
      EXPECT_EQ(BackgroundShown(b.mainHelp), c.colour);
      for (int i = 0; i < (c.question == kMatch ? 4 : 2); ++i) {
        ATX45Lib::ATX45& caption = *b.optionCaption[static_cast<std::size_t>(i)];
        SCOPED_TRACE(caption.Text());
        EXPECT_EQ(BackgroundShown(caption), c.colour);
      }
      zt::forms::user::Press(b.CancelButton);
    });
  }
}

// The student drags a line's end from one right-hand caption to another,
// and drops another line away from every caption.
TEST_F(BubbleHelpTest, MatchLinesFollowTheMouse) {
  const std::string text = Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "2,-1,0,"},
                                {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"});
  EXPECT_TRUE(Show(text, [](frmBubbleHelp& b) {
    auto endAt = [&](int item, int32_t& x, int32_t& y) {
      const ATX45Lib::ATX45& c = *b.optionCaption[3 + item];
      x = c.Left() - 60;
      y = c.Top() + c.Height() / 2;
    };
    int32_t x = 0, y = 0, toX = 0, toY = 0;
    endAt(2, x, y);  // row 0's line ends at item 2
    const ATX45Lib::ATX45& moo = *b.optionCaption[3 + 1];
    toX = moo.Left() + 30;
    toY = moo.Top() + moo.Height() / 2;
    zt::forms::user::Drag(b.choiceFrame, x, y, toX, toY);
    EXPECT_EQ(b.RowTarget(0), 1);
    EXPECT_EQ(b.SelectedRow(), -1);
    EXPECT_EQ(b.TargetItem(), -1);
    // Row 2's line, dropped in the gap between the columns, lets go.
    endAt(0, x, y);
    const ATX45Lib::ATX45& left = *b.optionCaption[0];
    zt::forms::user::Drag(b.choiceFrame, x, y, left.Left() + left.Width() + 60, y);
    EXPECT_EQ(b.RowTarget(2), -1);
    EXPECT_EQ(b.choiceFrame.GetMousePointer(), zt::forms::MousePointer::Default);
    zt::forms::user::Press(b.OKButton);
  }));
  EXPECT_EQ(f.NewNoteText(), Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "1,-1,-1,"},
                                  {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"}));
}

// In the note text the arrows jump to the answers: back to the last, on to
// the first.
TEST_F(BubbleHelpTest, ArrowsInTheNoteTextGoToTheAnswers) {
  const std::string single =
      Note({kBalloon, kSmall, 4, 1, kSingleChoice, 3, "", "Pick", ""}, {"&Red", "&Green", "&Blue"});
  Show(single, [](frmBubbleHelp& b) {
    zt::forms::user::Focus(b.mainHelp);
    zt::forms::user::PressKey(b, 40);  // Down
    EXPECT_TRUE(b.OptAnswer[0]->HasFocus());
    zt::forms::user::Focus(b.mainHelp);
    zt::forms::user::PressKey(b, 37);  // Left
    EXPECT_TRUE(b.OptAnswer[2]->HasFocus());
    zt::forms::user::Press(b.CancelButton);
  });
}

// The bubble shown a second time on the test display does not get the
// keyboard focus back: this showing has a test of its own.
TEST_F(BubbleHelpTest, ArrowsInTheNoteTextGoToTheAnswerBox) {
  const std::string typed = Note({kBalloon, kSmall, 4, 1, kOneLine, 0, "", "Capital?", "Rome"});
  Show(typed, [](frmBubbleHelp& b) {
    zt::forms::user::Focus(b.mainHelp);
    zt::forms::user::PressKey(b, 39);  // Right
    EXPECT_TRUE(b.TextAnswer.HasFocus());
    EXPECT_EQ(b.TextAnswer.SelStart(), 4);
    zt::forms::user::Press(b.CancelButton);
  });
}

// Keys typed in an answer control reach the bubble: the arrows and Alt
// with an accelerator join a match row where the focus is in its caption,
// and Escape in the answer box, on an option button or on a check box
// closes the bubble unanswered.
TEST_F(BubbleHelpTest, KeysInTheAnswerControlsReachTheBubble) {
  const std::string match = Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "2,-1,0,"},
                                 {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"});
  EXPECT_TRUE(Show(match, [](frmBubbleHelp& b) {
    zt::forms::user::Focus(*b.optionCaption[1]);
    ASSERT_EQ(b.SelectedRow(), 1);
    zt::forms::user::PressKey(b, 39);  // Right, in the row's caption
    EXPECT_EQ(b.RowTarget(1), 1);
    zt::forms::user::PressKey(b, 40);  // Down
    EXPECT_EQ(b.RowTarget(1), 2);
    zt::forms::user::PressKey(b, 'B', 4);  // Alt+B: "bark"
    EXPECT_EQ(b.RowTarget(1), 0);
    // From the OK button Alt+D takes the focus to "dog" and its row.
    zt::forms::user::Focus(b.OKButton);
    ASSERT_EQ(b.SelectedRow(), -1);
    zt::forms::user::PressKey(b, 'D', 4);
    EXPECT_EQ(b.SelectedRow(), 1);
    EXPECT_TRUE(b.optionCaption[1]->HasFocus());
    zt::forms::user::Press(b.OKButton);
  }));
  EXPECT_EQ(f.NewNoteText(), Note({kBalloon, kSmall, 4, 1, kMatch, 3, "", "Join", "2,0,0,"},
                                  {"&cat", "&dog", "&cow"}, {"&bark", "&moo", "m&eow"}));
  const std::string typed = Note({kBalloon, kSmall, 4, 1, kOneLine, 0, "", "Capital?", "Rome"});
  EXPECT_FALSE(Show(typed, [](frmBubbleHelp& b) {
    zt::forms::user::Focus(b.TextAnswer);
    zt::forms::user::TypeAtFocus("x");
    zt::forms::user::PressKey(b, 27);  // Escape, in the answer box
    EXPECT_FALSE(b.Visible());
    if (b.Visible()) zt::forms::user::Press(b.CancelButton);
  }));
  const std::vector<std::string> options{"&Red", "&Green", "&Blue"};
  for (const bool boxes : {false, true}) {
    SCOPED_TRACE(boxes ? "check box" : "option button");
    const std::string pick =
        Note({kBalloon, kSmall, 4, 1, boxes ? kCheckBoxes : kSingleChoice, 3, "", "Pick", ""}, options);
    EXPECT_FALSE(Show(pick, [boxes](frmBubbleHelp& b) {
      zt::forms::Control& answer = boxes ? static_cast<zt::forms::Control&>(*b.CheckAnswer[1])
                                         : static_cast<zt::forms::Control&>(*b.OptAnswer[1]);
      zt::forms::user::Focus(answer);
      zt::forms::user::PressKey(b, 27);
      EXPECT_FALSE(b.Visible());
      if (b.Visible()) zt::forms::user::Press(b.CancelButton);
    }));
  }
}

}  // namespace

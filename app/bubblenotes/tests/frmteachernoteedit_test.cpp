// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/frmteachernoteedit.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/application.h"
#include "app/modes/featurelocks.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace {

using namespace TeacherNotes;

class TeacherNoteEditTest : public ::testing::Test {
 protected:
  void TearDown() override { app::FeatureLocks = app::FeatureLockFlags{}; }
  // Opens the editor on text, runs the action inside it, and gives back
  // whether it returned true.
  template <class Action>
  bool Edit(std::string& text, Action action) {
    script.OnModal([&](zt::forms::Form&) { action(f); });
    return f.editTeacherNote(text);
  }
  TeacherNoteText codec;
  SystemBeep beep;
  frmTeacherNoteEdit f{codec, beep};
  zt::forms::DialogScript script;
};

TEST_F(TeacherNoteEditTest, ANewNoteOpensWithTheDefaultsAndIsStoredAsIs) {
  std::string text;
  EXPECT_TRUE(Edit(text, [](frmTeacherNoteEdit& e) {
    EXPECT_EQ(e.Caption(), "Bubble Notes");
    EXPECT_EQ(e.ComboShape.Text(), "Balloon");
    EXPECT_EQ(e.ComboSize.Text(), "Small");
    EXPECT_EQ(e.CheckOpenWhenReading.Value(), 1);
    EXPECT_TRUE(e.OptionOpen[2]->Value());
    EXPECT_EQ(e.CheckReadOnOpen.Value(), 1);
    EXPECT_EQ(e.CheckSpellKeyword.Value(), 0);
    EXPECT_TRUE(e.CheckSpellKeyword.Enabled());
    EXPECT_TRUE(e.optQuestionType[0]->Value());
    EXPECT_FALSE(e.cmdMore.Enabled());
    // Counted as a modal dialog: the program's keys stay with the editor.
    EXPECT_EQ(app::ModalDialogDepth(), 1);
    zt::forms::user::Press(e.OKButton);
  }));
  EXPECT_EQ(text, "29830,1,1,10,4,1,0,0,0,0,0;");

  app::FeatureLocks.BubbleEditEnabled = false;
  std::string kept = "29830,1,1,10,4,1,0,0,0,2,0;Hi";
  EXPECT_FALSE(f.editTeacherNote(kept));
  EXPECT_EQ(kept, "29830,1,1,10,4,1,0,0,0,2,0;Hi");
  EXPECT_EQ(script.PendingModalActions(), 0);
}

// Each of the three times to open is offered while "Open while reading"
// is ticked; a note that opens at its word keeps that choice.
TEST_F(TeacherNoteEditTest, EveryOpeningTimeIsOfferedWhileOpeningWhenReading) {
  std::string text = "29830,1,1,10,2,1,0,0,0,2,0;Hi";
  EXPECT_TRUE(Edit(text, [](frmTeacherNoteEdit& e) {
    EXPECT_TRUE(e.OptionOpen[1]->Value());
    for (auto* b : e.OptionOpen) EXPECT_TRUE(b->Enabled());
    zt::forms::user::Press(e.CheckOpenWhenReading);
    for (auto* b : e.OptionOpen) EXPECT_FALSE(b->Enabled());
    zt::forms::user::Press(e.CheckOpenWhenReading);
    for (auto* b : e.OptionOpen) EXPECT_TRUE(b->Enabled());
    zt::forms::user::Press(e.OKButton);
  }));
  EXPECT_EQ(text, "29830,1,1,10,2,1,0,0,0,2,0;Hi");
}

TEST_F(TeacherNoteEditTest, QuestionsOpenAsTheirKindAndCancelKeepsTheText) {
  struct Case {
    std::string text;
    int question;  // 0 none, 1 true or false, 2 multiple choice, 3 text
    const char* stored;
  };
  const Case cases[] = {
      // "&True" and "&False" make a True or False question whatever the count says.
      {"29830,1,1,10,4,1,1,3,5,6,5,0,0,2;&True&FalseMaybe1,", 1, "29830,1,1,10,4,1,1,2,5,6,0,0,2;&True&False1,"},
      {"29830,1,1,10,4,1,1,2,4,5,0,0,0;TrueFalse", 2, "29830,1,1,10,4,1,1,2,4,5,0,0,0;TrueFalse"},
      // Open flags 3: before the unit, stored back as 1.
      {"29830,1,2,14,3,3,3,0,3,4,5;KeyTextParis", 3, "29830,1,2,14,1,3,3,0,3,4,5;KeyTextParis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_TRUE(Edit(text, [&](frmTeacherNoteEdit& e) {
      EXPECT_TRUE(e.optQuestionType[c.question]->Value());
      if (c.question == 1) {
        EXPECT_EQ(e.OptAnswer[0]->Caption(), "True");
        EXPECT_TRUE(e.OptAnswer[1]->Value());
      }
      zt::forms::user::Press(e.OKButton);
    }));
    EXPECT_EQ(text, c.stored);
  }
  std::string text = cases[2].text;
  EXPECT_FALSE(Edit(text, [](frmTeacherNoteEdit& e) {
    e.textMain.SetText("Changed");
    zt::forms::user::Press(e.CancelButton);
  }));
  EXPECT_EQ(text, cases[2].text);
}

TEST_F(TeacherNoteEditTest, MatchRowsAreJoinedByDraggingTheirLines) {
  // cat-meow is stored; the teacher joins dog to bark and adds a third row.
  std::string text = "29830,1,1,10,4,1,5,2,3,3,4,4,0,5,5;Pairscatdogbarkmeow1,-1,";
  EXPECT_TRUE(Edit(text, [](frmTeacherNoteEdit& e) {
    ASSERT_TRUE(e.optMultipleChoiceType[2]->Value());
    EXPECT_EQ(e.MatchJoin(0), 1);
    EXPECT_EQ(e.MatchJoin(1), -1);
    EXPECT_TRUE(e.matchRHS[1]->Visible());
    // Drag row 1's loose end (its rest end) onto "bark".
    const auto end = [&](int row) {
      return std::pair{e.optionCaption[0]->Left() + e.optionCaption[0]->Width() + 60 + 300,
                       e.optionCaption[row]->Top() + e.optionCaption[row]->Height() / 2};
    };
    const auto [x, y] = end(1);
    e.MouseDown(x, y);
    const zt::forms::TextBox& bark = *e.matchRHS[0];
    e.MouseMove(bark.Left() + 100, bark.Top() + 100);
    e.MouseUp(bark.Left() + 100, bark.Top() + 100);
    EXPECT_EQ(e.MatchJoin(1), 0);
    // Row 0 dragged away from every caption comes loose.
    e.MouseDown(e.matchRHS[1]->Left() - 60, e.matchRHS[1]->Top() + e.matchRHS[1]->Height() / 2);
    e.MouseMove(100, 100);
    e.MouseUp(100, 100);
    EXPECT_EQ(e.MatchJoin(0), -1);
    zt::forms::user::Press(e.cmdMore);
    EXPECT_EQ(e.OptionCount(), 3);
    e.optionCaption[2]->SetText("cow");
    e.matchRHS[2]->SetText("moo");
    zt::forms::user::Press(e.OKButton);
  }));
  EXPECT_EQ(text, "29830,1,1,10,4,1,5,3,3,3,3,4,4,3,0,5,8;Pairscatdogcowbarkmeowmoo-1,0,-1,");

  // Removing a right-hand caption lets go of every row joined to it.
  EXPECT_TRUE(Edit(text, [](frmTeacherNoteEdit& e) {
    zt::forms::user::Press(e.cmdMore);
    for (int i = 3; i < 8; ++i) zt::forms::user::Press(e.cmdMore);
    EXPECT_EQ(e.OptionCount(), 8);
    EXPECT_FALSE(e.cmdMore.Enabled());
    for (int i = 8; i > 1; --i) zt::forms::user::Press(e.cmdLess);
    EXPECT_EQ(e.MatchJoin(1), -1);
    EXPECT_FALSE(e.cmdLess.Enabled());
    zt::forms::user::Press(e.OKButton);
  }));
  EXPECT_EQ(text, "29830,1,1,10,4,1,5,1,3,4,0,5,3;Pairscatbark-1,");
}

// Each opening starts from the dialog as designed: a new note shows
// nothing of the match question edited before it.
TEST_F(TeacherNoteEditTest, ANewNoteShowsNothingOfTheNoteEditedBefore) {
  std::string match = "29830,1,1,10,4,1,5,2,3,3,4,4,0,5,5;Pairscatdogbarkmeow1,-1,";
  EXPECT_TRUE(Edit(match, [](frmTeacherNoteEdit& e) { zt::forms::user::Press(e.OKButton); }));
  std::string answer = "29830,1,1,10,4,1,4,0,0,3,7;WhyBecause";
  EXPECT_TRUE(Edit(answer, [](frmTeacherNoteEdit& e) { zt::forms::user::Press(e.OKButton); }));
  std::string text;
  EXPECT_TRUE(Edit(text, [](frmTeacherNoteEdit& e) {
    zt::forms::user::Press(*e.optQuestionType[2]);
    EXPECT_TRUE(e.optMultipleChoiceType[0]->Value());
    EXPECT_EQ(e.optionCaption[0]->Text(), "");
    zt::forms::user::Press(e.cmdMore);
    EXPECT_EQ(e.optionCaption[1]->Text(), "");
    zt::forms::user::Press(*e.optQuestionType[3]);
    EXPECT_TRUE(e.optTextSize[0]->Value());
    EXPECT_EQ(e.TextAnswer.Text(), "");
    zt::forms::user::Press(e.OKButton);
  }));
  EXPECT_EQ(text, "29830,1,1,10,4,1,3,0,0,0,0;");
}

}  // namespace

namespace {

// Preview shows the note at the Preview button: the form's top is its
// frame's, so the caption bar lies between it and the button.
TEST(TeacherNoteEditPreview, TheBubbleStandsAtThePreviewButton) {
  TeacherNotes::TeacherNoteText codec;
  SystemBeep beep;
  std::string shown;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  frmTeacherNoteEdit f{codec, beep, [&](const std::string& text, int32_t l, int32_t t, int32_t r, int32_t b) {
                         shown = text, x1 = l, y1 = t, x2 = r, y2 = b;
                       }};
  zt::forms::DialogScript script;
  script.OnModal([&](zt::forms::Form&) {
    zt::forms::user::Press(f.PreviewButton);
    const int32_t caption = zt::forms::MeasureFrame(f).caption * zt::forms::Runtime::TwipsPerPixelY();
    EXPECT_EQ(x1, f.Left() + f.PreviewButton.Left());
    EXPECT_EQ(y1, f.Top() + f.PreviewButton.Top() + caption);
    EXPECT_EQ(x2, x1 + f.PreviewButton.Width());
    EXPECT_EQ(y2, y1 + f.PreviewButton.Height());
    zt::forms::user::Press(f.CancelButton);
  });
  std::string text;
  f.editTeacherNote(text);
  EXPECT_EQ(shown, "29830,1,1,10,4,1,0,0,0,0,0;");
}

// A character typed into a full option caption is refused with a beep;
// Backspace still takes one off, and a shorter caption takes the key.
TEST(TeacherNoteEditKeys, AFullCaptionRefusesAKeyWithABeep) {
  TeacherNotes::TeacherNoteText codec;
  int beeps = 0;
  struct Counted : RefusalSound {
    explicit Counted(int& n) : n_(n) {}
    void Beep() override { ++n_; }
    int& n_;
  } counted{beeps};
  frmTeacherNoteEdit f{codec, counted};
  zt::forms::DialogScript script;
  script.OnModal([&](zt::forms::Form&) {
    zt::forms::user::Press(*f.optQuestionType[2]);  // Multiple Choice: the caption shows
    zt::forms::TextBox& caption = *f.optionCaption[0];
    caption.SetText(std::string(45, 'a'));
    zt::forms::user::Focus(caption);
    zt::forms::user::PressKey(f, 'B');
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(caption.Text(), std::string(45, 'a'));
    zt::forms::user::PressKey(f, 8);  // Backspace
    EXPECT_EQ(beeps, 1);
    caption.SetText("short");
    zt::forms::user::PressKey(f, 'B');
    EXPECT_EQ(beeps, 1);
    zt::forms::user::Press(f.CancelButton);
  });
  std::string text;
  f.editTeacherNote(text);
  EXPECT_EQ(script.PendingModalActions(), 0);
}

}  // namespace

// Zandrel Tessaly - GPL-3.0-or-later
// The prediction window: its size levels and placement rules, its rows,
// the words it shows, choosing, speaking, resizing and closing.
#include "app/prediction/frmwordprediction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/prediction/predictionwindows.h"
#include "app/prediction/tests/predictionfakes.h"
#include "app/prediction/windowrules.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/gdi/devicecontext.h"
#include "platform/testing/testroots.h"

namespace WPModule {
namespace {

using testing::FakeDocuments;
using testing::FakeFrame;

// Sizes are in twips and the 15 is twips per pixel. In each row the boxes begin 105, seven pixels,
// right of the button's width: 300 gives 405, 600 gives 705.
TEST(WindowRules, SizeLevelsFollowTheDesign) {
  const auto l = BuildSizeLevels(WindowDesign{}, 15);
  // A threshold is the upper end of its level's band, so level 1 runs from 2484 to 3312. The
  // widest level has no upper end and carries 0.
  struct Row {
    int threshold, buttonWidth, height, boxLeft, font;
    bool bold;
  } expected[] = {
      {2484, 300, 285, 405, 8, false}, {3312, 375, 360, 480, 10, false},
      {3864, 450, 420, 555, 12, true}, {4416, 525, 495, 630, 14, true},
      {0, 600, 570, 705, 18, true},
  };
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(l[k].threshold, expected[k].threshold) << k;
    EXPECT_EQ(l[k].buttonWidth, expected[k].buttonWidth) << k;
    EXPECT_EQ(l[k].buttonHeight, expected[k].height) << k;
    EXPECT_EQ(l[k].boxHeight, expected[k].height) << k;
    EXPECT_EQ(l[k].boxLeft, expected[k].boxLeft) << k;
    EXPECT_EQ(l[k].fontSize, expected[k].font) << k;
    EXPECT_EQ(l[k].bold, expected[k].bold) << k;
  }
  // -1 means that the level need not change: 3000 and 3300 both lie between 2484 and 3312. Going
  // to 3400 passes 3312 and gives level 2, and coming back gives level 1 again.
  struct Change {
    int32_t from, to;
    int level;
  } changes[] = {
      {2760, 4500, 4},                    // several thresholds at once: the band of the new width
      {4500, 2055, 0}, {3000, 3300, -1},  // within one band
      {3300, 3400, 2}, {3400, 3300, 1},
  };
  // The new width is passed before the old one, the reverse of the order in the table.
  for (const auto& c : changes)
    EXPECT_EQ(LevelForWidth(l, c.to, c.from), c.level) << c.from << "->" << c.to;
  // The second argument is an upper limit. At 1280 it decides alone, 12 or 40, while 800 and 0
  // both hold a wish for 40 down to 30.
  EXPECT_EQ(BoxCountFor(1280, 12), 12);
  EXPECT_EQ(BoxCountFor(800, 40), 30);
  EXPECT_EQ(BoxCountFor(0, 40), 30);
  EXPECT_EQ(BoxCountFor(1280, 40), 40);
}

// The caret's y is the lower edge of its line. With room below, the window's top goes there, and
// its left edge stands 45, three pixels, beside the caret.
TEST(WindowRules, TheWindowStandsBesideTheCaretInsideTheWorkArea) {
  const WorkArea area{0, 0, 15360, 11520};
  const int32_t w = 2760, h = 3320, line = 300;
  // The position is given as y, then x, like the call. The expected placement is top, left and
  // whether the window covers the caret's line.
  struct Case {
    const char* name;
    int32_t y, x;
    Placement expected;
  } cases[] = {
      {"room below and right", 3000, 4000, {3000, 4045, false}},
      {"near the bottom: above, 150 over the line",
       10000,
       4000,
       {10000 - (h + line + 150), 4045, false}},
      {"near the right edge: to the left", 3000, 14000, {3000, 14000 - (w + 45), false}},
  };
  // Near the bottom, 10000 + 3320 would pass 11520, so the top becomes 10000 - 3770 = 6230. Near
  // the right edge, 14000 + 45 + 2760 would pass 15360, so the left becomes 14000 - 2805 = 11195.
  for (const auto& c : cases) {
    const Placement p = PlaceBesideCaret(area, c.y, c.x, line, w, h, 15);
    EXPECT_EQ(p.top, c.expected.top) << c.name;
    EXPECT_EQ(p.left, c.expected.left) << c.name;
    EXPECT_EQ(p.coversLine, c.expected.coversLine) << c.name;
  }
  // Too tall for either side: at the top over the line, 20 pixels right.
  const Placement tall = PlaceBesideCaret({0, 0, 15360, 4000}, 2000, 4000, line, w, 3800, 15);
  // Below, the window would end at 2000 + 3800 = 5800, past 4000; above, it would begin at 2000 -
  // 4250, under zero. It therefore starts at the area's top, and the larger step to the right,
  // 4000 + 300, keeps it off the caret.
  EXPECT_EQ(tall.top, 0);
  EXPECT_TRUE(tall.coversLine);
  EXPECT_EQ(tall.left, 4300);

  // With -22 for both coordinates the window gets its default place: 1000 down, and 500 short of
  // the right edge, 15360 - 3260 = 12100.
  const Placement none = FirstPlacement(false, -22, -22, 15360, w, h, area);
  EXPECT_EQ(none.top, 1000);
  EXPECT_EQ(none.left, 15360 - (w + 500));
  // While the window follows the caret, a given top of 500 is passed over for the default 1000.
  const Placement following = FirstPlacement(true, 500, 500, 15360, w, h, area);
  EXPECT_EQ(following.top, 1000);
  // A top of 12000 lies under the work area, so it is pulled up to 11520 - 3320 = 8200, where the
  // whole window fits. The left of 300 already fits and is kept.
  const Placement below = FirstPlacement(false, 12000, 300, 15360, w, h, area);
  EXPECT_EQ(below.top, 11520 - h);
  EXPECT_EQ(below.left, 300);
  // Both heights come to 27 twips per point, 12 * 27 = 324. The fallback turns -4096 into 378,
  // which is what 14 points would give.
  EXPECT_EQ(NoteLineHeight(12), 324);
  EXPECT_EQ(FallbackLineHeight(12), 324);
  EXPECT_EQ(FallbackLineHeight(-4096), 378);
}

// Fixture with a real module and window on fake neighbours. The fakes are declared before the
// ports, the module and the window that refer to them, so they are built first and destroyed last;
// keep that order.
struct Window : ::testing::Test {
  Window() {
    zt::forms::Runtime::Start();
    // Drops whatever is reported during a test; the destructor takes this reporter away again.
    zt::SetReporter([](bool, std::string_view) {});
    frame.folders.userFolder = roots.Base();
    frame.folders.commonFilesFolder = roots.Base() + "/";
    // The window member already exists when this line runs, so the twelve boxes the tests expect
    // must be counted later than its constructor. The setting is global, and the destructor
    // therefore puts 40 back for other tests.
    app::Settings.WPMaxChoices = 12;
    spelling.words = {"the", "them", "then", "there"};
  }
  // The module is given the window before it is shown, and the waiting events are run so that a
  // test finds the window settled.
  void Open() {
    module.AttachWindow(&window);
    window.ShowTopmost();
    zt::forms::Runtime::DoEvents();
  }
  // Puts known words straight into the rows, past the predictor. AddWordToDialog moves the index
  // on by reference, so each new word lands in the next row.
  void Fill(const std::vector<std::string>& words) {
    int32_t index = 0;
    window.ClearDialog(0);
    for (const auto& w : words) window.AddWordToDialog(w, index);
  }

  ~Window() override {
    zt::SetReporter(nullptr);
    app::Settings.WPMaxChoices = 40;
  }

  zt::testing::ScopedRoots roots;
  // Keeps the spoken texts in order and ignores which speaker was asked for.
  struct Voice : testing::NullPredictionSpeech {
    std::vector<std::string> said;
    void SpeakText(const std::string& text, app::Speaker) override { said.push_back(text); }
  } speech;
  // Knows the single word "science", with colour 14 and a help text. Other words get 0 and an
  // empty string, as from the null lists.
  struct Lists : testing::NullPredictionVocabulary {
    int16_t VLWordPredictionColor(const std::string& word) override { return word == "science" ? 14 : 0; }
    std::string VLWordPredictionHelpString(const std::string& word) override {
      return word == "science" ? "Science: knowledge of the world" : "";
    }
  } lists;
  FakeDocuments docs;
  FakeFrame frame;
  testing::FakeSpelling spelling;
  app::testing::NullBarTools bar;
  // The order must match the fields of PredictionPorts. The one frame fills seven of the twelve,
  // so that messages, settings, status and files can all be checked in one place.
  PredictionPorts ports{&docs,  &frame, &speech, &lists, &bar,   &spelling,
                        &frame, &frame, &frame,  &frame, &frame, &frame};
  WordPrediction module{ports};
  frmWordPrediction window{module, ports};
};

// The captions are the keys that choose the rows: the tenth row has 0, and the last two have no
// digit left.
TEST_F(Window, RowsAreBuiltUpToTheMachineLimitWithDigitCaptions) {
  Open();
  ASSERT_EQ(window.BoxCount(), 12);
  std::vector<std::string> captions;
  for (int i = 0; i < 12; ++i) captions.push_back(window.NumBut(i).Caption());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "", ""}));
  EXPECT_EQ(window.Caption(), "Word Prediction");
  EXPECT_TRUE(window.Topmost());
  // Ten rows as stored by default, each of them shown.
  EXPECT_GE(zt::forms::OuterHeight(window), 360 + 10 * 360 + 440 - 15);
  // Rows count from 0, so row 9 is the tenth. Boxes 10 and 11 exist but stay hidden until the
  // window is high enough.
  EXPECT_TRUE(window.RowShown(9));
  EXPECT_FALSE(window.RowShown(10));
}

// The stored count must be in the settings before the window opens, since it decides the first
// height.
TEST_F(Window, StoredRowsSetTheHeightAndClosingStoresWhatFits) {
  frame.settings["WPNumChoices"] = "7";
  Open();
  // 3320 is 360 + 7 * 360 + 440, seven rows. One pixel less is let pass, and the upper bound keeps
  // out an eighth row of 360.
  EXPECT_GE(zt::forms::OuterHeight(window), 3320 - 15);
  EXPECT_LT(zt::forms::OuterHeight(window), 3320 + 360);
  EXPECT_TRUE(window.RowShown(6));
  EXPECT_FALSE(window.RowShown(7));
  // Prediction is switched on first so that the last check can show that closing the window
  // switches it off.
  module.ToggleWordPrediction();
  ASSERT_TRUE(module.WordPredictionOn());
  window.Unload();
  EXPECT_EQ(frame.settings["WPNumChoices"], "7");
  EXPECT_EQ(frame.settings["WPWindowHeight"], std::to_string(zt::forms::OuterHeight(window)));
  EXPECT_FALSE(module.WordPredictionOn());
}

// The repeated "the" leaves the index at 1. The comparison heeds case, so "The" gets a row of its
// own and the three words fill rows 0 to 2.
TEST_F(Window, AWordIsShownOnceAndTakesItsListColour) {
  Open();
  int32_t index = 0;
  window.AddWordToDialog("the", index);
  window.AddWordToDialog("the", index);
  EXPECT_EQ(index, 1);
  window.AddWordToDialog("The", index);
  window.AddWordToDialog("science", index);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(window.FilledCount(), 3);
  EXPECT_EQ(window.BoxWord(1), "The");
  // The point sampled is near the upper right corner, away from the word's letters. The mask drops
  // the top byte, so only the colour itself is compared.
  const auto picture = window.WordBox(2).Paint();
  EXPECT_EQ(picture.Pixel(picture.Width() - 4, 3) & 0xFFFFFF,
            ATX45Lib::ColourOfNumber(14) & 0xFFFFFF);
  // Clearing from row 1 keeps row 0, so one word remains.
  window.ClearDialog(1);
  EXPECT_EQ(window.FilledCount(), 1);
  EXPECT_EQ(window.BoxWord(2), "");
}

// A digit chooses by row wherever the focus is: "0" typed in box 3 takes row 9, "tenth". The
// eleventh row has no digit and is reached by focus and Enter.
TEST_F(Window, DigitsTypedInABoxChooseTheirRowAndOtherKeysTheFocusedOne) {
  Open();
  std::vector<std::string> words = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "tenth", "eleven"};
  struct Case {
    int box;
    const char* typed;
    const char* inserted;
  } cases[] = {
      {3, "0", "tenth"},
      {0, "2", "b"},
      {4, "x", "e"},  // a letter: the focused box
      {10, "\r", "eleven"},
  };
  for (const auto& c : cases) {
    // The caret stands after an unfinished "w"; the chosen word replaces it and brings a space, so
    // "b" leaves "b ".
    docs.Put("w|");
    // The context left by the word inserted in the last round is dropped, then the module is told
    // of the new caret. Fill comes after both, so that the rows hold the listed words whatever the
    // caret move put there.
    module.WPClearWordContext();
    module.WPCaretMoved();
    Fill(words);
    window.WordBox(c.box).SimulateText(c.typed);
    EXPECT_EQ(docs.box.Text(), std::string(c.inserted) + " ") << c.typed;
  }
  docs.Put("w|");
  module.WPCaretMoved();
  Fill(words);
  // This goes in as a key code, where the table above sent Enter as a character; both must insert
  // the focused row, here row 6.
  window.WordBox(6).SimulateKey(13);  // Enter
  EXPECT_EQ(docs.box.Text(), "g ");
  docs.Put("w|");
  module.WPCaretMoved();
  Fill(words);
  // Setting a number button's value presses it, and row 2 is the third word, "c".
  window.NumBut(2).SetValue(true);
  EXPECT_EQ(docs.box.Text(), "c ");
}

TEST_F(Window, WideningGrowsTheWordsInSteps) {
  Open();
  // A desktop whose font draws the header wider than the design widens
  // the window and its bands by as much.
  const int32_t w = window.HeaderWidening();
  // 4500 is past the last threshold, 4416, so the widest level with its bold 18 point font applies
  // at once.
  zt::forms::SetOuterSize(window, 4500 + w, zt::forms::OuterHeight(window));
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(window.LevelInForce(), 4);
  EXPECT_EQ(window.WordFontSize(), 18);
  EXPECT_TRUE(window.WordsBold());
  // 2000 is under the minimum, so the window is held at 2055, which lies in the lowest band, below
  // 2484.
  zt::forms::SetOuterSize(window, 2000, zt::forms::OuterHeight(window));
  zt::forms::Runtime::DoEvents();
  // The minimum: the hint's right edge and 60.
  EXPECT_EQ(zt::forms::OuterWidth(window), 2055 + w);
  EXPECT_EQ(window.LevelInForce(), 0);
  EXPECT_EQ(window.WordFontSize(), 8);
  // Within one band only the boxes widen.
  zt::forms::SetOuterSize(window, 3000 + w, zt::forms::OuterHeight(window));
  zt::forms::Runtime::DoEvents();
  // Measured only after the events have run, when the resize has reached the boxes. From 3000 to
  // 3300 stays below 3312, so the font and buttons keep their size and the box takes the whole
  // 300.
  const int32_t before = window.WordBox(0).Width();
  const int level = window.LevelInForce();
  zt::forms::SetOuterSize(window, 3300 + w, zt::forms::OuterHeight(window));
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(window.LevelInForce(), level);
  EXPECT_EQ(window.WordBox(0).Width(), before + 300);
}

TEST_F(Window, TheHintAndTheTitleShowWhole) {
  Open();
  // An inch has 1440 twips, so 15 twips per pixel means 96 dots per inch. Text is measured in
  // pixels and must be multiplied by tpx before it is compared with a control's width.
  const int32_t tpx = zt::forms::Runtime::TwipsPerPixelX();
  const int dpi = 1440 / tpx;
  const zt::gdi::Size hint =
      zt::gdi::MeasureText("Use keypad or Ctrl-Num", zt::gdi::Font{"MS Sans Serif", 7.5}, dpi);
  zt::forms::Label& label = window.lblType();
  EXPECT_GE(label.Width(), hint.width * tpx);
  // The hint may run at most one pixel into the Train button.
  EXPECT_GE(window.EditButton().Left(), label.Left() + label.Width() - 15);
  // As designed, the boxes end under the Train button's right edge.
  EXPECT_EQ(window.WordBox(0).Left() + window.WordBox(0).Width(),
            window.EditButton().Left() + window.EditButton().Width());
  const zt::gdi::Size title =
      zt::gdi::MeasureText("Word Prediction", zt::gdi::Font{"Sans", 8, 0, true}, dpi);
  EXPECT_GE(zt::forms::OuterWidth(window), title.width * tpx);
}

// Focus alone stays silent; a box speaks when an arrow key led to it.
TEST_F(Window, ABoxReachedByTheUserSpeaksItsWordAndHelp) {
  Open();
  Fill({"the", "science"});
  window.WordBox(0).SimulateFocus(true);  // the window was merely activated
  EXPECT_TRUE(speech.said.empty());
  // Down moves from box 0 to box 1. The checks look at the last text said: for "science" that is
  // its help, while "the" has no help and so ends with the word itself.
  window.WordBox(0).SimulateKey(40);  // Down
  zt::forms::Runtime::DoEvents();
  ASSERT_FALSE(speech.said.empty());
  EXPECT_EQ(speech.said.back(), "Science: knowledge of the world");
  EXPECT_TRUE(module.WPIsSpeaking);
  window.WordBox(1).SimulateKey(38);  // Up
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(speech.said.back(), "the");
}

// The visible pin shows the present state and clicking it switches to the other. Each click stores
// the choice at once, as the text "True" or "False".
TEST_F(Window, ThePinsSwitchCaretFollowing) {
  Open();
  EXPECT_TRUE(window.pinIn().Visible());
  EXPECT_FALSE(window.pinOut().Visible());
  window.pinIn().Click();
  EXPECT_EQ(frame.settings["WPTrackCursor"], "True");
  EXPECT_TRUE(window.pinOut().Visible());
  EXPECT_FALSE(window.pinIn().Visible());
  window.pinOut().Click();
  EXPECT_EQ(frame.settings["WPTrackCursor"], "False");
}

// The frame's switch makes the window at the first switch-on, loaded
// before any prediction, keeps that one window, and the unload closes it.
TEST_F(Window, TheFramesSwitchMakesOneWindowAndTheUnloadClosesIt) {
  PredictionWindows shown(module, ports);
  // Before the first switch-on these calls must do nothing, and above all must not create the
  // window.
  shown.ClearWindow(0);
  shown.HideWindow();
  shown.ShowWindow();
  EXPECT_EQ(shown.Window(), nullptr);
  EXPECT_FALSE(shown.PredictionWindowHasFocus());

  shown.ToggleWordPrediction();
  ASSERT_TRUE(shown.WordPredictionOn());
  frmWordPrediction* made = shown.Window();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Loaded());
  // Switching off keeps the window loaded, so the next switch-on returns the same pointer.
  shown.ToggleWordPrediction();
  EXPECT_FALSE(shown.WordPredictionOn());
  shown.ToggleWordPrediction();
  EXPECT_EQ(shown.Window(), made);
  EXPECT_TRUE(made->Loaded());

  shown.UnloadWordPrediction();
  EXPECT_FALSE(shown.WordPredictionOn());
  // The object is still asked here, so unloading closes the window but must not destroy it.
  EXPECT_FALSE(made->Loaded());
}

// A dialog standing in the window's place hides it only while prediction
// is on, and says so, so that it shows it again only then.
TEST_F(Window, ADialogHidesTheWindowOnlyWhilePredictionIsOn) {
  PredictionWindows shown(module, ports);
  // The result tells the dialog whether it has a window to bring back; false also means that none
  // was made.
  EXPECT_FALSE(shown.HideWindowWhileOn()) << "prediction off";
  shown.ShowWindowWhileOn();
  EXPECT_EQ(shown.Window(), nullptr);

  shown.ToggleWordPrediction();
  ASSERT_TRUE(shown.WordPredictionOn());
  frmWordPrediction* made = shown.Window();
  ASSERT_NE(made, nullptr);
  zt::forms::Runtime::DoEvents();
  ASSERT_TRUE(made->Visible());
  EXPECT_TRUE(shown.HideWindowWhileOn());
  EXPECT_FALSE(made->Visible());
  shown.ShowWindowWhileOn();
  EXPECT_TRUE(made->Visible());

  shown.ToggleWordPrediction();
  ASSERT_FALSE(shown.WordPredictionOn());
  // Prediction went off in between, so the later call to show must leave the window hidden.
  EXPECT_FALSE(shown.HideWindowWhileOn());
  shown.ShowWindowWhileOn();
  EXPECT_FALSE(made->Visible()) << "not shown again while prediction is off";
  shown.UnloadWordPrediction();
}

}  // namespace
}  // namespace WPModule

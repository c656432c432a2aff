// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/combobars.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/frame/tests/readfixture.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/pageview/pagenumbers.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"
#include "platform/forms/toolbar.h"
#include "platform/forms/userinput.h"

namespace mainframe {
namespace {

// ConvertPageNum returns the page number as the document counts it. A plain number stands as
// typed, while one in parentheses has the offset added: "(3)" with offset -2 gives 1, and "(2)"
// gives 0, which is accepted although a plain "0" is refused.
TEST(ReadBoxRules, TypedPagesFollowTheOffset) {
  struct Case {
    const char* text;
    int32_t offset;
    bool accepted;
    int32_t page;
  } cases[] = {
      {"3", 0, true, 3},     {" 7 ", 0, true, 7},    {"(1)", -2, true, -1}, {"(4)", 0, true, 4},
      {"0", 0, false, 0},    {"-1", 0, false, 0},    {"- 1", 0, false, 0},  {"(0)", 0, false, 0},
      {"", 0, false, 0},     {"abc", 0, false, 0},   {"2.5", 0, false, 0},  {"(x)", 0, false, 0},
      {"99999999999", 0, false, 0}, {"(2)", -2, true, 0},
      {"(3)", -2, true, 1},
  };
  for (const Case& c : cases) {
    int32_t page = 0;
    EXPECT_EQ(ConvertPageNum(c.text, page, c.offset), c.accepted) << c.text;
    // The page is compared for accepted texts only; the test asks nothing of its value after a
    // refusal.
    if (c.accepted) { EXPECT_EQ(page, c.page) << c.text; }
  }
  // The way back from page to text: page 3 with offset -2 shows 3 - 2 = 1. Page 1 would show -1,
  // which is below 1, so it appears by its own position as "(1)".
  EXPECT_EQ(vocalonModule::PageBoxText(3, 0), "3");
  EXPECT_EQ(vocalonModule::PageBoxText(1, -2), "(1)");
  EXPECT_EQ(vocalonModule::PageBoxText(3, -2), "1");
}

// The writing-font list: the blank entry first, the names sorted without
// regard to case and each once, the system's non-writing fonts left out;
// the saved font found whatever its case, else the blank entry.
TEST(ReadBoxRules, WritingFontsAreSortedOnceWithABlankEntryFirst) {
  // The list holds two names twice in different case. The spelling that comes first in the input
  // is the one kept, so "arial" stays and "Arial" goes.
  const std::vector<std::string> entries =
      WritingFontEntries({"Verdana", "arial", "System", "DejaVu Sans", "Arial", "Fixedsys",
                          "Small Fonts", "dejavu sans"});
  EXPECT_EQ(entries, (std::vector<std::string>{"", "arial", "DejaVu Sans", "Verdana"}));
  EXPECT_EQ(EntryIndexNoCase(entries, "ARIAL"), 1);
  EXPECT_EQ(EntryIndexNoCase(entries, "Comic Sans MS"), 0);
}

// A percent text is two or three digits followed by the sign, so "5%" and "1000%" both fail. This
// is a check of form and not of the zoom limits.
TEST(ReadBoxRules, ZoomPercentTextsAndNumbers) {
  for (const char* yes : {"25%", "100%", "999%"}) EXPECT_TRUE(IsZoomPercentText(yes)) << yes;
  for (const char* no : {"5%", "1000%", "100", "Text Width", "1a0%", "%", ""}) {
    EXPECT_FALSE(IsZoomPercentText(no)) << no;
  }
  double v = 0;
  for (const char* yes : {"12", " 12 ", "12.5", "-3"}) EXPECT_TRUE(ParseNumber(yes, v)) << yes;
  // Infinity, hexadecimal and exponent forms are refused, although the C library's strtod would
  // read them. Trailing letters and a second point also fail the whole text.
  for (const char* no : {"", "abc", "inf", "nan", "0x10", "1e3", "12a", "1.2.3"}) {
    EXPECT_FALSE(ParseNumber(no, v)) << no;
  }
}

// Drives the two copies of the combo bars through fakes. A test acts on one copy, then looks at
// the other copy, the settings, the spoken texts and the log of calls.
class ComboBarsTest : public testing::ReadFixture {
 protected:
  void SetUp() override {
    ReadFixture::SetUp();
    // The speed tests rely on this range: typed speeds are limited to 80 through 300.
    fakes.voices.minSpeed = 80;
    fakes.voices.maxSpeed = 300;
    // The first activation's state reset left them off without a document.
    fakes.modes.EnableReadingSpeed(true);
    Bars().SetZoomEnabled(true);
    ran.clear();
  }
  // Copy 0 is the bar beside fraHideTB2 and copy 1 the bar beside fraHideTB3.
  ComboBarControls& B(int copy) { return Bars().Bar(copy); }
  // What the boxes asked, without their giving the focus back to the text.
  std::vector<std::string> Asked() const {
    std::vector<std::string> out;
    for (const auto& r : ran)
      if (r.rfind("captureModule.FocusDocumentText", 0) != 0) out.push_back(r);
    return out;
  }
  int Ran(const std::string& prefix) const {
    int n = 0;
    // A search that may start only at position 0 is a starts-with test; its true or false adds 1
    // or 0 to the count.
    for (const auto& r : ran) n += r.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(ComboBarsTest, BothBarsHoldTheReadingRowsAndTheirLists) {
  for (int copy = 0; copy < 2; ++copy) {
    ComboBarControls& b = B(copy);
    ASSERT_EQ(b.comboReadMode->ListCount(), 3);
    EXPECT_EQ(b.comboReadMode->List(1), "Self-paced");
    ASSERT_EQ(b.comboReadBy->ListCount(), 7);
    EXPECT_EQ(b.comboReadBy->List(6), "Highlight");
    EXPECT_EQ(b.comboReadMode->ListIndex(), -1);  // the page view selects them from the settings
    // Positions from the bar's edge; the controls stand right of the toggle.
    const int32_t edge = (copy == 0 ? frame->fraHideTB2 : frame->fraHideTB3).Left();
    EXPECT_EQ(b.comboReadBy->Left() + edge, 1680);
    EXPECT_EQ(b.pctZoom->Left() + edge, 5040);
    EXPECT_EQ(b.txtPage->Left(), 1200);
    EXPECT_EQ(b.cmdLastPage->Caption(), "L");
  }
  // The reading row is on top in the first bar and second in the other.
  EXPECT_LT(B(0).comboReadMode->Top(), B(0).comboLanguage->Top());
  // The two bars stack their rows in opposite order, so a change to the layout of one copy can't
  // simply be carried over to the other.
  EXPECT_GT(B(1).comboReadMode->Top(), B(1).comboLanguage->Top());
  EXPECT_EQ(B(0).comboLanguage->Left() + frame->fraHideTB2.Left(), 8520);
  EXPECT_EQ(B(1).comboLanguage->Left() + frame->fraHideTB3.Left(), 8400);
  // The name with the suffix 2 finds the control of the second bar, which is copy 1.
  EXPECT_EQ(Bars().Combo("comboReadBy2"), B(1).comboReadBy);
}

// The writing row's switch for word prediction shows the program's own
// picture, which no icon theme has.
TEST_F(ComboBarsTest, TheWordPredictionButtonShowsItsPicture) {
  for (int copy = 0; copy < 2; ++copy) {
    zt::forms::ToolButton* button = B(copy).tlbWriting->Button("tlbWordPrediction");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->HasImage()) << copy;
  }
}

// Every list shows its widest item whole: the boxes grow from their
// design widths when the font needs it.
TEST_F(ComboBarsTest, ListsAreWideEnoughForTheirItems) {
  fakes.voices.voices = {{"English (Caribbean)", 0x2409}, {"English (Great Britain)", 0x0809}};
  Bars().BuildMDIVoiceCombos(9, true);
  for (int copy = 0; copy < 2; ++copy) {
    ComboBarControls& b = B(copy);
    for (zt::forms::ComboBox* c : {b.comboReadMode, b.comboReadBy, b.comboReadingVoice}) {
      // An empty list would meet the width check without showing anything, so the test stops here
      // if the voices did not arrive.
      ASSERT_GT(c->ListCount(), 0) << c->Name();
      EXPECT_GE(c->Width(), c->FittingWidth()) << c->Name();
    }
    EXPECT_GE(b.comboReadBy->Width(), 1125);  // never narrower than designed
  }
}

// A list that grew has the bars placed again, so it does not cover the
// item right of it; lists that fit leave the bars as they are.
TEST_F(ComboBarsTest, AListThatGrewHasTheBarsPlacedAgain) {
  testing::FakeToolbars toolbars(fakes.log);
  fakes.neighbours.toolbars = &toolbars;
  fakes.voices.voices = {{"Ann", 0x0409}};
  // The first build lets the boxes reach their widths for the short name. The log is then cleared,
  // and an equal forced build must leave it empty.
  Bars().BuildMDIVoiceCombos(9, true);
  fakes.log.clear();
  Bars().BuildMDIVoiceCombos(9, true);
  EXPECT_TRUE(fakes.log.empty());
  fakes.voices.voices = {{"English (Caribbean) with a much longer name than the box", 0x0409}};
  Bars().BuildMDIVoiceCombos(9, true);
  // Both bars are marked dirty before one single layout, so the layout sees both changes.
  EXPECT_EQ(fakes.log, (std::vector<std::string>{"SetTBDirty 2", "SetTBDirty 3", "ApplyToolbarLayout"}));
  // The fake toolbars object is local to this test, so the pointer to it is taken out before it
  // goes out of scope.
  fakes.neighbours.toolbars = nullptr;
}

TEST_F(ComboBarsTest, ReadModeInOneCopyRunsOnceAndSetsTheOther) {
  app::MainFrameActivated = true;
  speech.said.clear();
  // The choice is made in the second bar and the first must follow. One save and one stop of
  // reading in the log show that setting the other copy did not run the procedure a second time.
  B(1).comboReadMode->SetListIndex(2);
  EXPECT_EQ(B(0).comboReadMode->ListIndex(), 2);
  EXPECT_EQ(app::Settings.ReadMode, "Word by word");
  EXPECT_EQ(Asked(), (std::vector<std::string>{"viewerModule.SaveReadMode", "Reading.StopReadingNoSelect"}));
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Reading mode set to Word by word"}));
  // Set from code under the depth: nothing runs.
  ran.clear();
  // A raised depth marks changes made by code. It must be lowered again, or later choices in this
  // process would be ignored too.
  ++app::ComboUpdateDepth;
  B(0).comboReadMode->SetListIndex(0);
  --app::ComboUpdateDepth;
  EXPECT_TRUE(ran.empty());
}

TEST_F(ComboBarsTest, TheSameReadingUnitIsAnnouncedButChangesNothing) {
  app::MainFrameActivated = true;
  app::Settings.ReadUnit = "Sentence";
  speech.said.clear();
  // Entry 3 is Sentence, which is already the setting: it is spoken, but reading is not stopped.
  // Entry 4 below is a real change, so it reaches the setting, the other bar and the preference
  // file.
  B(0).comboReadBy->SetListIndex(3);
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Reading unit set to Sentence"}));
  EXPECT_TRUE(Asked().empty());
  ran.clear();
  B(1).comboReadBy->SetListIndex(4);
  EXPECT_EQ(app::Settings.ReadUnit, "Paragraph");
  EXPECT_EQ(B(0).comboReadBy->ListIndex(), 4);
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Reading.StopReadingNoSelect"}));
  EXPECT_EQ(fakes.prefs.GetFromPrefFile(varModule::SettingsKey("Speech"), "ReadUnit", ""), "Paragraph");
  // The classroom server hears every choice, the same one too.
  EXPECT_EQ(fakes.users.events,
            (std::vector<std::string>{"316 Sentence", "316 Paragraph"}));
}

TEST_F(ComboBarsTest, SpeakerListsHoldTheVoicesOfOneLanguage) {
  // The low ten bits of a language id give the primary language: 0x0409 and 0x0809 both give 9,
  // while 0x0407 gives 7. Building for 9 therefore takes three of the four voices.
  fakes.voices.voices = {{"Ann", 0x0409}, {"Hans", 0x0407}, {"ScanSoft Tom_Full_22kHz", 0x0809}, {"Eve_One", 0x0409}};
  app::LanguageVoiceChoice.English.voice = 3;
  Bars().BuildMDIVoiceCombos(9, true);
  for (int copy = 0; copy < 2; ++copy) {
    zt::forms::ComboBox* list = B(copy).comboReadingVoice;
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(0), "Ann");
    // The "_Full_22kHz" ending is cut from the shown name, but an underscore alone does not
    // shorten a name, as the next entry shows.
    EXPECT_EQ(list->List(1), "ScanSoft Tom");
    EXPECT_EQ(list->List(2), "Eve_One");
    EXPECT_EQ(list->ListIndex(), 1);
  }
  // List positions are not voice numbers. Voices count from 1 over the whole set, so the rows 0, 1
  // and 2 stand for voices 1, 3 and 4, and the saved voice 3 was selected as row 1.
  EXPECT_EQ(Bars().SpeakerVoiceNumbers(), (std::vector<int16_t>{1, 3, 4}));
  // The same language again, not forced: untouched.
  B(0).comboReadingVoice->Clear();
  Bars().BuildMDIVoiceCombos(9, false);
  EXPECT_EQ(B(0).comboReadingVoice->ListCount(), 0);
  // A language without a voice: empty, nothing selected.
  Bars().BuildMDIVoiceCombos(12, false);
  EXPECT_EQ(B(1).comboReadingVoice->ListCount(), 0);
  EXPECT_EQ(B(1).comboReadingVoice->ListIndex(), -1);
  // The voice choice is global, so it is put back to its defaults for the tests that follow.
  app::LanguageVoiceChoice = {};
}

TEST_F(ComboBarsTest, ChoosingASpeakerActivatesItOrSaysItFailed) {
  fakes.voices.voices = {{"Ann", 9}, {"Bob", 9}};
  Bars().BuildMDIVoiceCombos(9, true);
  ran.clear();
  // Row 1 is voice 2, and that number is what the activation and the stored voice information
  // receive, not the row.
  zt::forms::user::Choose(*B(1).comboReadingVoice, 1);
  EXPECT_EQ(B(0).comboReadingVoice->ListIndex(), 1);
  EXPECT_EQ(frame->StatusText(), "Speaker changed to Bob");
  EXPECT_EQ(ran, (std::vector<std::string>{"vocalonModule.ActivateVoiceForLanguage 2 9", "varModule.SetVoiceInfo 2 170"}));
  // When activation fails the status text says so, yet the selection stays on the chosen row and
  // the other bar still follows it.
  fakes.voices.activates = false;
  zt::forms::user::Choose(*B(0).comboReadingVoice, 0);
  EXPECT_EQ(frame->StatusText(), "Error activating voice");
  EXPECT_EQ(B(1).comboReadingVoice->ListIndex(), 0);
}

TEST_F(ComboBarsTest, LanguageTagsOnlyASelection) {
  app::SpeakerLanguageList = {{"English", "French"}, {9, 12}};
  Bars().BuildMDILanguageCombos();
  ASSERT_EQ(B(1).comboLanguage->ListCount(), 2);
  EXPECT_EQ(B(1).comboLanguage->ListIndex(), 0);
  // A text document without a selection is passed over silently, while another kind of document
  // asks for one in the status text. There the count of selected words decides, so 3 words are
  // enough with a text selection of 0.
  struct Case {
    int16_t doc;
    bool text;
    int32_t textSelection, words;
    bool told;
    const char* status;
  } cases[] = {
      {0, true, 5, 0, false, ""},
      {1, true, 0, 0, false, ""},
      {1, true, 4, 0, true, ""},
      {1, false, 0, 0, false, "Some text must be selected in order to change the language."},
      {1, false, 0, 3, true, ""},
  };
  fakes.neighbours.highlights = &fakes.highlights;
  for (const Case& c : cases) {
    // Having no document means a tag of 0 in both the facts and the documents fake, so the two
    // agree.
    if (c.doc) Open(c.text); else facts.doc = docs.activeDoc = 0;
    fakes.log.clear();
    facts.textSelection = c.textSelection;
    facts.selectedWords = c.words;
    frame->SetStatusText("");
    notices.texts.clear();
    B(0).comboLanguage->SetListIndex(1);
    // The language mark of a selection is the language tags' work.
    const bool tagged = std::any_of(fakes.log.begin(), fakes.log.end(), [](const std::string& l) {
      return l.rfind("Highlight.SetSelectionLanguage 1 ", 0) == 0;
    });
    EXPECT_EQ(tagged, c.told) << c.doc << c.text << c.textSelection << c.words;
    EXPECT_EQ(frame->StatusText(), c.status);
    // Row 0 is restored under the depth, so that the reset tags nothing and the next case's choice
    // of row 1 is again a change.
    ++app::ComboUpdateDepth;
    B(0).comboLanguage->SetListIndex(0);
    B(1).comboLanguage->SetListIndex(0);
    --app::ComboUpdateDepth;
  }
  app::SpeakerLanguageList = {};
}

// Numbers are rounded and then held within 80 and 300: 123.6 becomes 124, 500 becomes 300 and 20
// becomes 80. An empty box ends at the minimum, while a text that is no number brings a message
// and the old speed of 170.
TEST_F(ComboBarsTest, TypedSpeedsAreLimitedAndWrongOnesPutBack) {
  app::MainFrameActivated = true;
  struct Case {
    const char* typed;
    const char* shown;
    bool applied;
    bool message;
  } cases[] = {
      {"150", "150", true, false}, {"123.6", "124", true, false}, {"500", "300", true, false},
      {"20", "80", true, false},   {"", "80", true, false},       {"abc", "170", false, true},
  };
  for (const Case& c : cases) {
    ran.clear();
    speech.said.clear();
    const std::size_t boxes = script.Messages().size();
    // The answer is queued before the entry, because the message box opens inside the call below.
    if (c.message) script.AnswerMessage(1);
    Bars().WPMTextEntered(c.typed, false);
    EXPECT_EQ(B(0).txtWPM->Text(), c.shown) << c.typed;
    EXPECT_EQ(B(1).txtWPM->Text(), c.shown) << c.typed;
    EXPECT_EQ(Ran("vocalonModule.ChangeSpeedInternational"), c.applied ? 1 : 0) << c.typed;
    EXPECT_EQ(script.Messages().size() - boxes, c.message ? 1u : 0u) << c.typed;
    if (c.applied) {
      EXPECT_EQ(speech.said, (std::vector<std::string>{std::string("Reading speed set to ") + c.shown +
                                                       " words per minute"}));
    }
    // The zoom box must be enabled again once a speed entry is over, whether it was applied or
    // refused.
    EXPECT_TRUE(B(0).comboZoom->Enabled());
  }
  EXPECT_NE(Boxes().back().find("WORDS/MINUTE: Words per minute must be a number!"), std::string::npos);
  // The box takes the focus from the speed box, whose leaving would apply
  // the same text again: one box, not one inside the other.
  fakes.view.onFocusText = [this] {
    // Imitates the focus change that comes with the message: both a speed and a zoom entry arrive
    // while the first is still being handled, and neither may open a box of its own.
    Bars().WPMTextEntered("abc", false);
    Bars().ComboZoomClicked("big");
  };
  script.AnswerMessage(1);
  const std::size_t before = script.Messages().size();
  Bars().WPMTextEntered("abc", false);
  EXPECT_EQ(script.Messages().size() - before, 1u);
  // The hook is removed because it would enter its own texts during the entries that follow.
  fakes.view.onFocusText = nullptr;
  // Silent (the close): no box, the speed put back.
  Bars().WPMTextEntered("xyz", true);
  EXPECT_EQ(B(0).txtWPM->Text(), "170");
  // The two boxes are the one for "abc" in the table and the one from the nested entry; the silent
  // entry adds none.
  EXPECT_EQ(script.Messages().size(), 2u);
  // No voice active (a range of 0): the typed speed is taken as it is.
  fakes.voices.minSpeed = 0;
  fakes.voices.maxSpeed = 0;
  Bars().WPMTextEntered("190", false);
  EXPECT_EQ(B(1).txtWPM->Text(), "190");
  // The close with a speed typed applies it; with an empty box it stores nothing.
  ran.clear();
  Bars().SetSpeedText("140");
  Bars().ApplyTypedSpeed(true);
  EXPECT_EQ(Ran("vocalonModule.ChangeSpeedInternational"), 1);
  Bars().SetSpeedText("");
  Bars().ApplyTypedSpeed(true);
  // The log was not cleared since the 140, so a count that is still 1 shows that the empty box
  // applied nothing.
  EXPECT_EQ(Ran("vocalonModule.ChangeSpeedInternational"), 1);
}

TEST_F(ComboBarsTest, SpeedStepsStartFromANumberAndAnnounceTheResult) {
  std::vector<std::string> steps;
  // Stands in for the voice module's step: it reads the number in the box and moves it by 5.
  // std::stoi would throw on "fast", so the box must hold a number before the step is asked for.
  fakes.voices.onSpeedStep = [this, &steps](const std::string& direction) {
    const int32_t v = std::stoi(Bars().SpeedText()) + (direction == "Up" ? 5 : -5);
    Bars().SetSpeedOnToolbar(v);
    steps.push_back("step " + direction);
  };
  Bars().SetSpeedOnToolbar(0);
  B(0).txtWPM->SetText("fast");  // not a number: the language's speed first
  B(1).spnWPMUp->SetValue(true);
  // The text "fast" is replaced by the language's speed of 170, and the step up makes it 175. The
  // step down from the other bar then returns to 170.
  EXPECT_EQ(B(1).txtWPM->Text(), "175");
  EXPECT_EQ(speech.said.back(), "Reading speed increased to 175 words per minute");
  B(0).spnWPMDown->SetValue(true);
  EXPECT_EQ(speech.said.back(), "Reading speed decreased to 170 words per minute");
  EXPECT_EQ(steps, (std::vector<std::string>{"step Up", "step Down"}));
}

TEST_F(ComboBarsTest, AHeldSpinButtonStepsOnEveryTickWhileThePointerIsOnIt) {
  int steps = 0;
  // This fake counts steps and leaves the box alone, so the figures below are numbers of steps and
  // not speeds.
  fakes.voices.onSpeedStep = [&](const std::string&) { ++steps; };
  zt::forms::Timer& timer = Bars().tmrSpinRepeat();
  Bars().ResetSpinRepeat();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 500);
  Bars().StartSpinRepeat(kSpinSpeedUp);
  EXPECT_TRUE(timer.Enabled());
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(steps, 2);
  // Leaving the button pauses the repeat without ending it: a tick then steps nothing, and coming
  // back lets the next tick step again. Movement over a button of another kind does not end the
  // pause.
  Bars().TrackSpinPointer(kSpinSpeedUp, 400, 10);  // off the 300-wide button
  EXPECT_TRUE(Bars().SpinRepeatPaused());
  timer.Tick();
  EXPECT_EQ(steps, 2);
  Bars().TrackSpinPointer(kSpinZoomIn, 10, 10);  // another kind: no change
  EXPECT_TRUE(Bars().SpinRepeatPaused());
  Bars().TrackSpinPointer(kSpinSpeedUp, 10, 10);
  timer.Tick();
  EXPECT_EQ(steps, 3);
  Bars().StopSpinRepeat();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(Bars().SpinRepeatKind(), kSpinNone);
  // A hidden first bar: the second bar's button steps.
  frame->pctTB2.SetVisible(false);
  frame->pctTB3.SetVisible(true);
  Bars().StartSpinRepeat(kSpinSpeedDown);
  timer.Tick();
  EXPECT_EQ(steps, 4);
}

// The student's own hold: each spin button starts the repeat of its kind
// as it is pressed and ends it as it is let go; held on "Increase reading
// speed", the ticks step while the pointer is on the button, none while it
// is off, and the release on it is one step more.
TEST_F(ComboBarsTest, HoldingASpinButtonWithTheMouseRepeatsItsStepUntilItIsLetGo) {
  using zt::forms::user::HoldMouse;
  using zt::forms::user::MoveHeldMouse;
  using zt::forms::user::ReleaseMouse;
  zt::forms::Timer& timer = Bars().tmrSpinRepeat();
  Bars().ResetSpinRepeat();
  const struct {
    zt::forms::CommandButton* button;
    int16_t kind;
  } spinners[] = {{B(0).spnWPMUp, kSpinSpeedUp}, {B(0).spnWPMDown, kSpinSpeedDown},
                  {B(0).spnZoomIn, kSpinZoomIn}, {B(0).spnZoomOut, kSpinZoomOut}};
  for (const auto& s : spinners) {
    HoldMouse(*s.button, 150, 150);
    EXPECT_EQ(Bars().SpinRepeatKind(), s.kind) << s.button->Name();
    EXPECT_TRUE(timer.Enabled());
    MoveHeldMouse(*s.button, 150, 150);
    ReleaseMouse(*s.button, 9000, 150);  // let go off the button: no click
    EXPECT_EQ(Bars().SpinRepeatKind(), kSpinNone);
    EXPECT_FALSE(timer.Enabled());
  }
  std::vector<std::string> steps;
  fakes.voices.onSpeedStep = [&](const std::string& direction) { steps.push_back(direction); };
  zt::forms::CommandButton& up = *B(0).spnWPMUp;
  HoldMouse(up, 150, 150);
  timer.Tick();
  timer.Tick();
  MoveHeldMouse(up, 150, 9000);  // off the button
  timer.Tick();
  MoveHeldMouse(up, 150, 150);
  timer.Tick();
  ReleaseMouse(up, 150, 150);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(steps, (std::vector<std::string>{"Up", "Up", "Up", "Up"}));
}

TEST_F(ComboBarsTest, TypedZoomsAreLimitedPerKindOfWindow) {
  struct Case {
    bool text;
    const char* typed;
    const char* did;  // "" for a message box
  } cases[] = {
      {false, "10%", "Imaging.ImgControlZoomTo 25 1"}, {false, "3000", "Imaging.ImgControlZoomTo 2000 1"},
      {false, "150%", "Imaging.ImgControlZoomTo 150 1"},
      {false, "width", "Imaging.ImgControlFitToCommand 1"},
      {false, "Height", "Imaging.ImgControlFitToCommand 1 true"},
      {false, "big", ""},
      {true, "50", "viewerModule.SetZoomPercent 150 80"}, {true, "900%", "viewerModule.SetZoomPercent 80 720"},
      {true, "width", ""},
  };
  for (const Case& c : cases) {
    Open(c.text);
    ran.clear();
    const std::size_t boxes = script.Messages().size();
    if (!*c.did) script.AnswerMessage(1);
    Bars().ComboZoomClicked(c.typed);
    if (*c.did) {
      ASSERT_FALSE(ran.empty()) << c.typed;
      EXPECT_EQ(ran.front(), c.did) << c.typed;
    } else {
      EXPECT_EQ(script.Messages().size() - boxes, 1u) << c.typed;
      EXPECT_EQ(Boxes().back(), "You must enter a number.");
    }
    // The box ends on the zoom the view really has, also after a refused text, and both bars show
    // the same.
    EXPECT_EQ(Bars().ZoomText(), std::to_string(fakes.view.zoom) + "%") << c.typed;
    EXPECT_EQ(app::WorkingDocTag, 1);
    EXPECT_EQ(B(1).comboZoom->Text(), Bars().ZoomText());
  }
}

// A zoom typed stays as typed: "50" is not completed to the list's "500%".
TEST_F(ComboBarsTest, AZoomTypedIsNotCompletedFromTheList) {
  Open(false);
  Bars().SetZoomList({"My Zoom", "80%", "100%", "500%"});
  B(0).comboZoom->SetText("");
  zt::forms::user::Type(*B(0).comboZoom, "50");
  EXPECT_EQ(B(0).comboZoom->Text(), "50");
  B(0).comboZoom->SetText("100%");
  zt::forms::user::Focus(*B(0).comboReadMode);  // the box applies its zoom while the bars stand
}

TEST_F(ComboBarsTest, AZoomStepFromANameFirstShowsThePercent) {
  Open(false);
  fakes.view.zoom = 120;
  std::vector<std::string> zoomed;
  // The command's own procedure is taken out first and a recorder put in its place. It notes what
  // the zoom box shows at the moment the command runs.
  frame->Dispatcher().Registry().Remove(Cmd::mnuZoomIn);
  frame->Dispatcher().Fill(Cmd::mnuZoomIn,
                           [&](const CommandCall&) { zoomed.push_back(Bars().ZoomText()); });
  B(1).comboZoom->SetText("Text Width");
  B(1).spnZoomIn->SetValue(true);
  // The step began with a name in the box, so the view's 120 percent has to be written there
  // before the command. The recorder changes no zoom, which is why the announcement also says 120.
  EXPECT_EQ(zoomed, (std::vector<std::string>{"120%"}));
  EXPECT_EQ(B(0).comboZoom->Text(), "120%");
  EXPECT_EQ(speech.said.back(), "Zoom increased to 120 percent");
}

TEST_F(ComboBarsTest, TypedPagesGoThroughTheOffsetAndThePageCount) {
  docs.currentPage = 4;
  Bars().SetPageSelectionEnabled(true);
  struct Case {
    bool ownFormat;
    int32_t offset;
    const char* typed;
    const char* went;  // "" when nothing moved
    const char* shown;
  } cases[] = {
      {true, -2, "(1)", "fileModule.GoToPage 1 1", "(1)"},
      {true, -2, "1", "fileModule.GoToPage 3 1", "1"},
      {true, -2, "0", "", "2"},
      {true, -2, "-1", "", "2"},
      {true, 0, "4", "", "4"},  // already there
      {false, 0, "9", "fileModule.GoToPage 9 1", "9"},
      {false, 0, "1", "", "1"},  // the text's caret is on its first page
      {false, 0, "30", "fileModule.GoToPage 12 1", "30"},  // past its last page
  };
  docs.pageCount = 12;
  for (const Case& c : cases) {
    Open(!c.ownFormat);
    docs.zndl = c.ownFormat;
    docs.pageOffset = c.offset;
    ran.clear();
    Bars().PageTextEntered(c.typed);
    std::vector<std::string> went;
    // Other calls may be logged along the way; the comparison looks at the page moves alone, and
    // an empty list means that nothing moved.
    for (const auto& r : ran) if (r.rfind("fileModule.GoToPage", 0) == 0) went.push_back(r);
    EXPECT_EQ(went, *c.went ? std::vector<std::string>{c.went} : std::vector<std::string>{}) << c.typed;
    EXPECT_EQ(Bars().PageText(), c.shown) << c.typed;
    EXPECT_EQ(B(1).txtPage->Text(), c.shown) << c.typed;
  }
  // The page controls can be off: then nothing moves.
  Bars().EnablePageSelection(false, 0, 0);
  ran.clear();
  Bars().PageTextEntered("2");
  EXPECT_EQ(Ran("fileModule.GoToPage"), 0);
  Bars().EnablePageSelection(true, 3, 12);
  // The captions of the first and last page buttons come from the range given with the enabling,
  // in both bars.
  EXPECT_EQ(B(1).cmdFirstPage->Caption(), "3");
  EXPECT_EQ(B(0).cmdLastPage->Caption(), "12");
  EXPECT_TRUE(Bars().PageSelectionEnabled());
}

}  // namespace
}  // namespace mainframe

namespace mainframe {
namespace {

TEST_F(ComboBarsTest, FocusAnnouncesTheBoxesAndF4NeverDropsAList) {
  fakes.view.zoom = 150;
  Bars().SetSpeedOnToolbar(185);
  // The rows are selected under the depth, so the announcements have known texts to read and no
  // click procedure changes the settings.
  ++app::ComboUpdateDepth;
  B(0).comboReadMode->SetListIndex(1);
  B(1).comboReadBy->SetListIndex(2);
  --app::ComboUpdateDepth;
  struct Case {
    zt::forms::Control* control;
    const char* said;  // "" says nothing
    bool entry;        // a speed, zoom or page box
  } cases[] = {
      {B(0).comboReadMode, "Reading mode is Self-paced", false},
      {B(1).comboReadBy, "Reading unit is Line", false},
      {B(1).txtWPM, "Reading speed is 185 words per minute", true},
      {B(0).comboZoom, "Zoom is 150 percent", true},
      {B(1).txtPage, "", true},
      {B(0).comboLanguage, "Language", false},
      {B(0).comboReadingVoice, "", false},
      {B(0).comboWritingFont, "Writing font", false},
      {B(1).comboWritingFontSize, "Writing font size", false},
      {B(1).comboTextAlignment, "Text alignment", false},
      {B(0).comboLineSpacing, "Line spacing", false},
  };
  // Before the frame's first activation nothing is spoken, but the flag for the entry boxes must
  // be set in both rounds.
  for (bool activated : {false, true}) {
    app::MainFrameActivated = activated;
    for (const Case& c : cases) {
      speech.said.clear();
      // Cleared before each control, so the flag seen afterwards comes from this control's own
      // handler and not from an earlier entry box.
      app::ComboEntryHasFocus = false;
      if (c.control->GotFocus) c.control->GotFocus();
      const bool speaks = activated && *c.said;
      EXPECT_EQ(speech.said, speaks ? std::vector<std::string>{c.said} : std::vector<std::string>{})
          << c.control->Name() << activated;
      EXPECT_EQ(app::ComboEntryHasFocus, c.entry) << c.control->Name();
    }
  }
  for (zt::forms::Control* c : std::initializer_list<zt::forms::Control*>{
           B(0).comboReadMode, B(1).comboReadBy, B(0).comboZoom, B(1).comboLanguage,
           B(0).comboWritingFont, B(1).comboWritingFontSize, B(0).comboTextAlignment,
           B(1).comboLineSpacing}) {
    // 115 is the key code of F4, which opens a combo box's list. The handler takes the key by
    // reference and sets it to 0, so the control has no key left to act on.
    int key = 115;
    c->KeyDown(key, 0);
    EXPECT_EQ(key, 0) << c->Name();
  }
}

}  // namespace
}  // namespace mainframe

namespace mainframe {
namespace {

TEST_F(ComboBarsTest, TheModesReachTheControlsByName) {
  // One call on the modes has to reach the speed controls of both bars, since the user may be
  // looking at either one.
  fakes.modes.EnableReadingSpeed(false);
  for (int copy = 0; copy < 2; ++copy) {
    EXPECT_FALSE(B(copy).spnWPMUp->Enabled());
    EXPECT_FALSE(B(copy).txtWPM->Enabled());
  }
  fakes.modes.EnableReadingSpeed(true);
  EXPECT_TRUE(B(1).spnWPMDown->Enabled());
  // The modes select a unit in both lists; the click procedure runs once.
  ran.clear();
  // Selecting in two lists could run the click procedure twice; the single stop of reading in the
  // log shows that it ran once.
  fakes.modes.SetReadByMenu(4);
  EXPECT_EQ(B(0).comboReadBy->ListIndex(), 4);
  EXPECT_EQ(B(1).comboReadBy->ListIndex(), 4);
  EXPECT_EQ(app::Settings.ReadUnit, "Paragraph");
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Reading.StopReadingNoSelect"}));
}

}  // namespace
}  // namespace mainframe

namespace mainframe {
namespace {

TEST_F(ComboBarsTest, TheThirdCharacterOfASpeedMovesOnAndAppliesIt) {
  zt::forms::user::Focus(*B(0).txtWPM);
  zt::forms::Runtime::DoEvents();
  // The keys go to the control that has the focus. Where the window system refuses it to a test
  // window, the test is skipped, as a failure would say nothing about the speed box.
  if (!B(0).txtWPM->HasFocus()) GTEST_SKIP() << "the window system gives this window no focus";
  B(0).txtWPM->SetText("");
  ran.clear();
  zt::forms::user::Type(*B(0).txtWPM, "16");
  // Two characters may be the start of a longer speed, so nothing is applied yet.
  EXPECT_EQ(Ran("vocalonModule.ChangeSpeedInternational"), 0);
  zt::forms::user::Type(*B(0).txtWPM, "0");
  // The pending events are handled first, so that the focus has moved before it is checked. The
  // count of 1 shows that the speed was not applied both by the third character and by leaving the
  // box.
  zt::forms::Runtime::DoEvents();
  EXPECT_FALSE(B(0).txtWPM->HasFocus());
  EXPECT_EQ(Ran("vocalonModule.ChangeSpeedInternational"), 1);
  EXPECT_EQ(B(1).txtWPM->Text(), "160");
}

}  // namespace
// A step of speed, zoom or page, a chosen zoom, and a chosen read mode or
// new reading unit, put the highlighter pen down before they act.
TEST_F(ComboBarsTest, ReadingRowStepsAndChoicesPutTheHighlighterPenDown) {
  fakes.neighbours.highlights = &fakes.highlights;
  docs.activeDoc = 2;
  app::Settings.ReadUnit = "Sentence";
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"speed up", [this] { Bars().WPMUpClicked(); }},
      {"zoom in", [this] { Bars().ZoomInClicked("100%"); }},
      {"zoom typed", [this] { Bars().ComboZoomClicked("150%"); }},
      {"next page", [this] { Bars().NextPageClicked(); }},
      {"read mode", [this] { B(1).comboReadMode->SetListIndex(1); }},
      {"reading unit", [this] { B(0).comboReadBy->SetListIndex(0); }},
  };
  for (const auto& [name, step] : steps) {
    fakes.highlights.active = true;
    ran.clear();
    step();
    EXPECT_FALSE(fakes.highlights.active) << name;
    EXPECT_EQ(Ran("Highlight.CancelHighlighter 2"), 1) << name;
  }
  fakes.neighbours.highlights = nullptr;
}

}  // namespace mainframe

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/frmteachernoteedit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/modes/featurelocks.h"
#include "platform/core/text.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;
using namespace TeacherNotes;

namespace {

// Twips.
constexpr int32_t kBaseWidth = 8295, kBaseHeight = 6495, kNarrowWidth = 5055;
// Twips again. A row of options takes kRowHeight plus a gap of 60, so rows stand 375 apart; the
// constructor and LayoutBubble both build on that step and must change together.
constexpr int32_t kKeywordHeight = 315, kMainHeight = 1800, kRowHeight = 315;
constexpr int32_t kOneLineHeight = 360, kMultiLineHeight = 3045;
// kGrab is how far, on each axis, the mouse may be from a line's loose end and still pick it up;
// MouseMove also uses it as slack at the sides of the right column.
constexpr int32_t kRhsWidth = 2400, kLineLength = 300, kGrab = 90;
// Left edge of the choices beside the bubble, 8295 + 480 = 8775. The picture box is given this
// same width, so it ends where the choices begin.
constexpr int32_t kColumnLeft = kBaseWidth + 480;
// The low byte is red: 0x000000FF is pure red, and 0x00E1FFFF is full red and green with a little
// less blue, a pale yellow.
constexpr Colour kBalloonColour = 0x00E1FFFF, kCloudColour = 0x00FFFFFF, kRed = 0x000000FF, kGrey = 0x00808080;
constexpr const char* kHelpTopic = "dboxes/tools_menu/db_bubble_notes";

}  // namespace

namespace {

// Counted in characters as CaptionChars counts them. The same limit is given to the caption boxes
// and tested in their KeyDown, so the sound comes just when the box is full.
constexpr int32_t kCaptionLength = 45;

// Measures the decoded text rather than the stored bytes, so that a character stored in several
// bytes does not use up the limit early.
int32_t CaptionChars(const std::string& text) { return static_cast<int32_t>(zt::text::Decode(text).size()); }

// A key that types a character (a letter, a digit, the blank, a mark),
// neither Ctrl nor Alt held; Backspace and the keys that move do not.
bool TypesCharacter(int code, int shift) {
  // Bit 2 is Ctrl and bit 4 is Alt. Shift alone (1 & 6 = 0) still types a character, while Alt+O
  // or Ctrl+C is let through to do its own work even when the caption is full.
  if ((shift & 6) != 0) return false;
  // Virtual key codes: the blank, digits, letters, the number pad and the punctuation keys.
  // Backspace (8), Delete (46) and the arrows (37 to 40) fall outside the ranges, so a full
  // caption can still be shortened.
  return code == 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
         (code >= 96 && code <= 111) || (code >= 186 && code <= 192) || (code >= 219 && code <= 223) ||
         code == 226;
}

}  // namespace

void SystemBeep::Beep() { zt::forms::Runtime::Beep(); }

// Builds the controls once, places them in twips and wires the handlers; editTeacherNote later
// fills them for each note. A control that names a frame or picBubble as its parent needs that
// parent made first, and C++ initialises members in the order the class declares them, not in the
// order of this list.
frmTeacherNoteEdit::frmTeacherNoteEdit(TeacherNoteText& codec, RefusalSound& refused, Preview preview)
    : Form("frmTeacherNoteEdit"),
      picBubble(Add<PictureBox>("picBubble")),
      textKeyword(Add<TextBox>("textKeyword", &picBubble)),
      textMain(Add<TextBox>("textMain", &picBubble, true)),
      TextAnswer(Add<TextBox>("TextAnswer", &picBubble, true)),
      fraAppearance(Add<Frame>("fraAppearance")),
      fraOpen(Add<Frame>("fraOpen")),
      fraReading(Add<Frame>("fraReading")),
      fraQuestion(Add<Frame>("fraQuestion")),
      fraChoiceType(Add<Frame>("fraChoiceType", &fraQuestion)),
      fraTextSize(Add<Frame>("fraTextSize", &fraQuestion)),
      ComboShape(Add<ComboBox>("ComboShape", &fraAppearance, ComboStyle::DropDownList)),
      ComboSize(Add<ComboBox>("ComboSize", &fraAppearance, ComboStyle::DropDownList)),
      CheckOpenWhenReading(Add<CheckBox>("CheckOpenWhenReading", &fraOpen)),
      CheckReadOnOpen(Add<CheckBox>("CheckReadOnOpen", &fraReading)),
      CheckSpellKeyword(Add<CheckBox>("CheckSpellKeyword", &fraReading)),
      cmdMore(Add<CommandButton>("cmdMore", &fraQuestion)),
      cmdLess(Add<CommandButton>("cmdLess", &fraQuestion)),
      PreviewButton(Add<CommandButton>("PreviewButton")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      HelpButton(Add<CommandButton>("HelpButton")),
      codec_(codec),
      preview_(std::move(preview)),
      refused_(refused) {
  SetCaption("Bubble Notes");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  // 8775 + 3540 + 240 = 12555 wide: the picture, the column of choices and a right margin. The
  // extra 1200 below the base height leaves room for the row of buttons.
  Resize(kColumnLeft + 3540 + 240, kBaseHeight + 1200);
  // Bigger than the widest bubble, since the tail, the cloud's puffs and its trail are painted
  // outside the bubble's own rectangle.
  picBubble.Move(0, 0, kColumnLeft, kBaseHeight + 480);
  picBubble.Paint = [this](Canvas& c) { PaintBubble(c); };
  picBubble.MouseDown = [this](int, int, int32_t x, int32_t y) { MouseDown(x, y); };
  picBubble.MouseMove = [this](int, int, int32_t x, int32_t y) { MouseMove(x, y); };
  picBubble.MouseUp = [this](int, int, int32_t x, int32_t y) { MouseUp(x, y); };

  // The bubble's inside.
  const int32_t inner = areaLeft_ + 240;
  textKeyword.SetAlignment(Alignment::Center);
  textKeyword.Move(inner, areaTop_ + 165, kNarrowWidth - 480, kKeywordHeight);
  textMain.SetVerticalScrollBar(true);
  textMain.Move(inner, textKeyword.Top() + kKeywordHeight + 60, kNarrowWidth - 480, kMainHeight);
  // Lies 165 + 315 + 60 + 1800 + 165 = 2505 twips below areaTop_. LayoutBubble starts its height
  // from the same sum, so a change in this spacing has to be made there too.
  const int32_t answerTop = textMain.Top() + kMainHeight + 165;
  TextAnswer.Move(inner, answerTop, kNarrowWidth - 480, kOneLineHeight);
  TextAnswer.SetVisible(false);
  // Captions start 360 right of the inner edge to clear the 255 wide button or box in front of
  // them. ShowRow returns to these two values after a match has moved the captions.
  captionLeft_ = inner + 360;
  captionWidth_ = kNarrowWidth - 480 - 360;
  // Leaves 240 between the right column and the edge of the wide bubble, the form a match uses:
  // 8295 - 2640 = 5655 from areaLeft_.
  const int32_t rhsLeft = areaLeft_ + kBaseWidth - (kRhsWidth + 240);
  for (int i = 0; i < kMaxOptions; ++i) {
    const std::string n = "(" + std::to_string(i) + ")";
    // Top of the row's button; the caption sits 45 higher. Row 2 has its button at answerTop + 795
    // and its caption at answerTop + 750.
    const int32_t rowTop = answerTop + 45 + i * (kRowHeight + 60);
    CheckAnswer[i] = &Add<CheckBox>("CheckAnswer" + n, &picBubble);
    CheckAnswer[i]->Move(inner, rowTop, 255, 255);
    // Shares its place with the row's check box. ShowRow shows at most one of the two.
    OptAnswer[i] = &Add<OptionButton>("OptAnswer" + n, &picBubble);
    OptAnswer[i]->Move(inner, rowTop, 255, 255);
    optionCaption[i] = &Add<TextBox>("optionCaption" + n, &picBubble);
    optionCaption[i]->SetMaxLength(kCaptionLength);
    optionCaption[i]->Move(captionLeft_, rowTop - 45, captionWidth_, kRowHeight);
    // A full caption takes no more characters, and says so.
    optionCaption[i]->KeyDown = [this, i](int& code, int shift) {
      // Keys that type nothing, and any key while there is still room, pass untouched. Otherwise
      // the code is set to 0, which swallows the key, before the sound.
      if (!TypesCharacter(code, shift) || CaptionChars(optionCaption[i]->Text()) < kCaptionLength) return;
      code = 0;
      refused_.Beep();
    };
    matchRHS[i] = &Add<TextBox>("matchRHS" + n, &picBubble);
    matchRHS[i]->SetMaxLength(45);
    matchRHS[i]->Move(rhsLeft, rowTop - 45, kRhsWidth, kRowHeight);
    matchLine[i] = &Add<Line>("matchLine" + n, &picBubble);
    matchLine[i]->SetThickness(2);
    matchLine[i]->SetColour(0);
    // The line starts 60 to the right of the left caption as a match lays it out (kRhsWidth wide
    // from the inner edge), at the middle of the row.
    const int32_t x1 = inner + kRhsWidth + 60, y = rowTop - 45 + kRowHeight / 2;
    matchLine[i]->SetEnds(x1, y, x1 + kLineLength, y);
    // Keeps the loose right end, not the start; RestLine, JoinLine and MouseMove get the start
    // back by subtracting kLineLength.
    rest_[static_cast<std::size_t>(i)] = {x1 + kLineLength, y};
    // Nothing of a row is seen until ShowRow or QuestionClicked turns on what the chosen question
    // needs.
    for (Control* c : std::initializer_list<Control*>{CheckAnswer[i], OptAnswer[i], optionCaption[i], matchRHS[i],
                                                      matchLine[i]})
      c->SetVisible(false);
  }
  // Remembered so that MouseUp can undo the red that MouseDown gives a dragged line.
  lineColour_ = matchLine[0]->GetColour();
  rhsColour_ = 0;

  // The choices beside the bubble.
  auto label = [&](const char* name, const char* caption, Control* in, int32_t left, int32_t top) {
    Label& l = Add<Label>(name, in);
    l.SetCaption(caption);
    l.Move(left, top, 900, 255);
  };
  fraAppearance.SetCaption("Appearance");
  fraAppearance.Move(kColumnLeft, 120, 3540, 1110);
  label("lblShape", "Shape", &fraAppearance, 150, 330);
  ComboShape.Move(1100, 300, 2280, 315);
  // Position and wording both matter: editTeacherNote selects by index, 1 being the cloud, while
  // LayoutBubble, PaintBubble and CollectNote compare the text with "Cloud". The sizes below are
  // used in the same two ways.
  ComboShape.AddItem("Balloon");
  ComboShape.AddItem("Cloud");
  label("lblSize", "Size", &fraAppearance, 150, 720);
  ComboSize.Move(1100, 690, 2280, 315);
  ComboSize.AddItem("Large");
  ComboSize.AddItem("Small");
  fraOpen.SetCaption("Open Options");
  fraOpen.Move(kColumnLeft, 1320, 3540, 1440);
  CheckOpenWhenReading.SetCaption("Open while reading");
  CheckOpenWhenReading.Move(150, 300, 3200, 285);
  // The index carries the meaning: editTeacherNote and CollectNote take 0 as before the unit, 1 as
  // at the word and 2 as after the unit.
  const char* opens[] = {"Open before unit is read", "Open when word is read", "Open after unit is read"};
  for (int i = 0; i < 3; ++i) {
    OptionOpen[i] = &Add<OptionButton>("OptionOpen(" + std::to_string(i) + ")", &fraOpen);
    OptionOpen[i]->SetCaption(opens[i]);
    OptionOpen[i]->Move(390, 600 + i * 270, 3050, 270);
  }
  fraReading.SetCaption("Reading Options");
  fraReading.Move(kColumnLeft, 2850, 3540, 900);
  CheckReadOnOpen.SetCaption("Read note on open");
  CheckReadOnOpen.Move(150, 300, 3200, 270);
  CheckSpellKeyword.SetCaption("Spell keyword");
  CheckSpellKeyword.Move(390, 570, 3000, 270);
  fraQuestion.SetCaption("Question Options");
  fraQuestion.Move(kColumnLeft, 3840, 3540, 2580);
  // QuestionSelected casts the button's index straight to Question, so this order has to follow
  // the enumeration. The same holds for the choice kinds below and ChoiceSelected.
  const char* questions[] = {"No question", "True or False", "Multiple Choice", "Text Answer"};
  for (int i = 0; i < 4; ++i) {
    optQuestionType[i] = &Add<OptionButton>("optQuestionType(" + std::to_string(i) + ")", &fraQuestion);
    optQuestionType[i]->SetCaption(questions[i]);
  }
  optQuestionType[0]->Move(150, 300, 3200, 270);
  optQuestionType[1]->Move(150, 570, 3200, 270);
  optQuestionType[2]->Move(150, 840, 1900, 270);
  optQuestionType[3]->Move(150, 1890, 3200, 270);
  // A borderless frame of their own keeps the choice kinds apart from the question kinds, as one
  // of each is set at the same time.
  fraChoiceType.SetBorderStyle(0);
  fraChoiceType.Move(390, 1110, 2000, 780);
  const char* choices[] = {"Radio Button", "Checkbox", "Match"};
  for (int i = 0; i < 3; ++i) {
    optMultipleChoiceType[i] = &Add<OptionButton>("optMultipleChoiceType(" + std::to_string(i) + ")", &fraChoiceType);
    optMultipleChoiceType[i]->SetCaption(choices[i]);
    optMultipleChoiceType[i]->Move(0, i * 255, 1900, 255);
  }
  cmdMore.SetCaption("+");
  cmdMore.SetToolTipText("More choices");
  cmdMore.Move(2520, 1140, 420, 375);
  cmdLess.SetCaption("-");
  cmdLess.SetToolTipText("Fewer choices");
  cmdLess.Move(2970, 1140, 420, 375);
  fraTextSize.SetBorderStyle(0);
  fraTextSize.Move(390, 2160, 3000, 300);
  const char* sizes[] = {"One line", "Multi-line"};
  for (int i = 0; i < 2; ++i) {
    optTextSize[i] = &Add<OptionButton>("optTextSize(" + std::to_string(i) + ")", &fraTextSize);
    optTextSize[i]->SetCaption(sizes[i]);
    optTextSize[i]->Move(i * 1440, 0, 1400, 270);
  }
  PreviewButton.SetCaption("&Preview");
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);
  HelpButton.SetCaption("&Help");
  // Four buttons 1020 wide with gaps of 60, flush with the right edge of the choices: they start
  // at 8055 and the last ends at 8055 + 3 * 1080 + 1020 = 12315.
  int32_t left = kColumnLeft + 3540 - 4 * 1080 + 60;
  for (CommandButton* b : {&PreviewButton, &OKButton, &CancelButton, &HelpButton}) {
    b->Move(left, kBaseHeight + 600, 1020, 375);
    left += 1080;
  }

  // Handlers.
  for (OptionButton* b : optQuestionType) b->Click = [this] { QuestionClicked(false); };
  // True tells QuestionClicked that the kind of choice itself was clicked, which for radio buttons
  // also clears the marked option.
  for (OptionButton* b : optMultipleChoiceType) b->Click = [this] { QuestionClicked(true); };
  // The box is resized first because LayoutBubble reads its height to work out the bubble's.
  optTextSize[0]->Click = [this] {
    TextAnswer.Move(TextAnswer.Left(), TextAnswer.Top(), TextAnswer.Width(), kOneLineHeight);
    LayoutBubble(false);
  };
  optTextSize[1]->Click = [this] {
    TextAnswer.Move(TextAnswer.Left(), TextAnswer.Top(), TextAnswer.Width(), kMultiLineHeight);
    LayoutBubble(false);
  };
  cmdMore.Click = [this] { More(); };
  cmdLess.Click = [this] { Less(); };
  // Laid out with force, so the boxes are placed again even if the size stays the same. The option
  // buttons and check boxes then take the new fill as their background, or they would stand out as
  // patches on the bubble.
  ComboShape.Click = [this] {
    LayoutBubble(true);
    const Colour back = ComboShape.Text() == "Cloud" ? kCloudColour : kBalloonColour;
    for (int i = 0; i < kMaxOptions; ++i) {
      CheckAnswer[i]->SetBackColor(back);
      OptAnswer[i]->SetBackColor(back);
    }
  };
  CheckOpenWhenReading.Click = [this] {
    for (OptionButton* b : OptionOpen) b->SetEnabled(CheckOpenWhenReading.Value() == 1);
  };
  // Spelling is part of reading on open, so turning reading off clears the spelling box as well as
  // disabling it; CollectNote reads the value and does not look at whether the box is enabled.
  CheckReadOnOpen.Click = [this] {
    const bool on = CheckReadOnOpen.Value() == 1;
    if (!on) CheckSpellKeyword.SetValue(false);
    CheckSpellKeyword.SetEnabled(on);
  };
  textMain.Change = [this] { LayoutBubble(false); };
  // The note is collected before the form hides. Hiding ends the modal Show in editTeacherNote,
  // which then looks at ok_ and result_.
  OKButton.Click = [this] {
    result_ = CollectNote();
    ok_ = true;
    Hide();
  };
  // ok_ stays false, as editTeacherNote set it before showing, so the caller's text is left alone.
  CancelButton.Click = [this] { Hide(); };
  HelpButton.Click = [] { HelpModule::ShowHelpTopic(kHelpTopic); };
  // Collects the note as OK does but leaves ok_ alone: a preview followed by Cancel still changes
  // nothing for the caller.
  PreviewButton.Click = [this] {
    result_ = CollectNote();
    if (!preview_) return;
    // The form's top is its frame's; the button stands below the caption.
    const int32_t x1 = Left() + PreviewButton.Left();
    // The caption's height comes in pixels and is turned into twips; a caption of 22 pixels at 15
    // twips each would add 330.
    const int32_t y1 = Top() + PreviewButton.Top() + MeasureFrame(*this).caption * Runtime::TwipsPerPixelY();
    // The Preview button's own rectangle is handed over as the place the note is anchored to.
    preview_(result_, x1, y1, x1 + PreviewButton.Width(), y1 + PreviewButton.Height());
  };
}

frmTeacherNoteEdit::~frmTeacherNoteEdit() = default;

// Takes the first button that is set and falls back to kNone when none is.
frmTeacherNoteEdit::Question frmTeacherNoteEdit::QuestionSelected() const {
  for (int i = 0; i < 4; ++i)
    if (optQuestionType[i]->Value()) return static_cast<Question>(i);
  return kNone;
}

// Falls back to kRadio when no kind is set, so the result says something only while the question
// is kMultiple; callers test that as well.
frmTeacherNoteEdit::Choice frmTeacherNoteEdit::ChoiceSelected() const {
  for (int i = 0; i < 3; ++i)
    if (optMultipleChoiceType[i]->Value()) return static_cast<Choice>(i);
  return kRadio;
}

// Decodes the note into the controls, shows the dialog modally and, after OK, writes the newly
// encoded text back. Returns false with noteText untouched when editing is locked or the dialog
// was cancelled.
bool frmTeacherNoteEdit::editTeacherNote(std::string& noteText) {
  if (!app::FeatureLocks.BubbleEditEnabled) return false;
  optionCount_ = 1;
  // LayoutBubble returns at once while this is set, so handlers that run during the filling cannot
  // lay out a half-filled dialog. One forced layout follows at the end.
  layoutSuspended_ = true;
  TeacherNote n;
  // The note receives the flags, texts and count, while the captions and the parsed answers are
  // asked of the codec afterwards. Decoding must therefore come before the getters below.
  codec_.decodeNote(noteText, n);
  optionCount_ = n.numOpts;
  // Each opening starts from the dialog as designed: nothing of the note
  // edited before (its captions, its answer, its kinds of question and of
  // opening) carries over into this one.
  for (int i = 0; i < kMaxOptions; ++i) {
    optionCaption[i]->SetText("");
    matchRHS[i]->SetText("");
  }
  TextAnswer.SetText("");
  TextAnswer.Move(TextAnswer.Left(), TextAnswer.Top(), TextAnswer.Width(), kOneLineHeight);
  for (OptionButton* b : optMultipleChoiceType) b->SetValue(false);
  for (OptionButton* b : optTextSize) b->SetValue(false);
  for (OptionButton* b : OptionOpen) b->SetValue(false);
  textKeyword.SetText(n.keyword);
  textMain.SetText(n.helpText);
  // -1 means the row is joined to nothing. The lines are put at rest next, so that the drawing
  // agrees with it.
  joins_.fill(-1);
  for (int i = 0; i < kMaxOptions; ++i) RestLine(i);
  // A note without options has a count of 0 and becomes 1, as the dialog keeps at least one row; a
  // count above kMaxOptions would run past the control arrays.
  optionCount_ = std::clamp<int16_t>(optionCount_, 1, kMaxOptions);
  ComboShape.SetListIndex(n.appearanceFlag == kCloud ? 1 : 0);
  // Sizes under kLarge show as Small, and CollectNote will write kSmall for them.
  ComboSize.SetListIndex(n.bubbleFontSize < kLarge ? 1 : 0);
  const bool opens = n.openFlag != 0;
  CheckOpenWhenReading.SetValue(opens);
  for (OptionButton* b : OptionOpen) b->SetEnabled(opens);
  if (opens) {
    // Before the unit wins over at the word if both bits are set; any other nonzero flag is shown
    // as after the unit.
    const int which = (n.openFlag & kOpenBeforeUnit) ? 0 : (n.openFlag & kOpenAtWord) ? 1 : 2;
    OptionOpen[which]->SetValue(true);
  }
  const bool reads = (n.readFlag & kReadOnOpen) != 0;
  CheckReadOnOpen.SetValue(reads);
  CheckSpellKeyword.SetEnabled(reads);
  CheckSpellKeyword.SetValue(reads && (n.readFlag & kSpellKeyword) != 0);
  for (int i = 0; i < kMaxOptions; ++i) {
    OptAnswer[i]->SetValue(false);
    CheckAnswer[i]->SetValue(false);
  }
  // True or False is stored as a single choice with the fixed captions CollectNote writes, so that
  // pair is looked for before the general case. A multiple choice note whose first two captions
  // are exactly these opens as True or False too.
  if (n.questFlag == kNoQuestion) {
    optQuestionType[0]->SetValue(true);
  } else if (n.questFlag == kSingleChoice && codec_.getOptionCaption(0) == "&True" &&
             codec_.getOptionCaption(1) == "&False") {
    optionCount_ = 2;
    optQuestionType[1]->SetValue(true);
  } else if (n.questFlag == kSingleChoice || n.questFlag == kCheckBoxes || n.questFlag == kMatch) {
    for (int i = 0; i < optionCount_; ++i) {
      optionCaption[i]->SetText(codec_.getOptionCaption(i));
      if (n.questFlag == kMatch) matchRHS[i]->SetText(codec_.getMatchRHSCaption(i));
    }
    optQuestionType[2]->SetValue(true);
    optMultipleChoiceType[n.questFlag == kSingleChoice ? 0 : n.questFlag == kCheckBoxes ? 1 : 2]->SetValue(true);
  } else {
    optQuestionType[3]->SetValue(true);
    optTextSize[n.questFlag == kOneLine ? 0 : 1]->SetValue(true);
  }
  // The preset answer.
  if (n.questFlag == kSingleChoice) {
    // Marks are set after the question type, because QuestionClicked clears the True and False
    // buttons, and a click on the radio kind clears every option button; a mark set before that
    // would be lost. Only the first answer is taken.
    for (int i = 0; i < optionCount_; ++i)
      if (codec_.getMultiChoiceAnswer(i) >= 0) {
        OptAnswer[i]->SetValue(true);
        break;
      }
  } else if (n.questFlag == kCheckBoxes) {
    for (int i = 0; i < optionCount_; ++i) CheckAnswer[i]->SetValue(codec_.getMultiChoiceAnswer(i) >= 0);
  } else if (n.questFlag == kOneLine || n.questFlag == kMultiLine) {
    TextAnswer.SetText(n.answerStr);
  } else if (n.questFlag == kMatch) {
    // For a match the answer is the index of the right caption. With three rows, 0 to 2 are
    // joined; -1 or 3 and above leave the row at rest.
    for (int i = 0; i < optionCount_; ++i)
      if (const int16_t m = codec_.getMultiChoiceAnswer(i); m >= 0 && m < optionCount_) JoinLine(i, m);
  }
  // The block has to be lifted before the layout or the call would do nothing. Force makes the
  // boxes take their width even when the area is the same as for the last note.
  layoutSuspended_ = false;
  LayoutBubble(true);
  hovered_ = -1;
  ok_ = false;
  dragging_ = false;
  app::ModalDialogGuard modal;
  // Does not return until a handler hides the form, so ok_ and result_ are final on the next line.
  Show(true);
  if (ok_) noteText = result_;
  return ok_;
}

// Gives the first two option buttons back their bare 255 square after True or False widened and
// captioned them. It also hides them, so it has to run before ShowRow decides what is seen.
void frmTeacherNoteEdit::ResetTrueFalse() {
  for (int i = 0; i < 2; ++i) {
    OptAnswer[i]->Move(OptAnswer[i]->Left(), OptAnswer[i]->Top(), 255, 255);
    OptAnswer[i]->SetCaption("");
    OptAnswer[i]->SetVisible(false);
  }
}

// Shows what row i needs for the chosen question and kind, and hides the rest. For anything but
// multiple choice the whole row goes, including the option buttons that True or False borrows.
void frmTeacherNoteEdit::ShowRow(int i, bool show) {
  const Question q = QuestionSelected();
  const Choice c = ChoiceSelected();
  const bool multiple = show && q == kMultiple;
  OptAnswer[i]->SetVisible(multiple && c == kRadio);
  CheckAnswer[i]->SetVisible(multiple && c == kCheck);
  matchRHS[i]->SetVisible(multiple && c == kMatchType);
  matchLine[i]->SetVisible(multiple && c == kMatchType);
  optionCaption[i]->SetVisible(multiple);
  if (!multiple) return;
  if (c == kMatchType) {
    // In a match no button stands in front, so the caption moves to the inner edge. It is narrowed
    // to 2400 and aligned right to end just before its line.
    optionCaption[i]->Move(CheckAnswer[0]->Left(), optionCaption[i]->Top(), kRhsWidth, kRowHeight);
    optionCaption[i]->SetAlignment(Alignment::Right);
  } else {
    // Undoes the match placement, which would otherwise stay after a change to radio buttons or
    // check boxes.
    optionCaption[i]->Move(captionLeft_, optionCaption[i]->Top(), captionWidth_, kRowHeight);
    optionCaption[i]->SetAlignment(Alignment::Left);
  }
}

// Brings the controls in line with the chosen question: enables its sub-choices, fills in a
// missing one, shows the rows and sizes the bubble. choiceTypeClicked is true when a kind of
// multiple choice was clicked rather than a question.
void frmTeacherNoteEdit::QuestionClicked(bool choiceTypeClicked) {
  const Question q = QuestionSelected();
  const bool multiple = q == kMultiple;
  for (OptionButton* b : optMultipleChoiceType) b->SetEnabled(multiple);
  for (OptionButton* b : optTextSize) b->SetEnabled(q == kText);
  TextAnswer.SetVisible(q == kText);
  // A text answer needs a size; one line is the default when neither is set. Multiple choice
  // likewise falls back to radio buttons.
  if (q == kText && !optTextSize[0]->Value() && !optTextSize[1]->Value()) optTextSize[0]->SetValue(true);
  if (multiple && !optMultipleChoiceType[0]->Value() && !optMultipleChoiceType[1]->Value() &&
      !optMultipleChoiceType[2]->Value())
    optMultipleChoiceType[0]->SetValue(true);
  if (q != kTrueFalse) ResetTrueFalse();
  for (int i = 0; i < kMaxOptions; ++i) {
    ShowRow(i, i < optionCount_);
    if (multiple && choiceTypeClicked && ChoiceSelected() == kRadio) OptAnswer[i]->SetValue(false);
  }
  // Follows the loop over the rows, since ShowRow has just hidden these two buttons. They are
  // widened to 2055 to hold their own captions, and any mark is cleared.
  if (q == kTrueFalse) {
    const char* captions[] = {"True", "False"};
    for (int i = 0; i < 2; ++i) {
      OptAnswer[i]->Move(OptAnswer[i]->Left(), OptAnswer[i]->Top(), 2055, 255);
      OptAnswer[i]->SetCaption(captions[i]);
      OptAnswer[i]->SetValue(false);
      OptAnswer[i]->SetVisible(true);
    }
  }
  cmdMore.SetEnabled(multiple && optionCount_ < kMaxOptions);
  cmdLess.SetEnabled(multiple && optionCount_ > 1);
  LayoutBubble(false);
}

// Adds a row at the end: with three rows, index 3 is shown and the count becomes 4. Less only
// hides a row, so captions typed there earlier in the same editing come back with it.
void frmTeacherNoteEdit::More() {
  if (optionCount_ >= kMaxOptions) return;
  const int row = optionCount_;
  ++optionCount_;
  ShowRow(row, true);
  if (ChoiceSelected() == kRadio) OptAnswer[row]->SetValue(false);
  cmdMore.SetEnabled(optionCount_ < kMaxOptions);
  cmdLess.SetEnabled(optionCount_ > 1);
  LayoutBubble(false);
}

// Drops the last row along with each join that touches it. Going from four rows to three clears
// row 3's own join, and a row 1 joined to caption 3 goes back to rest.
void frmTeacherNoteEdit::Less() {
  if (optionCount_ <= 1) return;
  --optionCount_;
  const int row = optionCount_;
  ShowRow(row, false);
  joins_[static_cast<std::size_t>(row)] = -1;
  RestLine(row);
  // Rows joined to the caption that went clear their joins.
  for (int i = 0; i < optionCount_; ++i)
    if (joins_[static_cast<std::size_t>(i)] >= optionCount_) {
      joins_[static_cast<std::size_t>(i)] = -1;
      RestLine(i);
    }
  // The count has just gone down, so there is room for one more.
  cmdMore.SetEnabled(true);
  cmdLess.SetEnabled(optionCount_ > 1);
  LayoutBubble(false);
}

// Only draws the line at rest. Whoever breaks a join sets joins_ to -1 as well, or CollectNote
// would still write the old one.
void frmTeacherNoteEdit::RestLine(int row) {
  Line& line = *matchLine[row];
  const auto [x, y] = rest_[static_cast<std::size_t>(row)];
  line.SetEnds(x - kLineLength, y, x, y);
}

// Records the join and draws the line to it. Both indexes must be in range, and several rows may
// be joined to the same right caption, as nothing here displaces an earlier join.
void frmTeacherNoteEdit::JoinLine(int row, int rhs) {
  joins_[static_cast<std::size_t>(row)] = static_cast<int16_t>(rhs);
  const auto [x, y] = rest_[static_cast<std::size_t>(row)];
  const TextBox& target = *matchRHS[rhs];
  // Ends 60 left of the caption at half its height. MouseDown works out the same point to find the
  // end, so the two must agree.
  matchLine[row]->SetEnds(x - kLineLength, y, target.Left() - 60, target.Top() + target.Height() / 2);
}

// Works out the bubble's width and height from the question and repaints it. The area members set
// here are what BubbleOutline and PaintBubble draw from.
void frmTeacherNoteEdit::LayoutBubble(bool force) {
  if (layoutSuspended_) return;
  const Question q = QuestionSelected();
  const bool match = q == kMultiple && ChoiceSelected() == kMatchType;
  const int32_t width = match ? kBaseWidth : kNarrowWidth;
  // The text boxes keep 240 free on each side: 7815 wide in a match, 4575 otherwise.
  if (width != areaWidth_ || force)
    for (TextBox* box : {&textKeyword, &textMain, &TextAnswer})
      box->Move(box->Left(), box->Top(), width - 480, box->Height());
  // 1800 + 315 + 330 + 60 = 2505, the distance from the bubble's top to its answer area; each case
  // adds its answers and the bottom margin.
  int32_t height = textMain.Height() + textKeyword.Height() + 330 + 60;
  switch (q) {
    case kNone: height += 330; break;
    case kTrueFalse: height += (kRowHeight + 60) * 2 + 240; break;
    case kMultiple:
      // Three options add 3 * 375 + 330 = 1455, for a bubble 3960 high.
      height += (kRowHeight + 60) * optionCount_ + 330;
      if (match && ComboShape.Text() == "Cloud") height += 150;
      break;
    // The text box's present height counts: one line adds 360 + 390 = 750, several lines add 3045
    // + 390 = 3435.
    case kText: height += TextAnswer.Height() + 60 + 330; break;
  }
  if (width != areaWidth_ || height != areaHeight_ || force) {
    areaWidth_ = width;
    areaHeight_ = height;
  }
  picBubble.Refresh();
}

// The balloon in pixels: a rounded rectangle and a triangle for the tail. Two of the triangle's
// corners lie within the body near the lower left, and the tip stands 5 pixels left of it and 10
// below.
Outline frmTeacherNoteEdit::BubbleOutline() const {
  const int left = TwipsToPixelsX(areaLeft_), top = TwipsToPixelsY(areaTop_);
  const int right = TwipsToPixelsX(areaLeft_ + areaWidth_), bottom = TwipsToPixelsY(areaTop_ + areaHeight_);
  Outline o;
  o.AddRoundRect(left, top, right - left, bottom - top, 50, 50);
  o.AddPolygon({{left + 10, bottom - 25}, {left + 30, bottom - 15}, {left - 5, bottom + 10}});
  return o;
}

// Draws the balloon as one outline, or the cloud as a ring of puffs with a body over them and a
// trail of three small ones. Before the first layout the width is 0 and nothing is drawn.
void frmTeacherNoteEdit::PaintBubble(Canvas& c) {
  if (areaWidth_ == 0) return;
  if (ComboShape.Text() != "Cloud") {
    c.DrawOutline(BubbleOutline(), kBalloonColour, true, 0);
    return;
  }
  const int left = TwipsToPixelsX(areaLeft_), top = TwipsToPixelsY(areaTop_);
  const int right = TwipsToPixelsX(areaLeft_ + areaWidth_), bottom = TwipsToPixelsY(areaTop_ + areaHeight_);
  // The ring runs 8 pixels outside the bubble's rectangle on each side, so the puffs show around
  // the body.
  const int x0 = left - 8, y0 = top - 8, W = right - left + 16, H = bottom - top + 16;
  int r = 0, nA = 0, nD = 0, sA = 0, sD = 0;
  // The longer side gets five puffs whose radius is a sixth of it, set one radius apart. With W =
  // 600 and H = 450, r is 100 and the top puffs start at 0 to 400, the last ending at 600; the
  // shorter side gets 450 / 100 = 4, spaced (450 - 200) / 3 = 83.
  if (W >= H) {
    r = (W + 3) / 6;
    nA = 5;
    sA = r;
    // The tests here and in the next line keep a tiny bubble from dividing by zero.
    nD = r > 0 ? H / r : 0;
    sD = nD > 1 ? (H - 2 * r) / (nD - 1) : 0;
  } else {
    r = (H + 3) / 6;
    nD = 5;
    sD = r;
    nA = r > 0 ? W / r : 0;
    sA = nA > 1 ? (W - 2 * r) / (nA - 1) : 0;
  }
  const int d = 2 * r;
  auto circle = [&](int x, int y, int w, int h) {
    Outline o;
    o.AddEllipse(x, y, w, h);
    c.DrawOutline(o, kCloudColour, true, kGrey);
  };
  // The ring is drawn clockwise: top, right, bottom, left. The later loops start at 1 or 2 so that
  // no corner puff is drawn twice, and every other puff is shifted 5 pixels to make the edge
  // uneven.
  for (int i = 0; i < nA; ++i) circle(x0 + i * sA, y0 + (i % 2 ? 5 : 0), d, d);
  for (int j = 1; j < nD; ++j) circle(x0 + W - 5 - d + (j % 2 ? 5 : 0), y0 + j * sD, d, d);
  for (int j = 1; j < nA; ++j) circle(x0 + W - j * sA - d, y0 + H - 5 - d + (j % 2 ? 5 : 0), d, d);
  for (int k = 2; k < nD; ++k) circle(x0 + 5 + (k % 2 ? -5 : 0), y0 + H - (k - 1) * sD - d, d, d);
  // Drawn after the ring, so that its fill covers the arcs of the puffs inside the cloud and
  // leaves the outer ones.
  Outline body;
  body.AddRoundRect(left + 10, top + 10, right - left - 20, bottom - top - 20, 90, 90);
  c.DrawOutline(body, kCloudColour, false, 0);
  // The trail grows towards the cloud: 12 by 12, 26 by 17, then 30 by 25, each nearer to the
  // bottom edge. Its left positions are counted from the picture's edge, not from the bubble's.
  circle(0, bottom + 25, 12, 12);
  circle(13, bottom + 17, 26, 17);
  circle(41, bottom + 2, 30, 25);
}

// Reads the controls into a note and encodes it. Captions go into the codec rather than the note,
// so they have to be set before encodeNote; OK and Preview both come through here.
std::string frmTeacherNoteEdit::CollectNote() {
  TeacherNote n;
  n.appearanceFlag = ComboShape.Text() == "Cloud" ? kCloud : kBalloon;
  n.bubbleFontSize = ComboSize.Text() == "Large" ? kLarge : kSmall;
  n.openFlag = 0;
  if (CheckOpenWhenReading.Value() == 1)
    n.openFlag = OptionOpen[0]->Value() ? kOpenBeforeUnit : OptionOpen[1]->Value() ? kOpenAtWord : kOpenAfterUnit;
  n.readFlag = static_cast<int16_t>((CheckReadOnOpen.Value() == 1 ? kReadOnOpen : 0) |
                                    (CheckSpellKeyword.Value() == 1 ? kSpellKeyword : 0));
  n.keyword = textKeyword.Text();
  n.helpText = textMain.Text();
  const Question q = QuestionSelected();
  const Choice choice = ChoiceSelected();
  // Gives the first marked option as an index and a comma, such as "2,", or an empty string when
  // none is marked.
  auto firstChosen = [&](int count) {
    for (int i = 0; i < count; ++i)
      if (OptAnswer[i]->Value()) return std::to_string(i) + ",";
    return std::string();
  };
  switch (q) {
    case kNone: break;
    case kTrueFalse:
      n.questFlag = kSingleChoice;
      n.numOpts = 2;
      // These exact captions are how editTeacherNote knows a True or False question again;
      // changing them here alone would make it reopen as multiple choice.
      codec_.setOptionCaption(0, "&True");
      codec_.setOptionCaption(1, "&False");
      n.answerStr = firstChosen(2);
      break;
    case kMultiple:
      n.questFlag = choice == kRadio ? kSingleChoice : choice == kCheck ? kCheckBoxes : kMatch;
      n.numOpts = optionCount_;
      for (int i = 0; i < optionCount_; ++i) {
        codec_.setOptionCaption(i, optionCaption[i]->Text());
        if (choice == kMatchType) codec_.setMatchRHSCaption(i, matchRHS[i]->Text());
        // Only the checked rows are listed: rows 0 and 2 give "0,2,".
        if (choice == kCheck && CheckAnswer[i]->Value() == 1) n.answerStr += std::to_string(i) + ",";
        // Each row writes an entry, even -1, because the position stands for the row. Rows joined
        // to 2, to nothing and to 0 give "2,-1,0,".
        if (choice == kMatchType) n.answerStr += std::to_string(joins_[static_cast<std::size_t>(i)]) + ",";
      }
      if (choice == kRadio) n.answerStr = firstChosen(optionCount_);
      break;
    case kText:
      n.questFlag = optTextSize[0]->Value() ? kOneLine : kMultiLine;
      n.answerStr = TextAnswer.Text();
      break;
  }
  return codec_.encodeNote(n);
}

// Starts dragging a match line if the mouse is within kGrab of its loose end on both axes. Where
// rows are joined to one caption their ends coincide, and the lowest row is picked up.
void frmTeacherNoteEdit::MouseDown(int32_t x, int32_t y) {
  if (QuestionSelected() != kMultiple || ChoiceSelected() != kMatchType) return;
  for (int i = 0; i < optionCount_; ++i) {
    // The loose end: the line's join point or its rest end.
    const int16_t join = joins_[static_cast<std::size_t>(i)];
    const TextBox* target = join >= 0 ? matchRHS[join] : nullptr;
    const int32_t ex = target ? target->Left() - 60 : rest_[static_cast<std::size_t>(i)].first;
    const int32_t ey = target ? target->Top() + target->Height() / 2 : rest_[static_cast<std::size_t>(i)].second;
    if (std::abs(ex - x) < kGrab && std::abs(ey - y) < kGrab) {
      // joins_ keeps the old join during the drag; MouseUp settles what becomes of it.
      dragging_ = true;
      dragRow_ = i;
      matchLine[i]->SetColour(kRed);
      return;
    }
  }
}

// Draws the line's end at the mouse and marks in red the right caption it would join. hovered_
// carries that caption to MouseUp, -1 for none.
void frmTeacherNoteEdit::MouseMove(int32_t x, int32_t y) {
  if (!dragging_) return;
  const auto [rx, ry] = rest_[static_cast<std::size_t>(dragRow_)];
  matchLine[dragRow_]->SetEnds(rx - kLineLength, ry, x, y);
  int hit = -1;
  // The right boxes share their left edge and width, so the first one stands for the column in the
  // sideways test.
  const TextBox& first = *matchRHS[0];
  if (x > first.Left() - kGrab && x < first.Left() + first.Width() + kGrab)
    for (int k = 0; k < optionCount_; ++k)
      if (y >= matchRHS[k]->Top() - 60 && y <= matchRHS[k]->Top() + matchRHS[k]->Height() + 60) {
        hit = k;
        break;
      }
  // Nothing is recoloured while the mouse stays over the same caption. When it moves on, the old
  // one gets its colour back before hovered_ is replaced.
  if (hit == hovered_) return;
  if (hovered_ >= 0) matchRHS[hovered_]->SetForeColor(rhsColour_);
  hovered_ = hit;
  if (hit >= 0) matchRHS[hit]->SetForeColor(kRed);
}

// Ends the drag: released over a right caption the row is joined to it, released elsewhere it
// loses its join and the line goes back to rest.
void frmTeacherNoteEdit::MouseUp(int32_t, int32_t) {
  if (!dragging_) return;
  matchLine[dragRow_]->SetColour(lineColour_);
  if (hovered_ < 0) {
    joins_[static_cast<std::size_t>(dragRow_)] = -1;
    RestLine(dragRow_);
  } else {
    matchRHS[hovered_]->SetForeColor(rhsColour_);
    JoinLine(dragRow_, hovered_);
    // Cleared for the next drag, which would otherwise begin with this caption as its target.
    hovered_ = -1;
  }
  dragging_ = false;
}

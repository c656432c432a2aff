// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/frmbubblehelp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "app/core/application.h"
#include "app/core/usersettings.h"
#include "controls/speech/insertmarksctrl.h"
#include "controls/speech/speechtags.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/palette.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;
using namespace TeacherNotes;
using ATX45Lib::ATX45;

namespace {

// Sizes in this file are in twips (1440 to the inch), except inside BubbleShape and Paint, which
// divide by TwipsPerPixelX to get pixels. The text height also serves as the upper limit for the
// help box in LayoutBubble.
constexpr int32_t kDesignTextHeight = 2445, kDesignCaptionWidth = 4275;
constexpr int32_t kDesignWidth = 11550, kDesignHeight = 7935;
// Colours hold red in the lowest byte, as kMatchRed shows, so 0x00E1FFFF is full red and green
// with a blue of E1.
constexpr int32_t kBubbleYellow = 0x00E1FFFF, kBubbleWhite = 0x00FFFFFF, kBubbleGrey = 0x00808080, kMatchRed = 0x000000FF;
// Write-protection modes of the text boxes. Code that changes text or formatting switches a box to
// kProgram first and puts it back to kReadOnly, or to kUserEdits for the answer box, when it is
// done.
constexpr int16_t kReadOnly = -1, kProgram = 2, kUserEdits = 0;
// How near the pointer must be to a line's end to grab it, in both directions. At 15 twips per
// pixel this is 8 pixels.
constexpr int32_t kLineGrab = 120;
// Key codes.
constexpr int kEscape = 27, kF3 = 114, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kAlt = 18;

// Looks at the last character alone: "Ready?" counts as ended, but "Ready? " with a trailing space
// does not. An empty string returns false, so a caller that adds an ending gives it one.
bool EndsWithPunctuation(const std::string& s) {
  return !s.empty() && std::string_view("?.!,;:").find(s.back()) != std::string_view::npos;
}

// What the note's author typed is spoken as text, never as speech tags.
std::string Escaped(const std::string& text) { return zt::text::ReplaceAll(text, "\\", "\\\\"); }

// Inserts a numbered bookmark tag for the words of the text. FirstWord and NextWord later read
// those numbers as character offsets into the displayed text, so a change of numbering here also
// changes which letters are highlighted. Backslashes are doubled so that typed text cannot form a
// tag.
std::string Marked(const std::string& text, bool finalMark = false) {
  vocalon::CInsertMarksCtrl marks;
  marks.SetDoubleBackslashes(true);
  marks.SetRepeatLimit(1000);
  marks.SetFirstMark(0);
  marks.SetFinalBookmark(finalMark);
  marks.SetText(text);
  return marks.MarkedText();
}

// The reading colours (RGB) the student chose, and whether they colour
// the text's background (else the text itself).
int32_t SectionColour() { return static_cast<int32_t>(zt::gdi::ColourOfNumber(app::Settings.SectionColorNumber)); }
int32_t WordColour() { return static_cast<int32_t>(zt::gdi::ColourOfNumber(app::Settings.WordColorNumber)); }
bool HighlightBackground() { return app::Settings.TextHighlightMode != 0; }

// The apostrophe is spelled as one word.
std::string Spelling(app::Voice& speech, const std::string& keyword) {
  std::string s = speech.GetSpelledText(keyword);
  const std::string quote = "single quotation mark";
  // The replacement also takes the one character that follows the phrase; the min keeps the count
  // inside the string when the phrase ends it. The search resumes 10 characters on, the length of
  // "apostrophe".
  for (std::size_t at = s.find(quote); at != std::string::npos; at = s.find(quote, at + 10))
    s.replace(at, std::min(quote.size() + 1, s.size() - at), "apostrophe");
  return s;
}

// Counts characters, not bytes, because the results are used as positions in the text boxes.
int32_t Chars(const std::string& s) { return static_cast<int32_t>(zt::text::Length(s)); }

}  // namespace

namespace TeacherNotes {

// Builds the text for the speech engine as parts in a fixed order: keyword, help text, left
// captions, right captions, answer. The Start...Part methods and bubbleHelpBookmark walk through
// the same order on screen and skip the same empty parts, so a part added, dropped or moved here
// must be changed there too. skipSpelling is written only when the keyword is spelled out.
std::string BubbleSpeechText(const TeacherNote& note, const TeacherNoteText& codec, const std::string& answer,
                             app::Voice& speech, int32_t* skipSpelling) {
  std::string text;
  const std::string partMark = vocalon::BookmarkTag(kPartMark);
  // A part mark goes between two parts and not after the last one. When the mark arrives, the part
  // before it has been read; the end of the last part is noticed through bubbleHelpSpeechStopped
  // instead.
  auto part = [&](const std::string& body) {
    if (!text.empty()) text += partMark;
    text += body;
  };
  // Gives the voice a pause between parts. The added ". " is spoken text only and does not appear
  // in the boxes, so it must stay behind the marked words, where it cannot shift their offsets.
  auto ending = [](const std::string& s) { return EndsWithPunctuation(s) ? std::string() : std::string(". "); };
  if (!note.keyword.empty()) {
    if (!(note.readFlag & kSpellKeyword)) {
      part(Marked(note.keyword) + ending(note.keyword));
    } else {
      // The keyword is said, spelled and said again: "cat" becomes "cat, ", mark 1, the marked
      // letters, then "cat. ". Mark 1 moves the highlight onto the first letter. The two spoken
      // keywords carry no word marks, because while spelling each bookmark counts as one letter.
      part(Escaped(note.keyword) + (EndsWithPunctuation(note.keyword) ? " \\mrk=1\\ " : ", \\mrk=1\\ ") +
           Marked(Spelling(speech, note.keyword), true) + " " + Escaped(note.keyword) + ending(note.keyword));
      // The spelled letters carry marks of their own: the word search
      // starts after them.
      if (skipSpelling) *skipSpelling = static_cast<int32_t>(text.size() + partMark.size());
    }
  }
  if (!note.helpText.empty()) part(Marked(note.helpText) + ending(note.helpText));
  if (note.questFlag == kSingleChoice || note.questFlag == kCheckBoxes || note.questFlag == kMatch) {
    // Captions are spoken without their ampersands, just as PrepareCaption displays them;
    // otherwise the word offsets would not fit the boxes. The position returned in "at" is not
    // needed here.
    for (int i = 0; i < note.numOpts; ++i) {
      int32_t at = 0;
      const std::string caption = removeAmpersands(codec.getOptionCaption(i), at);
      part(" " + Marked(caption) + ending(caption));
    }
    if (note.questFlag == kMatch)
      for (int i = 0; i < note.numOpts; ++i) {
        int32_t at = 0;
        const std::string caption = removeAmpersands(codec.getMatchRHSCaption(i), at);
        part(" " + Marked(caption) + ending(caption));
      }
  }
  // The answer is the last part, so it needs neither an ending nor a mark behind it.
  if ((note.questFlag == kOneLine || note.questFlag == kMultiLine) && !answer.empty()) part(Marked(answer));
  return text;
}

}  // namespace TeacherNotes

// Creates the controls once, for the largest number of options, and wires their events. Nothing
// here depends on a note: LayoutBubble later shows, fills and places the controls that the current
// note needs.
frmBubbleHelp::frmBubbleHelp(TeacherNoteText& codec, app::Voice& speech)
    : Form("frmBubbleHelp"),
      picShape(Add<PictureBox>("picShape")),
      mainHelp(Add<ATX45>("mainHelp")),
      choiceFrame(Add<Frame>("choiceFrame")),
      focusRect(Add<Shape>("focusRect", &choiceFrame)),
      TextAnswer(Add<ATX45>("TextAnswer")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      speakDialogTimer(Add<Timer>("speakDialogTimer")),
      codec_(codec),
      speech_(speech) {
  SetCaption("Bubble Note");
  SetBorderStyle(BorderStyle::None);
  SetShowInTaskbar(false);
  Resize(kDesignWidth, kDesignHeight);
  picShape.Move(0, 0, kDesignWidth, kDesignHeight);
  picShape.Paint = [this](Canvas& c) {
    if (isBalloon_) {
      c.DrawOutline(BubbleShape(), kBubbleYellow, true, 0);
      return;
    }
    // The cloud's scallops, each framed, with the body filled over their
    // inner arcs.
    const Outline shape = BubbleShape();
    for (const Outline::Part& p : shape.parts) {
      Outline one;
      one.parts.push_back(p);
      c.DrawOutline(one, kBubbleWhite, p.kind == Outline::Part::kEllipse, kBubbleGrey);
    }
    const int tw = Runtime::TwipsPerPixelX();
    Outline body;
    // Covers the same rectangle as the body in BubbleShape, but with corners of 80 instead of 100,
    // so the fill reaches further into the corners and hides more of the arcs there.
    body.AddRoundRect(marginX_ / tw, marginY_ / tw, contentWidth_ / tw, contentHeight_ / tw, 80, 80);
    c.DrawOutline(body, kBubbleWhite, false, 0);
  };
  picShape.MouseDown = [this](int, int, int32_t x, int32_t y) {
    ClearMatchSelection();
    // A drag starts only on the band around the content; PlaceBubble sets the inner rectangle that
    // is excluded here.
    if (x >= moveLeft_ && x <= moveRight_ && y >= moveTop_ && y <= moveBottom_) return;
    windowDragging_ = true;
    dragX_ = x;
    dragY_ = y;
  };
  picShape.MouseMove = [this](int, int, int32_t x, int32_t y) {
    // x and y are relative to the picture, which moves with the window. If it was grabbed at x 100
    // and the pointer is now at 130, the window moves 30 to the right and the pointer is over 100
    // again, so dragX_ and dragY_ stay valid for the whole drag.
    if (windowDragging_) Move(Left() + x - dragX_, Top() + y - dragY_);
  };
  picShape.MouseUp = [this](int, int, int32_t, int32_t) { windowDragging_ = false; };

  mainHelp.Move(975, 960, 9600, kDesignTextHeight);
  mainHelp.SetWriteProtect(kReadOnly);
  mainHelp.SetBorderStyle(0);
  mainHelp.SetScrollBars(2);
  choiceFrame.SetBorderStyle(0);
  choiceFrame.Move(750, 3840, 10050, 2775);
  // Row i owns the option button, the check box and the line with index i. The button and the
  // check box lie at the same place, and LayoutBubble shows at most one of them.
  for (int i = 0; i < kMaxOptions; ++i) {
    const std::string n = "(" + std::to_string(i) + ")";
    OptAnswer[i] = &Add<OptionButton>("OptAnswer" + n, &choiceFrame);
    OptAnswer[i]->Move(450, 165, 225, 255);
    OptAnswer[i]->SetVisible(false);
    CheckAnswer[i] = &Add<CheckBox>("CheckAnswer" + n, &choiceFrame);
    CheckAnswer[i]->Move(450, 165, 225, 255);
    CheckAnswer[i]->SetVisible(false);
    matchLine[i] = &Add<Line>("matchLine" + n, &choiceFrame);
    matchLine[i]->SetThickness(2);
    matchLine[i]->SetColour(0);
    matchLine[i]->SetVisible(false);
    OptAnswer[i]->GotFocus = [this, i] { ShowFocusRect(i); };
    OptAnswer[i]->LostFocus = [this] { focusRect.SetVisible(false); };
    CheckAnswer[i]->GotFocus = [this, i] { ShowFocusRect(i); };
    CheckAnswer[i]->LostFocus = [this] { focusRect.SetVisible(false); };
  }
  focusRect.SetDotted(true);
  focusRect.SetBorderColour(kBubbleGrey);
  focusRect.SetVisible(false);
  // Left captions use indexes 0 to numOpts - 1, and a match question's right captions follow
  // directly from numOpts on, not from kMaxOptions. With 3 rows, right item 0 is optionCaption[3].
  for (int i = 0; i < 2 * kMaxOptions; ++i) {
    optionCaption[i] = &Add<ATX45>("optionCaption(" + std::to_string(i) + ")", &choiceFrame);
    optionCaption[i]->Move(690, 165, kDesignCaptionWidth, 300);
    optionCaption[i]->SetVisible(false);
    optionCaption[i]->SetWriteProtect(kReadOnly);
    optionCaption[i]->SetBorderStyle(0);
    optionCaption[i]->SetScrollBars(0);
    ATX45& box = *optionCaption[i];
    // A caption looks like the label of its answer, so it hands the focus on to the option button
    // or check box. Right captions of a match question do nothing here, which keeps the selected
    // row alive while one of them is clicked.
    box.GotFocus = [this, i] {
      zt::Guard("optionCaption_GotFocus", [&] {
        if (note_.questFlag == kSingleChoice && i < note_.numOpts) {
          OptAnswer[i]->SetValue(true);
          OptAnswer[i]->SetFocus();
        } else if (note_.questFlag == kCheckBoxes && i < note_.numOpts) {
          CheckAnswer[i]->SetFocus();
        } else if (note_.questFlag == kMatch && i < note_.numOpts) {
          SelectRow(i);
        }
      });
    };
    box.Click = [this, i] {
      if (note_.questFlag != kMatch) return;
      if (i < note_.numOpts) {
        // Taking the focus may already have selected the row before the click arrives, in which
        // case there is nothing left to do.
        if (i != selectedRow_) SelectRow(i);
      } else {
        ClickItem(i - note_.numOpts);
      }
    };
    box.MouseUp = [this, i](int, int, int32_t, int32_t) {
      // The box is toggled on mouse up rather than in GotFocus, so gaining the focus does not by
      // itself change the answer.
      if (note_.questFlag == kCheckBoxes && i < note_.numOpts)
        CheckAnswer[i]->SetValue(CheckAnswer[i]->Value() == 1 ? 0 : 1);
    };
  }
  choiceFrame.MouseDown = [this](int, int, int32_t x, int32_t y) { ChoiceMouseDown(x, y); };
  choiceFrame.MouseMove = [this](int, int, int32_t x, int32_t y) { ChoiceMouseMove(x, y); };
  choiceFrame.MouseUp = [this](int) { ChoiceMouseUp(); };
  TextAnswer.Move(960, 3480, 4575, 405);
  TextAnswer.SetVisible(false);
  TextAnswer.SetBorderStyle(0);
  TextAnswer.Click = [this] { stopBubbleSpeech(); };
  // keyCode is passed by reference; setting it to 0 tells the control that the key has been used
  // up.
  mainHelp.KeyDown = [this](int& keyCode, int shift) {
    if (MainHelpKeyDown(keyCode, shift)) keyCode = 0;
  };
  mainHelp.Click = [this] {
    ClearMatchSelection();
    if (Speaking())
      stopBubbleSpeech();
    else
      speakBubble();
  };
  Font buttons;
  buttons.size = 9.75;
  OKButton.SetFont(buttons);
  OKButton.SetCaption("&OK");
  OKButton.Move(OKButton.Left(), OKButton.Top(), 855, 375);
  CancelButton.SetFont(buttons);
  CancelButton.SetCaption("&Cancel");
  CancelButton.Move(CancelButton.Left(), CancelButton.Top(), 855, 375);
  // The bubble's keys (Escape, F3, the match keys) wherever the focus is
  // among the answers and the buttons; a control keeps every other key.
  const auto bubbleKeys = [this](int& keyCode, int shift) {
    if (GenericKeyDown(keyCode, shift)) keyCode = 0;
  };
  for (int i = 0; i < kMaxOptions; ++i) {
    OptAnswer[i]->KeyDown = bubbleKeys;
    CheckAnswer[i]->KeyDown = bubbleKeys;
  }
  for (ATX45* c : optionCaption) c->KeyDown = bubbleKeys;
  TextAnswer.KeyDown = bubbleKeys;
  OKButton.KeyDown = bubbleKeys;
  CancelButton.KeyDown = bubbleKeys;
  OKButton.GotFocus = [this] { ClearMatchSelection(); };
  CancelButton.GotFocus = [this] { ClearMatchSelection(); };
  OKButton.Click = [this] {
    // The answer must be read before HideBubble, which resets the option buttons and check boxes.
    // It goes into a copy of the note, so note_ itself keeps the answer it was opened with.
    newNoteText_ = [&] {
      TeacherNote n = note_;
      n.answerStr = AnswerText();
      return codec_.encodeNote(n);
    }();
    stopBubbleSpeech();
    // showBubbleHelp returns this flag once the bubble is hidden, so it has to be set before
    // HideBubble.
    answered_ = true;
    HideBubble();
  };
  // Leaves answered_ false and newNoteText_ as it was. This is also the sole button of a note
  // without a question, where it is labelled OK, so showBubbleHelp returns false for such a note.
  CancelButton.Click = [this] {
    stopBubbleSpeech();
    HideBubble();
  };
  speakDialogTimer.SetInterval(500);
  speakDialogTimer.SetEnabled(false);
  // Works as a one-shot: it switches itself off at the first tick. OnActivate starts it, so
  // reading begins half a second after the bubble appears, and only if the note asks for that.
  speakDialogTimer.Tick = [this] {
    speakDialogTimer.SetEnabled(false);
    if (Visible() && readOnOpen_) speakBubble();
  };
}

frmBubbleHelp::~frmBubbleHelp() = default;

bool frmBubbleHelp::Speaking() const { return speaking_; }

// Distance from one answer row to the next: 345 with normal text, 435 with large text.
int32_t frmBubbleHelp::RowStep() const { return optionLineHeight_ + 45; }

// Number of captions in use: a match question has a left and a right one for each row. The reading
// order and the clean-up after speech both rely on this count.
int frmBubbleHelp::CaptionParts() const {
  return note_.questFlag == kMatch ? 2 * note_.numOpts : note_.numOpts;
}

// Shows the note beside the rectangle x1, y1, x2, y2 and returns after the bubble has closed: true
// if OK was used to answer, false for cancel, for a note that cannot be decoded, or when a bubble
// is already open. Layout must come before placing, which needs the final size, and both before
// Show.
bool frmBubbleHelp::showBubbleHelp(const std::string& noteText, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (Visible()) return false;
  TeacherNote n;
  // Decodes into a local, so a failure leaves note_ untouched. The codec also holds the option
  // captions and saved choices, which layout and speech fetch from it later, so it must still hold
  // this note while the bubble is open.
  if (!codec_.decodeNote(noteText, n)) return false;
  note_ = n;
  keywordLength_ = Chars(n.keyword);
  helpLength_ = Chars(n.helpText);
  // Above 13 points the rows, captions and bubble widths switch to a larger set. The caption
  // offset lifts the taller caption by 60 so that it lines up with its button; match captions do
  // not use it.
  const bool large = n.bubbleFontSize > 13;
  wideWidth_ = large ? 6055 : 5055;
  mediumWidth_ = large ? 4370 : 3370;
  narrowWidth_ = large ? 3500 : 2500;
  optionLineHeight_ = large ? 390 : 300;
  captionMaxWidth_ = kDesignCaptionWidth + (large ? 1500 : 0);
  captionTopOffset_ = large ? -60 : 0;
  isBalloon_ = n.appearanceFlag == kBalloon;
  readOnOpen_ = (n.readFlag & kReadOnOpen) != 0;
  spellKeyword_ = (n.readFlag & kSpellKeyword) != 0;
  // The same form serves note after note, so a drag or match selection left from the last one is
  // dropped before the layout starts.
  windowDragging_ = lineDragging_ = false;
  selectedRow_ = targetItem_ = -1;
  answered_ = false;
  LayoutBubble();
  PlaceBubble(x1, y1, x2, y2);
  app::ModalDialogGuard modal;
  Show(true);
  return answered_;
}

// Fills and formats caption box i, raises widest if this text needs more room, and returns the
// lower-case access letter, or 0 if there is none. The box width set here is provisional;
// LayoutBubble sets the final one when the widest caption of the column is known.
void frmBubbleHelp::PrepareCaption(int i, const std::string& text, int32_t& widest, int16_t& accelerator) {
  ATX45& box = *optionCaption[i];
  const int32_t back = isBalloon_ ? kBubbleYellow : kBubbleWhite;
  box.Move(box.Left(), box.Top(), 4 * captionMaxWidth_, optionLineHeight_);
  box.SetWrapWidth(captionMaxWidth_ - 150);
  box.SetWriteProtect(kProgram);
  box.SetText("");
  // A caption that was a match question's left one keeps no right alignment.
  box.SetAlignment(0);
  box.SetBackColor(back);
  box.SetFontName("Arial");
  box.SetFontSize(note_.bubbleFontSize);
  box.SetFontBold(1);
  box.SetFontUnder(0);
  int32_t at = 0;
  const std::string plain = removeAmpersands(text, at);
  box.SetSelText(plain);
  accelerator = 0;
  // The position counts from 1, and 0 means no access letter. For "&Red" it is 1: the box selects
  // from 0, underlines the R and stores 'r', which GenericKeyDown compares with the lower-cased
  // key code.
  if (at > 0 && at <= Chars(plain)) {
    box.SetSelStart(at - 1);
    box.SetSelLength(1);
    box.SetFontUnder(1);
    const std::string c = zt::text::LCase(box.SelText());
    accelerator = static_cast<int16_t>(c.empty() ? 0 : static_cast<unsigned char>(c[0]));
  }
  // The text's width on one line; a caption wider than the wrap width
  // wraps and takes the widest the bubble allows.
  zt::gdi::Font font;
  font.face = "Arial";
  font.pointSize = note_.bubbleFontSize;
  font.bold = true;
  // At 15 twips per pixel this gives 96 dpi. A text 100 pixels wide then needs (100 + 12) * 15 =
  // 1680 twips and stays on one line. One of 300 pixels needs 4680, more than 4275 - 150, so it
  // wraps and claims the full 4275.
  const int dpi = 1440 / std::max(1, Runtime::TwipsPerPixelX());
  // With the box's own margins around the text.
  const int32_t width = (zt::gdi::MeasureText(plain, font, dpi).width + 12) * Runtime::TwipsPerPixelX();
  widest = std::max(widest, width <= captionMaxWidth_ - 150 ? width : captionMaxWidth_);
  box.SetSelStart(0);
  box.SetSelLength(0);
  box.SetWriteProtect(kReadOnly);
}

// Fits the controls to note_ in an order where each step needs the one before: the captions give
// the column widths, these give the content width, this wraps the help text and fixes its height,
// the answers go below it, and their height places the buttons and sizes the window.
void frmBubbleHelp::LayoutBubble() {
  const TeacherNote& n = note_;
  const bool choices = n.questFlag == kSingleChoice || n.questFlag == kCheckBoxes || n.questFlag == kMatch;
  const bool match = n.questFlag == kMatch;
  // The cloud needs the wider margin for its scallops and its trail of small ellipses; the balloon
  // has only a tail to fit in.
  marginX_ = marginY_ = isBalloon_ ? 150 : 450;
  const int32_t back = isBalloon_ ? kBubbleYellow : kBubbleWhite;
  mainHelp.Move(marginX_ + 150, marginY_ + 150, mainHelp.Width(), kDesignTextHeight);
  choiceFrame.Move(marginX_ + 150, choiceFrame.Top(), choiceFrame.Width(), choiceFrame.Height());
  mainHelp.SetBackColor(back);
  choiceFrame.SetBackColor(static_cast<Colour>(back));
  int32_t leftWidth = 0, rightWidth = 0;
  if (choices) {
    for (int i = 0; i < n.numOpts; ++i) {
      PrepareCaption(i, codec_.getOptionCaption(i), leftWidth, leftAccel_[static_cast<std::size_t>(i)]);
      // The button is just 225 wide, so its caption is not what the student reads; the text shows
      // in the box beside it. The caption keeps its ampersand, which gives the button its access
      // key.
      if (n.questFlag == kSingleChoice) OptAnswer[i]->SetCaption(codec_.getOptionCaption(i));
      if (n.questFlag == kCheckBoxes) CheckAnswer[i]->SetCaption(codec_.getOptionCaption(i));
      if (match) {
        // Right-aligns the left column, so that its words end next to the lines. The alignment
        // applies to the selected text, hence the selection of the whole caption first.
        optionCaption[i]->SetWriteProtect(kProgram);
        optionCaption[i]->SetSelStart(0);
        optionCaption[i]->SetSelLength(optionCaption[i]->TextLength());
        optionCaption[i]->SetAlignment(1);
        optionCaption[i]->SetSelLength(0);
        optionCaption[i]->SetWriteProtect(kReadOnly);
      }
      // In a match question the left captions themselves take the focus; for other questions the
      // option buttons and check boxes do, so the captions are left out of the tab order.
      optionCaption[i]->SetTabStop(match);
    }
    if (match)
      for (int i = 0; i < n.numOpts; ++i)
        PrepareCaption(n.numOpts + i, codec_.getMatchRHSCaption(i), rightWidth,
                       rightAccel_[static_cast<std::size_t>(i)]);
    // Gives a column of very short captions at least 480. A column that does not exist keeps its 0
    // until here and gets 480 too, but its width is then not used.
    leftWidth = std::clamp(leftWidth, 480, captionMaxWidth_);
    rightWidth = std::clamp(rightWidth, 480, captionMaxWidth_);
    for (int i = 0; i < CaptionParts(); ++i) {
      const int32_t w = (i < n.numOpts ? leftWidth : rightWidth) + 300;
      optionCaption[i]->Move(optionCaption[i]->Left(), optionCaption[i]->Top(), w, optionLineHeight_);
      optionCaption[i]->SetWrapWidth(w - 75);
    }
  }
  switch (n.questFlag) {
    case kNoQuestion:
      contentWidth_ = keywordLength_ < 30 && helpLength_ < 50 ? narrowWidth_ : wideWidth_;
      break;
    case kOneLine:
    case kMultiLine: contentWidth_ = wideWidth_; break;
    case kMatch: contentWidth_ = leftWidth + 300 + rightWidth + 300 + 1560; break;
    default:
      // Long keywords or help texts get the wide bubble, short ones the medium. Captions can widen
      // it further: with a left width of 3000, 3000 + 300 + 840 is more than 3370, so the content
      // becomes 3000 + 300 + 1020 = 4320.
      contentWidth_ = keywordLength_ >= 30 || helpLength_ >= 40 ? wideWidth_ : mediumWidth_;
      if (leftWidth + 300 + 840 > contentWidth_) contentWidth_ = leftWidth + 300 + 1020;
      break;
  }
  mainHelp.Move(mainHelp.Left(), mainHelp.Top(), contentWidth_ - 300, mainHelp.Height());
  mainHelp.SetWrapWidth(mainHelp.Width() - 150);
  choiceFrame.Move(choiceFrame.Left(), choiceFrame.Top(), mainHelp.Width(), choiceFrame.Height());
  mainHelp.SetWriteProtect(kProgram);
  mainHelp.SetText("");
  mainHelp.SetFontName("Arial");
  mainHelp.SetFontSize(n.bubbleFontSize);
  mainHelp.SetFontBold(1);
  if (n.keyword.empty()) {
    // Left-aligned even after a note whose keyword centred the box's line.
    mainHelp.SetAlignment(0);
    mainHelp.SetSelText(n.helpText);
  } else {
    mainHelp.SetSelText(n.keyword);
    mainHelp.SetCurPar(0);
    mainHelp.SetAlignment(2);
    if (!n.helpText.empty()) {
      mainHelp.SetSelStart(mainHelp.TextLength());
      // Two paragraph ends: the keyword keeps a centred paragraph of its own.
      mainHelp.SetSelText("\r\n\r\n");
      mainHelp.SetSelStart(mainHelp.TextLength());
      mainHelp.SetAlignment(0);
      mainHelp.SetSelText(n.helpText);
    }
  }
  // Start of the help text in the box, counted back from the end so that it does not depend on how
  // many positions the paragraph ends take. It is 0 when the keyword or the help text stands
  // alone.
  helpOffset_ = !n.keyword.empty() && !n.helpText.empty() ? mainHelp.TextLength() - helpLength_ : 0;
  mainHelp.SetSelStart(0);
  mainHelp.SetSelLength(0);
  mainHelp.SetWriteProtect(kReadOnly);
  const int32_t content = mainHelp.ContentHeight();
  // Short text shrinks the box to its content plus 60, so 900 gives 960. From 2445 on the box
  // stays at 2445 and the text scrolls.
  mainHelp.Move(mainHelp.Left(), mainHelp.Top(), mainHelp.Width(), kDesignTextHeight > content ? content + 60 : kDesignTextHeight);
  choiceFrame.Move(choiceFrame.Left(), mainHelp.Top() + mainHelp.Height());
  const int32_t step = RowStep();
  // Where the right captions begin depends on numOpts, so the last note may have used other boxes.
  // Hiding them all first keeps old captions from showing through.
  for (ATX45* c : optionCaption) c->SetVisible(false);
  for (int i = 0; i < kMaxOptions; ++i) {
    const int32_t top = 165 + i * step;
    const bool row = choices && i < n.numOpts;
    OptAnswer[i]->SetVisible(row && n.questFlag == kSingleChoice);
    CheckAnswer[i]->SetVisible(row && n.questFlag == kCheckBoxes);
    OptAnswer[i]->Move(450, top);
    CheckAnswer[i]->Move(450, top);
    OptAnswer[i]->SetBackColor(static_cast<Colour>(back));
    CheckAnswer[i]->SetBackColor(static_cast<Colour>(back));
    // An answer of 0 or more marks the option as chosen. For a match question the same call gives
    // the index of the joined right item instead, which is used further down.
    OptAnswer[i]->SetValue(row && n.questFlag == kSingleChoice && codec_.getMultiChoiceAnswer(i) >= 0);
    CheckAnswer[i]->SetValue(row && n.questFlag == kCheckBoxes && codec_.getMultiChoiceAnswer(i) >= 0);
    if (row) optionCaption[i]->SetVisible(true);
    matchLine[i]->SetVisible(false);
    rowTarget_[static_cast<std::size_t>(i)] = -1;
    if (!row) continue;
    if (!match) {
      optionCaption[i]->Move(690, top + captionTopOffset_);
      continue;
    }
    ATX45& left = *optionCaption[i];
    ATX45& right = *optionCaption[n.numOpts + i];
    left.Move(450, top);
    right.Move(optionCaption[0]->Left() + optionCaption[0]->Width() + 825, top);
    right.SetVisible(true);
    // The line starts at the left caption's right edge and, while unjoined, is a stub 300 long.
    // Unjoin returns the line to the end stored here.
    const int32_t x1 = left.Left() + left.Width(), y = top + left.Height() / 2;
    stubX_[static_cast<std::size_t>(i)] = x1 + 300;
    stubY_[static_cast<std::size_t>(i)] = y;
    matchLine[i]->SetEnds(x1, y, x1 + 300, y);
    matchLine[i]->SetColour(0);
    // A row without text shows no line, and LineEndAt skips hidden lines, so such a row cannot be
    // dragged.
    matchLine[i]->SetVisible(left.TextLength() > 0);
  }
  if (match) {
    normalCaptionColour_ = optionCaption[0]->FontColor();
    // A saved match that does not name one of this note's items is ignored, and the row keeps its
    // stub.
    for (int i = 0; i < n.numOpts; ++i)
      if (const int16_t m = codec_.getMultiChoiceAnswer(i); m >= 0 && m < n.numOpts) Join(i, m);
  }
  TextAnswer.SetVisible(false);
  if (n.questFlag == kOneLine || n.questFlag == kMultiLine) {
    TextAnswer.Move(mainHelp.Left(), mainHelp.Top() + mainHelp.Height() + 180, mainHelp.Width(),
                    n.questFlag == kOneLine ? 360 : 3045);
    TextAnswer.SetWrapWidth(mainHelp.Width() - 150);
    TextAnswer.SetScrollBars(n.questFlag == kOneLine ? 0 : 2);
    TextAnswer.SetWriteProtect(kProgram);
    TextAnswer.SetVisible(true);
    TextAnswer.SetText("");
    TextAnswer.SetSelText(n.answerStr);
    // The font applies to the selection, so the inserted answer is selected as a whole before it
    // is formatted. The box becomes editable as the last step.
    TextAnswer.SetSelStart(0);
    TextAnswer.SetSelLength(TextAnswer.TextLength());
    TextAnswer.SetFontName("Arial");
    TextAnswer.SetFontSize(n.bubbleFontSize);
    TextAnswer.SetFontBold(1);
    TextAnswer.SetSelLength(0);
    TextAnswer.SetWriteProtect(kUserEdits);
  }
  // Allows 695 beyond the help text for the gaps and the buttons. Four normal rows add 4 * 345 +
  // 200 = 1580; an answer box adds its own height and 260.
  contentHeight_ = mainHelp.Height() + 695;
  if (choices) {
    const int32_t h = step * n.numOpts + 200;
    choiceFrame.Move(choiceFrame.Left(), choiceFrame.Top(), choiceFrame.Width(), h);
    choiceFrame.SetVisible(true);
    contentHeight_ += h;
  } else {
    choiceFrame.SetVisible(false);
    if (n.questFlag != kNoQuestion) contentHeight_ += TextAnswer.Height() + 260;
  }
  const int32_t buttonTop = contentHeight_ + marginY_ - (OKButton.Height() + 165);
  OKButton.Move(contentWidth_ + marginX_ - 2175, buttonTop);
  CancelButton.Move(contentWidth_ + marginX_ - 1215, buttonTop);
  // Without a question there is nothing to submit, so the cancel button alone remains, labelled
  // OK. For a multi-line answer OK is not the default button, which leaves Enter free for new
  // lines.
  if (n.questFlag != kNoQuestion) {
    CancelButton.SetCaption("&Cancel");
    CancelButton.SetDefault(false);
    OKButton.SetVisible(true);
    OKButton.SetDefault(n.questFlag != kMultiLine);
  } else {
    OKButton.SetVisible(false);
    CancelButton.SetCaption("&OK");
    CancelButton.SetDefault(true);
  }
  Resize(2 * marginX_ + contentWidth_, 2 * marginY_ + contentHeight_);
  picShape.Move(picShape.Left(), picShape.Top(), Width(), Height());
}

// Prefers the place above and to the right of the anchor and goes below or to the left when there
// is no room. above_ and rightOf_ must be set before BubbleShape is called, since it points the
// tail by them.
void frmBubbleHelp::PlaceBubble(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t w = Width(), h = Height();
  int32_t areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
  Runtime::WorkArea(areaLeft, areaTop, areaRight, areaBottom);
  above_ = y1 - h > 0;
  rightOf_ = areaRight - areaLeft > x2 + w;
  // The tail keeps its corner; the bubble itself never leaves the work
  // area, whatever the anchor.
  const int32_t left = std::clamp(rightOf_ ? x2 : x1 - w, areaLeft, std::max(areaLeft, areaRight - w));
  const int32_t top = std::clamp(above_ ? y1 - h : y2, areaTop, std::max(areaTop, areaBottom - h));
  Move(left, top);
  moveLeft_ = marginX_ + 150;
  moveRight_ = contentWidth_ + marginX_ - 150;
  moveTop_ = marginY_ + 150;
  moveBottom_ = contentHeight_ + marginY_ - 150;
  SetWindowShape(BubbleShape());
  picShape.Refresh();
}

// Builds the outline in pixels from the current size, margins and anchor side. It serves both as
// the window's shape and as the picture that is painted, so the two agree as long as both come
// from here.
Outline frmBubbleHelp::BubbleShape() const {
  const int tw = std::max(1, Runtime::TwipsPerPixelX());
  const int w = Width() / tw, h = Height() / tw;
  const int mx = marginX_ / tw, my = marginY_ / tw, bw = contentWidth_ / tw, bh = contentHeight_ / tw;
  Outline o;
  // The corner that faces the anchor, and which way is inward.
  const int cx = rightOf_ ? 0 : w, cy = above_ ? h : 0;
  const int sx = rightOf_ ? 1 : -1, sy = above_ ? -1 : 1;
  if (isBalloon_) {
    o.AddRoundRect(mx, my, bw, bh, 50, 50);
    // The tail is a triangle from the corner into the body. For a bubble above and to the right,
    // the corner is (0, h) and the other points are (20, h - 40) and (40, h - 20). At 15 twips per
    // pixel the margin is 10 pixels, so those two points overlap the body.
    o.AddPolygon({{cx, cy}, {cx + sx * 20, cy + sy * 40}, {cx + sx * 40, cy + sy * 20}});
    return o;
  }
  o.AddRoundRect(mx, my, bw, bh, 100, 100);
  // Spreads ellipses of diameter 2 * l around the edge, five along the longer side. With W 400 and
  // H 200, l is 67, two fit down the side, and stepY is (200 - 134) / 1 = 66, which puts the last
  // one level with the far edge. The tests for 2 avoid a division by zero when only one fits.
  const int W = bw + 30, H = bh + 30;
  int l = 0, t = 0, n = 0, stepX = 0, stepY = 0;
  if (W >= H) {
    l = (W + 3) / 6;
    t = 5;
    stepX = l;
    n = l > 0 ? H / l : 0;
    stepY = n >= 2 ? (H - 2 * l) / (n - 1) : 0;
  } else {
    l = (H + 3) / 6;
    n = 5;
    stepY = l;
    t = l > 0 ? W / l : 0;
    stepX = t >= 2 ? (W - 2 * l) / (t - 1) : 0;
  }
  const int d = 2 * l;
  // The four loops run clockwise: top, right, bottom, left. Each later loop leaves out the corners
  // that an earlier one has filled, which is why their counters start at 1 or 2. Odd and even
  // ellipses differ by 5 pixels to make the edge uneven. The min keeps a flat bubble's ellipses
  // within its height.
  for (int i = 0; i < t; ++i) o.AddEllipse(mx - 15 + i * stepX, my - 15 + (i % 2 ? 5 : 0), d, std::min(d, H));
  for (int j = 1; j < n; ++j) {
    const int right = mx + bw + 10 + (j % 2 ? 0 : 5);
    o.AddEllipse(right - d, my - 15 + j * stepY, d, d);
  }
  // With a single row of ellipses the top row already covers the bottom edge.
  if (n > 1)
    for (int j = 1; j < t; ++j) {
      const int right = mx + bw + 15 - j * stepX, bottom = my + bh + 10 + (j % 2 ? 0 : 5);
      o.AddEllipse(right - d, bottom - d, d, d);
    }
  for (int k = 2; k < n; ++k) {
    const int bottom = my + bh + 15 - (k - 1) * stepY, left = mx - 10 - (k % 2 ? 5 : 0);
    o.AddEllipse(left, bottom - d, d, d);
  }
  // The trail, growing away from the corner.
  const struct {
    int x0, x1, y0, y1;
  } trail[3] = {{0, 12, 0, 12}, {13, 39, 3, 20}, {41, 71, 10, 35}};
  for (const auto& e : trail) {
    // The table measures inward from the anchor's corner and is mirrored for the other sides. In a
    // bubble 400 wide to the left of its anchor, the second ellipse runs from 400 - 39 = 361 to
    // 387.
    const int left = rightOf_ ? e.x0 : w - e.x1, top = above_ ? h - e.y1 : e.y0;
    o.AddEllipse(left, top, e.x1 - e.x0, e.y1 - e.y0);
  }
  return o;
}

// Reads the answer from the controls in the form the note stores: indexes from 0, each followed by
// a comma. A single choice of the third option gives "2,", two ticked boxes "0,2,". A match
// question has an entry for each row, with -1 for an unjoined one, such as "1,-1,0,".
std::string frmBubbleHelp::AnswerText() const {
  std::string answer;
  switch (note_.questFlag) {
    case kSingleChoice:
      for (int i = 0; i < note_.numOpts; ++i)
        if (OptAnswer[i]->Value()) return std::to_string(i) + ",";
      return "";
    case kCheckBoxes:
      for (int i = 0; i < note_.numOpts; ++i)
        if (CheckAnswer[i]->Value() == 1) answer += std::to_string(i) + ",";
      return answer;
    case kOneLine:
    case kMultiLine: return TextAnswer.Text();
    case kMatch:
      for (int i = 0; i < note_.numOpts; ++i) answer += std::to_string(rowTarget_[static_cast<std::size_t>(i)]) + ",";
      return answer;
    default: return "";
  }
}

// Frames the caption box instead of the small button that really has the focus, 15 twips outside
// it and in front of the other controls.
void frmBubbleHelp::ShowFocusRect(int option) {
  const ATX45& caption = *optionCaption[static_cast<std::size_t>(option)];
  focusRect.Move(caption.Left() - 15, caption.Top() - 15, caption.Width() + 30, caption.Height() + 30);
  focusRect.SetVisible(true);
  focusRect.ZOrder(0);
}

// Closes the bubble and clears the answers from the controls, so whoever needs them must call
// AnswerText first. Stopping the timer prevents a pending read-aloud from starting after the
// bubble is gone.
void frmBubbleHelp::HideBubble() {
  speakDialogTimer.SetEnabled(false);
  TextAnswer.SetVisible(false);
  focusRect.SetVisible(false);
  for (int i = 0; i < kMaxOptions; ++i) {
    OptAnswer[i]->SetVisible(false);
    OptAnswer[i]->SetValue(false);
    CheckAnswer[i]->SetVisible(false);
    CheckAnswer[i]->SetValue(0);
    optionCaption[i]->SetVisible(false);
    // The second half of the captions is hidden by its fixed index; together with the line above
    // this reaches all boxes, however many the note used.
    optionCaption[i + kMaxOptions]->SetVisible(false);
    matchLine[i]->SetVisible(false);
  }
  Hide();
}

void frmBubbleHelp::OnActivate() {
  // An event: a failure is reported under the procedure's name and the
  // bubble stays as it is.
  zt::Guard("Form_Activate", [&] {
    SetWindowShape(BubbleShape());
    if (note_.questFlag != kNoQuestion)
      OKButton.SetFocus();
    else
      CancelButton.SetFocus();
    speakDialogTimer.SetEnabled(true);
  });
}

// --- Reading aloud ---------------------------------------------------------

void frmBubbleHelp::PaintPart(ATX45& box, int32_t start, int32_t length, bool on) {
  // Switches the section colour of a stretch of text on or off and then restores the selection. It
  // leaves the box read-only, the answer box included, until FocusAnswerBox makes that one
  // editable again.
  const bool background = HighlightBackground();
  box.SetWriteProtect(kProgram);
  const int32_t selStart = box.SelStart(), selLength = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
  // Off means black for coloured text; for a coloured background the box's own background colour
  // is used below.
  const int32_t colour = on ? SectionColour() : (background ? kBubbleWhite : 0);
  if (background) {
    box.SetFontBackColor(on ? colour : box.BackColor());
  } else {
    box.SetFontColor(colour);
  }
  box.SetSelect(false);
  box.SetSelStart(selStart);
  box.SetSelLength(selLength);
  box.SetWriteProtect(kReadOnly);
}

void frmBubbleHelp::PaintWord(ATX45& box, int32_t start, int32_t length, int32_t colour) {
  // Unlike PaintPart, this leaves the caret at the start of the word and the box scrolled to its
  // left edge.
  box.SetWriteProtect(kProgram);
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
  if (HighlightBackground())
    box.SetFontBackColor(colour);
  else
    box.SetFontColor(colour);
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(0);
  box.SetScrollHorz(0);
  box.SetWriteProtect(kReadOnly);
}

// Each call consumes one mark of the spoken text (marks are ASCII, so the
// scan runs over bytes).
int32_t frmBubbleHelp::NextMarkNumber() {
  // Returns the number of the next mark, or 0 when there is none left. The highlight runs one mark
  // ahead of the voice: when a word begins, the mark after it tells where it ends. Calling this
  // once too often or too seldom puts all later words out of step.
  const std::string& lower = speechLower_;
  const std::size_t at = lower.find("\\mrk=", markScanPos_);
  if (at == std::string::npos) return 0;
  markScanPos_ = at + 5;
  const std::size_t end = lower.find('\\', markScanPos_);
  if (end == std::string::npos) return 0;
  return static_cast<int32_t>(std::atol(lower.substr(markScanPos_, end - markScanPos_).c_str()));
}

// The word from partStart up to the next mark (the rest of the part when
// none follows).
void frmBubbleHelp::FirstWord(ATX45& box, int32_t partStart, int32_t partEnd) {
  wordBox_ = &box;
  wordStart_ = partStart;
  const int32_t m = NextMarkNumber();
  // A mark holds the offset of the next word within its part, one separator after the current
  // word. In "one two three" with marks 4 and 8, the first word is 4 - 1 = 3 long. A part mark or
  // no mark means this word is the last of the part.
  wordLength_ = m != 0 && m != kPartMark ? m - 1 : partEnd - partStart;
  PaintWord(box, wordStart_, wordLength_, WordColour());
}

void frmBubbleHelp::NextWord(int32_t partStart, int32_t partEnd) {
  // There is no box after speech has stopped, so a bookmark that arrives late changes nothing.
  if (!wordBox_) return;
  // Steps over the word and one separator. Continuing "one two three": the start moves from 0 to
  // 4, and mark 8 gives 0 + 8 - 1 - 4 = 3 for "two"; then the start is 8 and the rest, 13 - 8 = 5,
  // is "three".
  wordStart_ += wordLength_ + 1;
  const int32_t m = NextMarkNumber();
  wordLength_ = m != 0 && m != kPartMark ? partStart + m - 1 - wordStart_ : partEnd - wordStart_;
  wordLength_ = std::max<int32_t>(wordLength_, 0);
  PaintWord(*wordBox_, wordStart_, wordLength_, WordColour());
}

void frmBubbleHelp::StartKeywordPart() {
  // A missing part passes straight on to the next one, as BubbleSpeechText adds neither text nor
  // part mark for it. The help and options parts do the same.
  if (note_.keyword.empty()) return StartHelpPart();
  PaintPart(mainHelp, 0, keywordLength_, true);
  if (spellKeyword_) {
    wordBox_ = &mainHelp;
    // One before the first letter: the whole keyword is spoken once before the spelling, and the
    // mark that follows it moves this to 0.
    wordStart_ = -1;
    wordLength_ = 1;
    spellingKeyword_ = true;
    return;
  }
  readingKeyword_ = true;
  FirstWord(mainHelp, 0, keywordLength_);
}

void frmBubbleHelp::StartHelpPart() {
  if (note_.helpText.empty()) return StartOptionsPart();
  readingHelp_ = true;
  PaintPart(mainHelp, helpOffset_, mainHelp.TextLength() - helpOffset_, true);
  FirstWord(mainHelp, helpOffset_, mainHelp.TextLength());
}

void frmBubbleHelp::StartOptionsPart() {
  const bool choices =
      note_.questFlag == kSingleChoice || note_.questFlag == kCheckBoxes || note_.questFlag == kMatch;
  if (!choices || note_.numOpts < 1) return StartAnswerPart();
  ATX45& c = *optionCaption[0];
  PaintPart(c, 0, c.TextLength(), true);
  FirstWord(c, 0, c.TextLength());
  // Holds the index of the caption to be read next, so the current one is at nextOptionPart_ - 1.
  // The value 0 means that no caption is being read.
  nextOptionPart_ = 1;
}

void frmBubbleHelp::StartAnswerPart() {
  if ((note_.questFlag != kOneLine && note_.questFlag != kMultiLine) || TextAnswer.TextLength() == 0) return;
  PaintPart(TextAnswer, 0, TextAnswer.TextLength(), true);
  FirstWord(TextAnswer, 0, TextAnswer.TextLength());
  readingAnswer_ = true;
}

// Starts reading from the beginning. The state is reset even if nothing is spoken afterwards. The
// first part is highlighted and speaking_ is set before Speak, so that the state is ready for the
// first bookmark.
void frmBubbleHelp::speakBubble() {
  readingKeyword_ = spellingKeyword_ = readingHelp_ = readingAnswer_ = false;
  nextOptionPart_ = 0;
  speechText_.clear();
  speechLower_.clear();
  markScanPos_ = 0;
  wordBox_ = nullptr;
  if (!Visible()) return;
  int32_t skip = 0;
  speechText_ = BubbleSpeechText(note_, codec_, TextAnswer.Visible() ? TextAnswer.Text() : "", speech_, &skip);
  if (speechText_.empty()) return;
  // Marks are found without regard to case: one lower-case copy per text.
  speechLower_ = speechText_;
  for (char& c : speechLower_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The offset was measured in speechText_ and holds here too, because lower-casing byte by byte
  // keeps the length.
  markScanPos_ = static_cast<std::size_t>(skip);
  StartKeywordPart();
  speaking_ = true;
  speech_.Speak(speechText_, app::Speaker::BubbleNote);
}

void frmBubbleHelp::stopBubbleSpeech() { speech_.ShutUpAll(); }

// Moves the highlight when the voice reaches a mark. The reading flags tell which part is current.
// A part mark clears that part and starts the next; another mark gives the finished word its
// section colour back and paints the following one. A part's flag must be cleared when it ends,
// because the tests run in order and the first one set takes the bookmark.
void frmBubbleHelp::bubbleHelpBookmark(int32_t mark) {
  zt::Guard("bubbleHelpBookmark", [&] {
    const int32_t section = SectionColour();
    if (readingKeyword_) {
      if (mark == kPartMark) {
        readingKeyword_ = false;
        PaintPart(mainHelp, 0, keywordLength_, false);
        StartHelpPart();
        return;
      }
      PaintWord(mainHelp, wordStart_, wordLength_, section);
      NextWord(0, keywordLength_);
      return;
    }
    if (spellingKeyword_) {
      if (mark == kPartMark) {
        spellingKeyword_ = false;
        PaintPart(mainHelp, 0, keywordLength_, false);
        StartHelpPart();
        return;
      }
      // For "cat" the first mark paints c; the second turns c back to the section colour and
      // paints a. After the last letter wordStart_ equals keywordLength_ and nothing more is
      // painted until the part mark.
      if (wordStart_ >= 0) PaintWord(mainHelp, wordStart_, 1, section);
      ++wordStart_;
      if (wordStart_ < keywordLength_) PaintWord(mainHelp, wordStart_, 1, WordColour());
      return;
    }
    if (readingHelp_) {
      PaintWord(mainHelp, wordStart_, wordLength_, section);
      if (mark == kPartMark) {
        PaintPart(mainHelp, 0, mainHelp.TextLength(), false);
        readingHelp_ = false;
        StartOptionsPart();
        return;
      }
      NextWord(helpOffset_, mainHelp.TextLength());
      return;
    }
    if (nextOptionPart_ >= 1) {
      ATX45& current = *optionCaption[nextOptionPart_ - 1];
      if (mark == kPartMark) {
        PaintPart(current, 0, current.TextLength(), false);
        // The captions are read by index, the left column before the right, matching the order of
        // the spoken text. After the last one, an answer part would follow.
        if (nextOptionPart_ >= CaptionParts()) {
          nextOptionPart_ = 0;
          StartAnswerPart();
          return;
        }
        ATX45& next = *optionCaption[nextOptionPart_];
        PaintPart(next, 0, next.TextLength(), true);
        FirstWord(next, 0, next.TextLength());
        ++nextOptionPart_;
        return;
      }
      PaintWord(current, wordStart_, wordLength_, section);
      NextWord(0, current.TextLength());
      return;
    }
    if (readingAnswer_) {
      PaintWord(TextAnswer, wordStart_, wordLength_, section);
      if (mark == kPartMark) {
        PaintPart(TextAnswer, 0, TextAnswer.TextLength(), false);
        readingAnswer_ = false;
        return;
      }
      NextWord(0, TextAnswer.TextLength());
    }
  });
}

// Runs when speech ends or is cut off. A stop can come in the middle of a part, so the colours are
// removed from the help text, the captions in use and the answer box. speaking_ is cleared before
// the visibility test, so it is right for a hidden bubble as well.
void frmBubbleHelp::bubbleHelpSpeechStopped() {
  speaking_ = false;
  if (!Visible()) return;
  zt::Guard("bubbleHelpSpeechStopped", [&] {
    PaintPart(mainHelp, 0, mainHelp.TextLength(), false);
    for (int i = 0; i < CaptionParts(); ++i) PaintPart(*optionCaption[i], 0, optionCaption[i]->TextLength(), false);
    if (note_.questFlag == kOneLine || note_.questFlag == kMultiLine) {
      PaintPart(TextAnswer, 0, TextAnswer.TextLength(), false);
      // Needed for more than the focus: PaintPart has just left the answer box read-only, and this
      // lets the student type again.
      FocusAnswerBox();
    }
  });
  wordBox_ = nullptr;
}

// Puts the caret behind the answer with nothing selected and sets the font there, so that further
// typing looks like the existing text.
void frmBubbleHelp::FocusAnswerBox() {
  TextAnswer.SetWriteProtect(kProgram);
  TextAnswer.SetSelStart(TextAnswer.TextLength());
  TextAnswer.SetSelLength(0);
  TextAnswer.SetFontName("Arial");
  TextAnswer.SetFontSize(note_.bubbleFontSize);
  TextAnswer.SetFontBold(1);
  TextAnswer.SetFocus();
  TextAnswer.SetWriteProtect(kUserEdits);
}

// --- Answering ---------------------------------------------------------------

namespace {
// A caption's whole text in one colour; its caret stays where it was.
void ColourCaption(ATX45& c, int32_t colour) {
  c.SetWriteProtect(kProgram);
  const int32_t at = c.SelStart();
  c.SetSelStart(0);
  c.SetSelLength(c.TextLength());
  c.SetFontColor(colour);
  c.SetSelect(false);
  c.SetSelStart(at);
  c.SetSelLength(0);
  c.SetWriteProtect(kReadOnly);
}
}  // namespace

void frmBubbleHelp::ColourRow(int row, int32_t colour) {
  // Callers pass -1 for "no row" without testing it first, and rely on this check to ignore it.
  // ColourItem does the same for items.
  if (row < 0 || row >= note_.numOpts) return;
  matchLine[row]->SetColour(static_cast<Colour>(colour));
  ColourCaption(*optionCaption[row], colour);
}

void frmBubbleHelp::ColourItem(int item, int32_t colour) {
  if (item < 0 || item >= note_.numOpts) return;
  ColourCaption(*optionCaption[note_.numOpts + item], colour);
}

// Removes the red and forgets the selection but keeps the joins: rowTarget_ holds the answer and
// is not touched.
void frmBubbleHelp::ClearMatchSelection() {
  if (note_.questFlag != kMatch) return;
  ColourRow(selectedRow_, 0);
  ColourItem(targetItem_, normalCaptionColour_);
  selectedRow_ = targetItem_ = -1;
}

// Records the match and draws the line to 60 before the right caption, at half its height. It
// replaces the row's earlier target, so no Unjoin is needed first. Other rows are not checked, so
// several may share an item.
void frmBubbleHelp::Join(int row, int item) {
  rowTarget_[static_cast<std::size_t>(row)] = static_cast<int16_t>(item);
  const ATX45& target = *optionCaption[note_.numOpts + item];
  const ATX45& left = *optionCaption[row];
  matchLine[row]->SetEnds(left.Left() + left.Width(), stubY_[static_cast<std::size_t>(row)], target.Left() - 60,
                          target.Top() + target.Height() / 2);
}

void frmBubbleHelp::Unjoin(int row) {
  rowTarget_[static_cast<std::size_t>(row)] = -1;
  const ATX45& left = *optionCaption[row];
  matchLine[row]->SetEnds(left.Left() + left.Width(), stubY_[static_cast<std::size_t>(row)],
                          stubX_[static_cast<std::size_t>(row)], stubY_[static_cast<std::size_t>(row)]);
}

// Makes a row the current one and turns it red, together with its item if it is joined. The old
// selection is cleared first, since two rows are not selected at once.
void frmBubbleHelp::SelectRow(int row) {
  if (note_.questFlag != kMatch || row < 0 || row >= note_.numOpts) return;
  ClearMatchSelection();
  selectedRow_ = static_cast<int16_t>(row);
  ColourRow(row, kMatchRed);
  targetItem_ = rowTarget_[static_cast<std::size_t>(row)];
  if (targetItem_ >= 0) ColourItem(targetItem_, kMatchRed);
}

// Joins the selected row to the item. Clicking the item it is already joined to removes the match,
// while the row stays selected for another try.
void frmBubbleHelp::ClickItem(int item) {
  if (note_.questFlag != kMatch || selectedRow_ < 0 || item < 0 || item >= note_.numOpts) return;
  const int row = selectedRow_;
  if (rowTarget_[static_cast<std::size_t>(row)] == item) {
    ColourItem(item, normalCaptionColour_);
    Unjoin(row);
    targetItem_ = -1;
    return;
  }
  ColourItem(targetItem_, normalCaptionColour_);
  Unjoin(row);
  targetItem_ = static_cast<int16_t>(item);
  ColourRow(row, kMatchRed);
  ColourItem(item, kMatchRed);
  Join(row, item);
}

// Finds the row whose line ends near the point, or -1. Only points between the two columns count.
// The end is worked out just as Join and Unjoin draw it, so a change to their 60 or to the stub
// must be made here as well. If several ends are close, the lowest row index wins.
int frmBubbleHelp::LineEndAt(int32_t x, int32_t y) const {
  const int n = note_.numOpts;
  if (note_.questFlag != kMatch || n <= 0) return -1;
  const ATX45& first = *optionCaption[0];
  const ATX45& last = *optionCaption[n - 1];
  if (!(x > first.Left() + first.Width() && x < optionCaption[n]->Left() && y > first.Top() &&
        y < last.Top() + last.Height()))
    return -1;
  for (int i = 0; i < n; ++i) {
    if (!matchLine[i]->Visible()) continue;
    const int16_t join = rowTarget_[static_cast<std::size_t>(i)];
    const ATX45* target = join >= 0 ? optionCaption[n + join] : nullptr;
    const int32_t ex = target ? target->Left() - 60 : stubX_[static_cast<std::size_t>(i)];
    const int32_t ey = target ? target->Top() + target->Height() / 2 : stubY_[static_cast<std::size_t>(i)];
    if (std::abs(ex - x) < kLineGrab && std::abs(ey - y) < kLineGrab) return i;
  }
  return -1;
}

void frmBubbleHelp::ChoiceMouseDown(int32_t x, int32_t y) {
  if (note_.questFlag != kMatch) return;
  // Also sets targetItem_ to -1. Until the pointer reaches a right caption there is no target, so
  // pressing and releasing on a line's end without moving unjoins the row.
  ClearMatchSelection();
  const int row = LineEndAt(x, y);
  if (row < 0) return;
  lineDragging_ = true;
  choiceFrame.SetMousePointer(zt::forms::MousePointer::Cross);
  selectedRow_ = static_cast<int16_t>(row);
  matchLine[row]->ZOrder(0);
  ColourRow(row, kMatchRed);
}

// Without a drag this only shows by the pointer where a line can be grabbed. During a drag the
// line follows the pointer and the item beneath it turns red; rowTarget_ changes only when the
// button is released.
void frmBubbleHelp::ChoiceMouseMove(int32_t x, int32_t y) {
  if (!lineDragging_) {
    choiceFrame.SetMousePointer(LineEndAt(x, y) >= 0 ? zt::forms::MousePointer::Cross
                                                     : zt::forms::MousePointer::Default);
    return;
  }
  const int row = selectedRow_;
  const ATX45& left = *optionCaption[row];
  matchLine[row]->SetEnds(left.Left() + left.Width(), stubY_[static_cast<std::size_t>(row)], x, y);
  const int n = note_.numOpts;
  int hit = -1;
  const ATX45& column = *optionCaption[n];
  // The column is widened by 120 on both sides, so the drop need not be exact. Captions without
  // text are passed over.
  if (x >= column.Left() - kLineGrab && x <= column.Left() + column.Width() + kLineGrab)
    for (int j = 0; j < n; ++j) {
      const ATX45& c = *optionCaption[n + j];
      if (c.TextLength() > 0 && y >= c.Top() && y <= c.Top() + c.Height()) {
        hit = j;
        break;
      }
    }
  // The pointer is still over the same item, or still over none, so no caption needs recolouring.
  if (hit == targetItem_) return;
  ColourItem(targetItem_, normalCaptionColour_);
  targetItem_ = static_cast<int16_t>(hit);
  ColourItem(hit, kMatchRed);
}

void frmBubbleHelp::ChoiceMouseUp() {
  choiceFrame.SetMousePointer(zt::forms::MousePointer::Default);
  if (!lineDragging_) return;
  const int row = selectedRow_;
  ColourRow(row, 0);
  // Dropping the line away from the right captions removes the match; otherwise the row is joined
  // to the item last highlighted.
  if (targetItem_ < 0) {
    Unjoin(row);
  } else {
    ColourItem(targetItem_, normalCaptionColour_);
    Join(row, targetItem_);
  }
  targetItem_ = selectedRow_ = -1;
  lineDragging_ = false;
}

bool frmBubbleHelp::GenericKeyDown(int keyCode, int shift) {
  // Declared outside the guarded block, because the returns within it leave only the lambda. The
  // caller learns from it whether to zero the key code.
  bool consumed = false;
  zt::Guard("frmBubbleHelp: generic_KeyDown", [&] {
    const int n = note_.numOpts;
    if (keyCode == kEscape) {
      consumed = true;
      stopBubbleSpeech();
      HideBubble();
      return;
    }
    if (keyCode == kF3) {
      ClearMatchSelection();
      if (Speaking())
        stopBubbleSpeech();
      else
        speakBubble();
      consumed = true;
      return;
    }
    if (note_.questFlag != kMatch) return;
    // Bit 4 of shift is Alt; the press of the Alt key itself is left out. A letter key comes as
    // its capital, so R is 82 and becomes 114, the 'r' stored by PrepareCaption. Left captions are
    // tried first, and right ones only with a row selected, since there must be something to join.
    if ((shift & 4) && keyCode != kAlt) {
      const int c = std::tolower(keyCode);
      for (int i = 0; i < n; ++i)
        if (leftAccel_[static_cast<std::size_t>(i)] == c) {
          // The caption takes the focus, and with it the row.
          optionCaption[i]->SetFocus();
          SelectRow(i);
          consumed = true;
          return;
        }
      if (selectedRow_ < 0) return;
      for (int j = 0; j < n; ++j)
        if (rightAccel_[static_cast<std::size_t>(j)] == c) {
          ColourItem(targetItem_, normalCaptionColour_);
          targetItem_ = static_cast<int16_t>(j);
          ColourItem(j, kMatchRed);
          Join(selectedRow_, j);
          consumed = true;
          return;
        }
      return;
    }
    if (selectedRow_ < 0) return;
    const int row = selectedRow_;
    // The right arrow joins an unjoined row to the item straight across. That item exists because
    // both columns have numOpts entries.
    if (keyCode == kRight && targetItem_ < 0) {
      targetItem_ = static_cast<int16_t>(row);
      ColourItem(row, kMatchRed);
      Join(row, row);
      consumed = true;
    } else if (keyCode == kLeft && targetItem_ >= 0) {
      ColourItem(targetItem_, normalCaptionColour_);
      Unjoin(row);
      targetItem_ = -1;
      consumed = true;
    } else if ((keyCode == kUp || keyCode == kDown) && targetItem_ >= 0) {
      ColourItem(targetItem_, normalCaptionColour_);
      Unjoin(row);
      // Up and down move the match through the right column and wrap at its ends: with 4 items, up
      // from 0 goes to 3 and down from 3 to 0.
      const int next = keyCode == kUp ? (targetItem_ == 0 ? n - 1 : targetItem_ - 1)
                                            : (targetItem_ == n - 1 ? 0 : targetItem_ + 1);
      targetItem_ = static_cast<int16_t>(next);
      ColourItem(next, kMatchRed);
      Join(row, next);
      consumed = true;
    }
  });
  return consumed;
}

// The arrow keys lead from the help text to the answer: left and up go to the last option, right
// and down to the first. Questions without option controls go to the answer box or a button. Other
// keys are handled as everywhere else in the bubble.
bool frmBubbleHelp::MainHelpKeyDown(int keyCode, int shift) {
  bool consumed = false;
  zt::Guard("frmBubbleHelp: mainHelp_KeyDown", [&] {
    const bool back = keyCode == kLeft || keyCode == kUp;
    const bool forward = keyCode == kRight || keyCode == kDown;
    if (!back && !forward) {
      consumed = GenericKeyDown(keyCode, shift);
      return;
    }
    consumed = true;
    const int i = back ? note_.numOpts - 1 : 0;
    if (note_.questFlag == kSingleChoice && note_.numOpts > 0)
      OptAnswer[i]->SetFocus();
    else if (note_.questFlag == kCheckBoxes && note_.numOpts > 0)
      CheckAnswer[i]->SetFocus();
    else if (note_.questFlag == kOneLine || note_.questFlag == kMultiLine)
      FocusAnswerBox();
    else if (OKButton.Visible())
      OKButton.SetFocus();
    else
      CancelButton.SetFocus();
  });
  return consumed;
}

// The form's own key handler applies the same keys and, like the controls' handlers, zeroes a key
// that was used.
void frmBubbleHelp::OnKeyDown(int& keyCode, int shift) {
  if (GenericKeyDown(keyCode, shift)) keyCode = 0;
}

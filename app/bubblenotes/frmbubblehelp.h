// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_BUBBLENOTES_FRMBUBBLEHELP_H
#define APP_BUBBLENOTES_FRMBUBBLEHELP_H

// The bubble: the one borderless window, shaped as a balloon with a tail
// or as a cloud with a trail, that shows a bubble note beside its anchor
// while it is read aloud or opened.  It shows the keyword and the text,
// reads them aloud with the part and word lit as reading a document does,
// and lets the student answer the question: option buttons, check boxes,
// an answer box, or a match of two columns joined by lines (by mouse or
// by keys).  OK writes the answer into the note's text.  Modal.

#include <array>
#include <cstdint>
#include <string>

#include "app/bubblenotes/teachernotetext.h"
#include "app/frameface/voice.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace ATX45Lib {
class ATX45;
}

namespace TeacherNotes {

// The spoken form of a note: its parts joined by the part mark, with a
// word mark before every word but a part's first.
inline constexpr int32_t kPartMark = 1776;
std::string BubbleSpeechText(const TeacherNote& note, const TeacherNoteText& codec, const std::string& answer,
                             app::Voice& speech, int32_t* skipSpelling = nullptr);

}  // namespace TeacherNotes

class frmBubbleHelp : public zt::forms::Form {
 public:
  // speech: the program's voices; the bubble speaks as app::Speaker::BubbleNote.
  frmBubbleHelp(TeacherNotes::TeacherNoteText& codec, app::Voice& speech);
  ~frmBubbleHelp() override;

  // Shows the note modally beside the anchor (screen twips); true when the
  // student closed it with OK, the new text in NewNoteText().  False at
  // once for a text that is no bubble note or while a bubble is shown.
  bool showBubbleHelp(const std::string& noteText, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  const std::string& NewNoteText() const { return newNoteText_; }

  // The speech control's events while the bubble speaks.
  void bubbleHelpBookmark(int32_t mark);
  void bubbleHelpSpeechStopped();
  void speakBubble();
  void stopBubbleSpeech();
  bool Speaking() const;

  // Layout and placement, as the showing runs them.
  void LayoutBubble();
  void PlaceBubble(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  zt::forms::Outline BubbleShape() const;
  int32_t ContentWidth() const { return contentWidth_; }
  int32_t RowStep() const;
  // The answer the controls show, in the note's form.
  std::string AnswerText() const;
  int16_t RowTarget(int row) const { return rowTarget_[static_cast<std::size_t>(row)]; }
  int16_t SelectedRow() const { return selectedRow_; }
  int16_t TargetItem() const { return targetItem_; }
  // The word being lit: the box and its range.
  ATX45Lib::ATX45* WordBox() const { return wordBox_; }
  int32_t WordStart() const { return wordStart_; }
  int32_t WordLength() const { return wordLength_; }

  // Keys (the bubble's own handling; true: consumed) and the match's
  // mouse, in twips of the choice frame.
  bool GenericKeyDown(int keyCode, int shift);
  bool MainHelpKeyDown(int keyCode, int shift);
  void SelectRow(int row);
  void ClickItem(int item);
  void ChoiceMouseDown(int32_t x, int32_t y);
  void ChoiceMouseMove(int32_t x, int32_t y);
  void ChoiceMouseUp();
  // The row whose line ends under the point, in the gap between the
  // columns; -1 none.
  int LineEndAt(int32_t x, int32_t y) const;
  void OnKeyDown(int& keyCode, int shift) override;
  void OnActivate() override;

  zt::forms::PictureBox& picShape;
  ATX45Lib::ATX45& mainHelp;
  zt::forms::Frame& choiceFrame;
  std::array<zt::forms::OptionButton*, 8> OptAnswer{};
  std::array<zt::forms::CheckBox*, 8> CheckAnswer{};
  std::array<ATX45Lib::ATX45*, 16> optionCaption{};
  std::array<zt::forms::Line*, 8> matchLine{};
  // Marks the option whose button has the focus.
  zt::forms::Shape& focusRect;
  ATX45Lib::ATX45& TextAnswer;
  zt::forms::CommandButton &OKButton, &CancelButton;
  zt::forms::Timer& speakDialogTimer;

 private:
  void HideBubble();
  void PrepareCaption(int index, const std::string& text, int32_t& widest, int16_t& accelerator);
  void PaintPart(ATX45Lib::ATX45& box, int32_t start, int32_t length, bool on);
  void PaintWord(ATX45Lib::ATX45& box, int32_t start, int32_t length, int32_t colour);
  void FirstWord(ATX45Lib::ATX45& box, int32_t partStart, int32_t partEnd);
  void NextWord(int32_t partStart, int32_t partEnd);
  int32_t NextMarkNumber();
  void StartKeywordPart();
  void StartHelpPart();
  void StartOptionsPart();
  void StartAnswerPart();
  void ColourRow(int row, int32_t colour);
  void ColourItem(int item, int32_t colour);
  void ClearMatchSelection();
  void Join(int row, int item);
  void Unjoin(int row);
  void FocusAnswerBox();
  void ShowFocusRect(int option);
  int CaptionParts() const;

  TeacherNotes::TeacherNoteText& codec_;
  app::Voice& speech_;
  TeacherNotes::TeacherNote note_;
  bool answered_ = false;
  std::string newNoteText_;
  int32_t keywordLength_ = 0, helpLength_ = 0;
  bool isBalloon_ = true, readOnOpen_ = false, spellKeyword_ = false;
  int32_t wideWidth_ = 5055, mediumWidth_ = 3370, narrowWidth_ = 2500, optionLineHeight_ = 300;
  int32_t captionMaxWidth_ = 4275, captionTopOffset_ = 0;
  int32_t marginX_ = 150, marginY_ = 150, contentWidth_ = 0, contentHeight_ = 0;
  bool above_ = true, rightOf_ = true;
  int32_t moveLeft_ = 0, moveRight_ = 0, moveTop_ = 0, moveBottom_ = 0;
  bool windowDragging_ = false;
  int32_t dragX_ = 0, dragY_ = 0;
  // Match state.
  int16_t selectedRow_ = -1, targetItem_ = -1;
  bool lineDragging_ = false;
  std::array<int16_t, 9> rowTarget_{};
  std::array<int32_t, 9> stubX_{}, stubY_{};
  std::array<int16_t, 9> leftAccel_{}, rightAccel_{};
  int32_t normalCaptionColour_ = 0;
  // Speech state.
  std::string speechText_, speechLower_;
  std::size_t markScanPos_ = 0;
  ATX45Lib::ATX45* wordBox_ = nullptr;
  int32_t wordStart_ = -1, wordLength_ = 0, helpOffset_ = 0;
  bool readingKeyword_ = false, spellingKeyword_ = false, readingHelp_ = false, readingAnswer_ = false;
  // The bubble's own text is being spoken (its end not yet heard).
  bool speaking_ = false;
  int16_t nextOptionPart_ = 0;
};

#endif  // APP_BUBBLENOTES_FRMBUBBLEHELP_H

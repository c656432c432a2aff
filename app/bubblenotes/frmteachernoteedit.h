// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_BUBBLENOTES_FRMTEACHERNOTEEDIT_H
#define APP_BUBBLENOTES_FRMTEACHERNOTEEDIT_H

// "Bubble Notes": the teacher's editor of one bubble note.  The dialog
// draws itself as the bubble it edits (a balloon or a cloud that grows
// with its content) with the keyword, the text and the question inside;
// the shape, the size, when the note opens while reading, whether it
// reads itself aloud, and the question's kind sit beside it.  A match
// question's rows are joined to their right-hand captions by dragging the
// end of each row's line onto a caption.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/bubblenotes/teachernotetext.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

// The sound of a key refused.
class RefusalSound {
 public:
  virtual ~RefusalSound() = default;
  virtual void Beep() = 0;
};

// The system's beep.
class SystemBeep final : public RefusalSound {
 public:
  void Beep() override;
};

class frmTeacherNoteEdit : public zt::forms::Form {
 public:
  // preview: shows a note text as the pop-up would, beside the rectangle
  // (screen twips); the codec's table is shared with its other users;
  // refused: the sound of a key refused; it outlives the dialog.
  using Preview = std::function<void(const std::string& text, int32_t x1, int32_t y1, int32_t x2, int32_t y2)>;
  frmTeacherNoteEdit(TeacherNotes::TeacherNoteText& codec, RefusalSound& refused,
                     Preview preview = {});
  ~frmTeacherNoteEdit() override;

  // Edits the note modally: true (and the new text in noteText) on OK;
  // false without a dialog while bubble editing is locked.
  bool editTeacherNote(std::string& noteText);

  // The fields the dialog shows, encoded.
  std::string CollectNote();
  // Lays the bubble out; force: even when its size did not change.
  void LayoutBubble(bool force);
  // The shape as drawn (pixels of the dialog).
  zt::forms::Outline BubbleOutline() const;
  int16_t OptionCount() const { return optionCount_; }
  int16_t MatchJoin(int row) const { return joins_[static_cast<std::size_t>(row)]; }
  // The mouse on the dialog, in twips.
  void MouseDown(int32_t x, int32_t y);
  void MouseMove(int32_t x, int32_t y);
  void MouseUp(int32_t x, int32_t y);

  zt::forms::PictureBox& picBubble;
  zt::forms::TextBox &textKeyword, &textMain, &TextAnswer;
  std::array<zt::forms::TextBox*, 8> optionCaption{}, matchRHS{};
  std::array<zt::forms::OptionButton*, 8> OptAnswer{};
  std::array<zt::forms::CheckBox*, 8> CheckAnswer{};
  std::array<zt::forms::Line*, 8> matchLine{};
  zt::forms::Frame &fraAppearance, &fraOpen, &fraReading, &fraQuestion, &fraChoiceType, &fraTextSize;
  zt::forms::ComboBox &ComboShape, &ComboSize;
  zt::forms::CheckBox &CheckOpenWhenReading, &CheckReadOnOpen, &CheckSpellKeyword;
  std::array<zt::forms::OptionButton*, 3> OptionOpen{};
  std::array<zt::forms::OptionButton*, 4> optQuestionType{};
  std::array<zt::forms::OptionButton*, 3> optMultipleChoiceType{};
  std::array<zt::forms::OptionButton*, 2> optTextSize{};
  zt::forms::CommandButton &cmdMore, &cmdLess, &PreviewButton, &OKButton, &CancelButton, &HelpButton;

 private:
  enum Question { kNone, kTrueFalse, kMultiple, kText };
  enum Choice { kRadio, kCheck, kMatchType };
  Question QuestionSelected() const;
  Choice ChoiceSelected() const;
  void QuestionClicked(bool choiceTypeClicked);
  void ShowRow(int row, bool show);
  void ResetTrueFalse();
  void More();
  void Less();
  void RestLine(int row);
  void JoinLine(int row, int rhs);
  void PaintBubble(zt::forms::Canvas& canvas);

  TeacherNotes::TeacherNoteText& codec_;
  Preview preview_;
  RefusalSound& refused_;
  int16_t optionCount_ = 1;
  bool layoutSuspended_ = false;
  bool ok_ = false;
  std::string result_;
  std::array<int16_t, 8> joins_{};
  std::array<std::pair<int32_t, int32_t>, 8> rest_{};
  bool dragging_ = false;
  int dragRow_ = -1, hovered_ = -1;
  zt::forms::Colour lineColour_ = 0, rhsColour_ = 0;
  // The bubble area in twips.
  int32_t areaLeft_ = 240, areaTop_ = 240, areaWidth_ = 0, areaHeight_ = 0;
  int32_t captionLeft_ = 0, captionWidth_ = 0;
};

#endif  // APP_BUBBLENOTES_FRMTEACHERNOTEEDIT_H

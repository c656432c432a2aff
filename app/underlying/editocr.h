// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_EDITOCR_H
#define APP_UNDERLYING_EDITOCR_H

// The underlying-text edit mode of an image window: the page image on
// top, below the separator a read-only rich-text box with every
// recognised word of the shown page (markup.h), and under it the field
// "Selected Word:" holding the word selected in the box.  A click in the
// box, F9 to F12 or a click on the page selects a word; typing in the
// field replaces it in the box and in the word table; applying writes the
// changed words into the page's word layer, which stores them with the
// page.  One window at a time; the mode stays on across page changes of
// that window, which apply the pending edits first.  Qt-free; UI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "app/underlying/frameunderlying.h"
#include "app/underlying/markup.h"
#include "app/underlying/underlyingface.h"

namespace app {
class SpeechPorts;
}
namespace ATX45Lib {
class TextDocument;
}

namespace EditOCR {

// The one-line "Selected Word:" field.
class EditField {
 public:
  virtual ~EditField() = default;
  virtual std::string Text() = 0;
  // Fires the field's change event, as a user's typing does.
  virtual void SetText(const std::string& text) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual void SetLocked(bool on) = 0;
  virtual void Focus() = 0;
  virtual void SelectAll() = 0;
};

// Message box answers and buttons.
inline constexpr int16_t kOK = 1;
inline constexpr int16_t kCancel = 2;
inline constexpr int16_t kYes = 6;
inline constexpr int16_t kNo = 7;
inline constexpr int kButtonsOK = 0;
inline constexpr int kButtonsYesNoCancel = 3;
inline constexpr int kButtonsYesNo = 4;
inline constexpr int kIconQuestion = 32;
inline constexpr int kIconInformation = 64;

// What the mode needs of the program.
class EditOCRPorts {
 public:
  virtual ~EditOCRPorts() = default;

  // ---- the program
  virtual int16_t ActiveDocTag() = 0;
  // The window shows an image page with recognised words in the pool.
  virtual bool ShowsRecognisedPage(int16_t doc) = 0;
  // The document was zone-edited once (its "ZoneEditingDone" tag).
  virtual bool ZoneEdited(int16_t doc) = 0;
  virtual bool ZoneEditorWarningDisabled() = 0;
  // The program's message box; the answer as kOK, kYes, kNo, kCancel.
  virtual int16_t Ask(int16_t doc, const std::string& text, const std::string& prompt, int buttons,
                      int icon) = 0;
  virtual void HideMagnifier() = 0;
  virtual void SetHourglass(bool on) = 0;
  // The command's check mark and the toolbar button pressed.
  virtual void CheckCommands(bool on) = 0;
  // The mode's bit of the program's state and its command set.
  virtual void SetModeState(bool on) = 0;
  virtual std::string WritingFontName() = 0;
  virtual int32_t WritingFontSize() = 0;

  // ---- the window
  virtual ATX45Lib::TextDocument* EditBox(int16_t doc) = 0;
  virtual EditField* Field(int16_t doc) = 0;
  virtual void FocusEditBox(int16_t doc) = 0;
  // Lays out and shows (or hides and gives the page the window again) the
  // edit area; false when the window is too small for it.
  virtual bool ShowEditArea(int16_t doc, bool show) = 0;
  // The separator dragged to y (twips); true when it moved.
  virtual bool DragEditArea(int16_t doc, int32_t x, int32_t y) = 0;
  // Entering: the page's annotations off, its caches stale, the caret's
  // blink stopped; the window's text commands act on the edit box.
  virtual void EnterWindow(int16_t doc) = 0;
  // Leaving: the text commands act on the text box again, the image
  // selection back on the selection's start word, the page's marks drawn
  // again.
  virtual void LeaveWindow(int16_t doc) = 0;
  // The word the page image's selection starts with (layer index).
  virtual int32_t SelectStartWord(int16_t doc) = 0;
  // Word n selected on the page image and scrolled into view.
  virtual void SelectImageWord(int16_t doc, int32_t n) = 0;

  // ---- the word layer of the shown page
  virtual int32_t NumWords(int16_t doc) = 0;
  virtual LayerWord Word(int16_t doc, int32_t n) = 0;
  // The word's text written through to the recognised page (marking the
  // document and the page changed) with the layer kept valid.
  virtual void EditWordText(int16_t doc, int32_t n, const std::string& text) = 0;
  // The page's paragraph ends in its reading text (built when stale),
  // as the reading engine's table keeps them: a leading 0, then the ends.
  virtual std::vector<int32_t> ParagraphEnds(int16_t doc) = 0;
  // The page's changes go into the document; the reading text, the layer
  // and the paragraphs are made again.
  virtual void FlushChanges(int16_t doc) = 0;
  virtual void ReadingTextStale(int16_t doc) = 0;

  // ---- the change-underlying-word dialog
  // Shown modally over the word's text; false when it was cancelled, else
  // the typed replacement.
  virtual bool AskReplacement(const std::string& word, std::string& replacement) = 0;
  // A word replaced outside the mode: the page stored with its document,
  // the window marked changed, the page's selection drawn again.
  virtual void WordReplaced(int16_t doc) = 0;
};

// The mode is what the document windows meet (UnderlyingFace) and what
// the commands run (FrameUnderlyingText).
class Editor final : public underlying::UnderlyingFace,
                     public underlying::FrameUnderlyingText,
                     public underlying::UnderlyingCorrection {
 public:
  // Both outlive this object; feedback says the dialogs' captions.
  Editor(EditOCRPorts& ports, app::SpeechPorts& feedback);

  // ---- underlying::UnderlyingFace
  bool EditOCRModeOn() override { return modeOn_; }
  int16_t EditOCRModeDoc() override { return modeOn_ ? modeDoc_ : 0; }
  std::string EditOCRSelectedWord() override { return SelectedWordText(); }
  void EditOCRTextBoxMouseUp() override { HandleEditOCRTextBox_MouseUp(false); }
  // ---- underlying::FrameUnderlyingText
  void EditUnderlyingTextCommand() override { Command(); }
  void ChangeUnderlyingWordCommand() override { ChangeUnderlyingWord(); }

  bool ModeOn() const { return modeOn_; }
  // The window in the mode; -1 when none.
  int16_t ModeDoc() const { return modeDoc_; }
  const std::vector<EditOCRWord>& Words() const { return words_; }
  int32_t WordCount() const { return static_cast<int32_t>(words_.size()) - 1; }
  int32_t CurrentWord() const { return currentWord_; }
  bool Changed() const { return changed_; }
  // The text of the word selected in the box ("" none).
  std::string SelectedWordText() const;

  // The commands: leave the mode when on, else enter it for the active
  // window when it shows a recognised page.
  void Command();
  // Enters the mode (refresh false) or rebuilds the box for the page now
  // shown (refresh true).
  void EditOCRString(bool refresh);
  // The window's page turns in the mode: the pending edits are applied
  // first, the new page's words shown after.
  void PageChanging(int16_t doc) override;
  void PageChanged(int16_t doc) override;
  void SaveChanges();
  void ExitEditOCRMode() override;
  // The window's layout: the edit area laid out again; the window's own
  // layout asks through ShowEditOCRTools, which does nothing out of the
  // mode.
  void LayOutEditOCRTools(bool show);
  void ShowEditOCRTools(bool show) override;
  bool ResizeEditOCRDocument(int32_t x, int32_t y) override;

  // The change-underlying-word command: the word the page's selection
  // starts with, replaced by what the user types (a change of case alone
  // changes nothing).
  void ChangeUnderlyingWord();

  // Selecting and editing words.
  void HandleEditOCRTextBox_MouseUp(bool keepSelection);
  void EditOCRFieldChanged() override;
  void ChangeUnderlyingText(const std::string& newText) override;
  void EditOCRClickedInImage(int32_t n) override;
  // F9 previous word, F10 next word, F11 previous line, F12 next line;
  // with Shift, Ctrl or Alt, or out of the mode, nothing.  True when the
  // key was taken.
  bool EditOCRKeyPressed(int16_t keyCode, int16_t shiftFlags) override;
  void SelectNextWord();
  void SelectPreviousWord();
  void SelectNextLine();
  void SelectPreviousLine();
  void NoWordSelected();

 private:
  ATX45Lib::TextDocument* Box();
  EditField* Field();
  void Leave(bool apply);

  EditOCRPorts& ports_;
  app::SpeechPorts& feedback_;
  bool modeOn_ = false;
  int16_t modeDoc_ = -1;
  int16_t doc_ = 0;
  std::vector<EditOCRWord> words_{1};
  int32_t currentWord_ = -1;
  bool changed_ = false;
  bool fieldUpdating_ = false;
};

}  // namespace EditOCR

#endif  // APP_UNDERLYING_EDITOCR_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGPORTS_H
#define APP_SPELLING_SPELLINGPORTS_H

// What spelling asks of the parts of the program around it, one interface
// per neighbour, every function pure: the program's composition root
// fills them from the real windows, tests from the null objects and fakes
// beside them (tests/nullports.h).
//
// Positions: reading-text positions are 0-based characters; for a text
// document (and the edit box of underlying-text editing) they are the
// text box's positions (a paragraph end counts two).  Image words are
// virtual words of the shown page, numbered from 1.  Rectangles are screen
// twips.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/serverlog.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/mousepointer.h"
#include "app/frameface/predictionwords.h"
#include "app/frameface/spellinglocks.h"
#include "app/frameface/statusline.h"
#include "app/frameface/voice.h"

namespace ATX45Lib {
class TextDocument;
}
namespace swaplex {
class CSwaplexCtrl;
}

namespace Spelling {

struct TwipsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The screen's work area in twips.
struct WorkArea {
  int32_t top = 0, left = 0, height = 0, width = 0;
};

// The main frame's side: the screen, help, the window events (its status
// bar is the frame's app::StatusLine, the pointer over its windows
// app::MousePointer, its message box app::MessageBoxes).
class SpellingFrame {
 public:
  virtual ~SpellingFrame() = default;
  // Lets waiting window events run.
  virtual void DoEvents() = 0;
  virtual WorkArea ScreenWorkArea() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
};

// The document windows and the document model.
class SpellingDocuments {
 public:
  virtual ~SpellingDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;
  virtual bool IsOpenDocTag(int16_t doc) = 0;
  // The slots in use, ascending.
  virtual std::vector<int16_t> OpenDocTags() = 0;
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  virtual bool IsDisplayingText(int16_t doc) = 0;
  virtual bool IsEditable(int16_t doc) = 0;
  // The underlying-text edit mode is on for this document.
  virtual bool EditingUnderlyingText(int16_t doc) = 0;
  // The window's active control is its rich-text box.
  virtual bool TextBoxActive(int16_t doc) = 0;
  virtual std::string CaptionName(int16_t doc) = 0;
  // The window's selected word or words (its reading unit, the text
  // box's selection or the selected recognised words); "" for none.
  virtual std::string SelectedWord(int16_t doc) = 0;
  // The current page's number (from 1); 0 when no page is shown.
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  virtual int32_t PageCount(int16_t doc) = 0;
  // Shows the page (the shown page's changes written first); false when
  // that failed and the window stays where it was.
  virtual bool GoToPage(int16_t doc, int32_t page) = 0;
  // Every change of the document until EndGroupedChange is one step for
  // Undo; keep false puts the document back as it was at the start.
  virtual void BeginGroupedChange(int16_t doc) = 0;
  virtual void EndGroupedChange(int16_t doc, bool keep) = 0;
  // The rich-text box in use (the lower pane's in a split window, the edit
  // box in underlying-text editing); null when none.
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) = 0;
  virtual bool LowerPaneActive(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  // The check replaced the text box's range first to last (the box raises
  // no change notice for the program's own writing): spell-as-you-type
  // checks the words there again.
  virtual void TextReplaced(int16_t doc, int32_t first, int32_t last) = 0;
  // Writes the window's annotation tables into the page when changed.
  virtual void CacheHSN(int16_t doc) = 0;
  virtual void SetFocus(int16_t doc) = 0;
  // The image word selection: start word (0 before the first word).
  virtual int32_t ImageSelStart(int16_t doc) = 0;
  // Stores the selection, highlights it and scrolls it into view.
  virtual void SelectImageWords(int16_t doc, int32_t start, int32_t length) = 0;
  // Stores the selection start word with no selected words.
  virtual void SetImageCaret(int16_t doc, int32_t word) = 0;
  virtual TwipsRect ImageSelectionRect(int16_t doc) = 0;
  // Selects a range of the text box, scrolls it into view and measures it.
  virtual TwipsRect TextRangeRect(int16_t doc, int32_t start, int32_t length) = 0;
  // Spell-as-you-type's two flags of each window (false for a new one).
  virtual bool AutoSpellEnabled(int16_t doc) = 0;
  virtual void SetAutoSpellEnabled(int16_t doc, bool on) = 0;
  virtual bool AutoSpellQueued(int16_t doc) = 0;
  virtual void SetAutoSpellQueued(int16_t doc, bool on) = 0;
  // The page view's scroll position, in zoomed image units.
  virtual int32_t ImageScrollX(int16_t doc) = 0;
  virtual int32_t ImageScrollY(int16_t doc) = 0;
  virtual void SetImageScroll(int16_t doc, int32_t x, int32_t y) = 0;
};

// The reading text of the shown page (the text reading aloud speaks).
class SpellingReading {
 public:
  virtual ~SpellingReading() = default;
  // Derives the reading units of the active document.
  virtual void ReadingSetup() = 0;
  // Builds the reading text of the document's current page.
  virtual void SetupReadingString(int16_t doc) = 0;
  // Rebuilds it after a change of the page.
  virtual void SetupReadingStringQuick(int16_t doc) = 0;
  // The reading text built last.
  virtual std::u32string ReadingText() = 0;
  // The cached reading text is of this document's shown page and valid.
  virtual bool ReadingTextValid(int16_t doc) = 0;
  // Marks the cached reading string as built or not.
  virtual void SetReadingStringBuilt(bool built) = 0;
  // Virtual word of a 1-based reading offset, and the 0-based offset of a
  // virtual word's first character.
  virtual int32_t VirWordFromChar(int32_t offset) = 0;
  virtual int32_t CharFromVirWord(int32_t word) = 0;
  virtual void StopReadingIfActive() = 0;
};

// The language tags of a document.
class SpellingLanguageTags {
 public:
  virtual ~SpellingLanguageTags() = default;
  // The language in force; fallback (the reading language) without a tag.
  virtual int32_t ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) = 0;
  virtual int32_t ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) = 0;
};

// One word of the shown page's virtual word layer.
struct LayerWord {
  int32_t id = 0;  // above 0 for a word of the recognised text
  std::string text;
};

// The recognised words of image pages.
class SpellingWordLayer {
 public:
  virtual ~SpellingWordLayer() = default;
  virtual LayerWord GetWord(int16_t doc, int32_t n) = 0;
  // Sets the word's text and marks the layer stale and the page changed.
  virtual void EditWordText(int16_t doc, int32_t n, const std::string& text) = 0;
  // Sets the word's text only.
  virtual void SetWordText(int16_t doc, int32_t n, const std::string& text) = 0;
  virtual void MarkOCRPageModified(int16_t doc) = 0;
  virtual void SaveCurrentOCRPage(int16_t doc) = 0;
  // Underlying-text editing: writes the new word into the recognised word
  // of the edit box's selection.
  virtual void ChangeUnderlyingText(int16_t doc, const std::string& text) = 0;
};

// What the spelling dialogs ask about speech beside the voice (the
// program's voices answer).
class SpellingSpeech {
 public:
  virtual ~SpellingSpeech() = default;
  virtual std::string LanguageDisplayName(int32_t language) = 0;
  // Reading runs with the volume at 0.
  virtual bool SilentReading() = 0;
};

// What the word spelling dialog tells of its speech.
class SpellingSpeechEvents {
 public:
  virtual ~SpellingSpeechEvents() = default;
  // The dialog has gone: the speech is no longer its own.
  virtual void WordSpellingClosed() = 0;
};

// Searching and replacing in documents (the find-and-replace operations).
class SpellingSearch {
 public:
  virtual ~SpellingSearch() = default;
  // The active window's active control is a text box, or underlying-text
  // editing is on.
  virtual bool InTextBox() = 0;
  // The next occurrence from the caret on the shown page, selected; a
  // language other than -1 passes over occurrences tagged otherwise.
  virtual bool FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                                 bool forward, int32_t language) = 0;
  virtual bool FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                                  bool forward, int32_t language) = 0;
  // Replaces the active window's selection and marks the document changed.
  virtual void ReplaceSelection(const std::string& oldText, const std::string& newText) = 0;
  // Selects a range of the document's text box.
  virtual void TextBoxSelect(int16_t doc, int32_t start, int32_t length) = 0;
};

// The OCR correction list of the current OCR language.
class CorrectionList {
 public:
  virtual ~CorrectionList() = default;
  // Opens the list (creating it when missing) unless it is open.
  virtual void InitSrCorrect() = 0;
  // The control that holds it; no file name while none is open.
  virtual swaplex::CSwaplexCtrl& srCorrect() = 0;
};

// The neighbours, not owned; every one but the events is needed
// (SpellCheck refuses a missing one).
struct SpellingPorts {
  SpellingFrame* frame = nullptr;
  // The program's message box.
  app::MessageBoxes* boxes = nullptr;
  // The teacher's locks.
  app::SpellingLocks* locks = nullptr;
  SpellingDocuments* documents = nullptr;
  SpellingReading* reading = nullptr;
  SpellingLanguageTags* tags = nullptr;
  SpellingWordLayer* words = nullptr;
  SpellingSpeech* speech = nullptr;
  SpellingSearch* search = nullptr;
  // Word prediction: the children's word list in its engine, and the
  // words added to the user dictionary, which it learns too.
  app::PredictionWords* predictionWords = nullptr;
  CorrectionList* corrections = nullptr;
  // The voice the dialogs speak with: a word's text through the program's
  // clean-up and pronunciations (SpeakText as app::Speaker::Reading); a
  // spelled word with its speech tags as they stand (Speak as
  // app::Speaker::Spelling), whose marks and end belong to the word
  // spelling dialog until WordSpellingClosed.
  app::Voice* voice = nullptr;
  // The status bar: a run's progress and result.
  app::StatusLine* status = nullptr;
  // The hourglass (11) or the default pointer (0) over the main window
  // and the document windows while a check or a correction works.
  app::MousePointer* pointer = nullptr;
  // The word prediction window, put aside while a check runs.
  app::PredictionWindowSwitch* prediction = nullptr;
  // The classroom server's usage log: the words checked, changed and
  // spelled.
  app::ServerLog* serverLog = nullptr;
  // Told when the word spelling dialog has gone; null: no one listens.
  SpellingSpeechEvents* speechEvents = nullptr;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGPORTS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGPORTS_H
#define APP_SPELLING_SPELLINGPORTS_H

// What spelling asks of the parts of the program around it, one interface
// per neighbour.  The program's composition root fills them from the real
// windows; tests fill them with fakes.  Every default answers as a program
// without that neighbour (no document, no voice, no language tags).
//
// Positions: reading-text positions are 0-based characters; for a text
// document (and the edit box of underlying-text editing) they are the
// text box's positions (a paragraph end counts two).  Image words are
// virtual words of the shown page, numbered from 1.  Rectangles are screen
// twips.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class TextDocument;
}
namespace swaplex {
class CSwaplexCtrl;
}
namespace zt::forms {
class Form;
}

namespace Spelling {

struct TwipsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The screen's work area in twips.
struct WorkArea {
  int32_t top = 0, left = 0, height = 0, width = 0;
};

// The main frame: status bar, message box, mouse pointers, the server's
// event log, the teacher's locks, the word prediction window.
class SpellingFrame {
 public:
  virtual ~SpellingFrame() = default;
  virtual void SetStatusText(const std::string& text) { (void)text; }
  virtual void ClearStatusText() {}
  // The program's message box (buttons + icon as zt::forms::MsgBox takes
  // them); owner null means the main window; prompt is spoken after the
  // text when spoken messages are on.  The button pressed.
  virtual int MessageBox(const std::string& text, int style, zt::forms::Form* owner,
                         const std::string* prompt = nullptr);
  // The hourglass (11) or the default pointer (0) on the main window and
  // the document windows.
  virtual void SetMousePointer(int pointer) { (void)pointer; }
  virtual void RestoreMousePointer() {}
  virtual bool IsMouseHourglass() { return false; }
  // Lets waiting window events run.
  virtual void DoEvents();
  virtual void LogServerEvent(int code, const std::string& text) { (void)code, (void)text; }
  // Feature locks.
  virtual bool AutoSpellAllowed() { return true; }
  virtual bool UnderlyingTextEditingEnabled() { return true; }
  // The word prediction window and its dictionary.
  virtual bool WordPredictionOn() { return false; }
  virtual void HideWordPrediction() {}
  virtual void ShowWordPrediction() {}
  virtual void AddPredictionWord(const std::string& word) { (void)word; }
  virtual WorkArea ScreenWorkArea();
  virtual void ShowHelpTopic(const std::string& topic);
};

// The document windows and the document model.
class SpellingDocuments {
 public:
  virtual ~SpellingDocuments() = default;
  virtual int16_t ActiveDocTag() { return 0; }
  virtual bool IsOpenDocTag(int16_t doc) { (void)doc; return false; }
  // The slots in use, ascending.
  virtual std::vector<int16_t> OpenDocTags() { return {}; }
  virtual bool IsDisplayingPicture(int16_t doc) { (void)doc; return false; }
  virtual bool IsDisplayingText(int16_t doc) { (void)doc; return false; }
  virtual bool IsEditable(int16_t doc) { (void)doc; return false; }
  // The underlying-text edit mode is on for this document.
  virtual bool EditingUnderlyingText(int16_t doc) { (void)doc; return false; }
  // The window's active control is its rich-text box.
  virtual bool TextBoxActive(int16_t doc) { (void)doc; return false; }
  virtual std::string CaptionName(int16_t doc) { (void)doc; return {}; }
  // The window's selected word or words (its reading unit, the text
  // box's selection or the selected recognised words); "" for none.
  virtual std::string SelectedWord(int16_t doc) { (void)doc; return {}; }
  // The current page's number (from 1); 0 when no page is shown.
  virtual int32_t CurrentPageNumber(int16_t doc) { (void)doc; return 0; }
  virtual int32_t PageCount(int16_t doc) { (void)doc; return 0; }
  // Shows the page (the shown page's changes written first); false when
  // that failed and the window stays where it was.
  virtual bool GoToPage(int16_t doc, int32_t page) { (void)doc, (void)page; return true; }
  // Every change of the document until EndGroupedChange is one step for
  // Undo; keep false puts the document back as it was at the start.
  virtual void BeginGroupedChange(int16_t doc) { (void)doc; }
  virtual void EndGroupedChange(int16_t doc, bool keep) { (void)doc, (void)keep; }
  // The rich-text box in use (the lower pane's in a split window, the edit
  // box in underlying-text editing); null when none.
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) { (void)doc; return nullptr; }
  virtual bool LowerPaneActive(int16_t doc) { (void)doc; return false; }
  virtual void MarkDirty(int16_t doc) { (void)doc; }
  // The check replaced the text box's range first to last (the box raises
  // no change notice for the program's own writing): spell-as-you-type
  // checks the words there again.
  virtual void TextReplaced(int16_t doc, int32_t first, int32_t last) { (void)doc, (void)first, (void)last; }
  // Writes the window's annotation tables into the page when changed.
  virtual void CacheHSN(int16_t doc) { (void)doc; }
  virtual void SetFocus(int16_t doc) { (void)doc; }
  // The image word selection: start word (0 before the first word).
  virtual int32_t ImageSelStart(int16_t doc) { (void)doc; return 0; }
  // Stores the selection, highlights it and scrolls it into view.
  virtual void SelectImageWords(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
  }
  // Stores the selection start word with no selected words.
  virtual void SetImageCaret(int16_t doc, int32_t word) { (void)doc, (void)word; }
  virtual TwipsRect ImageSelectionRect(int16_t doc) { (void)doc; return {}; }
  // Selects a range of the text box, scrolls it into view and measures it.
  virtual TwipsRect TextRangeRect(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
    return {};
  }
  // Spell-as-you-type's two flags of each window (false for a new one).
  virtual bool AutoSpellEnabled(int16_t doc) { (void)doc; return false; }
  virtual void SetAutoSpellEnabled(int16_t doc, bool on) { (void)doc, (void)on; }
  virtual bool AutoSpellQueued(int16_t doc) { (void)doc; return false; }
  virtual void SetAutoSpellQueued(int16_t doc, bool on) { (void)doc, (void)on; }
  // The page view's scroll position, in zoomed image units.
  virtual int32_t ImageScrollX(int16_t doc) { (void)doc; return 0; }
  virtual int32_t ImageScrollY(int16_t doc) { (void)doc; return 0; }
  virtual void SetImageScroll(int16_t doc, int32_t x, int32_t y) { (void)doc, (void)x, (void)y; }
};

// The reading text of the shown page (the text reading aloud speaks).
class SpellingReading {
 public:
  virtual ~SpellingReading() = default;
  // Derives the reading units of the active document.
  virtual void ReadingSetup() {}
  // Builds the reading text of the document's current page.
  virtual void SetupReadingString(int16_t doc) { (void)doc; }
  // Rebuilds it after a change of the page.
  virtual void SetupReadingStringQuick(int16_t doc) { (void)doc; }
  // The reading text built last.
  virtual std::u32string ReadingText() { return {}; }
  // The cached reading text is of this document's shown page and valid.
  virtual bool ReadingTextValid(int16_t doc) { (void)doc; return false; }
  // Marks the cached reading string as built or not.
  virtual void SetReadingStringBuilt(bool built) { (void)built; }
  // Virtual word of a 1-based reading offset, and the 0-based offset of a
  // virtual word's first character.
  virtual int32_t VirWordFromChar(int32_t offset) { (void)offset; return 0; }
  virtual int32_t CharFromVirWord(int32_t word) { (void)word; return 0; }
  virtual void StopReadingIfActive() {}
};

// The language tags of a document.
class SpellingLanguageTags {
 public:
  virtual ~SpellingLanguageTags() = default;
  // The language in force; fallback (the reading language) without a tag.
  virtual int32_t AtImageWord(int16_t doc, int32_t word, int32_t fallback) {
    (void)doc, (void)word;
    return fallback;
  }
  virtual int32_t AtTextPosition(int16_t doc, int32_t position, int32_t fallback) {
    (void)doc, (void)position;
    return fallback;
  }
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
  virtual LayerWord GetWord(int16_t doc, int32_t n) { (void)doc, (void)n; return {}; }
  // Sets the word's text and marks the layer stale and the page changed.
  virtual void EditWordText(int16_t doc, int32_t n, const std::string& text) {
    (void)doc, (void)n, (void)text;
  }
  // Sets the word's text only.
  virtual void SetWordText(int16_t doc, int32_t n, const std::string& text) {
    (void)doc, (void)n, (void)text;
  }
  virtual void MarkOCRPageModified(int16_t doc) { (void)doc; }
  virtual void SaveCurrentOCRPage(int16_t doc) { (void)doc; }
  // Underlying-text editing: writes the new word into the recognised word
  // of the edit box's selection.
  virtual void ChangeUnderlyingText(int16_t doc, const std::string& text) { (void)doc, (void)text; }
};

// The speech subsystem.
class SpellingSpeech {
 public:
  virtual ~SpellingSpeech() = default;
  virtual void ShutUpAll() {}
  virtual void SwitchSpeakerLanguage(int32_t language) { (void)language; }
  // Speaks a text after the program's clean-up and pronunciations.
  virtual void SpeakText(const std::string& text) { (void)text; }
  // Speaks a text with speech tags as it stands.
  virtual void Speak(const std::string& tagged) { (void)tagged; }
  virtual std::string LanguageDisplayName(int32_t language);
  // Each character (or its name in the voice's spelling table) + ", ";
  // the text unchanged without a voice.
  virtual std::string GetSpelledText(const std::string& text) { return text; }
  virtual bool IsDECtalkVoice() { return false; }
  virtual bool IsViaVoiceVoice() { return false; }
  virtual void SetVolume(int32_t percent) { (void)percent; }
  virtual std::string ChangePronunciation(const std::string& text) { return text; }
  virtual bool SilentReading() { return false; }
};

// Searching and replacing in documents (the find-and-replace operations).
class SpellingSearch {
 public:
  virtual ~SpellingSearch() = default;
  // The active window's active control is a text box, or underlying-text
  // editing is on.
  virtual bool InTextBox() { return false; }
  // The next occurrence from the caret on the shown page, selected; a
  // language other than -1 passes over occurrences tagged otherwise.
  virtual bool FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive,
                                 bool wholeWord, bool forward, int32_t language) {
    (void)doc, (void)text, (void)caseSensitive, (void)wholeWord, (void)forward, (void)language;
    return false;
  }
  virtual bool FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive,
                                  bool wholeWord, bool forward, int32_t language) {
    (void)doc, (void)text, (void)caseSensitive, (void)wholeWord, (void)forward, (void)language;
    return false;
  }
  // Replaces the active window's selection and marks the document changed.
  virtual void ReplaceSelection(const std::string& oldText, const std::string& newText) {
    (void)oldText, (void)newText;
  }
  // Selects a range of the document's text box.
  virtual void TextBoxSelect(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
  }
};

// The word lists of word prediction (the children's word list).
class ChildWordList {
 public:
  virtual ~ChildWordList() = default;
  virtual bool IsListLoaded(const std::string& list) { (void)list; return false; }
  virtual bool LoadList(const std::string& list, const std::string& path, int flags) {
    (void)list, (void)path, (void)flags;
    return false;
  }
  virtual bool IsWordInList(const std::string& list, const std::string& word) {
    (void)list, (void)word;
    return false;
  }
};

// The OCR correction list of the current OCR language.
class CorrectionList {
 public:
  virtual ~CorrectionList() = default;
  // Opens the list (creating it when missing) unless it is open.
  virtual void InitSrCorrect() {}
  // The control that holds it; null when there is none.
  virtual swaplex::CSwaplexCtrl* srCorrect() { return nullptr; }
};

// The neighbours, not owned; a null one answers with its defaults.
struct SpellingPorts {
  SpellingFrame* frame = nullptr;
  SpellingDocuments* documents = nullptr;
  SpellingReading* reading = nullptr;
  SpellingLanguageTags* tags = nullptr;
  SpellingWordLayer* words = nullptr;
  SpellingSpeech* speech = nullptr;
  SpellingSearch* search = nullptr;
  ChildWordList* childList = nullptr;
  CorrectionList* corrections = nullptr;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGPORTS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_READINGPORTS_H
#define APP_READING_ENGINE_READINGPORTS_H

// What the reading engine asks of the parts around it.  The program
// installs the real ones; the tests take theirs from the null objects in
// tests/nullreading.h.
//
// Positions: reading offsets are 1-based characters of the reading string;
// text-box positions are 0-based characters (a paragraph end counts two);
// image positions are virtual word numbers from 1.

#include <cstdint>
#include <string>
#include <vector>

#include "app/notes/readingbubblenotes.h"
#include "app/options/optionsports.h"
#include "app/reading/text/readingmarks.h"

namespace Reading {

struct ReadingState;
class TextLines;

// Sentinel of the stop finders: no further stop.
inline constexpr int32_t kNoStop = 1000000000;
// The marks answer with the same sentinel.
static_assert(kNoStop == kNoPosition);

// One recognised word of a page, in page pixels.
struct PageWord {
  std::string text;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t line = 0;             // 1-based line of the word
  bool inHeaderFooter = false;  // inside a header or footer rectangle
};

struct PageLine {
  int32_t firstWord = 0;  // 1-based
  int32_t numWords = 0;
  int16_t region = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The virtual word layer of the page shown, in reading order.
struct ReadingPage {
  bool recognised = false;  // the window has a recognised page
  bool recognising = false;  // not yet: its recognition is queued or under way
  std::vector<PageWord> words;
  std::vector<PageLine> lines;
  int32_t firstSecondaryLine = 0;  // first line of the first secondary-text region; 0 none
  int16_t ocrPage = 0;  // the window's recognised page's number in the pool; 0 none
};

// The unit finders, limits and blank helpers over the reading string.
class UnitFinder {
 public:
  virtual ~UnitFinder() = default;
  // 0 when there is no such unit.
  virtual int32_t FindEndOfUnit(const ReadingState& s, int32_t offset, int16_t unit,
                                bool useSelectionLimit) = 0;
  virtual int32_t FindBeginOfUnit(const ReadingState& s, int32_t offset, int16_t unit) = 0;
  virtual int32_t FindEndOfWord(const ReadingState& s, int32_t offset, bool join) = 0;
  virtual int32_t SkipWhitespace(const ReadingState& s, int32_t offset) = 0;
  virtual int32_t SkipWhitespaceBack(const ReadingState& s, int32_t offset) = 0;
  virtual bool IsBlankFrom(const ReadingState& s, int32_t offset) = 0;
  // The end offset that applies at an offset (primary text or selection).
  virtual int32_t ReadLimit(const ReadingState& s, int32_t offset) = 0;
  // The next heading or highlighted passage into FoundUnitBegin/End.
  virtual void AdvanceHeadingOrHighlight(ReadingState& s, bool first) = 0;
  // Offset <-> virtual word of an image page's reading string.
  virtual int32_t VirWordFromChar(const ReadingState& s, int32_t offset) = 0;
  virtual int32_t CharFromVirWord(const ReadingState& s, int32_t word) = 0;
  // The paragraph table of the reading string: entry 0 is 0, then the
  // offset one past each paragraph's last non-blank character.
  virtual std::vector<int32_t> ParagraphEnds(const ReadingState& s) = 0;
};

// The spoken-word magnifier: the word being spoken as a virtual word of
// an image page, as characters first .. last - 1 (1-based) of the text
// being read, or a single word; and its window raised as reading starts.
class ReadingMagnifier {
 public:
  virtual ~ReadingMagnifier() = default;
  virtual void MagnifyImageWord(int32_t word) = 0;
  virtual void MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) = 0;
  virtual void MagnifyWordString(const std::string& text) = 0;
  virtual void RaiseMagnifier() = 0;
};

// The document windows, the page view and the document model.
class ReadingDocuments {
 public:
  virtual ~ReadingDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;
  // The magnifier while its window is loaded; null: none.
  virtual ReadingMagnifier* Magnifier() = 0;
  // The window is read as a page image: it shows one, and its footnote
  // pane, when open, does not have the keyboard.
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  virtual bool InEditUnderlyingText(int16_t doc) = 0;
  // The "Selected Word:" field of edit-underlying-text mode.
  virtual std::string EditUnderlyingSelectedWord(int16_t doc) = 0;
  virtual std::string Caption(int16_t doc) = 0;
  virtual bool BrowserDoc(int16_t doc) = 0;
  // The window's kind as the paragraph and line finders read it: a help
  // file, a dictionary window, a text an application lends the window.
  virtual bool IsHelpFile(int16_t doc) = 0;
  virtual bool IsDictionaryWindow(int16_t doc) = 0;
  virtual bool HasAttachedApp(int16_t doc) = 0;
  // The window's selected word or words, as a look-up takes them (the
  // word at the caret when nothing is selected).
  virtual std::string SelectedWord(int16_t doc) = 0;

  // Text box.
  virtual std::string TextBoxText(int16_t doc) = 0;
  virtual int32_t TextSelStart(int16_t doc) = 0;
  virtual int32_t TextSelLength(int16_t doc) = 0;
  virtual void TextSelect(int16_t doc, int32_t start, int32_t length) = 0;
  // Colours a range (background or characters by "TextHighlightMode").
  virtual void TextHighlight(int16_t doc, int32_t start, int32_t length, uint32_t rgb) = 0;
  // The range takes the text colour where it is not a highlighter colour
  // (nor the blue of an anchor); the selection comes back.
  virtual void SetTextColorKeepHighlights(int16_t doc, int32_t start, int32_t length, uint32_t rgb) = 0;
  // The range's formatting, to be put back exactly by RestoreTextRange,
  // over the range's own text only: text typed in the range since is
  // kept as it stands.
  virtual std::string SaveTextRange(int16_t doc, int32_t start, int32_t length) = 0;
  virtual void RestoreTextRange(int16_t doc, int32_t start, int32_t length, const std::string& saved) = 0;
  // Moves the caret there, hidden (no width); the box scrolls it into view.
  virtual void HideCaretAt(int16_t doc, int32_t position) = 0;
  // The visual lines of the window's text box; null without a text box.
  virtual TextLines* LinesOf(int16_t doc) = 0;
  // The program or web page that lent the window its text shows the
  // spoken word (unit false) or the reading unit too; start is a reading
  // offset, colourNumber a colour number.
  virtual void LentHighlight(int16_t doc, int32_t start, int32_t length, int16_t colourNumber, bool unit) = 0;
  virtual void LentUnHighlight(int16_t doc, int32_t start, int32_t length, bool unit) = 0;
  // The web page that lent the window its text shows a message itself;
  // false when there is no such page.
  virtual bool LentMessage(int16_t doc, const std::string& text) = 0;
  virtual int32_t TextScrollVert(int16_t doc) = 0;
  virtual void SetTextScrollVert(int16_t doc, int32_t value) = 0;
  // The text box's visible height and the top of its caret's line, from
  // the text's top; both twips, the units of its vertical scroll.
  virtual int32_t TextAreaHeight(int16_t doc) = 0;
  virtual int32_t TextCaretTop(int16_t doc) = 0;
  virtual bool LowerPaneActive(int16_t doc) = 0;
  // Reading starts in the window: its page view leaves the image-area
  // selector (unless a footnote is selected), and the selection shown in
  // the program or page that lent it its text is taken off.
  virtual void ImageViewChangedNoNote(int16_t doc) = 0;
  // A sticky or text note being typed in on the window's page is closed.
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
  virtual void ResetAppSelection(int16_t doc) = 0;
  // The lending program's selection moved to a reading offset.
  virtual void ReplaceAppSelection(int16_t doc, int32_t start, int32_t length) = 0;
  virtual void SetTextCaretWidth(int16_t doc) = 0;
  // Which end of the window's selection moves as it is extended (true:
  // its end); one flag for every window, the page view's.
  virtual bool SelectionExtendsForward() = 0;
  virtual void SetSelectionExtendsForward(bool forward) = 0;

  // Page image.
  virtual ReadingPage Page(int16_t doc) = 0;
  virtual int32_t ImageSelStart(int16_t doc) = 0;
  virtual int32_t ImageSelLength(int16_t doc) = 0;
  // Stores and draws the image word selection (no scrolling).
  virtual void SetImageSelection(int16_t doc, int32_t start, int32_t length) = 0;
  // Stores it without drawing (the caret after a spoken word).
  virtual void StoreImageSelection(int16_t doc, int32_t start, int32_t length) = 0;
  // Takes the drawn selection off the page, and draws it again (no
  // scrolling); the stored selection stays.
  virtual void RemoveImageSelection(int16_t doc) = 0;
  virtual void HighlightImageSelection(int16_t doc) = 0;
  // One highlight rectangle in page pixels, of its list kind: the spoken
  // word (2) and the unit (3) become the document's reading highlight,
  // a selection (4, 13) is drawn.
  virtual void AddImageHighlight(int16_t doc, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                 uint32_t rgb, int16_t kind) = 0;
  // Empties the reading highlight of a kind (2 word, 3 unit).
  virtual void RemoveImageAnnotations(int16_t doc, int16_t kind) = 0;
  // The page image's view in scroll units (page pixels times the zoom):
  // the scroll position and the visible extents less the scroll bars (a
  // height of 0 means unknown: the view never scrolls), the zoom, and the
  // highest scroll margin in page pixels (0: none); and the picture's
  // resolution over 75 dpi.
  struct ImageView {
    int32_t x = 0, y = 0, width = 0, height = 0;
    double zoom = 1.0;
    int32_t marginCap = 0;
    double dpiFactor = 1.0;
  };
  virtual ImageView ImageViewOf(int16_t doc) = 0;
  virtual void ScrollImageToX(int16_t doc, int32_t x) = 0;
  virtual void ScrollImageToY(int16_t doc, int32_t y) = 0;

  // Pages.
  virtual bool IsPageBased(int16_t doc) = 0;
  virtual int32_t CurrentPage(int16_t doc) = 0;  // 0: none
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
};

// Speech services of the reading voice (priority 2).
class ReadingSpeech {
 public:
  virtual ~ReadingSpeech() = default;
  virtual void Speak(const std::string& text) = 0;
  virtual void ShutUpAll() = 0;
  virtual bool IsSpeaking() = 0;
  // A text typed or shown by users, backslashes doubled.
  virtual void SpeakText(const std::string& text) = 0;
  virtual void SwitchSpeakerLanguage(int32_t language) = 0;
  // The pronunciation lists, the document's first.
  virtual std::string ChangePronunciation(const std::string& text) = 0;
  virtual void SetVolume(int32_t percent) = 0;
  virtual int32_t ReadingLanguage() = 0;
  virtual bool SilentReading() = 0;
};

// The marks reading stops at and the voice notes it plays are
// app/reading/text/readingmarks.h's ReadingAnnotations and
// ReadingVoiceNotes; the Options dialog's speech test, which ends when the
// speech stops, Options::SpeechTest.

// The teacher's bubble notes met while reading (app/notes/readingbubblenotes.h).
using Notes::ReadingBubbleNotes;

// The main frame: read mode and unit, status bar, mode bit, messages,
// usage log.
class ReadingFrame {
 public:
  virtual ~ReadingFrame() = default;
  virtual std::string ReadByText() = 0;
  virtual bool ContinuousMode() = 0;
  virtual bool WordByWordMode() = 0;
  // The Shift key is held (the frame's key capture saw it last).
  virtual bool ShiftHeld() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  virtual void SetReadingState(bool on) = 0;          // the reading mode bit
  virtual void Message(const std::string& text) = 0;  // the program's message box, exclamation
  virtual void LogEvent(int16_t code, const std::string& caption) = 0;
  virtual bool ReadingEnabled() = 0;  // the teacher's reading lock
  // The hourglass over the program and its windows while reading starts;
  // false: the pointers come back.
  virtual void ShowBusyPointer(bool busy) = 0;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_READINGPORTS_H

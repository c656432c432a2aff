// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_READING_H
#define APP_READING_ENGINE_READING_H

// The read-aloud engine: one reading at a time in the whole program.  It
// builds the reading string of the shown page or text, cuts it into units,
// hands each unit with bookmark marks to the reading voice, and moves the
// word and unit highlight as the marks come back; it waits at unit ends
// (self-paced and word-by-word modes), stops at bookmarks and notes, and
// turns the page at the end of a page.
//
// Everything runs on the UI thread.  The speech control's events reach
// BookmarkEvent and SpeechStoppedEvent through the frame's routing; marks
// of a request that was silenced are dropped until its own stopped event
// has come back, so an old request never moves the new highlight.
//
//   Reading::ReadingEngine engine(ports);
//   Reading::ScopedEngine use(&engine);   // the program installs one
//   Reading::PauseOrResumeReadingCommand();

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options/optionsports.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/text/readingtext.h"
#include "app/textedit/speaktyping.h"

namespace Reading {

// Annotation list kinds of the reading highlight.
inline constexpr int16_t kKindSpokenWord = 2;
inline constexpr int16_t kKindReadingUnit = 3;

// Usage-log events.
inline constexpr int16_t kEventReadingStarted = 305;
inline constexpr int16_t kEventReadingStopped = 306;
inline constexpr int16_t kEventWordRead = 343;

// Longest speech request, in characters.
inline constexpr int32_t kMaxRequestLength = 10000;

struct ReadingState {
  std::u32string ReadingString;  // characters; offsets are 1-based into it
  int32_t ReadingStringLength = 0;
  bool ReadingStringBuilt = false;
  int16_t ReadingDoc = 0;
  bool ReadingFromImage = false;
  bool ReadingSession = false;
  bool ReadingActive = false;
  int32_t PendingContinuePos = 0;
  int32_t ReadPos = 1;
  int32_t ReadEnd = 1;
  int32_t MajorTextEnd = -1;
  int32_t SavedSelStart = 0, SavedSelLength = 0;
  int32_t LastSpokenWord = 0;
  int16_t ReadingUnitCode = kUnitSentence;
  int16_t HighlightUnitCode = kUnitSentence;
  int16_t SpeakingUnitCode = kUnitParagraph;
  int16_t SteppingUnitCode = kUnitSentence;
  int32_t UnitStart = 0, UnitEnd = 0;
  int32_t HighlightBegin = 0, HighlightEnd = 0, HighlightTrigger = 0;
  bool UnitHighlighted = false;
  int32_t FoundUnitBegin = 0, FoundUnitEnd = 0;
  int32_t SpokenWordStart = 0, SpokenWordEnd = 0;
  bool SpokenWordValid = false;
  int32_t NextStopPos = 0;
  bool StopIsBookmark = false, StopIsEmptyNote = false, StopIsVoiceNote = false;
  int16_t StopVoiceNoteId = 0;
  int16_t PendingBubbleNote = 0;
  int32_t PendingBubbleNoteLength = 0;
  int32_t LastInPlaceNotePos = -1, LastAfterNotePos = -1;
  bool InReadingFinished = false;
  bool PageTurnedByReading = false;
  bool ResettingReading = false;
  bool SkipLastWordSelection = false;
  // 1-based reading offset of each virtual word of an image page.
  std::vector<int32_t> WordStarts;
  // The page of an image reading string.
  ReadingPage Page;
  // Changes with every new reading string.
  uint64_t StringVersion = 0;
  // How the string of version To came from that of version From when it
  // was an edit of the same text: Removed characters from 0-based At gave
  // way to Inserted ones (To 0: the last string was made anew).
  struct StringEdit {
    uint64_t From = 0, To = 0;
    std::size_t At = 0, Removed = 0, Inserted = 0;
  } Edit;
  bool ContinuousMode = true;  // the read mode at ReadingSetup
};

// The engine's neighbours, each outliving the engine.  All are needed but
// the unit finder (without one the engine cuts units with its own
// TextUnitFinder over the documents: no highlighter runs, no language
// tags), the voice notes (none: a voice note stop plays nothing) and the
// speech test (none: there is none to end).
struct ReadingPorts {
  UnitFinder* units = nullptr;
  ReadingDocuments* documents = nullptr;
  ReadingSpeech* speech = nullptr;
  ReadingAnnotations* neighbours = nullptr;
  ReadingFrame* frame = nullptr;
  ReadingBubbleNotes* bubbles = nullptr;
  ReadingVoiceNotes* voiceNotes = nullptr;
  Options::SpeechTest* speechTest = nullptr;
};

class ReadingEngine final : public Options::OptionsReadingHighlight,
                            public SpeakTyping::TypingSentences {
 public:
  explicit ReadingEngine(ReadingPorts ports);
  ~ReadingEngine();
  ReadingEngine(const ReadingEngine&) = delete;
  ReadingEngine& operator=(const ReadingEngine&) = delete;

  const ReadingState& State() const { return s_; }

  // Reading string.  On a page image its words come from pageWords when
  // it is given (a page the window holds but does not show), else from the
  // shown page.
  void SetupReadingString(int16_t doc, bool force,
                          const std::function<ReadingPage()>& pageWords = {});
  void EnsureReadingString(int16_t doc);
  void ResetReadingString(bool clearImageSelection);
  // Text was pasted into the active text document: a reading held at a
  // stop ends and the reading string is made again from the new text.
  // Nothing for a page image, while reading runs, or when the text is
  // what the string already holds.
  void UpdateReadingAfterPaste();
  void ResetReading();
  // The reading string as UTF-8.
  std::string ReadingText() const;
  // The paragraph table of doc's text (of its page on an image page).
  std::vector<int32_t> ParagraphEnds(int16_t doc);
  // The same table with, on an image page, the reading offset (from 1) of
  // each virtual word of the page and the length of its reading text.
  struct PageParagraphs {
    std::vector<int32_t> ends;
    std::vector<int32_t> wordStarts;
    int32_t length = 0;
  };
  PageParagraphs ParagraphsOf(int16_t doc, const std::function<ReadingPage()>& pageWords = {});
  // The offset where the sentence that holds a reading offset begins.
  int32_t FindBeginOfSentence(int32_t offset);
  // ---- SpeakTyping::TypingSentences: the same in doc's text as it
  // stands, its reading string made again.
  int32_t SentenceBegin(int16_t doc, int32_t offset) override;

  // Commands and stops.
  void PauseOrResumeReadingCommand();
  bool IsReading();
  void StopReadingIfActive();
  void StopReadingCommon(bool selectLastWord, bool clearSelections);
  void StopReading() { StopReadingCommon(true, true); }
  void StopReadingKeepSelection() { StopReadingCommon(true, false); }
  void StopReadingNoSelect() { StopReadingCommon(false, true); }
  void StopReadingOnUserAction();
  void StopReadingAndClear();
  // All speech was stopped from outside: the unit being spoken is read no
  // further, so its end does not start the next one.
  void ClearReadingActive();
  bool ReadingFinished();
  void ClearReadingSelections();
  void ReadingMouseDown(int16_t button);
  void ReadingMouseUp(int16_t button);
  void RefreshReadingUI();
  void ClearStatus();
  void ResetWaitState();

  // Starting.
  void ReadingSetup();
  void StartReading() { StartReadingCommon(true); }
  void StartReadingQuiet() { StartReadingCommon(false); }
  void RestartReading();
  void StartReadingCommon(bool showMessages);
  // The page of the window has just been recognised: a Read that waited
  // for its text starts now (on the next turn of the loop, after the
  // recognition's own last steps).
  void PageRecognised(int16_t doc);
  // The window whose Read waits for its page's recognition; 0 none.
  int16_t ReadWaitingForRecognition() const { return waitingForText_; }
  void SetSpeakerLanguageForPos(int16_t doc, int32_t offset);
  void readOneWord();

  // The loop.
  void SpeakFirstUnit();
  int16_t SpeakNextUnit(bool& firstUnit);
  void ContinueReading(int32_t markNum, bool& firstUnit);
  std::string MarkUpUnitText(int32_t start, int32_t end);
  void HighlightNextUnit();
  void SetupNextWait();
  void BookmarkEvent(int32_t markNum);
  // Also marks reading's speech stopped.
  void SpeechStoppedEvent();
  // Reading's speech-stopped state: set by SpeechStoppedEvent, cleared by
  // every text of reading's own route the program hands to the voices
  // (its units, messages, control texts); a Read waits for it after
  // silencing earlier speech.  True at start.
  bool SpeechStopped() const { return speechStopped_; }
  void SetSpeechStopped(bool stopped) { speechStopped_ = stopped; }
  void ContinueAfterSound();
  void HideSelectionForSpeech();
  void ShowSelectionAfterSpeech();

  // Bubble notes in Continuous reading by phrase, line, sentence or
  // paragraph: those due before the unit open now, and the text sent is
  // cut before a later unit's, after the unit that holds an after-unit
  // note, and at an in-place note, which then opens at that stop.
  bool TeacherNotesInUse() const;
  void setupTeacherNoteReading();

  // Stepping.
  void ReadNextUnit();
  void ReadPreviousUnit();
  void AdvanceReading(int16_t unit, int16_t direction, int32_t count);
  std::string GetCurrentReadingWord();

  // Highlight.
  void HighlightNextWord(int32_t offset);
  void HighlightImage(int16_t doc, int32_t firstWord, int32_t count, uint32_t rgb, int16_t kind,
                      int16_t scrollMode, bool draw, int32_t verticalMargin);
  // The bounds of a highlighted range in page pixels: its ends, the lines
  // it covers, its first and last line.
  struct ImageBounds {
    int32_t startX, endX, top, bottom, left, right, firstTop, firstBottom, lastTop, lastBottom;
  };
  // Scroll modes 1 (the reading), 2 and 3 (a selection extended upward,
  // downward); count 0 for a caret.
  void ScrollImageRange(int16_t doc, const ReadingDocuments::ImageView& view, ImageBounds bounds,
                        int32_t count, int16_t scrollMode);
  void UnHighlightWord();
  void UnHighlightUnit();
  void UnHighlightAll() override;

  int32_t VirWordFromChar(int32_t offset);
  int32_t CharFromVirWord(int32_t word);

  // Speech requests of the reading not yet ended by their stopped event,
  // and stopped events still owed by silenced requests (tests).
  int32_t OutstandingRequests() const { return outstanding_; }
  int32_t StaleStops() const { return staleStops_; }

 private:
  struct Impl;
  void Silence();
  void SyncReadingFlag();
  void SetupImageReadingString(int16_t doc, const std::function<ReadingPage()>& pageWords);
  void HighlightImageWord();
  void HighlightWordText();
  void HighlightUnitText();
  // Keeps the unit from reading offset start to end in the text box's
  // view (setting "ScrollModeCode").
  void ScrollReadingText(int32_t start, int32_t end);
  void HighlightUnitImage();
  void DoTextHighlight(int32_t offset, int32_t length, uint32_t rgb);
  void SaveUnitHighlighting(int32_t offset, int32_t length);
  void RestoreUnitHighlighting();
  void WaitForEarlierSpeech();
  int32_t SkipWs(int32_t offset);
  int32_t SkipWsBack(int32_t offset);
  // The next bubble note of an open option from reading offset `from` to
  // `last` (inclusive): its reading offset, -1 none.  `at` gets its
  // position (a word on an image page, a text-box position in text).
  int32_t NextBubbleNote(int16_t doc, int32_t from, int32_t last, int16_t option, int32_t& at,
                         int16_t& index, int32_t& length);
  void PopUpBubbleNote(int16_t doc, int16_t index, int32_t at, int32_t length);
  void OpenNotesAfterUnit();

  ReadingState s_;
  ReadingPorts ports_;
  std::unique_ptr<Impl> d_;
  int32_t outstanding_ = 0;
  int32_t staleStops_ = 0;
  bool speechStopped_ = true;
  int32_t startDepth_ = 0;
  bool inReadCommand_ = false;
  int16_t waitingForText_ = 0;
  // Saved colours of the highlighted range (text documents).
  int32_t savedUnitStart_ = 0, savedUnitLength_ = 0;
  std::string savedUnitFormat_;
};

// The spoken-word colour of the highlight in text and images.
uint32_t ColorNumberToRGB(int16_t colorNumber);

}  // namespace Reading

#endif  // APP_READING_ENGINE_READING_H

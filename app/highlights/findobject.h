// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_FINDOBJECT_H
#define APP_HIGHLIGHTS_FINDOBJECT_H

// The search of the Find Object window: from the current position of the
// active document, the next bookmark, note, voice note or highlight,
// turning pages when needed.  When the document has no further object of
// the kind the window goes back to the page where the search began; the
// search never wraps round to the first page.  The document is reached
// through FindTarget; each step lets pending events run and asks whether
// the user wants to stop.  UI thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace Highlight {

enum class ObjectKind : int16_t { kBookmark = 0, kNote = 1, kVoiceNote = 2, kHighlight = 3 };

// The message of a kind when nothing further is found.
const char* NotFoundMessage(ObjectKind kind);

class FindTarget {
 public:
  virtual ~FindTarget() = default;
  virtual bool HasDocument() = 0;
  virtual bool HasCurrentPage() = 0;
  virtual bool IsImage() = 0;
  virtual int32_t PageCount() = 0;
  virtual int32_t CurrentPage() = 0;
  virtual void GoToPage(int32_t page) = 0;

  // Image pages: the word selection's start (a virtual word index), the
  // caret put on a word and scrolled into view.
  virtual int32_t SelectStartWord() = 0;
  virtual void SetSelectStartWord(int32_t word) = 0;
  virtual void SelectImageWords(int32_t word) = 0;
  // The selected footnote and voice note let go of, so that the note or
  // voice note found becomes the only one selected.
  virtual void RestorePendingSelection() = 0;
  virtual int32_t NextNotePosInImage(int32_t word, int16_t& noteIndex) = 0;
  virtual int32_t NextSoundPosInImage(int32_t word, int16_t& soundIndex) = 0;
  virtual int32_t NextHighlightPosInImage(int32_t word, int32_t& length) = 0;
  virtual int32_t NextBookmarkPosInImage(int32_t word) = 0;
  virtual int32_t NextPageWithNotes(int32_t firstPage) = 0;
  virtual int32_t NextPageWithSounds(int32_t firstPage) = 0;
  virtual int32_t NextPageWithHighlights(int32_t firstPage) = 0;
  // A found footnote or voice note becomes the selected one.
  virtual void FoundNote(int16_t noteIndex) = 0;
  virtual void FoundSound(int16_t soundIndex) = 0;

  // Text documents: positions of the box in use.
  virtual int32_t TextSelStart() = 0;
  virtual void SelectText(int32_t start, int32_t length) = 0;
  virtual int32_t NextFootnotePosInText(int32_t position, int32_t& length) = 0;
  virtual int32_t NextSoundPosInText(int32_t position, int32_t& length) = 0;
  virtual int32_t NextBookmarkPosInText(int32_t position, int32_t& length) = 0;
  virtual int32_t NextHighlightPosInText(int32_t position, int32_t& length) = 0;

  virtual void LetEventsRun() = 0;
  // Where the selection is on the screen, twips: the caret of a text, the
  // first selected word of a page; false when that is not known.
  virtual bool SelectionOnScreen(int32_t& x, int32_t& y) = 0;
  // The program log.
  virtual void Log(const std::string& text) = 0;
};

class FindObjectSearch {
 public:
  enum class Outcome { kFound, kNotFound, kNoPage };

  explicit FindObjectSearch(FindTarget& target) : target_(target) {}

  // One press of Find.  stopRequested is asked before each step (the
  // window answers it with its stop question).
  Outcome Find(ObjectKind kind, const std::function<bool()>& stopRequested);

 private:
  bool FindNext(ObjectKind kind, const std::function<bool()>& stopRequested);
  bool FindNextNote();
  bool FindNextSound();
  bool FindNextHighlight();
  bool FindNextBookmark(const std::function<bool()>& stopRequested);

  FindTarget& target_;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_FINDOBJECT_H

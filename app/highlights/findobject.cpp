// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/findobject.h"

#include "app/highlights/highlightports.h"

namespace Highlight {

// Looks for the next object of one kind through the FindTarget, which holds the position: there is
// no cursor here, so a repeated search starts from whatever the last one selected. Find drives the
// loop of trying the current page, turning one page and trying again, while FindNext hands each
// try to the finder of the kind. A finder returns true only after it has selected its find. On a
// miss Find brings the start page back, so callers see either a new selection or the page they
// began on.
const char* NotFoundMessage(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kBookmark: return "No more bookmarks found.";
    case ObjectKind::kNote: return "No more notes found.";
    case ObjectKind::kVoiceNote: return "No more sounds found.";
    case ObjectKind::kHighlight: return "No more highlights found.";
  }
  // Reached only by a value outside the four kinds, such as one cast from a number.
  return "";
}

// A stop by the user also ends as kNotFound, so a caller that must tell the two apart has to
// remember its own answer. An empty stopRequested means the search cannot be interrupted.
FindObjectSearch::Outcome FindObjectSearch::Find(ObjectKind kind,
                                                 const std::function<bool()>& stopRequested) {
  if (!target_.HasDocument() || !target_.HasCurrentPage()) return Outcome::kNoPage;
  const int32_t pages = target_.PageCount();
  const int32_t startPage = target_.CurrentPage();
  for (;;) {
    if (stopRequested && stopRequested()) break;
    // Asked again in each round because the events run below may have taken the page away.
    if (!target_.HasCurrentPage()) return Outcome::kNoPage;
    // Read before the finder runs, since a finder may turn pages itself and still miss; paging
    // then goes on from here.
    const int32_t p = target_.CurrentPage();
    if (FindNext(kind, stopRequested)) {
      target_.LetEventsRun();
      return Outcome::kFound;
    }
    // The bookmark finder of an image document has walked every following
    // page already.
    if (kind == ObjectKind::kBookmark && target_.IsImage()) break;
    // With 3 pages and a start on page 2, page 2 misses, page 3 misses, 3 >= 3 ends the loop and
    // page 2 is shown again.
    if (p >= pages) break;
    target_.GoToPage(p + 1);
    target_.LetEventsRun();
    if (target_.IsImage()) {
      // The next try must begin at the top of the new page, not at a position belonging to the
      // page before.
      target_.SetSelectStartWord(1);
    } else {
      target_.SelectText(0, 0);
    }
  }
  if (target_.HasCurrentPage() && target_.CurrentPage() != startPage) target_.GoToPage(startPage);
  return Outcome::kNotFound;
}

// Only the bookmark finder gets stopRequested, as it alone loops over pages; the others make at
// most one jump.
bool FindObjectSearch::FindNext(ObjectKind kind, const std::function<bool()>& stopRequested) {
  switch (kind) {
    case ObjectKind::kBookmark: return FindNextBookmark(stopRequested);
    case ObjectKind::kNote: return FindNextNote();
    case ObjectKind::kVoiceNote: return FindNextSound();
    case ObjectKind::kHighlight: return FindNextHighlight();
  }
  return false;
}

bool FindObjectSearch::FindNextNote() {
  if (!target_.IsImage()) {
    int32_t length = 0;
    const int32_t r = target_.NextFootnotePosInText(target_.TextSelStart(), length);
    // Text finders of notes, sounds and bookmarks report a miss with a value at or above
    // kNotFoundPosition, whereas the image finders of notes and sounds use 0 or below.
    if (r >= kNotFoundPosition) return false;
    target_.SelectText(r, length);
    return true;
  }
  int16_t index = -1;
  int32_t r = target_.NextNotePosInImage(target_.SelectStartWord(), index);
  if (r <= 0) {
    if (target_.CurrentPage() >= target_.PageCount()) return false;
    // Skips pages without notes: from page 2 of 5 with the next notes on page 4, q is 4 and that
    // page is searched from its start.
    const int32_t q = target_.NextPageWithNotes(target_.CurrentPage() + 1);
    if (q <= 0) return false;
    target_.GoToPage(q);
    r = target_.NextNotePosInImage(0, index);
    if (r <= 0) {
      target_.Log("FindNextNote: expected to find note.");
      return false;
    }
  }
  // Must come before FoundNote, or it would let go of the note just found.
  target_.RestorePendingSelection();
  target_.SelectImageWords(r);
  target_.FoundNote(index);
  return true;
}

bool FindObjectSearch::FindNextSound() {
  if (!target_.IsImage()) {
    int32_t length = 0;
    const int32_t r = target_.NextSoundPosInText(target_.TextSelStart(), length);
    if (r >= kNotFoundPosition) return false;
    target_.SelectText(r, length);
    return true;
  }
  int16_t index = -1;
  int32_t r = target_.NextSoundPosInImage(target_.SelectStartWord(), index);
  if (r <= 0) {
    if (target_.CurrentPage() >= target_.PageCount()) return false;
    const int32_t q = target_.NextPageWithSounds(target_.CurrentPage() + 1);
    if (q <= 0) return false;
    target_.GoToPage(q);
    r = target_.NextSoundPosInImage(1, index);
    if (r <= 0) {
      target_.Log("FindNextSound: expected to find sound.");
      return false;
    }
  }
  // Same order as for notes: the old selection goes first, then the found sound is selected.
  target_.RestorePendingSelection();
  target_.SelectImageWords(r);
  target_.FoundSound(index);
  return true;
}

bool FindObjectSearch::FindNextHighlight() {
  if (!target_.IsImage()) {
    int32_t length = 0;
    const int32_t from = target_.TextSelStart();
    // A caret at 0 or below is raised to 1, while a caret at 7 stays 7; here a result of 0 or
    // below is the miss.
    const int32_t r = target_.NextHighlightPosInText(from <= 0 ? 1 : from, length);
    if (r <= 0) return false;
    target_.SelectText(r, length);
    return true;
  }
  int32_t length = 0;
  int32_t r = target_.NextHighlightPosInImage(target_.SelectStartWord(), length);
  if (r <= 0) {
    if (target_.CurrentPage() >= target_.PageCount()) return false;
    const int32_t q = target_.NextPageWithHighlights(target_.CurrentPage() + 1);
    if (q <= 0) return false;
    target_.GoToPage(q);
    r = target_.NextHighlightPosInImage(1, length);
    if (r <= 0) {
      target_.Log("FindNextHighlight: expected to find highlight.");
      return false;
    }
  }
  target_.SelectImageWords(r);
  return true;
}

bool FindObjectSearch::FindNextBookmark(const std::function<bool()>& stopRequested) {
  if (!target_.IsImage()) {
    int32_t length = 0;
    const int32_t r = target_.NextBookmarkPosInText(target_.TextSelStart(), length);
    if (r >= kNotFoundPosition) return false;
    target_.SelectText(r, length);
    return true;
  }
  // Kept so that a walk to the last page without a find can put back both page and word.
  const int32_t startPage = target_.CurrentPage();
  const int32_t startWord = target_.SelectStartWord();
  for (;;) {
    // Leaves the page where the walk stood; Find returns to the start page.
    if (!target_.HasCurrentPage() || (stopRequested && stopRequested())) return false;
    const int32_t r = target_.NextBookmarkPosInImage(target_.SelectStartWord());
    if (r < kNotFoundPosition) {
      target_.SelectImageWords(r);
      return true;
    }
    if (target_.CurrentPage() >= target_.PageCount()) {
      if (target_.CurrentPage() != startPage) {
        target_.GoToPage(startPage);
        target_.SetSelectStartWord(startWord);
      }
      return false;
    }
    target_.GoToPage(target_.CurrentPage() + 1);
    target_.SetSelectStartWord(1);
  }
}

}  // namespace Highlight

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/positions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/docwindow/data/annotationtables.h"
#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

// Finds the next or previous note, sound, bookmark or highlight from a position. On image pages
// the tables hold word numbers, so positions are converted on the way in and results become
// virtual indices on the way out. In text documents the searches select pieces of the box and read
// their colours or tags; the selecting helpers leave the selection moved, and the public searches
// hold a KeepSelection to restore it. Failure is kNone in some searches and kNotFoundPosition in
// others, so callers must test for the right one.
constexpr int32_t kEndOfPageCode = -131071;
// Limits the tag searches below, so a box that keeps reporting runs can't hold the UI thread for
// ever.
constexpr int32_t kMaxTaggedRuns = 4000;

// Needs the prefix and a digit right after it: "29830,5" passes, "29830," does not. The size test
// comes first so that text[6] exists, and the cast keeps isdigit from getting a negative value.
bool IsTeacherNote(const std::string& text) {
  return text.size() > 6 && text.compare(0, 6, "29830,") == 0 &&
         std::isdigit(static_cast<unsigned char>(text[6]));
}

}  // namespace

// --- image pages -------------------------------------------------------------

bool ImagePositions::NoteEmpty(int32_t index) { return IsBlankText(facts_.NoteText(index)); }

// The sign of the stored position is ignored when it is compared. Footnotes with an ident below 1
// don't count.
bool ImagePositions::NoteAnchorAtPosition(int32_t position) {
  const int32_t w = words_.ToWordNumber(position);
  for (int32_t i = 1; i <= t_.GetNumNotes(); ++i) {
    if (t_.GetNoteType(i) == app::notetype::kFootnote && t_.GetNoteIdent(i) >= 1 &&
        std::abs(t_.GetNotePosition(i)) == w)
      return true;
  }
  return false;
}

// The same match as NoteAnchorAtPosition, with the further condition that the note's text in the
// table has the prefix IsTeacherNote tests.
bool ImagePositions::PopupNoteAnchorAtPosition(int32_t position) {
  const int32_t w = words_.ToWordNumber(position);
  for (int32_t i = 1; i <= t_.GetNumNotes(); ++i) {
    if (t_.GetNoteType(i) == app::notetype::kFootnote && t_.GetNoteIdent(i) >= 1 &&
        std::abs(t_.GetNotePosition(i)) == w && IsTeacherNote(t_.GetNoteText(i)))
      return true;
  }
  return false;
}

bool ImagePositions::BookmarkAtPosition(int32_t position) {
  const int32_t page = facts_.CurrentPage();
  if (page <= 0) return false;
  const int32_t w = words_.ToWordNumber(position);
  // Bookmarks of other pages are in the same list, and their positions are word numbers, so both
  // page and word must match.
  for (const BookmarkEntry& b : facts_.Bookmarks())
    if (b.page == page && b.position == w) return true;
  return false;
}

// Footnotes are located by their anchor and other notes by their first word, so each group has its
// own pass and the nearer hit wins. Each pass stops at its first hit past the position, which
// relies on the group being in position order in the table. noteIndex is -1 when nothing is found.
int32_t ImagePositions::NextNotePosInImage(int32_t position, int16_t& noteIndex) {
  int32_t result = kNone;
  noteIndex = -1;
  const int32_t count = t_.GetNumNotes();
  for (int32_t i = 1; i <= count; ++i) {
    if (t_.GetNoteType(i) != app::notetype::kFootnote || t_.GetNoteIdent(i) < 1) continue;
    const int32_t v = words_.ToVirIndex(t_.GetNotePosition(i));
    if (v > position) {
      result = v;
      noteIndex = static_cast<int16_t>(i);
      break;
    }
  }
  for (int32_t i = 1; i <= count; ++i) {
    const int16_t type = t_.GetNoteType(i);
    if (type == app::notetype::kFootnote || type == app::notetype::kInvisible || t_.GetNoteIdent(i) < 1)
      continue;
    const int32_t v = words_.FirstWordOfNote(i, true);
    if (v > position) {
      // The comparison is strict, so a footnote at the same place keeps the answer.
      if (result == kNone || v < result) {
        result = v;
        noteIndex = static_cast<int16_t>(i);
      }
      break;
    }
  }
  return result;
}

// Mirrors NextNotePosInImage from the end of the table. The limits differ by group: from position
// 40 a footnote at 40 is passed over, while another note whose first word is 40 is an answer.
int32_t ImagePositions::PrevNotePosInImage(int32_t position, int16_t& noteIndex) {
  int32_t result = kNone;
  noteIndex = -1;
  const int32_t count = t_.GetNumNotes();
  for (int32_t i = count; i >= 1; --i) {
    if (t_.GetNoteType(i) != app::notetype::kFootnote || t_.GetNoteIdent(i) < 1) continue;
    const int32_t v = words_.ToVirIndex(t_.GetNotePosition(i));
    if (v < position) {
      result = v;
      noteIndex = static_cast<int16_t>(i);
      break;
    }
  }
  for (int32_t i = count; i >= 1; --i) {
    const int16_t type = t_.GetNoteType(i);
    if (type == app::notetype::kFootnote || type == app::notetype::kInvisible || t_.GetNoteIdent(i) < 1)
      continue;
    const int32_t v = words_.FirstWordOfNote(i, true);
    if (v <= position) {
      if (result == kNone || v > result) {
        result = v;
        noteIndex = static_cast<int16_t>(i);
      }
      break;
    }
  }
  return result;
}

// The nearest empty note or sound at or after the position, the position itself included.
// Footnotes are taken in table order, while the other notes and the sounds are scanned in full for
// the smallest index. Invisible notes are not left out here, as they are in NextNotePosInImage.
int32_t ImagePositions::NextEmptyNoteOrSoundPosInImage(int32_t position) {
  int32_t result = kNone;
  const int32_t count = t_.GetNumNotes();
  for (int32_t i = 1; i <= count; ++i) {
    if (t_.GetNoteType(i) != app::notetype::kFootnote) continue;
    // The first footnote with this code ends the pass, and its position is never converted.
    if (t_.GetNotePosition(i) == kEndOfPageCode) break;
    const int32_t v = words_.ToVirIndex(t_.GetNotePosition(i));
    if (v >= position && t_.GetNoteIdent(i) >= 1 && NoteEmpty(i)) {
      result = v;
      break;
    }
  }
  for (int32_t i = 1; i <= count; ++i) {
    if (t_.GetNoteType(i) == app::notetype::kFootnote || t_.GetNoteIdent(i) < 1) continue;
    const int32_t v = words_.FirstWordOfNote(i, false);
    // Emptiness is asked last, so the text is fetched only for a note that would improve the
    // answer.
    if (v >= position && (result == kNone || v < result) && NoteEmpty(i)) result = v;
  }
  for (int32_t i = 1; i <= t_.GetNumSounds(); ++i) {
    const int32_t ident = t_.GetSoundIdent(i);
    if (t_.GetSoundPosition(i) < 1 || ident < 1) continue;
    const int32_t v = words_.ToVirIndex(t_.GetSoundPosition(i));
    if (v >= position && (result == kNone || v < result) && facts_.VoiceNoteIsEmpty(ident)) result = v;
  }
  return result;
}

// Scans the whole table for the smallest index, so the order of the sounds doesn't matter.
// soundIndex is left alone when nothing is found, so check the result before using it.
int32_t ImagePositions::NextSoundPosInImage(int32_t position, int16_t& soundIndex) {
  int32_t result = kNone;
  for (int32_t i = 1; i <= t_.GetNumSounds(); ++i) {
    if (t_.GetSoundPosition(i) < 1 || t_.GetSoundIdent(i) < 1) continue;
    const int32_t v = words_.ToVirIndex(t_.GetSoundPosition(i));
    if (v >= position && (result == kNone || v < result)) {
      result = v;
      soundIndex = static_cast<int16_t>(i);
    }
  }
  return result;
}

int32_t ImagePositions::PrevSoundPosInImage(int32_t position, int16_t& soundIndex) {
  int32_t result = kNone;
  for (int32_t i = t_.GetNumSounds(); i >= 1; --i) {
    if (t_.GetSoundPosition(i) < 1 || t_.GetSoundIdent(i) < 1) continue;
    const int32_t v = words_.ToVirIndex(t_.GetSoundPosition(i));
    // Starting from kNone works only because that value lies below every valid index. Of two
    // sounds at the same place, the higher table index wins.
    if (v < position && v > result) {
      result = v;
      soundIndex = static_cast<int16_t>(i);
    }
  }
  return result;
}

// Takes the nearest highlight that starts after the word. With includeCurrent, the rest of a
// highlight around the word competes too. Where several begin at the same place, the longest sets
// the length.
int32_t ImagePositions::NextHighlightPosInImage(int32_t position, int32_t& length,
                                                bool includeCurrent) {
  const int32_t w = words_.ToWordNumber(position);
  int32_t best = kNone;
  length = 0;
  for (int32_t i = 1; i <= t_.GetNumHighlights(); ++i) {
    const int32_t start = t_.GetHighlightStart(i);
    const int32_t n = t_.GetHighlightLength(i);
    if (n < 1) continue;
    int32_t at = 0, len = 0;
    if (start > w) {
      at = words_.ToVirIndex(start);
      len = words_.ToVirIndex(start + n) - at;
    } else if (includeCurrent && w < start + n - 1) {
      at = words_.ToVirIndex(w) + 1;
      len = words_.ToVirIndex(start + n) - at;
    } else {
      continue;
    }
    if (best == kNone || at < best) {
      best = at;
      length = len;
    } else if (at == best) {
      length = std::max(length, len);
    }
  }
  return best;
}

// Finds the first highlight that starts after the word and answers the record before it, so table
// order decides. With starts 3, 9 and 20, word 12 gives the second record and word 25 the third. A
// highlight around the word itself counts as the previous one.
int32_t ImagePositions::PrevHighlightPosInImage(int32_t position, int32_t& length) {
  length = 0;
  const int32_t count = t_.GetNumHighlights();
  if (count < 1) return kNone;
  const int32_t w = words_.ToWordNumber(position);
  int32_t after = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (t_.GetHighlightStart(i) > w && t_.GetHighlightLength(i) >= 1) {
      after = i;
      break;
    }
  }
  if (after == 1) return kNone;
  const int32_t i = after == 0 ? count : after - 1;
  const int32_t result = words_.ToVirIndex(t_.GetHighlightStart(i));
  length = words_.ToVirIndex(t_.GetHighlightStart(i) + t_.GetHighlightLength(i)) - result;
  return result;
}

// Compares word numbers and converts only the winner. kNotFoundPosition doubles as the upper limit
// at the start, so a bookmark has to lie below it to be found.
int32_t ImagePositions::NextBookmarkPosInImage(int32_t position) {
  const int32_t page = facts_.CurrentPage();
  if (page <= 0) return kNotFoundPosition;
  const int32_t w = words_.ToWordNumber(position);
  int32_t best = kNotFoundPosition;
  for (const BookmarkEntry& b : facts_.Bookmarks())
    if (b.page == page && b.position > w && b.position < best) best = b.position;
  return best == kNotFoundPosition ? best : words_.ToVirIndex(best);
}

// --- text documents ----------------------------------------------------------

HighlightColours::HighlightColours(const std::function<uint32_t(int16_t)>& toRgb) {
  // The RGB values are fetched once, when the object is built. kBlue and kRed, which RecordColour
  // accepts, are not in this list, so text in those colours is not taken as highlighted.
  const int16_t numbers[6] = {colour::kYellow, colour::kCyan,   colour::kGreen,
                              colour::kMagenta, colour::kOrange, colour::kGray};
  for (int i = 0; i < 6; ++i) rgb_[i] = static_cast<int32_t>(toRgb(numbers[i]));
}

bool HighlightColours::IsHighlightColor(int32_t rgb) const {
  // Black and white are refused before the list is searched, so ordinary text can't count as
  // highlighted even if toRgb gives one of these values for a pen.
  if (rgb == 0 || rgb == 0xFFFFFF) return false;
  return std::find(std::begin(rgb_), std::end(rgb_), rgb) != std::end(rgb_);
}

namespace {

// The box's selection and write protection, put back on leaving.
class KeepSelection {
 public:
  // These guards may nest, as in HighlightRunsInText: the inner one puts back the program's write
  // mode and the outer one the user's.
  explicit KeepSelection(ATX45Lib::TextDocument& box)
      : box_(box), start_(box.SelStart()), length_(box.SelLength()), protect_(box.WriteProtect()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~KeepSelection() {
    box_.SetSelect(false);
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetWriteProtect(protect_);
  }
  KeepSelection(const KeepSelection&) = delete;
  KeepSelection& operator=(const KeepSelection&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int32_t start_, length_;
  int16_t protect_;
};

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

// One format read answers for the whole range: kMixed means that more than one colour occurs in
// it.
bool Uniform(ATX45Lib::TextDocument& box, int32_t start, int32_t length, bool textColour) {
  Select(box, start, length);
  return (textColour ? box.FontColor() : box.FontBackColor()) != ATX45Lib::kMixed;
}

}  // namespace

// Leaves the one character selected, so the caller needs a KeepSelection around it.
void TextPositions::ColoursAt(int32_t position, int32_t& text, int32_t& back) {
  Select(box_, position, 1);
  text = box_.FontColor();
  back = box_.FontBackColor();
}

bool TextPositions::Highlighted(int32_t position) {
  int32_t text = 0, back = 0;
  ColoursAt(position, text, back);
  return colours_.IsHighlightColor(back) || colours_.IsHighlightColor(text);
}

// Doubling steps, then halving: a run of n characters costs about 2 log n
// reads of the range's format.
int32_t TextPositions::RunEnd(int32_t start, bool back, bool textColour) {
  const int32_t total = box_.TextLength();
  if (!back) {
    if (start >= total) return total;
    // good is the length known to be of one colour, and step is what is tried on top. For a run of
    // 10, good grows 1, 2, 4, 8; 16 fails, then 12 fails, 10 holds and 11 fails, so the answer is
    // start + 10.
    int32_t good = 1, step = 1;
    while (start + good + step <= total && Uniform(box_, start, good + step, textColour)) {
      good += step;
      step *= 2;
    }
    while (step > 1) {
      step /= 2;
      if (start + good + step <= total && Uniform(box_, start, good + step, textColour)) good += step;
    }
    return start + good;
  }
  // Backwards: the start of the run that holds start - 1.
  if (start <= 0) return 0;
  // The same search with the range growing to the left. From 10, with a run over 3 to 9, good goes
  // 1, 2, 4, then 6 and 7, which gives 3.
  int32_t good = 1, step = 1;
  while (start - good - step >= 0 && Uniform(box_, start - good - step, good + step, textColour)) {
    good += step;
    step *= 2;
  }
  while (step > 1) {
    step /= 2;
    if (start - good - step >= 0 && Uniform(box_, start - good - step, good + step, textColour))
      good += step;
  }
  return start - good;
}

// The nearer of the two changes counts: if the text colour changes at 12 and the background at 8,
// the answer is 8.
int32_t TextPositions::ColourChangePos(int32_t start) {
  return std::min(RunEnd(start, false, true), RunEnd(start, false, false));
}

// Going back, the nearer change is the larger position, hence the maximum.
int32_t TextPositions::ColourChangePosBack(int32_t end) {
  return std::max(RunEnd(end, true, true), RunEnd(end, true, false));
}

// Moves from one colour change to the next until a highlighted character turns up. With
// includeCurrent, a highlighted p is itself the answer, and the length runs from p on, not from
// the start of its run.
int32_t TextPositions::NextHighlightPosInText(int32_t p, int32_t& length, bool includeCurrent) {
  length = 0;
  KeepSelection keep(box_);
  const int32_t total = box_.TextLength();
  int32_t answer = kNone;
  if (includeCurrent && p >= 0 && p < total && Highlighted(p)) {
    answer = p;
  } else {
    bool firstPass = true;
    for (;;) {
      if (p >= total - 1) return kNone;
      // Starting at 0 tests the first character itself, since no colour change comes before it.
      // firstPass keeps later rounds from staying there.
      p = firstPass && p <= 0 ? 0 : ColourChangePos(p);
      firstPass = false;
      if (p < total && Highlighted(p)) {
        answer = p;
        break;
      }
    }
  }
  int32_t text = 0, back = 0;
  ColoursAt(answer, text, back);
  // Background goes before text colour when both mark the place. The length then follows that one
  // colour, so a change in the other does not cut it short.
  const bool byBack = colours_.IsHighlightColor(back);
  length = RunEnd(answer, false, !byBack) - answer;
  return answer;
}

// Steps back run by run and also looks at the character just before each run start. p gets smaller
// in every round, so the loop ends at the start of the text.
int32_t TextPositions::PrevHighlightPosInText(int32_t p, int32_t& length) {
  length = 0;
  KeepSelection keep(box_);
  p = std::min(p, box_.TextLength());
  for (;;) {
    if (p < 1) return kNone;
    p = ColourChangePosBack(p);
    int32_t text = 0, back = 0;
    ColoursAt(p, text, back);
    if (colours_.IsHighlightColor(back)) {
      length = RunEnd(p, false, false) - p;
      return p;
    }
    if (colours_.IsHighlightColor(text)) {
      length = RunEnd(p, false, true) - p;
      return p;
    }
    if (p < 1) return kNone;
    // The run at p is unmarked, so the one ending just before it is tried. With a highlight over 5
    // to 8 and a search from 12, p becomes 9, character 8 is marked, and the answer is 5 with
    // length 4.
    ColoursAt(p - 1, text, back);
    const bool byBack = colours_.IsHighlightColor(back);
    if (!byBack && !colours_.IsHighlightColor(text)) continue;
    const int32_t start = RunEnd(p, true, !byBack);
    length = p - start;
    return start;
  }
}

// Answers the tagged run at p if its tag lies strictly between low and high, otherwise the next
// one. tag and length are set only on success. A run outside the limits can be returned when it
// starts exactly at p, so callers check the kind with TagOfKind.
int32_t TextPositions::NextTagPosInText(int32_t p, bool anchorStart, int32_t& tag, int32_t& length,
                                        int32_t low, int32_t high) {
  if (p >= box_.TextLength()) return kNotFoundPosition;
  KeepSelection keep(box_);
  Select(box_, p, 0);
  auto inBounds = [&](int32_t t) { return t > low && t < high; };
  const int32_t here = box_.HTag();
  if (here != 0 && inBounds(here)) {
    box_.FindHTag(here, 0);
    // p may lie inside the run, so it moves to the run's start; otherwise the test below would
    // reject the run as lying before p.
    p = box_.SelStart();
  } else {
    bool found = false;
    for (int32_t n = 0; n < kMaxTaggedRuns; ++n) {
      if (box_.FindHTag(0, 1) <= 0) break;
      // A hit at or before p shows that the search is not moving forward, so it stops here and the
      // test below decides.
      if (inBounds(box_.HTag()) || box_.SelStart() <= p) {
        found = true;
        break;
      }
    }
    if (!found) return kNotFoundPosition;
  }
  int32_t answer = box_.SelStart();
  if (answer < p) return kNotFoundPosition;
  if (!anchorStart) answer += box_.SelLength();
  length = box_.SelLength();
  tag = box_.HTag();
  return answer;
}

// Passes over runs of another kind that NextTagPosInText may return. The not-found test comes
// first because tag has not been filled in then.
int32_t TextPositions::NextAnchorOfKindInText(int32_t p, int32_t& length, int32_t base) {
  for (int32_t tries = 0; tries < kMaxTaggedRuns; ++tries) {
    int32_t tag = 0;
    const int32_t r = NextTagPosInText(p, true, tag, length, base, base + kTagSpan);
    if (r >= kNotFoundPosition || TagOfKind(tag, base)) return r;
    // Steps at least one character, so a run of length 0 can't be found again and again.
    p = r + std::max(length, 1);
  }
  return kNotFoundPosition;
}

// The base itself is not a valid tag: the limits are exclusive, so the first footnote tag is
// kFootnoteTag + 1. The sound and bookmark searches use theirs the same way.
int32_t TextPositions::NextFootnotePosInText(int32_t p, bool anchorStart, int32_t& tag,
                                             int32_t& length) {
  return NextTagPosInText(p, anchorStart, tag, length, kFootnoteTag, kFootnoteTag + kTagSpan);
}
int32_t TextPositions::NextSoundPosInText(int32_t p, bool anchorStart, int32_t& tag, int32_t& length) {
  return NextTagPosInText(p, anchorStart, tag, length, kSoundTag, kSoundTag + kTagSpan);
}
int32_t TextPositions::NextBookmarkPosInText(int32_t p, bool anchorStart, int32_t& tag,
                                             int32_t& length) {
  return NextTagPosInText(p, anchorStart, tag, length, kBookmarkTag, kBookmarkTag + kTagSpan);
}

std::vector<TextPositions::ColourRun> TextPositions::HighlightRunsInText(bool background) {
  std::vector<ColourRun> runs;
  KeepSelection keep(box_);
  for (int32_t at = 0, guard = 0; guard < 100000; ++guard) {
    int32_t length = 0;
    const int32_t r = NextHighlightPosInText(at, length, false);
    if (r < 0 || r >= kNotFoundPosition || length <= 0) break;
    int32_t fore = 0, back = 0;
    ColoursAt(r, fore, back);
    // background chooses which colour is recorded, whichever of the two marked the run as
    // highlighted.
    runs.push_back({r, length, background ? back : fore});
    at = r + length;
  }
  return runs;
}

// Reverses toRgb by trying the numbers 1 to 20. The lowest match wins, and 0 means there is none.
int16_t ColourNumberOf(int32_t rgb, const std::function<uint32_t(int16_t)>& toRgb) {
  for (int16_t n = 1; n <= 20; ++n)
    if (static_cast<int32_t>(toRgb(n)) == rgb) return n;
  return 0;
}

std::vector<int32_t> TextPositions::BookmarkTagsInText() {
  std::vector<int32_t> tags;
  int32_t position = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    int32_t tag = 0, length = 0;
    // Asks for the end of each run, so the next search starts behind it. An answer that doesn't
    // move forward ends the list.
    const int32_t next = NextBookmarkPosInText(position, false, tag, length);
    if (next > 999999999 || next <= position) break;
    // A run of another kind at the position comes back too.
    if (TagOfKind(tag, kBookmarkTag)) tags.push_back(tag);
    position = next;
  }
  return tags;
}

bool TextPositions::BookmarkAtPosition(int32_t position) {
  KeepSelection keep(box_);
  Select(box_, position, 0);
  return TagOfKind(box_.HTag(), kBookmarkTag);
}

// Each round finds the next footnote and the next sound from the same p and examines only the
// nearer one. The callbacks get the number after the base is taken off, and a missing callback
// means that kind is never reported as empty.
int32_t TextPositions::NextEmptyFootnoteOrSoundPosInText(
    int32_t p, bool anchorStart, const std::function<bool(int32_t)>& footnoteEmpty,
    const std::function<bool(int32_t)>& soundEmpty) {
  for (int32_t guard = 0; guard <= kMaxTaggedRuns; ++guard) {
    int32_t ftag = 0, flen = 0, stag = 0, slen = 0;
    const int32_t f = NextFootnotePosInText(p, anchorStart, ftag, flen);
    const int32_t s = NextSoundPosInText(p, anchorStart, stag, slen);
    int32_t examined = 0;
    // Equal positions take the other branch, so a sound goes before a footnote, and two failed
    // searches return not found from there.
    if (f < s) {
      if (f >= kNotFoundPosition) return f;
      if (TagOfKind(ftag, kFootnoteTag) && footnoteEmpty && footnoteEmpty(ftag - kFootnoteTag)) return f;
      examined = f;
    } else {
      if (s >= kNotFoundPosition) return s;
      if (TagOfKind(stag, kSoundTag) && soundEmpty && soundEmpty(stag - kSoundTag)) return s;
      examined = s;
    }
    // On past the anchor examined.
    p = anchorStart ? examined + std::max(f < s ? flen : slen, 1) : examined + 1;
  }
  return kNotFoundPosition;
}

}  // namespace Highlight

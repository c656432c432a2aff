// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/wordlayer/noteplacement.h"

#include <cstdlib>

#include "app/core/errorlog.h"
#include "app/core/lexicalmodule.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace OCR {
namespace {

void AssertNote(bool condition, std::string_view text) {
  LexicalModule::ErrorReporter(condition, text);
}

// Join codes share the note table's 1-based index, so slot 0 goes unused and two notes need an
// array of three. An index of 0 or past the end throws instead of touching a neighbouring slot.
int16_t& JoinAt(JoinCodes& join, int32_t i) {
  if (i < 1 || static_cast<std::size_t>(i) >= join.size()) {
    throw std::out_of_range("no join code for that note");
  }
  return join[static_cast<std::size_t>(i)];
}

// The bound is the size of Words, not NumWords, so a caller that depends on the word being in use
// compares with NumWords itself.
VirWord& LayerWordAt(VirLayerState& s, int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) >= s.Words.size()) {
    throw std::out_of_range("word index outside the layer");
  }
  return s.Words[static_cast<std::size_t>(n)];
}

// The index just before the (k + 1)-th OCR word, so note words already
// behind OCR word k stay in front; the end when there are k or fewer.
int32_t AfterOcrWord(WordLayer& layer, int32_t k) {
  // With the words main, note, text and k = 1, OCR word 2 stands at index 3, so the result is 2
  // and a new note goes behind the earlier one.
  const int32_t next = layer.IndexOfOcrWord(k + 1);
  return next > 0 ? next - 1 : layer.VirLayer.NumWords;
}

int32_t AfterIndexOf(WordLayer& layer, int32_t code) {
  // Tested before the division below, which would read -1 as the very front (1 / 2 = 0) and
  // -131071 as OCR word 65535.
  if (code == kNoteAtEnd || code == kNoteNotPlaced) return layer.VirLayer.NumWords;
  // Integer division serves both kinds of code: -8 gives 4, and -9, which is 1 - 2W for W = 5,
  // gives 4 as well.
  return AfterOcrWord(layer, std::abs(code) / 2);
}

// The next piece of a note's text from `at`: characters above 32 after
// any at or below; one trailing no-break space dropped.
std::string NextPiece(const std::u32string& text, std::size_t& at) {
  while (at < text.size() && text[at] <= 32) ++at;
  const std::size_t start = at;
  while (at < text.size() && text[at] > 32) ++at;
  std::u32string piece = text.substr(start, at - start);
  if (!piece.empty() && piece.back() == 0xA0) piece.pop_back();
  return zt::text::Encode(piece);
}

// Works on decoded characters, since a no-break space takes two bytes in UTF-8. One is dropped;
// further ones stay.
std::string DropTrailingNbsp(std::string piece) {
  std::u32string t = zt::text::Decode(piece);
  if (!t.empty() && t.back() == 0xA0) t.pop_back();
  return zt::text::Encode(t);
}

struct NoteRect {
  int32_t left, top, right, bottom;
};

// A stored width may be negative, so its magnitude is used: left 50 and width -60 give right 110.
// The height is added with its sign.
NoteRect InvisibleRect(NoteTable& notes, int32_t i) {
  const int32_t top = notes.Top(i), left = notes.Left(i);
  return NoteRect{left, top, left + std::abs(notes.Width(i)), top + notes.Height(i)};
}

// The line of a note's word that VirInsertWord(a, j) put behind word a:
// into the next line only where it put it there, so the word names the
// line that holds it.
int32_t InsertedWordLine(VirLayerState& s, int32_t a, int16_t j) {
  if (a == 0) return 1;
  const int32_t line = LayerWordAt(s, a).LineIndex;
  // From the last line there is no next one to go into, so join code 1 falls back to the line of
  // word a.
  return j == 1 && line < s.NumLines ? line + 1 : line;
}

// Word a + 1, the first of note i's words on a line, begins a layer line.
void BeginNoteLine(WordLayer& layer, int32_t a, int16_t regionValue, int32_t i) {
  if (a > 0) {
    layer.VirCreateLine(a + 1, regionValue);
  } else if (layer.VirLayer.NumLines > 0) {
    layer.VirCreateLine(2, regionValue);
  } else {
    // An empty layer has no line to split, so its first line is made here and marked with the
    // note's negated index, whatever the join code was.
    layer.VirCreateLine(1, static_cast<int16_t>(-i));
  }
}

}  // namespace

// Settles positions and join codes before VirMergeNotes inserts anything; the merge then reads
// what was stored here. joinCodes needs one slot more than there are notes.
void WordLayer::VirComputeNotePositions(int16_t doc, JoinCodes& joinCodes,
                             const std::shared_ptr<zt::docstore::Page>& page) {
  VirLayerState& s = VirLayer;
  s.FirstSecondaryNote = 0;
  int32_t firstAfter = 0;
  int32_t w = 0;
  s.PreviousNoteWord.reset();
  s.NoteTextBlank = true;
  zt::Guard("VirComputeNotePositions", [&] {
    const int16_t region = host_.FirstMinorRegion(doc, page);
    if (region > 0) {
      const int32_t line = VirGetFirstLineOfRegion(region);
      // W in the codes below: the first word of the secondary text, or 0 without one. It is a
      // layer index used as an OCR word number, so it has to be read before note words shift the
      // indexes.
      w = line > 0 ? s.Lines.at(static_cast<std::size_t>(line)).FirstWord : 0;
    }
  });
  NoteTable& notes = host_.Notes(doc);
  int32_t count = 0;
  zt::Guard("VirComputeNotePositions", [&] { count = notes.Count(); });
  for (int32_t i = 1; i <= count; ++i) {
    zt::Guard("VirComputeNotePositions", [&] {
      // Set before the early return, so a note that keeps its position still gets a line of its
      // own. In Place placement may overwrite it.
      JoinAt(joinCodes, i) = 2;
      const int16_t type = notes.Type(i);
      // A position above 0 counts as settled. Zero and negative codes are worked out afresh, so a
      // changed reading order takes effect on the next run.
      if (notes.Position(i) > 0 || type == kFootnote) return;
      const std::string order = type == kTextNote        ? notes.TextReadingOrder()
                                : type == kInvisibleNote ? std::string("In Place")
                                                         : notes.StickyReadingOrder();
      const auto is = [&](std::string_view name) { return zt::text::EqualsNoCase(order, name); };
      if (is("Before Primary Text")) {
        notes.SetPosition(i, 0);
      } else if (is("After Primary Text")) {
        notes.SetPosition(i, w > 0 ? 1 - 2 * w : kNoteAtEnd);
      } else if (is("Before Secondary Text")) {
        if (s.FirstSecondaryNote == 0) s.FirstSecondaryNote = i;
        // In front of the secondary text: after OCR word W - 1.
        notes.SetPosition(i, w > 0 ? -2 * (w - 1) : kNoteAtEnd);
      } else if (is("After Secondary Text")) {
        if (firstAfter == 0) firstAfter = i;
        notes.SetPosition(i, kNoteAtEnd);
      } else if (is("Manual")) {
        notes.SetPosition(i, kNoteAtEnd);
      } else if (is("Never Read")) {
        notes.SetPosition(i, kNoteNeverRead);
      } else {
        // VirSetNotePosition takes the index by reference, so it gets a copy and the loop counter
        // stays out of its reach.
        int32_t index = i;
        VirSetNotePosition(doc, index, joinCodes);
      }
    });
  }
  // A note read after the secondary text counts only when no note is read before it.
  if (s.FirstSecondaryNote == 0) s.FirstSecondaryNote = firstAfter;
  s.PreviousNoteWord.reset();
}

// Places one note by geometry: takes its rectangle, aims at the middle of its first line, asks the
// host for a nearby OCR word and turns that word into a position and a join code. Notes must come
// in index order, because the join code depends on the position of note i - 1 and on the
// PreviousNoteWord an earlier call left behind.
void WordLayer::VirSetNotePosition(int16_t doc, int32_t& i, JoinCodes& joinCodes) {
  VirLayerState& s = VirLayer;
  NoteTable& notes = host_.Notes(doc);
  NoteRect r{0, 0, 0, 0};
  int32_t lines = 1;
  bool invisible = false;
  bool stop = false;
  zt::Guard("VirSetNotePosition", [&] {
    invisible = notes.Type(i) == kInvisibleNote;
    if (invisible) {
      r = InvisibleRect(notes, i);
      s.NoteTextBlank = false;
      return;
    }
    const auto annotation = notes.Annotation(i);
    if (!annotation) {
      // Without an annotation there is no rectangle to search from. A negative code becomes the
      // end, while 0, the front, is left alone.
      if (notes.Position(i) < 0) notes.SetPosition(i, kNoteAtEnd);
      JoinAt(joinCodes, i) = 2;
      stop = true;
      return;
    }
    const zt::ocr::OcrRect p = annotation->GetImagePosition();
    r = NoteRect{p.left, p.top, p.right, p.bottom};
    const std::string text = annotation->Text();
    lines = LexicalModule::CountLines(text);
    s.NoteTextBlank = LexicalModule::IsBlankText(text);
  });
  // The returns above leave only the lambda, so stop carries the decision out here.
  if (stop) return;
  // Height of one text line; the floor of 1 avoids a division by zero. A note from 100 to 160 with
  // three lines gives h = 20 and then y = 110, the middle of its first line.
  const int32_t h = static_cast<int16_t>(RoundHalfEven(static_cast<double>(r.bottom - r.top) /
                                                       std::max<int32_t>(lines, 1)));
  const int32_t y = static_cast<int16_t>(RoundHalfEven(h / 2.0 + r.top));

  ClosestWord found;
  bool before2 = false;
  zt::Guard("VirSetNotePosition", [&] {
    found = host_.FindClosestOCRWord(doc, s.OCRPage, r.left, y);
    const bool before1 = found.word != nullptr;
    // A hit from the left edge counts as standing in front of the word, whatever the host put in
    // before.
    found.before = before1;
    if (!found.word) {
      // Second try, from the horizontal middle. Here the host's own answer decides the side, and
      // before2 records that the hit came this way.
      const ClosestWord line =
          host_.FindClosestOCRLineWord(doc, s.OCRPage, RoundHalfEven((r.left + r.right) / 2.0), y);
      found.word = line.word;
      found.inLine = line.inLine;
      before2 = line.before;
    }
  });
  // An invisible note above and to the left of word 1 belongs at the front: without a word k stays
  // 0 below, and so does the position.
  if (invisible && s.NumWords >= 1 && r.left < LayerWordAt(s, 1).Left && r.top < LayerWordAt(s, 1).Top) {
    found.word.reset();
  }
  zt::Guard("VirSetNotePosition", [&] {
    int32_t k = 0;
    if (found.word && s.OCRPage) {
      const int32_t n = s.OCRPage->GetIndexOfWord(found.word);
      const int32_t index = IndexOfOcrWord(n);
      // Uses n only if the layer word at that index carries this number; otherwise the last OCR
      // word stands in.
      k = index > 0 && LayerWordAt(s, index).WordID == n ? n : OcrWordCount();
    }
    const bool before = found.before || before2;
    // Before word k is the same place as after word k - 1: for k = 3 that is -4, while after it is
    // -6. Before word 1 gives 0, the front.
    notes.SetPosition(i, before && k > 0 ? -2 * (k - 1) : -2 * k);
    int16_t join = 1;
    if (!found.inLine) {
      join = 2;
    } else if (!before2) {
      join = 0;
    } else if (i > 1 && notes.Position(i - 1) == notes.Position(i)) {
      // The merge puts this note behind note i - 1. If that one has just opened the next line,
      // code 1 would move on to the line after it, so a note with text at the same word joins with
      // 0.
      join = found.word == s.PreviousNoteWord && !s.NoteTextBlank ? 0 : 1;
    }
    JoinAt(joinCodes, i) = join;
  });
  s.PreviousNoteWord = found.word;
}

// The index is worked out anew for each note, since words inserted for earlier notes shift the
// ones behind them. Notes with the same code end up in table order.
void WordLayer::VirMergeNotes(int16_t doc, JoinCodes& joinCodes) {
  NoteTable& notes = host_.Notes(doc);
  int32_t count = 0;
  zt::Guard("VirMergeNotes", [&] { count = notes.Count(); });
  for (int32_t i = 1; i <= count; ++i) {
    zt::Guard("VirMergeNotes", [&] {
      const int32_t position = notes.Position(i);
      if (notes.Type(i) == kFootnote || position == kNoteNeverRead) return;
      VirAddNote(doc, i, AfterIndexOf(*this, position), JoinAt(joinCodes, i));
    });
  }
}

// Stored notes bring their positions along, as VirComputeNotePositions does not cover them, so
// joinCodes must already hold a slot for each index up to TempCount().
void WordLayer::VirMergeNotesTemp(int16_t doc, JoinCodes& joinCodes) {
  NoteTable& notes = host_.Notes(doc);
  int32_t count = 0;
  zt::Guard("VirMergeNotesTemp", [&] { count = notes.TempCount(); });
  for (int32_t i = 1; i <= count; ++i) {
    zt::Guard("VirMergeNotesTemp", [&] {
      const int32_t position = notes.TempPosition(i);
      if (notes.TempType(i) == kFootnote || position == kNoteNeverRead) return;
      VirAddNoteTemp(doc, i, AfterIndexOf(*this, position), JoinAt(joinCodes, i));
    });
  }
}

// Splices one note in behind layer word a. The text is cut into pieces, the nth piece takes the
// nth box the annotation laid out, and a vertical jump between boxes starts a new layer line.
// Moving a forward after each piece keeps the words in text order.
void WordLayer::VirAddNote(int16_t doc, int32_t i, int32_t a, int16_t j) {
  NoteTable& notes = host_.Notes(doc);
  VirLayerState& s = VirLayer;
  int32_t ident = 0;
  bool invisible = false;
  std::vector<LaidOutWord> laidOut;
  bool go = false;
  zt::Guard("VirAddNote", [&] {
    ident = notes.Ident(i);
    // A negative ident must not get further: negated for WordID it would turn positive, the form
    // OCR word numbers have.
    if (ident < 0) {
      AssertNote(false, "VirAddNote: note already deleted");
      return;
    }
    invisible = notes.Type(i) == kInvisibleNote;
    if (!invisible) {
      const auto annotation = notes.Annotation(i);
      if (!annotation) return;
      laidOut = annotation->Words();
      if (laidOut.empty()) return;
    }
    // Reached only past the early returns, which leave just the lambda; with go still false no
    // word is inserted.
    go = true;
  });
  if (!go) return;

  const int16_t regionValue = static_cast<int16_t>(j == 2 ? -i : 0);
  bool newLine = j == 2;
  int32_t lines = 1;
  int32_t piece = 0;
  int32_t previousMiddle = -1;
  std::u32string text;
  zt::Guard("VirAddNote", [&] { text = zt::text::Decode(notes.Text(i)); });
  std::size_t at = 0;
  bool tookWhole = false;
  int32_t dpi = 0;
  zt::Guard("VirAddNote", [&] { dpi = host_.GetPictureOriginalDPI(doc); });
  for (;;) {
    std::string cut;
    if (invisible) {
      // An invisible note becomes a single word, spaces included, so the second round ends the
      // loop.
      if (tookWhole) break;
      tookWhole = true;
      zt::Guard("VirAddNote",
                [&] { cut = DropTrailingNbsp(host_.AddOCRSpaces(zt::text::Encode(text))); });
    } else {
      cut = NextPiece(text, at);
    }
    if (cut.empty()) break;
    zt::Guard("VirAddNote", [&] {
      VirInsertWord(a, j);
      VirWord& word = LayerWordAt(s, a + 1);
      word.LineIndex = InsertedWordLine(s, a, j);
      // The join code is spent on the first piece, after the line above has used it; later pieces
      // follow into the same line.
      j = 0;
      word.WordID = -ident;
      word.Text = cut;
      NoteRect rect{0, 0, 0, 0};
      if (invisible) {
        rect = InvisibleRect(notes, i);
      } else {
        ++piece;
        const std::size_t n = static_cast<std::size_t>(piece);
        // Pieces and boxes are paired by count. Differing text is reported but the box is still
        // used; a piece beyond the last box is reported and keeps an all-zero rectangle.
        if (n <= laidOut.size()) {
          const LaidOutWord& lw = laidOut[n - 1];
          AssertNote(zt::text::EqualsNoCase(lw.text, cut), "VirAddNote Text Mismatch");
          rect = NoteRect{lw.rect.left, lw.rect.top, lw.rect.right, lw.rect.bottom};
        } else {
          AssertNote(false, "VirAddNote Text Mismatch");
        }
      }
      // A box that does not cross the middle of the one before is on another row. After a box from
      // 0 to 20 the middle is 10, so a box from 40 to 60 opens a new line. -1 means there is no
      // box before.
      if (previousMiddle != -1 && (rect.top >= previousMiddle || rect.bottom <= previousMiddle)) {
        newLine = true;
        ++lines;
      }
      previousMiddle = RoundHalfEven((rect.top + rect.bottom) / 2.0);
      // On a 150 dpi picture the box is doubled: (10, 20, 40, 40) is stored as (20, 40, 80, 80).
      const int32_t scale = dpi == 150 ? 2 : 1;
      word.Left = rect.left * scale;
      word.Top = rect.top * scale;
      word.Right = rect.right * scale;
      word.Bottom = rect.bottom * scale;
      if (newLine) {
        BeginNoteLine(*this, a, regionValue, i);
        newLine = false;
      }
    });
    ++a;
  }
  zt::Guard("VirAddNote", [&] {
    // After a note of several rows, the words behind it get a new line, so they do not continue
    // its last row.
    if (a < s.NumWords && lines > 1) VirCreateLine(a + 1, regionValue);
  });
}

// Like VirAddNote, but without an annotation to consult: there are no boxes to compare, so a line
// is opened at most once, for join code 2.
void WordLayer::VirAddNoteTemp(int16_t doc, int32_t i, int32_t a, int16_t j) {
  NoteTable& notes = host_.Notes(doc);
  VirLayerState& s = VirLayer;
  int32_t ident = 0;
  std::u32string text;
  bool go = false;
  zt::Guard("VirAddNoteTemp", [&] {
    ident = notes.TempIdent(i);
    if (ident < 0) {
      AssertNote(false, "VirAddNoteTemp: note already deleted");
      return;
    }
    text = zt::text::Decode(notes.TempText(i));
    go = true;
  });
  if (!go) return;
  const int16_t regionValue = static_cast<int16_t>(j == 2 ? -i : 0);
  bool newLine = j == 2;
  std::size_t at = 0;
  for (;;) {
    const std::string cut = NextPiece(text, at);
    if (cut.empty()) break;
    zt::Guard("VirAddNoteTemp", [&] {
      VirInsertWord(a, j);
      VirWord& word = LayerWordAt(s, a + 1);
      // Words of stored notes get no box of their own.
      word = VirWord{-ident, cut, 0, 0, 0, 0, InsertedWordLine(s, a, j)};
      j = 0;
      if (newLine) {
        BeginNoteLine(*this, a, regionValue, i);
        newLine = false;
      }
    });
    ++a;
  }
}

// Returns the first layer word carrying the note's id. A note without words is answered by its
// place instead: the first word found of a later note with text, else the OCR word behind it.
// atWord matters only in that second case.
int32_t WordLayer::VirGetFirstWordOfNote(int16_t doc, int16_t i, bool& atWord) {
  return zt::GuardValue("VirGetFirstWordOfNote", int32_t{0}, [&]() -> int32_t {
    VirLayerState& s = VirLayer;
    NoteTable& notes = host_.Notes(doc);
    const int32_t ident = notes.Ident(i);
    for (int32_t w = 1; w <= s.NumWords; ++w) {
      if (LayerWordAt(s, w).WordID == -ident) return w;
    }
    const int32_t c = notes.Position(i);
    int32_t target = 0;
    if (c == kNoteAtEnd || c == kNoteNotPlaced) {
      // Meant to lie beyond the last OCR word, so the lookup answers with an index past the
      // layer's end.
      target = 100000000;
    } else if (c % 2 == 0) {
      // An even code names the word in front, so the one behind is a step further: 4 gives OCR
      // word 3.
      target = std::abs(c) / 2 + 1;
    } else {
      // 1 - 2W (after the primary text) stands in front of OCR word W.
      target = (std::abs(c) + 1) / 2;
    }
    const int32_t r = WordNumberToVirIndex(target, host_.ActiveDocTag());
    int32_t result = r;
    // r may lie past the last word, so the scan stops at NumWords.
    const int32_t last = std::min(r, s.NumWords);
    bool found = false;
    for (int32_t n = i; n <= notes.Count() && !found; ++n) {
      if (LexicalModule::IsBlankText(notes.Text(n))) continue;
      const int32_t id = -notes.Ident(n);
      for (int32_t w = 1; w <= last; ++w) {
        if (LayerWordAt(s, w).WordID == id) {
          result = w;
          found = true;
          break;
        }
      }
    }
    // With atWord false the answer is the index just in front of that word, 3 instead of 4.
    return atWord ? result : result - 1;
  });
}

// Negated like the Region of a note's own line, so note 3 gives -3; 0 means there is no such note.
int32_t WordLayer::VirGetFirstSecondaryNoteID() { return -VirLayer.FirstSecondaryNote; }

}  // namespace OCR

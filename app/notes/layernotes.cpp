// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/layernotes.h"

#include <variant>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/notes/notetable.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/wordcollection.h"

namespace Notes {
namespace {

// A sticky or text note's annotation on the page image: its place, its
// text and its words as the annotation laid them out.
class NoteOnPage final : public OCR::NoteAnnotation {
 public:
  explicit NoteOnPage(app::AnnotationRef a) : a_(std::move(a)) {}
  // Asked of the annotation at each call, so a note that was moved gives its present place.
  zt::ocr::OcrRect GetImagePosition() override {
    zt::ocr::OcrRect r;
    a_->GetImagePosition(r.left, r.top, r.right, r.bottom);
    return r;
  }
  std::string Text() override {
    std::string text;
    a_->get_Text(text);
    return text;
  }
  // Returns an empty list when the property cannot be read, holds another type or holds no
  // collection, so a caller need not tell these cases apart.
  std::vector<OCR::LaidOutWord> Words() override {
    std::vector<OCR::LaidOutWord> out;
    Docuvant::AnnotationValue v;
    if (a_->GetProperty("Words", v) < 0) return out;
    const auto* words = std::get_if<std::shared_ptr<Docuvant::CWordCollection>>(&v);
    if (!words || !*words) return out;
    // The collection counts from 1, so its last word is at Count() itself. A word that cannot be
    // fetched is passed over and the rest are still returned.
    for (int32_t n = 1; n <= (*words)->Count(); ++n) {
      std::shared_ptr<Docuvant::CWord> word;
      if ((*words)->Item(n, word) < 0 || !word) continue;
      OCR::LaidOutWord w{word->Text(), {}};
      // Takes the word's first rectangle only, which stands for the whole word in the result.
      word->GetRect(1, w.rect.left, w.rect.top, w.rect.right, w.rect.bottom);
      out.push_back(std::move(w));
    }
    return out;
  }

 private:
  app::AnnotationRef a_;
};

}  // namespace

// This and the plain accessors below keep no copy. Each call goes to the window's tables, so a
// change made there is seen at once, and an index stays good only until the next sort.
int32_t LayerNotes::Count() { return data_.Tables().GetNumNotes(); }
int32_t LayerNotes::Position(int32_t i) { return data_.Tables().GetNotePosition(i); }
void LayerNotes::SetPosition(int32_t i, int32_t position) { data_.Tables().SetNotePosition(i, position); }
int32_t LayerNotes::Ident(int32_t i) { return data_.Tables().GetNoteIdent(i); }
int16_t LayerNotes::Type(int32_t i) { return data_.Tables().GetNoteType(i); }
std::string LayerNotes::Text(int32_t i) { return data_.Tables().GetNoteText(i); }
int32_t LayerNotes::Top(int32_t i) { return data_.Tables().GetNoteTop(i); }
int32_t LayerNotes::Left(int32_t i) { return data_.Tables().GetNoteLeft(i); }
int32_t LayerNotes::Height(int32_t i) { return data_.Tables().GetNoteHeight(i); }
int32_t LayerNotes::Width(int32_t i) { return data_.Tables().GetNoteWidth(i); }

// Gives null for an index below 1 and for a note with no annotation on the page, so callers must
// test the result. Each call makes a new wrapper, so two results for one note are different
// objects around the same annotation.
std::shared_ptr<OCR::NoteAnnotation> LayerNotes::Annotation(int32_t i) {
  app::AnnotationRef a = i >= 1 ? data_.Tables().GetNoteObject(i) : nullptr;
  return a ? std::make_shared<NoteOnPage>(std::move(a)) : nullptr;
}

// Keeps the shown text and the stored record in step. The record is written even when the note has
// no annotation, so the text is not lost while nothing is shown.
void LayerNotes::SetAnnotationText(int32_t i, const std::string& text) {
  app::AnnotationTables& t = data_.Tables();
  if (const app::AnnotationRef a = i >= 1 ? t.GetNoteObject(i) : nullptr) a->put_Text(text);
  t.SetNoteText(i, text);
}

// The way back to a note after Sort has moved it: keep the ident across the sort, then ask for the
// index anew.
int32_t LayerNotes::IndexFromIdent(int32_t ident) { return Highlight::GetNoteNumFromID(data_.Tables(), ident); }
// The open footnote's index is handed over along with the tables, because it refers to a place in
// the very order being changed.
void LayerNotes::Sort() { Highlight::SortNotes(data_.Tables(), data_.Fields.OpenFootnoteIndex); }

// The Temp calls work on a separate set of records with its own count and order. An index from the
// shown page's notes means nothing here, and SortTemp leaves those notes as they are.
int32_t LayerNotes::TempCount() { return data_.Tables().GetNumNotesTemp(); }
int32_t LayerNotes::TempPosition(int32_t i) { return data_.Tables().GetNotePositionTemp(i); }
int32_t LayerNotes::TempIdent(int32_t i) { return data_.Tables().GetNoteIdentTemp(i); }
// The cast brings the Temp table's type to the same 16-bit form that Type returns, so both can be
// compared with the same note kinds.
int16_t LayerNotes::TempType(int32_t i) { return static_cast<int16_t>(data_.Tables().GetNoteTypeTemp(i)); }
std::string LayerNotes::TempText(int32_t i) { return data_.Tables().GetNoteTextTemp(i); }
void LayerNotes::SortTemp() { Highlight::SortNotesTemp(data_.Tables()); }

// Both reading orders are fetched from the document's note options at each call, so a changed
// option holds from the next call on.
std::string LayerNotes::StickyReadingOrder() { return data_.NoteOptions().GetDocStickyAnnReadingOrder(); }
std::string LayerNotes::TextReadingOrder() { return data_.NoteOptions().GetDocTextAnnReadingOrder(); }

}  // namespace Notes

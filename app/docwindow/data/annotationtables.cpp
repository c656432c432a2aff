// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/annotationtables.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/core/errorlog.h"
#include "app/docwindow/data/packing.h"
#include "controls/pageimage/annotationsite.h"
#include "platform/core/errors.h"

namespace app {

namespace {

// One note of the page. Top and left share one packed integer, as do height and width, and
// PackedTopLeft and PackedHeightWidth take them apart. An ident of -1 marks an entry dropped by
// SetNumNotes, and only idents above 0 count as footnotes.
struct NoteRec {
  int32_t position = 0;
  int32_t ident = 0;
  int16_t type = 0;
  int32_t topLeft = 0;
  int32_t heightWidth = 0;
  std::string text;
};

// The Temp twin of NoteRec. Its type is 32 bits wide where NoteRec has 16, so a type copied back
// into a NoteRec is narrowed.
struct TempNoteRec {
  int32_t position = 0;
  int32_t ident = 0;
  int32_t type = 0;
  int32_t topLeft = 0;
  int32_t heightWidth = 0;
  std::string text;
};

// Serves both the page's highlights and the Temp ones. The setters differ: writes to the first
// count as changes, writes to the second do not.
struct HighlightRec {
  int32_t start = 0;
  int32_t length = 0;
  int32_t color = 0;
  bool ellipse = false;
};

struct LangRec {
  int32_t start = 0;
  int32_t length = 0;
  int32_t language = 0;
};

// The ident picks the slot in the voice-note object list, so it may differ from the record's own
// index.
struct SoundRec {
  int32_t position = 0;
  int32_t ident = 0;
  int32_t topLeft = 0;
};

struct BookmarkRec {
  int32_t position = 0;
  int32_t page = 0;
};

// Builds the reported name from the bare accessor name, so "GetNoteIdent" becomes
// "frmChildDoc::GetNoteIdent()". Afterwards a getter returns its fallback and a setter leaves the
// table as it was.
void Assert(std::string_view accessor) {
  LexicalModule::ErrorReporter(false, "frmChildDoc::" + std::string(accessor) + "()");
}

// Element 0 is never used, so a table of capacity n holds n + 1 elements.
template <typename V>
int32_t Ubound(const V& v) {
  // An empty table and one with just element 0 both give 0, so a loop from 1 to the upper bound
  // does nothing in either case. Without the test an empty table would give -1.
  return v.empty() ? 0 : static_cast<int32_t>(v.size()) - 1;
}

// Makes room for nMax entries, 16 spare ones and element 0, and never shrinks. A request for 10
// gives 27 elements, upper bound 26. The upper bound is therefore capacity, and the number of
// entries in use is kept separately.
template <typename V>
void Grow(V& v, int32_t nMax) {
  // Added in 64 bits, so that an nMax close to the int32_t limit does not overflow.
  const int64_t want = static_cast<int64_t>(std::max(nMax, 0)) + 16 + 1;
  if (static_cast<int64_t>(v.size()) < want) v.resize(static_cast<size_t>(want));
}

// The test is against capacity, not against the count in use. Spare entries can thus be filled
// before the count is raised, and entries past the count can still be read.
template <typename V>
bool InTable(const V& v, int32_t i) {
  return i >= 1 && i <= Ubound(v);
}

// Reads one field through a member pointer. T is deduced from both the field and the fallback, so
// their types must match exactly, which is why callers write int16_t{0} or std::string().
template <typename Rec, typename T>
T Get(const std::vector<Rec>& v, int32_t i, T Rec::*field, T fallback, std::string_view name) {
  if (!InTable(v, i)) {
    Assert(name);
    return fallback;
  }
  return v[static_cast<size_t>(i)].*field;
}

// Fails in the caller, as an unguarded array read does.
template <typename Rec>
const Rec& At(const std::vector<Rec>& v, int32_t i) {
  if (!InTable(v, i)) zt::Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  return v[static_cast<size_t>(i)];
}

constexpr int kListCount = 9;  // kinds 1..8, slot 0 unused

// Maps a kind to its index in Impl::lists. A circle kind shares the list of its rectangle kind,
// and 0 means an unknown kind, which callers test for before they store.
int BaseList(AnnListKind kind) {
  switch (kind) {
    case AnnListKind::kHighlight:
    case AnnListKind::kHighlightCircle: return 1;
    case AnnListKind::kWord: return 2;
    case AnnListKind::kLine: return 3;
    case AnnListKind::kSelection:
    case AnnListKind::kSelectionCircle: return 4;
    case AnnListKind::kNote: return 5;
    case AnnListKind::kPrint:
    case AnnListKind::kPrintCircle: return 6;
    case AnnListKind::kVoiceNote: return 7;
    case AnnListKind::kBookmark: return 8;
  }
  return 0;
}

// In these lists the slot number identifies the object, so holes are allowed and must not be
// closed up. The other lists are simply filled at the end.
bool IsSlotList(AnnListKind kind) {
  return kind == AnnListKind::kNote || kind == AnnListKind::kVoiceNote ||
         kind == AnnListKind::kBookmark;
}

// Gives -1 for an empty reference or when GetImagePosition returns a negative result. A height of
// 0 is a real answer, so callers must test for less than 0.
int32_t ObjectHeight(const AnnotationRef& object) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!object || object->GetImagePosition(l, t, r, b) < 0) return -1;
  return b - t;
}

int32_t ObjectWidth(const AnnotationRef& object) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!object || object->GetImagePosition(l, t, r, b) < 0) return -1;
  return r - l;
}

}  // namespace

// The counts stand apart from the vector sizes, because Grow leaves spare entries. Records and
// drawn objects are separate too: lists holds only references to what is on the controls.
struct AnnotationTables::Impl {
  std::vector<NoteRec> notes;
  int32_t numNotes = 0;
  std::vector<TempNoteRec> notesTemp;
  int32_t numNotesTemp = 0;
  std::vector<HighlightRec> highlights;
  int32_t numHighlights = 0;
  std::vector<HighlightRec> highlightsTemp;
  int32_t numHighlightsTemp = 0;
  std::vector<LangRec> langTags;
  int32_t numLangTags = 0;
  std::vector<LangRec> langTagsTemp;
  int32_t numLangTagsTemp = 0;
  std::vector<SoundRec> sounds;
  int32_t numSounds = 0;
  // Only a number is kept for Temp voice notes; there is no table behind it.
  int32_t numSoundsTemp = 0;
  std::vector<BookmarkRec> bookmarks;
  int32_t numBookmarks = 0;
  int32_t clickedBookmark = 0;
  std::array<std::vector<AnnotationRef>, kListCount> lists;
  // Both controls are plain pointers that this class does not delete. Either may be null, and then
  // RemoveAnnotations merely forgets the objects.
  AnnotationControl* imageControl = nullptr;
  AnnotationControl* printControl = nullptr;

  // An unknown kind yields list 0, which the storing methods never fill.
  std::vector<AnnotationRef>& List(AnnListKind kind) { return lists[BaseList(kind)]; }
  const std::vector<AnnotationRef>& List(AnnListKind kind) const { return lists[BaseList(kind)]; }
};

namespace {
// Stops at 32767. Wrapping round could bring the count back to 0, the value ResetAll uses for a
// document without changes.
void CountChange(int16_t& count) {
  if (count < std::numeric_limits<int16_t>::max()) ++count;
}
}  // namespace

AnnotationTables::AnnotationTables() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
AnnotationTables::~AnnotationTables() = default;

// Empties the tables but keeps the memory of the record vectors. Nothing is deleted from the
// controls, so objects that should leave the page have to be removed through RemoveAnnotations
// first; afterwards the lists no longer know them.
void AnnotationTables::ResetAll() {
  SetNumNotes(0);
  SetNumNotesTemp(0);
  SetNumSounds(0);
  SetNumSoundsTemp(0);
  SetNumHighlights(0);
  SetNumHighlightsTemp(0);
  SetNumLangTags(0);
  SetNumLangTagsTemp(0);
  SetNumBookmarks(0);
  // Follows the counts on purpose: SetNumSounds(0) grows the voice-note list to at least 17 empty
  // slots, which would otherwise remain. Clearing leaves each list with upper bound 0.
  for (auto& list : impl_->lists) list.clear();
  AnnotationDragActive = false;
  // An empty document has nothing to write into a page.
  changeCount_ = 0;
}

// --- notes -------------------------------------------------------------------

int32_t AnnotationTables::GetNumNotes() const { return impl_->numNotes; }

// Negative counts become 0. Going from 5 notes to 3 sets the idents of entries 4 and 5 to -1,
// while their other fields keep the old values. Each ident that really changes adds to the change
// count, and so does the new number itself.
void AnnotationTables::SetNumNotes(int32_t nNewValue) {
  nNewValue = std::max(nNewValue, 0);
  for (int32_t i = nNewValue + 1; i <= impl_->numNotes; ++i) SetNoteIdent(i, -1);
  // RedimNotes compares with the count still stored, so that count may be replaced only after this
  // call. Replaced earlier, the new number would look already provided for and the table would not
  // grow.
  RedimNotes(nNewValue);
  if (nNewValue != impl_->numNotes) CountChange(changeCount_);
  impl_->numNotes = nNewValue;
}

// This is the highest slot the list has room for, not the number of notes drawn; slots in between
// may be empty.
int32_t AnnotationTables::GetNumNoteObjects() const { return Ubound(impl_->lists[5]); }
int32_t AnnotationTables::GetUboundNotes() const { return Ubound(impl_->notes); }

void AnnotationTables::RedimNotes(int32_t nMaxNotes) {
  // A request within the present count does nothing. Otherwise records and objects grow together,
  // so that note i has object slot i.
  if (nMaxNotes <= impl_->numNotes) return;
  Grow(impl_->notes, nMaxNotes);
  Grow(impl_->lists[5], nMaxNotes);
}

namespace {
// Note setters store only a different value, and count it.
template <typename T>
void SetNoteField(std::vector<NoteRec>& notes, int32_t i, T NoteRec::*field, const T& value,
                  int16_t& count, std::string_view name) {
  if (!InTable(notes, i)) return Assert(name);
  T& slot = notes[static_cast<size_t>(i)].*field;
  if (slot == value) return;
  CountChange(count);
  slot = value;
}

// Counts every write inside the table, even when the value stays the same, unlike SetNoteField.
template <typename Rec, typename T>
void SetCounted(std::vector<Rec>& v, int32_t i, T Rec::*field, const T& value, int16_t& count,
                std::string_view name) {
  if (!InTable(v, i)) return Assert(name);
  CountChange(count);
  v[static_cast<size_t>(i)].*field = value;
}

// For the Temp tables and the bookmarks, whose writes do not touch the change count.
template <typename Rec, typename T>
void SetPlain(std::vector<Rec>& v, int32_t i, T Rec::*field, const T& value,
              std::string_view name) {
  if (!InTable(v, i)) return Assert(name);
  v[static_cast<size_t>(i)].*field = value;
}
}  // namespace

// A wrong index gives -1, the same answer as a dropped entry, so callers that look for idents
// above 0 pass over both.
int32_t AnnotationTables::GetNoteIdent(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::ident, -1, "GetNoteIdent");
}
void AnnotationTables::SetNoteIdent(int32_t i, int32_t v) {
  SetNoteField(impl_->notes, i, &NoteRec::ident, v, changeCount_, "SetNoteIdent");
}
int16_t AnnotationTables::GetNoteType(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::type, int16_t{0}, "GetNoteType");
}
void AnnotationTables::SetNoteType(int32_t i, int16_t v) {
  SetNoteField(impl_->notes, i, &NoteRec::type, v, changeCount_, "SetNoteType");
}
int32_t AnnotationTables::GetNotePosition(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::position, 0, "GetNotePosition");
}
void AnnotationTables::SetNotePosition(int32_t i, int32_t v) {
  if (!InTable(impl_->notes, i)) return Assert("SetNotePosition");
  // The type already stored decides whether a negative position counts, so the type should be set
  // before the position. A footnote given -3 adds to the change count; another type given -3 does
  // not.
  NoteRec& note = impl_->notes[static_cast<size_t>(i)];
  if (note.position == v) return;
  // A reading-order code of a text, sticky or invisible note is derived
  // from the note order, not a change of the page.
  if (!(v < 0 && note.type != notetype::kFootnote)) CountChange(changeCount_);
  note.position = v;
}
int32_t AnnotationTables::GetNoteTopLeft(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::topLeft, 0, "GetNoteTopLeft");
}
void AnnotationTables::SetNoteTopLeft(int32_t i, int32_t v) {
  SetNoteField(impl_->notes, i, &NoteRec::topLeft, v, changeCount_, "SetNoteTopLeft");
}
int32_t AnnotationTables::GetNoteHeightWidth(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::heightWidth, 0, "GetNoteHeightWidth");
}
void AnnotationTables::SetNoteHeightWidth(int32_t i, int32_t v) {
  SetNoteField(impl_->notes, i, &NoteRec::heightWidth, v, changeCount_, "SetNoteHeightWidth");
}
std::string AnnotationTables::GetNoteText(int32_t i) const {
  return Get(impl_->notes, i, &NoteRec::text, std::string(), "GetNoteText");
}
void AnnotationTables::SetNoteText(int32_t i, const std::string& v) {
  SetNoteField(impl_->notes, i, &NoteRec::text, v, changeCount_, "SetNoteText");
}

int32_t AnnotationTables::GetNumFootnotes() const {
  int32_t n = 0;
  // Entries past the count are spare or dropped, so the loop ends at the count, and never beyond
  // the table itself.
  const int32_t last = std::min(impl_->numNotes, Ubound(impl_->notes));
  for (int32_t i = 1; i <= last; ++i) {
    const NoteRec& note = impl_->notes[static_cast<size_t>(i)];
    // Leaves out entries with ident -1, which were dropped, and ident 0, which were not yet given
    // one.
    if (note.type == notetype::kFootnote && note.ident > 0) ++n;
  }
  return n;
}

// This and the two getters below raise on an index outside the table, whereas GetNoteTopLeft and
// GetNoteHeightWidth report it and return 0.
int32_t AnnotationTables::GetNoteTop(int32_t i) const {
  return PackedTopLeft::Top(At(impl_->notes, i).topLeft);
}
int32_t AnnotationTables::GetNoteLeft(int32_t i) const {
  return PackedTopLeft::Left(At(impl_->notes, i).topLeft);
}
int32_t AnnotationTables::GetNoteWidth(int32_t i) const {
  return PackedHeightWidth::Width(At(impl_->notes, i).heightWidth);
}

// Tries three sources in turn: the stored height if it is above 0, the height of the drawn object,
// and finally 40. A wrong index is reported and then treated as a packed value of 0.
int32_t AnnotationTables::GetNoteHeight(int32_t i) const {
  int32_t hw = 0;
  if (InTable(impl_->notes, i))
    hw = impl_->notes[static_cast<size_t>(i)].heightWidth;
  else
    Assert("GetNoteHeight");
  const int32_t h = PackedHeightWidth::Height(hw);
  if (h > 0) return h;
  const int32_t measured = ObjectHeight(GetNoteObject(i));
  // Only a failed measurement gives 40; a drawn object of height 0 is returned as 0.
  return measured < 0 ? 40 : measured;
}

int32_t AnnotationTables::GetNoteDisplayWidth(int32_t i) const {
  int32_t hw = 0;
  if (InTable(impl_->notes, i))
    hw = impl_->notes[static_cast<size_t>(i)].heightWidth;
  else
    Assert("GetNoteDisplayWidth");
  // Takes the low 15 bits. A packed value of 65656, which is 65536 + 120, gives 120. Results up to
  // 16384 are returned as they are, 0 included, and larger ones are not used as a width: the drawn
  // object is measured instead.
  const int32_t low = hw & 32767;
  if (low <= 16384) return low;
  const int32_t measured = ObjectWidth(GetNoteObject(i));
  return measured < 0 ? 40 : measured;
}

// A negative index is reported, but one past the end quietly gives an empty reference, since the
// object list can be shorter than what the caller asks for. Callers must be ready for an empty
// result.
AnnotationRef AnnotationTables::GetNoteObject(int32_t i) const {
  const auto& list = impl_->lists[5];
  if (i < 0) {
    Assert("GetNoteObject");
    return nullptr;
  }
  if (static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)];
}

// Does not grow the list, so RedimNotes or RedimAnnObjectArray has to come first. Replacing or
// clearing a slot drops the reference only; the old annotation is not deleted from its control.
void AnnotationTables::SetNoteObject(int32_t i, const AnnotationRef& annNew) {
  auto& list = impl_->lists[5];
  if (i < 0 || i > Ubound(list)) {
    LexicalModule::ErrorReporter(false, "SetNoteObject: bounds");
    return;
  }
  if (i == 0) return;  // slot 0 is never used
  list[static_cast<size_t>(i)] = annNew;
}

// --- Temp notes --------------------------------------------------------------

int32_t AnnotationTables::GetNumNotesTemp() const { return impl_->numNotesTemp; }
// Sets the number alone. Room for the entries comes from RedimNotesTemp, and lowering the number
// does not mark idents as SetNumNotes does.
void AnnotationTables::SetNumNotesTemp(int32_t v) { impl_->numNotesTemp = std::max(v, 0); }
int32_t AnnotationTables::GetUboundNotesTemp() const { return Ubound(impl_->notesTemp); }
void AnnotationTables::RedimNotesTemp(int32_t n) { Grow(impl_->notesTemp, n); }

int32_t AnnotationTables::GetNotePositionTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::position, 0, "GetNotePositionTemp");
}
void AnnotationTables::SetNotePositionTemp(int32_t i, int32_t v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::position, v, "SetNotePositionTemp");
}
int32_t AnnotationTables::GetNoteIdentTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::ident, -1, "GetNoteIdentTemp");
}
void AnnotationTables::SetNoteIdentTemp(int32_t i, int32_t v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::ident, v, "SetNoteIdentTemp");
}
int32_t AnnotationTables::GetNoteTypeTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::type, 0, "GetNoteTypeTemp");
}
// Takes the full 32 bits, unlike SetNoteType.
void AnnotationTables::SetNoteTypeTemp(int32_t i, int32_t v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::type, v, "SetNoteTypeTemp");
}
int32_t AnnotationTables::GetNoteTopLeftTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::topLeft, 0, "GetNoteTopLeftTemp");
}
void AnnotationTables::SetNoteTopLeftTemp(int32_t i, int32_t v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::topLeft, v, "SetNoteTopLeftTemp");
}
int32_t AnnotationTables::GetNoteHeightWidthTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::heightWidth, 0, "GetNoteHeightWidthTemp");
}
void AnnotationTables::SetNoteHeightWidthTemp(int32_t i, int32_t v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::heightWidth, v, "SetNoteHeightWidthTemp");
}
std::string AnnotationTables::GetNoteTextTemp(int32_t i) const {
  return Get(impl_->notesTemp, i, &TempNoteRec::text, std::string(), "GetNoteTextTemp");
}
void AnnotationTables::SetNoteTextTemp(int32_t i, const std::string& v) {
  SetPlain(impl_->notesTemp, i, &TempNoteRec::text, v, "SetNoteTextTemp");
}
// Temp notes have no object list to measure, so a stored height of 0 or less goes straight to 40.
// A wrong index raises through At.
int32_t AnnotationTables::GetNoteHeightTemp(int32_t i) const {
  const int32_t h = PackedHeightWidth::Height(At(impl_->notesTemp, i).heightWidth);
  return h > 0 ? h : 40;
}
int32_t AnnotationTables::GetNoteWidthTemp(int32_t i) const {
  return PackedHeightWidth::Width(At(impl_->notesTemp, i).heightWidth);
}

// --- highlights --------------------------------------------------------------

int32_t AnnotationTables::GetNumHighlights() const { return impl_->numHighlights; }
// Neither makes room nor adds to the change count. RedimHighlights must run before entries beyond
// the capacity are written, or their setters report and store nothing.
void AnnotationTables::SetNumHighlights(int32_t v) { impl_->numHighlights = std::max(v, 0); }
int32_t AnnotationTables::GetUboundHighlights() const { return Ubound(impl_->highlights); }
void AnnotationTables::RedimHighlights(int32_t n) { Grow(impl_->highlights, n); }
int32_t AnnotationTables::GetHighlightStart(int32_t i) const {
  return Get(impl_->highlights, i, &HighlightRec::start, 0, "GetHighlightStart");
}
// Adds one to the change count per call, as the other highlight setters do, so filling in all four
// fields of one highlight adds four.
void AnnotationTables::SetHighlightStart(int32_t i, int32_t v) {
  SetCounted(impl_->highlights, i, &HighlightRec::start, v, changeCount_, "SetHighlightStart");
}
int32_t AnnotationTables::GetHighlightLength(int32_t i) const {
  return Get(impl_->highlights, i, &HighlightRec::length, 0, "GetHighlightLength");
}
void AnnotationTables::SetHighlightLength(int32_t i, int32_t v) {
  SetCounted(impl_->highlights, i, &HighlightRec::length, v, changeCount_, "SetHighlightLength");
}
int32_t AnnotationTables::GetHighlightColor(int32_t i) const {
  return Get(impl_->highlights, i, &HighlightRec::color, 0, "GetHighlightColor");
}
void AnnotationTables::SetHighlightColor(int32_t i, int32_t v) {
  SetCounted(impl_->highlights, i, &HighlightRec::color, v, changeCount_, "SetHighlightColor");
}
bool AnnotationTables::GetHighlightEllipse(int32_t i) const {
  return Get(impl_->highlights, i, &HighlightRec::ellipse, false, "GetHighlightEllipse");
}
void AnnotationTables::SetHighlightEllipse(int32_t i, bool v) {
  SetCounted(impl_->highlights, i, &HighlightRec::ellipse, v, changeCount_, "SetHighlightEllipse");
}

int32_t AnnotationTables::GetNumHighlightsTemp() const { return impl_->numHighlightsTemp; }
void AnnotationTables::SetNumHighlightsTemp(int32_t v) { impl_->numHighlightsTemp = std::max(v, 0); }
int32_t AnnotationTables::GetUboundHighlightsTemp() const { return Ubound(impl_->highlightsTemp); }
void AnnotationTables::RedimHighlightsTemp(int32_t n) { Grow(impl_->highlightsTemp, n); }
int32_t AnnotationTables::GetHighlightStartTemp(int32_t i) const {
  return Get(impl_->highlightsTemp, i, &HighlightRec::start, 0, "GetHighlightStartTemp");
}
// Working on the Temp highlights leaves the change count alone. It rises only when values are
// written through the setters without Temp in their names.
void AnnotationTables::SetHighlightStartTemp(int32_t i, int32_t v) {
  SetPlain(impl_->highlightsTemp, i, &HighlightRec::start, v, "SetHighlightStartTemp");
}
int32_t AnnotationTables::GetHighlightLengthTemp(int32_t i) const {
  return Get(impl_->highlightsTemp, i, &HighlightRec::length, 0, "GetHighlightLengthTemp");
}
void AnnotationTables::SetHighlightLengthTemp(int32_t i, int32_t v) {
  SetPlain(impl_->highlightsTemp, i, &HighlightRec::length, v, "SetHighlightLengthTemp");
}
int32_t AnnotationTables::GetHighlightColorTemp(int32_t i) const {
  return Get(impl_->highlightsTemp, i, &HighlightRec::color, 0, "GetHighlightColorTemp");
}
void AnnotationTables::SetHighlightColorTemp(int32_t i, int32_t v) {
  SetPlain(impl_->highlightsTemp, i, &HighlightRec::color, v, "SetHighlightColorTemp");
}
bool AnnotationTables::GetHighlightEllipseTemp(int32_t i) const {
  return Get(impl_->highlightsTemp, i, &HighlightRec::ellipse, false, "GetHighlightEllipseTemp");
}
void AnnotationTables::SetHighlightEllipseTemp(int32_t i, bool v) {
  SetPlain(impl_->highlightsTemp, i, &HighlightRec::ellipse, v, "SetHighlightEllipseTemp");
}

// --- language tags -----------------------------------------------------------

int32_t AnnotationTables::GetNumLangTags() const { return impl_->numLangTags; }
// As with highlights, only the number is stored; RedimLangTags makes the room.
void AnnotationTables::SetNumLangTags(int32_t v) { impl_->numLangTags = std::max(v, 0); }
int32_t AnnotationTables::GetUboundLangTags() const { return Ubound(impl_->langTags); }
void AnnotationTables::RedimLangTags(int32_t n) { Grow(impl_->langTags, n); }
int32_t AnnotationTables::GetLangTagStart(int32_t i) const {
  return Get(impl_->langTags, i, &LangRec::start, 0, "GetLangTagStart");
}
// Counts as a change even if the tag already starts there.
void AnnotationTables::SetLangTagStart(int32_t i, int32_t v) {
  SetCounted(impl_->langTags, i, &LangRec::start, v, changeCount_, "SetLangTagStart");
}
int32_t AnnotationTables::GetLangTagLength(int32_t i) const {
  return Get(impl_->langTags, i, &LangRec::length, 0, "GetLangTagLength");
}
void AnnotationTables::SetLangTagLength(int32_t i, int32_t v) {
  SetCounted(impl_->langTags, i, &LangRec::length, v, changeCount_, "SetLangTagLength");
}
int32_t AnnotationTables::GetLangTagLanguage(int32_t i) const {
  return Get(impl_->langTags, i, &LangRec::language, 0, "GetLangTagLanguage");
}
void AnnotationTables::SetLangTagLanguage(int32_t i, int32_t v) {
  SetCounted(impl_->langTags, i, &LangRec::language, v, changeCount_, "SetLangTagLanguage");
}

int32_t AnnotationTables::GetNumLangTagsTemp() const { return impl_->numLangTagsTemp; }
void AnnotationTables::SetNumLangTagsTemp(int32_t v) { impl_->numLangTagsTemp = std::max(v, 0); }
int32_t AnnotationTables::GetUboundLangTagsTemp() const { return Ubound(impl_->langTagsTemp); }
void AnnotationTables::RedimLangTagsTemp(int32_t n) { Grow(impl_->langTagsTemp, n); }
int32_t AnnotationTables::GetLangTagStartTemp(int32_t i) const {
  return Get(impl_->langTagsTemp, i, &LangRec::start, 0, "GetLangTagStartTemp");
}
// Temp tags are written without adding to the change count.
void AnnotationTables::SetLangTagStartTemp(int32_t i, int32_t v) {
  SetPlain(impl_->langTagsTemp, i, &LangRec::start, v, "SetLangTagStartTemp");
}
int32_t AnnotationTables::GetLangTagLengthTemp(int32_t i) const {
  return Get(impl_->langTagsTemp, i, &LangRec::length, 0, "GetLangTagLengthTemp");
}
void AnnotationTables::SetLangTagLengthTemp(int32_t i, int32_t v) {
  SetPlain(impl_->langTagsTemp, i, &LangRec::length, v, "SetLangTagLengthTemp");
}
int32_t AnnotationTables::GetLangTagLanguageTemp(int32_t i) const {
  return Get(impl_->langTagsTemp, i, &LangRec::language, 0, "GetLangTagLanguageTemp");
}
void AnnotationTables::SetLangTagLanguageTemp(int32_t i, int32_t v) {
  SetPlain(impl_->langTagsTemp, i, &LangRec::language, v, "SetLangTagLanguageTemp");
}

// --- voice-note anchors ------------------------------------------------------

int32_t AnnotationTables::GetNumSounds() const { return impl_->numSounds; }

// Works like SetNumNotes, except that SetSoundIdent counts each call. Going from 3 to 1 marks
// entries 2 and 3 with -1 and adds three to the change count: two for the idents and one for the
// number.
void AnnotationTables::SetNumSounds(int32_t nNewValue) {
  nNewValue = std::max(nNewValue, 0);
  for (int32_t i = nNewValue + 1; i <= impl_->numSounds; ++i) SetSoundIdent(i, -1);
  RedimSounds(nNewValue);
  if (nNewValue != impl_->numSounds) CountChange(changeCount_);
  impl_->numSounds = nNewValue;
}

int32_t AnnotationTables::GetNumSoundObjects() const { return Ubound(impl_->lists[7]); }
int32_t AnnotationTables::GetUboundSounds() const { return Ubound(impl_->sounds); }

// Has no early return, so even a request for 0 makes room for 16 entries. Records and objects get
// the same room, but slots go by ident, and ImageControlAddSoundMarker enlarges the list itself
// when an ident lies beyond it.
void AnnotationTables::RedimSounds(int32_t nMaxSounds) {
  Grow(impl_->sounds, nMaxSounds);
  Grow(impl_->lists[7], nMaxSounds);
}

int32_t AnnotationTables::GetSoundIdent(int32_t i) const {
  return Get(impl_->sounds, i, &SoundRec::ident, -1, "GetSoundIdent");
}
void AnnotationTables::SetSoundIdent(int32_t i, int32_t v) {
  SetCounted(impl_->sounds, i, &SoundRec::ident, v, changeCount_, "SetSoundIdent");
}
int32_t AnnotationTables::GetSoundPosition(int32_t i) const {
  return Get(impl_->sounds, i, &SoundRec::position, 0, "GetSoundPosition");
}
void AnnotationTables::SetSoundPosition(int32_t i, int32_t v) {
  SetCounted(impl_->sounds, i, &SoundRec::position, v, changeCount_, "SetSoundPosition");
}
int32_t AnnotationTables::GetSoundTopLeft(int32_t i) const {
  return Get(impl_->sounds, i, &SoundRec::topLeft, 0, "GetSoundTopLeft");
}
// Receives the packed place computed by PositionSoundAnchor. Placing an anchor again adds to the
// change count even if it ends up where it was.
void AnnotationTables::SetSoundTopLeft(int32_t i, int32_t v) {
  SetCounted(impl_->sounds, i, &SoundRec::topLeft, v, changeCount_, "SetSoundTopLeft");
}

// The index is an object slot, which for anchors drawn by ImageControlAddSoundMarker is the voice
// note's ident rather than its table index.
AnnotationRef AnnotationTables::GetSoundObject(int32_t i) const {
  const auto& list = impl_->lists[7];
  if (i < 0) {
    Assert("GetSoundObject");
    return nullptr;
  }
  if (static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)];
}

void AnnotationTables::SetSoundObject(int32_t i, const AnnotationRef& annNew) {
  auto& list = impl_->lists[7];
  // An index outside the list is ignored without a report, unlike in SetNoteObject.
  if (i < 1 || i > Ubound(list)) return;
  list[static_cast<size_t>(i)] = annNew;
}

int32_t AnnotationTables::GetNumSoundsTemp() const { return impl_->numSoundsTemp; }
void AnnotationTables::SetNumSoundsTemp(int32_t v) { impl_->numSoundsTemp = std::max(v, 0); }

// --- bookmarks ---------------------------------------------------------------

int32_t AnnotationTables::GetNumBookmarks() const { return impl_->numBookmarks; }
// Bookmark numbers, positions and pages are all stored without adding to the change count.
void AnnotationTables::SetNumBookmarks(int32_t v) { impl_->numBookmarks = std::max(v, 0); }
int32_t AnnotationTables::GetNumBookmarkArrayEntries() const { return Ubound(impl_->bookmarks); }
int32_t AnnotationTables::GetNumBookmarkObjects() const { return Ubound(impl_->lists[8]); }
// Enlarges the records only. The bookmark object list grows separately, when SetAnnListSlot files
// an anchor.
void AnnotationTables::RedimBookmarks(int32_t n) { Grow(impl_->bookmarks, n); }
int32_t AnnotationTables::GetBookmarkPosition(int32_t i) const {
  return Get(impl_->bookmarks, i, &BookmarkRec::position, 0, "GetBookmarkPosition");
}
void AnnotationTables::SetBookmarkPosition(int32_t i, int32_t v) {
  SetPlain(impl_->bookmarks, i, &BookmarkRec::position, v, "SetBookmarkPosition");
}
int32_t AnnotationTables::GetBookmarkPage(int32_t i) const {
  return Get(impl_->bookmarks, i, &BookmarkRec::page, 0, "GetBookmarkPage");
}
void AnnotationTables::SetBookmarkPage(int32_t i, int32_t v) {
  SetPlain(impl_->bookmarks, i, &BookmarkRec::page, v, "SetBookmarkPage");
}
int32_t AnnotationTables::GetClickedBookmark() const { return impl_->clickedBookmark; }
// Stored as given, with no check against the bookmarks that exist.
void AnnotationTables::SetClickedBookmark(int32_t v) { impl_->clickedBookmark = v; }

// Slots follow the order in which FirstFreeBookmarkSlot gave them out, and an empty slot or one
// past the end gives an empty reference.
AnnotationRef AnnotationTables::GetBookmarkObject(int32_t i) const {
  const auto& list = impl_->lists[8];
  if (i < 0) {
    Assert("GetBookmarkObject");
    return nullptr;
  }
  if (static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)];
}

// --- object lists ------------------------------------------------------------

void AnnotationTables::SetAnnotationControls(AnnotationControl* imageControl,
                                             AnnotationControl* printControl) {
  // The pointers are borrowed. Before a control is destroyed it has to be replaced here, with null
  // if need be, because RemoveAnnotations calls through them.
  impl_->imageControl = imageControl;
  impl_->printControl = printControl;
}

int32_t AnnotationTables::GetNextAnnListNum(AnnListKind kind) const {
  if (BaseList(kind) == 0) {
    LexicalModule::ErrorReporter(false, "GetNextAnnListNum");
    return -1;
  }
  // One past the last slot, even if earlier ones are empty: a list of 4 elements, slots 0 to 3,
  // gives 4.
  return Ubound(impl_->List(kind)) + 1;
}

void AnnotationTables::AddAnnObjectToList(AnnListKind kind, const AnnotationRef& object) {
  if (BaseList(kind) == 0) {
    LexicalModule::ErrorReporter(false, "AddAnnObjectToList");
    return;
  }
  // Taken before anything grows, because the calls below raise the upper bound and a later reading
  // would give a different slot.
  const int32_t n = GetNextAnnListNum(kind);
  if (kind == AnnListKind::kNote) {
    if (GetNumNoteObjects() < n) RedimAnnObjectArray(kind, n);
    // Brings the note count up to n, so that the new object has a record with the same number. The
    // voice-note branch does the same for its own table.
    if (GetNumNotes() < n) SetNumNotes(n);
  } else if (kind == AnnListKind::kVoiceNote) {
    if (GetNumSoundObjects() < n) RedimAnnObjectArray(kind, n);
    if (GetNumSounds() < n) SetNumSounds(n);
  }
  SetAnnListSlot(kind, n, object);
}

void AnnotationTables::RedimAnnObjectArray(AnnListKind kind, int32_t n) {
  if (!IsSlotList(kind)) return;
  auto& list = impl_->List(kind);
  // Sets the size exactly, unlike Grow, so a smaller n shortens the list and drops the references
  // beyond it without deleting their annotations. An n of 5 gives 6 elements, and an n below 1
  // empties the list.
  list.resize(n >= 1 ? static_cast<size_t>(n) + 1 : 0);
}

void AnnotationTables::ClearObjectFromArray(AnnListKind kind, int32_t n) {
  if (!IsSlotList(kind)) {
    LexicalModule::ErrorReporter(false, "ClearObjectFromArray");
    return;
  }
  auto& list = impl_->List(kind);
  // The slot is emptied but stays in place, so the objects after it keep their numbers. The
  // annotation itself is not deleted from the control.
  if (InTable(list, n)) list[static_cast<size_t>(n)] = nullptr;
}

// Exchanges the object references only. The matching records are untouched, so a caller that
// reorders entries has to move those itself. If either slot is outside the list, nothing happens.
void AnnotationTables::SwapObjectsInArray(AnnListKind kind, int32_t first, int32_t second) {
  if (!IsSlotList(kind)) return;
  auto& list = impl_->List(kind);
  if (InTable(list, first) && InTable(list, second))
    std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(second)]);
}

// Also true for a slot outside the list and for any kind that is not a slot list, even if that
// list holds objects.
bool AnnotationTables::ObjectInArrayIsEmpty(AnnListKind kind, int32_t n) const {
  if (!IsSlotList(kind)) return true;
  const auto& list = impl_->List(kind);
  return !InTable(list, n) || !list[static_cast<size_t>(n)];
}

// Returns the live list, not a copy. Later calls that add, resize or remove objects change it and
// can invalidate iterators into it. Element 0 and freed slots are empty, so test each reference
// before use.
const std::vector<AnnotationRef>& AnnotationTables::AnnList(AnnListKind kind) const {
  return impl_->List(kind);
}

int32_t AnnotationTables::AnnListUbound(AnnListKind kind) const {
  return Ubound(impl_->List(kind));
}

void AnnotationTables::SetAnnListSlot(AnnListKind kind, int32_t n, const AnnotationRef& object) {
  if (BaseList(kind) == 0 || n < 1) return;
  auto& list = impl_->List(kind);
  // Grows to exactly n + 1 elements and leaves any slots skipped on the way empty. Filing in slot
  // 4 of an empty list creates slots 0 to 3 without objects.
  if (Ubound(list) < n) list.resize(static_cast<size_t>(n) + 1);
  list[static_cast<size_t>(n)] = object;
}

// Holes are reused before the list gets longer: with slots 1 and 3 filled and 2 empty the answer
// is 2, and with all three filled it is 4.
int32_t AnnotationTables::FirstFreeBookmarkSlot() const {
  const auto& list = impl_->lists[8];
  for (int32_t i = 1; i <= Ubound(list); ++i)
    if (!list[static_cast<size_t>(i)]) return i;
  return Ubound(list) + 1;
}

// Deletes the objects of the whole list that kind maps to, so a circle kind also removes the
// rectangles of its list. The note, highlight and other records stay, which lets the marks be
// drawn again from them.
void AnnotationTables::RemoveAnnotations(AnnListKind kind) {
  if (BaseList(kind) == 0) return;
  auto& list = impl_->List(kind);
  if (Ubound(list) <= 0) return;
  // Dragging is only reported here; the removal goes on.
  if (kind == AnnListKind::kNote && AnnotationDragActive)
    LexicalModule::ErrorReporter(false, "ImageControlRemoveNoteAnnotations: while dragging");
  const bool print = BaseList(kind) == 6;
  AnnotationControl* control = print ? impl_->printControl : impl_->imageControl;
  // Taken out first: a control that calls back into the lists while it
  // deletes sees them already empty.
  std::vector<AnnotationRef> objects;
  // From here on the list has upper bound 0, so the next object filed at its end gets slot 1.
  objects.swap(list);
  // Without a control there is nothing to delete from, and the references are released as the
  // local vector goes out of scope.
  if (!control) return;
  for (AnnotationRef& object : objects) {
    // Element 0 is empty, as are slots that were cleared or skipped.
    if (!object) continue;
    try {
      control->DeleteAnnotation(object);
    } catch (...) {
      // One annotation that will not go must not keep the others on the
      // page; the failure is reported and the next slot follows.
      zt::ReportCurrentException(print ? "ImagePrintControlRemoveAnnotations"
                                       : "ImageControlRemoveAnnotations");
    }
  }
}

void AnnotationTables::ImageControlRemoveAllAnnotations() {
  // One kind for each of the eight lists; the circle marks go with the kind whose list they share.
  for (AnnListKind kind : {AnnListKind::kHighlight, AnnListKind::kWord, AnnListKind::kLine,
                           AnnListKind::kSelection, AnnListKind::kNote, AnnListKind::kPrint,
                           AnnListKind::kVoiceNote, AnnListKind::kBookmark})
    RemoveAnnotations(kind);
}

void AnnotationTables::ImageControlRemoveTempAnnotations(
    const std::function<void()>& removeImageSelection) {
  // A callback that is passed takes over the removal of the selection entirely: the selection list
  // is then not touched here, so the callback has to clear it.
  if (removeImageSelection)
    zt::Guard("ImageControlRemoveTempAnnotations", removeImageSelection);
  else
    RemoveAnnotations(AnnListKind::kSelection);
  // The word list holds the zone labels too, so they go along with the word marks.
  RemoveAnnotations(AnnListKind::kWord);
  RemoveAnnotations(AnnListKind::kLine);
}

}  // namespace app

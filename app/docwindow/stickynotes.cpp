// Zandrel Tessaly - GPL-3.0-or-later
// The window's sticky and text notes on the page image (ChildDocNotes),
// and a note's box as a text being typed into.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/childdocnotes.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/notebox.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/reading/text/positions.h"
#include "app/textedit/speaktyping.h"
#include "controls/pageimage/annotations/annotationfont.h"
#include "controls/pageimage/annotations/textannotation.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/gdi/clipboard.h"

using namespace docwindow;

namespace {

namespace nt = app::notetype;
using app::AnnotationRef;
using app::PackedHeightWidth;
using app::PackedTopLeft;

// A colour number, not an RGB value: each use passes it through ColorNumberToRGB first.
constexpr uint32_t kEmptyTextNoteColour = 22;  // orange: an empty text note stays visible

// Blank means that no byte is above 32, so an empty text and one of spaces, tabs and line ends
// both count. The bytes are read as unsigned because a UTF-8 byte such as 0xC3 would be negative
// as a signed char and pass for a blank. A no-break space (0xC2 0xA0) therefore counts as text.
bool BlankText(const std::string& text) {
  for (unsigned char c : text)
    if (c > 32) return false;
  return true;
}

// A negative HRESULT is a failure and becomes an exception naming the member, so the remaining
// steps of the caller's block are skipped. Success codes above zero pass.
void Check(Docuvant::HRESULT hr, const char* what) {
  if (hr < 0) throw zt::Error(5, std::string("annotation member failed: ") + what);
}

void SetBool(const AnnotationRef& a, const char* name, bool value) {
  Check(a->SetProperty(name, Docuvant::AnnotationValue(value)), name);
}

// The property may come back as a bool or as a 32-bit integer, and both are understood. A refused
// read or a value of another type gives false, so a caller can't tell these from a property that
// is off.
bool GetBool(const AnnotationRef& a, const char* name) {
  Docuvant::AnnotationValue v;
  if (a->GetProperty(name, v) < 0) return false;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const int32_t* i = std::get_if<int32_t>(&v)) return *i != 0;
  return false;
}

// A failed read and a value that isn't a string both look like an empty selection, which callers
// take to mean that nothing is selected.
std::string SelText(const AnnotationRef& a) {
  Docuvant::AnnotationValue v;
  if (a->GetProperty("SelText", v) < 0) return {};
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

std::string TextOf(const AnnotationRef& a) {
  std::string text;
  if (a) a->get_Text(text);
  return text;
}

// The edges of a note in image coordinates; width is right minus left and height is bottom minus
// top.
struct Rect4 {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
Rect4 PlaceOf(const AnnotationRef& a) {
  Rect4 r;
  a->GetImagePosition(r.left, r.top, r.right, r.bottom);
  return r;
}

// An error reading the clipboard counts as no text.
bool ClipboardHoldsText() {
  return zt::GuardValue("frmChildDoc::CheckStickyOrTextNoteEditOptions", false,
                        [] { return !zt::gdi::ClipboardText().empty(); });
}

}  // namespace

// The note font and colour setters of the imaging layer.
void SetNoteAnnFont(const AnnotationRef& a, const std::string& name, int32_t size, bool bold,
                    bool italic) {
  // Starts from the font the note has now, so what the description holds beyond name, size, weight
  // and italic is kept. A note without a font gets a new one built from the default description.
  Docuvant::FontPtr font;
  Docuvant::CAnnotationFont::Description d;
  if (a->get_Font(font) >= 0 && font) d = font->Get();
  d.name = name;
  // The font object counts in ten-thousandths: size 12 is stored as 120000. Widening to 64 bits
  // before the multiplication keeps a large size from overflowing.
  d.size = int64_t{size} * 10000;
  d.weight = bold ? 700 : 400;
  d.italic = italic;
  if (font) {
    font->Set(d);
    Check(a->put_Font(font), "Font");
  } else {
    Check(a->put_Font(Docuvant::CAnnotationFont::Make(d)), "Font");
  }
}

// Both arguments are colour numbers. A negative backColour leaves the background as it is; text
// notes pass -1, so the colour that marks an empty one survives a change of font or text colour.
void SetNoteAnnColours(const AnnotationRef& a, int32_t foreColour, int32_t backColour) {
  Check(a->put_ForeColor(ColorNumberToRGB(foreColour)), "ForeColor");
  if (backColour >= 0) Check(a->put_BackColor(ColorNumberToRGB(backColour)), "BackColor");
}

// Can be null, so the methods here test it before they touch the tables or the selected note.
app::ChildDocData* ChildDocNotes::Data() const { return w_.Data(); }
WindowState& ChildDocNotes::S() const { return n_.State(); }

// ---- kinds -------------------------------------------------------------------------

bool ChildDocNotes::IsStickyOrTextNote(int32_t n) const {
  return IsStickyNoteAnnotation(n) || IsTextNoteAnnotation(n);
}

// Notes count from 1 and slot 0 is never a note. Sticky is decided by exclusion: a type that is
// not footnote, text or invisible counts, so a newly added type would be treated as sticky here
// until it is excluded too.
bool ChildDocNotes::IsStickyNoteAnnotation(int32_t n) const {
  if (n <= 0 || !Data() || n > Data()->Tables().GetNumNotes()) return false;
  const int16_t t = Data()->Tables().GetNoteType(n);
  return t != nt::kFootnote && t != nt::kText && t != nt::kInvisible;
}

// Unlike the sticky test this one asks for exactly one type. The range is checked before the type
// is read, so 0, a negative number or one past the last note gives false.
bool ChildDocNotes::IsTextNoteAnnotation(int32_t n) const {
  return n > 0 && Data() && n <= Data()->Tables().GetNumNotes() && Data()->Tables().GetNoteType(n) == nt::kText;
}

bool ChildDocNotes::IsInvisibleNote(int32_t n) const {
  return n > 0 && Data() && n <= Data()->Tables().GetNumNotes() &&
         Data()->Tables().GetNoteType(n) == nt::kInvisible;
}

// The same question as IsInvisibleNote, put to the temporary note table, which has its own count;
// a number valid in one table need not be valid in the other.
bool ChildDocNotes::IsInvisibleNoteTemp(int32_t n) const {
  return n > 0 && Data() && n <= Data()->Tables().GetNumNotesTemp() &&
         Data()->Tables().GetNoteTypeTemp(n) == app::notetype::kInvisible;
}

bool ChildDocNotes::StickyOrTextNoteIsSelected() const { return Data() && Data()->Fields.objSelectedNote != nullptr; }

// Gives 0 both when no note is selected and when the selected note has only a caret.
int32_t ChildDocNotes::SelectedNoteSelLength() const {
  if (!StickyOrTextNoteIsSelected()) return 0;
  return static_cast<int32_t>(zt::text::Length(SelText(Data()->Fields.objSelectedNote)));
}

// Finds the note by comparing references from slot 1 up, and the slot is the note's number. The
// answer is -1, never 0, for a null note, a window without data or an annotation not in the list.
int16_t ChildDocNotes::GetNoteIndexNumber(const AnnotationRef& a) const {
  if (!a || !Data()) return -1;
  const auto& list = Data()->Tables().AnnList(app::AnnListKind::kNote);
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i] == a) return static_cast<int16_t>(i);
  return -1;
}

// Keeps the box on the page and the table in step. A note with no annotation, or a number past the
// end of the annotation list, still has its text stored in the table.
void ChildDocNotes::SetNoteAnnotationText(int32_t nIndex, const std::string& text) {
  zt::Guard("SetNoteAnnotationText", [&] {
    if (!Data()) return;
    app::AnnotationTables& t = Data()->Tables();
    if (nIndex < static_cast<int32_t>(t.AnnList(app::AnnListKind::kNote).size())) {
      if (const AnnotationRef a = t.GetNoteObject(nIndex)) a->put_Text(text);
    }
    t.SetNoteText(nIndex, text);
  });
}

// ---- creation ------------------------------------------------------------------------

AnnotationRef ChildDocNotes::CreateStickyOrText(int16_t noteType, int32_t nNote, int32_t nLeft, int32_t& nTop,
                                              const std::string& text, bool bBottomY) {
  // Stays null when the window has no data, the type is wrong or a step fails, so the caller must
  // test the result. nTop may come back changed, because placing the note can move it.
  AnnotationRef made;
  zt::Guard("CreateStickyOrText", [&] {
    if (!Data()) return;
    int16_t objType = 10;
    int32_t width = n_.NoteDefaults().StickyInitialWidth();
    if (noteType == nt::kText) {
      objType = 9;
      width = n_.NoteDefaults().TextInitialWidth();
    } else if (noteType != nt::kSticky) {
      zt::Report(false, "CreateStickyOrText: wrong type");
      return;
    }
    app::AnnotationTables& t = Data()->Tables();
    // The type must be stored before the annotation is made: ImageControlAddStickyOrTextNote asks
    // the table whether the note is invisible, and an old type left in the row could stop it from
    // building anything.
    t.SetNoteType(nNote, noteType);
    // The initial width is halved on a 150 DPI colour page. Under the default rounding mode
    // nearbyint takes halves to the even number: 75 gives 38, and 65 gives 32.
    if (w_.Page().Displaying150DPIColor()) width = static_cast<int32_t>(std::nearbyint(width / 2.0));
    t.SetNotePosition(nNote, -1);
    t.SetNoteText(nNote, text);
    ImageControlAddStickyOrTextNote(nTop, nLeft, width, nNote, text, objType, bBottomY);
    // Packed only after the call above, which may have changed both values to keep the note on the
    // page; packing earlier would store a place where the note is not.
    t.SetNoteTopLeft(nNote, PackedTopLeft::Pack(nTop, nLeft));
    w_.MarkVeryDirty();
    made = t.GetNoteObject(nNote);
  });
  return made;
}

void ChildDocNotes::GetScaledPreferredSize(const AnnotationRef& a, int32_t& width, int32_t& height,
                                         int32_t& unscaledHeight) const {
  int32_t w = 0, h = 0;
  if (a) a->GetPreferredImageSize(w, h);
  // 32 stands for full size, and a setting of zero or less counts as 32. With a setting of 24, a
  // preferred width of 100 becomes 75, and 50 becomes 37 because the division drops the fraction.
  // The height before scaling is handed back too, for notes placed by their bottom edge.
  const int32_t scale = app::Settings.EmptyNoteSize > 0 ? app::Settings.EmptyNoteSize : 32;
  unscaledHeight = h;
  width = w * scale / 32;
  height = h * scale / 32;
}

// On a page 1000 wide, a note 300 wide asked for at 900 is moved to 700. A note wider than the
// page starts at 0; the inner max keeps the upper bound from falling below the lower one, which
// std::clamp requires. If the page width isn't known, left is returned unchanged.
int32_t ChildDocNotes::NoteLeftInsidePage(int32_t left, int32_t width) const {
  const int32_t page = w_.Page().ImageWidth();
  if (page <= 0) return left;
  return std::clamp(left, 0, std::max(0, page - width));
}

void ChildDocNotes::ImageControlAddStickyOrTextNote(int32_t& rTop, int32_t& rLeft, int32_t width,
                                                  int32_t subscript, const std::string& dispStr,
                                                  int16_t objType, bool bBottomY) {
  zt::Guard("ImageControlAddStickyOrTextNote", [&] {
    // A positive width fixes the note's width, while zero or a negative one lets the box size
    // itself. The final place goes back to the caller through rTop and rLeft.
    if (!Data()) return;
    if (!w_.ShowNoteAnns) {
      zt::Report(false, "ImageControlAddStickyOrTextNote: Annotations disabled");
      return;
    }
    app::AnnotationTables& t = Data()->Tables();
    // The array must reach as far as this slot before the annotation is put into it below.
    t.RedimAnnObjectArray(app::AnnListKind::kNote, subscript);
    // A note count that lags behind is reported and then raised, since IsInvisibleNote and the
    // other kind tests answer false for a number above the count.
    if (t.GetNumNotes() < subscript) {
      zt::Report(false, "ImageControlAddStickyOrTextNote: not yet allocated");
      t.SetNumNotes(subscript);
    }
    // An invisible note keeps its row in the table but has no annotation, so its slot is
    // explicitly emptied.
    if (IsInvisibleNote(subscript)) {
      t.SetNoteObject(subscript, nullptr);
      return;
    }
    AnnotationRef a;
    Check(w_.ImageControl().CreateTextAnnotation(true, false, a), "CreateTextAnnotation");
    if (!a) throw zt::Error(5, "no text annotation");
    SetBool(a, "EnableCutCopyPaste", false);
    t.SetAnnListSlot(app::AnnListKind::kNote, subscript, a);
    const app::DocumentNoteOptions& o = Data()->NoteOptions();
    if (objType == 9) {
      // An empty text note gets an opaque coloured background, and a border if highlights have
      // boxes, since without text there would be nothing to see or click. With text it needs
      // neither.
      if (BlankText(dispStr)) {
        SetBool(a, "Transparent", false);
        SetBool(a, "Border", app::Settings.BoxesAroundImageHighlights);
        Check(a->put_BackColor(ColorNumberToRGB(kEmptyTextNoteColour)), "BackColor");
      } else {
        SetBool(a, "Border", false);
      }
      SetNoteAnnColours(a, o.GetDocTextAnnForeColor(), -1);
      SetNoteAnnFont(a, o.GetDocTextAnnFontName(), o.GetDocTextAnnFontSize(), o.GetDocTextAnnFontBold(),
                     o.GetDocTextAnnFontItalic());
    } else {
      SetBool(a, "Border", true);
      SetBool(a, "Transparent", false);
      SetNoteAnnColours(a, o.GetDocStickyAnnForeColor(), o.GetDocStickyAnnBackColor());
      SetNoteAnnFont(a, o.GetDocStickyAnnFontName(), o.GetDocStickyAnnFontSize(), o.GetDocStickyAnnFontBold(),
                     o.GetDocStickyAnnFontItalic());
    }
    t.SetNoteHeightWidth(subscript, width & 32767);
    // Measured while the box is still empty, as the text goes in at the end. A fixed width then
    // replaces the measured width, but the height is still the measured one.
    int32_t w = 0, h = 0, unscaled = 0;
    GetScaledPreferredSize(a, w, h, unscaled);
    if (width > 0) w = width;
    // A box of size 0 would vanish and could not be clicked again.
    w = std::max(w, 8);
    h = std::max(h, 8);
    // Here rTop came in as the bottom edge. With an unscaled height of 32, a bottom at 500 gives a
    // top of 468; the test after it stops a note near the page's upper edge from starting above
    // it.
    if (bBottomY) rTop -= unscaled;
    if (rTop < 0) rTop = 0;
    // A note that ran off the page's edge would show only its start.
    rLeft = NoteLeftInsidePage(rLeft, w);
    ImageControlSetSizing(a, width);
    Check(a->Move(rLeft, rTop, rLeft + w, rTop + h), "Move");
    Check(a->put_Text(dispStr), "Text");
    Check(a->Show(1), "Show");
  });
}

// The sign of width chooses the mode. A positive width turns automatic sizing off and lets the box
// grow downwards and be resized by hand; zero or a negative width turns automatic sizing on and
// hand resizing off. The amount itself is not used here.
void ChildDocNotes::ImageControlSetSizing(const AnnotationRef& a, int32_t width) {
  zt::Guard("ImageControlSetSizing", [&] {
    if (!a) return;
    if (width > 0) {
      Check(a->put_AutoSize(false), "AutoSize");
      SetBool(a, "Bottomless", true);
      SetBool(a, "Resizable", true);
    } else {
      Check(a->put_AutoSize(true), "AutoSize");
      SetBool(a, "Resizable", false);
    }
  });
}

// ---- upkeep ---------------------------------------------------------------------------

void ChildDocNotes::UpdateStickyOrTextNoteInfo(const AnnotationRef& a, int32_t nIndex) {
  // Compares the annotation with the note's row and stores what differs. Callers that don't know
  // the number pass zero or less and have it looked up; footnotes, invisible notes and unlisted
  // annotations are left alone.
  zt::Guard("ChildDoc::UpdateStickyOrTextNoteInfo", [&] {
    if (!a || !Data()) return;
    if (nIndex <= 0) nIndex = GetNoteIndexNumber(a);
    app::AnnotationTables& t = Data()->Tables();
    if (nIndex < 1 || nIndex > t.GetNumNotes() || !IsStickyOrTextNote(nIndex)) return;
    const Rect4 r = PlaceOf(a);
    // Collects what changed: 1 for size, 2 for place, 4 for text, so a note both moved and retyped
    // gives 6. Only zero or not zero matters at the end.
    int sum = 0;
    const int32_t old = t.GetNoteHeightWidth(nIndex);
    const int32_t height = r.bottom - r.top;
    // The sign of the stored width carries the sizing mode. A box 120 wide is stored as -120 if
    // the old width was automatic or no size had been stored yet, and as 120 if it was fixed.
    // Dropping the sign would turn an automatic note into a fixed one at its first update.
    const int32_t width = PackedHeightWidth::IsAutoWidth(old) || old == PackedHeightWidth::kNoSize
                              ? -(r.right - r.left)
                              : r.right - r.left;
    const int32_t hw = PackedHeightWidth::Pack(height, width);
    if (hw != old) {
      t.SetNoteHeightWidth(nIndex, hw);
      // A first measurement, where the old height was 0 or no size was stored, is written to the
      // table but doesn't count as a change, so merely showing a new note doesn't mark the
      // document dirty.
      if (PackedHeightWidth::Height(old) != 0 && old != PackedHeightWidth::kNoSize) sum += 1;
    }
    const int32_t tl = PackedTopLeft::Pack(r.top, r.left);
    if (tl != t.GetNoteTopLeft(nIndex)) {
      t.SetNoteTopLeft(nIndex, tl);
      sum += 2;
    }
    const std::string text = TextOf(a);
    if (text != t.GetNoteText(nIndex)) {
      t.SetNoteText(nIndex, text);
      sum += 4;
      if (t.GetNoteType(nIndex) == nt::kText) {
        // A blank note that is still selected is being typed into and stays transparent and
        // without a border; the coloured look is only for a blank note that isn't selected.
        if (BlankText(text) && a != Data()->Fields.objSelectedNote) {
          SetBool(a, "Transparent", false);
          Check(a->put_BackColor(ColorNumberToRGB(kEmptyTextNoteColour)), "BackColor");
          SetBool(a, "Border", app::Settings.BoxesAroundImageHighlights);
        } else {
          SetBool(a, "Border", false);
          SetBool(a, "Transparent", true);
        }
      }
    }
    // Nothing differs, so the page caches stay valid and the document isn't marked dirty. This
    // makes it cheap to call for every note.
    if (sum == 0) return;
    FlushStickyOrTextNote(nIndex);
    n_.Ocr().InvalidatePageCaches();
    w_.MarkDirty();
    Data()->CacheHSN(false);
    n_.Highlights().RefreshImageHighlights(w_.DocTag());
  });
}

void ChildDocNotes::UpdateAllStickies() {
  zt::Guard("ChildDoc::UpdateAllStickies", [&] {
    // While the window is unloading the notes are left as they are.
    if (!Data() || w_.IsUnloading()) return;
    app::AnnotationTables& t = Data()->Tables();
    // A copy of the list, not a reference: each update below runs flushing, cache and highlight
    // code, and the loop must not depend on the list staying unchanged meanwhile.
    const auto list = t.AnnList(app::AnnListKind::kNote);
    for (std::size_t i = 1; i < list.size(); ++i) {
      const int32_t n = static_cast<int32_t>(i);
      // Invisible notes get past this test, but UpdateStickyOrTextNoteInfo turns them away by its
      // own check of the kind.
      if (list[i] && n <= t.GetNumNotes() && t.GetNoteType(n) != nt::kFootnote) UpdateStickyOrTextNoteInfo(list[i], n);
    }
  });
}

// Copies only the texts into the table, with no flush, no cache change and no dirty mark.
// DeleteSelectedStickyOrTextNote relies on it before it takes the annotations down.
void ChildDocNotes::StoreStickyOrTextNoteStrings() {
  zt::Guard("ChildDoc::StoreStickyOrTextNoteStrings", [&] {
    if (!Data()) return;
    app::AnnotationTables& t = Data()->Tables();
    const auto& list = t.AnnList(app::AnnListKind::kNote);
    for (std::size_t i = 1; i < list.size(); ++i) {
      const int32_t n = static_cast<int32_t>(i);
      if (!list[i] || n > t.GetNumNotes()) continue;
      const int16_t type = t.GetNoteType(n);
      if (type == nt::kText || type == nt::kSticky) t.SetNoteText(n, TextOf(list[i]));
    }
  });
}

// height and width are written only when the answer is true; a note without an annotation leaves
// them untouched. The size is the one on the page now, not the one stored in the table.
bool ChildDocNotes::GetNoteAnnHeightWidth(int32_t noteIndex, int16_t& height, int16_t& width) const {
  return zt::GuardValue("ChildDoc::GetNoteAnnHeightWidth", false, [&] {
    if (!Data()) return false;
    const AnnotationRef a = Data()->Tables().GetNoteObject(noteIndex);
    if (!a) return false;
    const Rect4 r = PlaceOf(a);
    height = static_cast<int16_t>(r.bottom - r.top);
    width = static_cast<int16_t>(r.right - r.left);
    return true;
  });
}

// Acts only while the count kept by NoteGotFocus and NoteLostFocus says that a note is open.
void ChildDocNotes::ForceCloseStickyOrTextNoteEdit() {
  if (nOpenTextOrStickyNotes > 0) w_.ImageControl().put_CursorPos(-1);
}

void ChildDocNotes::FlushStickyOrTextNote(int32_t nIndex) {
  // Writes the selected note's text, in its font, to the page of note nIndex, using text box 3 and
  // a temporary RTF file as the way there. It does nothing when no note is selected or the note
  // has no page.
  zt::Guard("frmChildDoc::FlushStickyOrTextNote()", [&] {
    if (!Data() || !Data()->Fields.objSelectedNote) return;
    const int32_t id = Data()->Tables().GetNoteIdent(nIndex);
    auto page = fileModule::GetPageForNote(n_.Documents(), w_.DocTag(), id, false);
    if (!page) return;
    const std::string temp = fileModule::GetUniqueTmpFileName(n_.Documents());
    Data()->CacheHSN(false);
    ATX45Lib::TextDocument& box = w_.Text().Box(3);
    const AnnotationRef& a = Data()->Fields.objSelectedNote;
    box.SetText("");
    Docuvant::FontPtr font;
    if (a->get_Font(font) >= 0 && font) {
      const auto& d = font->Get();
      box.SetFontName(d.name);
      // The fraction is dropped, so 97500 becomes 9. A weight of 600 or more counts as bold;
      // SetNoteAnnFont itself writes only 700 or 400.
      box.SetFontSize(static_cast<int32_t>(d.size / 10000));
      box.SetFontBold(d.weight >= 600 ? 1 : 0);
      box.SetFontItalic(d.italic ? 1 : 0);
    }
    box.SetText(TextOf(a));
    box.SetDataType(ATX45Lib::kDataRtf);
    box.SetFileName(temp);
    box.SetFileSave(1);
    // The page takes the file over only if FileSave reads back 0. The temporary file is deleted in
    // either case, and the box is emptied so that the note's text doesn't stay in it.
    if (box.FileSave() == 0) page->CopyRTFTextToPage(temp, true);
    fileModule::SafeKill(temp);
    box.SetText("");
  });
}

void ChildDocNotes::CheckNoteEditingEnabled() {
  if (!Data() || !w_.IsDisplayingPicture()) return;
  const bool editable = w_.IsEditable();
  // Copying is refused only by a model that says it is protected; with no model it is allowed.
  // Dragging text out depends on this alone, so it can be on in a document that can't be edited.
  const bool copyAllowed = !(w_.Model() && w_.Model()->CopyProtected);
  const struct {
    const char* name;
    bool value;
  } switches[] = {{"Draggable", editable},
                  {"NoEdit", !editable},
                  {"Resizable", editable},
                  {"AcceptDrops", editable && app::Settings.EnableDragDrop},
                  {"EnableTextDrags", copyAllowed}};
  const std::vector<app::AnnotationRef>& notes = Data()->Tables().AnnList(app::AnnListKind::kNote);
  for (std::size_t slot = 1; slot < notes.size(); ++slot) {
    const app::AnnotationRef& a = notes[slot];
    if (!a || !IsStickyOrTextNote(static_cast<int32_t>(slot))) continue;
    // Each note has its own guard, so one that refuses a switch loses only its own remaining
    // switches and the loop goes on to the next note.
    zt::Guard("frmChildDoc::EnableNoteDragging()", [&] {
      for (const auto& s : switches)
        if (a->SetProperty(s.name, Docuvant::AnnotationValue(s.value)) < 0)
          throw zt::Error(5, std::string("The note refused ") + s.name);
    });
  }
}

// ---- deletion and conversions -----------------------------------------------------------

void ChildDocNotes::DeleteSelectedStickyOrTextNote() {
  zt::Guard("DeleteSelectedStickyOrTextNote", [&] {
    if (!Data() || !Data()->Fields.objSelectedNote) return;
    // The question takes the keyboard from the note, and the note's losing
    // it clears the selection: the note chosen is the one selected now.
    const AnnotationRef selected = Data()->Fields.objSelectedNote;
    // Any answer other than 6 ends the deletion before anything in the tables or pages has
    // changed. The setting skips the question altogether.
    if (!app::Settings.DeleteNoteWarningDisabled) {
      std::string prompt = "Press Enter to delete the selected note";
      if (n_.Documents().Dialogs().ZNDLBox(
              "Do you want to permanently delete the selected note?", &prompt, 4, 32) != 6)
        return;
    }
    const int16_t tag = w_.DocTag();
    n_.PageView().ImageViewChanged(tag);
    n_.PageView().CollapseImageSelection(tag);
    n_.ReadingAloud().ClearReadingSelections();
    // All note annotations are removed below, not just the selected one, so the texts typed into
    // the others must be in the table first or they would be lost.
    StoreStickyOrTextNoteStrings();
    app::AnnotationTables& t = Data()->Tables();
    // Stays -1 if no row holds the selected annotation, and then no page is deleted. The identity
    // is read before the row's own is overwritten with -1.
    int32_t id = -1;
    for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
      if (t.GetNoteObject(i) != selected) continue;
      id = t.GetNoteIdent(i);
      t.SetNoteIdent(i, -1);
      break;
    }
    n_.Ocr().InvalidatePageCaches();
    // Cleared before the annotations are removed, so that code run by the removal doesn't find a
    // selected note that is going away.
    Data()->Fields.objSelectedNote = nullptr;
    t.ImageControlRemoveNoteAnnotations();
    if (id > 0) fileModule::DeleteNotePage(n_.Documents(), tag, id);
    Data()->CacheHSN(false);
    Data()->UncacheHSN(false);
    w_.MarkExtraDirty();
    // Runs after the page is gone and the note data has been refreshed, so the notes are annotated
    // from tables that no longer include the deleted one.
    n_.Notes().AnnotateNotes(tag);
    n_.Ocr().InvalidatePageCaches();
    n_.Modes().UpdateNoteTools(tag);
  });
  // Also reached when the question was declined or a step failed, so no note is selected after
  // this call. The data is tested again because it may be missing.
  if (Data()) Data()->Fields.objSelectedNote = nullptr;
}

void ChildDocNotes::UpdateStickyOrTextNoteFontAndColor() {
  zt::Guard("UpdateStickyOrTextNoteFontAndColor", [&] {
    if (!Data()) return;
    const app::DocumentNoteOptions& o = Data()->NoteOptions();
    const auto& list = Data()->Tables().AnnList(app::AnnListKind::kNote);
    for (std::size_t i = 1; i < list.size(); ++i) {
      const AnnotationRef& a = list[i];
      const int32_t n = static_cast<int32_t>(i);
      if (!a) continue;
      // The kind comes from the table, not from the annotation's look, so a changed type must be
      // stored before this runs. Footnotes and invisible notes match neither branch.
      if (IsStickyNoteAnnotation(n)) {
        SetNoteAnnFont(a, o.GetDocStickyAnnFontName(), o.GetDocStickyAnnFontSize(), o.GetDocStickyAnnFontBold(),
                       o.GetDocStickyAnnFontItalic());
        SetNoteAnnColours(a, o.GetDocStickyAnnForeColor(), o.GetDocStickyAnnBackColor());
      } else if (IsTextNoteAnnotation(n)) {
        SetNoteAnnFont(a, o.GetDocTextAnnFontName(), o.GetDocTextAnnFontSize(), o.GetDocTextAnnFontBold(),
                       o.GetDocTextAnnFontItalic());
        SetNoteAnnColours(a, o.GetDocTextAnnForeColor(), -1);
      }
    }
  });
}

void ChildDocNotes::MakeSelectedNoteSticky() { MakeSelectedNoteKind(true); }
void ChildDocNotes::MakeSelectedNoteText() { MakeSelectedNoteKind(false); }

void ChildDocNotes::MakeSelectedNoteKind(bool sticky) {
  zt::Guard(sticky ? "MakeSelectedNoteSticky" : "MakeSelectedNoteText", [&] {
    if (!Data()) return;
    // The note whose context menu was opened, kept by NoteContextMenu, goes before the selected
    // one.
    const AnnotationRef a = Data()->Fields.objPropsAnn ? Data()->Fields.objPropsAnn : Data()->Fields.objSelectedNote;
    if (!a) return;
    const int16_t n = GetNoteIndexNumber(a);
    // Text notes are transparent and stickies are not, so the look is the wrong one exactly when
    // Transparent equals sticky. Asked for a sticky, a transparent note gets the sticky type, an
    // opaque background and a border; one that is already opaque is left as it is.
    if (GetBool(a, "Transparent") == sticky) {
      if (n > 0) Data()->Tables().SetNoteType(n, sticky ? nt::kSticky : nt::kText);
      SetBool(a, "Transparent", !sticky);
      SetBool(a, "Border", sticky);
    }
    Data()->CacheHSN(false);
    w_.MarkDirty();
    // The other kind's reading order places the note.
    n_.Ocr().InvalidatePageCaches();
    // Must follow the change of type, which decides whether a note takes the sticky or the text
    // font and colours. It goes over all the notes, not just this one.
    UpdateStickyOrTextNoteFontAndColor();
  });
}

void ChildDocNotes::MakeSelectedNoteManualOrAutoWidth(bool manual) {
  zt::Guard("MakeSelectedNoteManualOrAutoWidth", [&] {
    if (!Data()) return;
    const AnnotationRef a = Data()->Fields.objPropsAnn ? Data()->Fields.objPropsAnn : Data()->Fields.objSelectedNote;
    // A null annotation gives -1 here and ends the call, so no separate test is needed.
    const int16_t n = GetNoteIndexNumber(a);
    if (n <= 0) return;
    app::AnnotationTables& t = Data()->Tables();
    // The sign is removed first, so repeating a choice doesn't flip it: a stored -120 becomes 120
    // for manual width, and 120 or -120 both become -120 for automatic.
    int32_t w = std::abs(t.GetNoteWidth(n));
    const int32_t h = t.GetNoteHeight(n);
    if (!manual) w = -w;
    t.SetNoteHeightWidth(n, PackedHeightWidth::Pack(h, w));
    ImageControlSetSizing(a, w);
    Data()->CacheHSN(false);
    w_.MarkDirty();
  });
}

// ---- a note's box as a text being typed into -------------------------------------------

namespace docwindow {

// Each no-break space becomes an ordinary one. That shortens the text by a byte but not by a
// character, so selection positions counted in characters still fit.
std::string NoteBoxText(const AnnotationRef& note) {
  return zt::text::ReplaceAll(TextOf(note), "\xC2\xA0", " ");
}

// A null note, a refused read or a value that isn't a pair gives 0 and 0, the same answer as a
// caret at the start of the text.
void NoteBoxSelection(const AnnotationRef& note, int32_t& start, int32_t& end) {
  start = end = 0;
  Docuvant::AnnotationValue v;
  if (!note || note->GetProperty("Sel", v) < 0) return;
  const auto* sel = std::get_if<std::vector<int32_t>>(&v);
  if (sel && sel->size() == 2) start = (*sel)[0], end = (*sel)[1];
}

void SetNoteBoxSelection(const AnnotationRef& note, int32_t start, int32_t end) {
  if (note) note->SetProperty("Sel", Docuvant::AnnotationValue(std::vector<int32_t>{start, end}));
}

void ReplaceNoteBoxSelection(const AnnotationRef& note, const std::string& text) {
  if (note) note->SetProperty("SelText", Docuvant::AnnotationValue(text));
}

// Follows the chain from the annotation to its page control and that control's window. If any link
// is missing the answer is false and x and y keep their values. A view implies a text annotation,
// so text can be used after the test.
bool NoteBoxCaretOnScreen(const AnnotationRef& note, int32_t& x, int32_t& y) {
  const auto* text = dynamic_cast<const Docuvant::CTextAnnotation*>(note.get());
  Docuvant::CDocuvantCtrl* page = text ? text->Owner() : nullptr;
  zt::forms::HostedControl* view = page ? page->Window() : nullptr;
  if (!view || !text->Services()) return false;
  const zt::gdi::Rect caret = text->Services()->CaretRect();
  const zt::gdi::Point p = view->ClientToScreen({caret.left, caret.top});
  x = p.x;
  y = p.y;
  return true;
}

// 0 means that there is no note or no font. The fraction is kept: 97500 gives 9.75.
double NoteBoxFontSize(const AnnotationRef& note) {
  Docuvant::FontPtr font;
  if (!note || note->get_Font(font) < 0 || !font) return 0;
  return static_cast<double>(font->Get().size) / 10000.0;
}

}  // namespace docwindow

// ---- events of the note annotations ------------------------------------------------------

bool ChildDocNotes::NoteEditorActive() const {
  return n_.Ocr().ZoneEditorDocTag() != 0 || n_.Ocr().HFEditorDocTag() != 0;
}

void ChildDocNotes::NoteGotFocus(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive()) return;
  // The note is still counted as open, because NoteLostFocus counts down in this state too.
  if (NoteEditorActive()) {
    ++nOpenTextOrStickyNotes;
    return;
  }
  zt::Guard("ImageControl_AnnotationEvent", [&] {
    if (focusAnn_) zt::Report(false, "ImageControl: GotFocus before LostFocus");
    // Kept apart from the selected note so that NoteLostFocus can check that the note losing the
    // keyboard is the one that got it.
    focusAnn_ = a;
    const int16_t tag = w_.DocTag();
    n_.ReadingAloud().StopReadingOnUserAction();
    if (n_.Highlights().HighlighterActive()) {
      n_.Highlights().CancelHighlighter(tag);
      w_.Page().SetWindowPointer(0);
    }
    w_.Page().ImageControlActivated();
    n_.PageView().CollapseImageSelection(tag);
    w_.Text().RemoveImageSelection();
    S().noteHasFocus = true;
    const int16_t n = GetNoteIndexNumber(a);
    zt::Report(n >= 0, "Annotation Event, GotFocus, no Index");
    zt::Report(IsStickyOrTextNote(n), "Annotation Event, GotFocus, not Sticky or Text");
    // An empty text note loses its coloured background while it is being typed into; NoteLostFocus
    // puts it back if the note is still empty.
    if (IsTextNoteAnnotation(n)) SetBool(a, "Transparent", true);
    if (n_.Prediction().WordPredictionOn())
      n_.Prediction().WPNoteCaretMoved(n_.NoteBoxes().NoteBoxOf(a));
    Data()->Fields.objSelectedNote = a;
    app::Modes& modes = n_.Modes();
    modes.UpdateNoteTools(tag);
    // Starts from what the document allows; NoteSelChange then narrows both tools to whether
    // something is selected in the note.
    modes.EnableTool(app::CommandId::mnuCopy, modes.DocCopyAllowed(tag));
    modes.EnableTool(app::CommandId::mnuCut, modes.DocCopyAllowed(tag) && w_.IsEditable());
    ++nOpenTextOrStickyNotes;
  });
}

void ChildDocNotes::NoteLostFocus(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive()) return;
  // The count never goes below zero: a loss of focus without a matching gain is reported instead.
  auto countDown = [&](const char* text) {
    if (nOpenTextOrStickyNotes > 0)
      --nOpenTextOrStickyNotes;
    else
      zt::Report(false, text);
  };
  if (NoteEditorActive()) {
    countDown("ImageControl LostFocus: A");
  } else {
    zt::Guard("ImageControl_AnnotationEvent", [&] {
      zt::Report(a != nullptr, "Annotation Event, Lost Focus, Null ann");
      zt::Report(focusAnn_ != nullptr, "Annotation Event, Lost Focus, Null objFocusAnn");
      zt::Report(a == focusAnn_, "Annotation Event, Lost Focus, ann Is Not objFocusAnn");
      // Held locally because the field is cleared next. If it was a different note from the one
      // losing the keyboard, that note is stored as well.
      const AnnotationRef selected = Data()->Fields.objSelectedNote;
      // The look of an emptied text note follows once it is no longer the
      // selected one.
      Data()->Fields.objSelectedNote = nullptr;
      UpdateStickyOrTextNoteInfo(a, -1);
      if (selected && selected != a) UpdateStickyOrTextNoteInfo(selected, -1);
      // The texts are already stored at this point. A closing window needs only the count put
      // right, not its tools, page selection or note colours.
      if (w_.IsUnloading()) {
        countDown("ImageControl LostFocus: B");
        return;
      }
      S().noteHasFocus = false;
      const int16_t tag = w_.DocTag();
      n_.Modes().UpdateNoteTools(tag);
      n_.PageView().CollapseImageSelection(tag);
      const int16_t n = GetNoteIndexNumber(a);
      // UpdateStickyOrTextNoteInfo restores this look only when the text has changed. A note that
      // was empty and got nothing typed would otherwise stay transparent and vanish from view.
      if (a && IsTextNoteAnnotation(n) && BlankText(TextOf(a))) {
        SetBool(a, "Transparent", false);
        SetBool(a, "Border", app::Settings.BoxesAroundImageHighlights);
        Check(a->put_BackColor(ColorNumberToRGB(kEmptyTextNoteColour)), "BackColor");
      }
      // Guarded on its own, so that a failure in carrying the selection over doesn't skip the
      // count below.
      zt::Guard("SetImageSelFromNoteSel", [&] { SetImageSelFromNoteSel(a, n); });
      countDown("ImageControl LostFocus: C");
      // Only one note has the keyboard at a time, so the count must be zero now. Anything left is
      // reported and reset, or ForceCloseStickyOrTextNoteEdit would go on acting as if a note were
      // open.
      if (nOpenTextOrStickyNotes != 0) {
        zt::Report(false, "ImageControl: LostFocus, Usage count = " + std::to_string(nOpenTextOrStickyNotes));
        nOpenTextOrStickyNotes = 0;
      }
    });
  }
  focusAnn_ = nullptr;
  Data()->Fields.objSelectedNote = nullptr;
}

// The words selected in the note are the page's selection, so that Read
// reads them.
void ChildDocNotes::SetImageSelFromNoteSel(const AnnotationRef& a, int16_t index) {
  if (!a) {
    zt::Report(false, "SetImageSelFromNoteSel: no sel");
    return;
  }
  if (index <= 0) {
    zt::Report(false, "SetImageSelFromNoteSel: no index");
    return;
  }
  const int16_t tag = w_.DocTag();
  int32_t start = 0, end = 0;
  docwindow::NoteBoxSelection(a, start, end);
  n_.PageView().WordCount(tag);  // the layer holds the note as it is now
  bool atWord = false;
  const int32_t first = n_.Ocr().Layer().VirGetFirstWordOfNote(tag, index, atWord);
  // The note has no word in the layer, so the page's selection stays as it is.
  if (first <= 0) return;
  const Reading::NoteWords words =
      Reading::NoteSelectionWords(zt::text::Decode(docwindow::NoteBoxText(a)), start, end, first);
  n_.PageView().SetImageSelection(tag, words.start, words.length);
}

void ChildDocNotes::NoteChanged(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  // Runs while the note is still selected, so a text note that has just been emptied keeps its
  // transparent look until the typing ends.
  UpdateStickyOrTextNoteInfo(a, -1);
}

// Escape ends the typing: the window takes the focus back, and because a
// windowless note shares the control's window, the note is told it lost
// the keyboard (its LostFocus stores the text).  The key goes no further.
// Any other key may choose a word of word prediction, which then takes it.
void ChildDocNotes::NoteKeyDown(const AnnotationRef& a, int32_t& keyCode, int32_t shift) {
  // Tested before the checks below, so Escape ends the typing even while an editor is active or
  // underlying text is being edited.
  if (keyCode == 27) {
    w_.TakeFocus();
    if (a) a->KillFocus();
    keyCode = 0;
    return;
  }
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  // The keys come as down, press and up. Clearing here means that a key which produces no
  // character, such as an arrow, leaves 0, and NoteKeyUp then speaks nothing.
  S().lastTypedKey = 0;
  if (n_.Prediction().WordPredictionOn() &&
      n_.Prediction().WPNoteKeyDown(keyCode, shift, n_.NoteBoxes().NoteBoxOf(a)))
    keyCode = 0;
}

void ChildDocNotes::NoteKeyPress(const AnnotationRef& a, int32_t character) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  // Backspace (8) is not remembered, so its release speaks nothing, but word prediction below is
  // still told of it.
  if (character != 8) S().lastTypedKey = character;
  if (!n_.Prediction().WordPredictionOn()) return;
  // The note has inserted the character already: dropping it changes nothing.
  int c = character;
  n_.Prediction().WPNoteKeyPressed(c, n_.NoteBoxes().NoteBoxOf(a));
}

void ChildDocNotes::NoteKeyUp(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  const int key = S().lastTypedKey;
  // Cleared as soon as it is read, so one typed character is spoken once even if another key is
  // released after it.
  S().lastTypedKey = 0;
  if (key == 0) return;
  zt::Guard("SpeakNoteTypingHook", [&] {
    int32_t start = 0, end = 0;
    docwindow::NoteBoxSelection(a, start, end);
    // The end of the selection is passed as the caret's place, in the text with its no-break
    // spaces made ordinary.
    n_.Typing().SpeakNoteTyping(w_.DocTag(), key, end, docwindow::NoteBoxText(a));
  });
}

void ChildDocNotes::NoteSelChange(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  const bool selected = a && !SelText(a).empty();
  n_.Modes().EnableTool(app::CommandId::mnuCopy, selected);
  n_.Modes().EnableTool(app::CommandId::mnuCut, selected);
  w_.Text().RemoveImageSelection();
  if (n_.Prediction().WordPredictionOn())
    n_.Prediction().WPNoteCaretMoved(n_.NoteBoxes().NoteBoxOf(a));
}

// False means only that no note is selected. A function the note refuses throws instead, and since
// there is no guard here the caller has to be ready for that.
bool ChildDocNotes::ExecuteOnSelectedNote(const std::string& function) {
  if (!Data() || !Data()->Fields.objSelectedNote) return false;
  Docuvant::AnnotationValue result;
  Check(Data()->Fields.objSelectedNote->Execute(function, Docuvant::AnnotationValue(int32_t{0}), result),
        function.c_str());
  return true;
}

void ChildDocNotes::NoteContextMenu(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  // Remembered for the menu's commands, which prefer this note to the selected one. The menu's
  // items are set before the popup is asked for, so that it opens with the right ones enabled.
  Data()->Fields.objPropsAnn = a;
  CheckStickyOrTextNoteEditOptions(a);
  n_.Notes().RequestNotePopup(w_.DocTag());
}

void ChildDocNotes::CheckStickyOrTextNoteEditOptions(const AnnotationRef& a) {
  zt::Guard("frmChildDoc::CheckStickyOrTextNoteEditOptions", [&] {
    app::Modes& modes = n_.Modes();
    // Deleting, changing the kind and changing the width depend on this alone, even while reading
    // or scanning goes on.
    const bool e = a && w_.IsEditable();
    using Cmd = app::CommandId;
    for (Cmd id : {Cmd::mnuAnnPopupDelete, Cmd::mnuAnnPopupSticky, Cmd::mnuAnnPopupText,
                   Cmd::mnuAnnPopupFixedWidth, Cmd::mnuAnnPopupAutoWidth})
      modes.EnableTool(id, e);
    if (!a) {
      for (Cmd id : {Cmd::mnuAnnPopupCut, Cmd::mnuAnnPopupCopy, Cmd::mnuAnnPopupPaste})
        modes.EnableTool(id, false);
      return;
    }
    const int16_t tag = w_.DocTag();
    const bool busy = n_.ReadingAloud().IsReading() || modes.IsScanningState();
    // In a document that can be copied but not edited, selected text gives Copy but neither Cut
    // nor Paste. While reading or scanning is under way all three are off.
    const bool c = modes.DocCopyAllowed(tag) && !busy && !SelText(a).empty();
    modes.EnableTool(app::CommandId::mnuAnnPopupCut, c && e);
    modes.EnableTool(app::CommandId::mnuAnnPopupCopy, c);
    // The clipboard is opened only when the first two conditions hold, so a note that can't be
    // edited never causes it to be read.
    modes.EnableTool(app::CommandId::mnuAnnPopupPaste, e && !busy && ClipboardHoldsText());
  });
}

void ChildDocNotes::NoteClicked(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive() || NoteEditorActive()) return;
  zt::Guard("ImageControl_AnnotationClicked", [&] {
    const int16_t n = GetNoteIndexNumber(a);
    // A click on one note stores every sticky and text note, not only the one clicked.
    if (n > 0 && IsStickyOrTextNote(n)) UpdateAllStickies();
  });
}

// A word double-clicked in a note is read as a word of the page is: the
// reading takes the page's selection, which the note's becomes as its
// editing ends.
void ChildDocNotes::NoteDoubleClicked(const AnnotationRef& a) {
  zt::Guard("ImageControl:AnnotationDoubleClicked", [&] {
    if (app::Settings.ReadDoubleClick && !SelText(a).empty()) n_.ReadingAloud().ReadOneWord();
  });
}

void ChildDocNotes::NoteDraggingStopped(const AnnotationRef& a) {
  if (!Data() || n_.Ocr().EditUnderlyingTextActive()) return;
  zt::Guard("frmChildDoc::ImageControl_DraggingStopped()", [&] {
    // Cleared before the note is looked up, so the drag is over even if the annotation turns out
    // not to be a listed note.
    Data()->Tables().AnnotationDragActive = false;
    const int16_t n = GetNoteIndexNumber(a);
    if (n > 0 && IsStickyOrTextNote(n)) UpdateStickyOrTextNoteInfo(a, n);
  });
}

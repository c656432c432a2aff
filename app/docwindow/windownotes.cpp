// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/windownotes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/frmteachernoteedit.h"
#include "app/bubblenotes/teachernotetext.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/windowstate.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/positions.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/notes/blankfinder.h"
#include "app/notes/notetable.h"
#include "app/notes/textfootnotes.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/textedit/anchortext.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textcolours.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"

namespace docwindow {
namespace {

namespace nt = app::notetype;
using app::AnnotationRef;

// Bubble notes are made by their own editor; their texts are recognised
// by it.  Until a document holds one, every footnote text is a footnote's.
bool IsBubbleText(const std::string& text) { return TeacherNotes::noteIsTeacherNote(text); }

// Asked first, so that StopReading is not called on a reader that is silent.
void StopReadingAloud(frmChildDoc& w) {
  if (w.Ports().ReadingAloud().IsReading()) w.Ports().ReadingAloud().StopReading();
}

// The start of the run that carries the tag; -1 when none does.
int32_t FindTextTag(ATX45Lib::TextDocument& box, int32_t tag, int32_t& length) {
  const Highlight::HighlightColours colours([](int16_t n) { return docwindow::ColorNumberToRGB(n); });
  Highlight::TextPositions pos(box, colours);
  int32_t found = 0;
  // The last two arguments are limits that lie outside the tags wanted, so tag - 1 and tag + 1
  // leave the one tag between them: 1005 is searched with 1004 and 1006. The search fills in the
  // run's length, and an answer of kNotFoundPosition or more becomes -1.
  const int32_t p = pos.NextTagPosInText(0, true, found, length, tag - 1, tag + 1);
  return p >= Highlight::kNotFoundPosition ? -1 : p;
}

// The note's page into the footnote pane.  A page that is missing or
// cannot be read opens the note with the text the table holds (empty
// when none), after a report; the other notes are not touched.
void ShowNotePage(frmChildDoc& w, int16_t doc, int32_t id, const std::string& tableText) {
  ATX45Lib::TextDocument& box = w.Text().TextBox2();
  box.SetText("");
  // Stays false when the guard takes an error and when the page holds no RTF text; in both cases
  // the table's text is shown instead.
  bool shown = false;
  zt::Guard("DisplayFootnotePage", [&] {
    auto page = fileModule::GetPageForNote(w.Ports().Documents(), doc, id, true);
    if (!page) throw zt::Error(5, "the page of note " + std::to_string(id) + " is missing");
    if (!page->ContainsRTFText()) return;
    const std::string path = page->CopyRTFTextFromPage();
    box.SetDataType(ATX45Lib::kDataRtf);
    box.SetFileName(path);
    box.SetFileLoad(1);
    // The file is a copy made for this load, so it is deleted once the box has read it and not
    // before.
    fileModule::SafeKill(path);
    shown = true;
  });
  if (!shown && !tableText.empty()) box.SetText(tableText);
}

// The footnotes of a text document numbered 1, 2, 3 ... in text order.
void RenumberTextFootnotes(frmChildDoc& w) {
  zt::Guard("fixFootnoteNumbersText", [&] {
    ATX45Lib::TextDocument& box = w.Text().TextBox1();
    const Highlight::HighlightColours colours([](int16_t n) { return docwindow::ColorNumberToRGB(n); });
    Highlight::TextPositions pos(box, colours);
    app::AnnotationTables* t = w.Data() ? &w.Data()->Tables() : nullptr;
    // The second callback decides which tags take a number: the id has to be in the table and its
    // text must not be a bubble note's. With a footnote, a bubble note and another footnote in the
    // text, the footnotes become 1 and 2.
    Highlight::FixFootnoteNumbersText(
        box,
        [&](int32_t from, int32_t& tag, int32_t& length) {
          return pos.NextFootnotePosInText(from, true, tag, length);
        },
        [&](int32_t id) {
          const int32_t i = t ? Highlight::GetNoteIndexFromID(*t, id) : -1;
          return i > 0 && !IsBubbleText(t->GetNoteText(i));
        });
  });
}

// Where a footnote's anchor word (an OCR word number) lies on the shown
// picture: the top-left corner of its word in the reading order, the last
// word's right edge for a position past the last word.  False when the
// page has no words.
bool AnchorWordPlace(WindowNotes::PagePorts& page, int16_t doc, const std::vector<NoteWord>& words,
                     int32_t position, int32_t& x, int32_t& y) {
  const auto n = static_cast<int32_t>(words.size());
  // The sign of a stored position is dropped before it is turned into a place in the reading
  // order, and position 0 is no anchor. Places count from 1: with 5 words, place 3 gives the left
  // edge of words[2], and place 6 gives the right edge of words[4], the last word.
  const int32_t word = position == 0 ? 0 : page.ReadingIndexOf(doc, std::abs(position));
  if (word < 1 || n == 0) return false;
  const NoteWord& pwd = words[static_cast<std::size_t>(std::min(word, n) - 1)];
  x = word > n ? pwd.right : pwd.left;
  y = pwd.top;
  return true;
}

}  // namespace

// The references have to outlive this object. The voice and text neighbours are pointers because
// either may be null: each use tests them first, and the work goes on without voice notes or with
// the windows' own pointer calls.
WindowNotes::WindowNotes(app::FrameFace& frame, app::Modes& modes, WindowState& windows,
                         app::Documents& documents, TeacherNotes::TeacherNoteWindows& bubbles,
                         PagePorts& page, SoundModule::WindowVoiceNotes* voice,
                         TextBoxModule::TextWindows* text)
    : frame_(frame),
      modes_(modes),
      windows_(windows),
      docs_(documents),
      tables_(documents),
      bubbles_(bubbles),
      page_(page),
      voice_(voice),
      text_(text) {}

// A tag of 0 or below is answered here and does not reach the port.
frmChildDoc* WindowNotes::WindowFor(int16_t doc) { return doc > 0 ? page_.DocumentWindow(doc) : nullptr; }

// Null both for a missing window and for one without data, so a caller needs a single test before
// it uses the tables.
app::AnnotationTables* WindowNotes::TablesFor(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->Data() ? &w->Data()->Tables() : nullptr;
}

// Every document window's pointer (TextBoxModule's SetMousePointer).
void WindowNotes::PointerOnAll(int16_t pointer) {
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (frmChildDoc* w = WindowFor(t)) w->Page().SetPointerOnAll(pointer);
}

void WindowNotes::SetStatus(const std::string& text) {
  // Guarded on its own, so an error in the status bar does not break off the note command that
  // wanted to show a text.
  zt::Guard("SetStatusText", [&] { frame_.SetStatusText(text); });
}

void WindowNotes::Refuse(const std::string& text) {
  docs_.Dialogs().ZNDLBox(text, nullptr, 0, 48);
}

// The notes of stored pages as printing lists and draws them.
std::vector<Printing::PrintNote> WindowNotes::PrintedNotes(int16_t doc, int32_t fromPage, int32_t toPage) {
  std::vector<Printing::PrintNote> out;
  frmChildDoc* w = WindowFor(doc);
  if (!w || !w->Model() || !w->Model()->CurrentSection) return out;
  // The range is cut to the pages there are: 0 to 99 in a section of 5 pages lists 1 to 5. A first
  // page past the last gives an empty list.
  const int32_t last = std::min<int32_t>(toPage, w->Model()->CurrentSection->Pages()->Count());
  for (int32_t page = std::max<int32_t>(fromPage, 1); page <= last; ++page)
    for (const ::Notes::NoteInfo& n : StoredPageNotes(doc, page)) {
      using K = ::Notes::NoteKind;
      if (n.kind == K::kHidden) continue;
      Printing::PrintNote p;
      p.text = n.text;
      // Printing numbers the kinds in its own way: 3 for a sticky note, 2 for a text note and 1
      // for the rest, hidden notes having been left out above.
      p.kind = n.kind == K::kSticky ? 3 : n.kind == K::kText ? 2 : 1;
      p.page = page;
      // The note's place and size become two corners: left 200 with width 500 gives a right edge
      // of 700.
      p.box = {n.left, n.top, n.left + n.width, n.top + n.height};
      if (app::ChildDocData* data = w->Data()) {
        const app::DocumentNoteOptions& o = data->NoteOptions();
        const bool sticky = n.kind == K::kSticky;
        // Notes that are not sticky take the document's text-note size and colour, footnotes
        // included. A size of 0 or less is not passed on, so the PrintNote keeps the size it was
        // made with.
        const int16_t size = sticky ? o.GetDocStickyAnnFontSize() : o.GetDocTextAnnFontSize();
        if (size > 0) p.points = size;
        p.foreColour = ColorNumberToRGB(sticky ? o.GetDocStickyAnnForeColor() : o.GetDocTextAnnForeColor());
        p.backColour = ColorNumberToRGB(o.GetDocStickyAnnBackColor());
      }
      out.push_back(std::move(p));
    }
  return out;
}

// The editor works on a copy of the text, so a cancel leaves the table as it was and the document
// unmarked. The index is used as given, so the caller must have found it in the table. The new
// text is set before CacheHSN runs, so that what is cached holds it.
bool WindowNotes::EditBubbleNote(int16_t doc, int32_t index) {
  frmChildDoc* w = WindowFor(doc);
  if (!w || !w->Data()) return false;
  app::AnnotationTables& t = w->Data()->Tables();
  std::string text = t.GetNoteText(index);
  if (!bubbles_.Editor().editTeacherNote(text)) return false;
  t.SetNoteText(index, text);
  w->MarkDirty();
  w->Data()->CacheHSN(false);
  return true;
}

namespace {

// A window's notes as the bubble-note searches read them.
class WindowAnchors final : public TeacherNotes::NoteAnchors {
 public:
  // Takes the tables from the window's data without a test, so the window must have data; both
  // searches below check that before they make this object. It lives for one search and holds
  // references.
  WindowAnchors(WindowNotes::PagePorts& page, int16_t doc, frmChildDoc& w)
      : page_(page), doc_(doc), w_(w), t_(w.Data()->Tables()) {}
  int32_t NumNotes() override { return t_.GetNumNotes(); }
  bool IsFootnote(int32_t i) override { return t_.GetNoteType(i) == nt::kFootnote; }
  int32_t AnchorWord(int32_t i) override {
    // The table keeps the recognised word's number, while the image search compares places in the
    // reading order, so the number is converted on each call.
    return page_.ReadingIndexOf(doc_, std::abs(t_.GetNotePosition(i)));
  }
  std::string NoteText(int32_t i) override { return t_.GetNoteText(i); }
  int32_t IndexFromId(int32_t id) override { return Highlight::GetNoteIndexFromID(t_, id); }
  int32_t NextFootnoteAnchor(int32_t position, int32_t& tag, int32_t& length) override {
    const Highlight::HighlightColours colours([](int16_t n) { return docwindow::ColorNumberToRGB(n); });
    Highlight::TextPositions pos(w_.Text().TextBox(), colours);
    const int32_t r = pos.NextFootnotePosInText(position, true, tag, length);
    // Anything from kNotFoundPosition upwards means that no further footnote follows, which the
    // search expects as -1.
    return r >= Highlight::kNotFoundPosition ? -1 : r;
  }

 private:
  WindowNotes::PagePorts& page_;
  int16_t doc_;
  frmChildDoc& w_;
  app::AnnotationTables& t_;
};

struct BubbleAnchorRect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Where a note's anchor is on the screen, in twips: the anchor word of an
// image page as the page shows it now, or the anchor's characters in the
// text box.  Null when the window does not show it.
std::optional<BubbleAnchorRect> ScreenAnchor(WindowNotes::PagePorts& page, TextBoxModule::TextWindows* text,
                                             int16_t doc, frmChildDoc& w, int32_t index, int32_t tagStart,
                                             int32_t tagLength) {
  std::optional<BubbleAnchorRect> out;
  // An error while measuring ends in no rectangle instead of a failed popup, and the bubble then
  // takes its place beside the page. That is why the result is assigned as the last step of each
  // branch.
  zt::Guard("popupBubbleHelp", [&] {
    if (w.IsDisplayingPicture()) {
      // The note keeps its OCR word number; the page's words stand in
      // reading order.
      const std::vector<NoteWord> words = page.PageWords(w);
      // The word's top-left corner, or the right edge of the last word for
      // a position past it (the caret after it); the rectangle reaches
      // over a small anchor, and is that point for a large one.
      const int32_t word = page.ReadingIndexOf(doc, std::abs(w.Data()->Tables().GetNotePosition(index)));
      const auto n = static_cast<int32_t>(words.size());
      // A position that has no place in the reading order, or a page without words, leaves the
      // anchor unknown.
      if (word < 1 || n == 0) return;
      const NoteWord& pw = words[static_cast<std::size_t>(std::min(word, n) - 1)];
      const int32_t x = word > n ? pw.right : pw.left, reach = page.BubbleAnchorReach(w);
      // A square reaching right and down from the point: x 1200, top 800 and a reach of 300 give
      // the corners 1200, 800 and 1500, 1100.
      BubbleAnchorRect a{x, pw.top, x + reach, pw.top + reach};
      // The corners are changed in place from page to screen coordinates, and count just when the
      // page shows them.
      if (w.Page().PageRectOnScreen(a.x1, a.y1, a.x2, a.y2)) out = a;
      return;
    }
    if (!text) return;
    // The anchor is measured by selecting it; the student's selection and
    // the box's protection come back afterwards.
    ATX45Lib::ATX45& box = w.Text().TextBox();
    const int16_t protect = box.WriteProtect();
    const int32_t selStart = box.SelStart(), selLength = box.SelLength();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    BubbleAnchorRect a;
    text->TextBoxSelectGetRect(doc, tagStart, tagLength, a.x1, a.y1, a.x2, a.y2);
    box.SetSelect(false);
    box.SetSelStart(selStart);
    box.SetSelLength(selLength);
    box.SetWriteProtect(protect);
    out = a;
  });
  return out;
}

}  // namespace

int32_t WindowNotes::NextTeacherNoteInImage(int16_t doc, int32_t fromWord, int32_t toWord, int16_t& option,
                                            int16_t& noteIndex) {
  // Cleared before the checks, so that a caller who gets -1 does not read an index left from an
  // earlier search.
  noteIndex = 0;
  frmChildDoc* w = WindowFor(doc);
  if (!w || !w->Data()) return -1;
  WindowAnchors anchors(page_, doc, *w);
  return TeacherNotes::nextTeacherNoteInImage(bubbles_.Codec(), anchors, fromWord, toWord, option, noteIndex);
}

int32_t WindowNotes::NextTeacherNoteInText(int16_t doc, int32_t from, int32_t to, int16_t& option,
                                           int16_t& noteIndex, int32_t& markLength) {
  markLength = 0;
  frmChildDoc* w = WindowFor(doc);
  // A window that shows its picture is refused here: this search walks the tags in the text box,
  // while the image search goes by word places.
  if (!w || !w->Data() || w->IsDisplayingPicture()) return -1;
  WindowAnchors anchors(page_, doc, *w);
  return TeacherNotes::nextTeacherNoteInText(bubbles_.Codec(), anchors, from, to, option, noteIndex,
                                             markLength);
}

// The bubble stands at its anchor; an anchor the window does not show
// puts it beside the window's page.
bool WindowNotes::PopupBubbleHelp(int16_t doc, int16_t index, int32_t position, int32_t length) {
  frmChildDoc* w = WindowFor(doc);
  if (!w || !w->Data()) return false;
  app::AnnotationTables& t = w->Data()->Tables();
  // The index comes from a search or a click and may be out of step with the table, so it is
  // checked before the text is read.
  if (index < 1 || index > t.GetNumNotes()) return false;
  const std::string text = t.GetNoteText(index);
  BubbleAnchorRect a;
  if (const std::optional<BubbleAnchorRect> shown =
          ScreenAnchor(page_, text_, doc, *w, index, position, length)) {
    a = *shown;
  } else {
    zt::forms::Form* frame = w->Owner();
    // A third of the way into the window, on top of the owner's own offset: with the owner at 500,
    // the window at 3000 and 9000 wide, the left edge is 6500. The square made from it is 240
    // twips on each side.
    a.x1 = (frame ? frame->Left() : 0) + w->Left() + w->Width() / 3;
    a.y1 = (frame ? frame->Top() : 0) + w->Top() + w->Height() / 3;
    a.x2 = a.x1 + 240;
    a.y2 = a.y1 + 240;
  }
  if (!bubbles_.Bubble().showBubbleHelp(text, a.x1, a.y1, a.x2, a.y2)) return false;
  const std::string& answered = bubbles_.Bubble().NewNoteText();
  // The bubble can hand back an altered text. An unchanged one returns before anything is stored,
  // so merely reading a note does not mark the document dirty; the call still counts as a shown
  // bubble.
  if (answered == text) return true;
  t.SetNoteText(index, answered);
  w->MarkDirty();
  w->Data()->CacheHSN(false);
  return true;
}

// ---- the notes ports -----------------------------------------------------------------

int32_t WindowNotes::AddZNDLNoteRecord(int16_t doc) {
  // The answer is the new entry's index in the table, not the note's ident, and it is -1 when
  // something is missing or an error is caught. An index is good until the table is next sorted,
  // so callers read the ident at once and go by that afterwards.
  return zt::GuardValue("AddZNDLNoteRecord", int32_t{-1}, [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->Model()) return int32_t{-1};
    return Highlight::AddZNDLNoteRecord(w->Data()->Tables(), w->Model()->HighestNoteID);
  });
}

void WindowNotes::CreateStickyOrText(int16_t doc, int16_t type, int32_t index, int32_t x, int32_t y,
                                     const std::string& text) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().CreateStickyOrText(type, index, x, y, text, false);
}

void WindowNotes::ForceCloseStickyOrTextNoteEdit(int16_t doc) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().ForceCloseStickyOrTextNoteEdit();
}
void WindowNotes::UpdateAllStickies(int16_t doc) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().UpdateAllStickies();
}
bool WindowNotes::NoteSelected(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->Notes().StickyOrTextNoteIsSelected();
}

// Draws the shown page's notes afresh. What stands in the sticky and text notes is stored first,
// because the drawn notes are removed in the next step. The sort is given OpenFootnoteIndex, so
// that it goes on naming the same note. A window that hides annotations or shows text leaves with
// its table sorted and nothing drawn, so indexes taken before this call must not be used after it.
void WindowNotes::AnnotateNotes(int16_t doc) {
  zt::Guard("AnnotateNotes", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    w->Notes().StoreStickyOrTextNoteStrings();
    t.ImageControlRemoveNoteAnnotations();
    Highlight::SortNotes(t, w->OpenFootnoteIndex);
    if (!w->ShowNoteAnns || !w->IsDisplayingPicture()) return;
    const bool drawsAnchors = page_.DrawsAnchors(*w);
    // The page's footnotes are numbered on from those of the pages before.
    int32_t base = 0;
    zt::Guard("GetPrevPageNoteCount", [&] {
      auto* m = w->Model();
      if (!m || !m->CurrentSection || !m->CurrentPage()) return;
      auto pages = m->CurrentSection->Pages();
      // The callback brings in each earlier page's notes for the count. With 4 footnotes before
      // this page, its first one is labelled 5. If the count fails, base stays 0 and the page's
      // labels start at 1.
      base = Highlight::FootnotesBefore(
          t, m->CurrentPage()->PageNumber(), [&](int32_t p) { w->Data()->UncachePageHSN(pages->Item(p)); },
          IsBubbleText);
    });
    for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
      if (t.GetNoteIdent(i) <= 0) continue;
      // Sticky and text notes are drawn in this pass; footnotes wait for the next one, which needs
      // the words as they stand after it.
      if (w->Notes().IsStickyOrTextNote(i)) {
        int32_t top = t.GetNoteTop(i), left = t.GetNoteLeft(i);
        w->Notes().ImageControlAddStickyOrTextNote(top, left, t.GetNoteWidth(i), i, t.GetNoteText(i),
                                           t.GetNoteType(i) == nt::kText ? 9 : 10, false);
      }
    }
    if (!drawsAnchors) return;
    // The page's words as the layer holds them once the notes' boxes are
    // drawn: their words stand in the reading order the anchors' word
    // numbers are turned into.
    const std::vector<NoteWord> words = page_.PageWords(*w);
    for (const Highlight::AnchorLabel& l : Highlight::FootnoteLabels(t, base, IsBubbleText)) {
      int32_t x = 0, y = 0;
      // A footnote whose word cannot be placed gets no anchor, and the others are still drawn.
      if (!AnchorWordPlace(page_, doc, words, t.GetNotePosition(l.index), x, y)) continue;
      // The anchor is kept in the note's slot of the table, where FootnoteAnchorAtXY looks for a
      // hit and SelectFootnote finds the object to replace.
      if (const AnnotationRef a = page_.CreateAnchor(*w, l.bubble, x, y, l.label))
        t.SetAnnListSlot(app::AnnListKind::kNote, l.index, a);
    }
  });
}

void WindowNotes::RequestNotePopup(int16_t) {
  zt::Guard("RequestNotePopup", [&] {
    zt::forms::MdiForm* main = frame_.MdiParent();
    if (!main) return;
    // The popup is left to the timer, so it comes up after this call has returned and not from
    // inside it. A main window without that timer means no popup.
    if (zt::forms::Timer* timer = main->FindTimer("tmrAnnPopup")) timer->SetEnabled(true);
  });
}

int32_t WindowNotes::FootnoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) {
  return zt::GuardValue("FootnoteAnchorAtXY", int32_t{-1}, [&] {
    frmChildDoc* w = WindowFor(doc);
    app::AnnotationTables* t = TablesFor(doc);
    if (!w || !t) return int32_t{-1};
    for (int32_t i = 1; i <= t->GetNumNotes(); ++i) {
      // Sticky and text notes are hit in other ways, and an entry with an empty slot has no anchor
      // on the page to compare with.
      if (w->Notes().IsStickyOrTextNote(i) || t->ObjectInArrayIsEmpty(app::AnnListKind::kNote, i)) continue;
      int32_t l = 0, tp = 0, r = 0, b = 0;
      t->GetNoteObject(i)->GetImagePosition(l, tp, r, b);
      // The edges belong to the anchor: one from 100 to 200 is hit at 100 and at 200. Where two
      // overlap, the one earlier in the table wins.
      if (x >= l && x <= r && y >= tp && y <= b) return i;
    }
    return int32_t{-1};
  });
}

int32_t WindowNotes::InvisNoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) {
  app::AnnotationTables* t = TablesFor(doc);
  return t ? Highlight::InvisNoteAnchorAtXY(*t, x, y) : -1;
}

// From here on the tag goes straight to tables_, which has the same document table and finds the
// document itself.
bool WindowNotes::CacheHSN(int16_t doc, bool force) { return tables_.CacheHSN(doc, force); }
int32_t WindowNotes::HSNChangeCount(int16_t doc) { return tables_.HSNChangeCount(doc); }
void WindowNotes::CountTableChange(int16_t doc) { tables_.CountTableChange(doc); }
int32_t WindowNotes::FindSoundIndex(int16_t doc, int32_t id) {
  return tables_.FindSoundIndex(doc, id);
}
int32_t WindowNotes::SoundPosition(int16_t doc, int32_t index) {
  return tables_.SoundPosition(doc, index);
}
void WindowNotes::SetSoundPosition(int16_t doc, int32_t index, int32_t position) {
  tables_.SetSoundPosition(doc, index, position);
}
void WindowNotes::SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) {
  tables_.SetSoundTopLeft(doc, index, packed);
}
void WindowNotes::RemoveAllAnnotations(int16_t doc) { tables_.RemoveAllAnnotations(doc); }
void WindowNotes::RemoveSelectAnnotations(int16_t doc) { tables_.RemoveSelectAnnotations(doc); }

// ---- placing notes ----------------------------------------------------------------------

int16_t WindowNotes::NotePlacementKind() { return placement_; }
int32_t WindowNotes::SelectedFootnoteId() { return selectedFootnote_; }

// False when no footnote is selected or when the selected one is no longer in the table.
bool WindowNotes::SelectedFootnoteIsBubbleNote(int16_t doc) {
  app::AnnotationTables* t = TablesFor(doc);
  const int32_t index = t ? Highlight::GetNoteIndexFromID(*t, selectedFootnote_) : -1;
  return index > 0 && IsBubbleText(t->GetNoteText(index));
}
void WindowNotes::SetSelectedFootnoteId(int32_t id) { selectedFootnote_ = id; }

// Begins the placing; the note itself is made by ContinueCreateStickyOrTextOrVoiceNote once the
// user has clicked. Asking for the kind already being placed cancels it, so one button turns the
// mode on and off. Another kind takes over directly: the buttons and menu commands are all set
// from the new kind, which clears the former one.
void WindowNotes::CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) {
  zt::Guard("CreateStickyOrTextOrVoiceNote", [&] {
    if (doc <= 0) return;
    if (placement_ != 0 && placement_ == kind) {
      CancelCreateNote();
      return;
    }
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->IsDisplayingPicture()) return;
    fileModule::FlushFootnote(docs_, doc);
    modes_.EnableHighlighterButtons(false);
    modes_.CheckToolbarButton(22, kind == 2);
    modes_.CheckToolbarButton(21, kind == 3);
    modes_.CheckToolbarButton(24, kind == 4);
    modes_.CheckTool(app::CommandId::mnuTransNote, kind == 2);
    modes_.CheckTool(app::CommandId::mnuStickyNote, kind == 3);
    modes_.CheckTool(app::CommandId::mnuAddSound, kind == 4);
    StopReadingAloud(*w);
    // Set after the window has been found to show a picture, so a refused call leaves an earlier
    // placing as it was.
    placement_ = kind;
    w->Text().RemoveImageSelection();
    const char* what = kind == 2 ? "text" : kind == 3 ? "sticky" : "voice";
    SetStatus(std::string("Point mouse to desired position and click to create ") + what + " note.");
    PointerOnAll(kind == 4 ? 2 : 3);
  });
}

void WindowNotes::CancelCreateNote() {
  // Cleared outside the guard, so the placing is over even if a pointer or a button cannot be put
  // back.
  placement_ = 0;
  zt::Guard("CancelCreateNote", [&] {
    // The placing pointer was set on all windows and not just on the one clicked, so it is taken
    // back from all of them.
    for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
      if (frmChildDoc* w = WindowFor(t)) w->Page().RestorePointers();
    modes_.EnableHighlighterButtons(true);
    for (int16_t b : {22, 21, 24}) modes_.CheckToolbarButton(b, false);
    for (app::CommandId id :
         {app::CommandId::mnuTransNote, app::CommandId::mnuStickyNote, app::CommandId::mnuAddSound})
      modes_.CheckTool(id, false);
  });
}

void WindowNotes::ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y) {
  zt::Guard("ContinueCreateStickyOrTextOrVoiceNote", [&] {
    windows_.imageInteractionState = docwindow::kInteractionIdle;
    SetStatus("");
    frmChildDoc* w = WindowFor(doc);
    // Kept in a local because CancelCreateNote sets placement_ to 0, and in the voice case it runs
    // before the note is made.
    const int16_t mode = placement_;
    if (w && mode == 4 && voice_) {
      // The recorder comes up once the placing is over.
      CancelCreateNote();
      voice_->PlaceVoiceNote(doc, x, y);
      modes_.UpdateAnnotationTools(true);
      return;
    }
    if (w && (mode == 2 || mode == 3)) {
      // The record comes first, because the drawn note is tied to its index. Without a valid index
      // no note is drawn, and the placing still ends below.
      const int32_t index = AddZNDLNoteRecord(doc);
      if (index > 0) {
        int32_t top = y;
        const AnnotationRef a = w->Notes().CreateStickyOrText(mode, index, x, top, "", false);
        if (a) a->SetFocus();
        // The new note changes what the page holds, so anything cached about the page is dropped.
        w->Ports().Ocr().InvalidatePageCaches();
      }
    }
    // Reached also when nothing was made, such as a voice note without the voice neighbour, so a
    // single click ends the mode either way.
    CancelCreateNote();
    modes_.UpdateAnnotationTools(true);
  });
}

void WindowNotes::MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word) {
  zt::Guard("MoveNoteAnchor", [&] {
    frmChildDoc* w = WindowFor(doc);
    app::AnnotationTables* t = TablesFor(doc);
    if (!w || !t) return;
    const int32_t index = Highlight::GetNoteIndexFromID(*t, noteId);
    if (index <= 0) return;
    // The word arrives as a place in the reading order, but the table keeps the recognised word's
    // number. The comparison uses the converted number, while AnnotationAtPosition is asked with
    // the place.
    const int32_t position = w->Ports().Ocr().Layer().VirIndexToWordNumber(word);
    if (position == t->GetNotePosition(index)) return;
    // A word that already carries an annotation refuses the move, and the note stays where it was.
    if (w->Ports().Highlights().AnnotationAtPosition(word, doc)) return;
    t->SetNotePosition(index, position);
    w->Data()->CacheHSN(false);
    w->Text().RemoveImageSelection();
    // The redraw comes before the selection, because SelectFootnote needs a drawn anchor to
    // replace. It also sorts the table, which is why the note is selected by its id and not by the
    // index found above.
    AnnotateNotes(doc);
    SelectFootnote(doc, noteId, true);
    w->MarkExtraDirty();
  });
}

int32_t WindowNotes::NoteIdent(int16_t doc, int32_t index) {
  app::AnnotationTables* t = TablesFor(doc);
  // Checks the index against the table, so an index of 0, below 0 or past the last note gives -1.
  return t && index > 0 && index <= t->GetNumNotes() ? t->GetNoteIdent(index) : -1;
}

int32_t WindowNotes::GetNoteIndexFromID(int16_t doc, int32_t id) {
  app::AnnotationTables* t = TablesFor(doc);
  return t ? Highlight::GetNoteIndexFromID(*t, id) : -1;
}

// ---- footnotes ------------------------------------------------------------------------------

void WindowNotes::SelectFootnote(int16_t doc, int32_t id, bool flag) {
  zt::Guard("SelectFootnote", [&] {
    // Set before the checks, so the note counts as selected in a text document too, where no
    // anchor is drawn. Clearing stores -1 whatever id was given.
    selectedFootnote_ = flag ? id : -1;
    if (doc <= 0) return;
    modes_.UpdateNoteTools(doc);
    frmChildDoc* w = WindowFor(doc);
    app::AnnotationTables* t = TablesFor(doc);
    if (!w || !t || !w->IsDisplayingPicture() || !w->ShowNoteAnns) return;
    const int32_t index = Highlight::GetNoteIndexFromID(*t, id);
    if (index <= 0 || t->ObjectInArrayIsEmpty(app::AnnListKind::kNote, index)) return;
    if (flag) {
      w->Ports().ReadingAloud().StopReadingOnUserAction();
      selectedFootnote_ = id;
    }
    // The anchor is drawn again, in red while selected.
    if (t->GetNoteType(index) != nt::kFootnote) return;
    int32_t x = 0, y = 0;
    if (!page_.DrawsAnchors(*w) ||
        !AnchorWordPlace(page_, doc, page_.PageWords(*w), t->GetNotePosition(index), x, y))
      return;
    const AnnotationRef old = t->GetNoteObject(index);
    // The slot is emptied before the anchor is replaced. If SelectAnchor gives nothing back, the
    // slot stays empty and the note is passed over by FootnoteAnchorAtXY.
    t->SetAnnListSlot(app::AnnListKind::kNote, index, nullptr);
    if (const AnnotationRef a = page_.SelectAnchor(*w, old, IsBubbleText(t->GetNoteText(index)), flag, x, y))
      t->SetAnnListSlot(app::AnnListKind::kNote, index, a);
    if (flag) w->Text().RemoveImageSelection();
  });
}

// Makes a footnote or a bubble note at the selection. Both the picture and the text branch do
// their refusing and asking before they add the record, so a refusal or a cancelled editor leaves
// no empty note in the table. After the branches a bubble note is finished, while a footnote goes
// on to open its pane.
void WindowNotes::CreateFootnote(int16_t doc, bool bubble) {
  zt::Guard("CreateFootnote", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->Model()) return;
    StopReadingAloud(*w);
    app::AnnotationTables& t = w->Data()->Tables();
    if (bubble) {
      // The selected bubble note is edited instead.
      const int32_t selected = Highlight::GetNoteIndexFromID(t, selectedFootnote_);
      if (selected > 0 && IsBubbleText(t.GetNoteText(selected))) {
        EditBubbleNote(doc, selected);
        return;
      }
    }
    // Whatever is in an open footnote is stored before another note takes over the pane.
    fileModule::FlushFootnote(docs_, doc);
    if (placement_ != 0) CancelCreateNote();
    // A bubble note is written before it is placed, and placed only when
    // the teacher keeps it; its record holds its text from the start, so
    // that no later sort or store of the table can part them.
    std::string bubbleText;
    int32_t index = -1, id = -1;
    if (w->IsDisplayingPicture()) {
      const int32_t word = w->Ports().PageView().SelectStartWord(doc);
      // One word carries one annotation; a second is refused before the editor is opened, so the
      // teacher does not write a text that could not be placed.
      if (w->Ports().Highlights().AnnotationAtPosition(word, doc)) return;
      if (bubble && !bubbles_.Editor().editTeacherNote(bubbleText)) return;
      index = AddZNDLNoteRecord(doc);
      if (index <= 0) return;
      if (bubble) {
        t.SetNoteText(index, bubbleText);
        w->MarkDirty();
      }
      // Set before the redraw, so that the sort in AnnotateNotes can move this index along with
      // the note. The local index is not used after that; the id is.
      w->OpenFootnoteIndex = static_cast<int16_t>(index);
      id = t.GetNoteIdent(index);
      t.SetNotePosition(index, w->Ports().Ocr().Layer().VirIndexToWordNumber(word));
      w->Data()->CacheHSN(false);
      w->Text().RemoveImageSelection();
      // The redraw sorts the table: the open index follows its note.
      AnnotateNotes(doc);
      SelectFootnote(doc, id, true);
    } else {
      // A footnote in a text document anchors to the selected text, else
      // to the word at the caret, else to a text written for it.
      ATX45Lib::ATX45& box = w->Text().TextBox1();
      // Tested here on the user's own selection and once more further down, because
      // SelectTextForAnnotation may have changed what is selected.
      if (TextBoxModule::ExtObjectWithinSelection(box)) {
        Refuse("There is a picture at this position.");
        return;
      }
      // Taken before the selection and the protection are changed, so that undo can bring back
      // exactly this state.
      const int32_t keptStart = box.SelStart(), keptLength = box.SelLength();
      const int32_t keptProtect = box.WriteProtect();
      box.SetWriteProtect(2);
      bool inserted = false;
      Highlight::SelectTextForAnnotation(box, bubble ? " (attached note) " : " (attached footnote) ", inserted,
                                         [&] { w->Ports().ReadingAloud().ResetReadingString(false); });
      // What a refusal or a cancelled editor leaves: the text as it was.
      const auto undo = [&] {
        box.SetWriteProtect(2);
        // While the written text is still selected, replacing the selection with nothing removes
        // it. This has to happen before the old selection is put back, or the user's own text
        // would be deleted.
        if (inserted) box.SetSelText("");
        box.SetSelect(false);
        box.SetSelStart(keptStart);
        box.SetSelLength(keptLength);
        box.SetWriteProtect(keptProtect);
        box.SetFocus();
      };
      if (w->Ports().Highlights().AnnotationAtPosition(box.SelStart(), doc)) {
        undo();
        return;
      }
      if (TextBoxModule::HTagWithinSelection(box)) {
        Refuse("There is already an annotation at this position.");
        undo();
        return;
      }
      if (TextBoxModule::ExtObjectWithinSelection(box)) {
        Refuse("There is an picture at this position.");
        undo();
        return;
      }
      if (bubble) {
        // The box has its own protection while the editor is open, and the program's writing mode
        // returns once the text is kept.
        box.SetWriteProtect(keptProtect);
        if (!bubbles_.Editor().editTeacherNote(bubbleText)) {
          undo();
          return;
        }
        box.SetWriteProtect(2);
      }
      index = AddZNDLNoteRecord(doc);
      if (index <= 0) {
        undo();
        return;
      }
      if (bubble) {
        t.SetNoteText(index, bubbleText);
        w->MarkDirty();
      }
      w->OpenFootnoteIndex = static_cast<int16_t>(index);
      // In a text document the position is the anchor's first character, not a word number as on a
      // picture.
      t.SetNotePosition(index, box.SelStart());
      w->Data()->CacheHSN(false);
      id = t.GetNoteIdent(index);
      Highlight::AddSpaceBeforeHTag(box);
      box.SetWriteProtect(2);
      // A footnote gets a provisional number, set right by the renumbering
      // below.  A bubble note's anchor is the selected words alone, told
      // apart by its colour: a mark in the text would be read with it.
      if (!bubble) Highlight::AddAnnSuperScript(box, std::to_string(id));
      const int16_t colour = bubble ? 5 : 9;
      // The tag is kFootnoteTag plus the note's ident, so a note with ident 12 is found again by
      // searching for kFootnoteTag + 12, as opening and deleting it do.
      box.SetHTag(Highlight::kFootnoteTag + id);
      box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(colour)));
      box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, colour));
      // One character beyond the anchor's end, so that the caret does not stand against it. An
      // anchor of 5 characters at 40 gives 46; when the text is 45 long, that lies past its end,
      // so a blank is put at 45 and the caret then goes to 46.
      const int32_t end = box.SelStart() + box.SelLength() + 1;
      box.SetSelect(false);
      box.SetSelStart(end);
      if (end > box.TextLength()) {
        // A plain blank closes an anchor at the end, so typing after it is
        // not part of it.
        box.SetSelStart(end - 1);
        // The plain look is set before the blank is written, so the blank takes it and not the
        // anchor's tag, colour and underline.
        box.SetHTag(0);
        box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(app::Settings.TextColorNumber)));
        box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, 9));
        box.SetFontSubSup(0);
        box.SetSelLength(1);
        box.SetSelText(" ");
        box.SetSelect(false);
        box.SetSelStart(end);
      }
      box.SetWriteProtect(keptProtect);
      // Done when the new anchor is in place, so a footnote put between 1 and 2 becomes 2 and the
      // one after it 3.
      RenumberTextFootnotes(*w);
      w->Model()->ContainsComplexText = true;
    }
    if (bubble) {
      // A bubble note never opens in the pane: it pops up while reading.
      w->OpenFootnoteIndex = -1;
      if (!w->IsDisplayingPicture()) w->Text().TextBox1().SetFocus();
      w->MarkExtraDirty();
      return;
    }
    // The footnote pane opens empty for the new note.
    w->Model()->FootnoteID = id;
    selectedFootnote_ = id;
    page_.TileFootnotePane(doc);
    w->Text().TextBox2().SetText("");
    // Spell-as-you-type takes the pane's text once the pane has the focus.
    w->Ports().Spelling().autoSpellQueueCheck(doc);
    w->Text().TextBox2().SetFocus();
    w->MarkExtraDirty();
    modes_.UpdateAnnotationTools(false);
    modes_.EnablePageNavigation(false);
  });
}

// Shows a note: a bubble note pops up at its anchor, any other note found goes into the pane. The
// position is the word to select on a picture, and -1 leaves the selection alone.
void WindowNotes::OpenFootnote(int16_t doc, int32_t id, int32_t position) {
  zt::Guard("OpenFootnote", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Model() || !w->Data()) return;
    StopReadingAloud(*w);
    // Opening the note that is already open closes it, so the same click works both ways.
    if (w->Model()->FootnoteID == id && id > 0) {
      CloseFootnote(doc);
      return;
    }
    fileModule::FlushFootnote(docs_, doc);
    SelectFootnote(doc, id, true);
    app::AnnotationTables& t = w->Data()->Tables();
    // Another footnote in the pane is closed first, which stores its text. Closing also resets
    // selectedFootnote_ to -1, so the id is set again once the new note is shown.
    if (w->OpenFootnoteIndex > 0 && w->OpenFootnoteIndex <= t.GetNumNotes() &&
        t.GetNoteType(w->OpenFootnoteIndex) == nt::kFootnote && t.GetNoteIdent(w->OpenFootnoteIndex) != id)
      CloseFootnote(doc);
    // Looked up after the close, so the index fits the table as it now stands.
    const int32_t index = Highlight::GetNoteIndexFromID(t, id);
    if (index <= 0) return;
    if (IsBubbleText(t.GetNoteText(index))) {
      int32_t start = 0, length = 0;
      if (!w->IsDisplayingPicture())
        start = std::max(FindTextTag(w->Text().TextBox(), Highlight::kFootnoteTag + id, length), 0);
      PopupBubbleHelp(doc, static_cast<int16_t>(index), start, length);
      return;
    }
    w->OpenFootnoteIndex = static_cast<int16_t>(index);
    w->Model()->FootnoteID = id;
    page_.TileFootnotePane(doc);
    if (w->IsDisplayingPicture() && t.GetNoteType(index) == nt::kFootnote && position != -1)
      w->Ports().PageView().SetImageSelection(doc, position, 1);
    ShowNotePage(*w, doc, id, t.GetNoteText(index));
    w->Ports().Spelling().autoSpellQueueCheck(doc);
    selectedFootnote_ = id;
    modes_.UpdateAnnotationTools(false);
    w->Text().TextBox2().SetFocus();
    modes_.EnablePageNavigation(false);
    if (app::Settings.ReadNoteWhenOpened) {
      // The opened note is read aloud at once, from its pane.
      w->Text().SetBoxInUse(2);
      w->Text().TextBox2().SetFocus();
      w->Ports().ReadingAloud().StartReadingQuiet();
    }
  });
}

// Stores the pane's text and takes the pane down. The text is put in the table first, then cached
// and flushed, and the box is emptied only after that; emptying it sooner would store an empty
// note.
void WindowNotes::CloseFootnote(int16_t doc) {
  zt::Guard("CloseFootnote", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Model() || !w->Data()) return;
    StopReadingAloud(*w);
    if (w->OpenFootnoteIndex < 1) return;
    app::AnnotationTables& t = w->Data()->Tables();
    const int32_t index = w->OpenFootnoteIndex;
    // The open index is checked once more, so the pane's text is not written over a sticky or text
    // note or past the table's end. The pane is closed in that case too.
    if (index <= t.GetNumNotes() && t.GetNoteType(index) == nt::kFootnote) {
      t.SetNoteText(index, w->Text().TextBox2().Text());
    } else {
      zt::Report(false, "CloseFootnote: not footnote");
    }
    w->Ports().ReadingAloud().ClearReadingSelections();
    w->Data()->CacheHSN(false);
    fileModule::FlushFootnote(docs_, doc);
    page_.EndFootnotePane(doc);
    w->Text().TextBox2().SetText("");
    w->Model()->FootnoteID = -1;
    modes_.UpdateNoteTools(doc);
    if (w->IsDisplayingPicture()) w->TakeFocus();
    w->OpenFootnoteIndex = -1;
    // Draws the anchor unselected. The id goes in by value, so SelectFootnote can clear
    // selectedFootnote_ at its start and still find the note.
    SelectFootnote(doc, selectedFootnote_, false);
    selectedFootnote_ = -1;
    modes_.SetStateForDocument(doc, false);
    modes_.UpdateAnnotationTools(true);
  });
}

// Takes a footnote or bubble note out of the page or text, then deletes its stored page and its
// record. The words it was anchored to stay. The lock and the question come before any change, so
// a refusal leaves everything as it was.
void WindowNotes::DeleteFootnote(int16_t doc, int32_t id) {
  zt::Guard("DeleteFootnote", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || id == -1) return;
    const int32_t at = Highlight::GetNoteIndexFromID(w->Data()->Tables(), id);
    const bool bubble = at > 0 && IsBubbleText(w->Data()->Tables().GetNoteText(at));
    // The teacher's lock on bubble notes keeps them.
    if (bubble && !app::FeatureLocks.BubbleEditEnabled) {
      zt::forms::Runtime::Beep();
      return;
    }
    // The question is skipped when the user has turned the warning off. When it is asked, any
    // answer but 6 keeps the note.
    if (!app::Settings.DeleteNoteWarningDisabled) {
      const std::string kind = bubble ? "bubble note" : "footnote";
      std::string prompt = "Press Enter to delete the selected " + kind;
      if (docs_.Dialogs().ZNDLBox("Do you want to permanently delete the selected " + kind + "?",
                                          &prompt, 4, 32) != 6)
        return;
    }
    w->Ports().PageView().ImageViewChanged(doc);
    modes_.UpdateNoteTools(doc);
    // An open note is closed before its page is deleted. Closing flushes the pane, and done
    // afterwards that would store text for a note that is gone.
    if (w->Model() && w->Model()->FootnoteID >= 1) CloseFootnote(doc);
    app::AnnotationTables& t = w->Data()->Tables();
    if (!w->IsDisplayingPicture()) {
      ATX45Lib::TextDocument& box = w->Text().TextBox1();
      int32_t length = 0;
      const int32_t p = FindTextTag(box, Highlight::kFootnoteTag + id, length);
      // Without a tagged run in the text there is nothing to clean up, and the note's page and
      // record are still deleted below.
      if (p >= 0) {
        const int32_t kept = box.WriteProtect();
        box.SetWriteProtect(2);
        box.SetSelStart(p);
        box.SetSelLength(length);
        // Tag, colour and underline go, which turns the anchor's words back into ordinary text.
        box.SetHTag(0);
        box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(app::Settings.TextColorNumber)));
        box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, 9));
        // The number at the anchor's end goes, with the blank before it.
        int32_t s0 = p, l0 = length;
        // The run's bounds go in and come back as those of the number; a negative answer means
        // there is none, as with a bubble note.
        if (Highlight::FnNumberFromSuperscript(box, s0, l0) >= 0) {
          // A number at 57, one character long, in a run that starts at 50 is removed from 56 on
          // with a length of 2, blank included. A number that starts the run has no blank inside
          // it, and the text before the run is left alone.
          if (s0 > p) {
            --s0;
            ++l0;
          }
          box.SetSelStart(s0);
          box.SetSelLength(l0);
          box.SetSelText("");
        }
        box.SetSelect(false);
        box.SetWriteProtect(kept);
      }
    } else {
      t.ImageControlRemoveNoteAnnotations();
    }
    // The stored page goes first, then the record. CacheHSN follows the freeing, so what is cached
    // no longer holds the note.
    fileModule::DeleteNotePage(docs_, doc, id);
    Highlight::FreeNoteRecord(t, id);
    w->Data()->CacheHSN(false);
    w->Data()->UncacheHSN(false);
    if (w->IsDisplayingPicture()) {
      // Either branch closes the gap in the numbers: the page's anchors are drawn with new labels,
      // or the superscripts in the text are set again.
      AnnotateNotes(doc);
      w->Ports().Ocr().InvalidatePageCaches();
    } else {
      RenumberTextFootnotes(*w);
    }
    w->MarkExtraDirty();
    if (w->Model()) w->Model()->FootnoteID = -1;
    w->OpenFootnoteIndex = -1;
    selectedFootnote_ = -1;
    modes_.UpdateNoteTools(doc);
  });
}

void WindowNotes::NoteTextAnchorSelect(int16_t doc, int32_t id) {
  zt::Guard("NoteTextAnchorSelect", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w) return;
    int32_t length = 0;
    ATX45Lib::TextDocument& box = w->Text().TextBox1();
    // Selects the whole tagged run. When the text has no such run the user's selection stays as it
    // is.
    const int32_t p = FindTextTag(box, Highlight::kFootnoteTag + id, length);
    if (p < 0) return;
    box.SetSelStart(p);
    box.SetSelLength(length);
  });
}

// ---- the frame's note commands --------------------------------------------------------------

int32_t WindowNotes::GetNoteIndexNumber(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->Data() ? w->Notes().GetNoteIndexNumber(w->Data()->Fields.objPropsAnn) : -1;
}
int32_t WindowNotes::GetNoteWidth(int16_t doc, int32_t note) {
  app::AnnotationTables* t = TablesFor(doc);
  // A note index out of range gives width 0, the same as a missing window.
  return t && note > 0 && note <= t->GetNumNotes() ? t->GetNoteWidth(note) : 0;
}
bool WindowNotes::IsStickyNoteAnnotation(int16_t doc, int32_t note) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->Notes().IsStickyNoteAnnotation(note);
}
bool WindowNotes::IsTextNoteAnnotation(int16_t doc, int32_t note) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->Notes().IsTextNoteAnnotation(note);
}
void WindowNotes::ClearPropsAnn(int16_t doc) {
  // Drops the annotation that GetNoteIndexNumber looks up.
  if (frmChildDoc* w = WindowFor(doc); w && w->Data()) w->Data()->Fields.objPropsAnn = nullptr;
}
bool WindowNotes::StickyOrTextNoteIsSelected(int16_t doc) { return NoteSelected(doc); }
bool WindowNotes::IsEditable(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  return w && w->IsEditable();
}
void WindowNotes::DeleteSelectedStickyOrTextNote(int16_t doc) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().DeleteSelectedStickyOrTextNote();
}
void WindowNotes::MakeSelectedNoteSticky(int16_t doc) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().MakeSelectedNoteSticky();
}
void WindowNotes::MakeSelectedNoteText(int16_t doc) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().MakeSelectedNoteText();
}
void WindowNotes::MakeSelectedNoteManualOrAutoWidth(int16_t doc, bool manual) {
  if (frmChildDoc* w = WindowFor(doc)) w->Notes().MakeSelectedNoteManualOrAutoWidth(manual);
}

bool WindowNotes::SelectedNoteExecute(int16_t doc, const std::string& function) {
  frmChildDoc* w = WindowFor(doc);
  // The function's name also serves as the guard's name, so a report says which command failed. An
  // error gives false, like a missing window.
  return zt::GuardValue(function, false, [&] { return w && w->Notes().ExecuteOnSelectedNote(function); });
}

void WindowNotes::MoveResizeSelectedNote(int16_t doc, bool move) {
  zt::Guard("mnuAnnPopupMoveResize_Click", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->Data()->Fields.objSelectedNote) return;
    // The control is given 0xF010 for a move and 0xF000 for sizing. A negative result is a failure
    // and becomes an error for the guard.
    const Docuvant::HRESULT hr =
        w->ImageControl().DragAnnotation(w->Data()->Fields.objSelectedNote, move ? 0xF010 : 0xF000);
    if (hr < 0) throw zt::Error(5, "the note cannot be moved or sized");
  });
}

bool WindowNotes::ImageOperationInProgress(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  // Idle and the state right after it do not count as an operation; the answer is true from two
  // above idle, and while a picture is shown.
  return w && w->IsDisplayingPicture() &&
         windows_.imageInteractionState > docwindow::kInteractionIdle + 1;
}

void WindowNotes::DeleteMultipleNotes(int16_t doc) {
  zt::Guard("DeleteMultipleNotes", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->IsEditable()) return;
    const docwindow::Rect& c = windows_.rubberBandCorners;
    const Highlight::NotesInBox in =
        Highlight::NotesInsideBox(w->Data()->Tables(), {c.left, c.top, c.right, c.bottom});
    const std::vector<int32_t> sounds =
        voice_ ? voice_->SoundsInBox(doc, std::min(c.left, c.right), std::min(c.top, c.bottom),
                                     std::max(c.left, c.right), std::max(c.top, c.bottom))
               : std::vector<int32_t>{};
    const int32_t voiceCount = static_cast<int32_t>(sounds.size());
    // Each part goes in front of the phrase: it reads text notes, sticky
    // notes, then voice notes.
    std::string phrase;
    int32_t parts = 0;
    Highlight::AppendCountPhrase(phrase, parts, "1 voice note", "%% voice notes", voiceCount);
    Highlight::AppendCountPhrase(phrase, parts, "1 sticky note", "%% sticky notes", in.sticky);
    Highlight::AppendCountPhrase(phrase, parts, "1 text note", "%% text notes", in.text);
    if (parts == 0) {
      docs_.Dialogs().ZNDLBox(
          "There are no text notes, sticky notes or voice notes in the selection box.", nullptr, 0);
      return;
    }
    // One note in total asks about "it", more ask about "all of them". Both texts hold the mark
    // that the next line replaces with the counted phrase, so the search for it cannot fail.
    std::string question = in.sticky + in.text + voiceCount == 1
                               ? "The selection contains %%. Do you want to delete it?"
                               : "The selection contains %%. Do you want to delete all of them?";
    question.replace(question.find("%%"), 2, phrase);
    if (docs_.Dialogs().ZNDLBox(question, nullptr, 4) != 6) return;
    app::AnnotationTables& t = w->Data()->Tables();
    // The notes are deleted by id, because freeing a record may change the indexes of the others.
    for (int32_t id : in.ids) {
      fileModule::DeleteNotePage(docs_, doc, id);
      Highlight::FreeNoteRecord(t, id);
    }
    // Their sound pages go in the same save.
    if (voice_ && !sounds.empty()) voice_->DeleteSounds(doc, sounds);
    t.ImageControlRemoveNoteAnnotations();
    w->Data()->CacheHSN(false);
    w->Data()->UncacheHSN(false);
    w->MarkExtraDirty();
    // Drawn once all deletions are in the table, so the page is redrawn a single time and the
    // remaining notes come from the finished state.
    AnnotateNotes(doc);
    w->Ports().Ocr().InvalidatePageCaches();
    modes_.UpdateNoteTools(doc);
    w->Ports().PageView().ImageViewChanged(doc);
  });
}

// Puts an empty answer note, as text or voice, at each blank found in the page's picture that is
// not yet filled. The picture is turned into dark and light pixels, the fields found in them are
// tested against the words and the notes, and the number of notes placed goes to the status bar.
void WindowNotes::AddAnswerNotesToTest(int16_t doc) {
  zt::Guard("AddAnswerNotesToTest", [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture()) return;
    // The hourglass over the main window and every document window.
    if (text_)
      text_->SetMousePointer(TextBoxModule::kPointerHourglass);
    else
      PointerOnAll(TextBoxModule::kPointerHourglass);
    int32_t placed = 0;
    // The user's answer kind: text notes (0), else voice notes.
    const bool voiceAnswers =
        voice_ && docs_.Prefs().GetIntFromPrefFile(varModule::SettingsKey("StudySkills"),
                                                           "FillInTheBlanksType", 0) != 0;
    // A guard inside the outer one: an error in the search ends the search, but the status text,
    // the pointers and the selection below are still put right.
    zt::Guard("AddAnswerNotesToTest", [&] {
      const OCR::TextDimensions dims = w->Ports().Ocr().GetTextDimensions(doc);
      Highlight::TextArea area{dims.top, dims.left, dims.bottom, dims.right};
      const std::vector<NoteWord> words = page_.PageWords(*w);
      if (area.bottom <= area.top && !words.empty()) {
        // A page whose regions are not kept: the words' bounds stand in.
        area = {INT32_MAX, INT32_MAX, 0, 0};
        // Starts from bounds turned inside out, so the first word replaces all four. Words from
        // 100 to 400 and from 300 to 900 across give left 100 and right 900.
        for (const NoteWord& pw : words) {
          area.top = std::min(area.top, pw.top);
          area.left = std::min(area.left, pw.left);
          area.bottom = std::max(area.bottom, pw.bottom);
          area.right = std::max(area.right, pw.right);
        }
      }
      app::AnnotationTables& t = w->Data()->Tables();
      t.ImageControlRemoveTempAnnotations([&] { w->Text().RemoveImageSelection(); });
      Notes::PagePixels pixels;
      Docuvant::PicturePtr picture;
      // Without a picture the pixels keep their default size, and the search for fields is given
      // nothing to look through.
      if (w->ImageControl().get_Picture(picture) >= 0 && picture) {
        const zt::gdi::Bitmap& b = picture->Bitmap();
        pixels.width = b.Width();
        pixels.height = b.Height();
        pixels.dark.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
        for (int y = 0; y < b.Height(); ++y)
          for (int x = 0; x < b.Width(); ++x) {
            const uint32_t c = b.Pixel(x, y);
            // The plain average of the three colour bytes, dark below 128: 200, 100 and 60 give
            // 120, which is dark, and white gives 255, which is not.
            const uint32_t grey = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
            pixels.dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) +
                        static_cast<std::size_t>(x)] = grey < 128;
          }
      }
      // Finds the first word whose box holds the point, edges included. The pointer leads into the
      // words list, which is not changed while it is in use.
      auto wordAt = [&](int32_t x, int32_t y) -> const NoteWord* {
        for (const NoteWord& pw : words)
          if (x >= pw.left && x <= pw.right && y >= pw.top && y <= pw.bottom) return &pw;
        return nullptr;
      };
      for (const Highlight::NoteRect& f : Notes::FindBlankFields(pixels)) {
        if (!Highlight::FieldIsCandidate(f, area)) continue;
        // BlankAlreadyFilled: a word just above the field's end, or at its
        // middle, that is not the blank's own underscores.
        const NoteWord* word = wordAt(f.right - 20, f.top - 20);
        // The middle is tried when no word stands at the field's end. A field from 200 to 600
        // across is then tested at 400.
        if (!word) word = wordAt((f.left + f.right) / 2, (f.top + f.bottom) / 2);
        // A word without an underscore is an answer already written there, so the field is
        // skipped. A word with one is the blank itself as the recognition read it.
        if (word && word->text.find('_') == std::string::npos) continue;
        // The note goes slightly right of the field's left end and above it: a field at left 300
        // and top 900 gives 305 and 895.
        const int32_t x = f.left + 5, y = f.top - 5;
        if (voiceAnswers) {
          if (voice_->AddFIBSoundAnnotation(doc, x, y)) ++placed;
          continue;
        }
        // AddFIBTextNote: not beside a note already there.
        bool near = false;
        // The number of notes is asked anew for each field, and the loop ends at the first note
        // that is too near. Entries without a drawn object are passed over, having no place to
        // measure.
        for (int32_t i = 1; i <= t.GetNumNotes() && !near; ++i) {
          const AnnotationRef a = t.GetNoteObject(i);
          if (!a) continue;
          Highlight::NoteRect r;
          a->GetImagePosition(r.left, r.top, r.right, r.bottom);
          near = Highlight::NoteNearPoint(r, x, y);
        }
        if (near) continue;
        const int32_t index = AddZNDLNoteRecord(doc);
        if (index <= 0) continue;
        int32_t top = y;
        w->Notes().CreateStickyOrText(nt::kText, index, x, top, "", true);
        ++placed;
      }
      // Cached once after the last field and not for each note.
      w->Data()->CacheHSN(false);
      w->Ports().Ocr().InvalidatePageCaches();
    });
    // The number shown is that of the notes placed; fields passed over as filled or too near a
    // note are not in it.
    SetStatus(std::to_string(placed) + " fields found.");
    if (text_) {
      text_->RestoreMousePointer();
    } else {
      // Matches the way the hourglass was set: through the text neighbour when there is one, else
      // window by window.
      for (int16_t tg = 1; tg <= docs_.UpperBound(); ++tg)
        if (frmChildDoc* o = WindowFor(tg)) o->Page().RestorePointers();
    }
    w->Ports().ReadingAloud().ClearReadingSelections();
    // The fields were found without the word selection; it comes back.
    w->Page().HighlightImageSelection(0);
  });
}

// ---- note queries --------------------------------------------------------------------------

std::vector<Notes::NoteInfo> WindowNotes::PageNotes(int16_t doc) {
  frmChildDoc* w = WindowFor(doc);
  if (!w || !w->Data()) return {};
  // What stands in the sticky and text notes is written to the table first, so the list holds
  // their present text.
  w->Notes().StoreStickyOrTextNoteStrings();
  return Notes::NotesOf(w->Data()->Tables(), false, w->Data()->NoteOptions().Values(), IsBubbleText);
}

std::vector<Notes::NoteInfo> WindowNotes::StoredPageNotes(int16_t doc, int32_t page) {
  return zt::GuardValue("StoredPageNotes", std::vector<Notes::NoteInfo>{}, [&] {
    frmChildDoc* w = WindowFor(doc);
    if (!w || !w->Data() || !w->Model() || !w->Model()->CurrentSection) return std::vector<Notes::NoteInfo>{};
    auto pages = w->Model()->CurrentSection->Pages();
    // Pages count from 1; one outside the section gives an empty list and leaves the tables alone.
    if (page < 1 || page > pages->Count()) return std::vector<Notes::NoteInfo>{};
    w->Data()->UncachePageHSN(pages->Item(page));
    app::AnnotationTables& t = w->Data()->Tables();
    // Sorts what the line above brought in, and the true given to NotesOf reads that same part;
    // PageNotes passes false for the shown page's notes.
    Highlight::SortNotesTemp(t);
    return Notes::NotesOf(t, true, w->Data()->NoteOptions().Values(), IsBubbleText);
  });
}

std::optional<Notes::NoteInfo> WindowNotes::NoteById(int16_t doc, int32_t id) {
  // Searches the notes of the shown page. The loop keeps the returned list alive, and the match is
  // handed back as a copy, so it does not depend on the table afterwards.
  for (Notes::NoteInfo& n : PageNotes(doc))
    if (n.id == id) return n;
  return std::nullopt;
}

}  // namespace docwindow

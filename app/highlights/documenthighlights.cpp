// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/documenthighlights.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/wordlayer/noteplacement.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/frameface/activedocument.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/frmfindobject.h"
#include "app/highlights/guards.h"
#include "app/highlights/langtags.h"
#include "app/highlights/positions.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/pagewarnings.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/forms/runtime.h"

namespace Highlight {

// Reading aloud hears "none" in the highlights' own sentinel.
static_assert(Reading::kNoPosition == kNotFoundPosition);

namespace {

// The program's message box: OK with the information icon (ask false) or
// Yes/No with the question icon, and the hint; true for Yes.
bool AskBox(app::MessageBoxes& boxes, const std::string& text, bool ask, zt::forms::Form* owner,
            const std::string& hint) {
  const int style = ask ? zt::mb::kYesNo | zt::mb::kQuestion : zt::mb::kOk | zt::mb::kInformation;
  // The prompt is set even when `hint` is empty, and to the box an empty prompt means its own
  // hint, while a missing one means no hint. An OK box has no Yes to give, so with `ask` false the
  // result is false and carries no answer.
  return boxes.MessageBox({.text = text, .style = style, .owner = owner, .prompt = hint}) ==
         zt::mb::kAnswerYes;
}

// The warning box with OK.
void WarnBox(app::MessageBoxes& boxes, const std::string& text) {
  // The empty prompt is deliberate: it brings the box's own hint, which leaving the field out
  // would not.
  boxes.MessageBox({.text = text, .style = zt::mb::kOk | zt::mb::kExclamation, .prompt = ""});
}

// What the find window says, in the program's message box, and the help
// it opens.
class FindObjectMessages final : public FindObjectPorts {
 public:
  explicit FindObjectMessages(app::MessageBoxes& boxes) : boxes_(boxes) {}
  bool Tell(const std::string& text, bool ask, zt::forms::Form& owner) override {
    return AskBox(boxes_, text, ask, &owner, {});
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }

 private:
  app::MessageBoxes& boxes_;
};

// The pointer codes of the text boxes: the highlighter's and the I-beam.
constexpr int16_t kHighlighterPointer = 10;
constexpr int16_t kIBeamPointer = 3;

// A window without data counts as not recognised, so the callers need no test of their own before
// asking.
bool DocHasRecognisedPage(HighlightedWindow& w) {
  return w.Data() && w.Data()->Fields.NumOcrPage > 0;
}

// The word numbering of a window's page: the page's word layer when it is
// recognised, else both numberings alike.
class LayerWords final : public WordNumbering {
 public:
  // layer: the one over the window's page, read only when it is recognised.
  LayerWords(int16_t doc, HighlightedWindow& w, OCR::WordLayer& layer)
      : doc_(doc), recognised_(DocHasRecognisedPage(w)), layer_(layer) {}
  int32_t ToWordNumber(int32_t v) override {
    if (!recognised_) return v;
    // Called for its effect, the result is dropped: VirIndexToWordNumber takes no document, so the
    // layer must first be turned to this one or it would answer for whichever page it last served.
    layer_.WordNumberToVirIndex(1, doc_);  // the layer is the window's page
    return layer_.VirIndexToWordNumber(v);
  }
  int32_t ToVirIndex(int32_t w) override {
    // Without recognition the sign is dropped here, though ToWordNumber hands its number back
    // unchanged: -5 becomes 5 here and stays -5 there. On a recognised page the layer gets the
    // number with its sign.
    return recognised_ ? layer_.WordNumberToVirIndex(w, doc_) : std::abs(w);
  }
  // kNone without recognition, as there is no layer to ask. Otherwise the layer also says whether
  // the note sits at a word; if it does not and the caller did not ask for an exact place, the
  // answer is one index earlier. With v = 12 and atWord false, exact gives 12 and inexact gives
  // 11.
  int32_t FirstWordOfNote(int32_t index, bool exact) override {
    if (!recognised_) return kNone;
    bool atWord = false;
    const int32_t v = layer_.VirGetFirstWordOfNote(doc_, static_cast<int16_t>(index), atWord);
    return !exact && !atWord ? v - 1 : v;
  }

 private:
  int16_t doc_;
  // Read once, at construction. An object kept over a page change or a new recognition would go on
  // using the old answer, so make a new one for each call, as the code below does.
  bool recognised_;
  OCR::WordLayer& layer_;
};

// The notes, voice notes and bookmarks of a window.
class WindowAnnotations final : public AnnotationFacts {
 public:
  // voice: the voice notes, which know whether a recording is stored (null:
  // none is empty).
  WindowAnnotations(int16_t doc, HighlightedWindow& w, VoiceNoteMarks* voice)
      : doc_(doc), w_(w), voice_(voice) {}
  // The pane wins over the stored text only if it is visible and shows this very note; any other
  // note comes from the tables. Without data the text is empty.
  std::string NoteText(int32_t index) override {
    // The open footnote's pane holds what the user typed into it.
    if (w_.ShownFootnote() == index && w_.Text().TextBox2Visible())
      return w_.Text().TextBox2().Text();
    return w_.Data() ? w_.Data()->Tables().GetNoteText(index) : std::string();
  }
  // 0 stands for no page: no model, or a model without a current page.
  int32_t CurrentPage() override {
    app::DocModel* m = w_.Model();
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  bool VoiceNoteIsEmpty(int32_t ident) override {
    return voice_ && voice_->VoiceNoteIsEmpty(doc_, ident);
  }
  // The bookmarks of the whole file, not just of the shown page, which is why each entry carries
  // its page number. One that has no page is left out. The collection counts from 1.
  std::vector<BookmarkEntry> Bookmarks() override {
    std::vector<BookmarkEntry> out;
    app::DocModel* m = w_.Model();
    if (!m || !m->ZNDLFile()) return out;
    auto marks = m->ZNDLFile()->Bookmarks();
    for (int32_t i = 1; marks && i <= marks->Count(); ++i) {
      const auto b = marks->Item(i);
      if (b && b->GetPage()) out.push_back({b->GetPage()->PageNumber(), b->Position()});
    }
    return out;
  }

 private:
  int16_t doc_;
  HighlightedWindow& w_;
  VoiceNoteMarks* voice_;
};

// The stored marks of a window's section, page by page into its Temp
// tables.
class SectionPages final : public StoredPages {
 public:
  explicit SectionPages(HighlightedWindow& w) : w_(w) {}
  int32_t PageCount() override {
    auto pages = Pages();
    return pages ? pages->Count() : 0;
  }
  // The Temp tables belong to the window, not to this object, so what one page put there has to be
  // read before the next page is loaded. Without a section or data nothing is loaded.
  void LoadTemp(int32_t page) override {
    auto pages = Pages();
    if (pages && w_.Data()) w_.Data()->UncachePageHSN(pages->Item(page));
  }

 private:
  // Asked for at each call rather than kept, so a change of the model's current section is
  // followed. Null without a model or section, which PageCount turns into 0 pages.
  std::shared_ptr<zt::docstore::PageCollection> Pages() {
    app::DocModel* m = w_.Model();
    return m && m->CurrentSection ? m->CurrentSection->Pages() : nullptr;
  }
  HighlightedWindow& w_;
};

// One document window as the highlighter uses it.
class HighlighterWindow final : public HighlightWindow {
 public:
  // Made on the stack for a single call and holding references to the window and its neighbours,
  // so whoever is handed it must not keep it once that call is over.
  HighlighterWindow(DocumentHighlights& owner, HighlightedWindow& w, int16_t doc,
                    const HighlightNeighbours& windows)
      : owner_(owner),
        w_(w),
        doc_(doc),
        pages_(windows.PageView()),
        words_(doc, w, windows.Ocr().Layer()) {}
  bool IsDisplayingText() override { return w_.IsDisplayingText(); }
  // Null for a window without data; whoever uses the tables has to allow for that.
  app::AnnotationTables* Tables() override { return w_.Data() ? &w_.Data()->Tables() : nullptr; }
  WordNumbering& Words() override { return words_; }
  ATX45Lib::TextDocument* TextBox() override { return &w_.Text().TextBox(); }
  int32_t SelectStartWord() override { return pages_.SelectStartWord(doc_); }
  int32_t SelectLength() override { return pages_.SelectLength(doc_); }
  void RemoveImageSelection() override { w_.Text().RemoveImageSelection(); }
  void CollapseImageSelection() override { pages_.CollapseImageSelection(doc_); }
  void CacheHSN() override {
    if (w_.Data()) w_.Data()->CacheHSN(false);
  }
  // Goes back through the owner, which looks the window up again by its number and does nothing
  // while the window shows text.
  void RedrawHighlights() override { owner_.RefreshImageHighlights(doc_); }
  void MarkDirty() override { w_.MarkDirty(); }
  void SetContainsComplexText() override {
    if (w_.Model()) w_.Model()->ContainsComplexText = true;
  }
  // The flag for the circle is ignored: both pens share one pointer. Taking the focus has a guard
  // of its own, separate from setting the pointer.
  void HighlightPointers(bool) override {
    zt::Guard("HighlightPointers", [&] { w_.TakeFocus(); });
    w_.Text().SetBoxesPointer(kHighlighterPointer);
  }
  void NormalPointers() override { w_.Text().SetBoxesPointer(kIBeamPointer); }

 private:
  DocumentHighlights& owner_;
  HighlightedWindow& w_;
  int16_t doc_;
  HighlightPages& pages_;
  LayerWords words_;
};

// A copy of the settings at this moment. Later changes reach the highlighter only because H()
// takes a new copy at each use.
HighlighterSettings SettingsNow() {
  HighlighterSettings s;
  s.HighlightColorNumber = app::Settings.HighlightColorNumber;
  s.TextHighlightMode = app::Settings.TextHighlightMode;
  s.TextColorNumber = app::Settings.TextColorNumber;
  s.BackgroundColorNumber = app::Settings.BackgroundColorNumber;
  return s;
}

// The voice notes and the document's bookmarks on the shown page.
PageFacts ShownPageFacts(HighlightedWindow& w) {
  // The caller must have checked that the window has data: the tables are read here without a
  // test.
  PageFacts facts;
  const app::AnnotationTables& t = w.Data()->Tables();
  // An entry whose ident is below 1 does not count as a voice note, so a table can have entries
  // and the page still have no sounds.
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundIdent(i) >= 1) facts.hasSounds = true;
  app::DocModel* m = w.Model();
  if (m && m->ZNDLFile() && m->CurrentPage()) {
    auto marks = m->ZNDLFile()->Bookmarks();
    // Pages are compared as objects, not by number, so a bookmark counts if it refers to the very
    // page the model holds as current.
    for (int32_t i = 1; marks && i <= marks->Count(); ++i)
      if (marks->Item(i) && marks->Item(i)->GetPage() == m->CurrentPage()) facts.hasFileBookmarks = true;
  }
  return facts;
}

}  // namespace

// The Find Object window's view of the active document.
class DocumentHighlights::ActiveTarget final : public FindTarget {
 public:
  // No window is kept: each method asks for the active document anew, so a Find goes to the
  // document that is active when it runs. The ports are copied, but `active` and `windows` are
  // held by reference and must outlive this object. `voice` may be null.
  ActiveTarget(const DocumentHighlightsPorts& n, const app::ActiveDocument& active,
               const HighlightNeighbours& windows, VoiceNoteMarks* voice)
      : n_(n), activeDoc_(active), windows_(windows), voice_(voice) {}
  bool HasDocument() override { return W() != nullptr; }
  bool HasCurrentPage() override {
    auto w = W();
    // CurrentSection is tested before CurrentPage is asked for, so a model without a section
    // answers false here.
    return w && w->Model() && w->Model()->CurrentSection && w->Model()->CurrentPage();
  }
  bool IsImage() override {
    auto w = W();
    return w && w->IsDisplayingPicture();
  }
  int32_t PageCount() override {
    auto w = W();
    return w ? SectionPages(*w).PageCount() : 0;
  }
  int32_t CurrentPage() override {
    auto w = W();
    return w ? WindowAnnotations(activeDoc_.ActiveDocTag(), *w, voice_).CurrentPage() : 0;
  }
  void GoToPage(int32_t page) override {
    if (W()) windows_.PageView().GoToPage(activeDoc_.ActiveDocTag(), page);
  }
  int32_t SelectStartWord() override {
    // Without a document the search starts from word 1.
    return W() ? windows_.PageView().SelectStartWord(activeDoc_.ActiveDocTag()) : 1;
  }
  void SetSelectStartWord(int32_t word) override {
    // A length of 0 moves the start of the selection without selecting a word, so the next search
    // has a place to go on from.
    if (W()) windows_.PageView().SetImageSelection(activeDoc_.ActiveDocTag(), word, 0);
  }
  void SelectImageWords(int32_t word) override {
    if (W()) windows_.PageView().SelectImageWordsAndScroll(activeDoc_.ActiveDocTag(), word);
  }
  void RestorePendingSelection() override {
    if (W()) windows_.PageView().RestorePendingSelection(activeDoc_.ActiveDocTag());
  }
  // Builds the image search for the active window and runs `f` on it. Call it only while
  // HasDocument is true, since the window is used without a test. All that `f` is given lives on
  // this stack frame, so `f` may return a value but no reference into it.
  template <class F>
  auto OnImage(F&& f) {
    const int16_t doc = activeDoc_.ActiveDocTag();
    auto w = n_.windows.HighlightedWindowOf(doc);
    LayerWords words(doc, *w, windows_.Ocr().Layer());
    // Stands in for the tables of a window without data, so the searches for notes, voice notes
    // and highlights have no entries to go through. Nothing may write to it: it is static and so
    // shared by later calls.
    static app::AnnotationTables none;
    WindowAnnotations facts(doc, *w, voice_);
    ImagePositions pos(w->Data() ? w->Data()->Tables() : none, words, facts);
    return f(pos);
  }
  int32_t NextNotePosInImage(int32_t word, int16_t& index) override {
    return OnImage([&](ImagePositions& p) { return p.NextNotePosInImage(word, index); });
  }
  int32_t NextSoundPosInImage(int32_t word, int16_t& index) override {
    return OnImage([&](ImagePositions& p) { return p.NextSoundPosInImage(word, index); });
  }
  int32_t NextHighlightPosInImage(int32_t word, int32_t& length) override {
    // The false is includeCurrent: a repeated Find has to move past the highlight it stands on
    // instead of finding it again.
    return OnImage([&](ImagePositions& p) { return p.NextHighlightPosInImage(word, length, false); });
  }
  int32_t NextBookmarkPosInImage(int32_t word) override {
    return OnImage([&](ImagePositions& p) { return p.NextBookmarkPosInImage(word); });
  }
  // Searches the stored pages of the active window's section; -1 without a window or its data. The
  // search loads pages into the window's Temp tables, so what was in them before is not kept for
  // the caller.
  template <class F>
  int32_t OnPages(F&& f) {
    auto w = W();
    if (!w || !w->Data()) return -1;
    SectionPages pages(*w);
    return f(w->Data()->Tables(), pages);
  }
  int32_t NextPageWithNotes(int32_t first) override {
    // The Highlight:: prefix is needed: inside this class the bare name means the member, which
    // hides the free function.
    return OnPages(
        [&](app::AnnotationTables& t, SectionPages& p) { return Highlight::NextPageWithNotes(t, p, first); });
  }
  int32_t NextPageWithSounds(int32_t first) override {
    return OnPages([&](app::AnnotationTables& t, SectionPages& p) {
      return Highlight::NextPageWithSounds(t, p, first);
    });
  }
  int32_t NextPageWithHighlights(int32_t first) override {
    return OnPages([&](app::AnnotationTables& t, SectionPages& p) {
      return Highlight::NextPageWithHighlights(t, p, first);
    });
  }
  void FoundNote(int16_t index) override {
    auto w = W();
    // `index` is a place in the table, counted from 1, so 0 or -1 means that no note was found and
    // nothing is to be selected.
    if (!w || !w->Data() || index < 1) return;
    // Footnotes alone have something more to select; for any other type nothing further is done
    // here. The notes are asked by ident, so the table index is translated first.
    if (w->Data()->Tables().GetNoteType(index) == app::notetype::kFootnote)
      windows_.Notes().SelectFootnote(activeDoc_.ActiveDocTag(), w->Data()->Tables().GetNoteIdent(index),
                                      true);
  }
  void FoundSound(int16_t index) override {
    auto w = W();
    // As with notes, the table index is turned into the ident by which the voice notes know a
    // recording.
    if (voice_ && w && w->Data() && index >= 1)
      voice_->SelectSound(activeDoc_.ActiveDocTag(), w->Data()->Tables().GetSoundIdent(index), true);
  }
  int32_t TextSelStart() override {
    auto w = W();
    return w ? w->Text().TextBox().SelStart() : 0;
  }
  void SelectText(int32_t start, int32_t length) override {
    auto w = W();
    if (!w) return;
    ATX45Lib::TextDocument& box = w->Text().TextBox();
    // The protection found here is put back in the last line, so a return added in between would
    // leave the box open to the program's writes. The start is set before the length, which counts
    // from it.
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetWriteProtect(protect);
  }
  // One search serves footnotes, voice notes and bookmarks: `base` picks the kind of tag. No
  // window gives kNotFoundPosition.
  int32_t NextTag(int32_t position, int32_t& length, int32_t base) {
    auto w = W();
    if (!w) return kNotFoundPosition;
    HighlightColours colours([this](int16_t c) { return n_.frame.Rgb(c); });
    return TextPositions(w->Text().TextBox(), colours)
        .NextAnchorOfKindInText(position, length, base);
  }
  int32_t NextFootnotePosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, kFootnoteTag);
  }
  int32_t NextSoundPosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, kSoundTag);
  }
  int32_t NextBookmarkPosInText(int32_t position, int32_t& length) override {
    return NextTag(position, length, kBookmarkTag);
  }
  int32_t NextHighlightPosInText(int32_t position, int32_t& length) override {
    auto w = W();
    // -1 here, where NextTag uses kNotFoundPosition: the highlight searches in this code say
    // "none" with -1, so the two results must not be tested alike.
    if (!w) return -1;
    HighlightColours colours([this](int16_t c) { return n_.frame.Rgb(c); });
    return TextPositions(w->Text().TextBox(), colours)
        .NextHighlightPosInText(position, length, false);
  }
  void LetEventsRun() override { zt::forms::Runtime::DoEvents(); }
  bool SelectionOnScreen(int32_t& x, int32_t& y) override {
    return W() && windows_.Ocr().SelectionOnScreen(activeDoc_.ActiveDocTag(), x, y);
  }
  void Log(const std::string& text) override { zt::Report(false, text); }

 private:
  // Looked up at each use and not stored, because the Find window is modeless and LetEventsRun
  // lets other work in: the active document can change or close between two calls. Null means no
  // window.
  HighlightedWindow* W() { return n_.windows.HighlightedWindowOf(activeDoc_.ActiveDocTag()); }
  DocumentHighlightsPorts n_;
  const app::ActiveDocument& activeDoc_;
  const HighlightNeighbours& windows_;
  VoiceNoteMarks* voice_;
};

// The highlighter made here is a placeholder with the settings as they are at construction; H()
// replaces it at first use. The Find window is not made until it is first shown. `voice` may be
// null, and the references must outlive this object.
DocumentHighlights::DocumentHighlights(const DocumentHighlightsPorts& neighbours,
                                       const app::ActiveDocument& active,
                                       const HighlightNeighbours& windows, HighlighterBar& bar,
                                       TextBoxModule::ReplaceDialogCloser& replace,
                                       app::DialogMagnifier& magnifier, VoiceNoteMarks* voice)
    : n_(neighbours),
      activeDoc_(active),
      windows_(windows),
      bar_(bar),
      replace_(replace),
      magnifier_(magnifier),
      voice_(voice),
      highlighter_(
          SettingsNow(), [this](int16_t c) { return n_.frame.Rgb(c); },
          [this](const std::string& q) {
            return AskBox(n_.boxes, q, true, nullptr, kChangePrompt);
          }),
      findObjectMessages_(std::make_unique<FindObjectMessages>(neighbours.boxes)),
      active_(std::make_unique<ActiveTarget>(neighbours, active, windows, voice)) {}

// Defined here rather than in the class, since ActiveTarget is a complete type only from this
// file's definition on, and its owner must be able to destroy it.
DocumentHighlights::~DocumentHighlights() = default;

// The starting colour is the setting's at the first use (after the
// settings were loaded); the text colours follow the settings as they are
// now.
Highlighter& DocumentHighlights::H() {
  // Reach the highlighter through H() and not by the member, or the first reading of the settings
  // can be missed.
  if (!settingsRead_) {
    // Replacing the whole object also throws away its state, so this may happen once and no more:
    // done again later, it would drop the pen the user has chosen. From then on only the text
    // colours are brought up to date.
    highlighter_ = Highlighter(
        SettingsNow(), [this](int16_t c) { return n_.frame.Rgb(c); },
        [this](const std::string& q) { return AskBox(n_.boxes, q, true, nullptr, kChangePrompt); });
    settingsRead_ = true;
  } else {
    highlighter_.UpdateTextColours(SettingsNow());
  }
  return highlighter_;
}

// Even these questions go through H(), so the first of them fixes the starting colour; asked
// before the settings are loaded, they would fix the wrong one.
bool DocumentHighlights::HighlighterActive() { return H().State().Active; }
int32_t DocumentHighlights::CurrentHighlighterColor() { return H().State().Color; }
bool DocumentHighlights::HighlighterCircle() { return H().State().Circle; }

// All three must match. With an active pen of colour 3 that is no circle, (3, false) is true,
// while (3, true) and (4, false) are false; with no active pen every question is false.
bool DocumentHighlights::PenChosen(int32_t colour, bool circle) {
  const HighlighterState& s = H().State();
  return s.Active && s.Color == colour && s.Circle == circle;
}

void DocumentHighlights::SelectHighlighter(int16_t doc, int32_t colour, bool circle) {
  zt::Guard("SelectHighlighter", [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w) {
      // A pen can be chosen with no document open: the highlighter gets a null window but still
      // the bar, the colour and the shape.
      H().SelectHighlighter(nullptr, bar_, colour, circle);
      return;
    }
    HighlighterWindow window(*this, *w, doc, windows_);
    H().SelectHighlighter(&window, bar_, colour, circle);
  });
}

// Unlike SelectHighlighter this needs a window and does nothing without one. It has no guard, so
// an error goes on to the caller.
void DocumentHighlights::DoHighlight(int16_t doc, int32_t colour, bool circle) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w) return;
  HighlighterWindow window(*this, *w, doc, windows_);
  H().DoHighlight(window, colour, circle);
}

void DocumentHighlights::HighlightPointers(int16_t doc) {
  // The text boxes ask on every move of the mouse: once is enough.
  auto w = n_.windows.HighlightedWindowOf(doc);
  // The test saves more than a repeated pointer: HighlightPointers also takes the focus, which
  // without it would happen at every move of the mouse.
  if (w && w->Text().MousePointerCode() != kHighlighterPointer)
    HighlighterWindow(*this, *w, doc, windows_).HighlightPointers(H().State().Circle);
}

void DocumentHighlights::NormalPointers(int16_t doc) {
  if (auto w = n_.windows.HighlightedWindowOf(doc))
    HighlighterWindow(*this, *w, doc, windows_).NormalPointers();
}

// Calls `fn` for each box of each highlight in `t`. A shape can have several boxes, so `fn` may
// run more than once for it. The table is a parameter and not taken from `w`, because printing
// passes one that holds another page's highlights. The boxes come from whatever page the
// recognition holds for `doc`, so table and loaded page must belong together.
template <class F>
void DocumentHighlights::EachShapeBox(HighlightedWindow& w, int16_t doc,
                                      const app::AnnotationTables& t, F&& fn) {
  const std::optional<PageBoxes> boxes = windows_.Ocr().RecognisedBoxes(doc);
  // Without recognised words there is nowhere to put a highlight, and `fn` is not called at all.
  if (!boxes) return;
  LayerWords words(doc, w, windows_.Ocr().Layer());
  for (const HighlightShape& s : HighlightShapes(t, words, H().State().Color))
    for (const Box& b : RangeBoxes(*boxes, s.first, s.count, s.widening)) fn(s, b);
}

void DocumentHighlights::RefreshImageHighlights(int16_t doc) {
  zt::Guard("RefreshImageHighlights", [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    // The old drawings go before the tests that follow. Placed after them, a page whose last
    // highlight was just removed would return early and keep showing it.
    t.ImageControlRemoveHighlightAnnotations();
    HighlightPages& pages = windows_.PageView();
    if (!pages.HasPageImage(doc) || t.GetNumHighlights() == 0) return;
    const bool showCircles = w->ShowsCircles(), showHighlights = w->ShowsHighlights();
    EachShapeBox(*w, doc, t, [&](const HighlightShape& s, const Box& b) {
      // Kind 12 is the circle and any other kind a plain highlight; printing makes the same test.
      // The two have separate switches, so circles can be hidden while highlights show, and the
      // other way round.
      const bool circle = s.kind == 12;
      if (circle ? !showCircles : !showHighlights) return;
      // A shape is listed only if something was drawn for it. The list it joins follows its kind,
      // so the tables know which drawings are on the picture.
      if (app::AnnotationRef own =
              pages.DrawShape(doc, b, n_.frame.Rgb(static_cast<int16_t>(s.colour)), circle))
        t.AddAnnObjectToList(circle ? app::AnnListKind::kHighlightCircle : app::AnnListKind::kHighlight, own);
    });
  });
}

// Gives the boxes of any page of the document, shown or not. Unlike RefreshImageHighlights it does
// not look at the window's show switches: hidden highlights are returned too, each marked as
// circle or not.
std::vector<PrintedBox> DocumentHighlights::PrintedHighlightBoxes(
    int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  std::vector<PrintedBox> out;
  zt::Guard("DrawAnnotationsForPrinting", [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w || !w->Data() || !w->Model() || !page) return;
    app::AnnotationTables& own = w->Data()->Tables();
    app::AnnotationTables scratch;
    app::AnnotationTables* t = &own;
    // The shown page has its highlights in the live tables and its words already loaded. For any
    // other page both have to be fetched: the marks through the Temp tables, the words through the
    // recognition.
    if (w->Model()->CurrentPage() != page) {
      w->Data()->UncachePageHSN(page);
      const int32_t n = own.GetNumHighlightsTemp();
      // Leaves before the page's words are loaded, so a page without highlights does not disturb
      // what the recognition holds for the window.
      if (n <= 0) return;
      // EachShapeBox is given a table and not its Temp half, so the Temp entries are copied into
      // the ordinary ones of a table of our own. The window's live highlights are left as they
      // are. Room is made before the count is set, and entries run from 1 to n.
      scratch.RedimHighlights(n);
      scratch.SetNumHighlights(n);
      for (int32_t i = 1; i <= n; ++i) {
        scratch.SetHighlightStart(i, own.GetHighlightStartTemp(i));
        scratch.SetHighlightLength(i, own.GetHighlightLengthTemp(i));
        scratch.SetHighlightColor(i, own.GetHighlightColorTemp(i));
        scratch.SetHighlightEllipse(i, own.GetHighlightEllipseTemp(i));
      }
      t = &scratch;
      // Without recognition there are no words to load and so no boxes: the list stays empty.
      if (!page->ContainsOCRInfo()) return;
      // The page's words take the window's place in the pool meanwhile.
      windows_.Ocr().ReleaseOCRPage(doc);
      windows_.Ocr().LoadDocumentOCRPage(doc, page);
    }
    if (t->GetNumHighlights() == 0) return;
    EachShapeBox(*w, doc, *t, [&](const HighlightShape& s, const Box& b) {
      out.push_back({b.left, b.top, b.right, b.bottom, n_.frame.Rgb(static_cast<int16_t>(s.colour)),
                     s.kind == 12});
    });
  });
  return out;
}

// Brings back the marks of a page just shown. Highlights whose words are gone are dropped before
// drawing; notes, voice notes and bookmarks follow outside the guarded block, because that block
// returns early for a page that is not recognised and they are still wanted there.
void DocumentHighlights::RestoreImageHSNB(int16_t doc) {
  zt::Guard("RestoreImageHSNB", [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture() || !DocHasRecognisedPage(*w)) return;
    // Highlights on words the page no longer has (after a new recognition)
    // go, never drawn at a place that is no longer theirs.
    if (const std::optional<PageBoxes> page = windows_.Ocr().RecognisedBoxes(doc)) {
      LayerWords words(doc, *w, windows_.Ocr().Layer());
      // The word number of the page's last word is the limit for a highlight. With 120 words it is
      // the number that belongs to index 120. It is translated because the indexes of the layer
      // and the word numbers need not agree on a recognised page.
      const int32_t last = words.ToWordNumber(static_cast<int32_t>(page->words.size()));
      ImageHighlights table(w->Data()->Tables(), words);
      const int32_t dropped = table.DropStaleHighlights(last);
      // Stored and marked as changed only if something was dropped, so merely showing a page does
      // not make the document ask to be saved.
      if (dropped > 0) {
        w->Data()->CacheHSN(false);
        w->MarkDirty();
        // For one: "1 highlight was removed: ..."; for three: "3 highlights were removed: ...".
        n_.frame.SetStatusText(std::to_string(dropped) +
                               (dropped == 1 ? " highlight was" : " highlights were") +
                               " removed: the page no longer has their words.");
      }
    }
    RefreshImageHighlights(doc);
  });
  // The window is looked up again, as the one above was local to the guarded block. Notes are
  // drawn on pictures only, while the voice notes and bookmarks below are asked for whatever the
  // window shows.
  if (auto w = n_.windows.HighlightedWindowOf(doc); w && w->IsDisplayingPicture())
    windows_.Notes().AnnotateNotes(doc);
  if (voice_) {
    voice_->AnnotateSounds(doc);
    voice_->AnnotateBookmarks(doc);
  }
}

// Not a silent question: if an anchor may not be put at the position, the user gets a warning box
// saying why, and the answer is true. False means that nothing stands in the way, or that the
// window or its data is missing.
bool DocumentHighlights::AnnotationAtPosition(int32_t position, int16_t doc) {
  return zt::GuardValue("AnnotationAtPosition", false, [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w || !w->Data()) return false;
    const app::AnnotationTables& t = w->Data()->Tables();
    LayerWords words(doc, *w, windows_.Ocr().Layer());
    WindowAnnotations facts(doc, *w, voice_);
    ImagePositions positions(t, words, facts);
    const bool image = w->IsDisplayingPicture();
    // What AnchorBlockedMessage gets as the word depends on the display: in text the position
    // itself, on a recognised picture the layer's ID for the word there, and on an unrecognised
    // one 0.
    int32_t wordId = position;
    if (image && DocHasRecognisedPage(*w)) {
      OCR::WordLayer& layer = windows_.Ocr().Layer();
      layer.WordNumberToVirIndex(1, doc);  // the layer is the window's page
      wordId = layer.VirGetWordID(position);
    } else if (image) {
      wordId = 0;
    }
    HighlightColours colours([this](int16_t c) { return n_.frame.Rgb(c); });
    // Filled for text windows only. For a picture the message maker gets a null pointer and has
    // just the image search to go by.
    std::optional<TextPositions> text;
    if (!image) text.emplace(w->Text().TextBox(), colours);
    const std::string message =
        AnchorBlockedMessage(positions, text ? &*text : nullptr, t, words, position, image, wordId);
    if (message.empty()) return false;
    WarnBox(n_.boxes, message);
    return true;
  });
}

// Shows no box, unlike AnnotationAtPosition, and asks about note anchors alone. It searches by
// image position, whatever the window shows.
bool DocumentHighlights::FootnoteAnchorAtPosition(int32_t position, int16_t doc) {
  return zt::GuardValue("NoteAnchorAtPosition", false, [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w || !w->Data()) return false;
    LayerWords words(doc, *w, windows_.Ocr().Layer());
    WindowAnnotations facts(doc, *w, voice_);
    return ImagePositions(w->Data()->Tables(), words, facts).NoteAnchorAtPosition(position);
  });
}

bool DocumentHighlights::IsFootnoteWindow(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  app::DocModel* m = w ? w->Model() : nullptr;
  return m && m->IsFootnoteWindow();
}

// True means that the page may be turned. A window without data has nothing to lose, so it is true
// without a question.
bool DocumentHighlights::ConfirmRotateLoss(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w || !w->Data()) return true;
  app::AnnotationTables& t = w->Data()->Tables();
  // Taken before the question and used again after it, so what is cleared below is what the user
  // was asked about.
  const bool highlights = PageHasHighlights(t), languages = PageHasLangTags(t);
  // What the turned page loses: its edited recognition, its zones and
  // overrides (which go with it), its highlighting and language marks.
  OCR::PageMarks marks;
  marks.modifiedOCR =
      w->Model() && w->Model()->CurrentPage() && w->Model()->CurrentPage()->ContainsModifiedOCRInfo();
  // Either source is enough: the window's own record of edited zones or the recognition's for this
  // page.
  marks.zoneEdited = w->ZonesEditedHere() || windows_.Ocr().ZonesChangedOnPage(doc);
  marks.hiddenNotes = PageHasHiddenNotes(t);
  marks.highlights = highlights;
  marks.languageMarks = languages;
  // The sense turns round here: true from PreserveInfoRotate means keep the page as it is, so this
  // method answers false and nothing has been cleared yet.
  if (OCR::PreserveInfoRotate(marks, [this](const std::string& text, const std::string& hint) {
        return AskBox(n_.boxes, text, true, nullptr, hint);
      }))
    return false;
  // The rotated page is recognised anew: its words are no longer these.
  if (highlights) t.SetNumHighlights(0);
  if (languages) t.SetNumLangTags(0);
  // The drawings are removed and the tables stored again only if one of them was emptied. Setting
  // a count to 0 is what empties a table, so the store has to come after.
  if (highlights || languages) {
    t.ImageControlRemoveHighlightAnnotations();
    w->Data()->CacheHSN(false);
  }
  return true;
}

// True only once the language has been set; each early return leaves `done` false. Both displays
// end in MarkDirty, so a refused change does not mark the document.
bool DocumentHighlights::SetSelectionLanguage(int16_t doc, int32_t language) {
  bool done = false;
  zt::Guard("ComboLanguageClicked", [&] {
    auto w = n_.windows.HighlightedWindowOf(doc);
    if (!w) return;
    if (!w->IsDisplayingPicture()) {
      if (w->Text().TextBox().SelLength() <= 0) return;
      SetTextSelectionLanguage(w->Text().TextBox(), language);
      if (w->Model()) w->Model()->ContainsComplexText = true;
    } else {
      HighlightPages& pages = windows_.PageView();
      const int32_t start = pages.SelectStartWord(doc), length = pages.SelectLength(doc);
      if (length <= 0 || !w->Data()) {
        // On a picture the user is told that a selection is missing; in text the method just
        // returns false.
        n_.frame.SetStatusText("Some text must be selected in order to change the language.");
        return;
      }
      LayerWords words(doc, *w, windows_.Ocr().Layer());
      ImageLangTags tags(w->Data()->Tables(), words);
      // The old tags of the range go first, so the new one does not overlap them. If that is
      // refused, nothing is added, stored or marked as changed.
      if (!tags.RemoveImageLangTags(start, length)) return;
      tags.AddImageLangTags(start, length, language);
      w->Data()->CacheHSN(false);
    }
    w->MarkDirty();
    done = true;
  });
  return done;
}

void DocumentHighlights::ShowFindObject() {
  zt::Guard("mnuSearchObject_Click", [&] {
    // The magnifier and the replace dialog are put away first, before the Find window comes up.
    magnifier_.HideMagnifier();
    replace_.CloseReplaceDialog();
    // Modeless: the student works in the document between two Finds.
    if (!findObject_ || !findObject_->Loaded()) {
      // A window that is still loaded is used again and keeps its state; a new one is made the
      // first time and after each unload.
      findObject_ = std::make_unique<frmFindObject>(*active_, *findObjectMessages_, findObjectKind_);
    }
    findObject_->Show();
  });
}

void DocumentHighlights::CloseFindObject() {
  zt::Guard("frmFindObject:Form_Unload", [&] {
    // Unloading leaves the object in place, so a pointer that is not null does not mean an open
    // window. Hence the test of Loaded() here and in FindObjectOpen.
    if (findObject_ && findObject_->Loaded()) findObject_->Unload();
  });
}

bool DocumentHighlights::FindObjectOpen() const { return findObject_ && findObject_->Loaded(); }
bool DocumentHighlights::FindObjectActive() const { return FindObjectOpen() && findObject_->IsActiveWindow(); }

// True means refused. Without data there is nothing to refuse for, so the answer is false;
// ConfirmLoseLangTags asks the other way round and answers true there. ShownPageFacts needs the
// data tested first.
bool DocumentHighlights::RefuseIfPageAnnotated(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w || !w->Data()) return false;
  return Highlight::RefuseIfPageAnnotated(w->Data()->Tables(), ShownPageFacts(*w),
                                          [this](const std::string& text, bool ask) {
                                            return AskBox(n_.boxes, text, ask, nullptr, {});
                                          });
}

bool DocumentHighlights::RefuseIfPageMarked(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w || !w->Data()) return false;
  // The prefix picks the free function, which the member of the same name would hide. It gets the
  // same facts as RefuseIfPageAnnotated; only the rule applied to them differs.
  return Highlight::RefuseIfPageMarked(w->Data()->Tables(), ShownPageFacts(*w),
                                       [this](const std::string& text, bool ask) {
                                         return AskBox(n_.boxes, text, ask, nullptr, {});
                                       });
}

bool DocumentHighlights::ConfirmLoseLangTags(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  // True lets the caller go on, as there are no language tags to lose.
  if (!w || !w->Data()) return true;
  return Highlight::ConfirmLoseLangTags(w->Data()->Tables(),
                                        [this](const std::string& text, bool ask) {
                                          return AskBox(n_.boxes, text, ask, nullptr, {});
                                        });
}

// ---- what reading aloud asks ----------------------------------------------------------------

template <class R, class F>
R DocumentHighlights::OnImage(int16_t doc, R none, F&& f) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w || !w->Data()) return none;
  LayerWords words(doc, *w, windows_.Ocr().Layer());
  WindowAnnotations facts(doc, *w, voice_);
  ImagePositions pos(w->Data()->Tables(), words, facts);
  return f(pos, *w, words);
}

template <class R, class F>
R DocumentHighlights::OnText(int16_t doc, R none, F&& f) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w) return none;
  HighlightColours colours([this](int16_t c) { return n_.frame.Rgb(c); });
  TextPositions pos(w->Text().TextBox(), colours);
  return f(pos, *w);
}

int32_t DocumentHighlights::NextBookmarkPosInImage(int16_t doc, int32_t word) {
  return OnImage(doc, kNotFoundPosition,
                 [&](auto& p, auto&, auto&) { return p.NextBookmarkPosInImage(word); });
}

int32_t DocumentHighlights::NextBookmarkPosInText(int16_t doc, int32_t position) {
  return OnText(doc, kNotFoundPosition, [&](auto& p, auto&) {
    // The search also reports the tag and the length; reading wants only the position, so both are
    // dropped.
    int32_t tag = 0, length = 0;
    return p.NextBookmarkPosInText(position, false, tag, length);
  });
}

int32_t DocumentHighlights::NextEmptyNoteOrSoundPosInImage(int16_t doc, int32_t word) {
  return OnImage(doc, -1, [&](auto& p, auto&, auto&) { return p.NextEmptyNoteOrSoundPosInImage(word); });
}

int32_t DocumentHighlights::NextEmptyFootnoteOrSoundPosInText(int16_t doc, int32_t position) {
  return OnText(doc, -1, [&](auto& p, HighlightedWindow& w) {
    // A tag in the text holds the note's ident, so its table index is looked up first. The text
    // then comes through NoteText, so an open footnote is judged by what is typed in its pane. An
    // ident that is not in the table counts as not empty.
    auto footnoteEmpty = [&](int32_t id) {
      if (!w.Data()) return false;
      const app::AnnotationTables& t = w.Data()->Tables();
      for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
        if (t.GetNoteIdent(i) == id) return IsBlankText(WindowAnnotations(doc, w, voice_).NoteText(i));
      return false;
    };
    auto soundEmpty = [&](int32_t id) { return voice_ && voice_->VoiceNoteIsEmpty(doc, id); };
    const int32_t r = p.NextEmptyFootnoteOrSoundPosInText(position, false, footnoteEmpty, soundEmpty);
    // The text search says "none" with kNotFoundPosition or above; it becomes -1 so that this
    // method and NextEmptyNoteOrSoundPosInImage give the same sign.
    return r >= kNotFoundPosition ? -1 : r;
  });
}

int32_t DocumentHighlights::NextSoundPosInImage(int16_t doc, int32_t word, int16_t& soundIndex) {
  // Without a window `soundIndex` stays as the caller left it, unlike in SoundAnchorFrom, so go by
  // the result before using it.
  return OnImage(doc, -1, [&](auto& p, auto&, auto&) { return p.NextSoundPosInImage(word, soundIndex); });
}

int32_t DocumentHighlights::NoteAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& noteIndex) {
  // Set before the search, because OnImage can return without running it; the caller then still
  // reads -1 and not an old index.
  noteIndex = -1;
  return OnImage(doc, -1, [&](auto& p, auto&, auto&) {
    return back ? p.PrevNotePosInImage(word, noteIndex) : p.NextNotePosInImage(word, noteIndex);
  });
}

int32_t DocumentHighlights::SoundAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& soundIndex) {
  soundIndex = -1;
  return OnImage(doc, -1, [&](auto& p, auto&, auto&) {
    return back ? p.PrevSoundPosInImage(word, soundIndex) : p.NextSoundPosInImage(word, soundIndex);
  });
}

int32_t DocumentHighlights::NextSoundPosInText(int16_t doc, int32_t position, int32_t& tag) {
  return OnText(doc, kNotFoundPosition, [&](auto& p, auto&) {
    int32_t length = 0;
    return p.NextSoundPosInText(position, false, tag, length);
  });
}

int16_t DocumentHighlights::GetSoundIdent(int16_t doc, int16_t index) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  // 0 for a missing window or data, which cannot be taken for a voice note, as those have idents
  // from 1.
  return w && w->Data() ? static_cast<int16_t>(w->Data()->Tables().GetSoundIdent(index)) : 0;
}

int32_t DocumentHighlights::NextPageWithHighlights(int16_t doc, int32_t firstPage) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w || !w->Data()) return 0;
  SectionPages pages(*w);
  // The search's negative "none" becomes 0: -1 gives 0, page 7 stays 7. The Find window's method
  // of the same name hands -1 on instead. This search too loads pages into the window's Temp
  // tables.
  return std::max(Highlight::NextPageWithHighlights(w->Data()->Tables(), pages, firstPage), 0);
}

int32_t DocumentHighlights::ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) {
  // The fallback serves twice: OnImage returns it without a window or data, and the search gets it
  // for a word without a foreign language.
  return OnImage(doc, fallback, [&](auto&, HighlightedWindow& w, LayerWords& words) {
    return Highlight::ForeignLangAtImagePos(w.Data()->Tables(), words, word, fallback);
  });
}

int32_t DocumentHighlights::ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) {
  return OnText(doc, fallback, [&](auto&, HighlightedWindow& w) {
    return Highlight::ForeignLangAtTextPos(w.Text().TextBox(), position, fallback);
  });
}

int32_t DocumentHighlights::ForeignLangAtCaret(int16_t doc, int32_t fallback) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w) return fallback;
  // A picture has no caret, so the first word of its selection is used instead.
  if (w->IsDisplayingPicture())
    return ForeignLangAtImagePos(doc, windows_.PageView().SelectStartWord(doc), fallback);
  return Highlight::ForeignLangAtCaret(w->Text().TextBox(), fallback);
}

bool DocumentHighlights::HasLanguageChanges(int16_t doc) {
  auto w = n_.windows.HighlightedWindowOf(doc);
  if (!w) return false;
  // On a picture only the tables of the current page are asked; in text, one change found from
  // position 0 on is enough.
  if (w->IsDisplayingPicture()) return w->Data() && w->Data()->Tables().GetNumLangTags() > 0;
  return Highlight::NextLangChangePosInText(w->Text().TextBox(), 0) < kNotFoundPosition;
}

int32_t DocumentHighlights::NextHighlightPosInText(int32_t pos, int32_t& length, bool includeCurrent) {
  // Cleared first, since without a window the search does not run and would leave the caller's old
  // length. This method and those after it work on the active document and not on one passed in.
  length = 0;
  return OnText(activeDoc_.ActiveDocTag(), -1,
                [&](auto& p, auto&) { return p.NextHighlightPosInText(pos, length, includeCurrent); });
}

int32_t DocumentHighlights::PrevHighlightPosInText(int32_t pos, int32_t& length) {
  length = 0;
  return OnText(activeDoc_.ActiveDocTag(), -1, [&](auto& p, auto&) { return p.PrevHighlightPosInText(pos, length); });
}

int32_t DocumentHighlights::NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) {
  count = 0;
  return OnImage(activeDoc_.ActiveDocTag(), -1, [&](auto& p, auto&, auto&) {
    return p.NextHighlightPosInImage(word, count, includeCurrent);
  });
}

int32_t DocumentHighlights::PrevHighlightPosInImage(int32_t word, int32_t& count) {
  count = 0;
  return OnImage(activeDoc_.ActiveDocTag(), -1,
                 [&](auto& p, auto&, auto&) { return p.PrevHighlightPosInImage(word, count); });
}

int32_t DocumentHighlights::NextLangChangePosInText(int32_t pos) {
  auto w = n_.windows.HighlightedWindowOf(activeDoc_.ActiveDocTag());
  // Without a window the answer is the same as for no further change, so a caller that steps from
  // change to change stops by one test.
  return w ? Highlight::NextLangChangePosInText(w->Text().TextBox(), pos) : kNotFoundPosition;
}

int32_t DocumentHighlights::NextLangChangePosInImage(int32_t word) {
  // kNotFoundPosition as in the text version, so both can be tested alike, unlike the highlight
  // searches above with their -1.
  return OnImage(activeDoc_.ActiveDocTag(), kNotFoundPosition,
                 [&](auto&, HighlightedWindow& w, LayerWords& words) {
                   return Highlight::NextLangChangePosInImage(w.Data()->Tables(), words, word);
                 });
}

}  // namespace Highlight

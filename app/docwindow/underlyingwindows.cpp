// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/underlyingwindows.h"

#include <algorithm>

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"

namespace docwindow {
namespace {

// Answers the underlying-text mode and the edit cache from the document windows: a tag is looked
// up when a call comes in, and leads from there to the recognised page, its word layer and the
// page view. Both port classes use the same free helpers, so either one reads, writes, selects and
// stores a word in the same way. Text goes out through LayerWordOf, comes back through WriteWord,
// and reaches the document's page when StorePage runs. The edit class remembers the last tag
// entered or bound, because the hourglass call carries none; the cache class remembers the
// conflict dialog while it is up, so that keys can reach it.
app::DocModel* Model(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docs.Doc(doc) : nullptr;
}

// A tag with no window, a window without data and a page number of 0 or less all give null. A page
// that is not null therefore proves that the window exists, which LayerWordOf and NumWordsOf rely
// on when they look the window up again without testing it.
std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(WindowLookup& lookup, int16_t doc) {
  frmChildDoc* w = lookup.WindowOfTag(doc);
  const int16_t n = w && w->Data() ? w->Data()->Fields.NumOcrPage : 0;
  return n > 0 ? w->Ports().Ocr().PoolPage(n) : nullptr;
}

// The word written through to the window's recognised page, the layer
// kept as it is so that the following indexes stay.
void WriteWord(WindowLookup& lookup, int16_t doc, int32_t n, const std::string& text) {
  frmChildDoc* w = lookup.WindowOfTag(doc);
  if (!w) return;
  OCR::WordLayer& layer = w->Ports().Ocr().Layer();
  layer.VirEditWordNText(doc, n, text);
  // Set after the edit, so the layer counts as valid whatever the edit did to the flag, and a
  // caller stepping through word numbers goes on with the same numbering.
  layer.VirLayer.Valid = true;
}

// Word n of the shown page selected and brought into view.
void SelectWord(const DocWindowPorts& windows, int16_t doc, int32_t n) {
  // The word number is capped at the largest signed 16-bit value: word 40000 would ask for word
  // 32767. The selection is one word long.
  windows.PageView().SelectAndScrollImageWords(doc, std::min<int32_t>(n, 32767), 1);
}

// The recognised page, with its words as they now are, into the
// document's page, so that saving the document keeps them.
void StorePage(WindowLookup& lookup, int16_t doc) {
  frmChildDoc* w = lookup.WindowOfTag(doc);
  // Saves just when the page is marked dirty, so a call after no change does nothing. A window
  // without a model is passed over.
  if (w && w->Model() && w->Model()->bOCRPageDirty) w->Ports().Ocr().SaveCurrentOCRPage(doc);
}

int16_t Ask(app::Dialogs& dialogs, const std::string& text, const std::string& prompt, int buttons,
            int icon, zt::forms::Form* owner) {
  // The box takes the spoken prompt by pointer, and an empty prompt goes in as null instead of as
  // an empty string. The copy lives until the call is over, so its address stays good that long.
  std::string spoken = prompt;
  return dialogs.ZNDLBox(text, prompt.empty() ? nullptr : &spoken, buttons, icon, 0, owner);
}

// The word layer of the shown page, as both the mode and the cache read it.
EditOCR::LayerWord LayerWordOf(WindowLookup& lookup, int16_t doc, int32_t n) {
  EditOCR::LayerWord out;
  const auto page = OcrPageOf(lookup, doc);
  if (!page) return out;
  const VirWord w = lookup.WindowOfTag(doc)->Ports().Ocr().Layer().VirGetWordN(doc, page, n);
  out.word.Text = w.Text;
  out.word.Left = w.Left;
  out.word.Top = w.Top;
  out.word.Right = w.Right;
  out.word.Bottom = w.Bottom;
  out.lineIndex = w.LineIndex;
  // Word id 0 marks an open slot, a positive id a recognised word, and a negative one a note's
  // word.
  out.openSlot = w.WordID == 0;
  // A note's word carries the note's ident with the sign turned: id -7 looks for the table entry
  // with ident 7 and takes that entry's type as the word's kind. When no entry matches, Kind keeps
  // its default.
  if (w.WordID <= 0) {
    if (frmChildDoc* win = lookup.WindowOfTag(doc); win && win->Data()) {
      const app::AnnotationTables& t = win->Data()->Tables();
      for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
        if (t.GetNoteIdent(i) == -w.WordID) out.word.Kind = t.GetNoteType(i);
    }
  }
  return out;
}

int32_t NumWordsOf(WindowLookup& lookup, int16_t doc) {
  const auto page = OcrPageOf(lookup, doc);
  return page ? lookup.WindowOfTag(doc)->Ports().Ocr().Layer().VirGetNumWords(doc, page) : 0;
}

}  // namespace

// ---- the mode -----------------------------------------------------------------------

std::vector<int32_t> UnderlyingEditWindows::ParagraphEnds(int16_t doc) {
  return windows_.ReadingAloud().ParagraphEnds(doc);
}
int16_t UnderlyingEditWindows::ActiveDocTag() { return windows_.Documents().ActiveDocTag(); }
// The window has to be showing its picture now; one that has a recognised page but shows its text
// answers false.
bool UnderlyingEditWindows::ShowsRecognisedPage(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsDisplayingPicture() && OcrPageOf(lookup_, doc) != nullptr;
}
bool UnderlyingEditWindows::ZoneEdited(int16_t doc) {
  app::DocModel* m = Model(windows_.Documents(), doc);
  if (!m || !m->ZNDLFile()) return false;
  // The property is stored as text, and three spellings count as yes, upper and lower case told
  // apart: "TRUE" or "1" gives false, as does a property that is not there.
  const std::string v = fileModule::GetPropValueFromObjTag(*m->ZNDLFile(), "ZoneEditingDone");
  return v == "True" || v == "true" || v == "-1";
}
bool UnderlyingEditWindows::ZoneEditorWarningDisabled() {
  return windows_.Documents().Prefs().GetBoolFromPrefFile(
      varModule::SettingsKey("HiddenSettings"), "ZoneEditorWarningDisabled", false);
}
int16_t UnderlyingEditWindows::Ask(int16_t doc, const std::string& text, const std::string& prompt,
                                   int buttons, int icon) {
  // The namespace is spelled out because this member has the same name as the free function and
  // would hide it.
  return docwindow::Ask(windows_.Documents().Dialogs(), text, prompt, buttons, icon,
                        lookup_.WindowOfTag(doc));
}
void UnderlyingEditWindows::HideMagnifier() {
  windows_.Magnifier().HideMagnifier();
}
void UnderlyingEditWindows::SetHourglass(bool on) {
  // No tag comes with this call, so it works on doc_, which EnterWindow and Field set. Before
  // either has run doc_ is 0, the lookup gives null and nothing happens.
  frmChildDoc* w = lookup_.WindowOfTag(doc_);
  if (!w) return;
  if (on) {
    w->Page().SetPointerOnAll(11);
  } else {
    w->Page().RestorePointers();
  }
}
// The menu command, its popup twin and the toolbar button stand for one mode, so they are checked
// together; setting fewer would let them disagree.
void UnderlyingEditWindows::CheckCommands(bool on) {
  windows_.Modes().CheckTool(app::CommandId::mnuEditUnderlyingText, on);
  windows_.Modes().CheckTool(app::CommandId::mnuEditUnderlyingTextPopup, on);
  windows_.Modes().CheckToolbarButton(36, on);
}
void UnderlyingEditWindows::SetModeState(bool on) {
  windows_.Modes().ChangeGUIEditUnderlyingTextMode(on);
}
std::string UnderlyingEditWindows::WritingFontName() { return app::Settings.FontName; }
int32_t UnderlyingEditWindows::WritingFontSize() { return app::Settings.FontSize; }
ATX45Lib::TextDocument* UnderlyingEditWindows::EditBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? &w->EditOCRTextBox() : nullptr;
}
// One field_ object serves all windows and is bound again on each call. A pointer got for one tag
// therefore works on another window after a call with that other tag, so ask again instead of
// keeping it. With no window the field is bound to null and the caller gets null.
EditOCR::EditField* UnderlyingEditWindows::Field(int16_t doc) {
  doc_ = doc;
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  field_.Bind(w ? &w->txtEditOCR() : nullptr);
  return w ? &field_ : nullptr;
}
void UnderlyingEditWindows::FocusEditBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (w && w->EditOCRTextBox().Visible()) w->EditOCRTextBox().SetFocus();
}
bool UnderlyingEditWindows::ShowEditArea(int16_t doc, bool show) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->ShowEditOCRArea(show);
}
bool UnderlyingEditWindows::DragEditArea(int16_t doc, int32_t x, int32_t y) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->DragEditOCRArea(x, y);
}
// Clears what would lie over the mode's own word selection: the highlighter, the drawn notes, the
// image selection and the blinking cursor. The page caches are dropped last, so that what is built
// next comes from the page without the notes.
void UnderlyingEditWindows::EnterWindow(int16_t doc) {
  doc_ = doc;
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return;
  windows_.Highlights().CancelHighlighter(doc);
  if (w->Data()) w->Data()->Tables().ImageControlRemoveNoteAnnotations();
  w->Text().RemoveImageSelection();
  w->Text().TurnOffBlinkingCursor();
  windows_.Ocr().InvalidatePageCaches();
}
// The counterpart of EnterWindow. The selection shrinks to length 0 at the word where it started
// before the highlight is drawn again, so the edited word does not stay marked, and the notes
// return if the window shows annotations.
void UnderlyingEditWindows::LeaveWindow(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return;
  windows_.PageView().SetImageSelection(doc, SelectStartWord(doc), 0);
  if (w->ShowNoteAnns) windows_.Highlights().RestoreImageHSNB(doc);
  w->PageEvents().HighlightImageSelection(0);
  windows_.Ocr().InvalidatePageCaches();
  w->Page().RestorePointers();
}
// The first word without a selection or a page view.
int32_t UnderlyingEditWindows::SelectStartWord(int16_t doc) {
  return std::max(1, windows_.PageView().SelectStartWord(doc));
}
void UnderlyingEditWindows::SelectImageWord(int16_t doc, int32_t n) { SelectWord(windows_, doc, n); }
int32_t UnderlyingEditWindows::NumWords(int16_t doc) { return NumWordsOf(lookup_, doc); }
EditOCR::LayerWord UnderlyingEditWindows::Word(int16_t doc, int32_t n) {
  return LayerWordOf(lookup_, doc, n);
}
void UnderlyingEditWindows::EditWordText(int16_t doc, int32_t n, const std::string& text) {
  WriteWord(lookup_, doc, n, text);
}
// The order matters: the recognised page goes into the document's page first, so that the flush
// takes the edited words with it. The reading string is reset after that, since the words it was
// made from may have changed.
void UnderlyingEditWindows::FlushChanges(int16_t doc) {
  StorePage(lookup_, doc);
  fileModule::FlushUserChanges(windows_.Documents(), doc);
  windows_.ReadingAloud().ResetReadingString(true);
}
void UnderlyingEditWindows::ReadingTextStale(int16_t) {
  windows_.ReadingAloud().ResetReadingString(false);
}
// The replacement is filled from the box on a cancel too, so a caller must go by the return value
// and not by the text. The modal guard covers just the time the dialog is shown.
bool UnderlyingEditWindows::AskReplacement(const std::string& word, std::string& replacement) {
  frmProofEdit dialog(voice_);
  dialog.Load();
  dialog.lblProofEditReplaceText.SetCaption(word);
  dialog.txtProofEditWith.SetText("");
  {
    app::ModalDialogGuard modal;
    dialog.Show(true);
  }
  replacement = dialog.txtProofEditWith.Text();
  return !dialog.DialogCancelled;
}
// Unlike FlushChanges this writes no user changes out: the word goes into the document's page, and
// the window is marked dirty.
void UnderlyingEditWindows::WordReplaced(int16_t doc) {
  StorePage(lookup_, doc);
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) {
    w->MarkDirty();
    w->PageEvents().HighlightImageSelection(0);
  }
}

// ---- the words kept over a new recognition ------------------------------------------

bool UnderlyingCacheWindows::PageContainsModifiedOCRInfo(int16_t doc) {
  frmChildDoc* w = doc > 0 ? lookup_.WindowOfTag(doc) : nullptr;
  app::DocModel* m = w ? w->Model() : nullptr;
  return m && m->CurrentPage() && m->CurrentPage()->ContainsModifiedOCRInfo();
}
bool UnderlyingCacheWindows::HasOcrPage(int16_t doc) { return OcrPageOf(lookup_, doc) != nullptr; }
int32_t UnderlyingCacheWindows::NumWords(int16_t doc) { return NumWordsOf(lookup_, doc); }
CacheOCREditsModule::CachedOCRWord UnderlyingCacheWindows::Word(int16_t doc, int32_t n) {
  const EditOCR::LayerWord w = LayerWordOf(lookup_, doc, n);
  // Filled by position, in the order top, left, bottom, right, where LayerWord is filled left,
  // top, right, bottom. A swap here would still compile and would misplace the cached words.
  return {w.word.Text, w.word.Top, w.word.Left, w.word.Bottom, w.word.Right};
}
void UnderlyingCacheWindows::EditWordText(int16_t doc, int32_t n, const std::string& text) {
  WriteWord(lookup_, doc, n, text);
}
void UnderlyingCacheWindows::SelectImageWord(int16_t doc, int32_t n) { SelectWord(windows_, doc, n); }
// Made in the order they depend on each other: the port, the dialog that refers to it, then the
// Showing that publishes the dialog. They go in reverse, so shown_ is null again before the dialog
// is destroyed.
int16_t UnderlyingCacheWindows::ShowConflict(int16_t doc,
                                             const CacheOCREditsModule::OCRWordConflict& c) {
  // The conflict's word in the window with that tag.
  class WordOfWindow final : public frmRestoreOCREdit::Ports {
   public:
    WordOfWindow(const DocWindowPorts& windows, WindowLookup& lookup, app::Dialogs& dialogs,
                 int16_t doc)
        : windows_(windows), lookup_(lookup), dialogs_(dialogs), doc_(doc) {}
    void WriteWord(int32_t n, const std::string& text) override {
      docwindow::WriteWord(lookup_, doc_, n, text);
    }
    EditOCR::TwipsRect WordRect() override {
      EditOCR::TwipsRect r;
      windows_.PageView().ImageSelectionRect(doc_, r.left, r.top, r.right, r.bottom);
      return r;
    }
    EditOCR::WorkArea ScreenWorkArea() override {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      zt::forms::Runtime::WorkArea(left, top, right, bottom);
      // Edges become an origin and a size: left 100 and right 1380 give a width of 1280.
      return {left, top, right - left, bottom - top};
    }
    // The owner is the form that asks, so the question belongs to the conflict dialog and not to
    // the document window.
    bool Confirm(const std::string& text, const std::string& prompt, zt::forms::Form& owner) override {
      return docwindow::Ask(dialogs_, text, prompt, EditOCR::kButtonsYesNo,
                            EditOCR::kIconQuestion, &owner) == EditOCR::kYes;
    }

   private:
    const DocWindowPorts& windows_;
    WindowLookup& lookup_;
    app::Dialogs& dialogs_;
    int16_t doc_;
  } word(windows_, lookup_, dialogs_, doc);
  app::ModalDialogGuard modal;
  frmRestoreOCREdit dialog(word);
  // Sets shown_ for this scope and clears it on the way out, also when ShowConflict leaves by an
  // exception; otherwise ConflictDialogKey could reach a dialog that is gone.
  struct Showing {
    Showing(frmRestoreOCREdit*& slot, frmRestoreOCREdit& d) : slot_(slot) { slot_ = &d; }
    ~Showing() { slot_ = nullptr; }
    frmRestoreOCREdit*& slot_;
  } showing(shown_, dialog);
  return dialog.ShowConflict(c.WordIndex, c.OldText, c.NewText);
}
void UnderlyingCacheWindows::ReportUnplaced(
    int16_t, const std::vector<CacheOCREditsModule::CachedOCRWord>& words) {
  frame_.SetStatusText(CacheOCREditsModule::UnplacedWordsText(words));
}
void UnderlyingCacheWindows::StoreSettledWords(int16_t doc) { StorePage(lookup_, doc); }
// A key the dialog does not take comes back unchanged, as does any key while shown_ is null.
int16_t UnderlyingCacheWindows::ConflictDialogKey(int16_t key) {
  return shown_ && shown_->HandleKey(key) ? 0 : key;
}

}  // namespace docwindow

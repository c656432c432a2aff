// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/underlyingwiring.h"

#include <string>
#include <vector>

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
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/underlying/dialogs.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/textboxfield.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/textcontrols.h"

namespace program {
namespace {

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  const int16_t n = w && w->Data() ? w->Data()->Fields.NumOcrPage : 0;
  return n > 0 ? OCR::PoolPage(n) : nullptr;
}

// The word written through to the recognised page, the layer kept as it
// is so that the following indexes stay.
void WriteWord(int16_t doc, int32_t n, const std::string& text) {
  OCR::VirEditWordNText(doc, n, text);
  OCR::Layer().VirLayer.Valid = true;
}

// Word n of the shown page selected and brought into view.
void SelectWord(int16_t doc, int32_t n) {
  if (pageview::PageWindow* w = pageview::WindowOf(doc))
    Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(std::min<int32_t>(n, 32767)), 1);
}

// The recognised page, with its words as they now are, into the
// document's page, so that saving the document keeps them.
void StorePage(int16_t doc) {
  app::DocModel* m = Model(doc);
  if (m && m->bOCRPageDirty) OCR::SaveCurrentOCRPage(doc);
}

int16_t Ask(const std::string& text, const std::string& prompt, int buttons, int icon, zt::forms::Form* owner) {
  std::string spoken = prompt;
  return varModule::ZNDLBox(text, prompt.empty() ? nullptr : &spoken, buttons, icon, 0, owner);
}

// The word layer of the shown page, as both the mode and the cache read it.
EditOCR::LayerWord LayerWordOf(int16_t doc, int32_t n) {
  EditOCR::LayerWord out;
  const auto page = OcrPageOf(doc);
  if (!page) return out;
  const VirWord w = OCR::VirGetWordN(doc, page, n);
  out.word.Text = w.Text;
  out.word.Left = w.Left;
  out.word.Top = w.Top;
  out.word.Right = w.Right;
  out.word.Bottom = w.Bottom;
  out.lineIndex = w.LineIndex;
  out.openSlot = w.WordID == 0;
  if (w.WordID <= 0) {
    if (frmChildDoc* win = Win(doc); win && win->Data()) {
      const app::AnnotationTables& t = win->Data()->Tables();
      for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
        if (t.GetNoteIdent(i) == -w.WordID) out.word.Kind = t.GetNoteType(i);
    }
  }
  return out;
}

class ModePorts final : public EditOCR::EditOCRPorts {
 public:
  ModePorts(const docwindow::Neighbours& windows, app::FrameFace& frame, Reading::ReadingEngine& reading)
      : windows_(windows), frame_(frame), reading_(reading) {}
  std::vector<int32_t> ParagraphEnds(int16_t doc) override { return reading_.ParagraphEnds(doc); }

  int16_t ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
  bool ShowsRecognisedPage(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsDisplayingPicture() && OcrPageOf(doc) != nullptr;
  }
  bool ZoneEdited(int16_t doc) override {
    app::DocModel* m = Model(doc);
    if (!m || !m->ZNDLFile()) return false;
    const std::string v = fileModule::GetPropValueFromObjTag(*m->ZNDLFile(), "ZoneEditingDone");
    return v == "True" || v == "true" || v == "-1";
  }
  bool ZoneEditorWarningDisabled() override {
    return PrefFileModule::GetBoolFromPrefFile(varModule::SettingsKey("HiddenSettings"),
                                               "ZoneEditorWarningDisabled", false);
  }
  int16_t Ask(int16_t doc, const std::string& text, const std::string& prompt, int buttons, int icon) override {
    return program::Ask(text, prompt, buttons, icon, Win(doc));
  }
  void Speak(const std::string& text) override { vocalonModule::SpeakControlText(text); }
  void HideMagnifier() override {
    if (app::App().hideMagnifier) app::App().hideMagnifier();
  }
  void SetHourglass(bool on) override {
    frmChildDoc* w = Win(doc_);
    if (!w) return;
    if (on) {
      w->SetPointerOnAll(11);
    } else {
      w->RestorePointers();
    }
  }
  void CheckCommands(bool on) override {
    StateModule::CheckTool("mnuEditUnderlyingText", on);
    StateModule::CheckTool("mnuEditUnderlyingTextPopup", on);
    StateModule::CheckToolbarButton(36, on);
  }
  void SetModeState(bool on) override { StateModule::ChangeGUIEditUnderlyingTextMode(on); }
  std::string WritingFontName() override { return app::Settings.FontName; }
  int32_t WritingFontSize() override { return app::Settings.FontSize; }

  ATX45Lib::TextDocument* EditBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? &w->EditOCRTextBox() : nullptr;
  }
  EditOCR::EditField* Field(int16_t doc) override {
    doc_ = doc;
    frmChildDoc* w = Win(doc);
    field_.Bind(w ? &w->txtEditOCR() : nullptr);
    return w ? &field_ : nullptr;
  }
  void FocusEditBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (w && w->EditOCRTextBox().Visible()) w->EditOCRTextBox().SetFocus();
  }
  bool ShowEditArea(int16_t doc, bool show) override {
    frmChildDoc* w = Win(doc);
    return w && w->ShowEditOCRArea(show);
  }
  bool DragEditArea(int16_t doc, int32_t x, int32_t y) override {
    frmChildDoc* w = Win(doc);
    return w && w->DragEditOCRArea(x, y);
  }
  void EnterWindow(int16_t doc) override {
    doc_ = doc;
    frmChildDoc* w = Win(doc);
    if (!w) return;
    windows_.Highlights().CancelHighlighter(doc);
    if (w->Data()) w->Data()->Tables().ImageControlRemoveNoteAnnotations();
    w->RemoveImageSelection();
    w->TurnOffBlinkingCursor();
    windows_.Ocr().InvalidatePageCaches();
  }
  void LeaveWindow(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w) return;
    windows_.PageView().SetImageSelection(doc, SelectStartWord(doc), 0);
    if (w->ShowNoteAnns) windows_.Highlights().RestoreImageHSNB(doc);
    w->PageEvents().HighlightImageSelection(0);
    windows_.Ocr().InvalidatePageCaches();
    w->RestorePointers();
  }
  int32_t SelectStartWord(int16_t doc) override {
    pageview::PageWindow* v = pageview::WindowOf(doc);
    return v ? std::max(1, v->View().gSelectStartWord) : 1;
  }
  void SelectImageWord(int16_t doc, int32_t n) override { SelectWord(doc, n); }

  int32_t NumWords(int16_t doc) override {
    const auto page = OcrPageOf(doc);
    return page ? OCR::VirGetNumWords(doc, page) : 0;
  }
  EditOCR::LayerWord Word(int16_t doc, int32_t n) override { return LayerWordOf(doc, n); }
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override { WriteWord(doc, n, text); }
  void FlushChanges(int16_t doc) override {
    StorePage(doc);
    fileModule::FlushUserChanges(doc);
    windows_.ReadingAloud().ResetReadingString(true);
  }
  void ReadingTextStale(int16_t) override { windows_.ReadingAloud().ResetReadingString(false); }
  bool AskReplacement(const std::string& word, std::string& replacement) override {
    frmProofEdit dialog([](const std::string& text) {
      vocalonModule::SwitchSpeakerLanguage(app::ReadingLanguage());
      vocalonModule::SpeakText(text);
    });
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
  void WordReplaced(int16_t doc) override {
    StorePage(doc);
    if (frmChildDoc* w = Win(doc)) {
      w->MarkDirty();
      w->PageEvents().HighlightImageSelection(0);
    }
  }

 private:
  const docwindow::Neighbours& windows_;
  app::FrameFace& frame_;
  Reading::ReadingEngine& reading_;
  EditOCR::TextBoxField field_;
  int16_t doc_ = 0;
};

class CachePorts final : public CacheOCREditsModule::CachePorts {
 public:
  explicit CachePorts(app::FrameFace& frame) : frame_(frame) {}
  bool PageContainsModifiedOCRInfo(int16_t doc) override {
    app::DocModel* m = Model(doc);
    return m && m->CurrentPage() && m->CurrentPage()->ContainsModifiedOCRInfo();
  }
  bool HasOcrPage(int16_t doc) override { return OcrPageOf(doc) != nullptr; }
  int32_t NumWords(int16_t doc) override {
    const auto page = OcrPageOf(doc);
    return page ? OCR::VirGetNumWords(doc, page) : 0;
  }
  CacheOCREditsModule::CachedOCRWord Word(int16_t doc, int32_t n) override {
    const EditOCR::LayerWord w = LayerWordOf(doc, n);
    return {w.word.Text, w.word.Top, w.word.Left, w.word.Bottom, w.word.Right};
  }
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override { WriteWord(doc, n, text); }
  void SelectImageWord(int16_t doc, int32_t n) override { SelectWord(doc, n); }
  int16_t ShowConflict(int16_t doc, const CacheOCREditsModule::OCRWordConflict& c) override {
    frmRestoreOCREdit::Ports ports;
    ports.writeWord = [doc](int32_t n, const std::string& text) { WriteWord(doc, n, text); };
    ports.wordRect = [doc] {
      pageview::PageWindow* w = pageview::WindowOf(doc);
      const pageview::Rect r = w ? Selection::getImageSelectionRect(*w) : pageview::Rect{};
      return EditOCR::TwipsRect{r.left, r.top, r.right, r.bottom};
    };
    ports.confirm = [](const std::string& text, const std::string& prompt, zt::forms::Form& owner) {
      return Ask(text, prompt, EditOCR::kButtonsYesNo, EditOCR::kIconQuestion, &owner) == EditOCR::kYes;
    };
    app::ModalDialogGuard modal;
    frmRestoreOCREdit dialog(std::move(ports));
    struct Showing {
      Showing(frmRestoreOCREdit*& slot, frmRestoreOCREdit& d) : slot_(slot) { slot_ = &d; }
      ~Showing() { slot_ = nullptr; }
      frmRestoreOCREdit*& slot_;
    } showing(shown, dialog);
    return dialog.ShowConflict(c.WordIndex, c.OldText, c.NewText);
  }
  // The conflict dialog while it is up.
  frmRestoreOCREdit* shown = nullptr;
  void ReportUnplaced(int16_t, const std::vector<CacheOCREditsModule::CachedOCRWord>& words) override {
    frame_.SetStatusText(CacheOCREditsModule::UnplacedWordsText(words));
  }
  void StoreSettledWords(int16_t doc) override { StorePage(doc); }

 private:
  app::FrameFace& frame_;
};

}  // namespace

struct ProgramUnderlyingText::Impl {
  Impl(const docwindow::Neighbours& windows, app::FrameFace& f, Reading::ReadingEngine& reading)
      : frame(f), modePorts(windows, f, reading), editor(modePorts), cachePorts(f), cache(cachePorts) {}
  app::FrameFace& frame;
  ModePorts modePorts;
  EditOCR::Editor editor;
  CachePorts cachePorts;
  CacheOCREditsModule::EditCache cache;
};

ProgramUnderlyingText::ProgramUnderlyingText(const docwindow::Neighbours& windows, app::FrameFace& frame,
                                             Reading::ReadingEngine& reading)
    : d_(std::make_unique<Impl>(windows, frame, reading)) {}
ProgramUnderlyingText::~ProgramUnderlyingText() = default;

void ProgramUnderlyingText::CacheOCREdits(int16_t doc) { d_->cache.CacheOCREdits(doc); }
void ProgramUnderlyingText::PageChanging(int16_t doc) { d_->editor.PageChanging(doc); }
void ProgramUnderlyingText::PageChanged(int16_t doc) { d_->editor.PageChanged(doc); }
EditOCR::Editor& ProgramUnderlyingText::Editor() { return d_->editor; }

bool ProgramUnderlyingText::EditOCRModeOn() { return d_->editor.ModeOn(); }
int16_t ProgramUnderlyingText::EditOCRModeDoc() { return d_->editor.ModeOn() ? d_->editor.ModeDoc() : 0; }
void ProgramUnderlyingText::EditOCRClickedInImage(int32_t word) { d_->editor.EditOCRClickedInImage(word); }
void ProgramUnderlyingText::ExitEditOCRMode() { d_->editor.ExitEditOCRMode(); }
bool ProgramUnderlyingText::ResizeEditOCRDocument(int32_t x, int32_t y) {
  return d_->editor.ResizeEditOCRDocument(x, y);
}
void ProgramUnderlyingText::ShowEditOCRTools(bool on) { d_->editor.ShowEditOCRToolsInMode(on); }
void ProgramUnderlyingText::EditOCRTextBoxMouseUp() { d_->editor.HandleEditOCRTextBox_MouseUp(false); }
void ProgramUnderlyingText::EditOCRFieldChanged() { d_->editor.Handle_txtEditOCR_Change(); }
bool ProgramUnderlyingText::EditOCRKeyPressed(int16_t key, int16_t shift) {
  return d_->editor.ModeOn() && d_->editor.EditOCRKeyPressed(key, shift);
}
std::string ProgramUnderlyingText::EditOCRSelectedWord() { return d_->editor.SelectedWordText(); }
void ProgramUnderlyingText::UncacheOCREdits(int16_t doc) { d_->cache.UncacheOCREdits(doc); }

bool ProgramUnderlyingText::ConflictDialogShowing() { return d_->cachePorts.shown != nullptr; }
int16_t ProgramUnderlyingText::ConflictDialogKey(int16_t key) {
  frmRestoreOCREdit* dialog = d_->cachePorts.shown;
  return dialog && dialog->HandleKey(key) ? 0 : key;
}

void ProgramUnderlyingText::EditUnderlyingTextCommand() { d_->editor.Command(); }

void ProgramUnderlyingText::ChangeUnderlyingWordCommand() { d_->editor.ChangeUnderlyingWord(); }

}  // namespace program

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/documentwindows.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/core/apppaths.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/documents/formats/pagedialogs.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/pageimageevents.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textformat.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/hresult.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/notices.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/mdiform.h"

namespace docwindow {

namespace {

// The table's view of a window: the window itself, bound to its model on
// first use (the model is made after its view).  When the model goes, the
// window unloads (when it was not already unloading) and is destroyed on
// a later turn of the loop, never inside one of its own events.
class ChildDocView : public app::DocView {
 public:
  // placeFirst shows the window before its first page is in: the page is
  // fitted to the window's own size, and the page view does not wait idle
  // for a page decoding ahead.
  // The form is new or made ahead, and not loaded yet: its Load takes the
  // settings of this open.
  ChildDocView(int16_t tag, const DocWindowPorts& neighbours, std::shared_ptr<frmChildDoc> form,
               std::function<void(frmChildDoc&, int16_t)> placeFirst)
      : tag_(tag), docs_(neighbours.Documents()), placeFirst_(std::move(placeFirst)), form_(std::move(form)) {
    form_->Load();
  }
  ~ChildDocView() override {
    form_->Forget();
    if (!form_->IsUnloading() && form_->Loaded()) zt::Guard("ChildDocView", [&] { form_->Unload(); });
    std::shared_ptr<frmChildDoc> keep = std::move(form_);
    if (zt::EventLoop* ui = zt::EventLoop::UiOrNull())
      ui->Post([keep] { (void)keep; }, "frmChildDoc.Release");
  }

  frmChildDoc& Form() {
    if (!form_->Model()) {
      if (app::DocModel* doc = docs_.Doc(tag_); doc && &doc->View() == this) {
        form_->Attach(doc);
        // Again, now that the slot is the window's: the document's own
        // state was emptied when the slot was taken (Bind), and what the
        // opener put into it since stays.
        form_->DefaultWindowData();
      }
    }
    return *form_;
  }

  // The model's picture, when it is told one: a page that cannot be read
  // is told back with its reason.
  void DocumentChanged(app::DocModel& doc, uint32_t what) override {
    if (!(what & app::docchange::kPicture)) return;
    try {
      const app::Picture& p = doc.Picture();
      ShowPicture(p);
    } catch (...) {
      doc.PictureNotShown(std::current_exception());
    }
  }
  void ClearPicture() override {
    frmChildDoc& w = Form();
    w.ImageControl().Clear();
    w.ShowPage(false);
  }
  void Bind() override {
    if (app::DocModel* doc = docs_.Doc(tag_)) frmChildDoc::EmptyDocumentState(*doc);
  }
  void TextShown() override { Form().CheckItems(); }
  ATX45Lib::TextDocument& TextBox() override { return Form().Text().TextBox(); }
  ATX45Lib::TextDocument* LowerTextBox() override { return &Form().Text().TextBox2(); }
  void SetUseLowerTextBox(bool lower) override { Form().Text().SetBoxInUse(lower ? 2 : 1); }
  bool ImageVisible() const override { return form_->PageShown(); }
  int32_t XScroll() const override { return form_->Ports().PageView().ImageScrollX(tag_); }
  int32_t YScroll() const override { return form_->Ports().PageView().ImageScrollY(tag_); }
  int16_t ZoomPercent() const override { return form_->DocZoomPercent; }
  void Focus() override {
    if (form_->Visible()) form_->Activate();
  }
  void AfterShown(std::function<void()> call) override { Form().AfterFirstPaint(std::move(call)); }

 private:
  // Sets the picture into the image control, the window laid out as a
  // picture window (placed first when it is new), at the page view's zoom
  // unless the zoom is decided once the page's words are in; zt::Error
  // with the reason when the page cannot be read.  The control repaints on
  // the loop's next pass.
  void ShowPicture(const app::Picture& picture) {
    const std::string& path = picture.path;
    const int32_t page = picture.page;
    frmChildDoc& w = Form();
    // The window's contents are not painted before the picture is set:
    // the event loop does not run in between.
    const bool placing = placeFirst_ && !w.Visible();
    // Laid out as a picture window before the page is fitted to it; a
    // window placed now shows no other page, and is laid out while its
    // page may still be decoding.  The frame around it (in the program's
    // frame, its title bar and edges) is painted meanwhile too, so that
    // the page's paint is the window's contents alone.
    auto layOut = [&] {
      w.SetIsPicture();
      w.ShowPage(true);
    };
    // A new window is a picture window from its first layout on: its text
    // box is neither made nor shown on the way.
    if (placing) {
      layOut();
      placeFirst_(w, tag_);
    }
    if (placing) {
      layOut();
      w.PaintAroundNow();
    }
    // A page that cannot be read says why.
    if (w.ImageControl().SetPictureFromFilePage(path, page > 0 ? page - 1 : 0) < 0)
      throw zt::Error(zt::errnum::kPathFileAccess, Docuvant::GetErrorInfo().description);
    if (!placing) layOut();
    // A page shown anew starts with the caret before its first word: the
    // selection of the page left numbers words of another page.
    w.Ports().PageView().SetImageSelection(w.DocTag(), 1, 0);
    if (!picture.zoomAfterWords) w.Ports().PageView().ApplyZoomDecision(w.DocTag(), picture.firstDisplay);
  }

  int16_t tag_;
  app::Documents& docs_;
  std::function<void(frmChildDoc&, int16_t)> placeFirst_;
  std::shared_ptr<frmChildDoc> form_;
};

ChildDocView* ViewOf(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  return doc ? dynamic_cast<ChildDocView*>(&doc->View()) : nullptr;
}

}  // namespace

Highlight::HighlightedWindow* TagWindows::HighlightedWindowOf(int16_t doc) {
  return WindowOfTag(doc);
}

frmChildDoc* Window(app::Documents& documents, int16_t tag) {
  ChildDocView* view = ViewOf(documents, tag);
  return view ? &view->Form() : nullptr;
}

void LeaveHighlighter(app::Documents& documents, int16_t tag) {
  frmChildDoc* w = Window(documents, tag);
  if (!w) return;
  WindowHighlightPorts& h = w->Ports().Highlights();
  if (h.HighlighterActive()) h.CancelHighlighter(tag);
}

SoundModule::VoiceNoteWindow* TagWindows::WindowOfDoc(int16_t doc) { return WindowOfTag(doc); }

zt::forms::MdiForm* DocumentWindows::MainFrame() const {
  return frame_ ? frame_->MdiParent() : nullptr;
}

bool DocumentWindows::AutoBackupText() { return app::Settings.AutoBackupText; }

void DocumentWindows::SetBusyPointer(bool busy) {
  if (zt::forms::MdiForm* main = MainFrame())
    main->SetMousePointer(busy ? zt::forms::MousePointer::Hourglass
                               : zt::forms::MousePointer::Default);
}

void DocumentWindows::ReportBackupFailure(const std::string& text) {
  zt::Report(false, "TextBoxModule::AutoBackupTextFile(): " + text);
  if (frame_) frame_->SetStatusText(text);
}

app::Documents& DocumentWindows::Table() const { return docs_; }

DocumentWindows::DocumentWindows(const DocWindowPorts& neighbours, app::FrameFace* frame)
    : n_(neighbours), docs_(neighbours.Documents()), frame_(frame) {
  docs_.makeView = [this](int16_t tag) {
    return std::make_unique<ChildDocView>(tag, n_, TakeWindow(), [this](frmChildDoc& w, int16_t t) {
      zt::Guard("ShowDocumentWindow", [&] { PlaceWindow(w, t); });
      unfocused_.insert(t);
    });
  };
}

DocumentWindows::~DocumentWindows() {
  // The windows live on the neighbours: they go with this object.
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (ViewOf(docs_, t)) docs_.Unload(t);
  docs_.makeView = nullptr;
  spareWindow_.reset();
}

std::shared_ptr<frmChildDoc> DocumentWindows::TakeWindow() {
  if (spareWindow_) return std::exchange(spareWindow_, nullptr);
  return std::make_shared<frmChildDoc>(n_, activation_);
}

void DocumentWindows::MakeSpareWindow() {
  if (spareWindow_) return;
  zt::Guard("MakeSpareWindow", [&] {
    auto made = std::make_shared<frmChildDoc>(n_, activation_);
    // Its sub-window is made now too, hidden: the open sizes, places and
    // shows it.
    if (zt::forms::MdiForm* parent = MainFrame()) made->PrepareMdiChild(*parent);
    spareWindow_ = std::move(made);
  });
}

void DocumentWindows::MakeSparesAfterPaintOf(zt::forms::Form& form) {
  // The next open fills and shows the window made then.  A form may be
  // painted after the table, or these windows, are gone.
  form.AfterFirstPaint([table = docs_.Later(), windows = std::weak_ptr<DocumentWindows*>(self_)] {
    if (auto docs = table.lock()) fileModule::MakeSpareWorkingCopy(*docs);
    if (auto self = windows.lock()) (*self)->MakeSpareWindow();
  });
}

bool DocumentWindows::PlaceWindow(frmChildDoc& w, int16_t tag) {
  const bool first = !w.Visible();
  if (zt::forms::MdiForm* parent = frame_ ? frame_->MdiParent() : nullptr) {
    if (first) {
      // A new window takes most of the document area, a little below and
      // right of the one before it; placed before it is shown, it is laid
      // out once.
      w.MakeMdiChild(*parent);
      const int32_t step = 300 * ((tag - 1) % 6);
      zt::forms::SetOuterSize(w, frame_->ClientWidth() * 3 / 4, frame_->ClientHeight() * 3 / 4);
      w.Move(step, step);
    }
    w.ShowAsMdiChild(*parent);
  } else {
    if (w.Width() < 1500) w.Resize(9000, 7000);
    w.Show();
    w.Activate();
  }
  w.UpdateEditingDisabledCaption();
  w.SizeDocControls();
  return first;
}

void DocumentWindows::ShowDocumentWindow(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  if (!w) return;
  zt::Guard("ShowDocumentWindow", [&] {
    // A window placed before its page was in takes its focus now, when it
    // shows what it holds.
    const bool placedFirst = PlaceWindow(*w, tag);
    const bool first = unfocused_.erase(tag) > 0 || placedFirst;
    // A window the frame has just shown has no focused control of its own
    // yet: the keys go to its text or page at once, not after a click.
    if (first) {
      MakeSparesAfterPaintOf(*w);
      if (w->IsDisplayingText()) {
        w->Text().FocusDocumentText();
      } else {
        w->TakeFocus();
      }
    }
  });
}

int16_t DocumentWindows::OpenDocument(const std::string& path, bool asNew, const std::string& caption) {
  const int16_t kind = fileModule::OpenFile(docs_, path, asNew, caption);
  if (kind > 0) ShowDocumentWindow(docs_.ActiveDocTag());
  return kind;
}

bool DocumentWindows::OpenResultWindow(const std::string& path, const std::string& caption) {
  // As new: a second report opens beside the first, and neither is kept
  // in the recent files.
  if (OpenDocument(path, true, caption) <= 0) return false;
  const int16_t tag = docs_.ActiveDocTag();
  if (app::DocModel* doc = docs_.Doc(tag)) {
    doc->SetFileReadOnly(true);
    // A report is read, not written in, and goes with the dictionary
    // windows when those make room for another document.
    doc->IsDictionaryWindow = true;
    doc->currentFileFormat = 1;
    // Every report is written to the one report file: a window that kept
    // its name would be brought forward, stale, for the next.
    doc->strFormFile.clear();
  }
  SetDocEditingEnabled(tag, false);
  UpdateEditCommands(tag);
  return true;
}

bool DocumentWindows::CloseDocument(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  if (!w) {
    // A model without a window of its own (a test's headless view).
    return fileModule::CloseDoc(docs_, tag);
  }
  if (!w->QueryUnload()) return false;
  w->UnloadWithoutAsking();
  return true;
}

bool DocumentWindows::CloseAllDocuments(bool dictionaryOnly) {
  // A window that stays (its changes kept by the user) leaves the others
  // to close all the same.
  bool all = true;
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t) {
    app::DocModel* doc = docs_.Doc(t);
    if (!doc || (dictionaryOnly && !doc->IsDictionaryWindow)) continue;
    if (!CloseDocument(t)) all = false;
  }
  return all;
}

// ---- the annotation tables as the page handlers use them -------------------------------

app::ChildDocData* TableNotes::Data(int16_t doc) {
  frmChildDoc* w = Window(documents_, doc);
  return w ? w->Data() : nullptr;
}

bool TableNotes::CacheHSN(int16_t doc, bool force) {
  app::ChildDocData* d = Data(doc);
  return d ? d->CacheHSN(force) : true;
}

int32_t TableNotes::HSNChangeCount(int16_t doc) {
  app::ChildDocData* d = Data(doc);
  return d ? d->Tables().HSNChangeCount() : 0;
}

int32_t TableNotes::FindSoundIndex(int16_t doc, int32_t id) {
  app::ChildDocData* d = Data(doc);
  if (!d) return 0;
  for (int32_t i = 1; i <= d->Tables().GetNumSounds(); ++i)
    if (d->Tables().GetSoundIdent(i) == id) return i;
  return 0;
}

int32_t TableNotes::SoundPosition(int16_t doc, int32_t index) {
  app::ChildDocData* d = Data(doc);
  return d && index > 0 ? d->Tables().GetSoundPosition(index) : 0;
}

void TableNotes::SetSoundPosition(int16_t doc, int32_t index, int32_t position) {
  if (app::ChildDocData* d = Data(doc); d && index > 0) d->Tables().SetSoundPosition(index, position);
}

void TableNotes::SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) {
  if (app::ChildDocData* d = Data(doc); d && index > 0) d->Tables().SetSoundTopLeft(index, packed);
}

void TableNotes::RemoveAllAnnotations(int16_t doc) {
  if (app::ChildDocData* d = Data(doc)) d->Tables().ImageControlRemoveAllAnnotations();
}

void TableNotes::RemoveSelectAnnotations(int16_t doc) {
  if (app::ChildDocData* d = Data(doc)) d->Tables().ImageControlRemoveSelectAnnotations();
}

// ---- what the frame asks ----------------------------------------------------------------

void DocumentWindows::InitDocWindows() {
  // The table takes the folders of the logged-on user.
  const app::AppPaths& p = app::Paths;
  if (!p.UserDocumentFolder.empty() || !p.MyDocumentsFolder.empty())
    docs_.userFolder = p.UserDocumentFolder.empty() ? p.MyDocumentsFolder : p.UserDocumentFolder;
  if (!p.TempFolder.empty()) docs_.tempFolder = p.TempFolder;
  if (!p.ProgramFolder.empty()) docs_.programFolder = p.ProgramFolder;
  if (!p.SettingsFolder.empty()) docs_.settingsFolder = p.SettingsFolder;
  // A session's first open takes them too, when the start shows no
  // document whose paint would make them.
  if (zt::forms::MdiForm* parent = MainFrame()) MakeSparesAfterPaintOf(*parent);
}

int16_t DocumentWindows::OpenFile(const std::string& path, const std::string& caption) {
  return OpenDocument(path, false, caption);
}

int16_t DocumentWindows::OpenRecentFile(const std::string& path) {
  const int16_t kind = fileModule::OpenFile(docs_, path, false, {}, false, true);
  if (kind > 0) {
    ShowDocumentWindow(docs_.ActiveDocTag());
  } else if (kind < 0) {
    if (frmChildDoc* w = Window(docs_, docs_.ActiveDocTag()))
      zt::forms::SetWindowState(*w, zt::forms::WindowState::Maximized);
  }
  return kind;
}

void DocumentWindows::PrepareToOpen(const std::string& path) { n_.Ocr().ReadAheadOfOpen(path); }

void DocumentWindows::RestoreCrashBackups() {
  fileModule::RestoreCrashBackups(docs_);
  // The restored backups open in windows of their own.
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (frmChildDoc* w = Window(docs_, t); w && !w->Visible()) ShowDocumentWindow(t);
}

void DocumentWindows::DeleteTempImageFiles() { fileModule::DeleteTempImageFiles(docs_); }
void DocumentWindows::DeleteTempFilesAtExit() { ::Reading::DeleteTempFilesAtExit(docs_); }
void DocumentWindows::DeleteTempSoundAndScanFiles() {
  ::Reading::DeleteTempSoundAndScanFiles(docs_);
}
void DocumentWindows::SafeKill(const std::string& path) { fileModule::SafeKill(path); }
bool DocumentWindows::AllowAnotherDoc() { return ::Reading::AllowAnotherDoc(docs_); }

bool DocumentWindows::QueryUnload(int16_t doc) {
  if (!docs_.Doc(doc)) return true;
  return CloseDocument(doc);
}

void DocumentWindows::CloseActiveDoc() { fileModule::CloseActiveDoc(docs_); }

namespace {

// The Save and Save As commands on the table's active window.
void SaveActive(app::Documents& docs, bool as) {
  const int16_t tag = docs.ActiveDocTag();
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) {
    zt::ShowPromptedNotice(as ? "SAVE FILE AS...: There are no open files to save!"
                              : "SAVE FILE: There are no open files to save!",
                           zt::mb::kOk | zt::mb::kExclamation, "");
    return;
  }
  if (doc->FormFileIsHelpFile) {
    zt::ShowPromptedNotice("Cannot save changes to help files!", zt::mb::kOk | zt::mb::kExclamation,
                           "");
    return;
  }
  if (!as) {
    fileModule::SaveFile(docs, tag);
    return;
  }
  std::string name;
  fileModule::SaveFileAs(docs, tag, name);
}

}  // namespace

void DocumentWindows::FileSaveCommand() { SaveActive(docs_, false); }
void DocumentWindows::FileSaveAsCommand() { SaveActive(docs_, true); }

void DocumentWindows::SaveFileAs(int16_t doc, const std::string& name) {
  if (!docs_.Doc(doc)) return;
  std::string target = name;
  fileModule::SaveFileAs(docs_, doc, target, true);
}

int16_t DocumentWindows::TagOrActive(int16_t doc) { return doc > 0 ? doc : docs_.ActiveDocTag(); }

void DocumentWindows::GoToFirstPage(int16_t doc) {
  if (const int16_t t = TagOrActive(doc); docs_.Doc(t)) fileModule::GoToFirstPage(docs_, t);
}
void DocumentWindows::GoToLastPage(int16_t doc) {
  if (const int16_t t = TagOrActive(doc); docs_.Doc(t)) fileModule::GoToLastPage(docs_, t);
}
void DocumentWindows::GoToNextPage(int16_t doc) {
  if (const int16_t t = TagOrActive(doc); docs_.Doc(t)) fileModule::GoToNextPage(docs_, t);
}
void DocumentWindows::GoToPreviousPage(int16_t doc) {
  if (const int16_t t = TagOrActive(doc); docs_.Doc(t)) fileModule::GoToPreviousPage(docs_, t);
}
void DocumentWindows::GoToPage(int16_t doc, int32_t page) {
  if (const int16_t t = TagOrActive(doc); docs_.Doc(t)) fileModule::GoToPage(docs_, t, page);
}

void DocumentWindows::SavePageView() { fileModule::SavePageView(docs_); }
void DocumentWindows::ForgetPageView() { fileModule::ForgetPageView(docs_); }

int16_t DocumentWindows::ActiveDocTag() { return docs_.ActiveDocTag(); }
TextBoxModule::TextWindow* DocumentWindows::TextWindowOf(int32_t docTag) {
  frmChildDoc* w = docTag > 0 && docTag <= INT16_MAX ? Window(docs_, static_cast<int16_t>(docTag)) : nullptr;
  return w ? &w->Text() : nullptr;
}
TextBoxModule::BackupWindow* DocumentWindows::BackupWindowOf(int16_t doc) {
  frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr;
  return w ? &w->Text() : nullptr;
}
std::string DocumentWindows::UserFolder() { return docs_.userFolder; }
std::vector<int32_t> DocumentWindows::OpenDocTags() {
  std::vector<int32_t> tags;
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (Window(docs_, t)) tags.push_back(t);
  return tags;
}
void DocumentWindows::SetCurrentDocTag(int32_t docTag) {
  n_.State().currentDocumentTag = static_cast<int16_t>(docTag);
}
void DocumentWindows::MarkConversionListStale() { fileModule::ForgetTIFFCvtList(docs_); }
bool DocumentWindows::UseWord() { return app::State.UseWordForConversions != 0; }

bool DocumentWindows::ActiveDocHasSelectedNote() { return n_.Notes().NoteSelected(ActiveDocTag()); }

void DocumentWindows::FocusDocument(int16_t doc) {
  if (frmChildDoc* w = Window(docs_, doc); w && w->Visible()) w->Activate();
}

std::vector<WindowEntry> DocumentWindows::OpenWindows() {
  std::vector<WindowEntry> out;
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t) {
    app::DocModel* doc = docs_.Doc(t);
    if (!doc) continue;
    frmChildDoc* w = Window(docs_, t);
    out.push_back({t, w ? w->Caption() : doc->Caption(), doc->IsDictionaryWindow});
  }
  return out;
}

std::vector<int16_t> DocumentWindows::OpenDocs() {
  std::vector<int16_t> out;
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (docs_.Doc(t)) out.push_back(t);
  return out;
}

void DocumentWindows::UpdateEditCommands(int16_t doc) { n_.Modes().UpdateEditCommands(doc); }
bool DocumentWindows::EditUnderlyingTextOn() { return n_.Ocr().EditUnderlyingTextActive(); }
int16_t DocumentWindows::ZoneEditorDocTag() { return n_.Ocr().ZoneEditorDocTag(); }
int16_t DocumentWindows::HFEditorDocTag() { return n_.Ocr().HFEditorDocTag(); }

std::string DocumentWindows::GetMyCaptionName(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->GetMyCaptionName() : std::string();
}
bool DocumentWindows::IsDirty(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->IsDirty();
}
void DocumentWindows::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = Window(docs_, doc)) w->MarkDirty();
}
bool DocumentWindows::IsDisplayingPicture(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->IsDisplayingPicture();
}
bool DocumentWindows::IsUntitled(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return !m || m->bIsUntitled();
}

std::string DocumentWindows::FileName(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m ? m->GetMyFileName() : std::string();
}

int DocumentWindows::SaveFile(int16_t doc) { return fileModule::SaveFile(docs_, doc); }

std::string DocumentWindows::SelectedText(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  if (!w) return {};
  if (!w->IsDisplayingPicture()) return w->Text().TextBox().SelText();
  WindowPageViewPorts& view = n_.PageView();
  const int32_t start = view.SelectStartWord(doc);
  const int32_t length = view.SelectLength(doc);
  std::string text;
  for (int32_t word = start; start >= 0 && word < start + length; ++word) {
    if (word > start) text.push_back(' ');
    text += view.WordText(doc, word);
  }
  return text;
}

std::string DocumentWindows::ListFileName(bool save) {
  return GetFile::FileDialog(docs_, save ? GetFile::kSave : GetFile::kOpen, "*.TXT|*.txt|", 1, "", "");
}

std::string DocumentWindows::TextBoxText(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->Text().TextBox().Text() : std::string();
}
bool DocumentWindows::IsTextDocument(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->IsDisplayingText() && !w->IsDisplayingIEControl();
}
bool DocumentWindows::DocumentOpen(int32_t docTag) {
  return docTag > 0 && docs_.Doc(static_cast<int16_t>(docTag)) != nullptr;
}
int32_t DocumentWindows::DocumentPageCount(int32_t docTag) {
  return DocumentOpen(docTag) ? fileModule::GetNumPages(docs_, static_cast<int16_t>(docTag)) : 0;
}
bool DocumentWindows::PagesArriving(int32_t docTag) {
  return DocumentOpen(docTag) && docs_.Recognition().IsDocInFileQueue(static_cast<int16_t>(docTag));
}
void DocumentWindows::CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) {
  fileFormats::CollateScannedPages(docs_, static_cast<int16_t>(docTag), pagesBefore, backStart);
}
std::string DocumentWindows::ActiveDocCaption() {
  frmChildDoc* w = Window(docs_, docs_.ActiveDocTag());
  return w ? w->GetMyCaptionName() : std::string();
}
int32_t DocumentWindows::CurrentDocTag() { return docs_.ActiveDocTag(); }
bool DocumentWindows::CaretBlinking() { return n_.State().caretBlinking; }

void DocumentWindows::RemoveSelectionMarks() {
  const int16_t doc = docs_.ActiveDocTag();
  if (frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr) w->Ports().Notes().RemoveSelectAnnotations(doc);
}

void DocumentWindows::DrawSelectionCaret() {
  const int16_t doc = docs_.ActiveDocTag();
  if (frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr; w && w->IsDisplayingPicture())
    w->Page().HighlightImageSelection(0);
}

bool DocumentWindows::FormatText(int16_t doc, TextBoxModule::FontChange change) {
  frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr;
  return w && TextBoxModule::ChangeFont(w->Text().TextBox(), change);
}

void DocumentWindows::RightButtonPopup(int16_t doc) {
  if (frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr) w->RightButtonPopup();
}

void DocumentWindows::SelectedNotePopup(int16_t doc) {
  frmChildDoc* w = doc > 0 ? Window(docs_, doc) : nullptr;
  if (w && w->Data()) w->Notes().NoteContextMenu(w->Data()->Fields.objSelectedNote);
}

bool DocumentWindows::CopyProtected(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->Model() && w->Model()->CopyProtected;
}
bool DocumentWindows::DocEditingEnabled(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->Model() && w->Model()->DocEditingEnabled;
}
void DocumentWindows::SetDocEditingEnabled(int16_t doc, bool enabled) {
  frmChildDoc* w = Window(docs_, doc);
  if (!w) return;
  if (w->Model()) w->Model()->DocEditingEnabled = enabled;
  w->UpdateEditingDisabledCaption();
  w->CheckEditing();
}
void DocumentWindows::SizeDocControls(int16_t doc) {
  if (frmChildDoc* w = Window(docs_, doc)) w->SizeDocControls();
}
int32_t DocumentWindows::RulerHeight(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->RulerHeight() : 0;
}
bool DocumentWindows::CanUndo(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->Text().TextBox().UnDoAction() != 0;
}
void DocumentWindows::Undo(int16_t doc) {
  if (frmChildDoc* w = Window(docs_, doc)) {
    w->Text().TextBox().SetUnDoAction(1);
    w->Text().UpdateTextPageCount();
  }
}
void DocumentWindows::ForceCloseStickyOrTextNoteEdit(int16_t doc) {
  if (Window(docs_, doc)) n_.Notes().ForceCloseStickyOrTextNoteEdit(doc);
}
void DocumentWindows::CheckThumbnailDisplay(int16_t doc) {
  if (frmChildDoc* w = Window(docs_, doc)) w->CheckThumbnailDisplay();
}
void DocumentWindows::ZoomText(int16_t doc, int32_t percent) {
  if (frmChildDoc* w = Window(docs_, doc)) w->ZoomText(percent);
}
void DocumentWindows::ZoomDocument(int16_t doc, int32_t percent) {
  if (frmChildDoc* w = Window(docs_, doc)) w->ZoomDocument(percent);
}
bool DocumentWindows::HasDocumentObject(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m && m->ZNDLFile();
}
std::string DocumentWindows::DocumentTag(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m && m->ZNDLFile() ? m->ZNDLFile()->Tag() : std::string();
}
void DocumentWindows::SetDocumentTag(int16_t doc, const std::string& tag) {
  app::DocModel* m = docs_.Doc(doc);
  if (m && m->ZNDLFile()) m->ZNDLFile()->SetTag(tag);
}
void DocumentWindows::SetTextBackColor(int16_t doc, int16_t colourNumber) {
  if (frmChildDoc* w = Window(docs_, doc))
    w->Text().TextBox().SetBackColor(static_cast<int32_t>(ColorNumberToRGB(colourNumber)));
}
int32_t DocumentWindows::CurrentPageNumber(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 1;
}
int32_t DocumentWindows::PageOffset(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m ? m->nPageOffset : 0;
}
bool DocumentWindows::FormFileIsZNDLFile(int16_t doc) {
  app::DocModel* m = docs_.Doc(doc);
  return m && m->FormFileIsZNDLFile;
}
int32_t DocumentWindows::TextPageNumber(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->Text().TextBox().PageNumber() + 1 : 1;
}
int32_t DocumentWindows::PageCount(int16_t doc) { return fileModule::GetNumPages(docs_, doc); }

namespace {

bool* ShowFlag(frmChildDoc& w, const std::string& flag) {
  if (flag == "ShowNoteAnns") return &w.ShowNoteAnns;
  if (flag == "ShowSoundAnns") return &w.ShowSoundAnns;
  if (flag == "ShowHighlightingAnns") return &w.ShowHighlightingAnns;
  if (flag == "ShowCircleAnns") return &w.ShowCircleAnns;
  if (flag == "ShowBookmarkAnns") return &w.ShowBookmarkAnns;
  return nullptr;
}

}  // namespace

bool DocumentWindows::ShowAnns(int16_t doc, const std::string& flag) {
  frmChildDoc* w = Window(docs_, doc);
  bool* f = w ? ShowFlag(*w, flag) : nullptr;
  return f && *f;
}
void DocumentWindows::SetShowAnns(int16_t doc, const std::string& flag, bool value) {
  frmChildDoc* w = Window(docs_, doc);
  if (bool* f = w ? ShowFlag(*w, flag) : nullptr) *f = value;
}
void DocumentWindows::ImageControlRemoveNoteAnnotations(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  if (w && w->Data()) w->Data()->Tables().ImageControlRemoveNoteAnnotations();
}
void DocumentWindows::ImageControlRemoveHighlightAnnotations(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  if (w && w->Data()) w->Data()->Tables().ImageControlRemoveHighlightAnnotations();
}
void DocumentWindows::AnnotateHighlights(int16_t doc) {
  if (IsDisplayingPicture(doc)) n_.Highlights().RefreshImageHighlights(doc);
}
void DocumentWindows::AnnotateNotes(int16_t doc) {
  if (Window(docs_, doc)) n_.Notes().AnnotateNotes(doc);
}
void DocumentWindows::InvalidatePageCaches() { n_.Ocr().InvalidatePageCaches(); }
int32_t DocumentWindows::TextSelLength(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->Text().TextBox().SelLength() : 0;
}
void DocumentWindows::SetTextSelLength(int16_t doc, int32_t length) {
  if (frmChildDoc* w = Window(docs_, doc)) w->Text().TextBox().SetSelLength(length);
}
int16_t DocumentWindows::MozillaSocket(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w ? w->nMozillaSocket : 0;
}

void DocumentWindows::ChangeWordSpacing(bool widen) {
  if (frmChildDoc* w = Window(docs_, ActiveDocTag()))
    TextBoxModule::ChangeWordSpacing(w->Text().TextBox(), widen);
}

void DocumentWindows::MarkHypertext(int32_t tag, bool link) {
  frmChildDoc* w = Window(docs_, ActiveDocTag());
  if (!w) return;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  box.SetHTag(tag);
  if (!link) return;
  box.SetFontColor(static_cast<int32_t>(ColorNumberToRGB(9)));
  box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, 9));
}

// An empty read-only document in a window of its own, its kind the web
// page, as the picture results' windows are made.
int16_t DocumentWindows::NewWebPageWindow(const std::string& caption) {
  const int16_t tag = docs_.GetNewDocumentIndex();
  try {
    app::DocModel& doc = *docs_.Doc(tag);
    fileModule::StartTextDocument(docs_, doc);
    doc.FormFileIsZNDLFile = false;
    doc.SetFileReadOnly(true);
    doc.DocEditingEnabled = false;
    doc.currentFileFormat = 1;
    doc.CopyProtected = true;
    doc.NoPrinting = true;
    doc.SetCaption(caption);
    if (!fileModule::DisplayASCIIText(docs_, {}, false, tag))
      zt::Raise(zt::errnum::kInvalidCall, "no text");
    frmChildDoc* w = Window(docs_, tag);
    if (!w) zt::Raise(zt::errnum::kInvalidCall, "no window");
    w->SetIsIEControl();
    docs_.SetActiveDocTag(tag);
    ShowDocumentWindow(tag);
    w->SetCaptionClean(caption);
    return tag;
  } catch (...) {
    zt::ReportCurrentException("NewWebPageWindow");
    docs_.Unload(tag);
    return 0;
  }
}

bool DocumentWindows::DisplayFileInWebPage(int16_t doc, const std::string& path) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->DisplayFileInIEControl(path);
}

bool DocumentWindows::IsDisplayingWebPage(int16_t doc) {
  frmChildDoc* w = Window(docs_, doc);
  return w && w->IsDisplayingIEControl();
}

}  // namespace docwindow

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/childdocs.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/core/apppaths.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/frmmdi.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/eventloop.h"
#include "platform/forms/framewindow.h"

namespace docwindow {

namespace {

// The table's view of a window: the window itself, bound to its model on
// first use (the model is made after its view).  When the model goes, the
// window unloads (when it was not already unloading) and is destroyed on
// a later turn of the loop, never inside one of its own events.
class ChildDocView : public app::DocView {
 public:
  // Loads the form at once but leaves it without a model; Form() does the binding later. The form
  // is held by a shared pointer so that the destructor can hand its last reference to the event
  // loop.
  explicit ChildDocView(int16_t tag) : tag_(tag), form_(std::make_shared<frmChildDoc>()) {
    form_->Load();
  }
  // Forget runs first, then the unload, which is skipped for a form that is already unloading or
  // was never loaded. The posted task holds the form, which is released when the loop drops that
  // task. Without a UI loop the local reference is the last one here, and the form is destroyed as
  // this destructor ends.
  ~ChildDocView() override {
    form_->Forget();
    if (!form_->IsUnloading() && form_->Loaded()) zt::Guard("ChildDocView", [&] { form_->Unload(); });
    std::shared_ptr<frmChildDoc> keep = std::move(form_);
    if (zt::EventLoop* ui = zt::EventLoop::UiOrNull())
      ui->Post([keep] { (void)keep; }, "frmChildDoc.Release");
  }

  // Binds only when the slot's model names this very view as its own. Until then the form is
  // returned unbound, so callers must still allow for a null Model(). Once bound, later calls go
  // straight to the return.
  frmChildDoc& Form() {
    if (!form_->Model()) {
      if (app::DocModel* doc = app::Docs().Doc(tag_); doc && &doc->View() == this) {
        form_->Attach(doc);
        form_->DefaultDocumentData();  // again, now that the slot is the window's
      }
    }
    return *form_;
  }

  bool ShowPicture(const std::string& path, int32_t page, bool firstDisplay) override {
    frmChildDoc& w = Form();
    // Pages count from 1 here and from 0 in the control: page 3 is passed as 2, and 0 or a
    // negative page as 0. A failed load returns before ShowPage, so neither the page's visibility
    // nor the zoom is touched.
    if (w.ImageControl().SetPictureFromFilePage(path, page > 0 ? page - 1 : 0) < 0) return false;
    w.ShowPage(true);
    PageView().ApplyZoomDecision(w.DocTag(), firstDisplay);
    return true;
  }
  void ClearPicture() override {
    frmChildDoc& w = Form();
    w.ImageControl().Clear();
    w.ShowPage(false);
  }
  ATX45Lib::TextDocument& TextBox() override { return Form().TextBox(); }
  ATX45Lib::TextDocument* LowerTextBox() override { return &Form().TextBox2(); }
  void SetUseLowerTextBox(bool lower) override { Form().SetBoxInUse(lower ? 2 : 1); }
  // The const queries from here read form_ directly, since Form() may bind the model and is not
  // const. Asking them therefore never triggers the binding.
  bool ImageVisible() const override { return form_->PageShown(); }
  int32_t XScroll() const override { return form_->XScroll(); }
  int32_t YScroll() const override { return form_->YScroll(); }
  int16_t ZoomPercent() const override { return form_->DocZoomPercent; }
  void RestoreView(int32_t x, int32_t y, int16_t zoomPercent) override {
    frmChildDoc& w = Form();
    // Zoom comes before scrolling, because the saved positions belong to the picture at its
    // restored size; zooming afterwards could shift the place just restored.
    w.ZoomPicture(zoomPercent);
    w.ScrollImageToX(x);
    w.ScrollImageToY(y);
  }
  void Focus() override {
    if (form_->Visible()) form_->Activate();
  }

 private:
  int16_t tag_;
  std::shared_ptr<frmChildDoc> form_;
};

// Null both for a free slot and for a model whose view is of another kind, such as a headless one.
// CloseDocument relies on the second case to close such models.
ChildDocView* ViewOf(int16_t tag) {
  app::DocModel* doc = app::Docs().Doc(tag);
  return doc ? dynamic_cast<ChildDocView*>(&doc->View()) : nullptr;
}

}  // namespace

void InstallDocumentWindows() {
  app::Docs().makeView = [](int16_t tag) { return std::make_unique<ChildDocView>(tag); };
}

// A lookup goes through Form(), so it can also be the first use that binds the window to its
// model.
frmChildDoc* Window(int16_t tag) {
  ChildDocView* view = ViewOf(tag);
  return view ? &view->Form() : nullptr;
}

void ShowDocumentWindow(int16_t tag) {
  frmChildDoc* w = Window(tag);
  if (!w) return;
  zt::Guard("ShowDocumentWindow", [&] {
    if (mainframe::frmMDI* frame = mainframe::frmMDI::Current()) {
      // Read before the window is shown, because afterwards it would be visible in either case. A
      // window shown again thus keeps the size and place the user gave it.
      const bool first = !w->Visible();
      w->ShowAsMdiChild(*frame);
      if (first) {
        // A new window takes most of the document area, a little below and
        // right of the one before it.
        const int32_t step = 300 * ((tag - 1) % 6);
        zt::forms::SetOuterSize(*w, frame->CalcClientWidth() * 3 / 4,
                                frame->CalcClientHeight() * 3 / 4);
        // The offset repeats after six tags: tag 1 sits at 0, tag 2 at 300, tag 6 at 1500, and tag
        // 7 is back at 0.
        w->Move(step, step);
      }
    } else {
      // With no frame to size against, a window narrower than 1500 gets a fixed size; a wider one
      // keeps its own.
      if (w->Width() < 1500) w->Resize(9000, 7000);
      w->Show();
      w->Activate();
    }
    // Done after the sizing in both branches, so the controls are laid out for the window's final
    // size.
    w->UpdateEditingDisabledCaption();
    w->SizeDocControls();
  });
}

int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption) {
  const int16_t kind = fileModule::OpenFile(path, asNew, caption);
  // Only a positive kind shows a window, and its tag is taken from the active document, so the
  // open must have made the new document the active one. For 0 or -1 the windows stay as they are
  // and the caller gets the value back.
  if (kind > 0) ShowDocumentWindow(app::Docs().ActiveDocTag());
  return kind;
}

bool CloseDocument(int16_t tag) {
  frmChildDoc* w = Window(tag);
  if (!w) {
    // A model without a window of its own (a test's headless view).
    return fileModule::CloseDoc(tag);
  }
  // The question is asked once, here. A refusal leaves the window loaded, and after consent the
  // unload must not ask again, hence UnloadWithoutAsking.
  if (!w->QueryUnload()) return false;
  w->UnloadWithoutAsking();
  return true;
}

bool CloseAllDocuments(bool dictionaryOnly) {
  app::Documents& docs = app::Docs();
  // Tags start at 1 and the bound is read afresh on each pass, since closing a document may change
  // the table.
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    app::DocModel* doc = docs.Doc(t);
    if (!doc || (dictionaryOnly && !doc->IsDictionaryWindow)) continue;
    // The first refusal ends the loop. Windows closed before it stay closed, and those with higher
    // tags are not asked.
    if (!CloseDocument(t)) return false;
  }
  return true;
}

// ---- the annotation tables as the page handlers use them -------------------------------

namespace {

// The notes seam over each window's own tables and page marks; the notes
// subsystem derives from it for the rest.
class TableNotes : public NotesSeam {
 public:
  // A tag without a window answers true here, while the counts, indexes and positions below answer
  // 0 for it.
  bool CacheHSN(int16_t doc, bool force) override {
    app::ChildDocData* d = Data(doc);
    return d ? d->CacheHSN(force) : true;
  }
  int32_t HSNChangeCount(int16_t doc) override {
    app::ChildDocData* d = Data(doc);
    return d ? d->Tables().HSNChangeCount() : 0;
  }
  // The tables' setters count their own changes.
  void CountTableChange(int16_t) override {}
  // Searches from index 1 and returns the first match; 0 means not found. With idents 7, 4 and 9,
  // asking for 4 gives 2. The position methods below do nothing for index 0, so a failed search
  // can be passed straight to them.
  int32_t FindSoundIndex(int16_t doc, int32_t id) override {
    app::ChildDocData* d = Data(doc);
    if (!d) return 0;
    for (int32_t i = 1; i <= d->Tables().GetNumSounds(); ++i)
      if (d->Tables().GetSoundIdent(i) == id) return i;
    return 0;
  }
  int32_t SoundPosition(int16_t doc, int32_t index) override {
    app::ChildDocData* d = Data(doc);
    return d && index > 0 ? d->Tables().GetSoundPosition(index) : 0;
  }
  void SetSoundPosition(int16_t doc, int32_t index, int32_t position) override {
    if (app::ChildDocData* d = Data(doc); d && index > 0) d->Tables().SetSoundPosition(index, position);
  }
  void SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) override {
    if (app::ChildDocData* d = Data(doc); d && index > 0) d->Tables().SetSoundTopLeft(index, packed);
  }
  void RemoveSelectAnnotations(int16_t doc) override {
    if (app::ChildDocData* d = Data(doc)) d->Tables().ImageControlRemoveSelectAnnotations();
  }

 private:
  // The window is looked up on each call and no pointer is kept, so a window that closes between
  // two calls leaves nothing stale here.
  static app::ChildDocData* Data(int16_t doc) {
    frmChildDoc* w = Window(doc);
    return w ? w->Data() : nullptr;
  }
};

}  // namespace

NotesSeam& WindowTableNotes() {
  static TableNotes notes;
  return notes;
}

// ---- workers ------------------------------------------------------------------------

namespace {

using mainframe::SetWorker;
using mainframe::WorkerCall;

// A worker about one window (call.number is its tag); 0 without one.
void WindowWorker(const char* name, std::function<int32_t(frmChildDoc&, WorkerCall&)> body) {
  // The window is found when the worker is called, not when it is registered, so one registration
  // serves windows opened later. The 0 for a missing window looks the same as a body's own 0,
  // which callers have to allow for.
  SetWorker(name, [body = std::move(body)](WorkerCall& call) -> int32_t {
    frmChildDoc* w = Window(static_cast<int16_t>(call.number));
    return w ? body(*w, call) : 0;
  });
}

}  // namespace

void RegisterDocWindowWorkers() {
  // A notes seam that is already installed stays. The table-backed one is put in only when there
  // is none, so a fuller seam has to be set before this call or replace it afterwards.
  if (!InstalledSeams().notes) SetNotesSeam(&WindowTableNotes());
  // The frame's load: the table takes the folders of the logged-on user
  // and its windows become document windows.
  SetWorker("Reading.InitDocWindows", [](WorkerCall&) -> int32_t {
    app::Documents& docs = app::Docs();
    const app::AppPaths& p = app::Paths;
    // The user's document folder is preferred and the general one is the fallback. With both empty
    // the table keeps the folder it has, and the same holds for each of the folders below.
    if (!p.UserDocumentFolder.empty() || !p.MyDocumentsFolder.empty())
      docs.userFolder = p.UserDocumentFolder.empty() ? p.MyDocumentsFolder : p.UserDocumentFolder;
    if (!p.TempFolder.empty()) docs.tempFolder = p.TempFolder;
    if (!p.ProgramFolder.empty()) docs.programFolder = p.ProgramFolder;
    if (!p.SettingsFolder.empty()) docs.settingsFolder = p.SettingsFolder;
    // The frame is looked up for each text, so the service can outlive a frame; without one the
    // text is dropped.
    docs.services.setStatusText = [](const std::string& text) {
      if (mainframe::frmMDI* frame = mainframe::frmMDI::Current()) frame->SetStatusText(text);
    };
    docs.services.setStateForDocument = [](int16_t tag, bool force) {
      StateModule::SetStateForDocument(tag, force);
    };
    // Comes after the folders and services, so windows made from here on find them already set.
    InstallDocumentWindows();
    return 0;
  });
  SetWorker("Reading.DeleteTempFilesAtExit", [](WorkerCall&) -> int32_t {
    ::Reading::DeleteTempFilesAtExit();
    return 0;
  });
  SetWorker("Reading.DeleteTempSoundAndScanFiles", [](WorkerCall&) -> int32_t {
    ::Reading::DeleteTempSoundAndScanFiles();
    return 0;
  });
  SetWorker("fileModule.OpenFile", [](WorkerCall& call) -> int32_t {
    return OpenDocument(call.text, false, call.caption);
  });
  SetWorker("fileModule.RestoreCrashBackups", [](WorkerCall&) -> int32_t {
    // Restoring fills the table without showing anything through ShowDocumentWindow, so the loop
    // goes over the slots afterwards. It passes over visible windows, which would otherwise be
    // activated again.
    fileModule::RestoreCrashBackups();
    // The restored backups open in windows of their own.
    for (int16_t t = 1; t <= app::Docs().UpperBound(); ++t)
      if (frmChildDoc* w = Window(t); w && !w->Visible()) ShowDocumentWindow(t);
    return 0;
  });
  SetWorker("fileModule.DeleteTempImageFiles", [](WorkerCall&) -> int32_t {
    fileModule::DeleteTempImageFiles();
    return 0;
  });
  SetWorker("fileModule.SafeKill", [](WorkerCall& call) -> int32_t {
    fileModule::SafeKill(call.text);
    return 0;
  });
  // number 1: the dictionary windows only.
  SetWorker("Reading.CloseAllDocs", [](WorkerCall& call) -> int32_t {
    return CloseAllDocuments(call.number == 1) ? 1 : 0;
  });
  SetWorker("Reading.AllowAnotherDoc",
            [](WorkerCall&) -> int32_t { return ::Reading::AllowAnotherDoc() ? 1 : 0; });
  // Answering yes also closes: this runs the whole of CloseDocument, not just the question. A free
  // slot answers 1, since nothing there can object, unlike the window workers below, which answer
  // 0 when there is no window.
  SetWorker("frmChildDoc.QueryUnload", [](WorkerCall& call) -> int32_t {
    const auto tag = static_cast<int16_t>(call.number);
    if (!app::Docs().Doc(tag)) return 1;
    return CloseDocument(tag) ? 1 : 0;
  });
  WindowWorker("frmChildDoc.GetMyCaptionName", [](frmChildDoc& w, WorkerCall& call) {
    call.text = w.GetMyCaptionName();
    return int32_t{1};
  });
  WindowWorker("frmChildDoc.IsDirty", [](frmChildDoc& w, WorkerCall&) { return int32_t{w.IsDirty()}; });
  WindowWorker("frmChildDoc.MarkDirty", [](frmChildDoc& w, WorkerCall&) {
    w.MarkDirty();
    return int32_t{0};
  });
  WindowWorker("frmChildDoc.IsDisplayingPicture",
               [](frmChildDoc& w, WorkerCall&) { return int32_t{w.IsDisplayingPicture()}; });
  // A window showing text through the IE control does not count as a text document here.
  WindowWorker("frmChildDoc.IsTextDocument", [](frmChildDoc& w, WorkerCall&) {
    return int32_t{w.IsDisplayingText() && !w.IsDisplayingIEControl()};
  });
  WindowWorker("frmChildDoc.CopyProtected", [](frmChildDoc& w, WorkerCall&) {
    return int32_t{w.Model() && w.Model()->CopyProtected};
  });
  WindowWorker("frmChildDoc.DocEditingEnabled", [](frmChildDoc& w, WorkerCall&) {
    return int32_t{w.Model() && w.Model()->DocEditingEnabled};
  });
  WindowWorker("frmChildDoc.SetDocEditingEnabled", [](frmChildDoc& w, WorkerCall& call) {
    // The flag is stored on the model first, so that the caption and the editing check that follow
    // are worked out from the new value.
    if (w.Model()) w.Model()->DocEditingEnabled = call.flag;
    w.UpdateEditingDisabledCaption();
    w.CheckEditing();
    return int32_t{0};
  });
  WindowWorker("frmChildDoc.SizeDocControls", [](frmChildDoc& w, WorkerCall&) {
    w.SizeDocControls();
    return int32_t{0};
  });
  WindowWorker("frmChildDoc.RulerHeight", [](frmChildDoc& w, WorkerCall&) { return w.RulerHeight(); });
  WindowWorker("frmChildDoc.CanUndo", [](frmChildDoc& w, WorkerCall&) {
    return int32_t{w.TextBox().UnDoAction() != 0};
  });
  WindowWorker("frmChildDoc.Undo", [](frmChildDoc& w, WorkerCall&) {
    w.TextBox().SetUnDoAction(1);
    return int32_t{0};
  });
  WindowWorker("frmChildDoc.ForceCloseStickyOrTextNoteEdit", [](frmChildDoc& w, WorkerCall&) {
    Notes().ForceCloseStickyOrTextNoteEdit(w.DocTag());
    return int32_t{0};
  });

  // What the frame's page and zoom boxes ask of a window (number: its tag).
  auto model = [](const WorkerCall& call) { return app::Docs().Doc(static_cast<int16_t>(call.number)); };
  // These four ask the model and not the window, so they also answer for a document whose view is
  // not a frmChildDoc, and they do not cause a window to be bound.
  SetWorker("frmChildDoc.HasDocumentObject", [model](WorkerCall& call) -> int32_t {
    app::DocModel* doc = model(call);
    return doc && doc->ZNDLFile() ? 1 : 0;
  });
  SetWorker("frmChildDoc.CurrentPageNumber", [model](WorkerCall& call) -> int32_t {
    app::DocModel* doc = model(call);
    // With no document or no current page the answer is 1, so the caller always has a page number
    // to show.
    return doc && doc->CurrentPage() ? doc->CurrentPage()->PageNumber() : 1;
  });
  SetWorker("frmChildDoc.nPageOffset", [model](WorkerCall& call) -> int32_t {
    app::DocModel* doc = model(call);
    return doc ? doc->nPageOffset : 0;
  });
  SetWorker("frmChildDoc.FormFileIsZNDLFile", [model](WorkerCall& call) -> int32_t {
    app::DocModel* doc = model(call);
    return doc && doc->FormFileIsZNDLFile ? 1 : 0;
  });
  WindowWorker("frmChildDoc.CheckThumbnailDisplay", [](frmChildDoc& w, WorkerCall&) {
    w.CheckThumbnailDisplay();
    return int32_t{0};
  });
  // text: the percent.
  WindowWorker("frmChildDoc.ZoomText", [](frmChildDoc& w, WorkerCall& call) {
    // atoi reads the leading digits, so "125%" gives 125. Text that does not start with a number
    // gives 0, which is passed on as it is.
    w.ZoomText(std::atoi(call.text.c_str()));
    return int32_t{0};
  });
  WindowWorker("frmChildDoc.ZoomDocument", [](frmChildDoc& w, WorkerCall& call) {
    w.ZoomDocument(std::atoi(call.text.c_str()));
    return int32_t{0};
  });

  // The Save and Save As commands on the active window.
  auto save = [](bool as) {
    // Builds one worker for each command. The flag is captured by value because the worker
    // outlives this call.
    return [as](WorkerCall&) -> int32_t {
      app::DocModel* doc = app::Docs().Doc(app::Docs().ActiveDocTag());
      if (!doc) {
        zt::ShowNotice(as ? "SAVE FILE AS...: There are no open files to save!"
                          : "SAVE FILE: There are no open files to save!",
                       zt::mb::kOk | zt::mb::kExclamation);
        return 0;
      }
      // Help files are turned away before either kind of save, so neither SaveFile nor SaveFileAs
      // is reached for them.
      if (doc->FormFileIsHelpFile) {
        zt::ShowNotice("Cannot save changes to help files!", zt::mb::kOk | zt::mb::kExclamation);
        return 0;
      }
      const int16_t tag = app::Docs().ActiveDocTag();
      if (!as) return fileModule::SaveFile(tag);
      std::string name;
      return fileModule::SaveFileAs(tag, name);
    };
  };
  SetWorker("fileModule.CloseActiveDoc", [](WorkerCall&) -> int32_t {
    fileModule::CloseActiveDoc();
    return 0;
  });
  SetWorker("vocalonModule.FileSaveCommand", save(false));
  SetWorker("vocalonModule.FileSaveAsCommand", save(true));

  // Page moves of the frame's page buttons and menus (number: the window;
  // text: the page for GoToPage).
  const std::pair<const char*, void (*)(int16_t)> moves[] = {
      {"fileModule.GoToFirstPage", &fileModule::GoToFirstPage},
      {"fileModule.GoToLastPage", &fileModule::GoToLastPage},
      {"fileModule.GoToPreviousPage", &fileModule::GoToPreviousPage},
      {"fileModule.GoToNextPage", &fileModule::GoToNextPage}};
  for (const auto& [name, move] : moves) {
    // The capture copies the function pointer under its own name, because a structured binding
    // cannot be captured directly in C++17. The copy also keeps the worker independent of the
    // local array.
    SetWorker(name, [move = move](WorkerCall& call) -> int32_t {
      // A number of 0 or less means the active document. The slot is checked before the move, so
      // with nothing open the button does nothing.
      const int16_t tag = call.number > 0 ? static_cast<int16_t>(call.number) : app::Docs().ActiveDocTag();
      if (app::Docs().Doc(tag)) move(tag);
      return 0;
    });
  }
  SetWorker("fileModule.GoToPage", [](WorkerCall& call) -> int32_t {
    const int16_t tag = call.number > 0 ? static_cast<int16_t>(call.number) : app::Docs().ActiveDocTag();
    // The page text goes through atoi, so text without a leading number asks for page 0.
    if (app::Docs().Doc(tag)) fileModule::GoToPage(tag, std::atoi(call.text.c_str()));
    return 0;
  });
}

// ---- the dispatch seam ------------------------------------------------------------------

namespace {

// Keeps no state of its own: each answer is fetched from the reading, OCR, notes or document side
// at the moment of the call. Requests about the active document go through CurrentDocTag, so they
// follow the table's active tag.
class Dispatch : public mainframe::DispatchSeam {
 public:
  bool IsReading() override { return ReadingAloud().IsReading(); }
  void StopReading() override { ReadingAloud().StopReading(); }
  bool EditUnderlyingTextOn() override { return Ocr().EditUnderlyingTextActive(); }
  int16_t ZoneEditorDocTag() override { return Ocr().ZoneEditorDocTag(); }
  int16_t HFEditorDocTag() override { return Ocr().HFEditorDocTag(); }
  int16_t CurrentDocTag() override { return app::Docs().ActiveDocTag(); }
  bool ActiveDocHasSelectedNote() override { return Notes().NoteSelected(CurrentDocTag()); }
  void FocusActiveDocument() override { FocusDocument(CurrentDocTag()); }
  void FocusDocument(int16_t tag) override {
    // A window that is missing or not yet shown is left alone, so asking for focus never brings up
    // a hidden window.
    if (frmChildDoc* w = Window(tag); w && w->Visible()) w->Activate();
  }
  std::vector<mainframe::DocWindowEntry> DocumentWindows() override {
    std::vector<mainframe::DocWindowEntry> out;
    app::Documents& docs = app::Docs();
    for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
      app::DocModel* doc = docs.Doc(t);
      if (!doc) continue;
      frmChildDoc* w = Window(t);
      // Free slots are skipped, so a position in the list is not a tag: slots 1 and 3 in use give
      // two entries, tagged 1 and 3. The caption is the window's own, or the model's when the slot
      // has no document window.
      out.push_back({t, w ? w->Caption() : doc->Caption(), doc->IsDictionaryWindow});
    }
    return out;
  }
  void UpdateEditCommands(int16_t tag) override { GUIModule::UpdateEditCommands(tag); }
};

}  // namespace

mainframe::DispatchSeam& DocWindowDispatchSeam() {
  static Dispatch seam;
  return seam;
}

}  // namespace docwindow

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/childdocs.h"

#include <memory>
#include <string>

#include "app/core/apppaths.h"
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
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace docwindow {

namespace {

// The table's view of a window: the window itself, bound to its model on
// first use (the model is made after its view).  When the model goes, the
// window unloads (when it was not already unloading) and is destroyed on
// a later turn of the loop, never inside one of its own events.
class ChildDocView : public app::DocView {
 public:
  explicit ChildDocView(int16_t tag) : tag_(tag), form_(std::make_shared<frmChildDoc>()) {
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
      if (app::DocModel* doc = app::Docs().Doc(tag_); doc && &doc->View() == this) {
        form_->Attach(doc);
        form_->DefaultDocumentData();  // again, now that the slot is the window's
      }
    }
    return *form_;
  }

  bool ShowPicture(const std::string& path, int32_t page, bool firstDisplay) override {
    (void)firstDisplay;
    frmChildDoc& w = Form();
    if (w.ImageControl().SetPictureFromFilePage(path, page > 0 ? page - 1 : 0) < 0) return false;
    w.ShowPage(true);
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
  bool ImageVisible() const override { return form_->PageShown(); }
  int32_t XScroll() const override { return form_->XScroll(); }
  int32_t YScroll() const override { return form_->YScroll(); }
  int16_t ZoomPercent() const override { return form_->DocZoomPercent; }
  void RestoreView(int32_t x, int32_t y, int16_t zoomPercent) override {
    frmChildDoc& w = Form();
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

ChildDocView* ViewOf(int16_t tag) {
  app::DocModel* doc = app::Docs().Doc(tag);
  return doc ? dynamic_cast<ChildDocView*>(&doc->View()) : nullptr;
}

}  // namespace

void InstallDocumentWindows() {
  app::Docs().makeView = [](int16_t tag) { return std::make_unique<ChildDocView>(tag); };
}

frmChildDoc* Window(int16_t tag) {
  ChildDocView* view = ViewOf(tag);
  return view ? &view->Form() : nullptr;
}

void ShowDocumentWindow(int16_t tag) {
  frmChildDoc* w = Window(tag);
  if (!w) return;
  zt::Guard("ShowDocumentWindow", [&] {
    if (mainframe::frmMDI* frame = mainframe::frmMDI::Current()) {
      w->Resize(frame->CalcClientWidth() * 3 / 4, frame->CalcClientHeight() * 3 / 4);
      w->ShowAsMdiChild(*frame);
    } else {
      if (w->Width() < 1500) w->Resize(9000, 7000);
      w->Show();
      w->Activate();
    }
    w->UpdateEditingDisabledCaption();
    w->SizeDocControls();
  });
}

int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption) {
  const int16_t kind = fileModule::OpenFile(path, asNew, caption);
  if (kind > 0) ShowDocumentWindow(app::Docs().ActiveDocTag());
  return kind;
}

bool CloseDocument(int16_t tag) {
  frmChildDoc* w = Window(tag);
  if (!w) {
    // A model without a window of its own (a test's headless view).
    return fileModule::CloseDoc(tag);
  }
  if (!w->QueryUnload()) return false;
  w->UnloadWithoutAsking();
  return true;
}

bool CloseAllDocuments(bool dictionaryOnly) {
  app::Documents& docs = app::Docs();
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    app::DocModel* doc = docs.Doc(t);
    if (!doc || (dictionaryOnly && !doc->IsDictionaryWindow)) continue;
    if (!CloseDocument(t)) return false;
  }
  return true;
}

// ---- workers ------------------------------------------------------------------------

namespace {

using mainframe::SetWorker;
using mainframe::WorkerCall;

// A worker about one window (call.number is its tag); 0 without one.
void WindowWorker(const char* name, std::function<int32_t(frmChildDoc&, WorkerCall&)> body) {
  SetWorker(name, [body = std::move(body)](WorkerCall& call) -> int32_t {
    frmChildDoc* w = Window(static_cast<int16_t>(call.number));
    return w ? body(*w, call) : 0;
  });
}

}  // namespace

void RegisterDocWindowWorkers() {
  // The frame's load: the table takes the folders of the logged-on user
  // and its windows become document windows.
  SetWorker("Reading.InitDocWindows", [](WorkerCall&) -> int32_t {
    app::Documents& docs = app::Docs();
    const app::AppPaths& p = app::Paths;
    if (!p.UserDocumentFolder.empty() || !p.MyDocumentsFolder.empty())
      docs.userFolder = p.UserDocumentFolder.empty() ? p.MyDocumentsFolder : p.UserDocumentFolder;
    if (!p.TempFolder.empty()) docs.tempFolder = p.TempFolder;
    if (!p.ProgramFolder.empty()) docs.programFolder = p.ProgramFolder;
    if (!p.SettingsFolder.empty()) docs.settingsFolder = p.SettingsFolder;
    docs.services.setStatusText = [](const std::string& text) {
      if (mainframe::frmMDI* frame = mainframe::frmMDI::Current()) frame->SetStatusText(text);
    };
    docs.services.setStateForDocument = [](int16_t tag, bool force) {
      StateModule::SetStateForDocument(tag, force);
    };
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
  SetWorker("Reading.CloseAllDocs", [](WorkerCall& call) -> int32_t {
    return CloseAllDocuments(call.flag) ? 1 : 0;
  });
  SetWorker("Reading.AllowAnotherDoc",
            [](WorkerCall&) -> int32_t { return ::Reading::AllowAnotherDoc() ? 1 : 0; });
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
}

// ---- the dispatch seam ------------------------------------------------------------------

namespace {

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
    if (frmChildDoc* w = Window(tag); w && w->Visible()) w->Activate();
  }
  std::vector<mainframe::DocWindowEntry> DocumentWindows() override {
    std::vector<mainframe::DocWindowEntry> out;
    app::Documents& docs = app::Docs();
    for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
      app::DocModel* doc = docs.Doc(t);
      if (!doc) continue;
      frmChildDoc* w = Window(t);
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

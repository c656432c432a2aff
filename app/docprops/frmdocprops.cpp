// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmdocprops.h"

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/docprops/frmencryption.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "outside/docstore/document.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace DocProps {
int16_t CurrentPropsCategory = 1;
}  // namespace DocProps

namespace {

constexpr const char* kCaptionSuffix = "General Options";
constexpr const char* kPaneTag = "Document Properties: Security Options";
constexpr const char* kHelpTopic = "dboxes/file_menu/db_doc_props_general";
constexpr int kQuestion = 32, kExclamation = 48, kYesNo = 4, kOkCancel = 1;
constexpr int16_t kOk = 1, kYes = 6;

app::DocModel* Model(int16_t tag) { return tag > 0 ? app::Docs().Doc(tag) : nullptr; }

bool Editable(const app::DocModel& m) {
  return !m.FileReadOnly() && !m.FormFileIsHelpFile && !m.IsDictionaryWindow;
}

bool DocContainsLockFeatures(const app::DocModel& m) {
  return m.ZNDLFile() &&
         !fileModule::GetPropValueFromObjTag(*m.ZNDLFile(), app::kDocLockKey).empty();
}

}  // namespace

frmDocProps::frmDocProps(DocProps::DocPropsPorts& ports)
    : Form("frmDocProps"),
      tvCategories(Add<TreeView>("tvCategories")),
      fraGeneral(Add<Frame>("fraGeneral")),
      chkSaveToolbars(Add<CheckBox>("chkSaveToolbars", &fraGeneral)),
      chkSaveLockFeatures(Add<CheckBox>("chkSaveLockFeatures", &fraGeneral)),
      chkNoCopy(Add<CheckBox>("chkNoCopy", &fraGeneral)),
      chkNoPrint(Add<CheckBox>("chkNoPrint", &fraGeneral)),
      cmdEncryption(Add<CommandButton>("cmdEncryption", &fraGeneral)),
      cmdOptionsOK(Add<CommandButton>("cmdOptionsOK")),
      cmdOptionsCancel(Add<CommandButton>("cmdOptionsCancel")),
      cmdOptionsHelp(Add<CommandButton>("cmdOptionsHelp")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Document Properties");
  Resize(7650, 4800);
  tvCategories.Move(120, 120, 2055, 3495);
  fraGeneral.Move(2295, 120, 5175, 3495);
  fraGeneral.SetBorderStyle(0);
  chkSaveToolbars.Move(120, 120, 4815, 315);
  chkSaveToolbars.SetCaption("Save Toolbars in Document");
  chkSaveLockFeatures.Move(120, 540, 4815, 315);
  chkSaveLockFeatures.SetCaption("Save Feature Locks in Document");
  chkNoCopy.Move(120, 960, 4815, 315);
  chkNoCopy.SetCaption("Prevent &Copying Document Content");
  chkNoPrint.Move(120, 1380, 4815, 315);
  chkNoPrint.SetCaption("Prevent &Printing Document");
  cmdEncryption.Move(120, 1920, 1815, 435);
  cmdEncryption.SetCaption("File &Encryption");
  cmdOptionsOK.Move(3600, 3840, 1215, 435);
  cmdOptionsOK.SetCaption("&OK");
  cmdOptionsOK.SetDefault(true);
  cmdOptionsCancel.Move(4920, 3840, 1215, 435);
  cmdOptionsCancel.SetCaption("&Cancel");
  cmdOptionsCancel.SetCancel(true);
  cmdOptionsHelp.Move(6240, 3840, 1215, 435);
  cmdOptionsHelp.SetCaption("&Help");

  tvCategories.NodeClick = [this](int index) { ShowTab(static_cast<int16_t>(index)); };
  chkNoCopy.Click = [this] {
    if (initialising_) return;
    OptSpeakButton(chkNoCopy.Value() ? "Copying document content not allowed"
                                     : "Copying document content allowed");
  };
  chkNoPrint.Click = [this] {
    if (initialising_) return;
    OptSpeakButton(chkNoPrint.Value() ? "Printing document not allowed"
                                      : "Printing document allowed");
  };
  chkNoCopy.GotFocus = [this] { OptSpeakButton("Prevent copying document content"); };
  chkNoPrint.GotFocus = [this] { OptSpeakButton("Prevent printing document"); };
  cmdEncryption.GotFocus = [this] { OptSpeakButton("File encryption"); };
  cmdOptionsOK.GotFocus = [this] { OptSpeakButton("OK"); };
  cmdOptionsCancel.GotFocus = [this] { OptSpeakButton("Cancel"); };
  cmdOptionsHelp.GotFocus = [this] { OptSpeakButton("Help"); };
  cmdEncryption.Click = [this] { EncryptionClick(); };
  cmdOptionsOK.Click = [this] { OKClick(); };
  cmdOptionsCancel.Click = [this] { OptionsCancel(); };
  cmdOptionsHelp.Click = [this] {
    ports_.ShutUpAll();
    OptSpeakButton("Showing document properties dialog help");
    ports_.ShowHelpTopic(kHelpTopic);
  };
}

frmDocProps::~frmDocProps() = default;

void frmDocProps::OptSpeakButton(const std::string& text) { ports_.SpeakButtonName(text); }

void frmDocProps::OnLoad() {
  docTag_ = app::Docs().ActiveDocTag();
  if (docTag_ <= 0 || !Model(docTag_)) {
    Unload();
    return;
  }
  zt::Guard("frmDocProps::InitCategories()", [this] {
    tvCategories.SetHideSelection(false);
    tvCategories.ClearNodes();
    tvCategories.AddNode("general", "General", "general");
  });
  InitValues();
  ShowTab(DocProps::CurrentPropsCategory);
}

void frmDocProps::InitValues() {
  SetMousePointer(MousePointer::Hourglass);
  initialising_ = true;
  InitGeneral();
  InitToolbars();
  initialising_ = false;
  SetMousePointer(MousePointer::Default);
}

void frmDocProps::InitGeneral() {
  zt::Guard("frmDocProps::InitGeneral()", [this] {
    app::DocModel& m = *Model(docTag_);
    const bool editable = Editable(m);
    const bool permissionsOpen = editable && m.FormFileIsZNDLFile && !m.bIsUntitled();
    chkNoCopy.SetValue(m.CopyProtected ? 1 : 0);
    chkNoCopy.SetEnabled(!m.CopyProtected && permissionsOpen);
    initialCopy_ = chkNoCopy.Value();
    chkNoPrint.SetValue(m.NoPrinting ? 1 : 0);
    chkNoPrint.SetEnabled(!m.NoPrinting && permissionsOpen);
    initialPrint_ = chkNoPrint.Value();
    // Only the program's own format is written through the store's
    // encryption; a text file would be saved plain under a password.
    cmdEncryption.SetEnabled(editable && m.FormFileIsZNDLFile && app::FeatureLocks.FileEncryption);
    if (DocContainsLockFeatures(m)) {
      chkSaveLockFeatures.SetValue(1);
      chkSaveLockFeatures.SetEnabled(false);
    } else {
      chkSaveLockFeatures.SetValue(0);
      chkSaveLockFeatures.SetEnabled(editable);
    }
  });
}

void frmDocProps::InitToolbars() {
  zt::Guard("frmDocProps::InitToolbars()", [this] {
    app::DocModel& m = *Model(docTag_);
    chkSaveToolbars.SetValue(ports_.DocContainsToolbarInfo(docTag_) ? 1 : 0);
    chkSaveToolbars.SetEnabled(app::FeatureLocks.CustomizableToolbarsEnabled &&
                               m.FormFileIsZNDLFile && m.ZNDLFile() && Editable(m));
  });
}

void frmDocProps::ShowTab(int16_t n) {
  // The General pane is the dialog's one category.
  if (n != 1) n = 1;
  tvCategories.SelectNode(n);
  UpdateCaption(n);
  DocProps::CurrentPropsCategory = n;
  fraGeneral.SetVisible(true);
  OptSpeakButton(kPaneTag);
}

void frmDocProps::UpdateCaption(int16_t n) {
  SetCaption(std::string("Document Properties: ") + (n == 1 ? kCaptionSuffix : ""));
}

void frmDocProps::OKClick() {
  if (chkSaveLockFeatures.Enabled() && chkSaveLockFeatures.Value() == 1) {
    std::string prompt = "Press return to continue";
    if (varModule::ZNDLBox(
            "You have selected to save Feature Locks in this document.  If you continue, the "
            "current \"Lock Features\" settings on this machine will be saved in this "
            "document.  This cannot be undone.  Are you sure you wish to continue?",
            &prompt, kYesNo, kQuestion, 0, this) != kYes)
      return;
  }
  ports_.ClearStatusText();
  OptSpeakButton("Unloading document properties dialog");
  if (!SaveChanges()) return;
  Unload();
}

bool frmDocProps::SaveChanges() {
  ports_.ShutUpAll();
  SetMousePointer(MousePointer::Hourglass);
  struct Restore {
    frmDocProps& f;
    ~Restore() { f.SetMousePointer(MousePointer::Default); }
  } restore{*this};
  if (!SaveGeneral()) return false;
  app::DocModel* m = Model(docTag_);
  if (!m) return false;
  zt::Guard("frmDocProps::SaveToolbars()",
            [&] { ports_.SaveTBToDoc(docTag_, chkSaveToolbars.Value() == 1); });
  if (chkSaveLockFeatures.Enabled() && chkSaveLockFeatures.Value() == 1 && m->ZNDLFile()) {
    zt::Guard("frmDocProps::SaveLockFeatures()", [&] {
      fileModule::SetPropValueInObjTag(*m->ZNDLFile(), app::kDocLockKey, StateModule::PackLockFeatures());
      m->MarkDirty();
    });
  }
  return true;
}

bool frmDocProps::SaveGeneral() {
  app::DocModel* m = Model(docTag_);
  if (!m || !m->ZNDLFile()) {
    zt::Report(false, "FileProps no ZND File");
    return false;
  }
  const bool copyChanged = chkNoCopy.Value() != initialCopy_;
  const bool printChanged = chkNoPrint.Value() != initialPrint_;
  if (!copyChanged && !printChanged) return true;
  m->bPreventDirty = true;
  std::string text;
  if (copyChanged && printChanged)
    text = "Once a file is marked with either \"Prevent Printing\" or \"Prevent Copying\" you "
           "cannot remove the setting. ";
  else if (copyChanged)
    text = "Once a file is marked with \"Prevent Copying\" you cannot remove the setting. ";
  else
    text = "Once a file is marked with \"Prevent Printing\" you cannot remove the setting. ";
  text += "You may want to save a copy of this file first. Are you sure you want to make this change?";
  std::string prompt;
  if (varModule::ZNDLBox(text, &prompt, kOkCancel, kExclamation, 0, this) != kOk) return false;
  bool wrote = false;
  if (chkNoCopy.Value() == 1 && !m->CopyProtected) {
    m->CopyProtected = true;
    fileModule::SetPropValueInObjTag(*m->ZNDLFile(), "CopyProtected", "True");
    wrote = true;
  }
  if (chkNoPrint.Value() == 1 && !m->NoPrinting) {
    m->NoPrinting = true;
    fileModule::SetPropValueInObjTag(*m->ZNDLFile(), "NoPrinting", "True");
    wrote = true;
  }
  if (wrote) {
    m->MarkDirty();
    ports_.RefreshState();
  }
  return true;
}

void frmDocProps::EncryptionClick() {
  OptSpeakButton("Showing file encryption dialog");
  app::DocModel* m = Model(docTag_);
  if (!m) return;
  if (!m->FileSavePassword.empty() && !DocProps::ConfirmPassword(m->FileSavePassword, this)) {
    cmdOptionsOK.SetFocus();
    return;
  }
  frmEncryption dialog(ports_);
  ++app::ModalDialogDepth;
  dialog.Show(true, this);
  --app::ModalDialogDepth;
  cmdOptionsOK.SetFocus();
}

void frmDocProps::OptionsCancel() {
  ports_.ShutUpAll();
  ports_.ClearStatusText();
  OptSpeakButton("Cancelling document properties dialog");
  Unload();
}

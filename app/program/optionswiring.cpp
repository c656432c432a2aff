// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/optionswiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "app/options/frmoptions.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/wpmodule.h"
#include "app/program/predictionwiring.h"
#include "app/program/spellingwiring.h"
#include "app/reading/voices/voicesface.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingface.h"
#include "app/toolbars/quickpicks.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/toolbar.h"

namespace program {

struct ProgramOptions::Impl final : Options::OptionsPorts {
  Impl(mainframe::FrameSide& s, docwindow::FrameDocuments& d, Toolbars::ToolbarsFace& t,
       QuickPicks::QuickPickList& r, vocalonModule::FrameVoices& v, ProgramSpelling& sp,
       ProgramPrediction& p)
      : side(s), documents(d), toolbars(t), recentFiles(r), voices(v), spelling(sp), prediction(p) {}

  void SpeakButtonName(const std::string& text) override { vocalonModule::SpeakButtonName(text); }
  void ShutUpAll() override { voices.ShutUpAll(); }
  void SetStatusText(const std::string& text) override { side.Face().SetStatusText(text); }
  void ClearStatusText() override { side.Face().SetStatusText(""); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void SetDocumentBusy(bool) override {}
  void ProgramUpdates(bool begin) override { app::ComboUpdateDepth += begin ? 1 : -1; }
  std::string ToolbarName(int bar) override { return toolbars.ToolbarName(bar); }
  void SetTBDirty(int bar) override { toolbars.SetTBDirty(bar); }
  void ApplyToolbarLayout(bool save) override { toolbars.ApplyToolbarLayout(save); }
  void UpdateRulers() override { side.ToolbarFrame().UpdateRulers(); }
  void SetStatusBarVisible(bool visible) override {
    if (mainframe::frmMDI* f = side.Frame()) f->sbrStatusBar.SetVisible(visible);
  }
  int16_t RecentFilesToSave() override { return recentFiles.NumberToSave(); }
  void SetRecentFilesToSave(int16_t count) override { recentFiles.SetNumberToSave(count); }
  void ResetSpeakTypingState() override { app::Sink().LoadSpeakTypingSettings(); }
  // Drag and drop is asked of the setting at each drag.
  void CheckDragDropEnabled() override {}
  void ApplyVoiceCommandsSetting() override { app::Sink().ApplyVoiceCommandsSetting(); }
  bool VoiceCommandsAvailable() override { return false; }
  void EnableTool(const std::string& tool, bool enabled) override { StateModule::EnableTool(tool, enabled); }
  void SetPhoneticSpelling(bool on) override {
    WPModule::WordPrediction& wp = prediction.Module();
    if (on)
      wp.WPLoadPhoneticMap();
    else
      wp.WPUnloadPhoneticMap();
    if (!wp.WordPredictionOn()) return;
    wp.WPClearWordContext();
    const int16_t doc = documents.ActiveDocTag();
    if (doc == 0) return;
    if (documents.IsDisplayingPicture(doc))
      wp.WPNoteCaretMoved(nullptr);
    else
      wp.WPCaretMoved();
  }
  void ShowPredictionListManager() override { prediction.Face().ShowListManager(); }
  int16_t EnglishSpellCheckDialect() override { return spelling.Check().GetEnglishSpellCheckDialect(); }
  void SetEnglishSpellCheckDialect(int16_t code) override { spelling.Check().SetEnglishSpellCheckDialect(code); }
  bool AutoSpellOn() override { return spelling.AutoSpell().On(); }
  void SetAutoSpell(bool on) override {
    spelling.AutoSpell().SetOn(on);
    if (on)
      spelling.AutoSpell().autoSpellEnableAll();
    else
      spelling.AutoSpell().autoSpellDisableAll();
  }
  void EditPersonalDictionary() override { spelling.Face().EditPrivateDictionary(); }
  std::string ToolName(const std::string& id) override { return side.CommandTools().Name(id); }
  void SetToolName(const std::string& id, const std::string& name) override {
    side.CommandTools().SetName(id, name);
  }
  void SetToolbarTip(const std::string& key, const std::string& tip) override {
    mainframe::frmMDI* f = side.Frame();
    if (!f) return;
    for (zt::forms::ToolBar* bar : {&f->tlbTB0Large, &f->tlbTB0Small, &f->tlbTB1Large, &f->tlbTB1Small})
      if (zt::forms::ToolButton* b = bar->Button(key)) b->SetToolTipText(tip);
  }
  // Extraction of highlights has no set-up window in this program.
  bool ExtractSetupAvailable() override { return false; }
  void ShowExtractSetup() override {}
  void RestoreReadingVoice() override {
    const int32_t language = app::Languages().ReadingLanguage();
    voices.ActivateVoiceForLanguage(Language::GetLanguageVoice(language), language);
    voices.ChangeSpeedInternational(Language::GetLanguageSpeed(language));
  }

  mainframe::FrameSide& side;
  docwindow::FrameDocuments& documents;
  Toolbars::ToolbarsFace& toolbars;
  QuickPicks::QuickPickList& recentFiles;
  vocalonModule::FrameVoices& voices;
  ProgramSpelling& spelling;
  ProgramPrediction& prediction;
  frmOptions* showing = nullptr;
};

ProgramOptions::ProgramOptions(mainframe::FrameSide& side, docwindow::FrameDocuments& documents,
                               Toolbars::ToolbarsFace& toolbars, QuickPicks::QuickPickList& recentFiles,
                               vocalonModule::FrameVoices& voices, ProgramSpelling& spelling,
                               ProgramPrediction& prediction)
    : d_(std::make_unique<Impl>(side, documents, toolbars, recentFiles, voices, spelling, prediction)) {}

ProgramOptions::~ProgramOptions() = default;

void ProgramOptions::ShowOptions() {
  if (d_->showing) return;
  frmOptions dialog(*d_);
  d_->showing = &dialog;
  zt::forms::Form* owner = d_->side.Frame();
  dialog.Show(true, owner);
  d_->showing = nullptr;
}

bool ProgramOptions::Showing() { return d_->showing != nullptr; }

void ProgramOptions::TurnTab(bool back) {
  if (!d_->showing) return;
  if (back)
    d_->showing->GoToPreviousTab();
  else
    d_->showing->GoToNextTab();
}

}  // namespace program

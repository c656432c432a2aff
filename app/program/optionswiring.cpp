// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/optionswiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/users.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/textsettings.h"
#include "app/extraction/extractionface.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/options/optionscommands.h"
#include "app/options/optionswindow.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/wpmodule.h"
#include "app/program/highlightswiring.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/program/predictionwiring.h"
#include "app/program/scanwiring.h"
#include "app/program/spellingwiring.h"
#include "app/program/texttoolswiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/reading/voices/voicesface.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/scanocrports.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingdialogs.h"
#include "app/textedit/autobackup.h"
#include "app/toolbars/quickpicks.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/ocr/glyphor.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/lists.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/toolbar.h"
#include "platform/shell/launch.h"

namespace program {
namespace {

// Reading, the prediction window, the frame and the windows, as the
// Options command asks them.
class CommandPorts final : public Options::OptionsCommandPorts {
 public:
  CommandPorts(mainframe::FrameSide& side, Reading::FrameReading& reading,
               WPModule::FramePrediction& prediction, docwindow::FrameDocuments& documents,
               pageview::FrameMagnifier& magnifier)
      : side_(side),
        reading_(reading),
        prediction_(prediction),
        documents_(documents),
        magnifier_(magnifier) {}
  bool IsReading() override { return reading_.IsReading(); }
  void StopReading() override { reading_.StopReading(); }
  bool HidePredictionWindowWhileOn() override { return prediction_.HideWindowWhileOn(); }
  void ShowPredictionWindowWhileOn() override { prediction_.ShowWindowWhileOn(); }
  zt::forms::Form* Frame() override { return side_.Frame(); }
  int16_t ActiveDocTag() override { return documents_.ActiveDocTag(); }
  void FocusDocument(int16_t doc) override { documents_.FocusDocument(doc); }
  bool MagnifySpokenWordOn() override { return magnifier_.MagnifySpokenWordOn(); }
  void ToggleMagnifySpokenWord() override { magnifier_.ToggleMagnifySpokenWord(); }

 private:
  mainframe::FrameSide& side_;
  Reading::FrameReading& reading_;
  WPModule::FramePrediction& prediction_;
  docwindow::FrameDocuments& documents_;
  pageview::FrameMagnifier& magnifier_;
};

}  // namespace

struct ProgramOptions::Impl final : Options::OptionsPorts {
  pageview::PageViewSite& site;
  Impl(app::Documents& table, pageview::PageViewSite& pv, mainframe::FrameSide& s,
       Reading::ProgramReading& rd, docwindow::FrameDocuments& d, Toolbars::ToolbarsFace& t,
       QuickPicks::QuickPickList& r, vocalonModule::ProgramVoices& v, ProgramSpelling& sp,
       ProgramPrediction& p, ProgramHighlights& h, ProgramScanning& sc, ocrglue::ProgramOcr& o,
       Options::OptionsWeb& w, ProgramTextTools& tt, pageview::MagnifierWindow& m, app::Modes& md,
       app::UserPorts& u, PrefFileModule::PrefFiles& pf)
      : site(pv),
        docs(table),
        side(s),
        reading(rd),
        documents(d),
        toolbars(t),
        recentFiles(r),
        voices(v),
        spelling(sp),
        prediction(p),
        highlights(h),
        scanning(sc),
        ocr(o),
        web(w),
        textTools(tt),
        magnifier(m),
        modes(md),
        users(u),
        prefs(pf) {}

  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  app::Dialogs& Dialogs() override { return docs.Ports().Dialogs(); }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  void SetDocumentBusy(bool) override {}
  std::vector<std::string> UserNames() override { return varModule::GetUserNameList(users); }
  void ResetSpeakTypingState() override { textTools.LoadSpeakTypingSettings(); }
  void CheckDragDropEnabled() override { docwindow::FollowDragDropSetting(docs, documents); }
  void ApplyVoiceCommandsSetting() override { voices.SettingsFollowUps().ApplyVoiceCommandsSetting(); }
  bool VoiceCommandsAvailable() override { return false; }
  void EnableTool(app::CommandId id, bool enabled) override { modes.EnableTool(id, enabled); }
  void SetPhoneticSpelling(bool on) override {
    const int16_t doc = documents.ActiveDocTag();
    prediction.Module().SetPhoneticSpelling(on, doc != 0, doc != 0 && documents.IsDisplayingPicture(doc));
  }
  void ShowPredictionListManager() override { prediction.Face().ShowListManager(); }
  int16_t EnglishSpellCheckDialect() override { return spelling.Check().GetEnglishSpellCheckDialect(); }
  void SetEnglishSpellCheckDialect(int16_t code) override { spelling.Check().SetEnglishSpellCheckDialect(code); }
  bool AutoSpellOn() override { return spelling.AutoSpell().On(); }
  void SetAutoSpell(bool on) override { spelling.AutoSpell().SwitchInEveryDocument(on); }
  void EditPersonalDictionary() override { spelling.Face().EditPrivateDictionary(); }
  // The highlight extraction's colours.
  bool ExtractSetupAvailable() override { return extraction != nullptr; }
  void ShowExtractSetup() override {
    if (extraction) extraction->ShowHighlightOptions(0);
  }
  Extraction::FrameExtraction* extraction = nullptr;
  uint32_t ColorNumberToRGB(int16_t number) override { return viewerModule::ColorNumberToRGB(number); }
  bool ActiveTextFont(TextFont& font) override {
    const int16_t doc = documents.ActiveDocTag();
    frmChildDoc* w = doc == 0 ? nullptr : docwindow::Window(docs, doc);
    if (!w || !w->IsDisplayingText()) return false;
    ATX45Lib::ATX45& box = w->TextBox();
    font.name = box.FontName();
    font.size = box.FontSize();
    font.bold = box.FontBold();
    font.italic = box.FontItalic();
    font.underline = box.FontUnder();
    return true;
  }
  void ApplyTextOptions() override { docwindow::ApplyStoredTextSettings(docs, documents); }
  void UnHighlightAll() override { reading.Engine().UnHighlightAll(); }
  void UpdateAutoBackupTextOptions() override { textTools.Backup().UpdateAutoBackupTextOptions(); }
  void ShowBackColorOnButton(bool) override { toolbars.TweakBackColorButton(); }
  void SetImageBackgroundColor(int16_t number) override {
    captureModule::SetImageBackgroundColor(site, number);
  }
  void RefreshImageHighlightsAndNotes() override {
    const int16_t doc = documents.ActiveDocTag();
    if (doc != 0 && documents.IsDisplayingPicture(doc)) highlights.RefreshImageHighlights(doc);
  }
  int16_t AnchorSize() override { return Imaging::GetAnchorSize(site); }
  void SetAnchorSize(int16_t size) override { Imaging::ApplyAnchorSize(site, size); }
  std::vector<std::string> MagnifierFontNames() override { return side.WritingFontNames(1); }
  void ApplyMagnifierSettings() override { magnifier.ApplyChangedSettings(); }

  // The Reading pane.
  void SetReadLanguage(int32_t language) override { modes.SetReadLanguage(language); }
  bool ImageScrollFrozen() override { return site.Ports().State().autoScrollImagesOff; }
  void SetImageScrollFrozen(bool frozen) override {
    site.Ports().State().autoScrollImagesOff = frozen;
  }
  bool OpenWebPage(const std::string& address) override { return zt::shell::OpenWebAddress(address).Started(); }

  // The Scanning pane, over the one recognition control.
  zt::ocr::Glyphor* Ocr() { return &ocr.Control(); }
  bool OcrEngineAvailable(int16_t code) override {
    zt::ocr::Glyphor* c = Ocr();
    return c && ocrglue::EngineAvailable(*c, code);
  }
  std::string OcrEngineName(int16_t code) override {
    zt::ocr::Glyphor* c = Ocr();
    const int32_t index = c ? ocrglue::EngineIndex(*c, code) : -1;
    return index > 0 ? c->Engines().Item(index)->Name() : std::string();
  }
  int16_t OcrEngineInForce() override { return app::Settings.OCREngineCode; }
  void SelectOcrEngine(int16_t code, bool save) override {
    if (zt::ocr::Glyphor* c = Ocr()) ocrglue::SelectOCREngine(*c, prefs, code, save);
  }
  std::vector<std::string> ScanLanguageNames() override {
    zt::ocr::Glyphor* c = Ocr();
    return c ? ocrglue::ScanLanguageNames(*c) : std::vector<std::string>{};
  }
  void ChangeScanLanguage(const std::string& name) override {
    if (zt::ocr::Glyphor* c = Ocr()) ocrglue::ChangeScanLanguage(*c, prefs, name);
  }
  bool AnyOcrPagesInUse() override { return ocr.PagePool().AnyOCRPagesInUse(); }
  bool TwoPageMode() override { return scanning.TwoPageMode(); }
  bool ShowNewScans() override { return docs.settings.displayNewScans; }
  void SetShowNewScans(bool on) override { docs.settings.displayNewScans = on; }
  bool LoadBlockThreshold() override { return scanning.LoadBlockThreshold(); }
  void SetBlockThreshold(bool on) override { scanning.SetBlockThreshold(on); }
  bool ScannerDialogSetting() override { return scanning.GetScannerTWAINUISetting(); }
  void SetScannerDialog(bool show) override { scanning.ShowScannerTWAINUI(show, false); }
  int16_t ScannerDefaultBrightness() override { return scanning.DefaultScanBrightness(); }
  void SetScannerBrightness(int16_t brightness) override { scanning.SetScannerBrightness(brightness); }

  app::Documents& docs;
  mainframe::FrameSide& side;
  Reading::ProgramReading& reading;
  docwindow::FrameDocuments& documents;
  Toolbars::ToolbarsFace& toolbars;
  QuickPicks::QuickPickList& recentFiles;
  vocalonModule::ProgramVoices& voices;
  ProgramSpelling& spelling;
  ProgramPrediction& prediction;
  ProgramHighlights& highlights;
  ProgramScanning& scanning;
  ocrglue::ProgramOcr& ocr;
  Options::OptionsWeb& web;
  ProgramTextTools& textTools;
  pageview::MagnifierWindow& magnifier;
  app::Modes& modes;
  app::UserPorts& users;
  PrefFileModule::PrefFiles& prefs;
  std::unique_ptr<CommandPorts> commandPorts;
  Options::OptionsWindow window{{*this, voices, web, side, side.Bars(), toolbars, recentFiles,
                                 voices.Engine(), voices.VoiceSpeechPorts()}};
};

ProgramOptions::ProgramOptions(
    app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
    Reading::ProgramReading& reading, docwindow::FrameDocuments& documents,
    Toolbars::ToolbarsFace& toolbars, QuickPicks::QuickPickList& recentFiles,
    vocalonModule::ProgramVoices& voices, ProgramSpelling& spelling, ProgramPrediction& prediction,
    ProgramHighlights& highlights, ProgramScanning& scanning, ocrglue::ProgramOcr& ocr,
    Options::OptionsWeb& web, ProgramTextTools& textTools, pageview::MagnifierWindow& magnifier, app::Modes& modes,
    app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
    Extraction::FrameExtraction* extraction)
    : d_(std::make_unique<Impl>(docs, site, side, reading, documents, toolbars, recentFiles,
                                voices, spelling, prediction, highlights, scanning, ocr, web,
                                textTools, magnifier, modes, users, prefs)) {
  d_->extraction = extraction;
}

ProgramOptions::~ProgramOptions() = default;

void ProgramOptions::ShowOptions() { d_->window.Show(d_->side.Frame()); }
bool ProgramOptions::Showing() { return d_->window.Showing(); }
void ProgramOptions::TurnTab(bool back) { d_->window.TurnTab(back); }
bool ProgramOptions::SpeechTestRunning() { return d_->window.SpeechTestRunning(); }
void ProgramOptions::SpeechTestReset() { d_->window.SpeechTestReset(); }

void ProgramOptions::AddCommands(app::CommandRegistry& commands) {
  d_->commandPorts = std::make_unique<CommandPorts>(
      d_->side, d_->reading.Face(), d_->prediction.Face(), d_->documents, d_->magnifier);
  Options::AddOptionsCommands(commands, *this, *d_->commandPorts);
}

}  // namespace program

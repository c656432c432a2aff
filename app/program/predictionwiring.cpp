// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/predictionwiring.h"

#include <memory>
#include <optional>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/speechflags.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/viewermodule.h"
#include "app/prediction/frmwordprediction.h"
#include "app/prediction/frmwplistmgr.h"
#include "app/prediction/legacydatabase.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/wpmodule.h"
#include "app/program/spellingwiring.h"
#include "app/program/windowwords.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

constexpr int kHourglass = 11;
// The reading language, however it is set (the top bit of a language id).
constexpr int32_t kReadingLanguage = 0x8000;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }

void AllPointers(int pointer) {
  pageview::Frame().SetMousePointer(static_cast<int16_t>(pointer));
  for (int16_t t = 1; t <= app::Docs().UpperBound(); ++t) {
    if (frmChildDoc* w = Win(t)) w->SetPointerOnAll(static_cast<int16_t>(pointer));
  }
}

class DocumentsPort final : public WPModule::PredictionDocuments {
 public:
  explicit DocumentsPort(const docwindow::Neighbours& windows) : windows_(windows) {}
  int16_t ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
  bool IsDisplayingPicture(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsDisplayingPicture();
  }
  ATX45Lib::TextDocument* TextBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? &w->TextBox() : nullptr;
  }
  bool TextBoxVisible(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsDisplayingText() && w->TextBox().Visible();
  }
  void FocusTextBox(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->TextBox().SetFocus();
  }
  void FocusImageControl(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->TakeFocus();
  }
  void FocusWindow(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Visible()) return;
    w->Activate();
    if (w->IsDisplayingText()) w->TextBox().SetFocus();
  }
  void MarkDirty(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->MarkDirty();
  }
  bool CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) override {
    frmChildDoc* w = Win(doc);
    int32_t height = 0;
    return w && w->TextBox().CaretOnScreen(x, y, height);
  }
  int32_t ImageSelectionLength(int16_t doc) override { return windows_.PageView().SelectLength(doc); }
  std::string SelectedWords(int16_t doc) override { return SelectedWordsOf(windows_, doc); }
  int32_t PageCount(int16_t doc) override {
    app::DocModel* m = doc > 0 ? app::Docs().Doc(doc) : nullptr;
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
  }
  bool PageHasText(int16_t doc, int32_t page) override { return PageHasRecognisedText(doc, page); }
  std::string PageText(int16_t doc, int32_t page) override { return RecognisedTextOfPage(doc, page); }
  void RestoreShownPage(int16_t doc) override { program::RestoreShownPage(doc); }
  void RemoveImageSelection(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->RemoveImageSelection();
  }
  // The text box's word at the caret, when nothing is selected.
  void SelectWordAtCaret(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w) return;
    ATX45Lib::TextDocument& box = w->TextBox();
    if (box.SelLength() > 0) return;
    const std::u32string text = zt::text::Decode(box.Text());
    const auto inWord = [&](int32_t i) {
      return i >= 0 && i < static_cast<int32_t>(text.size()) && text[i] > 32;
    };
    int32_t start = box.SelStart(), end = start;
    while (inWord(start - 1)) --start;
    while (inWord(end)) ++end;
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(end - start);
  }

 private:
  const docwindow::Neighbours& windows_;
};

class FramePort final : public WPModule::PredictionFrame {
 public:
  explicit FramePort(app::FrameFace& frame) : frame_(frame) {}
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void ClearStatusText() override { frame_.SetStatusText(""); }
  int MessageBox(const std::string& text, const std::string& prompt, int style, bool silent) override {
    std::string spoken = prompt;
    const int icon = style & 0xF0;
    return varModule::ZNDLBox(text, prompt.empty() ? nullptr : &spoken, style & 0x0F,
                              icon ? std::optional<int>(icon) : std::nullopt, silent ? 1 : 0, nullptr);
  }
  void CheckTool(const std::string& id, bool on) override { StateModule::CheckTool(id, on); }
  void CheckToolbarButton(int id, bool pressed) override {
    StateModule::CheckToolbarButton(static_cast<int16_t>(id), pressed);
  }
  bool BusyPointerShown() override { return captureModule::IsMouseHourglass(); }
  void ShowBusyPointer() override { AllPointers(kHourglass); }
  void RestorePointer() override { AllPointers(0); }
  std::string Setting(const std::string& group, const std::string& name, const std::string& fallback) override {
    return PrefFileModule::GetFromPrefFile(varModule::SettingsKey(group), name, zt::vb::TextValue(fallback));
  }
  void SaveSetting(const std::string& group, const std::string& name, const std::string& value) override {
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey(group), name, value);
  }
  WPModule::PredictionFolders Folders() override {
    WPModule::PredictionFolders f;
    f.userFolder = app::Paths.UserDataFolder;
    f.commonFilesFolder = app::Paths.CommonFilesFolder;
    if (!f.commonFilesFolder.empty() && f.commonFilesFolder.back() != '/') f.commonFilesFolder += '/';
    f.tempFolder = app::Paths.TempFolder;
    f.uiLanguage = app::InterfaceLanguageId;
    return f;
  }
  WPModule::WorkArea DesktopWorkArea() override {
    WPModule::WorkArea a;
    a.width = zt::forms::Runtime::ScreenWidthTwips();
    a.height = zt::forms::Runtime::ScreenHeightTwips();
    return a;
  }
  void LogUserEvent(int16_t code, const std::string& text1, const std::string& text2) override {
    UserLog::logUserEventError(code, text1, text2);
  }
  void LogServerEvent(int16_t code, const std::string& text) override {
    app::Users().LogServerEvent(code, text);
  }
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    return GetFile::FileDialog(static_cast<int16_t>(save), filter, 1, fileName, folder);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }

 private:
  app::FrameFace& frame_;
};

class SpeechPort final : public WPModule::PredictionSpeech {
 public:
  WPModule::WordPrediction* module = nullptr;
  void SpeakText(const std::string& text) override {
    // A word the window speaks: its end of speech goes to no one else.
    if (module && module->WPIsSpeaking) {
      module->WPIsSpeaking = false;
      app::WordPredictionSpeechPending = true;
    }
    vocalonModule::SwitchSpeakerLanguage(kReadingLanguage);
    vocalonModule::SpeakText(text);
  }
  void ShutUpAll() override { vocalonModule::ShutUpAll(); }
};

class SpellingPort final : public WPModule::PredictionSpelling {
 public:
  explicit SpellingPort(ProgramSpelling& spelling) : spelling_(spelling) {}
  void SpellCheckInit() override { spelling_.Check().SpellCheckInit(); }
  bool IsWordCorrect(const std::string& word) override { return spelling_.Check().IsWordCorrect(word); }
  void AddWordToDictionaryOnly(const std::string& word) override {
    spelling_.Check().AddWordToDictionaryOnly(word);
  }
  bool AutoSpellOn(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->autoSpellEnabled;
  }
  void AutoSpellRecheckRange(int16_t doc, int32_t first, int32_t last) override {
    if (frmChildDoc* w = Win(doc)) spelling_.AutoSpell().autoSpellRecheckRange(w->TextBox(), first, last);
  }

 private:
  ProgramSpelling& spelling_;
};

}  // namespace

struct ProgramPrediction::Impl final : WPModule::FramePrediction {
  Impl(const docwindow::Neighbours& windows, app::FrameFace& frame, ProgramSpelling& spelling,
       WPModule::PredictionVocabulary* vocabulary)
      : documents(windows), framePort(frame), spellingPort(spelling),
        ports{&documents, &framePort, &speech, &spellingPort, vocabulary},
        module(ports, &legacy) {
    speech.module = &module;
  }

  WPModule::frmWordPrediction& Window() {
    if (!window) {
      window = std::make_unique<WPModule::frmWordPrediction>(module, ports);
      module.AttachWindow(window.get());
    }
    return *window;
  }

  // ---- FramePrediction
  void ToggleWordPrediction() override {
    // The window is built before the first predictions are asked for.
    if (!module.WordPredictionOn()) {
      WPModule::frmWordPrediction& w = Window();
      zt::Guard("ToggleWordPrediction", [&] {
        if (!w.Loaded()) w.Load();
      });
    }
    module.ToggleWordPrediction();
  }
  bool WordPredictionOn() override { return module.WordPredictionOn(); }
  void RMBTrain() override { module.RMBTrain(); }
  bool WPInterruptTraining() override { return module.WPInterruptTraining(); }
  bool PredictionWindowHasFocus() override { return window && window->Loaded() && window->hasFocus(); }
  void ShowListManager() override {
    zt::Guard("frmWPListMgr", [&] {
      WPModule::frmWPListMgr manager(module, ports);
      ++app::ModalDialogDepth;
      struct Lower {
        ~Lower() { --app::ModalDialogDepth; }
      } lower;
      manager.Show(true);
    });
  }
  void UnloadWordPrediction() override {
    module.UnloadWordPrediction();
    // Its close keeps the window's place and rows for the next start.
    zt::Guard("UnloadWordPrediction", [&] {
      if (window && window->Loaded()) window->Unload();
    });
  }

  DocumentsPort documents;
  FramePort framePort;
  SpeechPort speech;
  SpellingPort spellingPort;
  WPModule::PredictionPorts ports;
  WPModule::JetDatabaseReader legacy;
  WPModule::WordPrediction module;
  std::unique_ptr<WPModule::frmWordPrediction> window;
};

ProgramPrediction::ProgramPrediction(const docwindow::Neighbours& windows, app::FrameFace& frame,
                                     ProgramSpelling& spelling, WPModule::PredictionVocabulary* vocabulary)
    : d_(std::make_unique<Impl>(windows, frame, spelling, vocabulary)) {}

ProgramPrediction::~ProgramPrediction() {
  zt::Guard("UnloadWordPrediction", [&] {
    d_->module.AttachWindow(nullptr);
    d_->window.reset();
  });
}

WPModule::WordPrediction& ProgramPrediction::Module() { return d_->module; }
WPModule::frmWordPrediction* ProgramPrediction::Window() { return d_->window.get(); }

void ProgramPrediction::ClearWindow(int16_t first) {
  if (d_->window && d_->window->Loaded()) d_->window->ClearDialog(first);
}
void ProgramPrediction::HideWindow() {
  if (d_->window) d_->window->HideWindow();
}
void ProgramPrediction::ShowWindow() {
  if (d_->window) d_->window->ShowTopmost();
}

WPModule::FramePrediction& ProgramPrediction::Face() { return *d_; }

}  // namespace program

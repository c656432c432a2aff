// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/linkwiring.h"

#include <unistd.h>

#include <map>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/featurelocks.h"
#include "app/core/registrysettings.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/atspiintegration.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/desktopcontrols.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/readtheweb.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "outside/clipboardreader/clipboardreader.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/lists.h"

namespace program {
namespace {

frmChildDoc* Window(int16_t tag) { return tag > 0 ? docwindow::Window(tag) : nullptr; }
frmChildDoc& WindowOrRaise(int16_t tag) {
  frmChildDoc* w = Window(tag);
  if (!w) zt::Raise(9, "No document window " + std::to_string(tag));
  return *w;
}

// The document windows as the link lends them texts.
class LinkedWindows final : public browserlink::LinkedWindows {
 public:
  explicit LinkedWindows(docwindow::DocumentWindows& windows) : windows_(windows) {}

  int16_t ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
  int16_t UpperBound() override { return app::Docs().UpperBound(); }
  bool IsOpen(int16_t tag) override { return app::Docs().IsOpenDocTag(tag); }

  int16_t MozillaSocket(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w ? w->nMozillaSocket : -1;
  }
  void SetMozillaSocket(int16_t tag, int16_t socket) override { WindowOrRaise(tag).nMozillaSocket = socket; }
  // An attached program belongs to the window it was given to; a slot
  // taken by a later window has none.
  int32_t AttachedAppID(int16_t tag) override {
    const Attached* a = Find(tag);
    return a ? a->id : 0;
  }
  std::shared_ptr<browserlink::AttachedApp> AttachedAppObject(int16_t tag) override {
    const Attached* a = Find(tag);
    return a ? a->app : nullptr;
  }
  void SetAttachedApp(int16_t tag, std::shared_ptr<browserlink::AttachedApp> app, int32_t id) override {
    attached_[tag] = {&WindowOrRaise(tag), std::move(app), id};
  }
  bool IsExtractedTextDocument(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->IsExtractedTextDocument;
  }
  // A window whose text is lent gets its mirror at the first ask; a slot
  // taken by a later window starts anew.
  AppSelection* Selection(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    if (!w || !link_) return nullptr;
    auto it = selections_.find(tag);
    if (it != selections_.end()) {
      if (it->second.window == w) return it->second.mirror.get();
      selections_.erase(it);
    }
    if (w->nMozillaSocket <= 0 && !AttachedAppObject(tag)) return nullptr;
    Mirror& m = selections_[tag];
    m.window = w;
    m.mirror = std::make_unique<AppSelection>(ports_, *link_, tag);
    return m.mirror.get();
  }
  // The mirrors send through the form, made after these windows.
  void Bind(const browserlink::BrowserLinkPorts& ports, browserlink::MozLink& link) {
    ports_ = ports;
    link_ = &link;
  }
  void Forget(int16_t tag) {
    selections_.erase(tag);
    attached_.erase(tag);
  }

  // An empty untitled text window, made from an empty file of the private
  // temp folder.
  int16_t NewTextWindow(const browserlink::TextWindowSetup& setup) override {
    const std::string empty = fileModule::GetUniqueTempName("txt");
    const int16_t kind = windows_.OpenDocument(empty, true, setup.caption);
    ::unlink(empty.c_str());
    if (kind <= 0) return 0;
    const int16_t tag = app::Docs().ActiveDocTag();
    frmChildDoc& w = WindowOrRaise(tag);
    app::DocModel& doc = *w.Model();
    doc.SetCaptionClean("");
    doc.SetFileReadOnly(setup.readOnly);
    doc.ContainsComplexText = false;
    ATX45Lib::ATX45& box = w.TextBox();
    box.SetLeftIndent(0);
    box.SetRightIndent(0);
    if (setup.extractedText) {
      box.SetPageMarginTop(1440);
      box.SetPageMarginBottom(1440);
      w.IsExtractedTextDocument = true;
      w.MarkDirty();
    }
    Title(w, setup.caption);
    GUIModule::ApplyActiveDocumentState();
    if (!setup.readOnly) StateModule::SetStateEditable(tag);
    w.SizeDocControls();
    return tag;
  }
  void SetCaption(int16_t tag, const std::string& caption) override {
    frmChildDoc& w = WindowOrRaise(tag);
    if (w.IsExtractedTextDocument) {
      Title(w, caption);  // an untitled document under its own caption
    } else {
      w.SetCaption(caption);
    }
  }
  void Activate(int16_t tag) override { windows_.FocusDocument(tag); }
  void Unload(int16_t tag) override {
    if (frmChildDoc* w = Window(tag)) w->UnloadWithoutAsking();
    Forget(tag);
  }

  std::string Text(int16_t tag) override { return WindowOrRaise(tag).TextBox().Text(); }
  void SetText(int16_t tag, const std::string& text) override { WindowOrRaise(tag).TextBox().SetText(text); }
  void ClearText(int16_t tag) override { WindowOrRaise(tag).TextBox().SetText(""); }
  void AppendPageText(int16_t tag, const std::string& text) override {
    ATX45Lib::ATX45& box = WindowOrRaise(tag).TextBox();
    box.SetSelect(false);
    box.SetSelStart(box.TextLength());
    box.SetSelText(text);
    box.SetSelStart(0);
    box.SetSelLength(0);
    box.SetUnDoAction(0);
  }
  void SelectText(int16_t tag, int32_t start0, int32_t length) override {
    ATX45Lib::ATX45& box = WindowOrRaise(tag).TextBox();
    box.SetSelect(false);
    box.SetSelStart(start0);
    if (length != 0) box.SetSelLength(length);
  }
  void PasteClipboard(int16_t tag) override {
    frmChildDoc& w = WindowOrRaise(tag);
    ATX45Lib::ATX45& box = w.TextBox();
    box.ClearAll();
    box.SetClipboardAction(3);  // the box's paste
    windows_.SetDocEditingEnabled(tag, true);
    StateModule::SetStateEditable(tag);
    w.Model()->SetCaptionClean("");
  }
  void ColourAllText(int16_t tag, uint32_t textColour, uint32_t backColour) override {
    frmChildDoc& w = WindowOrRaise(tag);
    ATX45Lib::ATX45& box = w.TextBox();
    box.SetBackColor(static_cast<int32_t>(backColour));
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetFontColor(static_cast<int32_t>(textColour));  // highlighter colours stay
    box.SetSelect(false);
    box.SetSelStart(0);
    box.SetSelLength(0);
    w.FocusDocumentText();
  }

 private:
  struct Attached {
    frmChildDoc* window = nullptr;
    std::shared_ptr<browserlink::AttachedApp> app;
    int32_t id = 0;
  };
  const Attached* Find(int16_t tag) {
    auto it = attached_.find(tag);
    if (it == attached_.end()) return nullptr;
    if (Window(tag) != it->second.window) {
      attached_.erase(it);
      return nullptr;
    }
    return &it->second;
  }
  static void Title(frmChildDoc& w, const std::string& caption) {
    static_cast<zt::forms::Form&>(w).SetCaption(caption);
  }

  struct Mirror {
    frmChildDoc* window = nullptr;
    std::unique_ptr<AppSelection> mirror;
  };

  docwindow::DocumentWindows& windows_;
  std::map<int16_t, Attached> attached_;
  std::map<int16_t, Mirror> selections_;
  browserlink::BrowserLinkPorts ports_;
  browserlink::MozLink* link_ = nullptr;
};

class LinkReading final : public browserlink::LinkReading {
 public:
  explicit LinkReading(Reading::ProgramReading& reading) : reading_(reading) {}
  void StopReading() override { reading_.Face().StopReading(); }
  void StartReading() override { reading_.Engine().StartReading(); }
  void ResetReading() override { reading_.Face().ResetReading(); }
  void ResetReadingString(bool clear) override { reading_.Face().ResetReadingString(clear); }
  bool ReadingAllowed() override { return app::FeatureLocks.ReadingEnabled; }
  int32_t MinSpeed() override { return vocalonModule::VoiceState().MinSpeed; }
  int32_t MaxSpeed() override { return vocalonModule::VoiceState().MaxSpeed; }
  void SetSpeedOnToolbar(int32_t wpm) override { vocalonModule::SetSpeedOnToolbar(wpm); }
  void ChangeSpeedInternational(int32_t wpm) override { vocalonModule::ChangeSpeedInternational(wpm); }
  int32_t LanguageSpeed() override { return Language::GetLanguageSpeed(app::ReadingLanguage()); }
  void SetAppBarSpeedRange() override { vocalonModule::SetAppBarSpeedRange(); }

 private:
  Reading::ProgramReading& reading_;
};

// The frame as the link asks it: its flags, combos, commands and window
// state, the program's message box and log, the settings.
class LinkFrame final : public browserlink::LinkFrame {
 public:
  explicit LinkFrame(mainframe::FrameSide& side) : side_(side) {}
  bool MozillaMode() override { return mainframe::BrowserAddOnMode; }
  void SetMozillaMode(bool on) override { mainframe::BrowserAddOnMode = on; }
  bool ShuttingDown() override { return app::ProgramClosing; }
  int32_t ActiveAppID() override { return activeApp_; }
  void SetActiveAppID(int32_t id) override { activeApp_ = id; }
  std::string ReadModeText() override {
    zt::forms::ComboBox* c = Combo(true);
    return c ? c->Text() : std::string();
  }
  int32_t ReadModeIndex() override {
    zt::forms::ComboBox* c = Combo(true);
    return c ? c->ListIndex() : 0;
  }
  std::string ReadByText() override {
    zt::forms::ComboBox* c = Combo(false);
    return c ? c->Text() : std::string();
  }
  int32_t ReadUnit() override {
    zt::forms::ComboBox* c = Combo(false);
    return StateModule::ComboIndexToReadUnit(static_cast<int16_t>(c ? c->ListIndex() : 0));
  }
  void HandleMenuItem(const std::string& id, int16_t tag) override {
    if (mainframe::frmMDI* f = side_.Frame()) f->Dispatcher().HandleBrowserCommand(id, tag);
  }
  bool MainWindowMinimized() override {
    mainframe::frmMDI* f = side_.Frame();
    return f && zt::forms::GetWindowState(*f) == zt::forms::WindowState::Minimized;
  }
  void MinimizeMainWindow() override { SetState(zt::forms::WindowState::Minimized); }
  void NormalMainWindow() override { SetState(zt::forms::WindowState::Normal); }
  void RestoreMainWindowAfterReadTheWeb() override {
    const int16_t saved = mainframe::WindowStateBeforeReadTheWeb;
    SetState(saved > 0 && saved <= 2 ? static_cast<zt::forms::WindowState>(saved) : zt::forms::WindowState::Normal);
    mainframe::WindowStateBeforeReadTheWeb = -1;
  }
  int16_t MessageBox(const std::string& text, int16_t buttons, int16_t icon) override {
    std::string prompt;
    return varModule::ZNDLBox(text, &prompt, buttons, icon);
  }
  void WriteLogLine(const std::string& text) override { OCR::WriteLogLine(text); }
  std::string UserName() override { return app::CurrentUserName; }
  int32_t UILanguage() override { return app::InterfaceLanguage; }
  uint32_t ColorNumberToRGB(int16_t number) override { return viewerModule::ColorNumberToRGB(number); }
  bool ReadAltText() override { return app::Settings.ReadAltText; }
  bool AppBarOn() override { return app::Settings.AppBar; }
  std::string Browser() override { return app::Settings.Browser; }
  // The settings hold 16-bit numbers; a port above 32767 is kept as its
  // bits.
  uint16_t ReaderPort() override { return static_cast<uint16_t>(app::Settings.ZndlReaderPort); }
  uint16_t ReaderStartPort() override { return static_cast<uint16_t>(app::Settings.ZndlReaderStartPort); }
  int16_t TextColorNumber() override { return app::Settings.TextColorNumber; }
  int16_t BackgroundColorNumber() override { return app::Settings.BackgroundColorNumber; }
  int16_t SelectionColorNumber() override { return app::Settings.SelectionColorNumber; }
  int16_t ScrollModeCode() override { return app::Settings.ScrollModeCode; }
  std::string FirefoxProfilePath() override {
    return varModule::GetRegistrySettingQuiet(varModule::SettingsKey("Installed"), "FirefoxProfilePath", {}, true);
  }
  std::string BrowserPathSetting() override { return {}; }
  std::string ProgramFolder() override { return app::Paths.ProgramFolder; }
  std::string CommonFilesFolder() override { return app::Paths.CommonFilesFolder; }

 private:
  zt::forms::ComboBox* Combo(bool readMode) {
    mainframe::frmMDI* f = side_.Frame();
    mainframe::ComboBars* bars = f ? f->Combos() : nullptr;
    if (!bars) return nullptr;
    return readMode ? bars->Bar(0).comboReadMode : bars->Bar(0).comboReadBy;
  }
  void SetState(zt::forms::WindowState state) {
    if (mainframe::frmMDI* f = side_.Frame()) zt::forms::SetWindowState(*f, state);
  }

  mainframe::FrameSide& side_;
  int32_t activeApp_ = 0;
};

// The app bar's buttons run the frame's commands on the window read.
class BarEvents final : public zt::appbar::AppBarEvents {
 public:
  BarEvents(mainframe::FrameSide& side, frmAppIntegration& form, browserlink::LinkedWindows& windows,
            browserlink::AppBar& bar)
      : side_(side), form_(form), windows_(windows), bar_(bar) {}
  void ReadEvent() override { Run("mnuReadStartReading"); }
  void PauseEvent() override { Run("mnuPauseReading"); }
  void BackEvent() override { Run("mnuReadBack"); }
  void ForwardEvent() override { Run("mnuReadForward"); }
  void DictionaryEvent() override { Run("mnuDictionary"); }
  void SyllablesEvent() override { Run("mnuGetSyllables"); }
  // The bar's choices go to the frame's boxes, whose procedures do the rest.
  void ReadModeEvent(int32_t index) override {
    if (zt::forms::ComboBox* c = Combo(true)) c->SetListIndex(index);
  }
  void ReadUnitEvent(int32_t unit) override {
    if (zt::forms::ComboBox* c = Combo(false)) c->SetListIndex(StateModule::ReadUnitToComboIndex(static_cast<int16_t>(unit)));
  }
  void SpeedEvent(int32_t wordsPerMinute) override {
    zt::Guard("AppBar_SpeedEvent", [&] {
      vocalonModule::ChangeSpeedInternational(wordsPerMinute);
      vocalonModule::SetSpeedOnToolbar(wordsPerMinute);
    });
  }
  void ReloadEvent() override {
    zt::Guard("AppBar_ReloadEvent", [&] {
      const int16_t tag = windows_.ActiveDocTag();
      if (tag <= 0) return;
      if (mainframe::BrowserAddOnMode) {
        form_.MozNewPage(windows_.MozillaSocket(tag));
      } else {
        form_.Documents().GetApplicationText(tag);
      }
    });
  }
  // Back to the program's own window.
  void ReturnEvent() override {
    if (mainframe::frmMDI* f = side_.Frame()) zt::forms::SetWindowState(*f, zt::forms::WindowState::Normal);
  }
  // The bar goes; the windows keep what they were lent.
  void ExitEvent() override {
    zt::Guard("AppBar_ExitEvent", [&] { bar_.Close(); });
    ReturnEvent();
  }

 private:
  zt::forms::ComboBox* Combo(bool readMode) {
    mainframe::frmMDI* f = side_.Frame();
    mainframe::ComboBars* bars = f ? f->Combos() : nullptr;
    if (!bars) return nullptr;
    return readMode ? bars->Bar(0).comboReadMode : bars->Bar(0).comboReadBy;
  }
  void Run(const char* id) {
    if (mainframe::frmMDI* f = side_.Frame()) f->Dispatcher().HandleMenuItem(id, "", windows_.ActiveDocTag(), false);
  }
  mainframe::FrameSide& side_;
  frmAppIntegration& form_;
  browserlink::LinkedWindows& windows_;
  browserlink::AppBar& bar_;
};

}  // namespace

struct ProgramLink::Impl {
  Impl(docwindow::DocumentWindows& windows, Reading::ProgramReading& reading, mainframe::FrameSide& side)
      : linked(windows),
        link(reading),
        frame(side),
        barPort(bar),
        extraction(clipboard),
        form(Ports()),
        web(Ports(), form),
        barEvents(side, form, linked, barPort),
        documents(reading.Documents()) {
    linked.Bind(Ports(), form);
    integration.Advise(&form);
    bar.Advise(&barEvents);
    // The reading mirrored into the program or page that lent the text.
    documents.lentHighlight = [this](int16_t doc, int32_t start, int32_t length, int16_t colour, bool unit) {
      AppSelection* mirror = linked.Selection(doc);
      if (!mirror) return;
      if (auto app = linked.AttachedAppObject(doc)) {
        if (unit) mirror->ResetAppSelection();
        zt::Guard("ScrollWindow", [&] { app->ScrollWindow(start, length, app::Settings.ScrollModeCode); });
      }
      mirror->BrowserHighlight(start, length, colour, unit);
    };
    documents.lentUnHighlight = [this](int16_t doc, int32_t start, int32_t length, bool unit) {
      if (AppSelection* mirror = linked.Selection(doc)) mirror->BrowserUnHighlight(start, length, unit);
    };
    documents.lentMessage = [this](int16_t doc, const std::string& text) {
      if (linked.MozillaSocket(doc) <= 0) return false;
      web.MozMessageBox(doc, text);
      return true;
    };
  }
  ~Impl() {
    documents.lentHighlight = nullptr;
    documents.lentUnHighlight = nullptr;
    documents.lentMessage = nullptr;
    bar.Advise(nullptr);
    integration.Advise(nullptr);
    if (form.Loaded()) form.Unload();
  }
  browserlink::BrowserLinkPorts Ports() {
    browserlink::BrowserLinkPorts p;
    p.windows = &linked;
    p.reading = &link;
    p.frame = &frame;
    p.integration = &integration;
    p.appBar = &barPort;
    p.extraction = &extraction;
    p.starter = &starter;
    return p;
  }
  LinkedWindows linked;
  LinkReading link;
  LinkFrame frame;
  AtspiIntegration integration;
  zt::appbar::AppBarWindow bar;
  AppBarControl barPort;
  zt::clipboardreader::ClipboardReader clipboard;
  ClipboardExtractionControl extraction;
  ShellProgramStarter starter;
  frmAppIntegration form;
  ReadTheWeb web;
  BarEvents barEvents;
  Reading::WindowDocuments& documents;
};

ProgramLink::ProgramLink(docwindow::DocumentWindows& windows, Reading::ProgramReading& reading,
                         mainframe::FrameSide& side)
    : d_(std::make_unique<Impl>(windows, reading, side)) {}

ProgramLink::~ProgramLink() = default;

void ProgramLink::ExtractAndReadCommand(bool useSetting) {
  d_->form.Documents().ExtractAndReadCommand(useSetting);
}

void ProgramLink::MozSendData(int16_t socket, const std::string& command) { d_->form.mozSendData(socket, command); }

void ProgramLink::CloseMozSocket(int16_t socket) {
  for (int16_t tag = 1, last = app::Docs().UpperBound(); tag <= last; ++tag) {
    if (d_->linked.MozillaSocket(tag) == socket) d_->linked.Forget(tag);
  }
  d_->form.CloseMozSocket(socket);
}

bool ProgramLink::CheckReadTheWeb() { return d_->web.CheckReadTheWeb(); }

int16_t ProgramLink::ActiveApplicationDocumentTag() { return d_->form.Documents().ActiveApplicationDocumentTag(); }

void ProgramLink::SwitchToAppBar() { d_->form.Documents().SwitchToAppBar(); }

bool ProgramLink::AttachToWebBrowser(const std::string& link) { return d_->web.AttachToWebBrowser(link); }

void ProgramLink::StartBrowserLink() {
  d_->frame.SetMozillaMode(true);
  d_->form.StartMozillaListener();
  d_->form.AcknowledgeZTessalyStartup();
}

void ProgramLink::Notify(int32_t first, int32_t second) {
  zt::Guard("AppBar", [&] {
    switch (first) {
      case 3: d_->bar.SetReadMode(second); break;
      case 4: d_->bar.SetReadUnit(second); break;
      case 5: d_->bar.SetSpeed(second); break;
      default: d_->bar.SetState(first, second); break;
    }
  });
}

void ProgramLink::SendToBrowser(int16_t doc, const std::string& text) {
  const int16_t socket = doc > 0 ? d_->linked.MozillaSocket(doc) : 0;
  if (socket > 0) d_->form.mozSendData(socket, text);
}

std::string ProgramLink::FirefoxPath() { return d_->web.GetFirefoxPath(); }
bool ProgramLink::InstallFirefoxExtension() { return d_->web.InstallFirefoxExtension(false); }
bool ProgramLink::BrowserLinkActive() { return mainframe::BrowserAddOnMode; }
void ProgramLink::MozRefreshPages() { d_->form.MozRefreshPages(); }
void ProgramLink::CloseAppBar() {
  zt::Guard("AppBar", [&] { d_->bar.Close(); });
}

}  // namespace program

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
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/desktopcontrols.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "outside/clipboardreader/clipboardreader.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"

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
  AppSelection* Selection(int16_t) override { return nullptr; }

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

  docwindow::DocumentWindows& windows_;
  std::map<int16_t, Attached> attached_;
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

// The frame as the link asks it.  The add-on's listener and the app bar
// are not started by this program's commands, so what only they ask is
// answered as for a program without them.
class LinkFrame final : public browserlink::LinkFrame {
 public:
  bool MozillaMode() override { return mainframe::BrowserAddOnMode; }
  void SetMozillaMode(bool on) override { mainframe::BrowserAddOnMode = on; }
  bool ShuttingDown() override { return app::ProgramClosing; }
  int32_t ActiveAppID() override { return activeApp_; }
  void SetActiveAppID(int32_t id) override { activeApp_ = id; }
  std::string ReadModeText() override { return {}; }
  int32_t ReadModeIndex() override { return 0; }
  std::string ReadByText() override { return {}; }
  int32_t ReadUnit() override { return 0; }
  void HandleMenuItem(const std::string&, int16_t) override {}
  bool MainWindowMinimized() override { return false; }
  void MinimizeMainWindow() override {}
  void NormalMainWindow() override {}
  void RestoreMainWindowAfterReadTheWeb() override {}
  int16_t MessageBox(const std::string& text, int16_t buttons, int16_t icon) override {
    std::string prompt;
    return varModule::ZNDLBox(text, &prompt, buttons, icon);
  }
  void WriteLogLine(const std::string& text) override { OCR::WriteLogLine(text); }
  std::string UserName() override { return app::CurrentUserName; }
  int32_t UILanguage() override { return app::InterfaceLanguage; }
  uint32_t ColorNumberToRGB(int16_t number) override { return viewerModule::ColorNumberToRGB(number); }
  bool ReadAltText() override { return false; }
  bool AppBarOn() override { return false; }
  std::string Browser() override { return {}; }
  uint16_t ReaderPort() override { return 0; }
  uint16_t ReaderStartPort() override { return 0; }
  int16_t TextColorNumber() override { return app::Settings.TextColorNumber; }
  int16_t BackgroundColorNumber() override { return app::Settings.BackgroundColorNumber; }
  int16_t SelectionColorNumber() override { return app::Settings.SelectionColorNumber; }
  int16_t ScrollModeCode() override { return 0; }
  std::string FirefoxProfilePath() override { return {}; }
  std::string BrowserPathSetting() override { return {}; }
  std::string ProgramFolder() override { return app::Paths.ProgramFolder; }
  std::string CommonFilesFolder() override { return app::Paths.CommonFilesFolder; }

 private:
  int32_t activeApp_ = 0;
};

}  // namespace

struct ProgramLink::Impl {
  Impl(docwindow::DocumentWindows& windows, Reading::ProgramReading& reading)
      : linked(windows), link(reading), extraction(clipboard), form(Ports()) {}
  browserlink::BrowserLinkPorts Ports() {
    browserlink::BrowserLinkPorts p;
    p.windows = &linked;
    p.reading = &link;
    p.frame = &frame;
    p.extraction = &extraction;
    p.starter = &starter;
    return p;
  }
  LinkedWindows linked;
  LinkReading link;
  LinkFrame frame;
  zt::clipboardreader::ClipboardReader clipboard;
  ClipboardExtractionControl extraction;
  ShellProgramStarter starter;
  frmAppIntegration form;
};

ProgramLink::ProgramLink(docwindow::DocumentWindows& windows, Reading::ProgramReading& reading)
    : d_(std::make_unique<Impl>(windows, reading)) {}

ProgramLink::~ProgramLink() = default;

void ProgramLink::ExtractAndReadCommand(bool useSetting) {
  d_->form.Documents().ExtractAndReadCommand(useSetting);
}

}  // namespace program

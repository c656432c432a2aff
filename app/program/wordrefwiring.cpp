// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/wordrefwiring.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/lexicalmodule.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/speechroute.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/speechflags.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/online/browserlink/mozwire.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/reading/voices/voicesface.h"
#include "app/wordref/corestore.h"
#include "app/wordref/definitionreading.h"
#include "app/wordref/frmlexoptions.h"
#include "app/wordref/frmsyllables.h"
#include "app/wordref/lexicaldata.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/picturedictionary.h"
#include "app/wordref/wordrefface.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/lexical/definitionview.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"
#include "platform/forms/windowshortcuts.h"
#include "platform/shell/launch.h"

namespace program {
namespace {

using LexicalModule::DictionaryPage;
using LexicalModule::DocTag;

constexpr int kEscape = 27;
// The size an HTML page's font sizes count from: its "size=3".
constexpr double kHtmlBaseFontSize = 12;
// The language tags the text box keeps on its runs: 0x50000000 + id.
constexpr int32_t kLanguageTagBase = 0x50000000;

// The page of a dictionary window, on the window's form; it says when it
// goes, so a reading of it never outlives it.
class PageView final : public zt::lexical::DefinitionView {
 public:
  PageView(zt::forms::Form& form, std::string name) : DefinitionView(form, std::move(name)) {}
  ~PageView() override { *alive = false; }
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

PageView* PageOf(DocTag doc) {
  frmChildDoc* w = docwindow::Window(doc);
  return w ? dynamic_cast<PageView*>(w->DictionaryPage()) : nullptr;
}

// A page as reading aloud sees it; nothing once the page is gone.
class GuardedPage final : public LexicalModule::ReadablePage {
 public:
  explicit GuardedPage(PageView& view) : view_(&view), alive_(view.alive) {}
  bool Alive() const { return *alive_; }
  std::string Text() override { return Alive() ? view_->Text() : std::string(); }
  std::vector<zt::lexical::LanguageRun> Runs() override {
    return Alive() ? view_->Runs() : std::vector<zt::lexical::LanguageRun>();
  }
  void MarkWord(int32_t start, int32_t length, uint32_t colour, bool background) override {
    if (Alive()) view_->MarkRange(start, length, colour, background);
  }
  void ClearMark() override {
    if (Alive()) view_->ClearMark();
  }

 private:
  PageView* view_;
  std::shared_ptr<bool> alive_;
};

// Raises the modal depth for the time of a dialog, on every way out.
struct ModalDepth {
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

}  // namespace

struct ProgramWordRef::Impl {
  Impl(docwindow::DocumentWindows& w, const docwindow::Neighbours& n, app::FrameFace& f,
       Reading::FrameReading& r, vocalonModule::FrameVoices& v, app::SettingsSink& s)
      : documents(w), windowNeighbours(n), frameFace(f), reading(r), voices(v), nextSettings(s) {}

  // ---- the store: the application core, the page view's colours ---------------
  class Store final : public LexicalModule::CoreStore {
   public:
    uint32_t ColorRgb(int16_t number) override { return viewerModule::ColorNumberToRGB(number); }
    // The classroom server's connection is the network client's.
    void ServerEvent(int16_t, const std::string&) override {}
  };

  // ---- the document windows and the dictionary windows among them ------------
  class Windows final : public LexicalModule::LookupWindows {
   public:
    explicit Windows(Impl& p) : p_(p) {}
    DocTag ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
    DocTag CurrentDocTag() override { return ::Reading::CurrentDocTag(); }
    bool IsDisplayingText(DocTag d) override {
      frmChildDoc* w = docwindow::Window(d);
      return w && w->IsDisplayingText() && !w->IsDisplayingIEControl();
    }
    bool IsDisplayingPicture(DocTag d) override {
      frmChildDoc* w = docwindow::Window(d);
      return w && w->IsDisplayingPicture();
    }
    std::string ReadingText(DocTag d) override {
      if (PageView* v = PageOf(d)) return v->Text();
      frmChildDoc* w = docwindow::Window(d);
      return w ? w->TextBox().Text() : std::string();
    }
    int32_t SelStart(DocTag d) override {
      if (PageView* v = PageOf(d)) return v->SelStart();
      frmChildDoc* w = docwindow::Window(d);
      return w ? w->TextBox().SelStart() : 0;
    }
    int32_t SelLength(DocTag d) override {
      if (PageView* v = PageOf(d)) return v->SelLength();
      frmChildDoc* w = docwindow::Window(d);
      return w ? w->TextBox().SelLength() : 0;
    }
    void Select(DocTag d, int32_t start, int32_t length) override {
      if (PageView* v = PageOf(d)) return v->Select(start, length);
      frmChildDoc* w = docwindow::Window(d);
      if (!w) return;
      ATX45Lib::ATX45& box = w->TextBox();
      const int16_t protect = box.WriteProtect();
      box.SetWriteProtect(ATX45Lib::kProgramWrites);
      box.SetSelect(false);
      box.SetSelStart(std::max(0, start));
      box.SetSelLength(std::max(0, length));
      box.SetWriteProtect(protect);
    }
    std::string SelText(DocTag d) override {
      if (PageView* v = PageOf(d)) return v->SelText();
      frmChildDoc* w = docwindow::Window(d);
      return w ? w->TextBox().SelText() : std::string();
    }
    // The word or words to look up: the selection of a text (the word at
    // the caret first, unless a selection is required), the selected words
    // of a page joined as they read.
    std::string SelectedWord(DocTag d, bool selectionRequired) override {
      frmChildDoc* w = docwindow::Window(d);
      if (!w) return {};
      if (!w->IsDisplayingPicture()) {
        if (!selectionRequired && SelLength(d) < 1) p_.Lookup().CheckForSelectedWord(d);
        return SelText(d);
      }
      docwindow::PageViewSeam& view = w->Neighbours().PageView();
      const int32_t first = view.SelectStartWord(d);
      int32_t count = view.SelectLength(d);
      if (count < 1) {
        if (selectionRequired) return {};
        count = 1;
      }
      std::string words;
      for (int32_t n = first; n < first + count; ++n) {
        std::string word = view.WordText(d, n);
        if (word.empty()) continue;
        if (!words.empty()) {
          if (LexicalModule::EndsWithHyphen(words)) {
            // A word broken at a line end reads as one.
            if (LexicalModule::LowerCaseBeforeHyphen(words)) words = zt::text::Left(words, zt::text::Length(words) - 1);
          } else {
            words += ' ';
          }
        }
        words += word;
      }
      return words;
    }
    int32_t BrowserSocket(DocTag d) override {
      frmChildDoc* w = docwindow::Window(d);
      return w && w->nMozillaSocket > 0 ? w->nMozillaSocket : 0;
    }
    int32_t LanguageAtCaret(DocTag d, int32_t readingLanguage) override {
      if (PageView* v = PageOf(d)) {
        const int32_t at = v->SelStart();
        for (const zt::lexical::LanguageRun& r : v->Runs())
          if (at >= r.start && at < r.start + r.length && r.language != 0) return r.language;
        return readingLanguage;
      }
      frmChildDoc* w = docwindow::Window(d);
      if (!w || w->IsDisplayingPicture()) return readingLanguage;
      const int32_t tag = w->TextBox().NTag();
      return tag >= kLanguageTagBase && tag <= kLanguageTagBase + 0xFFFF ? tag - kLanguageTagBase
                                                                         : readingLanguage;
    }
    void SavePosition(DocTag d) override {
      if (frmChildDoc* w = docwindow::Window(d)) w->SavePosition();
    }
    void EndNoteEditing(DocTag d) override { p_.documents.ForceCloseStickyOrTextNoteEdit(d); }
    void RemoveTemporaryMarks(DocTag d) override {
      if (docwindow::Window(d)) p_.windowNeighbours.Notes().RemoveSelectAnnotations(d);
    }
    void Refresh(DocTag d) override {
      if (frmChildDoc* w = docwindow::Window(d)) w->Refresh();
    }
    void Focus(DocTag d) override { p_.documents.FocusDocument(d); }
    bool AllowAnotherDoc() override { return p_.documents.AllowAnotherDoc(); }

    // A new empty text document in a window of its own, read-only and
    // marked a dictionary window, its page a definition view.
    DocTag NewDictionaryWindow(const std::string& caption) override {
      app::Documents& docs = app::Docs();
      const DocTag tag = docs.GetNewDocumentIndex();
      try {
        app::DocModel& doc = *docs.Doc(tag);
        fileModule::StartTextDocument(doc);
        doc.FormFileIsZNDLFile = false;
        doc.IsDictionaryWindow = true;
        doc.SetFileReadOnly(true);
        doc.DocEditingEnabled = false;
        doc.currentFileFormat = 1;
        doc.SetCaption(caption);
        if (!fileModule::DisplayASCIIText({}, false, tag)) zt::Raise(zt::errnum::kInvalidCall, "no text");
        frmChildDoc* w = docwindow::Window(tag);
        if (!w) zt::Raise(zt::errnum::kInvalidCall, "no window");
        auto& page = w->Add<PageView>("DictionaryPage");
        LexicalModule::LookupStore& store = p_.store;
        page.SetPageColours(store.ColorRgb(store.BackgroundColorNumber()),
                            store.ColorRgb(store.TextColorNumber()));
        w->SetDictionaryPage(&page);
        docs.SetActiveDocTag(tag);
        p_.documents.ShowDocumentWindow(tag);
        StateModule::EnableTool("mnuEnableEditing", false);
        return tag;
      } catch (...) {
        zt::ReportCurrentException("NewDictionaryWindow");
        docs.Unload(tag);
        return 0;
      }
    }
    bool ShowDictionaryPage(DocTag d, const DictionaryPage& page) override {
      PageView* view = PageOf(d);
      if (!view) return false;
      // A plain page stands in the user's font; the HTML pages carry the
      // user's size in their font tags, relative to the view's own size.
      LexicalModule::LookupStore& store = p_.store;
      const double size = page.html.empty() ? store.FontSize() : kHtmlBaseFontSize;
      view->SetFont(zt::forms::Font{store.FontName(), size});
      if (page.html.empty()) view->SetPlainText(page.plainText);
      else view->SetPage(page.html, page.pictureFolder);
      if (app::DocModel* doc = app::Docs().Doc(d)) doc->SetCaption(page.caption);
      return true;
    }
    void CloseWindow(DocTag d) override { p_.documents.CloseDocument(d); }
    DocTag OpenReadOnlyDocument(const std::string& path, const std::string& title) override {
      if (p_.documents.OpenDocument(path, false, title) <= 0) return 0;
      const DocTag tag = app::Docs().ActiveDocTag();
      if (app::DocModel* doc = app::Docs().Doc(tag)) doc->SetFileReadOnly(true);
      return tag;
    }
    // Both windows are laid out for their new places: the one not active
    // leaves its layout for its next activation otherwise.
    void TileDocs(DocTag master, DocTag sub) override {
      captureModule::TileDocs(1, master, sub);
      p_.documents.SizeDocControls(master);
      p_.documents.SizeDocControls(sub);
    }
    void OpenInBrowserAddOn(int32_t socket, const std::string& path) override {
      p_.windowNeighbours.Online().MozSendData(static_cast<int16_t>(socket),
                                               browserlink::ShowFileCommand(path));
    }

   private:
    Impl& p_;
  };

  // ---- the main frame ---------------------------------------------------------------
  class Frame final : public LexicalModule::LookupFrame {
   public:
    explicit Frame(Impl& p) : p_(p) {}
    int MessageBox(const std::string& text, const std::string& spokenPrompt, int style,
                   zt::forms::Form* owner) override {
      std::string prompt = spokenPrompt;
      const int icon = style & 0xF0;
      return varModule::ZNDLBox(text, &prompt, style & 0x0F, icon ? std::optional<int>(icon) : std::nullopt,
                                0, owner);
    }
    void SetStatusText(const std::string& text) override { p_.frameFace.SetStatusText(text); }
    bool IsHourglass() override {
      return app::MainFrameWindow &&
             app::MainFrameWindow->GetMousePointer() == zt::forms::MousePointer::Hourglass;
    }
    void SetHourglass(bool on) override {
      const auto pointer = on ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
      if (app::MainFrameWindow) app::MainFrameWindow->SetMousePointer(pointer);
      app::Documents& docs = app::Docs();
      for (int16_t t = 1; t <= docs.UpperBound(); ++t)
        if (frmChildDoc* w = docwindow::Window(t)) w->SetMousePointer(pointer);
    }
    void ModalDialogOpened() override { ++app::ModalDialogDepth; }
    void ModalDialogClosed() override { --app::ModalDialogDepth; }
    void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
    bool DictionaryEnabled() override { return app::FeatureLocks.DictionaryEnabled; }
    bool SynonymsEnabled() override { return app::FeatureLocks.SynonymsEnabled; }
    bool VoiceCommandsOn() override { return app::Settings.VoiceCommandsOn; }
    void DeactivateVoiceCommands() override { p_.voices.DeactivateCommandSet(); }
    void RefreshVoiceCommands() override { p_.voices.RefreshASRCommandSet(); }
    void ApplyCommandState(DocTag d) override { StateModule::SetStateForDocument(d, false); }
    // The tools of the command bar's stored layout keep their kind (the
    // sub-menu, the separators); a tool the program adds is a check item.
    void AddMenuTool(const std::string& band, const std::string& id, const std::string& caption) override {
      zt::commandbar::Tavrix* bar = app::ActiveTB();
      if (!bar) return;
      zt::Guard("AddMenuTool: " + id, [&] {
        auto tool = bar->Tools().Find(id);
        if (!tool) {
          tool = bar->Tools().Add(id);
          tool->SetType(zt::commandbar::kTypeCheck);
        }
        if (!caption.empty()) tool->SetName(caption);
        bar->Bars(band).Tools().Add(id);
      });
    }
    void RemoveMenuTool(const std::string& band, const std::string& id) override {
      zt::commandbar::Tavrix* bar = app::ActiveTB();
      if (!bar) return;
      zt::Guard("RemoveMenuTool: " + id, [&] { bar->Bars(band).Tools().Remove(id); });
    }
    void ShowTool(const std::string& id, bool visible) override { StateModule::ShowTool(id, visible); }
    void EnableTool(const std::string& id, bool enabled) override { StateModule::EnableTool(id, enabled); }
    void CheckTool(const std::string& id, bool checked) override { StateModule::CheckTool(id, checked); }
    // One pass of the window events; Escape, pressed anywhere in the main
    // window meanwhile, stops a running picture look-up.
    void LetEventsRun() override {
      if (running_) return;
      running_ = true;
      zt::Guard("LetEventsRun", [&] {
        std::optional<zt::forms::WindowShortcuts> escape;
        if (app::MainFrameWindow) {
          escape.emplace(*app::MainFrameWindow);
          escape->Pressed = [this](int, int) { p_.InterruptPictureLookup(); };
          escape->Set(kEscape, 0, true);
        }
        zt::forms::Runtime::DoEvents();
      });
      running_ = false;
    }
    bool OpenAddress(const std::string& url) override { return zt::shell::OpenWithDesktop(url).Started(); }

   private:
    Impl& p_;
    bool running_ = false;
  };

  // ---- the voice and reading aloud ---------------------------------------------------
  class Speech final : public LexicalModule::LookupSpeech {
   public:
    explicit Speech(Impl& p) : p_(p) {}
    void StopReadingIfActive() override { p_.pageReading.StopReadingIfActive(); }
    int32_t ReadingLanguage() override { return app::ReadingLanguage(); }
    int32_t InterfaceLanguage() override { return app::InterfaceLanguageId; }
    void ShutUpAll() override { vocalonModule::ShutUpAll(); }
    void Speak(const std::string& text) override { vocalonModule::Speak(text); }
    void SpeakButtonName(const std::string& text) override { vocalonModule::SpeakButtonName(text); }
    void SwitchSpeakerLanguage(int32_t language) override { vocalonModule::SwitchSpeakerLanguage(language); }
    bool SilentReading() override { return app::SilentReading; }
    int32_t VolumeSetting() override { return app::Settings.Volume; }
    void SetVolume(int32_t percent) override { vocalonModule::SetVolume(percent); }
    std::string ActiveVoiceProductName() override { return vocalonModule::GetActiveVoiceProductName(); }
    int32_t ActiveVoiceLanguage() override { return vocalonModule::GetActiveVoiceLanguage(); }
    bool VoiceSupportsPhoTag() override { return vocalonModule::VoiceSupportsPhoTag(); }
    void SetSyllablesSpeaking(bool on) override { app::SyllablesSpeechActive = on; }

   private:
    Impl& p_;
  };

  // ---- reading aloud as the frame sees it --------------------------------------------
  class PageReading final : public ::Reading::FrameReading {
   public:
    explicit PageReading(Impl& p) : p_(p) {}
    bool ReadsPage() const { return page_ && p_.definitionReading.Reading(); }
    bool IsReading() override { return ReadsPage() || p_.reading.IsReading(); }
    bool DocumentReading() override { return ReadsPage() || p_.reading.DocumentReading(); }
    void StopReading() override {
      StopPage();
      p_.reading.StopReading();
    }
    void StopReadingIfActive() override {
      StopPage();
      p_.reading.StopReadingIfActive();
    }
    void StopReadingNoSelect() override {
      StopPage();
      p_.reading.StopReadingNoSelect();
    }
    void ResetReading() override { p_.reading.ResetReading(); }
    void ResetReadingString(bool clear) override { p_.reading.ResetReadingString(clear); }
    // Read in a dictionary window reads its page (and stops it again).
    void PauseOrResumeReadingCommand() override {
      if (ReadsPage()) {
        StopPage();
        return;
      }
      PageView* view = PageOf(app::Docs().ActiveDocTag());
      if (!view) {
        p_.reading.PauseOrResumeReadingCommand();
        return;
      }
      p_.reading.StopReadingIfActive();
      page_ = std::make_unique<GuardedPage>(*view);
      const int32_t from = view->SelLength() > 0 ? view->SelStart() : 0;
      zt::Guard("DefinitionReading", [&] { p_.definitionReading.Read(*page_, from); });
    }
    void ReadPreviousUnit() override { p_.reading.ReadPreviousUnit(); }
    void ReadNextUnit() override { p_.reading.ReadNextUnit(); }
    void BookmarkEvent(int32_t mark) override {
      if (!ReadsPage()) return p_.reading.BookmarkEvent(mark);
      if (!page_->Alive()) return StopPage();
      p_.definitionReading.Bookmark(mark);
    }
    void SpeechStoppedEvent() override {
      if (!ReadsPage()) return p_.reading.SpeechStoppedEvent();
      if (!page_->Alive()) return StopPage();
      p_.definitionReading.SpeechStopped();
    }

   private:
    void StopPage() {
      if (!page_) return;
      zt::Guard("DefinitionReading", [&] { p_.definitionReading.Stop(); });
      page_.reset();
    }
    Impl& p_;
    std::unique_ptr<GuardedPage> page_;
  };

  // ---- the syllables dialog's share of the speech events --------------------------------
  class SyllablesRoute final : public mainframe::SpeakingDialog {
   public:
    explicit SyllablesRoute(Impl& p) : p_(p) {}
    void Bookmark(int32_t mark) override { p_.Lookup().SyllabBookmark(mark); }
    // The syllables of a browser page close with their speech.
    void SpeechStopped() override {
      if (frmSyllables* dialog = p_.Lookup().OpenSyllablesDialog()) dialog->Unload();
    }

   private:
    Impl& p_;
  };

  // ---- the frame's face ---------------------------------------------------------------
  class Face final : public LexicalModule::FrameWordRef {
   public:
    explicit Face(Impl& p) : p_(p) {}
    void LexicalCommand(const std::string& command) override { p_.Lookup().LexicalCommand(command); }
    void LookUpTypedWord() override {
      LexicalModule::Lookup& lookup = p_.Lookup();
      LexicalModule::LookupFrame& frame = p_.frame;
      const bool voiceCommands = frame.VoiceCommandsOn();
      if (voiceCommands) frame.DeactivateVoiceCommands();
      frame.HideMagnifier();
      zt::Guard("mnuSpecificLexical", [&] {
        frmLexOptions dialog(lookup);
        dialog.GetWord();
      });
      if (voiceCommands) frame.RefreshVoiceCommands();
    }
    void DictionaryChoice(int index) override { p_.Lookup().DictionaryChoiceCommand(index); }
    void LookupInEncyclopedia() override { p_.Lookup().LookupInEncartaCommand(); }
    void TogglePictureDictionary(const std::string& id) override {
      p_.Lookup().Pictures().TogglePictureDictionary(id);
    }
    void PictureDictionarySetup() override {
      if (const DocTag doc = app::Docs().ActiveDocTag(); doc > 0) p_.windows.Refresh(doc);
      p_.Lookup().Pictures().ShowSetupDialog();
    }
    bool InterruptPictureLookup() override { return p_.InterruptPictureLookup(); }
    void SelectReadingDictionary() override {
      LexicalModule::Lookup& lookup = p_.Lookup();
      const int32_t language = app::ReadingLanguage();
      lookup.SelectDictionary(lookup.GetLanguageDictionary(language), language);
    }

   private:
    Impl& p_;
  };

  // ---- the settings load: the dictionary's follow-ups, the rest passed on ---------------
  class Settings final : public app::SettingsSink {
   public:
    explicit Settings(Impl& p) : p_(p), n_(p.nextSettings) {}
    void SetCurrentDictionary(int16_t number) override { p_.Lookup().State().current.number = number; }
    void LoadPictureDictionaries(bool reload) override {
      p_.Lookup().Pictures().LoadPictureDictionaries(reload);
    }
    void LoadQuickPicks() override { n_.LoadQuickPicks(); }
    void LoadLanguageVoice(int32_t language) override { n_.LoadLanguageVoice(language); }
    void ChangeReadingLanguage(int32_t language) override { n_.ChangeReadingLanguage(language); }
    void SetMessageVoice(int16_t voice) override { n_.SetMessageVoice(voice); }
    void SpeakMessage(const std::string& text) override { n_.SpeakMessage(text); }
    void SwitchSpeakerLanguage(int32_t language) override { n_.SwitchSpeakerLanguage(language); }
    void ActivateVoiceForLanguage(int16_t voice, int32_t language) override {
      n_.ActivateVoiceForLanguage(voice, language);
    }
    void SetHighlighterInactive() override { n_.SetHighlighterInactive(); }
    bool ValidTextColorNumber(int16_t number) override { return n_.ValidTextColorNumber(number); }
    void ClearClickToReadMouse() override { n_.ClearClickToReadMouse(); }
    void SetWindowStateBeforeReadTheWeb(int16_t state) override { n_.SetWindowStateBeforeReadTheWeb(state); }
    void LoadBlockThreshold() override { n_.LoadBlockThreshold(); }
    bool ExperVisionAvailable() override { return n_.ExperVisionAvailable(); }
    void SetImageQuality(int16_t quality) override { n_.SetImageQuality(quality); }
    void ChangeScanLanguage(const std::string& name) override { n_.ChangeScanLanguage(name); }
    void ApplyVoiceCommandsSetting() override { n_.ApplyVoiceCommandsSetting(); }
    void LoadSpeakTypingSettings() override { n_.LoadSpeakTypingSettings(); }
    void SetIllegibleCharacter(const std::string& text) override { n_.SetIllegibleCharacter(text); }
    void SetJPEGQuality(int16_t quality) override { n_.SetJPEGQuality(quality); }
    int16_t ScannerDefaultBrightness() override { return n_.ScannerDefaultBrightness(); }
    void LoadScannerTWAINUISetting() override { n_.LoadScannerTWAINUISetting(); }
    void SetThumbnailSize(int16_t size) override { n_.SetThumbnailSize(size); }
    void LoadLockSettingsFromMachine() override { n_.LoadLockSettingsFromMachine(); }
    void GetServerLockFeatures() override { n_.GetServerLockFeatures(); }
    void LoadAutoSpellSetting() override { n_.LoadAutoSpellSetting(); }
    void SetAnchorSize(int16_t size) override { n_.SetAnchorSize(size); }
    void LoadNoteOptionsFromUserPrefs() override { n_.LoadNoteOptionsFromUserPrefs(); }
    void ClearVoiceCommandSet() override { n_.ClearVoiceCommandSet(); }

   private:
    Impl& p_;
    app::SettingsSink& n_;
  };

  LexicalModule::Lookup& Lookup() {
    if (!lookup) {
      data = std::make_unique<LexicalModule::LexicalData>(store.SharedDataFolder());
      lookup = std::make_unique<LexicalModule::Lookup>(LexicalModule::WordRefPorts{
          &windows, &frame, &speech, &store, &data->dictionary, &data->lexical});
    }
    return *lookup;
  }
  bool InterruptPictureLookup() { return lookup && lookup->Pictures().InterruptPictureLookup(); }

  docwindow::DocumentWindows& documents;
  const docwindow::Neighbours& windowNeighbours;
  app::FrameFace& frameFace;
  Reading::FrameReading& reading;
  vocalonModule::FrameVoices& voices;
  app::SettingsSink& nextSettings;

  Store store;
  Windows windows{*this};
  Frame frame{*this};
  Speech speech{*this};
  LexicalModule::DefinitionReading definitionReading{speech, store};
  PageReading pageReading{*this};
  SyllablesRoute syllables{*this};
  Face face{*this};
  Settings settings{*this};
  std::unique_ptr<LexicalModule::LexicalData> data;
  std::unique_ptr<LexicalModule::Lookup> lookup;
};

ProgramWordRef::ProgramWordRef(docwindow::DocumentWindows& windows, const docwindow::Neighbours& windowNeighbours,
                               app::FrameFace& frame, Reading::FrameReading& reading,
                               vocalonModule::FrameVoices& voices, app::SettingsSink& settings)
    : d_(std::make_unique<Impl>(windows, windowNeighbours, frame, reading, voices, settings)) {}

ProgramWordRef::~ProgramWordRef() { app::SyllablesSpeechActive = false; }

LexicalModule::FrameWordRef& ProgramWordRef::Face() { return d_->face; }
Reading::FrameReading& ProgramWordRef::ReadingFace() { return d_->pageReading; }
mainframe::SpeakingDialog& ProgramWordRef::SyllablesReceiver() { return d_->syllables; }
app::SettingsSink& ProgramWordRef::SettingsFollowUps() { return d_->settings; }
LexicalModule::Lookup& ProgramWordRef::Lookup() { return d_->Lookup(); }

}  // namespace program

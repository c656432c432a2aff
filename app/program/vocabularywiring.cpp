// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/vocabularywiring.h"

#include <optional>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/frame/speechroute.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/speechflags.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/predictionports.h"
#include "app/prediction/wpmodule.h"
#include "app/program/highlightswiring.h"
#include "app/program/predictionwiring.h"
#include "app/program/spellingwiring.h"
#include "app/program/windowwords.h"
#include "app/spelling/spellcheck.h"
#include "app/textedit/textboxmodule.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/vocabulary/frmvocabularylists.h"
#include "app/vocabulary/frmvocabularysearch.h"
#include "app/vocabulary/listdialogs.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

constexpr int16_t kHourglass = 11;
// The reading language, however it is set (the top bit of a language id).
constexpr int32_t kReadingLanguage = 0x8000;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && w->Data() ? OCR::PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

class RegistryPort final : public Vocabulary::RegistryStore {
 public:
  std::string Get(const std::string& key, const std::string& fallback) override {
    return PrefFileModule::GetFromLocalPrefFile(Key(), key, zt::vb::TextValue(fallback));
  }
  void Save(const std::string& key, const std::string& value) override {
    PrefFileModule::SaveToLocalPrefFile(Key(), key, value);
  }
  void Delete(const std::string& key) override { PrefFileModule::DelFromLocalPrefFile(Key(), key); }

 private:
  static std::string Key() { return varModule::SettingsKey("VocabularyLists"); }
};

class EnginePort final : public Vocabulary::ListEngine {
 public:
  explicit EnginePort(ProgramPrediction& prediction) : prediction_(prediction) {}
  FORESELLibCtl::Predictor& Engine() override { return prediction_.Module().WordPredictor(); }
  void InitWordPrediction() override { prediction_.Module().InitWordPrediction(); }
  void ClearWordContext() override { prediction_.Module().WPClearWordContext(); }

 private:
  ProgramPrediction& prediction_;
};

// The list entries on the command bar, enabled as the yellow highlighter.
class MenusPort final : public Vocabulary::ListMenus {
 public:
  void AddEntry(const std::string& id, const std::string& caption, const std::string& band) override {
    zt::commandbar::Tavrix* bar = app::ActiveTB();
    if (!bar) return;
    auto tool = bar->Tools().Find(id) ? bar->Tools(id) : bar->Tools().Add(id);
    tool->SetName(caption);
    tool->SetType(0);
    bar->Bars(band).Tools().Add(id);
    StateModule::ShowTool(id, true);
    const auto yellow = bar->Tools().Find("mnuHighlightYellow");
    StateModule::EnableTool(id, yellow ? yellow->Enabled() : true);
    StateModule::CheckTool(id, false);
  }
  void RemoveEntry(const std::string& id) override {
    zt::commandbar::Tavrix* bar = app::ActiveTB();
    if (bar && bar->Tools().Find(id)) bar->Tools().Remove(id);
  }
  void ShowTool(const std::string& id, bool visible) override {
    if (app::ActiveTB()) StateModule::ShowTool(id, visible);
  }
  void EnableTool(const std::string& id, bool enabled) override {
    if (app::ActiveTB()) StateModule::EnableTool(id, enabled);
  }
};

class FramePort final : public Vocabulary::VocabularyFrame {
 public:
  FramePort(ProgramPrediction& prediction, ProgramSpelling& spelling, const docwindow::Neighbours& windows,
            TextBoxModule::TextWindows& text)
      : prediction_(prediction), spelling_(spelling), windows_(windows), text_(text) {}
  int MessageBox(const std::string& text, const std::string& prompt, int style) override {
    std::string spoken = prompt;
    const int icon = style & 0xF0;
    return varModule::ZNDLBox(text, &spoken, style & 0x0F, icon ? std::optional<int>(icon) : std::nullopt, 0,
                              nullptr);
  }
  void LogError(const std::string& procedure, const std::string& text) override {
    (void)procedure;
    LexicalModule::ErrorReporter(false, text);
  }
  void LogUsage(int16_t code, const std::string& text) override {
    UserLog::logUserEventError(code, text, "");
    app::Users().LogServerEvent(code, text);
  }
  void SetStatusText(const std::string& text) override { captureModule::SetStatusText(text); }
  void ClearStatusText() override { captureModule::ClearStatusText(); }
  void LockStatusText(bool locked) override { pageview::Host().State().statusTextLocked = locked; }
  void ShowBusyPointer() override { text_.SetMousePointer(kHourglass); }
  void RestorePointer() override { text_.RestoreMousePointer(); }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  bool StudySkill(const std::string& name, bool fallback) override {
    return PrefFileModule::GetBoolFromPrefFile(varModule::SettingsKey("StudySkills"), name, fallback);
  }
  Vocabulary::ListFolders Folders() override {
    return {WithoutFinalSlash(app::Paths.UserDataFolder), WithoutFinalSlash(app::Paths.CommonFilesFolder),
            WithoutFinalSlash(app::Paths.UserDocumentFolder)};
  }
  int ReadingLanguageFamily() override {
    const int32_t language = app::ReadingLanguage();
    return Language::LangIsDutch(language) ? 1 : Language::LangIsFrench(language) ? 2 : 0;
  }
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    return GetFile::FileDialog(static_cast<int16_t>(save), filter, 1, fileName, folder);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  bool HidePredictionWindow() override {
    if (!prediction_.Face().WordPredictionOn()) return false;
    prediction_.HideWindow();
    return true;
  }
  void ShowPredictionWindow() override {
    if (prediction_.Face().WordPredictionOn()) prediction_.ShowWindow();
  }
  // The dialog's speech and its end are its own, not reading's.
  void SpeakText(const std::string& text) override {
    vocalonModule::SwitchSpeakerLanguage(kReadingLanguage);
    app::VocabularySearchSpeechActive = true;
    vocalonModule::SpeakText(text);
  }
  void ShutUpAll() override { vocalonModule::ShutUpAll(); }
  bool ShiftWasDown() override { return (app::State.LastKeyShiftState & 1) != 0; }
  void SpellCheckInit() override { spelling_.Check().SpellCheckInit(); }
  bool IsWordCorrect(const std::string& word) override { return spelling_.Check().IsWordCorrect(word); }
  int DocumentWordsBlocked() override {
    if (StateModule::IsScanningState()) return 1;
    if (windows_.Ocr().EditUnderlyingTextActive()) return 2;
    if (windows_.Ocr().ZoneEditorDocTag() >= 1) return 3;
    if (windows_.Ocr().HFEditorDocTag() >= 1) return 4;
    return 0;
  }

 private:
  ProgramPrediction& prediction_;
  ProgramSpelling& spelling_;
  const docwindow::Neighbours& windows_;
  TextBoxModule::TextWindows& text_;
};

class DocumentsPort final : public Vocabulary::VocabularyDocuments {
 public:
  DocumentsPort(const docwindow::Neighbours& windows, ProgramHighlights& highlights)
      : windows_(windows), highlights_(highlights) {}
  int16_t ActiveDocTag() override { return Win(app::Docs().ActiveDocTag()) ? app::Docs().ActiveDocTag() : 0; }
  std::string CaptionName(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? w->GetMyCaptionName() : std::string();
  }
  bool OnTextBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsDisplayingText();
  }
  bool IsEditable(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsEditable();
  }
  ATX45Lib::TextDocument* TextBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? &w->TextBox() : nullptr;
  }
  void Highlight(int16_t doc, int16_t colour) override { highlights_.DoHighlight(doc, colour, false); }
  void MarkDirty(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->MarkDirty();
  }
  void SetContainsComplexText(int16_t doc) override {
    if (app::DocModel* m = Model(doc)) m->ContainsComplexText = true;
  }
  int32_t PageCount(int16_t doc) override {
    app::DocModel* m = Model(doc);
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
  }
  int32_t CurrentPage(int16_t doc) override {
    app::DocModel* m = Model(doc);
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  void GoToPage(int16_t doc, int32_t page) override { fileModule::GoToPage(doc, page); }
  int32_t WordCount(int16_t doc) override {
    const auto page = OcrPageOf(doc);
    return page ? OCR::VirGetNumWords(doc, page) : 0;
  }
  Vocabulary::PageWord Word(int16_t doc, int32_t index) override {
    const auto page = OcrPageOf(doc);
    if (!page) return {};
    const VirWord w = OCR::VirGetWordN(doc, page, index);
    return {w.Text, w.WordID};
  }
  int32_t SelectStart(int16_t doc) override { return windows_.PageView().SelectStartWord(doc); }
  int32_t SelectLength(int16_t doc) override { return windows_.PageView().SelectLength(doc); }
  void SetSelection(int16_t doc, int32_t start, int32_t length) override {
    windows_.PageView().SetImageSelection(doc, start, length);
  }
  void SelectImageWords(int16_t doc, int32_t start, int32_t length) override {
    if (pageview::PageWindow* w = pageview::WindowOf(doc))
      Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(start), static_cast<int16_t>(length));
  }
  int32_t YScroll(int16_t doc) override {
    pageview::PageWindow* w = pageview::WindowOf(doc);
    return w ? Imaging::GetImageControlYScroll(w->Image()) : 0;
  }
  void SetYScroll(int16_t doc, int32_t y) override {
    if (pageview::PageWindow* w = pageview::WindowOf(doc)) Imaging::SetImageControlYScroll(w->Image(), y);
  }
  std::vector<OpenDocument> OpenDocuments() override {
    std::vector<OpenDocument> open;
    for (int16_t t = 1; t <= app::Docs().UpperBound(); ++t) {
      if (frmChildDoc* w = Win(t)) open.push_back({t, w->GetMyCaptionName()});
    }
    return open;
  }
  // A highlight gives the characters a background of their own.
  bool TextHighlighted(int16_t doc, int32_t start, int32_t length) override {
    frmChildDoc* w = Win(doc);
    if (!w) return false;
    ATX45Lib::ATX45& box = w->TextBox();
    const int32_t s0 = box.SelStart(), l0 = box.SelLength();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    const int32_t back = box.FontBackColor();
    box.SetSelStart(s0);
    box.SetSelLength(l0);
    box.SetWriteProtect(protect);
    return back == ATX45Lib::kMixed || back != box.BackColor();
  }
  std::vector<std::string> RecognisedPageTexts(int16_t doc) override {
    std::vector<std::string> texts;
    const int32_t pages = PageCount(doc);
    for (int32_t p = 1; p <= pages; ++p) {
      if (PageHasRecognisedText(doc, p)) texts.push_back(RecognisedTextOfPage(doc, p));
    }
    RestoreShownPage(doc);
    return texts;
  }

 private:
  const docwindow::Neighbours& windows_;
  ProgramHighlights& highlights_;
};

}  // namespace

// The dialog speaks without marks; the end of its speech lowers its flag.
class SearchSpeechPort final : public mainframe::SpeakingDialog {
 public:
  void Bookmark(int32_t mark) override { (void)mark; }
  void SpeechStopped() override { app::VocabularySearchSpeechActive = false; }
};

struct ProgramVocabulary::Impl final : WPModule::PredictionVocabulary {
  Impl(ProgramPrediction& predictionPart, const docwindow::Neighbours& windows, ProgramHighlights& highlights,
       ProgramSpelling& spelling, TextBoxModule::TextWindows& text)
      : prediction(predictionPart),
        engine(predictionPart),
        framePort(predictionPart, spelling, windows, text),
        documents(windows, highlights),
        lists(Vocabulary::VocabularyPorts{&registry, &engine, &menus, &framePort, &documents}),
        editing(lists) {}

  // ---- WPModule::PredictionVocabulary
  void LoadLists() override { lists.VLLoadLists(false); }
  void UnloadAll() override { lists.VLUnloadAll(); }
  int32_t WordColor(const std::string& word) override { return lists.VLWordPredictionColor(word); }
  std::string HelpListName(const std::string& word) override { return lists.VLWordPredictionHelpListName(word); }
  std::string HelpString(const std::string& word) override { return lists.VLWordPredictionHelpString(word); }
  std::string WordChoice(const std::string& word, const std::string& listName, int32_t top, int32_t lineHeight,
                         int32_t left) override {
    const std::string chosen = zt::GuardValue("frmVocabularySearch.wordChoiceDlg", std::string(), [&] {
      Vocabulary::frmVocabularySearch dialog(lists);
      return dialog.wordChoiceDlg(word, listName, top, lineHeight, left);
    });
    app::VocabularySearchSpeechActive = false;
    return chosen;
  }
  bool ReadWordHelp() override { return lists.WPReadVocabularyWordHelp(); }

  ProgramPrediction& prediction;
  RegistryPort registry;
  EnginePort engine;
  MenusPort menus;
  FramePort framePort;
  DocumentsPort documents;
  SearchSpeechPort searchSpeech;
  Vocabulary::VocabularyLists lists;
  Vocabulary::ListDialogs editing;
};

ProgramVocabulary::ProgramVocabulary(ProgramPrediction& prediction, const docwindow::Neighbours& windows,
                                     ProgramHighlights& highlights, ProgramSpelling& spelling,
                                     TextBoxModule::TextWindows& text)
    : d_(std::make_unique<Impl>(prediction, windows, highlights, spelling, text)) {}

ProgramVocabulary::~ProgramVocabulary() = default;

Vocabulary::VocabularyLists& ProgramVocabulary::Lists() { return d_->lists; }
WPModule::PredictionVocabulary& ProgramVocabulary::PredictionPort() { return *d_; }
mainframe::SpeakingDialog& ProgramVocabulary::SearchSpeech() { return d_->searchSpeech; }
void ProgramVocabulary::EnableListMenus(bool enable) { d_->lists.VLEnableHighlightMenu(enable); }
bool ProgramVocabulary::HighlightRunning() { return d_->lists.HighlightRunning(); }
bool ProgramVocabulary::InterruptHighlight(bool stop) { return d_->lists.vocabularyHighlightInterrupt(stop); }

void ProgramVocabulary::LoadListMenus() { d_->lists.VLLoadLists(true); }

void ProgramVocabulary::ShowVocabularyLists() { d_->editing.ShowLists(); }

void ProgramVocabulary::HighlightMenuClick(const std::string& id) { d_->lists.VLHighlightMenuClick(id); }

void ProgramVocabulary::SearchMenuClick(const std::string& id) {
  zt::Guard("frmVocabularySearch.searchMenuClick", [&] {
    Vocabulary::frmVocabularySearch dialog(d_->lists);
    dialog.searchMenuClick(id);
  });
  app::VocabularySearchSpeechActive = false;
}

}  // namespace program

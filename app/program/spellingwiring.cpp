// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/spellingwiring.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/charcodes.h"
#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/lexicalmodule.h"
#include "app/core/programstate.h"
#include "app/core/settingschain.h"
#include "app/core/speechhook.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/frame/speechroute.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/speechflags.h"
#include "app/modes/featurelocks.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/prediction/wpmodule.h"
#include "app/program/predictionwiring.h"
#include "app/program/windowwords.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/autospell.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/frmrankspell.h"
#include "app/spelling/frmspelling.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingface.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/prediction/foresel.h"
#include "app/textedit/textboxmodule.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

using Spelling::TwipsRect;

constexpr int kHourglass = 11;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && w->Data() ? OCR::PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

// A window that shows a page image (and is not editing its underlying text
// in its box).
bool ImageWindow(frmChildDoc* w) { return w && w->IsDisplayingPicture(); }

// Raises the modal depth for the time of a dialog, on every way out.
struct ModalDepth {
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

// The pointer on the main window and on every document window.
void AllPointers(int pointer) {
  pageview::Frame().SetMousePointer(static_cast<int16_t>(pointer));
  app::Documents& docs = app::Docs();
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    if (frmChildDoc* w = Win(t)) w->SetPointerOnAll(static_cast<int16_t>(pointer));
  }
}

// --- the ports ------------------------------------------------------------------------

class FramePort final : public Spelling::SpellingFrame {
 public:
  FramePort(app::FrameFace& frame, ProgramPrediction& prediction) : frame_(frame), prediction_(prediction) {}
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void ClearStatusText() override { frame_.SetStatusText(""); }
  int MessageBox(const std::string& text, int style, zt::forms::Form* owner,
                 const std::string* prompt) override {
    std::string spoken = prompt ? *prompt : std::string();
    const int icon = style & 0xF0;
    return varModule::ZNDLBox(text, prompt ? &spoken : nullptr, style & 0x0F,
                              icon ? std::optional<int>(icon) : std::nullopt, 0, owner);
  }
  void SetMousePointer(int pointer) override {
    if (pointer == kHourglass && captureModule::IsMouseHourglass()) return;
    AllPointers(pointer);
  }
  void RestoreMousePointer() override { AllPointers(0); }
  bool IsMouseHourglass() override { return captureModule::IsMouseHourglass(); }
  void LogServerEvent(int code, const std::string& text) override {
    app::Users().LogServerEvent(code, text);
  }
  bool AutoSpellAllowed() override { return app::FeatureLocks.AutoSpellEnabled; }
  bool UnderlyingTextEditingEnabled() override { return app::FeatureLocks.UnderlyingTextEditingEnabled; }
  bool WordPredictionOn() override { return prediction_.Module().WordPredictionOn(); }
  void HideWordPrediction() override { prediction_.HideWindow(); }
  void ShowWordPrediction() override { prediction_.ShowWindow(); }
  void AddPredictionWord(const std::string& word) override { prediction_.Module().WPAddDictionaryWord(word); }
  Spelling::WorkArea ScreenWorkArea() override {
    Spelling::WorkArea a;
    a.width = zt::forms::Runtime::ScreenWidthTwips();
    a.height = zt::forms::Runtime::ScreenHeightTwips();
    return a;
  }

 private:
  app::FrameFace& frame_;
  ProgramPrediction& prediction_;
};

class DocumentsPort final : public Spelling::SpellingDocuments {
 public:
  DocumentsPort(const docwindow::Neighbours& windows, TextBoxModule::TextWindows* text)
      : windows_(windows), text_(text) {}
  int16_t ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
  bool IsOpenDocTag(int16_t doc) override { return app::Docs().IsOpenDocTag(doc); }
  std::vector<int16_t> OpenDocTags() override {
    std::vector<int16_t> tags;
    for (int16_t t = 1; t <= app::Docs().UpperBound(); ++t)
      if (app::Docs().IsOpenDocTag(t)) tags.push_back(t);
    return tags;
  }
  bool IsDisplayingPicture(int16_t doc) override { return ImageWindow(Win(doc)); }
  bool IsDisplayingText(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsDisplayingText();
  }
  bool IsEditable(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsEditable();
  }
  bool EditingUnderlyingText(int16_t doc) override {
    return windows_.Ocr().EditUnderlyingTextActive() && windows_.Ocr().EditUnderlyingTextDocTag() == doc;
  }
  // As the box's own change notice would: the new word loses the old one's
  // mark unless it is misspelled too.
  void TextReplaced(int16_t doc, int32_t first, int32_t last) override {
    if (AutoSpellEnabled(doc)) windows_.Spelling().AutoSpellRecheckRange(doc, first, last);
  }
  // A text window shows its rich-text box; an image window its page.
  bool TextBoxActive(int16_t doc) override { return IsDisplayingText(doc); }
  std::string CaptionName(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? w->GetMyCaptionName() : std::string();
  }
  std::string SelectedWord(int16_t doc) override { return SelectedWordsOf(windows_, doc); }
  // A text document's reading text is all of its box: one page.
  int32_t CurrentPageNumber(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w) return 0;
    if (!ImageWindow(w)) return 1;
    app::DocModel* m = Model(doc);
    return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
  }
  int32_t PageCount(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w) return 0;
    if (!ImageWindow(w)) return 1;
    app::DocModel* m = Model(doc);
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
  }
  bool GoToPage(int16_t doc, int32_t page) override {
    frmChildDoc* w = Win(doc);
    if (!w) return false;
    if (!ImageWindow(w)) return page == 1;
    fileModule::GoToPage(doc, page);
    return CurrentPageNumber(doc) == page;
  }
  // A text document's changes are one step of its box's undo; when they
  // are not kept, that step is undone.
  void BeginGroupedChange(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (w && !ImageWindow(w)) w->TextBox().BeginEditBlock();
  }
  void EndGroupedChange(int16_t doc, bool keep) override {
    frmChildDoc* w = Win(doc);
    if (!w || ImageWindow(w)) return;
    ATX45Lib::TextDocument& box = w->TextBox();
    box.EndEditBlock();
    if (!keep) {
      const int16_t protect = box.WriteProtect();
      box.SetWriteProtect(ATX45Lib::kProgramWrites);
      box.SetUnDoAction(1);
      box.SetWriteProtect(protect);
    }
  }
  ATX45Lib::TextDocument* TextBox(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? &w->TextBox() : nullptr;
  }
  bool LowerPaneActive(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->BoxInUse() == 2;
  }
  void MarkDirty(int16_t doc) override {
    if (frmChildDoc* w = Win(doc)) w->MarkDirty();
  }
  void CacheHSN(int16_t doc) override { windows_.Notes().CacheHSN(doc, false); }
  void SetFocus(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Visible()) return;
    w->Activate();
    if (!ImageWindow(w)) w->FocusDocumentText();
  }
  int32_t ImageSelStart(int16_t doc) override { return windows_.PageView().SelectStartWord(doc); }
  void SelectImageWords(int16_t doc, int32_t start, int32_t length) override {
    if (pageview::PageWindow* w = pageview::WindowOf(doc))
      Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(start), static_cast<int16_t>(length));
  }
  void SetImageCaret(int16_t doc, int32_t word) override {
    windows_.PageView().SetImageSelection(doc, word, 0);
  }
  TwipsRect ImageSelectionRect(int16_t doc) override {
    pageview::PageWindow* w = pageview::WindowOf(doc);
    const pageview::Rect r = w ? Selection::getImageSelectionRect(*w) : pageview::Rect{};
    return {r.left, r.top, r.right, r.bottom};
  }
  TwipsRect TextRangeRect(int16_t doc, int32_t start, int32_t length) override {
    TwipsRect r;
    if (text_) text_->TextBoxSelectGetRect(doc, start, length, r.left, r.top, r.right, r.bottom);
    return r;
  }
  bool AutoSpellEnabled(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->autoSpellEnabled;
  }
  void SetAutoSpellEnabled(int16_t doc, bool on) override {
    if (frmChildDoc* w = Win(doc)) w->autoSpellEnabled = on;
  }
  bool AutoSpellQueued(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->autoSpellSpellCheckQueued;
  }
  void SetAutoSpellQueued(int16_t doc, bool on) override {
    if (frmChildDoc* w = Win(doc)) w->autoSpellSpellCheckQueued = on;
  }
  int32_t ImageScrollX(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? w->XScroll() : 0;
  }
  int32_t ImageScrollY(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w ? w->YScroll() : 0;
  }
  void SetImageScroll(int16_t doc, int32_t x, int32_t y) override {
    if (frmChildDoc* w = Win(doc)) {
      w->ScrollImageToX(x);
      w->ScrollImageToY(y);
    }
  }

 private:
  const docwindow::Neighbours& windows_;
  TextBoxModule::TextWindows* text_;
};

// The reading text of the shown page, the reading engine's.
class ReadingPort final : public Spelling::SpellingReading {
 public:
  explicit ReadingPort(Reading::ProgramReading& reading) : reading_(reading) {}
  void ReadingSetup() override { reading_.Engine().ReadingSetup(); }
  void SetupReadingString(int16_t doc) override {
    reading_.Engine().SetupReadingString(doc, false);
    stale_ = false;
  }
  void SetupReadingStringQuick(int16_t doc) override { SetupReadingString(doc); }
  std::u32string ReadingText() override { return reading_.Engine().State().ReadingString; }
  bool ReadingTextValid(int16_t doc) override {
    const Reading::ReadingState& s = reading_.Engine().State();
    return !stale_ && s.ReadingStringBuilt && s.ReadingDoc == doc;
  }
  void SetReadingStringBuilt(bool built) override { stale_ = !built; }
  int32_t VirWordFromChar(int32_t offset) override { return reading_.Engine().VirWordFromChar(offset); }
  int32_t CharFromVirWord(int32_t word) override { return reading_.Engine().CharFromVirWord(word); }
  void StopReadingIfActive() override { reading_.Engine().StopReadingIfActive(); }

 private:
  Reading::ProgramReading& reading_;
  // Marked not built by spell-as-you-type: the next check builds it afresh.
  bool stale_ = false;
};

class WordLayerPort final : public Spelling::SpellingWordLayer {
 public:
  Spelling::LayerWord GetWord(int16_t doc, int32_t n) override {
    const auto page = OcrPageOf(doc);
    if (!page) return {};
    const VirWord w = OCR::VirGetWordN(doc, page, n);
    return {w.WordID, w.Text};
  }
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override {
    OCR::VirEditWordNText(doc, n, text);
  }
  void SetWordText(int16_t doc, int32_t n, const std::string& text) override {
    OCR::VirSetWordNText(doc, n, text);
  }
  void MarkOCRPageModified(int16_t doc) override { OCR::MarkOCRPageModified(doc); }
  void SaveCurrentOCRPage(int16_t doc) override { OCR::SaveCurrentOCRPage(doc); }
};

class SpeechPort final : public Spelling::SpellingSpeech {
 public:
  // The word spelling dialog showing now, whose spelling the route hears.
  frmSpelling* wordSpelling = nullptr;

  void ShutUpAll() override { vocalonModule::ShutUpAll(); }
  void SwitchSpeakerLanguage(int32_t language) override { vocalonModule::SwitchSpeakerLanguage(language); }
  void SpeakText(const std::string& text) override { vocalonModule::SpeakText(text); }
  void Speak(const std::string& tagged) override {
    // The marks of a spelled word go to the dialog, not to reading.
    if (wordSpelling && wordSpelling->SpellingWordActive()) app::SpellingSpeechActive = true;
    vocalonModule::Speak(tagged);
  }
  std::string GetSpelledText(const std::string& text) override { return vocalonModule::GetSpelledText(text); }
  bool IsDECtalkVoice() override { return vocalonModule::IsDECtalkVoice(); }
  bool IsViaVoiceVoice() override { return vocalonModule::IsViaVoiceVoice(); }
  void SetVolume(int32_t percent) override { vocalonModule::SetVolume(percent); }
  std::string ChangePronunciation(const std::string& text) override {
    return vocalonModule::ChangePronunciation(text, false, false);
  }
  bool SilentReading() override { return app::SilentReading; }
};

// Finding and replacing in the active document, for ranked spelling.
class SearchPort final : public Spelling::SpellingSearch {
 public:
  explicit SearchPort(const docwindow::Neighbours& windows) : windows_(windows) {}
  bool InTextBox() override {
    if (windows_.Ocr().EditUnderlyingTextActive()) return true;
    frmChildDoc* w = Win(app::Docs().ActiveDocTag());
    return w && !ImageWindow(w);
  }
  // Whole words only, forward from the end of the selection.
  bool FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                         bool forward, int32_t language) override {
    (void)forward, (void)language;
    frmChildDoc* w = Win(doc);
    if (!w || text.empty()) return false;
    ATX45Lib::TextDocument& box = w->TextBox();
    const std::u32string all = zt::text::Decode(box.Text());
    const std::u32string find = zt::text::Decode(text);
    const auto same = [&](char32_t a, char32_t b) {
      return caseSensitive ? a == b : zt::text::Fold(zt::text::Encode(std::u32string(1, a))) ==
                                          zt::text::Fold(zt::text::Encode(std::u32string(1, b)));
    };
    const auto wordChar = [](char32_t c) { return Reading::IsLetterChar(c) || Reading::IsDigitChar(c); };
    std::size_t from = static_cast<std::size_t>(std::max(0, box.SelStart() + box.SelLength()));
    while (from + find.size() <= all.size()) {
      const auto at = std::search(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(), find.begin(),
                                  find.end(), same);
      if (at == all.end()) return false;
      const std::size_t p = static_cast<std::size_t>(at - all.begin());
      const bool edges = !wholeWord || ((p == 0 || !wordChar(all[p - 1])) &&
                                        (p + find.size() >= all.size() || !wordChar(all[p + find.size()])));
      if (edges) {
        TextBoxSelect(doc, static_cast<int32_t>(p), static_cast<int32_t>(find.size()));
        return true;
      }
      from = p + 1;
    }
    return false;
  }
  // The recognised words of the shown page after the selected one (from
  // the caret word without a selection), their punctuation set aside.
  bool FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                          bool forward, int32_t language) override {
    (void)wholeWord, (void)forward, (void)language;
    const auto page = OcrPageOf(doc);
    if (!page || text.empty()) return false;
    const int32_t start = windows_.PageView().SelectStartWord(doc);
    const int32_t length = windows_.PageView().SelectLength(doc);
    const int32_t count = OCR::VirGetNumWords(doc, page);
    for (int32_t n = std::max(1, length > 0 ? start + 1 : start); n <= count; ++n) {
      const std::string word = LexicalModule::StripTrailingNonAlphanumerics(
          LexicalModule::StripLeadingNonAlphanumerics(OCR::VirGetWordN(doc, page, n).Text));
      const bool found = caseSensitive ? word == text : zt::text::Fold(word) == zt::text::Fold(text);
      if (found) {
        if (pageview::PageWindow* w = pageview::WindowOf(doc))
          Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(n), 1);
        return true;
      }
    }
    return false;
  }
  void ReplaceSelection(const std::string& oldText, const std::string& newText) override {
    const int16_t doc = app::Docs().ActiveDocTag();
    frmChildDoc* w = Win(doc);
    if (!w) return;
    if (!ImageWindow(w)) {
      ATX45Lib::TextDocument& box = w->TextBox();
      if (box.SelLength() <= 0) return;
      const int16_t protect = box.WriteProtect();
      box.SetWriteProtect(ATX45Lib::kProgramWrites);
      box.SetSelText(newText);
      box.SetWriteProtect(protect);
      w->MarkDirty();
      return;
    }
    const int32_t n = windows_.PageView().SelectStartWord(doc);
    const auto page = OcrPageOf(doc);
    if (!page || n < 1 || windows_.PageView().SelectLength(doc) < 1) return;
    // One recognised word keeps its punctuation; blanks of the new text
    // join it into that one word.
    std::string joined;
    for (char c : newText) joined += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
    const std::string old = OCR::VirGetWordN(doc, page, n).Text;
    OCR::VirEditWordNText(doc, n, LexicalModule::ReplaceFirst(old, oldText, joined.empty() ? "\xC2\xA0" : joined));
  }
  void TextBoxSelect(int16_t doc, int32_t start, int32_t length) override {
    frmChildDoc* w = Win(doc);
    if (!w) return;
    ATX45Lib::TextDocument& box = w->TextBox();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetWriteProtect(protect);
  }

 private:
  const docwindow::Neighbours& windows_;
};

// The children's word list lives in word prediction's life-list engine.
class ChildListPort final : public Spelling::ChildWordList {
 public:
  explicit ChildListPort(ProgramPrediction& prediction) : prediction_(prediction) {}
  bool IsListLoaded(const std::string& list) override { return Engine().IsListLoaded(list) != 0; }
  bool LoadList(const std::string& list, const std::string& path, int flags) override {
    return Engine().LoadList(list, path, flags) != 0;
  }
  bool IsWordInList(const std::string& list, const std::string& word) override {
    return Engine().IsInList(list, word) != 0;
  }

 private:
  FORESELLibCtl::Predictor& Engine() { return prediction_.Module().WordPredictor(); }
  ProgramPrediction& prediction_;
};

}  // namespace

// --- the faces --------------------------------------------------------------------------

struct ProgramSpelling::Impl final : Spelling::FrameSpelling,
                                     docwindow::SpellingSeam,
                                     mainframe::SpeakingDialog,
                                     app::ChainedSettingsSink {
  Impl(const docwindow::Neighbours& windows, app::FrameFace& frame, Reading::ProgramReading& reading,
       ProgramPrediction& wp, app::SettingsSink& next, Spelling::SpellingLanguageTags* tags,
       TextBoxModule::TextWindows* text)
      : ChainedSettingsSink(next),
        prediction(wp),
        framePort(frame, wp),
        documents(windows, text),
        readingPort(reading),
        search(windows),
        childList(wp),
        check(Spelling::SpellingPorts{&framePort, &documents, &readingPort, tags, &words, &speech,
                                      &search, &childList, nullptr}),
        autoSpell(check) {}

  // The lexicons lie in the common-files folder, known once the program's
  // folders are.
  void UseProgramFolders() { check.SetLexiconFolders({app::Paths.CommonFilesFolder, "/usr/share/hunspell"}); }

  frmCorrectSpell& Correction() {
    if (!correction) {
      correction = std::make_unique<frmCorrectSpell>(check);
      check.SetCorrectionView(correction.get());
    }
    return *correction;
  }

  // ---- FrameSpelling
  void CheckDocument(int16_t doc) override {
    Correction();
    check.DoSpellCheck(doc, true);
  }
  void ShowRankedSpelling() override {
    zt::Guard("mnuRankedSpelling_Click", [&] {
      frmRankSpell dialog(check);
      ModalDepth depth;
      dialog.Show(true);
    });
  }
  void ShowWordSpelling() override {
    zt::Guard("SpellWordCommand", [&] {
      frmSpelling dialog(check);
      speech.wordSpelling = &dialog;
      mainframe::DialogSpeechFlag flag(app::SpellingSpeechActive);
      struct Forget {
        SpeechPort& port;
        ~Forget() { port.wordSpelling = nullptr; }
      } forget{speech};
      {
        ModalDepth depth;
        dialog.Show(true);
      }
    });
    const int16_t doc = app::Docs().ActiveDocTag();
    if (doc > 0) documents.SetFocus(doc);
  }
  void EditPrivateDictionary() override {
    ModalDepth depth;
    Correction().EditPrivateDictionary();
  }
  bool IsSpellCheckRunning(bool stop) override { return check.IsSpellCheckRunning(stop); }
  void SpellCheckTerminate() override { check.SpellCheckTerminate(); }

  // ---- SpellingSeam (the document windows)
  bool IsSpellCheckRunning() override { return check.IsSpellCheckRunning(false); }
  bool WordPredictionOn() override { return prediction.Module().WordPredictionOn(); }
  void WPClearDialog(int16_t firstBox) override { prediction.ClearWindow(firstBox); }
  bool WPKeyDown(int keyCode, int shift) override { return prediction.Module().WPKeyDown(keyCode, shift); }
  void WPKeyPressed(int& character) override { prediction.Module().WPKeyPressed(character); }
  void WPCaretMoved() override { prediction.Module().WPCaretMoved(); }
  void TurnOffWordPrediction() override { prediction.Module().TurnOffWordPrediction(); }
  bool WPInterruptTraining() override { return prediction.Module().WPInterruptTraining(); }
  void AutoSpellQueueCheck(int16_t doc) override { autoSpell.autoSpellQueueCheck(doc); }
  void AutoSpellStartDocument(int16_t doc) override { autoSpell.autoSpellStartDocument(doc); }
  void AutoSpellCaretMoved(int16_t doc) override {
    if (ATX45Lib::TextDocument* box = documents.TextBox(doc)) autoSpell.autoSpellCaretMoved(*box);
  }
  void AutoSpellKeyUp(int16_t doc, int keyCode) override {
    if (ATX45Lib::TextDocument* box = documents.TextBox(doc)) autoSpell.autoSpellKeyUp(*box, keyCode);
  }
  void AutoSpellLostFocus(int16_t doc, int32_t caret) override {
    if (ATX45Lib::TextDocument* box = documents.TextBox(doc)) autoSpell.autoSpellLostFocus(*box, caret);
  }
  void AutoSpellRecheckRange(int16_t doc, int32_t first, int32_t last) override {
    if (ATX45Lib::TextDocument* box = documents.TextBox(doc)) autoSpell.autoSpellRecheckRange(*box, first, last);
  }
  void AutoSpellRecheckWordKeepSel(int16_t doc, int32_t position) override {
    if (ATX45Lib::TextDocument* box = documents.TextBox(doc))
      autoSpell.autoSpellRecheckWordKeepSel(*box, position);
  }

  // ---- SpeakingDialog: the marks of a word being spelled
  void Bookmark(int32_t mark) override {
    if (speech.wordSpelling && speech.wordSpelling->SpellingWordActive())
      speech.wordSpelling->SpellingBookmark(mark);
  }
  void SpeechStopped() override {}

  // ---- settings follow-ups
  void LoadAutoSpellSetting() override {
    autoSpell.LoadAutoSpellSetting();
    ChainedSettingsSink::LoadAutoSpellSetting();
  }

  ProgramPrediction& prediction;
  FramePort framePort;
  DocumentsPort documents;
  ReadingPort readingPort;
  WordLayerPort words;
  SpeechPort speech;
  SearchPort search;
  ChildListPort childList;
  Spelling::SpellCheck check;
  Spelling::AutoSpell autoSpell;
  std::unique_ptr<frmCorrectSpell> correction;
};

ProgramSpelling::ProgramSpelling(const docwindow::Neighbours& windows, app::FrameFace& frame,
                                 Reading::ProgramReading& reading, ProgramPrediction& prediction,
                                 app::SettingsSink& next, Spelling::SpellingLanguageTags* tags,
                                 TextBoxModule::TextWindows* text)
    : d_(std::make_unique<Impl>(windows, frame, reading, prediction, next, tags, text)) {
  // The start-up reset reads the English dialect (the folders are set by then).
  app::Globals().InitSpellCheckEnglishDialect = [this] {
    d_->UseProgramFolders();
    d_->check.InitSpellCheckEnglishDialect();
  };
}

ProgramSpelling::~ProgramSpelling() {
  app::Globals().InitSpellCheckEnglishDialect = nullptr;
  zt::Guard("SpellCheckTerminate", [&] {
    if (d_->correction) d_->correction->Unload();
    d_->check.SetCorrectionView(nullptr);
    d_->check.SpellCheckTerminate();
  });
}

Spelling::SpellCheck& ProgramSpelling::Check() { return d_->check; }
Spelling::AutoSpell& ProgramSpelling::AutoSpell() { return d_->autoSpell; }
Spelling::FrameSpelling& ProgramSpelling::Face() { return *d_; }
docwindow::SpellingSeam& ProgramSpelling::WindowSeam() { return *d_; }
mainframe::SpeakingDialog& ProgramSpelling::WordSpellingSpeech() { return *d_; }
app::SettingsSink& ProgramSpelling::SettingsFollowUps() { return *d_; }

}  // namespace program

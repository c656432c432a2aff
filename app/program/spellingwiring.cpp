// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/spellingwiring.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/charcodes.h"
#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/lexicalmodule.h"
#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/speechroute.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/speechflags.h"
#include "app/modes/featurelocks.h"
#include "app/ocrglue/correctionlist.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/prediction/wpmodule.h"
#include "app/program/predictionwiring.h"
#include "app/program/underlyingwiring.h"
#include "app/program/windowwords.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingdialogs.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/spellingtext.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "app/underlying/editocr.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

using Spelling::TwipsRect;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }
app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && w->Data() ? OCR::PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

// A window that shows a page image (and is not editing its underlying text
// in its box).
bool ImageWindow(frmChildDoc* w) { return w && w->IsDisplayingPicture(); }

// --- the ports ------------------------------------------------------------------------

class FramePort final : public Spelling::SpellingFrame {
 public:
  FramePort(app::FrameFace& frame, ProgramPrediction& prediction, TextBoxModule::TextWindows& text)
      : frame_(frame), prediction_(prediction), text_(text) {}
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void ClearStatusText() override { frame_.SetStatusText(""); }
  int MessageBox(const std::string& text, int style, zt::forms::Form* owner,
                 const std::string* prompt) override {
    std::string spoken = prompt ? *prompt : std::string();
    const int icon = style & 0xF0;
    return varModule::ZNDLBox(text, prompt ? &spoken : nullptr, style & 0x0F,
                              icon ? std::optional<int>(icon) : std::nullopt, 0, owner);
  }
  void SetMousePointer(int pointer) override { text_.SetMousePointer(static_cast<int16_t>(pointer)); }
  void RestoreMousePointer() override { text_.RestoreMousePointer(); }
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
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }

 private:
  app::FrameFace& frame_;
  ProgramPrediction& prediction_;
  TextBoxModule::TextWindows& text_;
};

class DocumentsPort final : public Spelling::SpellingDocuments {
 public:
  DocumentsPort(const docwindow::Neighbours& windows, TextBoxModule::TextWindows& text)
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
    text_.TextBoxSelectGetRect(doc, start, length, r.left, r.top, r.right, r.bottom);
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
  TextBoxModule::TextWindows& text_;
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
  explicit WordLayerPort(ProgramUnderlyingText& underlying) : underlying_(underlying) {}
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
  // The check asks only for the window in the mode, whose box it corrects.
  void ChangeUnderlyingText(int16_t doc, const std::string& text) override {
    (void)doc;
    underlying_.Editor().ChangeUnderlyingText(text);
  }

 private:
  ProgramUnderlyingText& underlying_;
};

class SpeechPort final : public Spelling::SpellingSpeech {
 public:
  void ShutUpAll() override { vocalonModule::ShutUpAll(); }
  void SwitchSpeakerLanguage(int32_t language) override { vocalonModule::SwitchSpeakerLanguage(language); }
  void SpeakText(const std::string& text) override { vocalonModule::SpeakText(text); }
  // The marks of a spelled word go to the dialog, not to reading.
  void Speak(const std::string& tagged) override {
    app::SpellingSpeechActive = true;
    vocalonModule::Speak(tagged);
  }
  void WordSpellingClosed() override { app::SpellingSpeechActive = false; }
  std::string LanguageDisplayName(int32_t language) override {
    return vocalonModule::GetLanguageDisplayName(language);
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

// Finding and replacing in the active document, for ranked spelling: a
// text document through the find-and-replace operations of the text
// boxes, its untagged text in the reading language as the check saw it.
class SearchPort final : public Spelling::SpellingSearch {
 public:
  SearchPort(const docwindow::Neighbours& windows, Spelling::SpellingLanguageTags& tags,
             TextBoxModule::TextWindows& text)
      : windows_(windows), tags_(tags), text_(text) {}
  bool InTextBox() override {
    if (windows_.Ocr().EditUnderlyingTextActive()) return true;
    frmChildDoc* w = Win(app::Docs().ActiveDocTag());
    return w && !ImageWindow(w);
  }
  bool FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                         bool forward, int32_t language) override {
    frmChildDoc* w = Win(doc);
    return w && search::FindTextInTextDoc(
                    w->TextBox(), {text, caseSensitive, wholeWord, forward, language},
                    [&](int32_t at) { return tags_.AtTextPosition(doc, at, app::ReadingLanguage()); });
  }
  // The recognised words of the shown page after the selected one (from
  // the caret word without a selection), their punctuation set aside.
  bool FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                          bool forward, int32_t language) override {
    (void)wholeWord, (void)forward, (void)language;
    const auto page = OcrPageOf(doc);
    if (!page) return false;
    const int32_t n = Spelling::FindPageWord(
        text, caseSensitive, windows_.PageView().SelectStartWord(doc), windows_.PageView().SelectLength(doc),
        OCR::VirGetNumWords(doc, page), [&](int32_t word) { return OCR::VirGetWordN(doc, page, word).Text; });
    pageview::PageWindow* w = n > 0 ? pageview::WindowOf(doc) : nullptr;
    if (w) Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(n), 1);
    return n > 0;
  }
  void ReplaceSelection(const std::string& oldText, const std::string& newText) override {
    const int16_t doc = app::Docs().ActiveDocTag();
    frmChildDoc* w = Win(doc);
    if (!w) return;
    if (!ImageWindow(w)) {
      search::ReplaceTextSelection(w->TextBox(), newText);
      w->MarkDirty();
      return;
    }
    const int32_t n = windows_.PageView().SelectStartWord(doc);
    const auto page = OcrPageOf(doc);
    if (!page || n < 1 || windows_.PageView().SelectLength(doc) < 1) return;
    OCR::VirEditWordNText(doc, n,
                          Spelling::ReplacedPageWord(OCR::VirGetWordN(doc, page, n).Text, oldText, newText));
  }
  void TextBoxSelect(int16_t doc, int32_t start, int32_t length) override {
    text_.TextBoxSelect(doc, start, length);
  }

 private:
  const docwindow::Neighbours& windows_;
  Spelling::SpellingLanguageTags& tags_;
  TextBoxModule::TextWindows& text_;
};

// The recognition's correction list of the scanning language.
class CorrectionListPort final : public Spelling::CorrectionList {
 public:
  explicit CorrectionListPort(ocrglue::CorrectionList& list) : list_(list) {}
  void InitSrCorrect() override { list_.InitSrCorrect(); }
  swaplex::CSwaplexCtrl* srCorrect() override { return &list_.srCorrect(); }

 private:
  ocrglue::CorrectionList& list_;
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
                                     mainframe::SpeakingDialog {
  Impl(const docwindow::Neighbours& windows, app::FrameFace& frame, Reading::ProgramReading& reading,
       ProgramPrediction& wp, Spelling::SpellingLanguageTags& tags,
       ProgramUnderlyingText& underlying, ocrglue::CorrectionList& correctionList,
       TextBoxModule::TextWindows& text)
      : prediction(wp),
        framePort(frame, wp, text),
        documents(windows, text),
        readingPort(reading),
        words(underlying),
        search(windows, tags, text),
        corrections(correctionList),
        childList(wp),
        check(Spelling::SpellingPorts{&framePort, &documents, &readingPort, &tags, &words, &speech, &search,
                                      &childList, &corrections}),
        autoSpell(check) {}

  // The lexicons lie in the common-files folder, known once the program's
  // folders are.
  void UseProgramFolders() { check.SetLexiconFolders({app::Paths.CommonFilesFolder, "/usr/share/hunspell"}); }

  // ---- FrameSpelling
  void CheckDocument(int16_t doc) override { dialogs.CheckDocument(doc); }
  void ShowRankedSpelling() override { dialogs.ShowRankedSpelling(); }
  void ShowWordSpelling() override { dialogs.ShowWordSpelling(); }
  void EditPrivateDictionary() override { dialogs.EditPrivateDictionary(); }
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
  bool WPNoteKeyDown(int keyCode, int shift,
                     const std::shared_ptr<Docuvant::CAnnotationBase>& note) override {
    return prediction.Module().WPNoteKeyDown(keyCode, shift, prediction.NoteBoxOf(note));
  }
  void WPNoteKeyPressed(int& character, const std::shared_ptr<Docuvant::CAnnotationBase>& note) override {
    prediction.Module().WPNoteKeyPressed(character, prediction.NoteBoxOf(note));
  }
  void WPNoteCaretMoved(const std::shared_ptr<Docuvant::CAnnotationBase>& note) override {
    prediction.Module().WPNoteCaretMoved(prediction.NoteBoxOf(note));
  }
  void AutoSpellQueueCheck(int16_t doc) override { autoSpell.autoSpellQueueCheck(doc); }
  void AutoSpellStartDocument(int16_t doc) override { autoSpell.autoSpellStartDocument(doc); }
  void AutoSpellCaretMoved(int16_t doc) override { autoSpell.WindowCaretMoved(doc); }
  void AutoSpellKeyUp(int16_t doc, int keyCode) override { autoSpell.WindowKeyUp(doc, keyCode); }
  void AutoSpellLostFocus(int16_t doc, int32_t caret) override { autoSpell.WindowLostFocus(doc, caret); }
  void AutoSpellRecheckRange(int16_t doc, int32_t first, int32_t last) override {
    autoSpell.WindowRecheckRange(doc, first, last);
  }
  void AutoSpellRecheckWordKeepSel(int16_t doc, int32_t position) override {
    autoSpell.WindowRecheckWordKeepSel(doc, position);
  }

  // ---- SpeakingDialog: the marks of a word being spelled
  void Bookmark(int32_t mark) override { dialogs.WordSpellingBookmark(mark); }
  void SpeechStopped() override {}

  ProgramPrediction& prediction;
  FramePort framePort;
  DocumentsPort documents;
  ReadingPort readingPort;
  WordLayerPort words;
  SpeechPort speech;
  SearchPort search;
  CorrectionListPort corrections;
  ChildListPort childList;
  Spelling::SpellCheck check;
  Spelling::AutoSpell autoSpell;
  Spelling::SpellingDialogs dialogs{check};
};

ProgramSpelling::ProgramSpelling(const docwindow::Neighbours& windows, app::FrameFace& frame,
                                 Reading::ProgramReading& reading, ProgramPrediction& prediction,
                                 Spelling::SpellingLanguageTags& tags,
                                 ProgramUnderlyingText& underlying, ocrglue::CorrectionList& corrections,
                                 TextBoxModule::TextWindows& text)
    : d_(std::make_unique<Impl>(windows, frame, reading, prediction, tags, underlying, corrections,
                                text)) {
  // The start-up reset reads the English dialect (the folders are set by then).
  app::Globals().InitSpellCheckEnglishDialect = [this] {
    d_->UseProgramFolders();
    d_->check.InitSpellCheckEnglishDialect();
  };
}

ProgramSpelling::~ProgramSpelling() {
  app::Globals().InitSpellCheckEnglishDialect = nullptr;
  zt::Guard("SpellCheckTerminate", [&] {
    d_->dialogs.Close();
    d_->check.SpellCheckTerminate();
  });
}

Spelling::SpellCheck& ProgramSpelling::Check() { return d_->check; }
Spelling::AutoSpell& ProgramSpelling::AutoSpell() { return d_->autoSpell; }
Spelling::FrameSpelling& ProgramSpelling::Face() { return *d_; }
docwindow::SpellingSeam& ProgramSpelling::WindowSeam() { return *d_; }
mainframe::SpeakingDialog& ProgramSpelling::WordSpellingSpeech() { return *d_; }

}  // namespace program

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/audiowiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/frame/speechroute.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/ocrglue/correctionlist.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/listeditors/listeditor.h"
#include "app/reading/listeditors/listeditors.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "app/spelling/frmcorrectionadd.h"
#include "app/spelling/spellcheck.h"
#include "controls/mp3/lameencdll.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/replacementlistexport.h"
#include "controls/replacelist/swaplexerrors.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

frmChildDoc* Window(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

// The hourglass on the main window and back.
void MainPointer(app::FrameFace& frame, int pointer) {
  if (zt::forms::MdiForm* main = frame.MdiParent()) {
    main->SetMousePointer(pointer == 11 ? zt::forms::MousePointer::Hourglass
                                        : zt::forms::MousePointer::Default);
  }
}

// The program's message box for a style of buttons + icon.
int Box(app::Dialogs& dialogs, const std::string& text, int style, zt::forms::Form* owner,
        const std::string& prompt) {
  std::string spoken = prompt;
  return dialogs.ZNDLBox(text, &spoken, style & 7, style & 0x70, 0, owner);
}

// The text the image selection of a window covers, its words joined by
// blanks.
std::string SelectedImageWords(const docwindow::DocWindowPorts& windows, int16_t doc) {
  docwindow::WindowPageViewPorts& view = windows.PageView();
  const int32_t start = view.SelectStartWord(doc);
  const int32_t length = view.SelectLength(doc);
  std::string text;
  for (int32_t w = start; start >= 0 && w < start + length; ++w) {
    if (w > start) text.push_back(' ');
    text += view.WordText(doc, w);
  }
  return text;
}

// ---------------------------------------------------------------------------
// Audio export.

class ExportDocuments final : public audioexport::ExportDocuments {
 public:
  ExportDocuments(docwindow::FrameDocuments& docs, const docwindow::DocWindowPorts& windows,
                  Reading::ProgramReading& reading)
      : docs_(docs), windows_(windows), reading_(reading) {}
  int16_t ActiveDocTag() override { return docs_.ActiveDocTag(); }
  bool CopyProtected(int16_t doc) override { return docs_.CopyProtected(doc); }
  bool HoldsPageDocument(int16_t doc) override { return docs_.FormFileIsZNDLFile(doc); }
  bool ShowsPageImage(int16_t doc) override { return docs_.IsDisplayingPicture(doc); }
  int32_t PageOffset(int16_t doc) override { return docs_.PageOffset(doc); }
  int32_t PageCount(int16_t doc) override {
    return fileModule::GetNumPages(windows_.Documents(), doc);
  }
  int32_t CurrentPage(int16_t doc) override { return docs_.CurrentPageNumber(doc); }
  int32_t SelectStartWord(int16_t doc) override { return windows_.PageView().SelectStartWord(doc); }
  int32_t SelectLength(int16_t doc) override { return windows_.PageView().SelectLength(doc); }
  std::string PageWordText(int16_t doc, int32_t word) override {
    return windows_.PageView().WordText(doc, word);
  }
  std::string SelectedText(int16_t doc) override {
    frmChildDoc* w = Window(windows_.Documents(), doc);
    return w ? w->TextBox().SelText() : std::string();
  }
  std::string WholeText(int16_t doc) override {
    frmChildDoc* w = Window(windows_.Documents(), doc);
    return w ? w->TextBox().Text() : std::string();
  }
  audioexport::PageReadingText LoadPageText(int16_t doc, int32_t page) override {
    docs_.GoToPage(doc, page);
    zt::forms::Runtime::DoEvents();
    Reading::ReadingEngine& engine = reading_.Engine();
    engine.ResetReadingString(false);
    engine.SetupReadingString(doc, false);
    return {engine.ReadingText(), engine.State().MajorTextEnd};
  }
  void ReturnToPage(int16_t doc, int32_t page) override { LoadPageText(doc, page); }

 private:
  docwindow::FrameDocuments& docs_;
  const docwindow::DocWindowPorts& windows_;
  Reading::ProgramReading& reading_;
};

class ExportVoices final : public audioexport::ExportVoices {
 public:
  explicit ExportVoices(vocalonModule::Voices& voices) : voices_(voices) {}
  int16_t VoiceCount() override { return voices_.Speech().GetVoiceCount(); }
  audioexport::ExportVoice Voice(int16_t index) override {
    const auto voices = voices_.Speech().Control().Voices();
    const auto& records = voices->Records();
    if (index < 1 || index > static_cast<int16_t>(records.size())) zt::Raise(9, "Subscript out of range");
    const vocalon::TtsModeInfo& m = records[static_cast<std::size_t>(index - 1)].ModeInfo;
    return {m.szMfgName, m.szProductName, m.szModeName, m.szSpeaker, m.languageId};
  }
  int32_t ReadingLanguage() override { return app::ReadingLanguage(); }
  std::string LanguageDisplayName(int32_t language) override {
    return vocalonModule::GetLanguageDisplayName(language);
  }
  int16_t LanguageVoice(int32_t language) override {
    return Language::GetLanguageVoice(language, voices_.Languages(), voices_.Ports().Prefs());
  }
  int32_t LanguageSpeed(int32_t language) override {
    return Language::GetLanguageSpeed(language, voices_.Ports().Prefs());
  }
  // The spooler encodes with LAME: MP3 is there when the library is.
  bool CanEncodeMP3() override { return sonavra::CLameEncDLL().IsLoaded(); }
  std::string ChangePronunciation(const std::string& text) override {
    return voices_.ChangePronunciation(text, false);
  }

 private:
  vocalonModule::Voices& voices_;
};

class ExportFrame final : public audioexport::ExportFrame {
 public:
  ExportFrame(Reading::ProgramReading& reading, app::FrameFace& frame,
              const docwindow::DocWindowPorts& windows)
      : reading_(reading), frame_(frame), windows_(windows) {}
  int MessageBox(const audioexport::ExportMessage& m) override {
    return Box(windows_.Documents().Ports().Dialogs(), m.text, m.style, m.owner, m.prompt);
  }
  void SetMousePointer(int pointer) override { MainPointer(frame_, pointer); }
  void RestoreMousePointer() override { MainPointer(frame_, 0); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  std::string SpoolerSetting(const std::string& name) override { return audiospooler::SpoolerSetting(name); }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  void StopReading() override { reading_.Face().StopReading(); }
  // The frame's title with its document named in brackets, also when the
  // document's window is not maximised: the audio file is named for the
  // document, never for the program.
  std::string MainCaption() override {
    const zt::forms::MdiForm* mdi = frame_.MdiParent();
    const std::string frame = mdi ? mdi->Caption() : std::string();
    const auto* child = mdi ? dynamic_cast<const frmChildDoc*>(mdi->ActiveChild()) : nullptr;
    const std::string name = child ? child->GetMyCaptionName() : std::string();
    return name.empty() ? frame : frame + " - [" + name + "]";
  }

 private:
  Reading::ProgramReading& reading_;
  app::FrameFace& frame_;
  const docwindow::DocWindowPorts& windows_;
};

// ---------------------------------------------------------------------------
// The lists the editors edit.

// The active voice's pronunciation list, the voices' own.
class PronunciationList final : public listeditors::EditedList {
 public:
  explicit PronunciationList(vocalonModule::Voices& voices) : voices_(voices) {}
  swaplex::CSwaplexCtrl& List() override { return voices_.srPronounce(); }
  void SaveAndReopen() override {
    voices_.ExitSrPronounce();
    voices_.InitSrPronounce();
  }
  void DiscardAndReopen() override {
    voices_.DiscardSrPronounce();
    voices_.InitSrPronounce();
  }
  std::string FactoryFile() override {
    return voices_.GetFactoryPronunciationFile(voices_.GetActiveVoiceLanguage());
  }

 private:
  vocalonModule::Voices& voices_;
};

// The recognition's correction list, as the correction editor and the
// add-correction dialog edit it.
class CorrectionList final : public listeditors::EditedList {
 public:
  explicit CorrectionList(ocrglue::CorrectionList& list) : list_(list) {}
  swaplex::CSwaplexCtrl& List() override { return list_.srCorrect(); }
  void SaveAndReopen() override {
    list_.ExitSrCorrect();
    list_.InitSrCorrect();
  }
  void DiscardAndReopen() override {
    list_.CloseSrCorrect();
    list_.InitSrCorrect();
  }
  std::string FactoryFile() override {
    return ocrglue::CorrectionList::GetCorrectionFileName(app::ScanLanguageName);
  }

 private:
  ocrglue::CorrectionList& list_;
};

// ---------------------------------------------------------------------------
// The editors' neighbours.

class PronunciationVoice final : public listeditors::PronunciationVoice {
 public:
  PronunciationVoice(docwindow::FrameDocuments& docs, const docwindow::DocWindowPorts& windows,
                     vocalonModule::Voices& voices)
      : docs_(docs), windows_(windows), voices_(voices) {}
  void SwitchToReadingLanguage() override { voices_.SwitchSpeakerLanguage(app::ReadingLanguage()); }
  int32_t ActiveVoiceLanguage() override { return voices_.GetActiveVoiceLanguage(); }
  std::string LanguageDisplayName(int32_t language) override {
    return vocalonModule::GetLanguageDisplayName(language);
  }
  std::string ActiveVoiceEngineName() override { return voices_.GetActiveVoiceEngineName(); }
  // Plain text: its backslashes doubled, so no typed word becomes a tag.
  // While "Test All" runs its end goes to the test.
  void Speak(const std::string& text) override {
    voices_.Speak(vocalonModule::DoubleBackslashes(text),
                  testRunning ? app::Speaker::PronunciationTest : app::Speaker::Reading);
  }
  bool testRunning = false;
  std::string CurrentPronunciation(const std::string& word) override {
    return voices_.ChangePronunciation(word, false, true);
  }
  bool DocumentListHasEntries() override {
    voices_.InitSrPronounceLocal(docs_.ActiveDocTag());
    return voices_.PronState().LocalPronListOpen && voices_.srPronounceLocal().Count() > 0;
  }
  bool EditingLocked() override { return !app::FeatureLocks.EditPronEnabled; }
  std::string SelectedText() override {
    const int16_t doc = docs_.ActiveDocTag();
    if (doc < 1) return {};
    if (docs_.IsDisplayingPicture(doc)) return SelectedImageWords(windows_, doc);
    frmChildDoc* w = Window(windows_.Documents(), doc);
    return w ? w->TextBox().SelText() : std::string();
  }

 private:
  docwindow::FrameDocuments& docs_;
  const docwindow::DocWindowPorts& windows_;
  vocalonModule::Voices& voices_;
};

// The add-correction dialog over the correction editor, on the program's
// spelling check, which knows the correction list.
class CorrectionScan final : public listeditors::CorrectionScan {
 public:
  explicit CorrectionScan(Spelling::SpellCheck& check) : check_(check) {}
  std::string ScanLanguageDisplayName() override {
    return vocalonModule::GetLanguageDisplayName(Language::GetLangIDFromName(app::ScanLanguageName));
  }
  void ShowCorrectionAdd(zt::forms::Form& owner) override {
    frmCorrectionAdd dialog(check_);
    app::ModalDialogGuard modal;
    dialog.Show(true, &owner);
  }

 private:
  Spelling::SpellCheck& check_;
};

class EditorFrame final : public listeditors::EditorFrame {
 public:
  EditorFrame(Reading::ProgramReading& reading, app::FrameFace& frame, PronunciationVoice& voice,
              const docwindow::DocWindowPorts& windows, app::SpeechPorts& feedback)
      : reading_(reading), frame_(frame), voice_(voice), windows_(windows), feedback_(feedback) {}
  int MessageBox(const listeditors::EditorMessage& m) override {
    return Box(windows_.Documents().Ports().Dialogs(), m.text, m.style, m.owner, m.prompt);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void SetMousePointer(int pointer) override { MainPointer(frame_, pointer); }
  void RestoreMousePointer() override { MainPointer(frame_, 0); }
  void Beep() override { zt::forms::Runtime::Beep(); }
  void SpeakControlText(const std::string& text) override { feedback_.SpeakControlText(text); }
  void StopReading() override { reading_.Face().StopReading(); }
  // The test's speech is the test's while it runs.
  void PronunciationTestRunning(bool running) override { voice_.testRunning = running; }

  std::string ListFileName(bool save) override {
    return GetFile::FileDialog(windows_.Documents(), save ? GetFile::kSave : GetFile::kOpen,
                               "*.TXT|*.txt|", 1, "", "");
  }

 private:
  Reading::ProgramReading& reading_;
  app::FrameFace& frame_;
  PronunciationVoice& voice_;
  const docwindow::DocWindowPorts& windows_;
  app::SpeechPorts& feedback_;
};

// "Test All" goes on when the control has spoken an entry.
class PronunciationTest final : public mainframe::SpeakingDialog {
 public:
  explicit PronunciationTest(listeditors::ListEditors& editors) : editors_(editors) {}
  void Bookmark(int32_t) override {}
  void SpeechStopped() override {
    zt::Guard("frmPronounce.pronunciationSpeechStopped", [&] {
      editors_.PronunciationSpeechStopped();
    });
  }

 private:
  listeditors::ListEditors& editors_;
};

}  // namespace

struct ProgramAudio::Impl {
  Impl(docwindow::FrameDocuments& docs, const docwindow::DocWindowPorts& windows,
       Reading::ProgramReading& reading, ocrglue::CorrectionList& correctionList,
       Spelling::SpellCheck& check, app::FrameFace& frame, vocalonModule::Voices& voices,
       app::SpeechPorts& feedback)
      : exportDocuments(docs, windows, reading),
        exportVoices(voices),
        exportFrame(reading, frame, windows),
        mp3({&exportDocuments, &exportVoices, &exportFrame}),
        pronunciations(voices),
        corrections(correctionList),
        voice(docs, windows, voices),
        scan(check),
        editorFrame(reading, frame, voice, windows, feedback),
        editors({&pronunciations, &corrections, &voice, &scan, &editorFrame}),
        test(editors) {}

  ExportDocuments exportDocuments;
  ExportVoices exportVoices;
  ExportFrame exportFrame;
  audioexport::MP3Module mp3;
  PronunciationList pronunciations;
  CorrectionList corrections;
  PronunciationVoice voice;
  CorrectionScan scan;
  EditorFrame editorFrame;
  listeditors::ListEditors editors;
  class PronunciationTest test;  // the class, not ProgramAudio::PronunciationTest()
};

ProgramAudio::ProgramAudio(docwindow::FrameDocuments& documents, const docwindow::DocWindowPorts& windows,
                           Reading::ProgramReading& reading, ocrglue::CorrectionList& corrections,
                           Spelling::SpellCheck& check, app::FrameFace& frame,
                           vocalonModule::Voices& voices, app::SpeechPorts& feedback)
    : d_(std::make_unique<Impl>(documents, windows, reading, corrections, check, frame, voices,
                                feedback)) {}

ProgramAudio::~ProgramAudio() = default;

void ProgramAudio::CreateMP3File() { d_->mp3.CreateMP3File(); }
void ProgramAudio::ShowAudioSpoolerMonitor() { d_->mp3.ShowAudioSpoolerMonitor(); }
void ProgramAudio::EditPronunciation() { d_->editors.EditPronunciation(); }
void ProgramAudio::EditCorrections() { d_->editors.EditCorrections(); }
mainframe::SpeakingDialog& ProgramAudio::PronunciationTest() { return d_->test; }

}  // namespace program

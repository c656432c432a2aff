// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/audiowiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frame/frameside.h"
#include "app/frame/speechroute.h"
#include "app/frameface/messagebox.h"
#include "app/ocrglue/correctionlist.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/spoolermachine.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/listeditors/listeditors.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/spelling/frmcorrectionadd.h"
#include "app/spelling/spellcheck.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

// The program's message box for a style of buttons + icon.
int Box(app::Dialogs& dialogs, const std::string& text, int style, zt::forms::Form* owner,
        const std::string& prompt) {
  // ZNDLBox takes the prompt by pointer. It gets a local copy, so nothing it does there reaches
  // the caller's string.
  std::string spoken = prompt;
  // The low three bits choose the buttons and 0x70 the icon: style 36 splits into 4 (Yes and No)
  // and 32 (question mark). Bits outside both masks are dropped.
  return dialogs.ZNDLBox(text, &spoken, style & 7, style & 0x70, 0, owner);
}

// What audio export and the list editors ask of the frame: the program's
// message box, help, a list file's name; and the add-correction dialog
// over the correction editor, on the program's spelling check, which knows
// the correction list.
class AudioFrame final : public audioexport::ExportFrame,
                         public listeditors::EditorFrame,
                         public listeditors::CorrectionScan {
 public:
  // Keeps references, so windows and check must outlive this object.
  AudioFrame(const docwindow::DocWindowPorts& windows, Spelling::SpellCheck& check)
      : windows_(windows), check_(check) {}
  // Export and editors have message types of their own, hence two overloads that both end in Box.
  // The dialogs are fetched at each call rather than kept.
  int MessageBox(const audioexport::ExportMessage& m) override {
    return Box(windows_.Documents().Dialogs(), m.text, m.style, m.owner, m.prompt);
  }
  int MessageBox(const listeditors::EditorMessage& m) override {
    return Box(windows_.Documents().Dialogs(), m.text, m.style, m.owner, m.prompt);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  void Beep() override { zt::forms::Runtime::Beep(); }
  std::string ListFileName(bool save) override {
    // One method serves both directions: save picks the dialog that names a file to write,
    // otherwise one to read.
    return GetFile::FileDialog(windows_.Documents(), save ? GetFile::kSave : GetFile::kOpen,
                               "*.TXT|*.txt|", 1, "", "");
  }
  std::string ScanLanguageDisplayName() override {
    // Looked up at each call, so a change of the scan language shows the next time the name is
    // asked for.
    return vocalonModule::GetLanguageDisplayName(Language::GetLangIDFromName(app::ScanLanguageName));
  }
  void ShowCorrectionAdd(zt::forms::Form& owner) override {
    // The dialog lives on the stack, which works because it is shown modally: Show returns before
    // it is destroyed. The guard, declared after it, ends first.
    frmCorrectionAdd dialog(check_);
    app::ModalDialogGuard modal;
    dialog.Show(true, &owner);
  }

 private:
  const docwindow::DocWindowPorts& windows_;
  Spelling::SpellCheck& check_;
};

}  // namespace

// Holds the parts that point at each other. They are built in the order of the members below and
// destroyed in reverse, so the export and the editors go before the frame and spooler they use.
struct ProgramAudio::Impl {
  // Some objects fill two ports of the editors: audioFrame is both their frame and their
  // correction scan, and voices both their voice and their pronunciation list.
  Impl(docwindow::DocumentWindows& documents, const docwindow::DocWindowPorts& windows,
       Reading::ProgramReading& reading, ocrglue::CorrectionList& corrections,
       Spelling::SpellCheck& check, mainframe::FrameSide& side, vocalonModule::Voices& voices,
       app::SpeechPorts& feedback)
      : audioFrame(windows, check),
        mp3({&documents, &reading.Face(), &voices, &audioFrame, &side, &spooler}),
        editors({&voices, &corrections, &voices, &documents, &audioFrame, &audioFrame, &side,
                 &reading.Face(), &feedback}) {}

  // Must stay ahead of mp3 and editors, which are handed its address, as spooler must stay ahead
  // of mp3.
  AudioFrame audioFrame;
  audioexport::SpoolerMachine spooler;
  audioexport::MP3Module mp3;
  listeditors::ListEditors editors;
};

ProgramAudio::ProgramAudio(docwindow::DocumentWindows& documents, const docwindow::DocWindowPorts& windows,
                           Reading::ProgramReading& reading, ocrglue::CorrectionList& corrections,
                           Spelling::SpellCheck& check, mainframe::FrameSide& side,
                           vocalonModule::Voices& voices, app::SpeechPorts& feedback)
    : d_(std::make_unique<Impl>(documents, windows, reading, corrections, check, side, voices,
                                feedback)) {}

// Defined here, where Impl is complete; the header only declares Impl, and unique_ptr needs the
// full type to delete it.
ProgramAudio::~ProgramAudio() = default;

// The reference is to a member of Impl, so it is valid for as long as this ProgramAudio lives.
audioexport::FrameAudio& ProgramAudio::Export() { return d_->mp3; }
audioexport::FrameListEditors& ProgramAudio::Editors() { return d_->editors; }
// The same object as Editors(), seen as a speech listener, so the end of an utterance reaches the
// very editor that is running the test.
app::SpeechListener& ProgramAudio::PronunciationTest() { return d_->editors; }

}  // namespace program

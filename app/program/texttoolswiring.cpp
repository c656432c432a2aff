// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/texttoolswiring.h"

#include <vector>

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/frame/frameside.h"
#include "app/frameface/frameface.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/langtags.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textboxmodule.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"

namespace program {

// Joins the text windows' backups and the typing echo to the rest of the program. One Impl serves
// as both port objects: the backup and typing members are handed *this and call back through the
// overrides, which reach the settings, the frame, the text boxes and the voices. The references
// boxes, side and voices are declared before those two members, so they are already bound should a
// callback come during construction. Destruction runs the other way, typing first, while the
// references still stand.
struct ProgramTextTools::Impl final : TextBoxModule::BackupPorts, SpeakTyping::SpeakTypingPorts {
  Impl(docwindow::DocumentWindows& d, TextBoxModule::FormattingWindows& b, mainframe::FrameSide& s,
       Reading::ProgramReading& r, vocalonModule::Voices& v, PrefFileModule::PrefFiles& p)
      : boxes(b), side(s), voices(v), backup(d, *this, s.Face()), typing(*this, b, r.Engine(), d, v, p) {}

  // ---- backups
  bool AutoBackupText() override { return app::Settings.AutoBackupText; }
  // With no MDI parent there is no pointer to change, and the call does nothing.
  void SetBusyPointer(bool busy) override {
    if (zt::forms::MdiForm* main = side.Face().MdiParent())
      main->SetMousePointer(busy ? zt::forms::MousePointer::Hourglass
                                 : zt::forms::MousePointer::Default);
  }
  // The failure goes two ways: to the error report with the procedure's name in front, and to the
  // status bar as the bare text.
  void ReportBackupFailure(const std::string& text) override {
    zt::Report(false, "TextBoxModule::AutoBackupTextFile(): " + text);
    side.Face().SetStatusText(text);
  }

  // ---- speak-as-you-type
  void SwitchToLanguageAtCaret(int16_t doc) override {
    // The reading language serves twice: as the fallback when the document has no text box, and as
    // the language handed to the highlight lookup.
    const int32_t language = app::ReadingLanguage();
    ATX45Lib::TextDocument* box = boxes.TextBox(doc);
    voices.SwitchSpeakerLanguage(box ? Highlight::ForeignLangAtCaret(*box, language) : language);
  }
  void SwitchToLanguageAt(int16_t doc, int32_t position) override {
    const int32_t language = app::ReadingLanguage();
    ATX45Lib::TextDocument* box = boxes.TextBox(doc);
    voices.SwitchSpeakerLanguage(box ? Highlight::ForeignLangAtTextPos(*box, position, language) : language);
  }
  void SpeakCharacter(const std::string& character) override {
    // What was typed never becomes a speech tag.
    voices.Speak(vocalonModule::DoubleBackslashes(voices.GetProofreadText(character)));
  }
  void ReportAssertion(const std::string& text) override { zt::Report(false, text); }

  TextBoxModule::FormattingWindows& boxes;
  mainframe::FrameSide& side;
  vocalonModule::Voices& voices;
  TextBoxModule::TextAutoBackup backup;
  SpeakTyping::SpeakTyping typing;
};

ProgramTextTools::ProgramTextTools(docwindow::DocumentWindows& documents,
                                   TextBoxModule::FormattingWindows& boxes, mainframe::FrameSide& side,
                                   Reading::ProgramReading& reading, vocalonModule::Voices& voices,
                                   PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(documents, boxes, side, reading, voices, prefs)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that struct.
ProgramTextTools::~ProgramTextTools() = default;

TextBoxModule::TextAutoBackup& ProgramTextTools::Backup() { return d_->backup; }
SpeakTyping::SpeakTyping& ProgramTextTools::Typing() { return d_->typing; }

}  // namespace program

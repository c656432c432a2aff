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
#include "app/core/speechhook.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/spellingwindows.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/correctionlist.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/predictionwords.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/voices.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingcommands.h"
#include "app/spelling/spellingdialogs.h"
#include "app/spelling/spellingface.h"
#include "app/textedit/textboxmodule.h"
#include "app/underlying/underlyingface.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

using Spelling::TwipsRect;

// --- the ports ------------------------------------------------------------------------

class FramePort final : public Spelling::SpellingFrame {
 public:
  explicit FramePort(const docwindow::DocWindowPorts& windows) : windows_(windows) {}
  int MessageBox(const std::string& text, int style, zt::forms::Form* owner,
                 const std::string* prompt) override {
    std::string spoken = prompt ? *prompt : std::string();
    const int icon = style & 0xF0;
    return windows_.Documents().Dialogs().ZNDLBox(
        text, prompt ? &spoken : nullptr, style & 0x0F,
        icon ? std::optional<int>(icon) : std::nullopt, 0, owner);
  }
  Spelling::WorkArea ScreenWorkArea() override {
    Spelling::WorkArea a;
    a.width = zt::forms::Runtime::ScreenWidthTwips();
    a.height = zt::forms::Runtime::ScreenHeightTwips();
    return a;
  }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }

 private:
  // Made before the spelling; its table is asked for at the first box.
  const docwindow::DocWindowPorts& windows_;
};

}  // namespace

// --- the faces --------------------------------------------------------------------------

struct ProgramSpelling::Impl final {
  Impl(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
       docwindow::WindowWords& words, app::FrameFace& frame, Reading::ProgramReading& reading,
       app::PredictionWords& predictionWords, app::PredictionWindowSwitch& predictionWindow,
       Spelling::SpellingLanguageTags& tags, underlying::UnderlyingCorrection& underlying,
       ocrglue::CorrectionList& correctionList, TextBoxModule::TextWindows& text,
       vocalonModule::Voices& voices, app::UserPorts& users, app::Modes& modes,
       PrefFileModule::PrefFiles& prefs)
      : status(frame),
        framePort(windows),
        documents(windows, lookup, words, underlying, tags, text),
        check(Spelling::SpellingPorts{&framePort, &modes, &documents, &reading.SpellingReading(),
                                      &tags, &documents, &voices, &documents, &predictionWords,
                                      &correctionList, &voices, &frame, &text, &predictionWindow,
                                      &users},
              prefs),
        autoSpell(check) {}

  // The lexicons lie in the common-files folder, known once the program's
  // folders are.
  void UseProgramFolders() { check.SetLexiconFolders({app::Paths.CommonFilesFolder, "/usr/share/hunspell"}); }

  app::StatusLine& status;
  FramePort framePort;
  docwindow::SpellingWindows documents;
  Spelling::SpellCheck check;
  Spelling::AutoSpell autoSpell;
  Spelling::SpellingDialogs dialogs{check};
};

ProgramSpelling::ProgramSpelling(const docwindow::DocWindowPorts& windows,
                                 docwindow::WindowLookup& lookup, docwindow::WindowWords& words,
                                 app::FrameFace& frame, Reading::ProgramReading& reading,
                                 app::PredictionWords& predictionWords,
                                 app::PredictionWindowSwitch& predictionWindow,
                                 Spelling::SpellingLanguageTags& tags,
                                 underlying::UnderlyingCorrection& underlying,
                                 ocrglue::CorrectionList& corrections,
                                 TextBoxModule::TextWindows& text, vocalonModule::Voices& voices,
                                 app::UserPorts& users, app::Modes& modes,
                                 PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(windows, lookup, words, frame, reading, predictionWords,
                                predictionWindow, tags, underlying, corrections, text, voices,
                                users, modes, prefs)) {}

// The dialogs are shut down here, in the body, while the check and its ports are all still alive;
// d_ is released only afterwards. The call runs under zt::Guard because an exception leaving a
// destructor would end the program.
ProgramSpelling::~ProgramSpelling() {
  zt::Guard("SpellCheckTerminate", [&] { d_->dialogs.SpellCheckTerminate(); });
}

Spelling::SpellCheck& ProgramSpelling::Check() { return d_->check; }
Spelling::AutoSpell& ProgramSpelling::AutoSpell() { return d_->autoSpell; }
void ProgramSpelling::InitEnglishDialect() {
  d_->UseProgramFolders();
  d_->check.InitSpellCheckEnglishDialect();
}
Spelling::SpellingDialogs& ProgramSpelling::Face() { return d_->dialogs; }
void ProgramSpelling::AddCommands(app::CommandRegistry& commands) {
  Spelling::AddSpellingCommands(commands, d_->dialogs, *d_->check.Ports().locks, d_->documents,
                                d_->status);
}

}  // namespace program

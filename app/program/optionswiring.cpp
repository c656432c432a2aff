// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/optionswiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/users.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/extraction/extractionface.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/twopage.h"
#include "app/options/optionscommands.h"
#include "app/options/optionswindow.h"
#include "app/pageview/pageviewinstall.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/wpmodule.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/program/spellingwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/voices.h"
#include "app/reading/voices/voicesface.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingdialogs.h"
#include "app/textedit/autobackup.h"
#include "app/toolbars/backcolor.h"
#include "app/toolbars/quickpicks.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/shell/launch.h"

namespace program {
// Gathers what the Options dialog needs into one set of ports. Most entries are neighbours passed
// straight through, or parts asked of them during construction, so those neighbours must be fully
// built beforehand. The private object fills the first entry itself and answers what is left:
// help, preference files, web pages, the highlight set-up and the new-scans choice. The outer
// class hands out the finished set, and registers the commands over the few references it keeps
// for that.
struct ProgramOptions::Impl final : Options::OptionsPorts {
  Impl(app::Documents& table, pageview::ProgramPageView& pv, mainframe::FrameSide& s,
       Reading::ProgramReading& rd, docwindow::DocumentWindows& w, Toolbars::ToolbarsFace& t,
       QuickPicks::QuickPickList& r, BackColorModule::BackColorButton& b,
       vocalonModule::ProgramVoices& v, ProgramSpelling& sp,
       WPModule::WordPrediction& p, WPModule::FramePrediction& pw, Options::OptionsScanner& sc,
       ocrglue::ProgramOcr& o, Options::OptionsWeb& wb,
       Options::OptionsTextBackup& tb, app::TypingSettings& ty, pageview::MagnifierWindow& m,
       app::Modes& md, app::UserPorts& u,
       PrefFileModule::PrefFiles& pf, Extraction::FrameExtraction* x)
      : docs(table),
        side(s),
        reading(rd),
        windows(w),
        voices(v),
        predictionFace(pw),
        ocr(o),
        magnifier(m),
        prefs(pf),
        extraction(x),
        ports{*this, table.Dialogs(), v, wb, s, s.Bars(), t, r, b, v.Engine(),
              v.VoiceSpeechPorts(), w, pv, o, sc, sp.Check(), sp.AutoSpell(), sp.Face(), pw,
              md, md, rd.Engine(), tb, ty, m, v.Commands(), o.TwoPage(), p, u} {}

  // The topic goes unchanged to the program's help module; nothing is remembered here.
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  void SetDocumentBusy(bool) override {}
  // The highlight extraction's colours.
  bool ExtractSetupAvailable() override { return extraction != nullptr; }
  // The argument 0 asks for extraction's own colours, where the print options pass 1 for those of
  // printing. Without extraction the call does nothing, which agrees with ExtractSetupAvailable
  // answering false.
  void ShowExtractSetup() override {
    if (extraction) extraction->ShowHighlightOptions(0);
  }
  // The answer is about starting the launch only. A true result does not say that the page was
  // found or loaded.
  bool OpenWebPage(const std::string& address) override { return zt::shell::OpenWebAddress(address).Started(); }

  // Reads the flag in the open-documents table directly. No copy is held here, so a change made
  // elsewhere in the program shows the next time the dialog asks.
  bool ShowNewScans() override { return docs.settings.displayNewScans; }
  // Takes effect at once for everything that reads the table's settings. Nothing is written to the
  // preference files at this point.
  void SetShowNewScans(bool on) override { docs.settings.displayNewScans = on; }

  // These references are not owned. They repeat some constructor arguments because the overrides
  // and AddCommands need them after construction, when the arguments are gone.
  app::Documents& docs;
  mainframe::FrameSide& side;
  Reading::ProgramReading& reading;
  docwindow::DocumentWindows& windows;
  vocalonModule::ProgramVoices& voices;
  WPModule::FramePrediction& predictionFace;
  ocrglue::ProgramOcr& ocr;
  pageview::MagnifierWindow& magnifier;
  PrefFileModule::PrefFiles& prefs;
  // The one member that may be null, so it is a pointer where its neighbours are references. Test
  // it before each use.
  Extraction::FrameExtraction* extraction;
  // Filled by position, so the constructor's list must follow the field order of OptionsPortSet;
  // the modes stand there twice because they fill two entries. It is declared last so that the
  // members above are bound before the set, which refers back to this object, is made.
  Options::OptionsPortSet ports;
};

ProgramOptions::ProgramOptions(
    app::Documents& docs, pageview::ProgramPageView& pageView, mainframe::FrameSide& side,
    Reading::ProgramReading& reading, docwindow::DocumentWindows& windows,
    Toolbars::ToolbarsFace& toolbars, QuickPicks::QuickPickList& recentFiles,
    BackColorModule::BackColorButton& backColor, vocalonModule::ProgramVoices& voices,
    ProgramSpelling& spelling, WPModule::WordPrediction& prediction,
    WPModule::FramePrediction& predictionFace,
    Options::OptionsScanner& scanner, ocrglue::ProgramOcr& ocr, Options::OptionsWeb& web,
    Options::OptionsTextBackup& textBackup, app::TypingSettings& typing,
    pageview::MagnifierWindow& magnifier, app::Modes& modes,
    app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
    Extraction::FrameExtraction* extraction)
    : d_(std::make_unique<Impl>(docs, pageView, side, reading, windows, toolbars, recentFiles,
                                backColor, voices, spelling, prediction, predictionFace, scanner,
                                ocr, web, textBackup, typing,
                                magnifier, modes, users, prefs, extraction)) {}

ProgramOptions::~ProgramOptions() = default;

// The reference points into the private object, so it stays valid just as long as this
// ProgramOptions does.
const Options::OptionsPortSet& ProgramOptions::Ports() const { return d_->ports; }

// The braces build the group of faces the command works with, again by position: reading,
// prediction, document windows, frame side. The magnifier is passed separately.
void ProgramOptions::AddCommands(app::CommandRegistry& commands, Options::FrameOptions& window) {
  Options::AddOptionsCommands(commands, window,
                              {d_->reading.Face(), d_->predictionFace, d_->windows, d_->side},
                              d_->magnifier);
}

}  // namespace program

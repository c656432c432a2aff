// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_OPTIONSWIRING_H
#define APP_PROGRAM_OPTIONSWIRING_H

// The Options dialog of the program: it opens over the frame, asks the
// voices and the web link through their own ports, and applies its panes
// through the toolbars, the frame's bars and the mode tools.

#include <memory>

#include "app/options/optionsports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class Documents;
class Modes;
class UserPorts;
}
namespace Extraction {
class FrameExtraction;
}
namespace mainframe {
class FrameSide;
}
namespace Toolbars {
class ToolbarsFace;
}
namespace vocalonModule {
class ProgramVoices;
}
namespace QuickPicks {
class QuickPickList;
}
namespace docwindow {
class FrameDocuments;
}
namespace ocrglue {
class ProgramOcr;
}
namespace Reading {
class ProgramReading;
}

namespace pageview {
class MagnifierWindow;
class PageViewSite;
}  // namespace pageview
namespace program {

class ProgramSpelling;
class ProgramPrediction;
class ProgramHighlights;
class ProgramScanning;
class ProgramTextTools;

class ProgramOptions final : public Options::FrameOptions {
 public:
  // Every argument outlives this object; docs is the open-documents
  // table; users the program users' list (the server's while connected);
  // extraction null: no set-up of the highlight extraction.
  ProgramOptions(app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
                 Reading::ProgramReading& reading, docwindow::FrameDocuments& documents,
                 Toolbars::ToolbarsFace& toolbars, QuickPicks::QuickPickList& recentFiles,
                 vocalonModule::ProgramVoices& voices, ProgramSpelling& spelling,
                 ProgramPrediction& prediction, ProgramHighlights& highlights,
                 ProgramScanning& scanning, ocrglue::ProgramOcr& ocr, Options::OptionsWeb& web,
                 ProgramTextTools& textTools, pageview::MagnifierWindow& magnifier, app::Modes& modes,
                 app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
                 Extraction::FrameExtraction* extraction = nullptr);
  ~ProgramOptions() override;

  void ShowOptions() override;
  bool Showing() override;
  void TurnTab(bool back) override;
  bool SpeechTestRunning() override;
  void SpeechTestReset() override;
  // Adds the Options command to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_OPTIONSWIRING_H

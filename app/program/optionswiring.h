// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_OPTIONSWIRING_H
#define APP_PROGRAM_OPTIONSWIRING_H

// The Options dialog of the program: it opens over the frame and asks each
// neighbour that answers a port of it (the frame and its bars, the
// toolbars, the recent files, the voices, the windows, the page view,
// recognition, the web link, the scanner) directly; the rest (spelling,
// prediction, the text tools, the magnifier, the modes) through the
// program's own port.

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
class DocumentWindows;
}
namespace ocrglue {
class ProgramOcr;
}
namespace Reading {
class ProgramReading;
}

namespace WPModule {
class FramePrediction;
class WordPrediction;
}  // namespace WPModule
namespace pageview {
class MagnifierWindow;
class ProgramPageView;
}  // namespace pageview
namespace program {

class ProgramSpelling;
class ProgramTextTools;

class ProgramOptions final : public Options::FrameOptions {
 public:
  // Every argument outlives this object; docs is the open-documents
  // table; users the program users' list (the server's while connected);
  // extraction null: no set-up of the highlight extraction.
  ProgramOptions(app::Documents& docs, pageview::ProgramPageView& pageView,
                 mainframe::FrameSide& side, Reading::ProgramReading& reading,
                 docwindow::DocumentWindows& windows, Toolbars::ToolbarsFace& toolbars,
                 QuickPicks::QuickPickList& recentFiles, vocalonModule::ProgramVoices& voices,
                 ProgramSpelling& spelling, WPModule::WordPrediction& prediction,
                 WPModule::FramePrediction& predictionFace,
                 Options::OptionsScanner& scanner, ocrglue::ProgramOcr& ocr, Options::OptionsWeb& web,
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

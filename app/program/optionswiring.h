// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_OPTIONSWIRING_H
#define APP_PROGRAM_OPTIONSWIRING_H

// The Options dialog's ports in the program: each neighbour that answers a
// port of it (the frame and its bars, the toolbars, the recent files, the
// background-colour button, the voices, the windows, the page view,
// recognition, the web link, the scanner, spelling, prediction, the text
// tools, the magnifier, the modes) is handed on; the rest through the
// program's own port.  The dialog itself (Options::OptionsWindow) is made
// over these ports by the root and is the frame's FrameOptions.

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
namespace BackColorModule {
class BackColorButton;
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

class ProgramOptions final {
 public:
  // Every argument outlives this object; docs is the open-documents
  // table; users the program users' list (the server's while connected);
  // extraction null: no set-up of the highlight extraction.
  ProgramOptions(app::Documents& docs, pageview::ProgramPageView& pageView,
                 mainframe::FrameSide& side, Reading::ProgramReading& reading,
                 docwindow::DocumentWindows& windows, Toolbars::ToolbarsFace& toolbars,
                 QuickPicks::QuickPickList& recentFiles, BackColorModule::BackColorButton& backColor,
                 vocalonModule::ProgramVoices& voices, ProgramSpelling& spelling,
                 WPModule::WordPrediction& prediction, WPModule::FramePrediction& predictionFace,
                 Options::OptionsScanner& scanner, ocrglue::ProgramOcr& ocr, Options::OptionsWeb& web,
                 Options::OptionsTextBackup& textBackup, app::TypingSettings& typing,
                 pageview::MagnifierWindow& magnifier, app::Modes& modes,
                 app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
                 Extraction::FrameExtraction* extraction = nullptr);
  ~ProgramOptions();
  ProgramOptions(const ProgramOptions&) = delete;
  ProgramOptions& operator=(const ProgramOptions&) = delete;

  const Options::OptionsPortSet& Ports() const;
  // Adds the Options command, which shows window, to the program's
  // registry.
  void AddCommands(app::CommandRegistry& commands, Options::FrameOptions& window);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_OPTIONSWIRING_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TOOLBARSWIRING_H
#define APP_PROGRAM_TOOLBARSWIRING_H

// The toolbars and customisation of the program: the subsystem with its
// ports over the document windows, the frame's bar area and command bar,
// spell-as-you-type, reading and the voices' spoken feedback; the
// system's game pads and the desktop's event sounds.  It answers the frame (Toolbars::ToolbarsFace) and the document
// windows (their toolbars ports), and keeps the recent files and the
// documents' own toolbar sets as files open and save.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
class Modes;
class NetworkToolbarSets;
class SpeechPorts;
}  // namespace app
namespace Reading {
class FrameReading;
}
namespace docwindow {
class FrameDocuments;
}
namespace mainframe {
class FrameSide;
}
namespace Toolbars {
class ToolbarModule;
class ToolbarsFace;
}
namespace QuickPicks {
class QuickPickList;
}
namespace BackColorModule {
class BackColorButton;
}
namespace Spelling {
class AutoSpell;
}
namespace zt::gamepad {
class GamePad;
}

namespace pageview {
class ProgramPageView;
}
namespace program {

class ProgramToolbars final : public docwindow::WindowToolbarsPorts {
 public:
  // Every argument outlives this object.  docs: the open-documents table;
  // pageView: the page images, whose background the bars' button sets;
  // server: the classroom server's toolbar sets; autoSpell queues an
  // opened file's check; pads: the game pads whose events the toolbars
  // turn into commands; modes: the mode state that enables, shows and
  // checks their commands; feedback: the windows' spoken feedback, which
  // the pad's directions silence.
  ProgramToolbars(app::Documents& docs, pageview::ProgramPageView& pageView,
                  mainframe::FrameSide& side,
                  docwindow::FrameDocuments& documents, Reading::FrameReading& reading,
                  app::NetworkToolbarSets& server,
                  Spelling::AutoSpell& autoSpell, std::unique_ptr<zt::gamepad::GamePad> pads,
                  app::Modes& modes, app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs);
  ~ProgramToolbars() override;

  // The toolbars themselves: the frame's face, the recent files, the
  // bars with the documents' own toolbar sets and the background-colour
  // button.
  Toolbars::ToolbarsFace& Face();
  QuickPicks::QuickPickList& RecentFiles();
  Toolbars::ToolbarModule& Module();
  BackColorModule::BackColorButton& BackColor();

  // docwindow::WindowToolbarsPorts
  void TweakBackColorButton() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_TOOLBARSWIRING_H

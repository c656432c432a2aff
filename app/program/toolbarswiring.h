// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TOOLBARSWIRING_H
#define APP_PROGRAM_TOOLBARSWIRING_H

// The toolbars and customisation of the program: the subsystem with its
// ports over the document windows, the frame's bar area and command bar,
// reading and the voices; the system's game pads and the desktop's event
// sounds.  It answers the frame (Toolbars::ToolbarsFace) and the document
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
class SpeechPorts;
}  // namespace app
namespace Reading {
class FrameReading;
}
namespace docwindow {
class FrameDocuments;
}
namespace vocalonModule {
class FrameVoices;
}
namespace mainframe {
class FrameSide;
}
namespace Toolbars {
class ToolbarsFace;
class ToolbarSetServer;
}
namespace QuickPicks {
class QuickPickList;
}
namespace Spelling {
class AutoSpell;
}
namespace zt::gamepad {
class GamePad;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramToolbars final : public docwindow::WindowToolbarsPorts {
 public:
  // Every argument outlives this object.  docs: the open-documents table;
  // server: the classroom server's toolbar sets; autoSpell queues an
  // opened file's check; pads: the game pads whose events the toolbars
  // turn into commands; modes: the mode state that enables, shows and
  // checks their commands; feedback: the windows' spoken feedback.
  ProgramToolbars(app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
                  docwindow::FrameDocuments& documents, Reading::FrameReading& reading,
                  vocalonModule::FrameVoices& voices, Toolbars::ToolbarSetServer& server,
                  Spelling::AutoSpell& autoSpell, std::unique_ptr<zt::gamepad::GamePad> pads,
                  app::Modes& modes, app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs);
  ~ProgramToolbars() override;

  Toolbars::ToolbarsFace& Face();
  QuickPicks::QuickPickList& RecentFiles();
  // What the documents ask as files open and save.
  void AddRecentFile(const std::string& path);
  void ApplyDocToolbar(int16_t tag);
  void SaveDocToolbar(int16_t tag);
  // The document properties' toolbar box: the set the document carries.
  bool DocContainsToolbarInfo(int16_t tag);
  void SaveTBToDoc(int16_t tag, bool include);

  // The background-colour button as the command sets enable it.
  void EnableBackColorButton(bool enable);

  // docwindow::WindowToolbarsPorts
  void TweakBackColorButton() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_TOOLBARSWIRING_H

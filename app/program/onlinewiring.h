// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_ONLINEWIRING_H
#define APP_PROGRAM_ONLINEWIRING_H

// The online books and the online reference in the program: the search
// dialogs, the status window and the download queue over the online books
// control (a download is offered by File Open and opens as a document),
// and the reference window over the online reference control, whose
// articles show in document windows with their links.  The object is the
// document windows' online ports, the reference's.  UI thread only.

#include <memory>

#include "app/docwindow/docwindowports.h"

namespace app {
class CommandRegistry;
class Documents;
class FrameFace;
class Modes;
class SpeechPorts;
}  // namespace app
namespace docwindow {
class DocumentWindows;
}
namespace mainframe {
class FrameSide;
}
namespace Online {
class OnlineBooks;
class OnlineControls;
class OnlineReference;
}  // namespace Online
namespace Reading {
class FrameReading;
}

namespace program {

class ProgramOnline final : public docwindow::WindowOnlinePorts {
 public:
  // All outlive this object; docs is the open-documents table; modes
  // enables the online commands; feedback: the windows' spoken feedback.
  ProgramOnline(app::Documents& docs, docwindow::DocumentWindows& windows, app::FrameFace& frame,
                Online::OnlineControls& controls, Reading::FrameReading& reading, app::Modes& modes,
                app::SpeechPorts& feedback);
  ~ProgramOnline() override;
  ProgramOnline(const ProgramOnline&) = delete;
  ProgramOnline& operator=(const ProgramOnline&) = delete;

  // Adds the online commands to the program's registry; side (the
  // frame's preparing of the page) outlives this object.
  void AddCommands(app::CommandRegistry& commands, mainframe::FrameSide& side);
  // The books are the frame's online face.
  Online::OnlineBooks& Books();
  Online::OnlineReference& Reference();

  // ---- the document windows' online ports ----
  int16_t OnlineRefArticleDocTag() override;
  void SetOnlineRefArticleDocTag(int16_t doc) override;
  void LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link,
                       const std::string& desc) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_ONLINEWIRING_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_NETWORKWIRING_H
#define APP_PROGRAM_NETWORKWIRING_H

// The classroom network client of the program and mailing the active
// document.  The client's ports are the program's message box, the
// toolbars and reading aloud; it answers the core's log-on and usage
// events as their app::UserPorts, the preference files
// (its store, which the root makes them over), the settings loading (the
// server's feature locks), the toolbars' sets while connected, the
// documents' save prompts (whether the server was lost) and the frame
// (first activation, unload, caption, about box) as its own
// NetworkModule::FrameNetwork; the mail form is the frame's and the mail
// commands' NetworkModule::FrameMail, asking the document windows (its
// NetworkModule::MailDocuments) and, for the text it sends, reading.
// Without a "ServerName" every answer is the stand-alone one.

#include <memory>

namespace app {
class CommandRegistry;
class Documents;
class Modes;
}  // namespace app
namespace docwindow {
class DocumentWindows;
}
namespace NetworkModule {
class Client;
class FrameMail;
}
namespace Reading {
class ProgramReading;
}

namespace Toolbars {
class ToolbarsFace;
}

namespace program {

class ProgramNetwork {
 public:
  // Every argument outlives this object; documents and toolbars are used
  // only once the program is made.  docs is the open-documents table; the server's
  // feature locks go to modes.
  ProgramNetwork(app::Documents& docs, docwindow::DocumentWindows& documents,
                 Reading::ProgramReading& reading, Toolbars::ToolbarsFace& toolbars, app::Modes& modes);
  ~ProgramNetwork();
  ProgramNetwork(const ProgramNetwork&) = delete;
  ProgramNetwork& operator=(const ProgramNetwork&) = delete;

  NetworkModule::Client& Client();
  NetworkModule::FrameMail& Mail();
  // Adds the mail commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_NETWORKWIRING_H

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/networkwiring.h"

#include <string>

#include "app/core/application.h"
#include "app/docwindow/documentwindows.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/commandregistry.h"
#include "app/network/frmmapi.h"
#include "app/network/networkcommands.h"
#include "app/network/networkface.h"
#include "app/network/networkmodule.h"
#include "app/network/serverstore.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/readingface.h"
#include "app/toolbars/toolbarsface.h"

namespace program {
namespace {

// The program's message box for a style of buttons + icon; an empty
// prompt is the default spoken one.
class BoxPort final : public NetworkModule::NetworkFrame {
 public:
  explicit BoxPort(app::Dialogs& dialogs) : dialogs_(dialogs) {}
  int MessageBox(const std::string& text, int style, const std::string& prompt) override {
    // ZNDLBox takes the prompt by pointer to a string that isn't const, so it gets a copy and the
    // caller's text stays as it was.
    std::string spoken = prompt;
    // The low three bits choose the buttons and bits 4 to 6 the icon. A style of 0x124 gives
    // buttons 4 and icon 0x20, and the 0x100 is dropped.
    return dialogs_.ZNDLBox(text, &spoken, style & 7, style & 0x70);
  }

 private:
  app::Dialogs& dialogs_;
};

class ToolbarsPort final : public NetworkModule::NetworkToolbars {
 public:
  // Keeps a reference and calls nothing yet, as the toolbars may be used only once the program is
  // made.
  explicit ToolbarsPort(Toolbars::ToolbarsFace& toolbars) : toolbars_(toolbars) {}
  void ApplyToolbarSet(const std::string& setName) override {
    toolbars_.ApplyToolbarSet(setName);
  }

 private:
  Toolbars::ToolbarsFace& toolbars_;
};

}  // namespace

// The client and the mail form share one message box and one reading engine. Both are given the
// addresses of members declared above them, so frame, toolbars and mailDocuments must stay before
// client and mail.
struct ProgramNetwork::Impl {
  Impl(app::Documents& docs, docwindow::DocumentWindows& windows, Reading::ProgramReading& program,
       Toolbars::ToolbarsFace& programToolbars, app::Modes& modes)
      : reading(program.Face()),
        frame(docs.Dialogs()),
        toolbars(programToolbars),
        mailDocuments(windows),
        client(NetworkModule::NetworkPorts{&frame, &toolbars, &reading, {}}, modes),
        mail(NetworkModule::MailPorts{&frame, &mailDocuments, &reading, {}, {}}) {}

  Reading::EngineReading& reading;
  BoxPort frame;
  ToolbarsPort toolbars;
  // A reference, so the address given to the mail form is that of the program's document windows
  // themselves.
  docwindow::DocumentWindows& mailDocuments;
  NetworkModule::Client client;
  frmMAPI mail;
};

ProgramNetwork::ProgramNetwork(app::Documents& docs, docwindow::DocumentWindows& documents,
                               Reading::ProgramReading& reading, Toolbars::ToolbarsFace& toolbars,
                               app::Modes& modes)
    : d_(std::make_unique<Impl>(docs, documents, reading, toolbars, modes)) {}

ProgramNetwork::~ProgramNetwork() = default;

// This reference and Mail()'s point into Impl and end with this object.
NetworkModule::Client& ProgramNetwork::Client() { return d_->client; }
NetworkModule::FrameMail& ProgramNetwork::Mail() { return d_->mail; }
void ProgramNetwork::AddCommands(app::CommandRegistry& commands) {
  // The commands work on this object's own mail form, so it must outlast their use.
  NetworkModule::AddNetworkCommands(commands, d_->mail, d_->reading, d_->mailDocuments);
}

}  // namespace program

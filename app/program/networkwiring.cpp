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
#include "app/program/toolbarswiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/readingface.h"
#include "app/toolbars/toolbarsface.h"

namespace program {
namespace {

class ToolbarsPort final : public app::ToolbarSetChoice {
 public:
  explicit ToolbarsPort(ProgramToolbars& toolbars) : toolbars_(toolbars) {}
  void ApplyToolbarSet(const std::string& setName) override {
    toolbars_.Face().ApplyToolbarSet(setName);
  }

 private:
  ProgramToolbars& toolbars_;
};

}  // namespace

struct ProgramNetwork::Impl {
  Impl(app::Documents& docs, docwindow::DocumentWindows& windows, Reading::ProgramReading& program,
       ProgramToolbars& programToolbars, app::Modes& modes)
      : reading(program.Face()),
        dialogs(docs.Dialogs()),
        toolbars(programToolbars),
        mailDocuments(windows),
        client(NetworkModule::NetworkPorts{&dialogs, &toolbars, &reading, {}}, modes),
        mail(NetworkModule::MailPorts{&dialogs, &mailDocuments, &reading, {}, {}}) {}

  Reading::EngineReading& reading;
  app::Dialogs& dialogs;
  ToolbarsPort toolbars;
  docwindow::DocumentWindows& mailDocuments;
  NetworkModule::Client client;
  frmMAPI mail;
};

ProgramNetwork::ProgramNetwork(app::Documents& docs, docwindow::DocumentWindows& documents,
                               Reading::ProgramReading& reading, ProgramToolbars& toolbars,
                               app::Modes& modes)
    : d_(std::make_unique<Impl>(docs, documents, reading, toolbars, modes)) {}

ProgramNetwork::~ProgramNetwork() = default;

NetworkModule::Client& ProgramNetwork::Client() { return d_->client; }
NetworkModule::FrameMail& ProgramNetwork::Mail() { return d_->mail; }
void ProgramNetwork::AddCommands(app::CommandRegistry& commands) {
  NetworkModule::AddNetworkCommands(commands, d_->mail, d_->reading, d_->mailDocuments);
}

}  // namespace program

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/programoptionsports.h"

#include "app/core/help.h"
#include "platform/shell/launch.h"

namespace Options {

// Passes the dialog's requests on: a help topic to the help module, a web address to the shell,
// answering whether the launch started.
void ProgramOptionsPorts::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

bool ProgramOptionsPorts::OpenWebPage(const std::string& address) {
  return zt::shell::OpenWebAddress(address).Started();
}

}  // namespace Options

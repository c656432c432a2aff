// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKCOMMANDS_H
#define APP_NETWORK_NETWORKCOMMANDS_H

// The mail commands in the program's command registry: the active
// document's text in a new message, or the document attached to one
// (the row's number: 0 the text, 1 the file), reading stopped first;
// nothing more without an active document.

namespace app {
class CommandRegistry;
}

namespace NetworkModule {

class FrameNetwork;
class MailDocuments;
class NetworkReading;

// Adds the procedure; all three outlive the registry's use of it.
void AddNetworkCommands(app::CommandRegistry& commands, FrameNetwork& network,
                        NetworkReading& reading, MailDocuments& documents);

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKCOMMANDS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKCOMMANDS_H
#define APP_NETWORK_NETWORKCOMMANDS_H

// The mail commands in the program's command registry: the active
// document's text in a new message, or the document attached to one
// (the row's number: 0 the text, 1 the file), reading stopped first.

namespace app {
class CommandRegistry;
}

namespace NetworkModule {

class FrameNetwork;

// What the commands ask of the rest of the program.
class MailCommandPorts {
 public:
  virtual ~MailCommandPorts() = default;
  virtual void StopReadingIfActive() = 0;
  virtual bool NoActiveDoc() = 0;
};

// Adds the procedure; both outlive the registry's use of it.
void AddNetworkCommands(app::CommandRegistry& commands, FrameNetwork& network,
                        MailCommandPorts& ports);

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKCOMMANDS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINECOMMANDS_H
#define APP_ONLINE_FRONT_ONLINECOMMANDS_H

// The online commands in the program's command registry: book and
// magazine search, news, updates, and the online reference's look-up and
// history, which prepare the active page first and say what they show.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace Online {

class FrameOnline;
class FrameReference;

// What the commands ask of the frame.
class OnlineCommandFrame {
 public:
  virtual ~OnlineCommandFrame() = default;
  // Before a command on the active document: the highlighter put down and
  // the page view brought up to date.
  virtual void PrepareForCommand() = 0;
};

// What the history asks of the open documents.
class OnlineCommandDocuments {
 public:
  virtual ~OnlineCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
};

// Adds the procedures over the books, the reference, the frame and the
// documents; all outlive the registry's use of them.
void AddOnlineCommands(app::CommandRegistry& commands, FrameOnline& books,
                       FrameReference& reference, OnlineCommandFrame& frame,
                       OnlineCommandDocuments& documents);

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINECOMMANDS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SERVERLOG_H
#define APP_CORE_SERVERLOG_H

// The classroom server's usage log, as the parts that report what the
// student does to it ask it (spelling, word prediction): an event's code
// and text, kept while a user is logged on to the server.  The network
// client answers.  UI thread only.

#include <string>

namespace app {

class ServerLog {
 public:
  virtual ~ServerLog() = default;
  virtual void LogServerEvent(int code, const std::string& text) = 0;
};

}  // namespace app

#endif  // APP_CORE_SERVERLOG_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H
#define APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H

// The network client's face and the mail commands' ports with nothing
// behind them: no server, no mail, no document.  Fakes derive from them.

#include "app/network/networkcommands.h"
#include "app/network/networkface.h"

namespace NetworkModule::testing {

class NullFrameNetwork : public FrameNetwork {
 public:
  bool IsConnectedToServer() override { return false; }
  bool IsServerLost() override { return false; }
  bool GetNetworkAccountListOption() override { return true; }
  void GetServerRequests() override {}
  void LogOffOfServer() override {}
  bool MailAvailable() override { return false; }
  void SendMail(bool) override {}
};

class NullMailCommandPorts : public MailCommandPorts {
 public:
  void StopReadingIfActive() override {}
  bool NoActiveDoc() override { return true; }
};

}  // namespace NetworkModule::testing

#endif  // APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H

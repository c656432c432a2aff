// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H
#define APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H

// The network client's face and what the mail commands ask with nothing
// behind them: no server, no mail, no reading, no document.  Fakes derive
// from them.

#include <string>

#include "app/network/networkcommands.h"
#include "app/network/networkface.h"
#include "app/network/networkports.h"

namespace NetworkModule::testing {

// Holds no state, so the answers are fixed: LogOffOfServer changes nothing that
// IsConnectedToServer reports, and a fake that models a session has to override both.
class NullFrameNetwork : public FrameNetwork {
 public:
  bool IsConnectedToServer() override { return false; }
  bool IsServerLost() const override { return false; }
  // The only query here that answers true; a test that needs the option off overrides it.
  bool GetNetworkAccountListOption() override { return true; }
  void GetServerRequests() override {}
  void LogOffOfServer(bool) override {}
};

class NullFrameMail : public FrameMail {
 public:
  bool MailAvailable() override { return false; }
  void SendMail(bool) override {}
};

class NullNetworkReading : public NetworkReading {
 public:
  // False from the start, so a caller that polls after StopReading sees reading ended at once.
  bool IsReading() override { return false; }
  void StopReading() override {}
  void StopReadingIfActive() override {}
};

// Every method ignores the tag it is given, so all documents look alike, including the 0 that
// ActiveDocTag returns.
class NullMailDocuments : public MailDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool CopyProtected(int16_t) override { return false; }
  // Agrees with FileName, which is empty for every tag; override the two together.
  bool IsUntitled(int16_t) override { return true; }
  bool IsDirty(int16_t) override { return false; }
  std::string FileName(int16_t) override { return {}; }
  int SaveFile(int16_t) override { return 2; }
  bool FormFileIsZNDLFile(int16_t) override { return false; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  int32_t PageOffset(int16_t) override { return 0; }
  int32_t PageCount(int16_t) override { return 0; }
  // Stays 1 even after GoToPage and although PageCount is 0, so a loop from page 1 through
  // PageCount runs zero times.
  int32_t CurrentPageNumber(int16_t) override { return 1; }
  void GoToPage(int16_t, int32_t) override {}
  std::string TextBoxText(int16_t) override { return {}; }
};

}  // namespace NetworkModule::testing

#endif  // APP_NETWORK_TESTS_NULLNETWORKCOMMANDS_H

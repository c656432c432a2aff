// Zandrel Tessaly - GPL-3.0-or-later
// The sites' transport over the platform's network client.
#include "controls/onlinebooks/bibliantctrl.h"

namespace bibliant {
namespace {

// Until the network client is there, no service answers.
class OfflineTransport : public IBookTransport {
 public:
  TransferResult Perform(const std::string&, const TransferRequest&, TransferSink&,
                         const std::atomic<bool>*) override {
    return TransferResult::kNoAnswer;
  }
  void SetCookie(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  std::unique_ptr<IFtpSession> OpenFtp(const std::string&, const std::atomic<bool>*) override {
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<IBookTransport> MakeNetTransport() { return std::make_shared<OfflineTransport>(); }

}  // namespace bibliant

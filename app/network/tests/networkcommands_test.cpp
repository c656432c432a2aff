// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/network/tests/nullnetworkcommands.h"

namespace NetworkModule {
namespace {

// Writes to the same log as RecordingPorts, so a test can check the order of calls across the two
// objects and not only within each.
class RecordingNetwork final : public testing::NullFrameNetwork {
 public:
  explicit RecordingNetwork(std::vector<std::string>& log) : log_(log) {}
  void SendMail(bool asAttachment) override {
    log_.push_back(std::string("frmMAPI.SendMail ") + (asAttachment ? "attached" : "text"));
  }

 private:
  std::vector<std::string>& log_;
};

// Reading as the commands stop it, and the active document they mail.
class RecordingPorts final : public testing::NullNetworkReading, public testing::NullMailDocuments {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  void StopReadingIfActive() override { log_.push_back("Reading.StopReadingIfActive"); }
  // Tag 0 is the answer for no active document.
  int16_t ActiveDocTag() override { return noDocument ? 0 : 1; }
  bool noDocument = false;

 private:
  std::vector<std::string>& log_;
};

class NetworkCommandsTest : public app::testing::CommandTest {
 protected:
  // The ports object is passed twice, once for the reading and once for the documents. The members
  // are declared further down but are already built when this body runs.
  NetworkCommandsTest() { AddNetworkCommands(commands, network, ports, ports); }

  RecordingNetwork network{log};
  RecordingPorts ports{log};
};

// Reading is stopped first, even when there is no document; after that nothing is mailed or
// spoken. With a document, the row's number alone chooses between text and attachment.
TEST_F(NetworkCommandsTest, TheMailCommandsMailTheActiveDocument) {
  const struct Case {
    int32_t number;  // the row's: 1 for the attachment
    bool noDocument;
    std::vector<std::string> ran;
  } cases[] = {
      {0, false, {"Reading.StopReadingIfActive", "frmMAPI.SendMail text"}},
      {1, false, {"Reading.StopReadingIfActive", "frmMAPI.SendMail attached"}},
      {0, true, {"Reading.StopReadingIfActive"}},
      {1, true, {"Reading.StopReadingIfActive"}},
  };
  for (const Case& c : cases) {
    // Each row compares the whole log, so the entries of the row before must be gone.
    Clear();
    ports.noDocument = c.noDocument;
    Run(app::CommandId::mnuMailRecipText, c.number);
    EXPECT_EQ(log, c.ran) << c.number << " " << c.noDocument;
    EXPECT_EQ(speech.said,
              c.noDocument ? std::vector<std::string>{} : std::vector<std::string>{"Send To Mail"});
  }
  // One command id serves both kinds of mail, so only one name is filled.
  EXPECT_EQ(FilledNames(), std::vector<std::string>{"mnuMailRecipText"});
}

}  // namespace
}  // namespace NetworkModule

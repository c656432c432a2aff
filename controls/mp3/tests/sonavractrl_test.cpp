// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/sonavractrl.h"

#include <gtest/gtest.h>

#include "platform/testing/uiloop.h"

#include <filesystem>
#include <memory>

#include "controls/mp3/tests/mp3fixture.h"

namespace sonavra {
namespace {

// Tests CSonavraCtrl from the outside, through its properties, Encode, Cancel and the Progress
// event. The fixture makes loop_ the UI loop for the length of a test, and events reach the log
// while RunUntil or RunPending runs that loop. ProgressLog keeps the source and status of final
// events only, so the tests can compare whole lists.
struct ProgressLog : CSonavraEvents {
  void Progress(const std::string& sOrigin, const std::string&, double, int32_t nStatus) override {
    if (nStatus != MP3S_PROGRESS) finals.push_back({sOrigin, nStatus});
  }
  std::vector<std::pair<std::string, int32_t>> finals;
};

class SonavraCtrlTest : public testing::Mp3Fixture {
 protected:
  void SetUp() override {
    Mp3Fixture::SetUp();
    ui_ = std::make_unique<zt::testing::ScopedUiLoop>(&loop_);
  }
  // Ends the UI loop's scope while loop_, a member of the base fixture, still exists.
  void TearDown() override { ui_.reset(); }
  std::unique_ptr<zt::testing::ScopedUiLoop> ui_;
};

// Reading properties or cancelling must work with no encoder started. IsEncoding cannot be set
// from outside, and that refused attempt must not mark the control as modified, whereas a new
// quality does.
TEST_F(SonavraCtrlTest, PropertiesBeforeAnyEncode) {
  CSonavraCtrl ctrl;
  EXPECT_FALSE(ctrl.GetIsEncoding());
  ctrl.Cancel(CANCEL_ALL);  // nothing to cancel
  EXPECT_EQ(ctrl.SetIsEncoding(true), kSetNotSupported);
  EXPECT_EQ(ctrl.GetMp3Quality(), 16);
  EXPECT_FALSE(ctrl.IsModified());
  ctrl.SetMp3Quality(128);
  EXPECT_EQ(ctrl.GetMp3Quality(), 128);
  EXPECT_TRUE(ctrl.IsModified());
}

TEST_F(SonavraCtrlTest, ConversionsRunInOrderAtThirtyTwoKbitAndKeepTheSources) {
  // Declared before the control, so it is destroyed after it and the advised pointer stays valid
  // for the control's whole life.
  ProgressLog events;
  CSonavraCtrl ctrl;
  ctrl.Advise(&events);
  ctrl.SetMp3Quality(128);  // not used by Encode
  const std::string a = Wav("a.wav", {1, 1, 22050, 16, 22050});
  const std::string b = Wav("b.wav", {1, 1, 22050, 16, 11025});
  EXPECT_TRUE(ctrl.Encode(a, dir_ + "/a.mp3"));
  EXPECT_TRUE(ctrl.Encode(b, dir_ + "/b.mp3"));
  ASSERT_TRUE(RunUntil([&] { return events.finals.size() >= 2; }));
  using Final = std::pair<std::string, int32_t>;
  EXPECT_EQ(events.finals, (std::vector<Final>{{a, MP3S_DONE}, {b, MP3S_DONE}}));
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_TRUE(std::filesystem::exists(b));
  const testing::Mp3Scan scan = testing::ScanMp3(zt::testing::ReadFile(dir_ + "/a.mp3"));
  ASSERT_TRUE(scan.ok);
  // Still 32 kbit/s although Mp3Quality was set to 128 above.
  EXPECT_EQ(scan.frames.front().bitrate, 32);
}

// Cancelling everything ends the encoder in use, so the next Encode has to start another. The
// two-minute source keeps the first job from being finished before the cancel.
TEST_F(SonavraCtrlTest, CancelAllThenANewEncoderForTheNextEncode) {
  ProgressLog events;
  CSonavraCtrl ctrl;
  ctrl.Advise(&events);
  const std::string wav = Wav("a.wav", {1, 1, 22050, 16, 120 * 22050});
  ASSERT_TRUE(ctrl.Encode(wav, dir_ + "/a.mp3"));
  ctrl.Cancel(CANCEL_ALL);
  // The control must answer no at once, before the loop has run again.
  EXPECT_FALSE(ctrl.GetIsEncoding());
  loop_.RunPending();
  EXPECT_TRUE(events.finals.empty());
  ASSERT_TRUE(ctrl.Encode(wav, dir_ + "/b.mp3"));
  ASSERT_TRUE(RunUntil([&] { return !events.finals.empty(); }));
  EXPECT_EQ(events.finals.back().second, MP3S_DONE);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/a.mp3"));
}

// Encode returns true even without the library. The failure comes later as an event, so a caller
// cannot take the return value as the result of the conversion.
TEST_F(SonavraCtrlTest, WithoutTheLibraryTheEventSaysNoEncoder) {
  ProgressLog events;
  auto ctrl = std::make_unique<CSonavraCtrl>("libzt-no-such-lame.so.0");
  ctrl->Advise(&events);
  const std::string wav = Wav("a.wav", {1, 1, 8000, 16, 8000});
  ASSERT_TRUE(ctrl->Encode(wav, dir_ + "/a.mp3"));
  ASSERT_TRUE(RunUntil([&] { return !events.finals.empty(); }));
  EXPECT_EQ(events.finals.back().second, MP3S_NO_ENCODER);
  ctrl.reset();  // shuts the shared encoder down
  EXPECT_TRUE(std::filesystem::exists(wav));
}

}  // namespace
}  // namespace sonavra

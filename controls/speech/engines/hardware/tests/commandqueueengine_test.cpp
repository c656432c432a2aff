// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/commandqueueengine.h"

#include <gtest/gtest.h>

#include "controls/speech/engines/hardware/tests/devicetestfixture.h"

namespace {

using namespace vocalon;
using namespace vocalon::hwtest;

// The device side as a test plays it: what was sent, and the replies the
// test makes up.
class TestEngine : public CEmbeddedCommandEngine2 {
 public:
  // The third number of each range is what a voice speaks with until it is set, hence the
  // "|p122s180v86" the tests below expect.
  TestEngine(CVoice& owner, const CVocalonInfo& info) : CEmbeddedCommandEngine2(owner, info) {
    SetPitchRange(89, 306, 122);
    SetVolumeRange(10, 110, 86);
    SetSpeedRange(75, 650, 180);
  }
  std::vector<std::string> sent;
  int stops = 0;
  // Hands the engine a made-up reply as if the device had sent it: the tests use -2 before a
  // text's first index, -1 when the device falls silent, and otherwise a position in the plain
  // text.
  void Reply(int64_t n) { OnIndex(n); }
  void Done() { OnSectionDone(); }

 protected:
  // Only counts, so the engine goes on waiting until the test sends the device's answer itself
  // with Done or Reply(-1).
  void StopDevice() override { ++stops; }
  void SendText(const std::string& text) override { sent.push_back(text); }
  std::string GetIndexMarkFormat() override { return "<%d>"; }
  std::string GetPitchCommand(int32_t pitch) override { return "p" + std::to_string(pitch); }
  std::string GetSpeedCommand(int32_t speed) override { return "s" + std::to_string(speed); }
  std::string GetVolumeCommand(int32_t volume) override { return "v" + std::to_string(volume); }
  std::string GetCommandPrefix() override { return "|"; }
};

class CommandQueue : public DeviceFixture {
 protected:
  CommandQueue() {
    voice_ = MakeVoice(CVocalonInfo{}, [](CVoice& v, const CVocalonInfo& i, int32_t) {
      return std::make_unique<TestEngine>(v, i);
    }, &client_);
    EXPECT_TRUE(voice_->Activate());
    // The cast holds because the factory above makes nothing but a TestEngine.
    engine_ = static_cast<TestEngine*>(voice_->Engine());
  }
  std::shared_ptr<CVoice> voice_;
  std::shared_ptr<Client> client_;
  TestEngine* engine_ = nullptr;
};

// Positions count in the plain text, after the bookmark tags are taken out. In the first case "one
// " fills 0 to 3, so "two" gets index 4, and the closing index 7 is the length of "one two".
TEST_F(CommandQueue, TextsBecomeDeviceTextsWithAnIndexBeforeEachWord) {
  struct Case {
    const char* text;
    const char* device;
    const char* plain;
  };
  const Case cases[] = {
      {"one \\mrk=7\\ two", "<0>one <4>two<7>", "one two"},
      {"one \\mrk=7\\", "<0>one <4>", "one "},
      {"a\\mrk=5\\b", "<0>a<1>b<2>", "ab"},                 // a mark inside a word
      {"x \\mrk=\\ y", "<0>x <2>\\mrk=\\ <9>y<10>", "x \\mrk=\\ y"},  // no digits: ordinary text
      {"a \\\\ b", "<0>a \\ <4>b<5>", "a \\ b"},   // a literal backslash
      {"né \\mrk=3\\ là", "<0>né <3>là<5>", "né là"},      // positions count characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto e = engine_->MakeEntry(c.text);
    EXPECT_EQ(e.deviceText, c.device);
    EXPECT_EQ(e.plainText, c.plain);
  }
  // Each pair is a position in the plain text and the bookmark's number: mark 7 stands before
  // "two", at 4.
  EXPECT_EQ(engine_->MakeEntry("one \\mrk=7\\ two").marks,
            (std::vector<std::pair<int64_t, int32_t>>{{4, 7}}));
}

TEST_F(CommandQueue, RepliesReachTheBookmarksAndPauseResumesAtTheLastOne) {
  voice_->Speak("one \\mrk=1\\ two \\mrk=2\\ three");
  ASSERT_EQ(engine_->sent.size(), 1u);
  EXPECT_EQ(engine_->sent[0], "|p122s180v86<0>one <4>two <8>three<13>");
  engine_->Reply(-2);
  engine_->Reply(0);
  engine_->Reply(4);  // "two": bookmark 1 reached
  voice_->AudioPause();
  EXPECT_EQ(engine_->stops, 1);
  // The stopped device's answer; the client must not hear it as the end of the text.
  engine_->Reply(-1);
  loop_.RunPending();
  EXPECT_EQ(client_->Joined(), "S B1");  // a pause is no stop
  voice_->AudioResume();
  ASSERT_EQ(engine_->sent.size(), 2u);
  // The rest is cut at 4, the last index replied, and starts without repeating <4>, while the
  // later indexes keep their places in the whole text.
  EXPECT_EQ(engine_->sent[1], "|p122s180v86two <8>three<13>");
  engine_->Reply(8);
  engine_->Reply(-1);
  loop_.RunPending();
  EXPECT_EQ(client_->Joined(), "S B1 B2 E");
}

TEST_F(CommandQueue, ASettingDuringSpeechIsHeardAtOnceAndQueuedTextsFollow) {
  voice_->Speak("one \\mrk=1\\ two");
  voice_->Speak("three");
  ASSERT_EQ(engine_->sent.size(), 1u);
  engine_->Reply(-2);
  engine_->Reply(4);
  // The new pitch needs the device stopped first: the rest goes out only after the -1 below, from
  // index 4 and with p200.
  voice_->SetPitch(200);
  EXPECT_EQ(engine_->stops, 1);
  engine_->Reply(-1);
  ASSERT_EQ(engine_->sent.size(), 2u);
  EXPECT_EQ(engine_->sent[1], "|p200s180v86two<7>");
  // This second -1 is the real end of the first text, so the client hears one "E" for it although
  // the device fell silent twice.
  engine_->Reply(-1);
  ASSERT_EQ(engine_->sent.size(), 3u);  // the queued text goes on by itself
  EXPECT_EQ(engine_->sent[2], "|p200s180v86<0>three<5>");
  engine_->Reply(-2);
  engine_->Reply(-1);
  loop_.RunPending();
  EXPECT_EQ(client_->Joined(), "S B1 E S E");
}

TEST_F(CommandQueue, ShutUpWhilePausedStillEndsTheTextAndVolumesMapBothWays) {
  voice_->Speak("one \\mrk=1\\ two");
  engine_->Reply(-2);
  engine_->Reply(4);
  voice_->AudioPause();
  engine_->Reply(-1);
  // The device has already answered the pause and will send no further -1, so the "E" has to come
  // without one.
  voice_->ShutUp();  // nothing sounds: the stop is the engine's own
  loop_.RunPending();
  EXPECT_EQ(client_->Joined(), "S B1 E");
  EXPECT_EQ(engine_->QueuedTexts(), 0u);
  // The device's 86 of 10..110 as a voice volume and back.
  const int32_t v = voice_->Volume();
  // Setting the volume just read must give the device 86 again, so the two conversions may not
  // drift by rounding.
  voice_->SetVolume(v);
  voice_->Speak("x");
  EXPECT_EQ(engine_->sent.back(), "|p122s180v86<0>x<1>");
  // Ends "x"; otherwise "y" would wait in the queue and sent.back() would still be the old text.
  engine_->Reply(-1);
  // The top of the voice's scale must land on the top of the device's range, 110.
  voice_->SetVolume(65535);
  voice_->Speak("y");
  EXPECT_EQ(engine_->sent.back(), "|p122s180v110<0>y<1>");
}

}  // namespace

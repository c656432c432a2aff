// Zandrel Tessaly - GPL-3.0-or-later
// The services on the real engine and the silent audio device: the voice of
// a language found, activated and heard to the end with its marks.

#include <cstdlib>

#include "app/reading/voices/tests/voicesfixture.h"
#include "app/reading/voices/voicechoice.h"
#include "controls/speech/engines/espeakvoices.h"
#include "platform/testing/runloop.h"

namespace voicetests {
namespace {

using namespace vocalonModule;

struct Heard : vocalon::VocalonEvents {
  std::vector<int32_t> marks;
  int stopped = 0;
  void BookMark(const std::shared_ptr<vocalon::CVoice>&, int32_t mark) override {
    marks.push_back(mark);
  }
  void SpeechStopped(const std::shared_ptr<vocalon::CVoice>&) override { ++stopped; }
};

class EspeakVoicesTest : public VoicesFixture {
 protected:
  void SetUp() override {
    setenv("ZT_AUDIO", "silent", 1);
    voices.clear();  // no scripted voice: only the engine's
    vocalon::RegisterEspeakEngine();
    VoicesFixture::SetUp();
  }
  void TearDown() override {
    VoicesFixture::TearDown();
    vocalon::UnregisterEngine(vocalon::EngineKind::kSynth);
  }
};

TEST_F(EspeakVoicesTest, TheEnglishVoiceSpeaksToTheEnd) {
  const int16_t english = varModule::FindVoiceIndex(Speech(), 9, "", "");
  ASSERT_GT(english, 0);
  Heard heard;
  Control().SetEventSink(&heard);
  ASSERT_TRUE(V().ActivateVoiceForLanguage(english, 9));
  EXPECT_TRUE(Language::SamePrimaryLanguage(V().GetActiveVoiceLanguage(), 9));
  V().SetVolume(70);
  ASSERT_TRUE(V().Speak("One \\mrk=5\\ two \\mrk=9\\ three"));
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return heard.stopped > 0; }));
  EXPECT_EQ(heard.marks, (std::vector<int32_t>{5, 9}));
  V().ReleaseVoices();
  EXPECT_EQ(State().ActiveVoice, nullptr);
  Control().SetEventSink(nullptr);
}

}  // namespace
}  // namespace voicetests

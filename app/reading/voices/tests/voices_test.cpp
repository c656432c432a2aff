// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voices.h"

#include "app/reading/voices/tests/voicesfixture.h"
#include "platform/testing/runloop.h"
#include "controls/speech/refereedvoice.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"
#include "platform/testing/clocks.h"

namespace voicetests {
namespace {

using namespace vocalonModule;

// Checks Voices and the speech control beneath it on the fixture's scripted engine. Activation,
// volume, speed, speaking and release are called through V(), and their effect is read from three
// places: State() for the active and the previous voice, the script for the engines made and the
// texts spoken, and the frame for what the user would see. Activation has to come first in most of
// these paths, since without an active voice the calls do nothing or return an empty answer. Time
// stands still unless a test moves the clock.
class VoicesTest : public VoicesFixture {};

// Two voices are held, the active one and the previous one. Asking for the previous one exchanges
// the two without a new engine, so enginesMade goes 1, 1, 2, 2, 3 over the five calls. The third
// voice pushes out voice 2, the older of the pair, and voice 1 becomes the previous one.
TEST_F(VoicesTest, ActivationSwapsTheTwoVoicesWithoutActivatingAgain) {
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  EXPECT_EQ(script->enginesMade, 1);
  const int cleared = frame.clearedReading;
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));  // the active one: no Activate, speech still stopped
  EXPECT_EQ(script->enginesMade, 1);
  // Even a call for the voice that is already active stops speech, so a caller can't use it as a
  // harmless check.
  EXPECT_EQ(frame.clearedReading, cleared + 1);
  ASSERT_NE(State().ActiveRefereedVoice, nullptr);
  EXPECT_EQ(State().MinSpeed, 50);
  EXPECT_EQ(State().MaxSpeed, 300);

  ASSERT_TRUE(V().ActivateVoice(2, true, 12));
  EXPECT_EQ(script->enginesMade, 2);
  EXPECT_EQ(State().PreviousVoiceIndex, 1);
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));  // a swap
  EXPECT_EQ(script->enginesMade, 2);
  EXPECT_EQ(State().ActiveVoiceIndex, 1);
  EXPECT_EQ(State().PreviousVoiceIndex, 2);
  ASSERT_TRUE(V().ActivateVoice(3, true, 7));  // the older previous voice leaves
  EXPECT_EQ(script->enginesMade, 3);
  EXPECT_EQ(State().ActiveVoiceIndex, 3);
  EXPECT_EQ(State().PreviousVoiceIndex, 1);
  EXPECT_EQ(V().GetActiveVoiceLanguage(), 0x0407);
  // Three pairs for five calls: the status text appears only when an engine is made, not for the
  // swap or for the voice already active, and it is emptied when the activation succeeds.
  EXPECT_EQ(frame.status, (std::vector<std::string>{"Changing voice. Please wait.", "",
                                                    "Changing voice. Please wait.", "",
                                                    "Changing voice. Please wait.", ""}));
}

// Voice 0 and voice 9 lie outside the list of three. A language gets its box once, so the repeated
// 1031 adds none, and the call with false as its second argument shows none at all.
TEST_F(VoicesTest, FailedActivationsShowTheirMessagesSilentlyOncePerLanguage) {
  app::SpeakMessagesOn = true;
  EXPECT_FALSE(V().ActivateVoice(0, true, 1031));
  EXPECT_FALSE(V().ActivateVoice(0, true, 1031));
  EXPECT_FALSE(V().ActivateVoice(9, true, 1036));
  EXPECT_FALSE(V().ActivateVoice(9, false, 1040));
  EXPECT_EQ(frame.boxes, (std::vector<std::string>{"Invalid speaker. (Language = 1031)",
                                                   "Invalid speaker. (Language = 1036)"}));
  // SpeakMessagesOn is off while a box is up, so a box about a missing voice does not itself ask
  // for a voice. The setting is back on afterwards.
  EXPECT_EQ(frame.boxSpeechFlags, (std::vector<bool>{false, false}));
  EXPECT_TRUE(app::SpeakMessagesOn);

  // Here the voice exists but its engine can't be made. No voice is active afterwards, so the
  // calls further down meet the state without a voice.
  script->failCreate = true;
  EXPECT_FALSE(V().ActivateVoice(2, true, 12));
  EXPECT_EQ(frame.boxes.back(), "Cannot activate voice: Zoe");
  EXPECT_EQ(State().ActiveVoiceIndex, -1);
  EXPECT_EQ(frame.status.back(), "Changing voice. Please wait.");  // the status stays

  // Without a voice every primitive does nothing.
  EXPECT_FALSE(V().Speak("nothing"));
  V().SetVolume(50);
  V().SetVoiceSpeed(120, false);
  // The two forms differ without a voice: spelling hands the text back unchanged, proofreading
  // gives an empty string.
  EXPECT_EQ(V().GetSpelledText("ab"), "ab");
  EXPECT_EQ(V().GetProofreadText("ab"), "");
  EXPECT_EQ(V().GetActiveVoiceLanguage(), -1);
  EXPECT_FALSE(V().CheckVoiceCanEncodeMP3());
}

TEST_F(VoicesTest, TheBoxFlagComesBackHoweverTheBoxEnds) {
  app::SpeakMessagesOn = true;
  // The frame records the box before it runs onBox, so the flag seen during the box is known even
  // though the box throws. Putting SpeakMessagesOn back must therefore also happen on the way out
  // of an exception.
  frame.onBox = [] { throw std::runtime_error("box failed"); };
  EXPECT_THROW(V().SilentZNDLBox("Hello", 0, 64), std::runtime_error);
  EXPECT_TRUE(app::SpeakMessagesOn);
  EXPECT_EQ(frame.boxSpeechFlags, (std::vector<bool>{false}));
}

// The percentage is scaled to 65535 and rounded with halves going up: 70 percent is 45874.5 and
// gives 45875, 50 percent is 32767.5 and gives 32768.
TEST_F(VoicesTest, VolumeIsTheOutputsAndFollowsTheActiveVoice) {
  const struct {
    int32_t percent, value;
  } cases[] = {{70, 45875}, {50, 32768}, {100, 65535}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(VolumeFromPercent(c.percent), c.value) << c.percent;

  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  ASSERT_TRUE(V().ActivateVoice(2, true, 12));
  // The volume is set while voice 2 is active and voice 1 is only the previous one. The swap must
  // hand the output volume on to voice 1, or the loudness would jump when the voice changes.
  V().SetVolume(70);
  EXPECT_EQ(State().OutputVolume, 45875);
  const int32_t heard = State().ActiveVoice->Volume();
  EXPECT_LT(heard, 65535);
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));  // swapped back: the same output volume
  EXPECT_EQ(State().ActiveVoice->Volume(), heard);
}

// A step is 5 and the result is held between the voice's limits of 50 and 300: 52 down would be 47
// and becomes 50, 298 up would be 303 and becomes 300.
TEST_F(VoicesTest, ToolbarSpeedStepsAndClamps) {
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  const struct {
    const char* box;
    const char* direction;
    const char* want;  // the box afterwards
  } cases[] = {{"170", "Up", "175"}, {"170", "Down", "165"}, {"52", "Down", "50"},
               {"50", "Down", "50"}, {"298", "Up", "300"},   {"170", "Text", "170"}};
  for (const auto& c : cases) {
    frame.wpmText = c.box;
    V().ChangeToolbarSpeed(c.direction);
    EXPECT_EQ(frame.wpmText, c.want) << c.box << " " << c.direction;
  }
  // The last case put 170 in the box with the direction "Text", yet the voice, the stored speed
  // and the app bar still have the 300 of the case before. "Text" therefore applies nothing.
  EXPECT_EQ(State().ActiveVoice->Speed(), 300);
  EXPECT_EQ(Language::GetLanguageSpeed(9, frame.prefs), 300);
  EXPECT_EQ(Pref("EnglishReadingSpeed"), "300");
  EXPECT_EQ(frame.appBarSpeed, 300);

  // The browser is told of a speed only while the add-on is there, so the steps above left no
  // entry and this single message is the whole list.
  frame.addOn = true;
  frame.doc = 4;
  V().SetSpeedOnToolbar(180);
  EXPECT_EQ(frame.browser, (std::vector<std::string>{"W180;"}));
}

// The engine's name is maker and product joined by a space, or just one of them when the two are
// equal. Equality means the whole text: a product that merely begins with the maker's name is
// still joined to it. The family checks are case-sensitive, which the last row shows.
TEST_F(VoicesTest, EngineNamesAndFamilies) {
  const struct {
    const char* maker;
    const char* product;
    const char* engine;
    bool viaVoice, eloquence, dec;
  } cases[] = {{"IBM", "IBM", "IBM", false, false, false},
               {"IBM", "ViaVoice", "IBM ViaVoice", true, false, false},
               {"ETI", "ETI Eloquence", "ETI ETI Eloquence", false, true, false},
               {"Fonix", "DECtalk", "Fonix DECtalk", false, false, true},
               {"Fonix", "dectalk", "Fonix dectalk", false, false, false}};  // case-sensitive
  voices.clear();
  for (const auto& c : cases) voices.push_back({"V", c.maker, c.product});
  // Voices count from 1 and the table from 0. The last voice stays active after the loop, and the
  // description below is that voice's.
  for (int16_t i = 1; i <= static_cast<int16_t>(std::size(cases)); ++i) {
    const auto& c = cases[i - 1];
    ASSERT_TRUE(V().ActivateVoice(i, true, 9));
    EXPECT_EQ(V().GetActiveVoiceEngineName(), c.engine);
    EXPECT_EQ(V().IsViaVoiceVoice(), c.viaVoice) << c.product;
    EXPECT_EQ(V().IsEloquenceVoice(), c.eloquence) << c.product;
    EXPECT_EQ(V().IsDECtalkVoice(), c.dec) << c.product;
  }
  EXPECT_EQ(V().GetActiveVoiceDescription(), "Fonix dectalk, English");
  EXPECT_TRUE(LikePattern("L&H TTS3000", "L&H*"));
  // The pattern has to match from the first character; the star stands only for the rest of the
  // text.
  EXPECT_FALSE(LikePattern("xL&H", "L&H*"));
}

// Reading hears that its speech runs again only from texts of its own
// route; every text goes with its speaker as the control's tag.
TEST_F(VoicesTest, SpeakingTagsTheTextAndTellsReadingOfItsOwn) {
  // Notes the control's tag at the moment of each stop, because the tag belongs to the text that
  // is ending and the next text brings its own.
  struct Tags : vocalon::VocalonEvents {
    explicit Tags(vocalon::CVocalonCtrl& c) : control(c) {}
    vocalon::CVocalonCtrl& control;
    std::vector<int32_t> stopped;
    void SpeechStopped(const std::shared_ptr<vocalon::CVoice>&) override {
      stopped.push_back(control.EventTag());
    }
  } tags{Control()};
  EXPECT_FALSE(V().Speak("no voice yet"));
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  Control().SetEventSink(&tags);
  EXPECT_TRUE(V().Speak("Hello \\mrk=7\\ there"));
  EXPECT_EQ(frame.readingHandedOn, 1);
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      loop, [&] { return tags.stopped.size() == 1; }, 10000));
  // A text for another speaker carries that speaker's number as its tag and leaves the reading
  // count at 1; a text without a speaker goes out under tag 0.
  EXPECT_TRUE(V().Speak("Spell", app::Speaker::Spelling));
  EXPECT_EQ(frame.readingHandedOn, 1);
  ASSERT_TRUE(zt::testing::RunLoopUntil(
      loop, [&] { return tags.stopped.size() == 2; }, 10000));
  // The sink is a local object and the control outlives it, so it is taken off before the test
  // ends; TearDown still releases the control.
  Control().SetEventSink(nullptr);
  EXPECT_EQ(tags.stopped, (std::vector<int32_t>{0, static_cast<int32_t>(app::Speaker::Spelling)}));
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"Hello \\mrk=7\\ there", "Spell"}));
}

// Both held voices are dropped, and the text under way is heard to its end first. Nothing here
// moves the clock, so the release can't have finished by running out of time.
TEST_F(VoicesTest, ReleaseWaitsForTheEndOfSpeech) {
  ASSERT_TRUE(V().ActivateVoice(2, true, 12));
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  ASSERT_TRUE(V().Speak("A last word"));
  V().ReleaseVoices();
  EXPECT_EQ(clock.NowMs(), 0);  // ended by its own stop, not by the time limit
  EXPECT_EQ(State().ActiveVoice, nullptr);
  EXPECT_EQ(State().PreviousVoice, nullptr);
  EXPECT_EQ(State().ActiveVoiceIndex, -1);
  EXPECT_EQ(State().PreviousVoiceIndex, -1);
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"A last word"}));
}

TEST_F(VoicesTest, ReleaseGivesUpOnAVoiceThatNeverStops) {
  script->autoPlay = false;  // no event ever comes
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  ASSERT_TRUE(V().Speak("Endless"));
  ASSERT_TRUE(State().ActiveRefereedVoice->IsSpeaking());
  // The release waits on the hand-moved clock and blocks this thread, so another thread has to
  // move the time on. The clock then stands at exactly kReleaseWaitMs, which shows that the wait
  // was neither cut short nor repeated.
  zt::Thread advance = zt::testing::AdvanceOnceWaiting(clock, kReleaseWaitMs);
  V().ReleaseVoices();
  advance.Join();
  EXPECT_EQ(clock.NowMs(), kReleaseWaitMs);
  EXPECT_EQ(State().ActiveVoice, nullptr);
  V().ReleaseSpeechControl();
  EXPECT_EQ(notices.texts.size(), 1u);  // the engine that never stopped is named
}

TEST_F(VoicesTest, SilentReadingToggles) {
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  app::Settings.Volume = 60;
  V().SetVolume(60);
  V().ToggleSilentReading();
  EXPECT_TRUE(app::SilentReading);
  EXPECT_EQ(State().OutputVolume, VolumeFromPercent(60));  // not reading: unchanged
  // Switching silent reading on leaves the volume alone while nothing is read; the mute comes with
  // the next stop. Switching it off brings back 60 percent, 39321 of 65535, although the output
  // stood at 0.
  V().ShutUpAll();  // silent reading: every stop mutes first
  EXPECT_EQ(State().OutputVolume, 0);
  EXPECT_EQ(State().ActiveVoice->Volume(), 0);
  V().ToggleSilentReading();
  EXPECT_FALSE(app::SilentReading);
  EXPECT_EQ(State().OutputVolume, VolumeFromPercent(60));
}

// A call from another thread raises error 5 and makes nothing, so the first call on the user
// interface thread still finds Made() false and makes the control. Later calls return the same
// one.
TEST_F(VoicesTest, TheControlIsMadeOnTheUserInterfaceThreadOnly) {
  EXPECT_FALSE(Speech().Made());
  bool refused = false;
  zt::Thread other([&] {
    try {
      Speech().Control();
    } catch (const zt::Error& e) {
      refused = e.Number() == 5;
    }
  });
  // The thread is joined before refused is read, since the flag is a plain bool written by that
  // thread.
  other.Join();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(Speech().Made());
  EXPECT_EQ(&Control(), &Control());
  EXPECT_EQ(Speech().GetVoiceCount(), 3);
  EXPECT_EQ(Speech().VocalonSpeakerName(2), "Zoe");
  EXPECT_EQ(Speech().VocalonSpeakerLanguage(3), 0x0407);
  EXPECT_EQ(Speech().VocalonSpeakerName(4), "");  // past the end: reported, nothing raised
}

// Each holder has a control of its own, and a release lets the next use
// list the voices registered then.
TEST_F(VoicesTest, EachHolderHasItsOwnControlAndAReleaseListsTheVoicesAgain) {
  vocalonModule::ProgramVoices second(frame, parts, modeState.modes, frame.prefs);
  EXPECT_NE(&second.Speech().Control(), &Control());
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  V().ReleaseSpeechControl();
  EXPECT_FALSE(Speech().Made());
  EXPECT_TRUE(second.Speech().Made());
  EXPECT_EQ(State().ActiveVoice, nullptr);
  // Added after the release, when this holder has no control. The next use makes one and asks the
  // engine for its voices again, which is why voice 4 is found. The second holder's control is not
  // touched by the release.
  voices.push_back({"Eve"});
  EXPECT_EQ(Speech().GetVoiceCount(), 4);
  EXPECT_EQ(Speech().VocalonSpeakerName(4), "Eve");
  EXPECT_TRUE(V().ActivateVoice(4, true, 9));
}

}  // namespace
}  // namespace voicetests

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/vocalonctrl.h"

#include "controls/speech/emphasis.h"
#include "controls/speech/hardwaredevice.h"
#include "controls/speech/tests/speechfixture.h"
#include "controls/speech/voicecollection.h"
#include "controls/speech/voicethread.h"
#include "platform/registry/registry.h"

namespace vocalon::testing {
namespace {

// Tests the control through a scripted probe that lists whatever is in names at the moment it runs
// and counts its runs. Tests change names between two requests and read the count to tell a kept
// list from a rebuilt one. The later tests follow voices onto their threads, hold events back and
// release them, and let a voice outlive its control.
class ControlTest : public SpeechFixture {
 protected:
  void SetUp() override {
    SpeechFixture::SetUp();
    RegisterEngine(EngineKind::kScripted, {}, [this](std::vector<CVocalonInfo>& list) {
      ++probeRuns;
      for (const auto& name : names) list.push_back(ScriptedVoiceInfo(name, script));
    });
  }
  std::vector<std::string> names = {"Ann", "Bob", "Cy"};
  int probeRuns = 0;
};

std::vector<std::string> Speakers(const CVoiceCollection& c) {
  std::vector<std::string> out;
  for (const auto& r : c.Records()) out.push_back(r.ModeInfo.szSpeaker);
  return out;
}

TEST_F(ControlTest, EveryRequestGivesANewCollectionOfTheSameList) {
  auto a = control->Voices();
  auto b = control->Voices();
  EXPECT_NE(a, b);
  EXPECT_EQ(Speakers(*a), Speakers(*b));
  EXPECT_EQ(Speakers(*a), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(probeRuns, 1);  // the list is built once

  // Items are numbered from 1, so 0 and Count() + 1 are the nearest numbers outside the range, and
  // both give null.
  EXPECT_EQ(a->Item(0), nullptr);
  EXPECT_EQ(a->Item(a->Count() + 1), nullptr);
  auto first = a->Item(1);
  auto again = a->Item(1);
  ASSERT_NE(first, nullptr);
  // Item makes a new voice for the same record at each call, so a caller that wants to keep one
  // voice must hold on to the pointer.
  EXPECT_NE(first, again);
  EXPECT_EQ(first->SpeakerName(), "Ann");
  EXPECT_TRUE(first->Activate());
}

// The control takes an empty list to mean that none was built yet. Finding nothing therefore costs
// another run at the next request, while one voice is enough to stop that: Eve and Fay are not
// seen, and the count stays at 2.
TEST_F(ControlTest, AnEmptyListIsBuiltAgain) {
  names.clear();
  EXPECT_EQ(control->AllVoices()->Count(), 0);
  names = {"Dee"};
  EXPECT_EQ(control->AllVoices()->Count(), 1);
  names = {"Eve", "Fay"};
  EXPECT_EQ(control->AllVoices()->Count(), 1);
  EXPECT_EQ(probeRuns, 2);
}

TEST_F(ControlTest, AProbeAskedToRunAgainAddsItsNewVoicesAfterTheOthers) {
  EXPECT_EQ(Speakers(*control->Voices()), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  // Dee comes first in the probe's new answer but must end up last, because positions already
  // handed out for Ann, Bob and Cy have to stay the same.
  names = {"Dee", "Bob", "Ann", "Cy"};
  EXPECT_EQ(control->Voices()->Count(), 3);  // not asked: the list stays
  RequestProbeAgain(EngineKind::kScripted);
  EXPECT_EQ(Speakers(*control->Voices()), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee"}));
  EXPECT_EQ(control->AllVoices()->Count(), 4);
  EXPECT_EQ(probeRuns, 2);
  // Asked for another engine: nothing runs again.
  RequestProbeAgain(EngineKind::kSynth);
  EXPECT_EQ(control->Voices()->Count(), 4);
  EXPECT_EQ(probeRuns, 2);
}

TEST_F(ControlTest, IgnoredVoicesAreLeftOutOfVoicesOnly) {
  const auto all = control->AllVoices();
  // The marks are read afresh by Voices() after they change, with no new run of the probes.
  // AllVoices() pays no attention to them.
  for (const auto& record : all->Records()) SetVoiceIgnored(record, true);
  EXPECT_EQ(control->Voices()->Count(), 0);
  EXPECT_EQ(control->AllVoices()->Count(), 3);
  // Records() counts from 0, unlike Item(), so this is Bob.
  SetVoiceIgnored(all->Records()[1], false);
  EXPECT_EQ(Speakers(*control->Voices()), (std::vector<std::string>{"Bob"}));
  for (const auto& record : all->Records()) SetVoiceIgnored(record, false);
}

TEST_F(ControlTest, EnumeratorNextSkipAndClone) {
  auto voices = control->AllVoices();
  std::vector<std::shared_ptr<CVoice>> got;
  int32_t fetched = -1;
  // Next appends to got and returns true only when it could deliver the full number. With three
  // voices the first call gives two, and the second gives one and returns false.
  EXPECT_TRUE(voices->Next(2, got, &fetched));
  EXPECT_EQ(fetched, 2);
  EXPECT_FALSE(voices->Next(2, got, &fetched));
  EXPECT_EQ(fetched, 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2]->SpeakerName(), "Cy");

  voices->Reset();
  // Skipping exactly to the end still succeeds. One step more fails and leaves the position at the
  // end, so the Next after it finds nothing either.
  EXPECT_TRUE(voices->Skip(voices->Count()));
  got.clear();
  EXPECT_FALSE(voices->Next(1, got));
  EXPECT_TRUE(got.empty());
  voices->Reset();
  EXPECT_FALSE(voices->Skip(voices->Count() + 1));
  EXPECT_FALSE(voices->Next(1, got));

  voices->Reset();
  voices->Next(1, got);
  // The clone starts where the original stands, just after Ann. It then takes Bob and Cy, and the
  // original still gets Bob as its own next voice, which is the third entry in got.
  auto clone = voices->Clone();
  got.clear();
  clone->Next(1, got);
  EXPECT_EQ(got[0]->SpeakerName(), "Bob");
  clone->Next(1, got);
  voices->Next(1, got);
  EXPECT_EQ(got[2]->SpeakerName(), "Bob");  // the original walked on by itself
  got.clear();
  control->AllVoices()->NewEnum()->Next(1, got);
  EXPECT_EQ(got[0]->SpeakerName(), "Ann");
}

TEST_F(ControlTest, DriverAndSoftwareVoiceThreads) {
  CVocalonInfo driverRecord = ScriptedVoiceInfo("Drv", script, true);
  // A record with a driver path gets a voice thread apart from the software voices, which share
  // one thread between them.
  driverRecord.szDriver = "/opt/driver.so";
  auto driver = CreateVoice(control.get(), driverRecord);
  auto soft1 = CreateVoice(control.get(), ScriptedVoiceInfo("S1", script, true));
  auto soft2 = CreateVoice(control.get(), ScriptedVoiceInfo("S2", script, true));
  ASSERT_NE(driver->Info().pVoiceThread, nullptr);
  EXPECT_NE(driver->Info().pVoiceThread, soft1->Info().pVoiceThread);
  EXPECT_EQ(soft1->Info().pVoiceThread, soft2->Info().pVoiceThread);

  // The engine runs on its voice thread.
  ASSERT_TRUE(soft1->Activate());
  soft1->Speak("on the thread \\mrk=3\\ here");
  // The engine works on another thread here, so the test has to keep pumping until the stop
  // arrives instead of pumping once.
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped S1") == 1; }));
  EXPECT_EQ(events.Count("mark S1 3"), 1);
}

TEST_F(ControlTest, FrozenEventsWaitAndArriveInOrder) {
  auto voice = control->AllVoices()->Item(1);
  ASSERT_TRUE(voice->Activate());
  // Frozen before Speak, so the start, the mark and the stop all go into the control's queue and
  // none reaches the sink.
  control->OnFreezeEvents(true);
  voice->Speak("a \\mrk=1\\ b");
  Pump();
  EXPECT_TRUE(events.lines.empty());

  // An unfreeze from inside an event while the queue drains fires
  // nothing twice.
  struct Nested : EventLog {
    CVocalonCtrl* control = nullptr;
    void BookMark(const std::shared_ptr<CVoice>& v, int32_t m) override {
      EventLog::BookMark(v, m);
      // This runs inside the drain started below. The inner call sees that a drain is under way
      // and returns, and the outer loop goes on to deliver the stop after the mark.
      control->OnFreezeEvents(false);
    }
  } nested;
  nested.control = control.get();
  // A queued event looks up the sink when it runs, not when it was raised, so the events held back
  // for the old sink go to this one.
  control->SetEventSink(&nested);
  control->OnFreezeEvents(false);
  EXPECT_EQ(nested.lines,
            (std::vector<std::string>{"started Ann", "mark Ann 1", "stopped Ann"}));
  // The nested sink is a local object, so the control must stop pointing to it before the test
  // ends.
  control->SetEventSink(&events);
}

TEST_F(ControlTest, AudioFileVoicesAreIndependent) {
  auto a = control->AudioFileVoice();
  auto b = control->AudioFileVoice();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  // Each call creates a voice of its own from a fixed record, so two exports do not share
  // settings.
  EXPECT_NE(a->ID(), b->ID());
  EXPECT_EQ(a->Info().engineKind, EngineKind::kAudioFile);
  EXPECT_EQ(a->Info().nVolume, 65535);
  EXPECT_EQ(a->Info().nSpeed, 150);
}

TEST_F(ControlTest, EmphasisVoicesShareProductAndLanguage) {
  names.clear();
  RegisterEngine(EngineKind::kScripted, {}, [this](std::vector<CVocalonInfo>& list) {
    auto add = [&](const char* speaker, const char* product, uint16_t language) {
      CVocalonInfo r = ScriptedVoiceInfo(speaker, script);
      r.ModeInfo.szProductName = product;
      r.ModeInfo.languageId = language;
      list.push_back(r);
    };
    // Languages are compared by their low ten bits: 0x0409 and 0x0809 both give 0x009, while
    // 0x040c gives 0x00c. Only Bob is left once the other language, the other product and the
    // second Ann are taken out.
    add("Ann", "P", 0x0409);
    add("Bob", "P", 0x0809);  // English too: same primary language
    add("Cy", "P", 0x040c);   // French
    add("Dee", "Q", 0x0409);  // another product
    add("Ann", "P", 0x0409);  // the same voice again
  });
  auto ann = control->AllVoices()->Item(1);
  std::shared_ptr<CVoiceCollection> choices;
  // Bit 4 in the answer stands for emphasis by another voice, the same 4 that SetEmphasisMode
  // takes below together with that voice.
  EXPECT_EQ(ann->GetEmphasisChoices(&choices) & 4, 4);
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(Speakers(*choices), (std::vector<std::string>{"Bob"}));

  ASSERT_TRUE(ann->Activate());
  auto bob = choices->Item(1);
  ann->SetEmphasisMode(4, bob);
  EmphasisArg arg;
  EXPECT_EQ(ann->GetEmphasisMode(&arg), 4);
  EXPECT_EQ(std::get<std::shared_ptr<CVoice>>(arg), bob);
  // The opening text comes from the chosen voice and the closing text from the speaking one, so
  // speech returns to Ann after the stressed words.
  EXPECT_EQ(ann->EmphasisBeginText(), bob->Info().szVoiceBegin);
  EXPECT_EQ(ann->EmphasisEndText(), ann->Info().szVoiceEnd);
}

TEST_F(ControlTest, HardwareDevicesAreThreeFixedEntries) {
  auto devices = control->HardwareDevices();
  EXPECT_EQ(devices->Count(), 3);
  EXPECT_EQ(devices->Item(4), nullptr);
  // Unlike voices, devices are shared objects: the control holds them, and every collection it
  // hands out gives the same pointers.
  EXPECT_EQ(devices->Item(1), devices->Item(1));
  EXPECT_EQ(control->HardwareDevices()->Item(3), devices->Item(3));
  EXPECT_EQ(devices->Item(3)->Name(), "DoubleTalk LT");
}

TEST_F(ControlTest, DestroyingTheControlWithALiveVoiceWarnsOnce) {
  auto voice = control->AllVoices()->Item(1);
  // The held voice keeps the count of live voices above zero, and that count is what the
  // destructor checks before it warns.
  control.reset();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "Zandrel has encountered a problem with one of the speech engines. The speech engine "
            "did not shut down properly.");
  // The voice outlives the control and raises nothing into it.
  ASSERT_TRUE(voice->Activate());
  voice->Speak("after");
  Pump();
  EXPECT_TRUE(events.lines.empty());
  voice.reset();
  control = std::make_unique<CVocalonCtrl>();
}

}  // namespace
}  // namespace vocalon::testing

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/refereedvoice.h"

#include "controls/speech/tests/speechfixture.h"
#include "platform/core/errors.h"

namespace vocalon::testing {
namespace {

class RefereeTest : public SpeechFixture {
 protected:
  void SetUp() override {
    SpeechFixture::SetUp();
    script->autoPlay = false;
    ann = MakeVoice("Ann");
    bob = MakeVoice("Bob");
  }
  void TearDown() override {
    reading.reset();
    message.reset();
    info.reset();
    ann.reset();
    bob.reset();
    SpeechFixture::TearDown();
  }
  // Plays the next event of the voice's engine and lets it arrive.
  void Step(const std::shared_ptr<CVoice>& v) {
    Engine(v).Step();
    Pump();
  }
  void PlayOut(const std::shared_ptr<CVoice>& v) {
    while (Engine(v).Busy()) Step(v);
  }
  int ShutUps() {
    int n = 0;
    for (const auto& c : script->Calls()) n += c == "ShutUp";
    return n;
  }

  std::shared_ptr<CVoice> ann, bob;
  std::shared_ptr<CRefereedVoice> reading, message, info;
};

TEST_F(RefereeTest, InteractiveMessageInterruptsReading) {
  reading = ann->Referee(VOCALONPR_Reading);
  message = bob->Referee(VOCALONPR_Interactive);
  reading->Speak("page one");
  reading->Queue("page two");
  EXPECT_TRUE(reading->IsSpeaking());
  Step(ann);  // audio started

  message->Speak("Saved.");
  EXPECT_EQ(CRefereedVoice::QueuedCount(VOCALONPR_Reading), 0);  // the queued page is dropped
  EXPECT_EQ(ShutUps(), 1);
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"page one"}));  // waits for the stop
  Step(ann);  // the reading's audio stops
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"page one", "Saved."}));
  EXPECT_TRUE(message->IsSpeaking());
  EXPECT_FALSE(reading->IsSpeaking());
  PlayOut(bob);
  EXPECT_FALSE(message->IsSpeaking());
}

TEST_F(RefereeTest, LessUrgentTextIsDroppedAndSamePriorityQueues) {
  reading = ann->Referee(VOCALONPR_Reading);
  info = bob->Referee(VOCALONPR_Information);
  reading->Speak("page");
  Step(ann);
  info->Speak("dropped");
  info->Queue("dropped too");
  EXPECT_EQ(CRefereedVoice::QueuedCount(VOCALONPR_Information), 0);

  auto more = ann->Referee(VOCALONPR_Reading);
  more->Queue("next 1");
  more->Queue("next 2");
  EXPECT_FALSE(more->IsSpeaking());  // queued, not started
  more->ShutUp();                    // not the speaker: nothing happens
  EXPECT_EQ(CRefereedVoice::QueuedCount(VOCALONPR_Reading), 2);
  EXPECT_EQ(ShutUps(), 0);
  PlayOut(ann);
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"page", "next 1", "next 2"}));
  EXPECT_EQ(events.Count("stopped Ann"), 3);
}

TEST_F(RefereeTest, ShutUpBeforeAudioStartWaitsForIt) {
  reading = ann->Referee(VOCALONPR_Reading);
  reading->Speak("a \\mrk=1\\ b");
  reading->ShutUp();
  EXPECT_EQ(ShutUps(), 0);  // deferred
  Step(ann);                // audio starts: the shut-up is carried out now
  EXPECT_EQ(ShutUps(), 1);
  PlayOut(ann);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"started Ann", "stopped Ann"}));

  // A text that does not itself shut the speaker up cancels the pending one.
  info = bob->Referee(VOCALONPR_Information);
  reading->Speak("c");
  reading->ShutUp();
  info->Speak("dropped");
  Step(ann);
  EXPECT_EQ(ShutUps(), 1);
  PlayOut(ann);
}

TEST_F(RefereeTest, ExtraSinksFollowTheRefereedVoice) {
  auto client = std::make_shared<RecordingSinks>();
  auto page = std::make_shared<RecordingSinks>();
  ann->SetExtraNotifySinks(client, client);
  reading = ann->Referee(VOCALONPR_Reading);
  reading->SetExtraNotifySinks(page, page);
  reading->Speak("a \\mrk=4\\ b");
  PlayOut(ann);
  EXPECT_EQ(page->log, (std::vector<std::string>{"start", "mark 4", "stop"}));
  EXPECT_TRUE(client->log.empty());

  ann->Speak("direct");  // the sinks were removed at the stop
  PlayOut(ann);
  EXPECT_TRUE(client->log.empty());
  EXPECT_EQ(page->log.size(), 3u);
}

// Each text's events carry the tag it was spoken with, also when its stop
// arrives only after the next text was handed on, and through the queues.
TEST_F(RefereeTest, EveryEventCarriesTheTagOfItsOwnText) {
  struct TagLog : VocalonEvents {
    CVocalonCtrl* control = nullptr;
    std::vector<std::string> lines;
    void Add(const std::string& what) {
      lines.push_back(what + " " + std::to_string(control->EventTag()));
    }
    void SpeechStarted(const std::shared_ptr<CVoice>&) override { Add("started"); }
    void SpeechStopped(const std::shared_ptr<CVoice>&) override { Add("stopped"); }
    void BookMark(const std::shared_ptr<CVoice>&, int32_t m) override {
      Add("mark" + std::to_string(m));
    }
  } log;
  log.control = control.get();
  control->SetEventSink(&log);
  reading = ann->Referee(VOCALONPR_Reading);
  message = ann->Referee(VOCALONPR_Interactive);
  reading->Speak("one \\mrk=1\\ two", 2);
  Step(ann);                    // started
  Step(ann);                    // its mark
  message->Speak("Saved.", 5);  // stops the page; speaks at the page's stop
  reading->Queue("after the message", 6);
  PlayOut(ann);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"started 2", "mark1 2", "stopped 2", "started 5",
                                                 "stopped 5", "started 6", "stopped 6"}));
  EXPECT_EQ(control->EventTag(), 0);  // outside an event

  // The voice itself, with no referee: two texts in a row, the first one's
  // end late; a text the engine refused leaves no tag behind.
  log.lines.clear();
  ann->Speak("first", 3);
  ann->Speak("second \\mrk=4\\ x", 4);
  script->failSpeak = true;
  EXPECT_THROW(ann->Speak("refused", 9), zt::Error);
  script->failSpeak = false;
  PlayOut(ann);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"started 3", "stopped 3", "started 4", "mark4 4",
                                                 "stopped 4"}));
  control->SetEventSink(&events);
}

TEST_F(RefereeTest, ShutUpAllEmptiesEveryQueue) {
  reading = ann->Referee(VOCALONPR_Reading);
  reading->Speak("one");
  reading->Queue("two");
  Step(ann);
  reading->ShutUpAll();
  PlayOut(ann);
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"one"}));
  EXPECT_FALSE(reading->IsSpeaking());
}

TEST_F(RefereeTest, AFailingSpeakIsReportedAndFreesTheReferee) {
  reading = ann->Referee(VOCALONPR_Reading);
  script->failSpeak = true;
  EXPECT_THROW(reading->Speak("x"), zt::Error);
  EXPECT_FALSE(reading->IsSpeaking());
  script->failSpeak = false;
  reading->Speak("y");
  EXPECT_TRUE(reading->IsSpeaking());
  PlayOut(ann);
}

TEST_F(RefereeTest, DestroyingTheSpeakerStopsItAndLetsTheNextSpeak) {
  script->autoPlay = true;
  reading = ann->Referee(VOCALONPR_Reading);
  auto next = bob->Referee(VOCALONPR_Reading);
  reading->Speak("long page");
  reading->Queue("its next page");  // dropped with its speaker
  next->Queue("other reader");
  reading.reset();  // before its audio started: shut up when it starts
  EXPECT_EQ(ShutUps(), 0);
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped Bob") == 1; }));
  EXPECT_GE(ShutUps(), 1);
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{"long page", "other reader"}));

  // An engine that never reports its stop does not hang the program.
  script->autoPlay = false;
  script->answerShutUp = false;
  reading = ann->Referee(VOCALONPR_Reading);
  reading->Speak("stuck");
  next->Queue("after the stuck one");
  Step(ann);
  reading.reset();  // returns at once
  Pump();
  EXPECT_FALSE(next->IsSpeaking());  // the stuck voice may still be heard
  loop.AdvanceTime(2999);
  EXPECT_FALSE(next->IsSpeaking());
  loop.AdvanceTime(1);
  EXPECT_TRUE(next->IsSpeaking());
  PlayOut(bob);
  EXPECT_EQ(script->Spoken().back(), "after the stuck one");
  next.reset();
}

}  // namespace
}  // namespace vocalon::testing

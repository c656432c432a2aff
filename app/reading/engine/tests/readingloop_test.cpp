// Zandrel Tessaly - GPL-3.0-or-later
// The loop driven by the speech control itself, on the scripted engine:
// its marks and stopped events come back through the control's events.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/readingfakes.h"
#include "app/reading/engine/vocalonreading.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"
#include "platform/testing/uiloop.h"

namespace Reading::testing {
namespace {

class ReadingLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::Settings = app::UserSettings{};
    ui = std::make_unique<zt::testing::ScopedUiLoop>(&loop);
    // The callback captures the fixture and its script, so the registration must not outlive the
    // test. TearDown removes it.
    vocalon::RegisterEngine(vocalon::EngineKind::kScripted, {},
                            [this](std::vector<vocalon::CVocalonInfo>& list) {
                              list.push_back(vocalon::ScriptedVoiceInfo("Ann", script));
                            });
    control = std::make_unique<vocalon::CVocalonCtrl>();
    speech = std::make_unique<VocalonReadingSpeech>(*control);
    // Events go from the control to the speech object, and from there to the engine once it is
    // attached.
    control->SetEventSink(speech.get());
    engine = std::make_unique<ReadingEngine>(
        ReadingPorts{nullptr, &docs, speech.get(), &none, &frame, &noBubbles});
    // The engine is built with a pointer to the speech object, so the link back can only be made
    // once both exist.
    speech->Attach(engine.get());
  }
  void TearDown() override {
    // The engine is detached before it is destroyed, so that an event raised during the rest of
    // the teardown has no dead engine to call. It also goes before the speech object it points to,
    // and that one before the control it refers to.
    speech->Attach(nullptr);
    engine.reset();
    speech.reset();
    control.reset();
    // Work still queued on the loop runs here, while the loop and the scripted engine's
    // registration are still in place.
    loop.RunPending();
    vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
    ui.reset();
    // This flag is global, and a test that fails midway could leave it set for the next one.
    app::ReadingAloud = false;
  }
  bool RunUntil(const std::function<bool()>& done) {
    return zt::testing::RunLoopUntil(loop, done, 10000);
  }
  const ReadingState& S() const { return engine->State(); }

  // The clock is declared before the loop that takes its address, since members are constructed in
  // the order of declaration.
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  std::unique_ptr<zt::testing::ScopedUiLoop> ui;
  // Shared with the voice made from it, so the tests can read what was spoken after reading has
  // ended.
  std::shared_ptr<vocalon::ScriptedEngineScript> script =
      std::make_shared<vocalon::ScriptedEngineScript>();
  std::unique_ptr<vocalon::CVocalonCtrl> control;
  std::unique_ptr<VocalonReadingSpeech> speech;
  FakeDocuments docs;
  FakeFrame frame;
  NullReadingAnnotations none;
  NullReadingBubbleNotes noBubbles;
  std::unique_ptr<ReadingEngine> engine;
};

TEST_F(ReadingLoopTest, TheControlsMarksMoveTheHighlightWordByWordToTheEnd) {
  ASSERT_TRUE(speech->HasVoice());
  docs.text = "Read this. Then that.\r\nAnd more.";
  engine->PauseOrResumeReadingCommand();
  ASSERT_TRUE(RunUntil([&] { return !S().ReadingSession; }));
  // Starts count from 0 and a word keeps its punctuation. The line break takes two characters, 21
  // and 22, which is why "And" begins at 23.
  EXPECT_EQ(docs.Entries("word"),
            (std::vector<std::string>{"word 0 4", "word 5 5", "word 11 4", "word 16 5",
                                      "word 23 3", "word 27 5"}));
  EXPECT_EQ(docs.magnifier.seen, (std::vector<std::string>{"raise", "text Read", "text this.", "text Then",
                                                           "text that.", "text And", "text more."}))
      << "the magnifier follows each word";
  auto spoken = script->Spoken();
  ASSERT_EQ(spoken.size(), 1u);  // one paragraph
  EXPECT_EQ(engine->OutstandingRequests(), 0);
  EXPECT_FALSE(app::ReadingAloud);
}

TEST_F(ReadingLoopTest, TheProgramThatLentTheTextFollowsEachWordAndLetsItGo) {
  ASSERT_TRUE(speech->HasVoice());
  docs.text = "Read this. Then that.";
  engine->PauseOrResumeReadingCommand();
  // The session ends only after the last word and unit are released, so the complete list of lent
  // entries can be compared.
  ASSERT_TRUE(RunUntil([&] { return !S().ReadingSession; }));
  // Reading offsets (from 1): the sentence in the unit colour, each word
  // in the word colour inside it, each let go before the next is shown.
  EXPECT_EQ(docs.Entries("lent"),
            (std::vector<std::string>{"lent unit 1 10 14", "lent word 1 4 10", "lent off word 1 4",
                                      "lent word 6 5 10", "lent off word 6 5", "lent off unit 1 10",
                                      "lent unit 12 10 14", "lent word 12 4 10", "lent off word 12 4",
                                      "lent word 17 5 10", "lent off word 17 5", "lent off unit 12 10"}));
}

TEST_F(ReadingLoopTest, StopAndContinueOnAPageImage) {
  docs.picture = true;
  docs.pageBased = true;
  // Words are numbered through the page: "four" is word 4 although it stands alone on the second
  // line. Numbering starts again on page 2.
  docs.pages = {MakePage({{"one", "two", "three"}, {"four"}}), MakePage({{"five", "six"}})};
  frame.mode = "Word by word";
  engine->PauseOrResumeReadingCommand();
  // Held after each word until Read.
  ASSERT_TRUE(RunUntil([&] { return S().PendingContinuePos > 0; }));
  // MakePage puts "one" at 0 to 90 across and 0 to 40 down. The box is 8 px wider on each side and
  // no taller, and the same margin turns the second word's 100 to 190 into 92 to 198.
  EXPECT_EQ(docs.Entries("box2").back(), "box2 -8,0-98,40");
  EXPECT_EQ(docs.magnifier.seen.back(), "image 1") << "the spoken word's number";
  engine->PauseOrResumeReadingCommand();
  // "two" starts at character 5, after the three letters of "one" and a space. Checking UnitStart
  // as well tells this hold from the one after the first word.
  ASSERT_TRUE(RunUntil([&] { return S().PendingContinuePos > 0 && S().UnitStart == 5; }));
  EXPECT_EQ(docs.Entries("box2").back(), "box2 92,0-198,40");

  // Read while reading runs stops it: the caret stays on the last word spoken.
  frame.mode = "Continuous";
  engine->PauseOrResumeReadingCommand();  // continue "three four"
  ASSERT_TRUE(engine->IsReading());
  engine->PauseOrResumeReadingCommand();  // stop
  EXPECT_FALSE(S().ReadingSession);
  // The session ends as soon as Read is pressed, but the control reports its stop later through
  // the loop. Reading on waits until that late stop has been counted off, so that it is not mixed
  // up with the new speech.
  RunUntil([&] { return engine->StaleStops() == 0; });
  EXPECT_EQ(engine->StaleStops(), 0);
  // Reading on from there runs to the end of the page, then page 2.
  engine->PauseOrResumeReadingCommand();
  ASSERT_TRUE(RunUntil([&] { return !S().ReadingSession; }));
  EXPECT_EQ(docs.page, 2);
  auto spoken = script->Spoken();
  // In Continuous mode the words of page 2 go out together as one text, with a mark ahead of the
  // second word and none before the first.
  EXPECT_EQ(spoken.back(), "five \\mrk=5\\ six");
}

}  // namespace
}  // namespace Reading::testing

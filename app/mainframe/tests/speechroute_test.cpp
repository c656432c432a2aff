// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/speechroute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/framestate.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/tests/dispatchfakes.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/testing/uiloop.h"

namespace mainframe {
namespace {

// Checks which part of the program receives a speech bookmark or the end of speech, depending on
// the flags raised in app. Each name listed here becomes a worker that writes itself into got,
// bookmarks with their number, so a test can compare the whole list of deliveries and notice a
// missing or an extra one. Most tests raise flags and call RouteBookMark and RouteSpeechStopped
// directly; the last sends events from a speech control through ConnectSpeechEvents. Flags and
// workers are global, so they are reset both before and after each test.
const char* kReceivers[] = {
    "Reading.BookmarkEvent",         "Reading.SpeechStoppedEvent",
    "frmSpelling.SpellingBookmark",  "frmSyllables.SyllabBookmark",
    "frmSyllables.Unload",           "frmVocabularySearch.vocabularyBookmark",
    "frmVocabularySearch.vocabularySpeechStopped", "frmBubbleHelp.bubbleHelpBookmark",
    "frmBubbleHelp.bubbleHelpSpeechStopped",       "frmPronounce.pronunciationSpeechStopped",
};

class SpeechRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the loop, since a reset after it would take away the recorders.
    ResetWorkers();
    app::ResetSpeechRouteFlags();
    BrowserAddOnMode = false;
    for (const char* name : kReceivers) {
      const std::string n = name;
      SetWorker(n, [this, n](WorkerCall& call) {
        // The stop route sees the reading flag already set.
        got.push_back(n + (n.find("Bookmark") != std::string::npos ? " " + std::to_string(call.number) : "") +
                      (n == "Reading.SpeechStoppedEvent" && app::ReadingSpeechStopped ? " (stopped)" : ""));
        return 0;
      });
    }
    // Only window 3 has a socket; any other number, including 0 for no document, gets 0.
    SetWorker("frmChildDoc.nMozillaSocket", [this](WorkerCall& call) { return call.number == 3 ? socket : 0; });
  }
  void TearDown() override {
    ResetWorkers();
    app::ResetSpeechRouteFlags();
    BrowserAddOnMode = false;
  }
  std::vector<std::string> got;
  int32_t socket = 0;
  testing::FakeSeam seam;
  // Declared after seam, so it is destroyed before the fake it points to.
  ScopedDispatchSeam scope{&seam};
};

// The tests run in a fixed order; the first flag that holds takes the event.
TEST_F(SpeechRouteTest, EachEventGoesToTheFirstSpeakerThatHoldsIt) {
  // The rows with two flags show the precedence, which is not the same for both events: with the
  // tool name and the bubble note both raised, the mark goes to the bubble note while the end is
  // swallowed for the tool name.
  struct Case {
    std::vector<bool*> flags;
    const char* bookmark;  // where a mark goes
    const char* stopped;   // where the end goes ("" swallowed)
  } cases[] = {
      {{}, "Reading.BookmarkEvent 7", "Reading.SpeechStoppedEvent (stopped)"},
      {{&app::ToolNameSpeechPending}, "Reading.BookmarkEvent 7", ""},
      {{&app::WordPredictionSpeechPending}, "Reading.BookmarkEvent 7", ""},
      {{&app::PronunciationTestActive}, "Reading.BookmarkEvent 7", "frmPronounce.pronunciationSpeechStopped"},
      {{&app::SpellingSpeechActive}, "frmSpelling.SpellingBookmark 7", ""},
      {{&app::SyllablesSpeechActive}, "frmSyllables.SyllabBookmark 7", ""},
      {{&app::VocabularySearchSpeechActive}, "frmVocabularySearch.vocabularyBookmark 7",
       "frmVocabularySearch.vocabularySpeechStopped"},
      {{&app::BubbleNoteSpeechActive}, "frmBubbleHelp.bubbleHelpBookmark 7",
       "frmBubbleHelp.bubbleHelpSpeechStopped"},
      {{&app::SpellingSpeechActive, &app::SyllablesSpeechActive}, "frmSpelling.SpellingBookmark 7", ""},
      {{&app::ToolNameSpeechPending, &app::BubbleNoteSpeechActive}, "frmBubbleHelp.bubbleHelpBookmark 7", ""},
      {{&app::VocabularySearchSpeechActive, &app::PronunciationTestActive},
       "frmVocabularySearch.vocabularyBookmark 7", "frmVocabularySearch.vocabularySpeechStopped"},
  };
  int row = 0;
  for (const Case& c : cases) {
    app::ResetSpeechRouteFlags();
    for (bool* f : c.flags) *f = true;
    got.clear();
    // The mark is sent before the end, because an end can lower a one-shot flag and so change the
    // state the row set up.
    RouteBookMark(7);
    RouteSpeechStopped();
    std::vector<std::string> want{c.bookmark};
    if (*c.stopped) want.emplace_back(c.stopped);
    EXPECT_EQ(got, want) << "row " << row;
    ++row;
  }
}

TEST_F(SpeechRouteTest, OneShotFlagsSwallowOneEndAndThenReadingGetsTheNext) {
  app::SpeakingButtonName = true;  // the speech services' name for the same flag
  EXPECT_TRUE(app::ToolNameSpeechPending);
  RouteSpeechStopped();
  EXPECT_FALSE(app::ToolNameSpeechPending);
  EXPECT_TRUE(got.empty());
  // A swallowed end must not look like finished speech to code that watches this flag.
  EXPECT_FALSE(app::SpeechStopped);
  RouteSpeechStopped();
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.SpeechStoppedEvent (stopped)"}));
  EXPECT_TRUE(app::ReadingSpeechStopped);

  got.clear();
  app::WordPredictionSpeechPending = true;
  RouteSpeechStopped();
  EXPECT_FALSE(app::WordPredictionSpeechPending);
  RouteSpeechStopped();
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.SpeechStoppedEvent (stopped)"}));
}

// The number is passed on without any range check, so zero, negative and the largest 32-bit values
// arrive as they were sent.
TEST_F(SpeechRouteTest, MarksReachReadingUnchanged) {
  for (int32_t mark : {0, 1, 4711, -1, INT32_MAX}) RouteBookMark(mark);
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.BookmarkEvent 0", "Reading.BookmarkEvent 1",
                                           "Reading.BookmarkEvent 4711", "Reading.BookmarkEvent -1",
                                           "Reading.BookmarkEvent 2147483647"}));
}

// The window closes only when all three conditions hold: add-on mode, an active document and a
// socket for it. Each further row takes one of them away and expects no call at all.
TEST_F(SpeechRouteTest, SyllablesOfABrowserPageCloseWithTheirSpeech) {
  struct Case {
    bool addOn;
    int16_t doc;
    int32_t socket;
    bool closes;
  } cases[] = {{true, 3, 9, true}, {false, 3, 9, false}, {true, 0, 9, false}, {true, 3, 0, false}};
  for (const Case& c : cases) {
    // Raised again for every row, so that no row depends on what the previous end did to the flag.
    app::SyllablesSpeechActive = true;
    BrowserAddOnMode = c.addOn;
    seam.activeDoc = c.doc;
    socket = c.socket;
    got.clear();
    RouteSpeechStopped();
    EXPECT_EQ(got.size(), c.closes ? 1u : 0u) << c.addOn << c.doc << c.socket;
  }
}

// The flag object lowers its flag in its destructor, so a normal scope exit and the unwinding
// after a throw have the same effect. A flag left up would keep sending later events to a dialog
// that is gone.
TEST_F(SpeechRouteTest, ADialogsFlagGoesDownHoweverTheDialogEnds) {
  // Closed normally, and left by a failure: either way reading hears again.
  {
    DialogSpeechFlag flag(app::SpellingSpeechActive);
    flag.Set();
    RouteSpeechStopped();
    EXPECT_TRUE(got.empty());
  }
  EXPECT_FALSE(app::SpellingSpeechActive);
  try {
    DialogSpeechFlag flag(app::BubbleNoteSpeechActive);
    flag.Set();
    throw std::runtime_error("the dialog failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(app::BubbleNoteSpeechActive);
  RouteBookMark(2);
  RouteSpeechStopped();
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.BookmarkEvent 2", "Reading.SpeechStoppedEvent (stopped)"}));
}

TEST_F(SpeechRouteTest, TheControlsEventsComeThroughTheConnection) {
  struct Others : vocalon::VocalonEvents {
    void WordPosition(const std::shared_ptr<vocalon::CVoice>&, int32_t position) override {
      positions.push_back(position);
    }
    std::vector<int32_t> positions;
  } others;
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  // The loop and its clock are declared before the control, so they outlive it when the test ends.
  zt::testing::ScopedUiLoop ui(&loop);
  vocalon::CVocalonCtrl control;
  auto script = std::make_shared<vocalon::ScriptedEngineScript>();
  auto voice = vocalon::CreateVoice(&control, vocalon::ScriptedVoiceInfo("Ann", script, false));
  ASSERT_TRUE(voice);
  {
    // The binding lasts as long as this object. Marks and ends go to the route, while word
    // positions go to the other listener and leave got untouched.
    auto connection = ConnectSpeechEvents(control, &others);
    control.FireBookMark(*voice, 12);
    control.FireWordPosition(*voice, 3);
    control.FireSpeechStopped(*voice);
  }
  control.FireBookMark(*voice, 13);  // unbound: dropped
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.BookmarkEvent 12", "Reading.SpeechStoppedEvent (stopped)"}));
  EXPECT_EQ(others.positions, (std::vector<int32_t>{3}));
  // The scripted engine is taken out of the registry so that it does not stay behind for later
  // tests.
  vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
}

}  // namespace
}  // namespace mainframe

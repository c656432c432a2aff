// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/speechroute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/frameface/framestate.h"
#include "app/frame/tests/dispatchfakes.h"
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

// Where the events went, in the design's names: reading, and the dialogs
// that speak.
class Recorder {
 public:
  explicit Recorder(std::vector<std::string>& got) : got_(got) {}
  void Add(const std::string& line) { got_.push_back(line); }

 private:
  std::vector<std::string>& got_;
};

struct RecordingReading : testing::FakeReading {
  using FakeReading::FakeReading;
};

class RecordingDialog : public SpeakingDialog {
 public:
  RecordingDialog(std::vector<std::string>& got, std::string bookmark, std::string stopped)
      : got_(got), bookmark_(std::move(bookmark)), stopped_(std::move(stopped)) {}
  void Bookmark(int32_t mark) override { got_.push_back(bookmark_ + " " + std::to_string(mark)); }
  void SpeechStopped() override { got_.push_back(stopped_); }

 private:
  std::vector<std::string>& got_;
  std::string bookmark_, stopped_;
};

class SpeechRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ResetSpeechRouteFlags();
    BrowserAddOnMode = false;
  }
  void TearDown() override {
    app::ResetSpeechRouteFlags();
    BrowserAddOnMode = false;
  }
  void RouteBookMark(int32_t mark) { mainframe::RouteBookMark(to, mark); }
  void RouteSpeechStopped() {
    const std::size_t before = got.size();
    mainframe::RouteSpeechStopped(to);
    // The stop route sees the reading flag already set.
    for (std::size_t i = before; i < got.size(); ++i)
      if (got[i] == "Reading.SpeechStoppedEvent" && app::ReadingSpeechStopped) got[i] += " (stopped)";
  }
  std::vector<std::string> got;
  testing::FakeReading reading{got};
  testing::FakeDocuments docs{got};
  RecordingDialog spelling{got, "frmSpelling.SpellingBookmark", "frmSpelling.SpeechStopped"};
  RecordingDialog syllables{got, "frmSyllables.SyllabBookmark", "frmSyllables.Unload"};
  RecordingDialog vocabulary{got, "frmVocabularySearch.vocabularyBookmark",
                             "frmVocabularySearch.vocabularySpeechStopped"};
  RecordingDialog bubble{got, "frmBubbleHelp.bubbleHelpBookmark", "frmBubbleHelp.bubbleHelpSpeechStopped"};
  RecordingDialog pronounce{got, "frmPronounce.Bookmark", "frmPronounce.pronunciationSpeechStopped"};
  SpeechReceivers to{reading, docs, &spelling, &syllables, &vocabulary, &bubble, &pronounce};
};

// The tests run in a fixed order; the first flag that holds takes the event.
TEST_F(SpeechRouteTest, EachEventGoesToTheFirstSpeakerThatHoldsIt) {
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
    RouteBookMark(7);
    RouteSpeechStopped();
    std::vector<std::string> want{c.bookmark};
    if (*c.stopped) want.emplace_back(c.stopped);
    EXPECT_EQ(got, want) << "row " << row;
    ++row;
  }
}

TEST_F(SpeechRouteTest, OneShotFlagsSwallowOneEndAndThenReadingGetsTheNext) {
  vocalonModule::SpeakingButtonName = true;  // the speech services' name for the same flag
  EXPECT_TRUE(app::ToolNameSpeechPending);
  RouteSpeechStopped();
  EXPECT_FALSE(app::ToolNameSpeechPending);
  EXPECT_TRUE(got.empty());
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

TEST_F(SpeechRouteTest, MarksReachReadingUnchanged) {
  for (int32_t mark : {0, 1, 4711, -1, INT32_MAX}) RouteBookMark(mark);
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.BookmarkEvent 0", "Reading.BookmarkEvent 1",
                                           "Reading.BookmarkEvent 4711", "Reading.BookmarkEvent -1",
                                           "Reading.BookmarkEvent 2147483647"}));
}

TEST_F(SpeechRouteTest, SyllablesOfABrowserPageCloseWithTheirSpeech) {
  struct Case {
    bool addOn;
    int16_t doc;
    int32_t socket;
    bool closes;
  } cases[] = {{true, 3, 9, true}, {false, 3, 9, false}, {true, 0, 9, false}, {true, 3, 0, false}};
  for (const Case& c : cases) {
    app::SyllablesSpeechActive = true;
    BrowserAddOnMode = c.addOn;
    docs.activeDoc = c.doc;
    docs.socket = static_cast<int16_t>(c.doc == 3 ? c.socket : 0);
    got.clear();
    RouteSpeechStopped();
    EXPECT_EQ(got.size(), c.closes ? 1u : 0u) << c.addOn << c.doc << c.socket;
  }
}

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
  zt::testing::ScopedUiLoop ui(&loop);
  vocalon::CVocalonCtrl control;
  auto script = std::make_shared<vocalon::ScriptedEngineScript>();
  auto voice = vocalon::CreateVoice(&control, vocalon::ScriptedVoiceInfo("Ann", script, false));
  ASSERT_TRUE(voice);
  {
    auto connection = ConnectSpeechEvents(control, to, &others);
    control.FireBookMark(*voice, 12);
    control.FireWordPosition(*voice, 3);
    control.FireSpeechStopped(*voice);
  }
  control.FireBookMark(*voice, 13);  // unbound: dropped
  EXPECT_EQ(got, (std::vector<std::string>{"Reading.BookmarkEvent 12", "Reading.SpeechStoppedEvent"}));
  EXPECT_TRUE(app::ReadingSpeechStopped);
  EXPECT_EQ(others.positions, (std::vector<int32_t>{3}));
  vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
}

}  // namespace
}  // namespace mainframe

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/speechroute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/tests/dispatchfakes.h"
#include "app/frameface/framestate.h"
#include "app/frameface/speaker.h"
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

using app::Speaker;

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

class RecordingDialog : public app::SpeechListener {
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
  void SetUp() override { BrowserAddOnMode = false; }
  void TearDown() override { BrowserAddOnMode = false; }
  void RouteBookMark(Speaker from, int32_t mark) { mainframe::RouteBookMark(to, from, mark); }
  void RouteSpeechStopped(Speaker from) { mainframe::RouteSpeechStopped(to, from); }
  std::vector<std::string> got;
  testing::FakeReading reading{got};
  testing::FakeDocuments docs{got};
  RecordingDialog spelling{got, "frmSpelling.SpellingBookmark", "frmSpelling.SpeechStopped"};
  RecordingDialog syllables{got, "frmSyllables.SyllabBookmark", "frmSyllables.Unload"};
  RecordingDialog vocabulary{got, "frmVocabularySearch.vocabularyBookmark",
                             "frmVocabularySearch.vocabularySpeechStopped"};
  RecordingDialog bubble{got, "frmBubbleHelp.bubbleHelpBookmark", "frmBubbleHelp.bubbleHelpSpeechStopped"};
  RecordingDialog pronounce{got, "frmPronounce.Bookmark", "frmPronounce.pronunciationSpeechStopped"};
  SpeechRoutePorts to{reading, docs, &spelling, &syllables, &vocabulary, &bubble, &pronounce};
};

using Lines = std::vector<std::string>;

// Each event goes to the speaker of its text, whoever else speaks.
TEST_F(SpeechRouteTest, EachEventGoesToTheSpeakerOfItsText) {
  struct Case {
    Speaker from;
    const char* bookmark;  // where a mark goes ("" nowhere)
    const char* stopped;   // where the end goes ("" swallowed)
  } cases[] = {
      {Speaker::Reading, "Reading.BookmarkEvent 7", "Reading.SpeechStoppedEvent"},
      {Speaker::ToolName, "", ""},
      {Speaker::WordPrediction, "", ""},
      {Speaker::PronunciationTest, "frmPronounce.Bookmark 7",
       "frmPronounce.pronunciationSpeechStopped"},
      {Speaker::Spelling, "frmSpelling.SpellingBookmark 7", ""},
      {Speaker::Syllables, "frmSyllables.SyllabBookmark 7", ""},
      {Speaker::VocabularySearch, "frmVocabularySearch.vocabularyBookmark 7",
       "frmVocabularySearch.vocabularySpeechStopped"},
      {Speaker::BubbleNote, "frmBubbleHelp.bubbleHelpBookmark 7",
       "frmBubbleHelp.bubbleHelpSpeechStopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    got.clear();
    RouteBookMark(c.from, 7);
    RouteSpeechStopped(c.from);
    Lines want;
    if (*c.bookmark) want.emplace_back(c.bookmark);
    if (*c.stopped) want.emplace_back(c.stopped);
    EXPECT_EQ(got, want);
  }
}

// Two speakers' texts under way at once: the events of each go to its own,
// in the order they come, where one flag per speaker gave the first
// speaker that held a flag everything.
TEST_F(SpeechRouteTest, TwoSpeakersAtOnceEachHearOnlyTheirOwn) {
  struct Case {
    Speaker first, second;
    Lines want;
  } cases[] = {
      {Speaker::Spelling,
       Speaker::Syllables,
       {"frmSpelling.SpellingBookmark 1", "frmSyllables.SyllabBookmark 2"}},
      {Speaker::ToolName,
       Speaker::BubbleNote,
       {"frmBubbleHelp.bubbleHelpBookmark 2", "frmBubbleHelp.bubbleHelpSpeechStopped"}},
      {Speaker::VocabularySearch,
       Speaker::PronunciationTest,
       {"frmVocabularySearch.vocabularyBookmark 1", "frmPronounce.Bookmark 2",
        "frmVocabularySearch.vocabularySpeechStopped", "frmPronounce.pronunciationSpeechStopped"}},
      {Speaker::BubbleNote,
       Speaker::Reading,
       {"frmBubbleHelp.bubbleHelpBookmark 1", "Reading.BookmarkEvent 2",
        "frmBubbleHelp.bubbleHelpSpeechStopped", "Reading.SpeechStoppedEvent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    got.clear();
    RouteBookMark(c.first, 1);
    RouteBookMark(c.second, 2);
    RouteSpeechStopped(c.first);
    RouteSpeechStopped(c.second);
    EXPECT_EQ(got, c.want);
  }
}

// A tool name or a predicted word swallows its own end, and only its own:
// reading's stop that comes after the name was handed on is still
// reading's, and reading's next is too.
TEST_F(SpeechRouteTest, ANamesEndIsSwallowedAndReadingsEndsStayReadings) {
  for (Speaker name : {Speaker::ToolName, Speaker::WordPrediction}) {
    got.clear();
    RouteSpeechStopped(Speaker::Reading);  // the reading the name interrupted
    RouteSpeechStopped(name);
    RouteSpeechStopped(Speaker::Reading);
    EXPECT_EQ(got, (Lines{"Reading.SpeechStoppedEvent", "Reading.SpeechStoppedEvent"}));
  }
}

TEST_F(SpeechRouteTest, MarksReachReadingUnchanged) {
  for (int32_t mark : {0, 1, 4711, -1, INT32_MAX}) RouteBookMark(Speaker::Reading, mark);
  EXPECT_EQ(got, (Lines{"Reading.BookmarkEvent 0", "Reading.BookmarkEvent 1",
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
    BrowserAddOnMode = c.addOn;
    docs.activeDoc = c.doc;
    docs.socket = static_cast<int16_t>(c.doc == 3 ? c.socket : 0);
    got.clear();
    RouteSpeechStopped(Speaker::Syllables);
    EXPECT_EQ(got.size(), c.closes ? 1u : 0u) << c.addOn << c.doc << c.socket;
  }
}

// A dialog the program does not have gets nothing, and reading goes on
// hearing its own events all the while: it never waits behind a dialog.
TEST_F(SpeechRouteTest, ADialogThatIsNotThereGetsNothingAndReadingHearsOn) {
  SpeechRoutePorts bare{reading, docs};
  for (Speaker from : {Speaker::Spelling, Speaker::Syllables, Speaker::VocabularySearch,
                       Speaker::BubbleNote, Speaker::PronunciationTest}) {
    BrowserAddOnMode = true;
    docs.activeDoc = 3;
    docs.socket = 9;
    mainframe::RouteBookMark(bare, from, 1);
    mainframe::RouteSpeechStopped(bare, from);
  }
  EXPECT_TRUE(got.empty());
  mainframe::RouteBookMark(bare, Speaker::Reading, 2);
  mainframe::RouteSpeechStopped(bare, Speaker::Reading);
  EXPECT_EQ(got, (Lines{"Reading.BookmarkEvent 2", "Reading.SpeechStoppedEvent"}));
}

// The control's own events, tagged by the texts it spoke: a dialog's text
// stopped after reading has started speaking again ends at the dialog,
// and reading's marks and end come to reading.
TEST_F(SpeechRouteTest, TheControlsEventsComeThroughTheConnectionWithTheirSpeakers) {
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
  script->autoPlay = false;
  auto voice = vocalon::CreateVoice(&control, vocalon::ScriptedVoiceInfo("Ann", script, false));
  ASSERT_TRUE(voice);
  ASSERT_TRUE(voice->Activate());
  auto* engine = static_cast<vocalon::CScriptedEngine*>(voice->Engine());
  auto playOut = [&] {
    while (engine->Busy()) {
      engine->Step();
      for (int i = 0; i < 5; ++i) loop.RunPending();
    }
  };
  {
    auto connection = ConnectSpeechEvents(control, to, &others);
    voice->Speak("Spell \\mrk=3\\ it", static_cast<int32_t>(Speaker::VocabularySearch));
    voice->Speak("A page \\mrk=4\\ read", static_cast<int32_t>(Speaker::Reading));
    voice->Speak("Open", static_cast<int32_t>(Speaker::ToolName));
    playOut();
    control.FireWordPosition(*voice, 3);
    control.FireBookMark(*voice, 12, 4711);  // a tag nobody gave: reading's
  }
  control.FireBookMark(*voice, 13);  // unbound: dropped
  EXPECT_EQ(got, (Lines{"frmVocabularySearch.vocabularyBookmark 3",
                        "frmVocabularySearch.vocabularySpeechStopped", "Reading.BookmarkEvent 4",
                        "Reading.SpeechStoppedEvent", "Reading.BookmarkEvent 12"}));
  EXPECT_EQ(others.positions, (std::vector<int32_t>{3}));
  voice.reset();
  vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
}

}  // namespace
}  // namespace mainframe

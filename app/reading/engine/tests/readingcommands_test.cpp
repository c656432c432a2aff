// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/readingcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/tests/nullcore.h"
#include "app/core/usersettings.h"
#include "app/frameface/tests/commandtest.h"
#include "app/modes/readmenus.h"
#include "app/reading/engine/tests/nullreadingcommands.h"

namespace Reading {
namespace {

using Cmd = app::CommandId;

// Only these three calls leave a trace. Whatever else the null base class answers stays out of the
// log, so an entry from here means the command itself asked for reading.
class RecordingReading final : public testing::NullFrameReading {
 public:
  // The log is kept by reference and must outlive this object. The fixture passes the log it
  // inherits from its base class, which is constructed before the fixture's own members and
  // destroyed after them.
  explicit RecordingReading(std::vector<std::string>& log) : log_(log) {}
  void PauseOrResumeReadingCommand() override { log_.push_back("Reading.PauseOrResumeReadingCommand"); }
  void ReadPreviousUnit() override { log_.push_back("Reading.ReadPreviousUnit"); }
  void ReadNextUnit() override { log_.push_back("Reading.ReadNextUnit"); }

 private:
  std::vector<std::string>& log_;
};

class RecordingVoices final : public testing::NullFrameVoices {
 public:
  explicit RecordingVoices(std::vector<std::string>& log) : log_(log) {}
  void ChangeToolbarSpeed(const std::string& direction) override {
    log_.push_back("vocalonModule.ChangeToolbarSpeed " + direction);
  }
  // The two limits are answered without a log entry, so a command may ask for them without
  // upsetting the expected lists.
  int32_t ActiveVoiceMinSpeed() override { return minSpeed; }
  int32_t ActiveVoiceMaxSpeed() override { return maxSpeed; }
  bool CheckPhraseUnitForLanguage() override {
    log_.push_back("vocalonModule.CheckPhraseUnitForLanguage");
    return true;
  }
  void ToggleSilentReading() override { log_.push_back("varModule.ToggleSilentReading"); }
  // The range is wide enough that a speed of 170 is inside it. The speed test replaces both ends
  // for each row.
  int32_t minSpeed = 1, maxSpeed = 1000;

 private:
  std::vector<std::string>& log_;
};

// One object plays two roles, the command ports and the read menus, so calls to either land in the
// same log in the order they were made.
class RecordingPorts final : public testing::NullReadingCommandPorts, public app::ReadMenus {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  void SetReadByMenu(int16_t unit) override { log_.push_back("SetReadByMenu " + std::to_string(unit)); }
  void SetReadModeMenu(std::string_view caption) override {
    log_.push_back("SetReadModeMenu " + std::string(caption));
  }
  void SetReadLanguage(int32_t language) override {
    log_.push_back("SetReadLanguage " + std::to_string(language));
    // The setting is written as well as logged because the spoken reply names the language that is
    // set. With this line gone, language 12 would not be in the settings when the name is looked
    // up.
    app::Settings.ReadingLanguage_v8 = language;
  }
  bool StepReadingSpeedOnBars(bool up) override {
    // False means no bars took the step. Nothing is logged then, and the command is expected to
    // fall back to ChangeToolbarSpeed.
    if (!bars) return false;
    log_.push_back(std::string("bars ") + (up ? "up" : "down"));
    return true;
  }
  bool bars = false;

 private:
  std::vector<std::string>& log_;
};

class ReadingCommandsTest : public app::testing::CommandTest {
 protected:
  ReadingCommandsTest() {
    // Settings are global to the process, so they are reset before the commands are added and
    // again in the destructor. Otherwise language 12 from one test would still be set in the next.
    app::Settings = {};
    // The same ports object is passed twice, once for each interface it implements.
    AddReadingCommands(commands, reading, voices, languages, ports, ports, prefs);
  }
  ~ReadingCommandsTest() override { app::Settings = {}; }

  RecordingReading reading{log};
  RecordingVoices voices{log};
  app::testing::NullLanguagePorts languages;
  RecordingPorts ports{log};
  PrefFileModule::PrefFiles prefs;
};

TEST_F(ReadingCommandsTest, ReadAndItsStepsOnlyCallReading) {
  const std::pair<Cmd, const char*> cases[] = {
      {Cmd::mnuReadStartReading, "Reading.PauseOrResumeReadingCommand"},
      {Cmd::mnuReadBack, "Reading.ReadPreviousUnit"},
      {Cmd::mnuReadForward, "Reading.ReadNextUnit"},
      {Cmd::mnuSilentReading, "varModule.ToggleSilentReading"},
  };
  for (const auto& [id, ran] : cases) {
    Clear();
    Run(id);
    // The whole log is compared, so an extra call fails the row just as a missing one does.
    EXPECT_EQ(log, std::vector<std::string>{ran}) << app::CommandName(id);
    EXPECT_TRUE(speech.said.empty()) << app::CommandName(id);
  }
}

TEST_F(ReadingCommandsTest, SpeedCommandsStopAtTheVoicesLimitsAndStepTheBarsWhenShown) {
  // The reading language's speed is 170 in a fresh account.
  const struct Case {
    Cmd id;
    // These are the limits the fake voice reports. A limit equal to the current speed already
    // blocks the step: at 170, a maximum of 170 refuses Increase while 171 lets it through.
    int32_t min, max;
    // With bars shown, the step goes to them instead of the toolbar. The limit is still checked
    // first: the row with minimum 170 and bars shown expects no call, only the spoken message.
    bool bars;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuReadIncreaseReadingSpeed, 100, 170, false, {}, {"Reading speed at maximum"}},
      {Cmd::mnuReadIncreaseReadingSpeed, 100, 171, false, {"vocalonModule.ChangeToolbarSpeed Up"}, {}},
      {Cmd::mnuReadIncreaseReadingSpeed, 100, 171, true, {"bars up"}, {}},
      {Cmd::mnuReadDecreaseReadingSpeed, 170, 300, true, {}, {"Reading speed at minimum"}},
      {Cmd::mnuReadDecreaseReadingSpeed, 169, 300, false, {"vocalonModule.ChangeToolbarSpeed Down"}, {}},
      {Cmd::mnuReadDecreaseReadingSpeed, 169, 300, true, {"bars down"}, {}},
  };
  for (const Case& c : cases) {
    Clear();
    voices.minSpeed = c.min;
    voices.maxSpeed = c.max;
    ports.bars = c.bars;
    // The fakes only record a step and leave the speed alone, so each row starts from 170 again.
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id) << " " << c.min << "-" << c.max << " " << c.bars;
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id) << " " << c.min << "-" << c.max;
  }
}

TEST_F(ReadingCommandsTest, ModesUnitsAndTheLanguageSetTheReadMenusAndSaySo) {
  const struct Case {
    Cmd id;
    std::vector<std::string> ran;
    const char* said;
  } cases[] = {
      {Cmd::mnuReadByPhrase,
       {"SetReadByMenu 1", "vocalonModule.CheckPhraseUnitForLanguage"},
       "Reading by phrase"},
      {Cmd::mnuReadByHighlight, {"SetReadByMenu 6"}, "Reading by highlight"},
      {Cmd::mnuReadByWord, {"SetReadByMenu 0"}, "Reading by word"},
      {Cmd::mnuReadWordbyWord, {"SetReadModeMenu Word by word"}, "Reading word by word"},
      {Cmd::mnuReadBackMode, {"SetReadModeMenu Reading Test"}, "Reading Test mode"},
      {Cmd::mnuReadBackAfter, {"SetReadModeMenu Listen and Read"}, "Listen and Read mode"},
  };
  // Order counts within a row too: Reading by phrase must set the menu to unit 1 before it asks
  // for the phrase check.
  for (const Case& c : cases) {
    Clear();
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, std::vector<std::string>{c.said}) << app::CommandName(c.id);
  }
  // A Language entry's number is its language; the name said is the one
  // set.
  Clear();
  // The number 12 travels in its own field of the call, beside the entry name that ends in the
  // same digits.
  Run(app::RunTimeCommand::kLangChoice, app::CommandCall{"mnuLangChoice12", "", 0, 12, ""});
  EXPECT_EQ(log, std::vector<std::string>{"SetReadLanguage 12"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Reading language is French"});
}

TEST_F(ReadingCommandsTest, FillsTheReadMenu) {
  // The names are compared as an exact list in byte order, which puts the capital L of LangChoice
  // before the mnu names. A command added to or dropped from this menu needs the same change here.
  EXPECT_EQ(FilledNames(),
            (std::vector<std::string>{
                "LangChoice", "mnuReadBack", "mnuReadBackAfter", "mnuReadBackMode",
                "mnuReadByHeading", "mnuReadByHighlight", "mnuReadByLine", "mnuReadByParagraph",
                "mnuReadByPhrase", "mnuReadBySentence", "mnuReadByWord", "mnuReadContinuous",
                "mnuReadDecreaseReadingSpeed", "mnuReadForward", "mnuReadIncreaseReadingSpeed",
                "mnuReadSelfPaced", "mnuReadStartReading", "mnuReadWordbyWord", "mnuSilentReading"}));
}

}  // namespace
}  // namespace Reading

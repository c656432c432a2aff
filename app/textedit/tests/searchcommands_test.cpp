// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/searchcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/textedit/tests/nullports.h"

namespace TextBoxModule {
namespace {

// Runs the replace command from a CommandRegistry with recorders in place of the find bar, the
// documents and the dialog. Both recorders append to one log owned by the fixture, so a test can
// check the order of calls across them. The fixture's constructor registers the command, and
// Replace looks it up and calls it. SpeakButtonsOn and ReplaceMode are globals shared with the
// code under test, so they are set before each test and put back to false after it.
class RecordingSearch final : public NullFrameSearch {
 public:
  explicit RecordingSearch(std::vector<std::string>& log) : log_(log) {}
  void ShowReplaceDialog(bool replaceLayout, const std::string& text) override {
    // ReplaceMode is read at the moment the dialog opens, so the suffix appears only if the
    // command set the flag before this call.
    log_.push_back(std::string(replaceLayout ? "replace" : "find") + " dialog \"" + text + "\"" +
                   (mainframe::ReplaceMode ? " ReplaceMode" : ""));
  }

 private:
  std::vector<std::string>& log_;
};

class RecordingPorts final : public NullSearchCommandPorts {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  bool FindBarVisible() override { return barShown; }
  void HideFindBar() override {
    barShown = false;
    log_.push_back("find bar hidden");
  }
  int16_t ActiveDocTag() override { return doc; }
  void ForceCloseStickyOrTextNoteEdit(int16_t d) override {
    log_.push_back("note edit closed " + std::to_string(d));
  }
  bool barShown = false;
  int16_t doc = 0;

 private:
  std::vector<std::string>& log_;
};

class SearchCommandsTest : public ::testing::Test {
 protected:
  SearchCommandsTest() {
    app::SpeakButtonsOn = true;
    mainframe::ReplaceMode = false;
    AddSearchCommands(commands, search, {ports, ports});
  }
  ~SearchCommandsTest() override {
    app::SpeakButtonsOn = false;
    mainframe::ReplaceMode = false;
  }
  void Replace() {
    // Find gives a pointer, checked before it is called through. A failed ASSERT only returns from
    // this helper, not from the test.
    const app::CommandTarget* run = commands.Find(app::CommandId::mnuReplace);
    ASSERT_NE(run, nullptr);
    (*run)(app::CommandCall{"mnuReplace", "", 0, 0, ""});
  }

  // Declared first because search and ports keep references to it; the registry likewise comes
  // after the speech and dialogs it is given.
  std::vector<std::string> log;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingSearch search{log};
  RecordingPorts ports{log};
};

// The find bar goes first; the window's note edit ends before the dialog
// opens in its replace layout, with the dialog told it replaces.
TEST_F(SearchCommandsTest, ReplaceHidesTheFindBarAndOpensTheReplaceLayout) {
  ports.barShown = true;
  ports.doc = 3;
  Replace();
  EXPECT_EQ(log, (std::vector<std::string>{"find bar hidden", "note edit closed 3",
                                           "replace dialog \"\" ReplaceMode"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing replace dialog"});
}

// Without a document the bar still goes, and nothing opens or is said.
TEST_F(SearchCommandsTest, ReplaceWithoutADocumentOnlyHidesTheBar) {
  ports.barShown = true;
  // The document tag is still 0 here, so the command stops after the bar.
  Replace();
  EXPECT_EQ(log, std::vector<std::string>{"find bar hidden"});
  EXPECT_TRUE(speech.said.empty());
  EXPECT_FALSE(mainframe::ReplaceMode);
  // AddSearchCommands fills a single command.
  EXPECT_EQ(commands.Filled().size(), 1u);
}

}  // namespace
}  // namespace TextBoxModule

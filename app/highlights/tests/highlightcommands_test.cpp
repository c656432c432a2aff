// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/highlightcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullcore.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/highlights/tests/nullports.h"

namespace Highlight {
namespace {

using Cmd = app::CommandId;

// The pen chosen is the last one selected, until it is put down.
class RecordingHighlights final : public NullFrameHighlights {
 public:
  // Colour and shape must both match, so a circle and a highlighter of the same colour are
  // different pens. The chosen flag is needed because the colour stays set after a cancel.
  bool PenChosen(int32_t c, bool circle) override {
    return chosen && colour == c && circled == circle;
  }
  // Logs the call as text and then remembers the pen, so that running the same command again finds
  // it chosen and takes the cancel path.
  void SelectHighlighter(int16_t doc, int32_t c, bool circle) override {
    ran.push_back("SelectHighlighter " + std::to_string(doc) + " " + std::to_string(c) +
                  (circle ? " circle" : ""));
    chosen = true;
    colour = c;
    circled = circle;
  }
  void CancelHighlighter(int16_t doc) override {
    ran.push_back("CancelHighlighter " + std::to_string(doc));
    chosen = false;
  }
  void ShowFindObject() override { ran.push_back("frmFindObject.Show"); }
  std::vector<std::string> ran;
  bool chosen = false;
  int32_t colour = 0;
  bool circled = false;
};

// One object serves all three document ports, which is why the fixture passes it three times. A
// test controls them together through doc.
class ActiveDocument final : public app::testing::NullDocumentFocus,
                             public NullHighlightCommandDocuments,
                             public app::testing::NullUserPorts {
 public:
  int16_t ActiveDocTag() override { return doc; }
  std::string GetMyCaptionName(int16_t) override { return "essay"; }
  void LogServerEvent(int code, const std::string& text) override {
    server.push_back(std::to_string(code) + " " + text);
  }
  // Zero means no document is open. The commands put this number in their calls, as in
  // "SelectHighlighter 3 14".
  int16_t doc = 0;
  std::vector<std::string> server;
};

class HighlightCommandsTest : public ::testing::Test {
 protected:
  HighlightCommandsTest() {
    // This flag is global. It is on so that the spoken confirmations reach the recorder, and the
    // destructor turns it off again so that it does not carry over into other tests.
    app::SpeakButtonsOn = true;
    AddHighlightCommands(commands, highlights, {documents, documents, documents});
  }
  ~HighlightCommandsTest() override { app::SpeakButtonsOn = false; }

  // Looks the command up in the registry and calls it directly with the given caption. A failed
  // ASSERT leaves only this helper, so the calling test carries on after it.
  void Run(Cmd id, const std::string& caption = "") {
    const app::CommandTarget* run = commands.Find(id);
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), caption, 0, 0, ""});
  }

  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  // The registry is built from speech and dialogs. Members are constructed in the order they are
  // declared, so those two must stay above it.
  app::CommandRegistry commands{speech, dialogs};
  RecordingHighlights highlights;
  ActiveDocument documents;
};

TEST_F(HighlightCommandsTest, PensChooseAndAPenChosenAgainLeavesTheMode) {
  Run(Cmd::mnuHighlightYellow);  // no document open: nothing happens
  EXPECT_TRUE(highlights.ran.empty());
  EXPECT_TRUE(speech.said.empty());
  documents.doc = 3;
  // The rows run in order against one pen state, so their order matters. Row one chooses yellow,
  // row two finds it chosen and cancels, row three starts with no pen, and row four replaces the
  // red circle without a cancel. The caption's "&1" is not spoken, an empty caption falls back on
  // a name such as "Red circle", and two spaces come before the name.
  const struct Case {
    Cmd id;
    const char* caption;
    const char* ran;
    const char* said;
  } cases[] = {
      {Cmd::mnuHighlightYellow, "&1 Yellow highlight", "SelectHighlighter 3 14",
       "Highlight mode set to  Yellow highlight"},
      {Cmd::mnuHighlightYellow, "&1 Yellow highlight", "CancelHighlighter 3", "Highlight off"},
      {Cmd::mnuHighlightCircleRed, "", "SelectHighlighter 3 12 circle",
       "Highlight mode set to  Red circle"},
      // Another pen while one is chosen is a new choice.
      {Cmd::mnuHighlightCircleBlue, "", "SelectHighlighter 3 9 circle",
       "Highlight mode set to  Blue circle"},
      {Cmd::mnuHighlightRemove, "&Erase", "SelectHighlighter 3 15", "Highlight mode set to  Erase"},
      {Cmd::mnuHighlightColorY, "", "SelectHighlighter 3 19",
       "Highlight mode set to  Gray highlighter"},
      {Cmd::mnuSearchObject, "", "frmFindObject.Show", "Showing find object dialog"},
  };
  for (const Case& c : cases) {
    // Only the logs are cleared, so that each comparison sees a single press. The chosen pen is
    // kept, because the second row depends on it.
    highlights.ran.clear();
    speech.said.clear();
    Run(c.id, c.caption);
    EXPECT_EQ(highlights.ran, (std::vector<std::string>{c.ran})) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << app::CommandName(c.id);
  }
}

// The classroom server hears every pen but the eraser, as the usage log.
TEST_F(HighlightCommandsTest, EveryPenButTheEraserTellsTheServer) {
  documents.doc = 3;
  // Each press picks a different pen, so none of them is a cancel. The recorder joins the code, a
  // space and the text, and the text itself starts with a space, which gives "333  Green highlight
  // essay".
  Run(Cmd::mnuHighlightGreen, "&2 Green highlight");
  Run(Cmd::mnuHighlightRemove, "&Erase");
  Run(Cmd::mnuHighlightCircleRed);
  EXPECT_EQ(documents.server,
            (std::vector<std::string>{"333  Green highlight essay", "333  Red circle essay"}));
}

TEST_F(HighlightCommandsTest, FillsEveryPenAndFindObject) {
  std::vector<std::string> filled;
  for (app::Procedure p : commands.Filled()) filled.push_back(p.Name());
  // Sorting makes the order of registration irrelevant. The comparison is exact, so a command
  // added to or dropped from AddHighlightCommands must be changed in this list too.
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled, (std::vector<std::string>{"mnuHighlightCircleBlue", "mnuHighlightCircleRed",
                                              "mnuHighlightColorX", "mnuHighlightColorY",
                                              "mnuHighlightCyan", "mnuHighlightGreen",
                                              "mnuHighlightMagenta", "mnuHighlightRemove",
                                              "mnuHighlightYellow", "mnuSearchObject"}));
}

}  // namespace
}  // namespace Highlight

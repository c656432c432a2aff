// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/paragraphcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/textedit/tests/nullports.h"

namespace TextBoxModule {
namespace {

using Cmd = app::CommandId;
using Lines = std::vector<std::string>;

// One document window: none (0), a text (1) or a page image (2).
class OneWindow final : public NullParagraphCommandPorts {
 public:
  // The log belongs to the fixture's base class, which is constructed before the window member and
  // destroyed after it.
  explicit OneWindow(Lines& log) : log_(log) {}
  // A text and a page image both have tag 1, so the tag alone does not tell them apart. The kind
  // is read at each call, which lets a test change it between two runs.
  int16_t ActiveDocTag() override { return kind == 0 ? 0 : 1; }
  bool IsTextDocument(int16_t doc) override { return doc == 1 && kind == 1; }
  bool IsDisplayingPicture(int16_t doc) override { return doc == 1 && kind == 2; }
  void ShowTextAlignment(int32_t alignment) override { Say("shown alignment " + std::to_string(alignment)); }
  void ShowLineSpacing(int mode) override { Say("shown spacing " + std::to_string(mode)); }
  void ApplyAlignment(int16_t doc, int32_t alignment) override {
    Say("alignment " + std::to_string(doc) + " " + std::to_string(alignment));
  }
  void ApplyLineSpacing(int16_t doc, int mode) override {
    Say("spacing " + std::to_string(doc) + " " + std::to_string(mode));
  }
  void InsertPageBreak(int16_t doc) override { Say("page break " + std::to_string(doc)); }
  int kind = 1;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  Lines& log_;
};

class ParagraphCommandsTest : public app::testing::CommandTest {
 protected:
  // The window is passed four times because it plays all four roles: documents, frame, writing and
  // page breaks. It is already constructed when this body runs, although it is declared below.
  ParagraphCommandsTest() { AddParagraphCommands(commands, {window, window, window, window}); }
  OneWindow window{log};
};

TEST_F(ParagraphCommandsTest, EachFormatIsSaidShownAndAppliedToAText) {
  // The applied line carries the document's tag before the value: "alignment 1 2" is alignment 2
  // in document 1. The shown line has the value only.
  const struct Case {
    Cmd id;
    const char* said;
    const char* shown;
    const char* applied;
  } cases[] = {
      {Cmd::mnuAlignmentLeft, "Changing text alignment to left", "shown alignment 0", "alignment 1 0"},
      {Cmd::mnuAlignmentRight, "Changing text alignment to right", "shown alignment 1", "alignment 1 1"},
      {Cmd::mnuAlignmentCenter, "Changing text alignment to centered", "shown alignment 2", "alignment 1 2"},
      {Cmd::mnuLineSpacingSingle, "Changing line spacing to single", "shown spacing 1", "spacing 1 1"},
      {Cmd::mnuLineSpacingDouble, "Changing line spacing to double", "shown spacing 2", "spacing 1 2"},
      {Cmd::mnuLineSpacingTriple, "Changing line spacing to triple", "shown spacing 3", "spacing 1 3"},
  };
  for (const Case& c : cases) {
    // The log is compared as a whole, so lines left from the case before would make the next one
    // fail.
    Clear();
    Run(c.id);
    EXPECT_EQ(speech.said, Lines{c.said}) << app::CommandName(c.id);
    // The new state is shown before it is applied, and the comparison holds that order.
    EXPECT_EQ(log, (Lines{c.shown, c.applied})) << app::CommandName(c.id);
  }
}

TEST_F(ParagraphCommandsTest, WithoutATextTheFormatIsOnlyShown) {
  // Kind 0 has no active document; kind 2 has one, with tag 1, that is not a text.
  for (int kind : {0, 2}) {
    Clear();
    window.kind = kind;
    Run(Cmd::mnuAlignmentCenter);
    Run(Cmd::mnuLineSpacingDouble);
    EXPECT_EQ(log, (Lines{"shown alignment 2", "shown spacing 2"})) << kind;
  }
}

TEST_F(ParagraphCommandsTest, APageBreakGoesOnlyIntoATextDocument) {
  Run(Cmd::mnuPageBreak);
  // The window starts as kind 1, so this first run is the one that does insert.
  EXPECT_EQ(log, Lines{"page break 1"});
  for (int kind : {0, 2}) {
    Clear();
    window.kind = kind;
    Run(Cmd::mnuPageBreak);
    EXPECT_TRUE(log.empty()) << kind;
  }
  EXPECT_TRUE(speech.said.empty());
}

}  // namespace
}  // namespace TextBoxModule

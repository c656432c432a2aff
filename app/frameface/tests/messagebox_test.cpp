// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/frameface/tests/recordeddialogs.h"

#include <optional>
#include <string>
#include <vector>

#include "app/core/messagehook.h"
#include "app/core/speechhook.h"
#include "app/frameface/messagebox.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/filedialogs.h"
#include "platform/forms/form.h"

namespace {

using Program = app::testing::RecordedDialogs;

// Checks message boxes and file dialogs without a user: the script supplies the answers and keeps
// each box's style, text and owner, while the recorder keeps what was spoken and the modal depth
// it saw. A test sets the process-wide switches, calls the dialogs, then compares both records.
// The recorder is declared first because the dialogs and the `said` reference are bound to it. The
// plain tests cover the text helpers and dialogs that stand over no program.
class ZndlBoxTest : public ::testing::Test {
 protected:
  // The switches are globals that outlive a test, so each test starts from these values.
  // ReadingAloud is put back only here, after a test that leaves it true.
  void SetUp() override {
    app::SpeakMessagesOn = true;
    app::ReadingAloud = false;
    app::MainFrameActivated = false;
    app::LargeMessageBoxes = true;
  }
  void TearDown() override {
    app::SpeakMessagesOn = false;
    app::MainFrameActivated = false;
  }
  Program program;
  app::Dialogs dialogs{program};
  std::vector<std::string>& said = program.speech.said;
  zt::forms::DialogScript script;
};

// Each row pairs a message with its wrapped form. In the second row 39 letters and a space make 40
// characters, and that space becomes the return; the 27-character row gets no return at all.
TEST(WrapMessageTextTest, Table) {
  const std::string word100(100, 'x');
  const std::string sixty = std::string(39, 'a') + " " + std::string(20, 'b');
  const std::string short27 = "Please enter your user name";
  const struct {
    std::string in, want;
  } cases[] = {
      {short27, short27},
      {sixty, std::string(39, 'a') + "\r" + std::string(20, 'b')},
      // A word longer than a line stays whole (the line still ends).
      {word100, word100 + "\r"},
      {std::string(45, 'c') + " end", std::string(45, 'c') + "\rend"},
      // Counting is in characters, not bytes.
      {std::string(39, 'a') + "\xC3\xA9 tail", std::string(39, 'a') + "\xC3\xA9\rtail"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(varModule::WrapMessageText(c.in), c.want);
  }
}

// A null prompt adds nothing. After a letter the prompt follows a spaced comma, after a full stop
// or a space just one more space, so "Saved " ends up with two. The accented row shows that a last
// character of two bytes still counts as a letter.
TEST(SpokenMessageTextTest, SeparatorFollowsTheLastCharacter) {
  const std::string prompt = "Press Enter to continue";
  EXPECT_EQ(varModule::SpokenMessageText("Saved", nullptr), "Saved");
  EXPECT_EQ(varModule::SpokenMessageText("Saved", &prompt), "Saved  ,     " + prompt);
  EXPECT_EQ(varModule::SpokenMessageText("Saved.", &prompt), "Saved. " + prompt);
  EXPECT_EQ(varModule::SpokenMessageText("Saved ", &prompt), "Saved  " + prompt);
  EXPECT_EQ(varModule::SpokenMessageText("Caf\xC3\xA9", &prompt), "Caf\xC3\xA9  ,     " + prompt);
}

// The style is the buttons plus the icon. With no icon given, buttons 0 or none add 64, and
// buttons 3 or 4 add 32, so 4 gives 36. A given icon is added as it is: 4 and 48 give 52.
TEST_F(ZndlBoxTest, DefaultIconsFollowTheButtons) {
  const struct {
    std::optional<int> buttons, icon;
    int style;
  } cases[] = {
      {std::nullopt, std::nullopt, 64},
      {0, std::nullopt, 64},
      {4, std::nullopt, 36},
      {3, std::nullopt, 35},
      {4, 48, 52},
      {0, 16, 16},
  };
  for (const auto& c : cases) dialogs.ZNDLBox(std::string("Hello"), nullptr, c.buttons, c.icon, 1);
  // Stops here on a wrong count, since the loop below indexes the recorded boxes by row.
  ASSERT_EQ(script.Messages().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(script.Messages()[i].style, cases[i].style) << i;
    EXPECT_EQ(script.Messages()[i].caption, "Zandrel Tessaly");
    EXPECT_TRUE(script.Messages()[i].large);
  }
}

TEST_F(ZndlBoxTest, AnswerAndWrappedTextReachTheCaller) {
  script.AnswerMessage(7);
  std::string text = std::string(39, 'a') + " " + std::string(20, 'b');
  EXPECT_EQ(dialogs.ZNDLBox(text, nullptr, 4), 7);
  EXPECT_EQ(text, std::string(39, 'a') + "\r" + std::string(20, 'b'));
  // A text that already holds a return is left alone, even though its second line runs to 57
  // characters.
  std::string laidOut = "First\rsecond " + std::string(50, 'x');
  dialogs.ZNDLBox(laidOut);
  EXPECT_EQ(laidOut, "First\rsecond " + std::string(50, 'x'));
}

// An empty prompt is replaced by the default hint, while no prompt leaves the text bare. The third
// box adds not even a "stop". No "stop" follows a box here because the frame is not yet activated.
TEST_F(ZndlBoxTest, SpeakingRules) {
  std::string empty;
  std::string own = "Press Y or N";
  dialogs.ZNDLBox("Saved", &empty);
  EXPECT_EQ(empty, "Press Enter to continue");  // also in the caller's variable
  dialogs.ZNDLBox("Saved");
  dialogs.ZNDLBox("Saved", &own, 4, std::nullopt, 1);  // silent
  const std::vector<std::string> want = {"stop", "Saved  ,     Press Enter to continue", "stop",
                                         "Saved"};
  EXPECT_EQ(said, want);
}

// Even the "stop" calls before and after the box must be missing, as they would cut the reading
// off.
TEST_F(ZndlBoxTest, ReadingAloudIsNotInterrupted) {
  app::ReadingAloud = true;
  app::MainFrameActivated = true;
  dialogs.ZNDLBox("Hello");
  EXPECT_TRUE(said.empty());
}

TEST_F(ZndlBoxTest, AfterTheBoxSpeechStopsOnceTheFrameIsUp) {
  zt::forms::Form frame("frmMDI");
  app::MainFrameActivated = true;
  program.frame = &frame;
  dialogs.ZNDLBox("Hello");
  EXPECT_EQ(said, (std::vector<std::string>{"stop", "Hello", "stop"}));
  EXPECT_EQ(script.Messages().back().ownerName, "frmMDI");
}

// The given owner was never shown, so the box passes it over and takes the program's frame.
TEST_F(ZndlBoxTest, ABoxWhoseOwnerIsNotOnTheScreenStandsOverTheFrame) {
  zt::forms::Form frame("frmMDI");
  zt::forms::Form loading("frmPrintOptions");
  app::MainFrameActivated = true;
  program.frame = &frame;
  dialogs.ZNDLBox("No printers are available on this system.", nullptr, 0, 64, 0, &loading);
  EXPECT_EQ(script.Messages().back().ownerName, "frmMDI");
}

TEST_F(ZndlBoxTest, TheMagnifierIsHiddenBeforeTheBoxAndModalDepthIsRaisedOnlyWhileShown) {
  const int before = app::ModalDialogDepth();
  dialogs.ZNDLBox("Hello");
  // The box hides the magnifier before it counts itself, so the depth recorded then is still the
  // starting one; the file dialog counts itself first.
  EXPECT_EQ(program.depthSeen, before);
  EXPECT_EQ(app::ModalDialogDepth(), before);
}

// The root's dialogs stand alone until its parts are made, ask its ports
// while they live, and stand alone again once they go; dialogs made over
// others (a run inside a run) stand in for them until they go.
TEST_F(ZndlBoxTest, TheDialogsAskThePortsTheyAreOverWhileTheyLive) {
  // Made over nothing, so "Before" and "After" find no voice and no frame, although the frame is
  // set in the program and activated throughout.
  app::Dialogs root;
  zt::forms::Form frame("frmMDI");
  app::MainFrameActivated = true;
  program.frame = &frame;
  root.ZNDLBox("Before");
  {
    app::Dialogs::Over over(root, program);
    root.ZNDLBox("Made");
    {
      Program inner;
      // While this lives, root speaks through the inner recorder alone, so "Inside" is missing
      // from `said`. When it ends, root returns to the outer program, not to standing alone.
      app::Dialogs::Over nested(root, inner);
      root.ZNDLBox("Inside");
      EXPECT_EQ(inner.speech.said, (std::vector<std::string>{"stop", "Inside", "stop"}));
    }
    root.ZNDLBox("Outside");
  }
  root.ZNDLBox("After");
  EXPECT_EQ(said, (std::vector<std::string>{"stop", "Made", "stop", "stop", "Outside", "stop"}));
  // One script records the boxes of every stage, so index 2 is "Inside" and index 4 is "After".
  ASSERT_EQ(script.Messages().size(), 5u);
  EXPECT_EQ(script.Messages()[0].ownerName, "");
  EXPECT_EQ(script.Messages()[1].ownerName, "frmMDI");
  EXPECT_EQ(script.Messages()[4].ownerName, "");
}

// A subsystem alone has no program's dialogs: the box still shows and
// answers, with no voice to speak and no frame to stand over.
TEST(ZndlBoxAloneTest, ShowsAndAnswers) {
  zt::forms::DialogScript script;
  // Both switches are on, so the empty owner comes from the missing program and not from a switch.
  // Without the fixture, the test has to clear them itself at the end.
  app::SpeakMessagesOn = true;
  app::MainFrameActivated = true;
  script.AnswerMessage(6);
  app::Dialogs alone;
  EXPECT_EQ(alone.ZNDLBox("Keep it?", nullptr, 4), 6);
  EXPECT_EQ(script.Messages().back().ownerName, "");
  app::SpeakMessagesOn = false;
  app::MainFrameActivated = false;
}

// The file dialog hides the magnifier while it is counted as open, and a
// script's answer (nothing: cancelled) comes back.
TEST_F(ZndlBoxTest, TheFileDialogHidesTheMagnifierWhileCounted) {
  const int before = app::ModalDialogDepth();
  script.AnswerInput("/home/student/essay.rtf");
  zt::forms::FileDialogRequest request;
  request.title = "Open";
  EXPECT_EQ(dialogs.FileDialog(request), std::optional<std::string>("/home/student/essay.rtf"));
  // One more than at the start: the dialog was already counted when it hid the magnifier.
  EXPECT_EQ(program.depthSeen, before + 1);
  // The single scripted answer is used up, so this second call comes back as cancelled.
  EXPECT_EQ(dialogs.FileDialog(request), std::nullopt);
  EXPECT_EQ(app::ModalDialogDepth(), before);
}

// With spoken messages on, the file dialog says what it is as it opens; off,
// it says nothing.
TEST_F(ZndlBoxTest, TheFileDialogIsSpokenWithSpokenMessagesOn) {
  zt::forms::FileDialogRequest request;
  request.title = "Save As";
  request.save = true;
  for (const bool spoken : {true, false}) {
    app::SpeakMessagesOn = spoken;
    script.AnswerInput(std::nullopt);
    dialogs.FileDialog(request);
    ASSERT_FALSE(script.Inputs().empty());
    EXPECT_EQ(script.Inputs().back().spoken, spoken);
  }
}

// A part's message carries its buttons and icon in one style: the box
// shows them (a missing icon is its buttons' default), speaks the hint
// given (an empty one is the box's own), keeps a silent one quiet and
// stands over the owner named.
TEST_F(ZndlBoxTest, APartsMessageSplitsItsStyleIntoButtonsAndIcon) {
  const struct {
    int style;
    std::optional<std::string> prompt;
    int shown;
    std::string spoken;
  } cases[] = {
      {zt::mb::kYesNo | zt::mb::kQuestion, "Press Enter to add", 36,
       "Hello  ,     Press Enter to add"},
      {zt::mb::kOk, std::nullopt, 64, "Hello"},
      {zt::mb::kYesNoCancel, std::nullopt, 35, "Hello"},
      {zt::mb::kExclamation, "", 48, "Hello  ,     Press Enter to continue"},
      {zt::mb::kYesNo | zt::mb::kCritical, std::nullopt, 20, "Hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    said.clear();
    script.AnswerMessage(6);
    EXPECT_EQ(dialogs.MessageBox({.text = "Hello", .style = c.style, .prompt = c.prompt}), 6);
    EXPECT_EQ(script.Messages().back().style, c.shown);
    EXPECT_EQ(said, (std::vector<std::string>{"stop", c.spoken}));
  }
  said.clear();
  zt::forms::Form owner("frmOwner");
  dialogs.MessageBox({.text = "Hello", .style = zt::mb::kOk, .owner = &owner, .silent = true});
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(script.Messages().back().ownerName, "frmOwner");
}

TEST_F(ZndlBoxTest, CoreMessagesShowThroughIt) {
  // Held in an optional so that the notices can be ended before the checks, while the dialogs they
  // use still live.
  std::optional<varModule::MessageBoxNotices> notices(std::in_place, dialogs);
  script.AnswerMessage(6);
  EXPECT_EQ(app::ShowCoreMessage("Please enter your user name", app::kMbYesNo), 6);
  notices.reset();
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Please enter your user name");
  EXPECT_EQ(script.Messages()[0].style, 36);
  EXPECT_EQ(said.back(), "Please enter your user name");  // no hint added
}

// A question that reaches the box by the road of notices keeps the key
// that answers it; an empty prompt is the box's own hint.
TEST_F(ZndlBoxTest, NoticesCarryTheirSpokenPromptToTheBox) {
  varModule::MessageBoxNotices notices(dialogs);
  script.AnswerMessage(7);
  EXPECT_EQ(
      zt::ShowPromptedNotice("Do you want to save?", zt::mb::kYesNoCancel, "Press Enter to save"),
      7);
  // The question mark ends the sentence, so a single space joins the prompt.
  EXPECT_EQ(said.back(), "Do you want to save? Press Enter to save");
  app::ShowCoreMessage("User 'ANN' is not on file.  Add?", app::kMbYesNo,
                       "Press Enter to add a new user");
  EXPECT_EQ(said.back(), "User 'ANN' is not on file.  Add? Press Enter to add a new user");
  app::ShowReportBox("Error 5 in Save");
  // No prompt was passed, yet the default hint is spoken, after the spaced comma because the text
  // ends in a letter.
  EXPECT_EQ(said.back(), "Error 5 in Save  ,     Press Enter to continue");
}

}  // namespace

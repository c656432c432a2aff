// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

class RuntimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Runtime::Start(); }
};
const auto* const kRuntime = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

TEST(MsgBoxTest, ScriptAnswersAndRecords) {
  DialogScript script;
  Form owner("frmOwner");
  script.AnswerMessage(kAnswerNo);
  EXPECT_EQ(MsgBox({"Add user?", "Zandrel Tessaly", 4 + 32, &owner, true}), kAnswerNo);
  // An empty queue gives the box's first button.
  EXPECT_EQ(MsgBox({"Done.", "Zandrel Tessaly", 3}), kAnswerYes);
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_EQ(script.Messages()[0].text, "Add user?");
  EXPECT_EQ(script.Messages()[0].style, 36);
  EXPECT_TRUE(script.Messages()[0].large);
  EXPECT_EQ(script.Messages()[0].ownerName, "frmOwner");
  EXPECT_EQ(script.Messages()[1].ownerName, "");
}

TEST(MsgBoxTest, EscapeAnswerFollowsButtons) {
  EXPECT_EQ(EscapeAnswer(0 + 64), kAnswerOk);
  EXPECT_EQ(EscapeAnswer(1), kAnswerCancel);
  EXPECT_EQ(EscapeAnswer(3 + 32), kAnswerCancel);
  EXPECT_EQ(EscapeAnswer(4 + 32), 0);  // Yes/No cannot be escaped
}

TEST(MsgBoxTest, InputBoxFromScript) {
  DialogScript script;
  script.AnswerInput("42");
  script.AnswerInput(std::nullopt);
  EXPECT_EQ(InputBox("Page?", "Go To"), "42");
  EXPECT_EQ(InputBox("Page?", "Go To"), std::nullopt);
}

}  // namespace
}  // namespace zt::forms

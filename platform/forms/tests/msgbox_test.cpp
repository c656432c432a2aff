// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/core/errors.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form_p.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"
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

// One script at a time: a second one is refused while the first goes on
// answering, and the next one starts with nothing queued or recorded.
TEST(MsgBoxTest, OneScriptAtATime) {
  {
    DialogScript first;
    first.AnswerMessage(kAnswerNo);
    int refused = 0;
    try {
      DialogScript second;
    } catch (const zt::Error& e) {
      refused = e.Number();
    }
    EXPECT_EQ(refused, zt::errnum::kInvalidCall);
    EXPECT_EQ(MsgBox({"Save changes?", "Zandrel Tessaly", 4}), kAnswerNo);
    EXPECT_EQ(first.Messages().size(), 1u);
    first.AnswerMessage(kAnswerNo);
  }
  DialogScript next;
  EXPECT_EQ(next.PendingMessageAnswers(), 0);
  EXPECT_TRUE(next.Messages().empty());
  EXPECT_EQ(MsgBox({"Save changes?", "Zandrel Tessaly", 4}), kAnswerYes);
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

// A document window that activates itself while a message box is up (its
// activation event comes as the box takes the focus) leaves the box the
// keyboard: the box stays the active window and answers Enter.
TEST(MsgBoxTest, AWindowActivatedUnderTheBoxLeavesItTheKeyboard) {
  MdiForm frame("frmMDI");
  frame.Resize(9000, 6000);
  frame.Show();
  Form child("frmChild");
  child.ShowAsMdiChild(frame);
  Runtime::DoEvents();
  bool boxActive = false;
  bool sawBox = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    sawBox = box != nullptr;
    child.Activate();
    frame.Activate();
    Runtime::DoEvents();
    boxActive = box && QApplication::activeWindow() == box;
    if (box) box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MsgBox({"Unable to convert the file. ID: 0", "Zandrel Tessaly", 48, &frame}), 1);
  ASSERT_TRUE(sawBox);
  EXPECT_TRUE(boxActive);
}

// The window manager handing the activation back to the frame (as it does
// when a file dialog closes under a box just shown) leaves the box with the
// keyboard: the box takes the activation back.
TEST(MsgBoxTest, TheBoxTakesBackTheActivationOfTheWindowItBlocks) {
  MdiForm frame("frmMDI");
  frame.Resize(9000, 6000);
  frame.Show();
  Runtime::DoEvents();
  bool boxActive = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    frame.Internals().TopWidget()->activateWindow();
    for (int i = 0; i < 5; ++i) Runtime::DoEvents();
    boxActive = QApplication::activeWindow() == box;
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MsgBox({"There was an error loading the requested item.", "Zandrel Tessaly", 48, &frame}), 1);
  EXPECT_TRUE(boxActive);
}

}  // namespace
}  // namespace zt::forms

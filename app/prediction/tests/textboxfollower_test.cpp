// Zandrel Tessaly - GPL-3.0-or-later
// Typing into a rich-text box with word prediction on: the window follows
// the words typed, and a number chooses the prediction that goes into the
// text.
#include "app/prediction/textboxfollower.h"

#include <gtest/gtest.h>

#include <string>

#include "app/prediction/frmwordprediction.h"
#include "app/prediction/tests/boxdocuments.h"
#include "app/prediction/tests/predictionfakes.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace WPModule {
namespace {

// Runs a rich-text box, the follower, the prediction module and its window together, with fakes
// for the rest of the program. Keys sent to the box pass through the follower to the module, which
// fills the window and writes a chosen word back into the box. The small factory database has to
// be saved before prediction is switched on, because switching on loads it. The ports hold
// pointers to the fakes, so those are declared ahead of the module, window and follower that use
// them.
struct Typing : ::testing::Test {
  Typing() {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    frame.folders.userFolder = roots.Base();
    frame.folders.commonFilesFolder = roots.Base() + "/";
    FORESELLibCtl::Predictor factory;
    factory.AddWord("the", 90);
    factory.AddWord("then", 40);
    factory.AddWord("there", 30);
    factory.AddWord("cat", 20);
    factory.AddPair("the", "cat", 5);
    EXPECT_EQ(factory.SaveDatabase(roots.Base() + "/PredictionEnglish.zwp"), 1);
    form.Resize(6000, 3000);
    box.Move(0, 0, 6000, 3000);
    box.SetWriteProtect(ATX45Lib::kEditable);
    follower.Attach(box);
    module.AttachWindow(&window);
    form.Show();
    box.SetFocus();
    module.ToggleWordPrediction();
    zt::forms::Runtime::DoEvents();
  }
  ~Typing() override {
    module.UnloadWordPrediction();
    zt::SetReporter(nullptr);
  }
  void Keys(const std::string& letters) {
    for (char c : letters) {
      const bool upper = c >= 'A' && c <= 'Z';
      // A key code is the capital's code and shift carries the case: "T" goes as 84 with shift 1,
      // "t" as 116 - 32 = 84 with shift 0. A blank is sent as 32, since the subtraction would make
      // it 0.
      box.SendKey(c == ' ' ? 32 : upper ? c : c - 32, upper ? 1 : 0);
      zt::forms::Runtime::DoEvents();
    }
  }

  zt::testing::ScopedRoots roots;
  zt::forms::Form form{"frmTyping"};
  ATX45Lib::ATX45& box = form.Add<ATX45Lib::ATX45>("TextBox1");
  testing::BoxDocuments docs{form, box};
  testing::FakeFrame frame;
  testing::FakeSpelling spelling;
  testing::NullPredictionPorts nulls;
  PredictionPorts ports = nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                      .boxes = &frame, .settings = &frame, .files = &frame});
  WordPrediction module{ports};
  frmWordPrediction window{module, ports};
  TextBoxFollower follower{module};
};

TEST_F(Typing, TheWindowFollowsTheTypingAndANumberInsertsAPrediction) {
  ASSERT_TRUE(module.WordPredictionOn());
  ASSERT_TRUE(module.DatabaseLoaded());
  Keys("Th");
  EXPECT_EQ(window.BoxWord(0), "the");
  EXPECT_EQ(window.BoxWord(1), "then");
  box.SendKey('2', 2);  // Ctrl+2
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then ");
  // Five characters, "Then" and its blank, so the caret stands where the next word starts.
  EXPECT_EQ(box.SelStart(), 5);
  Keys("the c");
  // "cat" has the lowest frequency of the four words, yet the stored pair "the", "cat" puts it in
  // the first box.
  EXPECT_EQ(window.BoxWord(0), "cat");  // the pair comes first
  box.SendKey(97, 0);                   // keypad 1
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then the cat ");
  EXPECT_GT(docs.changes, 0);
  // A plain digit is typed, the keypad's own too.
  box.SendKey('1', 0);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then the cat 1");
  box.SendKey(8, 0);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then the cat ");
  box.SendKey('7', 0);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then the cat 7");
  // Off: keys go to the text as they are.
  module.ToggleWordPrediction();
  // The key that chose "cat" above now arrives as an ordinary digit, which turns "7" into "71".
  box.SendKey(97, 0);
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(box.Text(), "Then the cat 71");
}

}  // namespace
}  // namespace WPModule

// Zandrel Tessaly - GPL-3.0-or-later
// Shows word prediction at work, to look at it as a user would: a text
// window with typed text and the prediction window beside its caret, or
// (--manager) the prediction list manager.  The database is the shipped
// one; every setting goes to a scratch root.  It closes after --seconds N
// (default 8).
//
//   zt_prediction_show COMMON_FILES_DIR [--text "typed text"] [--manager] [--seconds N]

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "app/prediction/frmwordprediction.h"
#include "app/prediction/frmwplistmgr.h"
#include "app/prediction/tests/boxdocuments.h"
#include "app/prediction/textboxfollower.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/testroots.h"

namespace {

// Puts word prediction on the screen with a real text box and its windows, and closes by itself
// after some seconds. The frame here stands in for the program's own: it gives the folders, the
// screen's size and default settings. In the usual run the text is sent to the box key by key, the
// follower passes it to the module, and the prediction window shows the words. With --manager the
// list manager is shown instead and nothing is typed. User files go to a fresh scratch folder,
// which is removed after a normal run.
struct ToolFrame : WPModule::testing::NullPredictionFrame {
  std::string user, common, temp;
  bool follow = true;
  std::string Setting(const std::string&, const std::string& name,
                      const std::string& fallback) override {
    if (name == "WPTrackCursor") return follow ? "True" : "False";
    return fallback;
  }
  WPModule::PredictionFolders Folders() override { return {user, common, temp, 1033}; }
  WPModule::WorkArea DesktopWorkArea() override {
    return {0, 0, zt::forms::Runtime::ScreenWidthTwips(), zt::forms::Runtime::ScreenHeightTwips()};
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COMMON_FILES_DIR [--text T] [--manager] [--seconds N]\n",
                 argv[0]);
    return 2;
  }
  // Ends in a slash because file names are added straight after this folder's name, while the user
  // and temp folders go without one.
  std::string common = std::filesystem::absolute(argv[1]).string() + "/";
  std::string text = "The cat sat on the mat and looked at th";
  bool manager = false;
  int seconds = 8;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--manager")
      manager = true;
    else if (option == "--text" && i + 1 < argc)
      text = argv[++i];
    else if (option == "--seconds" && i + 1 < argc)
      seconds = std::atoi(argv[++i]);
  }
  const std::string scratch = zt::testing::MoveRootsToFreshFolder("zt-prediction-");
  if (scratch.empty()) return 1;
  zt::forms::Runtime::Start(argc, argv);
  try {
    ToolFrame frame;
    frame.user = std::string(scratch) + "/user";
    frame.temp = std::string(scratch) + "/temp";
    frame.common = common;
    std::filesystem::create_directories(frame.user);
    std::filesystem::create_directories(frame.temp);

    zt::forms::Form essay("frmEssay");
    essay.SetCaption("Essay.rtf");
    essay.Resize(9000, 4500);
    essay.Move(600, 600);
    auto& box = essay.Add<ATX45Lib::ATX45>("TextBox1");
    box.Move(0, 0, 9000, 4500);
    box.SetFontSize(16);
    box.SetWriteProtect(ATX45Lib::kEditable);
    WPModule::testing::BoxDocuments docs(essay, box);
    WPModule::testing::NullPredictionPorts nulls;
    WPModule::PredictionPorts ports = nulls.Fill({.documents = &docs, .frame = &frame, .status = &frame,
                                                  .boxes = &frame, .settings = &frame, .files = &frame});
    WPModule::WordPrediction wp(ports);
    WPModule::frmWordPrediction window(wp, ports);
    wp.AttachWindow(&window);
    WPModule::TextBoxFollower follow(wp);
    follow.Attach(box);
    essay.Show();
    box.SetFocus();
    // Built in both modes, shown in one. It works on the same module as the prediction window.
    WPModule::frmWPListMgr lists(wp, ports);
    if (manager) {
      lists.Move(1200, 900);
      lists.Show();
    } else {
      wp.ToggleWordPrediction();
      for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        // Letters go as the capital's key code with shift for the case, so "t" becomes 116 - 32 =
        // 84 without shift. Other characters are sent with their own code.
        box.SendKey(c == ' ' ? 32 : upper ? c : (c >= 'a' && c <= 'z' ? c - 32 : c), upper ? 1 : 0);
        zt::forms::Runtime::DoEvents();
      }
      wp.WPCaretMoved();
      // Without a window manager nothing keeps it on top: raised by hand.
      window.Activate();
    }
    auto& quit = essay.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    // The interval is in milliseconds: the default of 8 seconds gives 8000.
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
    // Run returns once the timer has quit it. The module is unloaded here, while its window and
    // the text box still exist, and before the scratch folder with its files is removed.
    wp.UnloadWordPrediction();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::filesystem::remove_all(scratch);
  return 0;
}

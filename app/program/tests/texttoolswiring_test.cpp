// Zandrel Tessaly - GPL-3.0-or-later
// The text windows' timed backups as the program wires them, over real
// document windows on the offscreen display with the timers on a hand
// clock: the file beside the user's data, its minutes, the windows that
// get none, the Options dialog's switch, and the file gone at a normal
// close.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/writingwindows.h"
#include "app/frame/frameside.h"
#include "app/frame/writingcommands.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/speaktyping.h"
#include "outside/richtext/atx45.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace program {
namespace {

struct TextToolsRig {
  explicit TextToolsRig(app::Documents& table)
      : docs(table),
        writing(side, writingWindows, formatting),
        neighbours(docs, docwindow::DocWindowPortSet{nullptr,
                                               &reading.WindowReadingPorts(),
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               {},
                                               &writing,
                                               &backups,
                                               &typing},
                   noReading.modes),
        windows(neighbours, nullptr) {}
  app::Documents& docs;
  PrefFileModule::PrefFiles prefs;
  Reading::testing::NullReadingParts noReading;
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, noReading, nullptr, nullptr};
  mainframe::FrameSide side;
  docwindow::TagWindows tags{docs};
  docwindow::WritingWindows writingWindows{tags};
  // The windows are made after the tools and asked only once the rig is.
  TextBoxModule::TextAutoBackup backups{windows, windows, side.Face()};
  SpeakTyping::SpeakTyping typing{writingWindows, writingWindows,   reading.Engine(),
                                  windows,        noReading.voices, prefs};
  TextBoxModule::SelectionFormatting formatting{writingWindows,
                                                zt::forms::Runtime::TwipsPerPixelY};
  mainframe::WritingRow writing;
  docwindow::TestDocWindowPorts neighbours;
  docwindow::DocumentWindows windows;
};

class TextToolsWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    docs = testing::UseWiringFolders(docPorts, roots.Base());
    rig = std::make_unique<TextToolsRig>(**docs);
  }
  void TearDown() override {
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  frmChildDoc& Open(const std::string& name, const std::string& text) {
    const std::string path = app::Paths.UserDataFolder + "/" + name;
    zt::testing::WriteFile(path, "{\\rtf1\\ansi " + text + "}");
    EXPECT_GT(rig->windows.OpenDocument(path), 0);
    frmChildDoc* w = docwindow::Window(**docs, (*docs)->ActiveDocTag());
    EXPECT_NE(w, nullptr);
    zt::forms::Runtime::DoEvents();
    return *w;
  }
  void Minutes(int n) {
    for (int i = 0; i < n; ++i) loop.AdvanceTime(60000);
  }
  std::string Backup(int n) const { return app::Paths.UserDataFolder + "/Z~T" + std::to_string(n) + ".zbt"; }

  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<TextToolsRig> rig;
};

TEST_F(TextToolsWiring, ATextWindowIsBackedUpEveryIntervalAndTheFileGoesAtClose) {
  zt::testing::WriteFile(Backup(1), "left by another run");
  frmChildDoc& w = Open("essay.rtf", "My first essay.");
  EXPECT_EQ(w.TextBackupFileName, Backup(2));
  EXPECT_TRUE(w.TextBackupTimerOn());
  Minutes(4);
  EXPECT_FALSE(std::filesystem::exists(Backup(2)));
  Minutes(1);
  ASSERT_TRUE(std::filesystem::exists(Backup(2)));
  ATX45Lib::TextDocument copy;
  copy.SetFileName(Backup(2));
  copy.SetDataType(ATX45Lib::kDataRtf);
  copy.SetFileLoad(1);
  EXPECT_NE(copy.Text().find("My first essay."), std::string::npos);
  // The next backup holds what was typed since, and the document itself
  // is never written.
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  box.SetSelStart(box.TextLength());
  box.SetSelText(" More.");
  Minutes(5);
  copy.ClearAll();
  copy.SetFileLoad(1);
  EXPECT_NE(copy.Text().find("More."), std::string::npos);
  EXPECT_EQ(zt::testing::ReadFile(app::Paths.UserDataFolder + "/essay.rtf"), "{\\rtf1\\ansi My first essay.}");
  // A normal close takes the backup away, and leaves the other run's.
  zt::forms::DialogScript script;
  script.AnswerMessage(7);  // do not save the changes
  ASSERT_TRUE(rig->windows.CloseDocument(w.DocTag()));
  zt::forms::Runtime::DoEvents();
  EXPECT_FALSE(std::filesystem::exists(Backup(2)));
  EXPECT_TRUE(std::filesystem::exists(Backup(1)));
}

TEST_F(TextToolsWiring, AReadOnlyWindowGetsNoBackupUntilTheOptionsAreSavedAgain) {
  app::Settings.AutoBackupTextInterval = 1;
  frmChildDoc& w = Open("locked.rtf", "Look, do not touch.");
  ASSERT_NE(w.Model(), nullptr);
  w.Model()->SetFileReadOnly(true);
  Minutes(1);
  EXPECT_FALSE(w.TextBackupTimerOn());
  EXPECT_FALSE(std::filesystem::exists(w.TextBackupFileName));
  // Saving the options switches the timer on again; it goes off at its
  // next due tick while the window still does not qualify.
  rig->backups.UpdateAutoBackupTextOptions();
  EXPECT_TRUE(w.TextBackupTimerOn());
  w.Model()->SetFileReadOnly(false);
  Minutes(1);
  EXPECT_TRUE(std::filesystem::exists(w.TextBackupFileName));
  // The option off stops every text window's timer.
  app::Settings.AutoBackupText = false;
  rig->backups.UpdateAutoBackupTextOptions();
  EXPECT_FALSE(w.TextBackupTimerOn());
}

}  // namespace
}  // namespace program

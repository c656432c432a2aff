// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TESTS_FRAMEFIXTURE_H
#define APP_FRAME_TESTS_FRAMEFIXTURE_H

// A main frame on the test's roots: settings files, faked neighbours that
// log what they are asked, recorded notices and reports, and the end of
// the run recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/core/usagelog.h"
#include "app/frame/framecommands.h"
#include "app/frameface/framestate.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frame/tests/framenulls.h"
#include "app/modes/commandstate.h"
#include "platform/core/errors.h"
#include "platform/forms/dialogscript.h"
#include "platform/registry/registry.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace mainframe::testing {

// What the frame says aloud, while it lives.
using SpeechRecorder = app::testing::SpeechRecorder;

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The registry opens anew on this test's roots.
    zt::registry::RegistryControl::Reset();
    app::InitDefaultPaths();
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs",
                           "[User]\nTipOfTheDay=False\n[View]\n");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    app::CommandLine = {};
    app::ProgramClosing = false;
    app::MainFrameActivated = false;
    ResetFrameState();
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    fakes.commandBar.side.Attach(nullptr);
    frame.reset();
    zt::registry::RegistryControl::Reset();
    zt::SetReporter(nullptr);
    app::CurrentUserName.clear();
    app::CommandLine = {};
    app::ProgramClosing = false;
    app::MainFrameActivated = false;
    app::StartupInProgress = false;
  }
  frmMDI& MakeFrame() {
    fakes.neighbours.host = &host;
    frame = std::make_unique<frmMDI>(fakes.neighbours, fakes.run, zt::testing::SourcePath("data/commandbars/catalogue.tsv"), zt::testing::SourcePath("data/icons"));
    // The modes find the bar the frame's load builds, as in the program.
    fakes.commandBar.side.Attach(frame.get());
    return *frame;
  }
  frmMDI& ShowFrame() {
    MakeFrame();
    FillFrameCommands(*frame);
    frame->Show();
    zt::forms::Runtime::DoEvents();
    return *frame;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& r : reports) n += r.find(line) != std::string::npos;
    return n;
  }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  zt::forms::DialogScript script;
  FakeFramePorts fakes;
  // The hidden host form's neighbours: nothing open, nothing done.
  NullHostNeighbours hostParts;
  app::HostNeighbours host = hostParts;
  FakeDocuments& docs = fakes.documents;
  // What the frame's windows and commands say.
  SpeechRecorder& speech = fakes.speech;
  std::vector<std::string>& ran = fakes.log;
  std::vector<std::string> reports;
  std::vector<int>& ended = fakes.run.ended;
  std::unique_ptr<frmMDI> frame;
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_FRAMEFIXTURE_H

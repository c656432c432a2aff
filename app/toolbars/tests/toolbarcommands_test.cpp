// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbarcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/toolbars/tests/nulltoolbarports.h"

namespace Toolbars {
namespace {

class RecordingToolbars final : public testing::NullToolbarsFace {
 public:
  explicit RecordingToolbars(std::vector<std::string>& log) : log_(log) {}
  void CustomizeToolbars() override { log_.push_back("frmToolbars"); }
  void CustomizeRightMouseButton() override { log_.push_back("frmRMBCustomize"); }
  void ApplyToolbarSet(const std::string& name) override { log_.push_back("set " + name); }
  void OpenQuickPick(int n) override { log_.push_back("recent file " + std::to_string(n)); }
  void CycleBackColor() override { log_.push_back("next back colour"); }

 private:
  std::vector<std::string>& log_;
};

// Each procedure reaches the toolbars with what the call carries: the
// set's name as its text, the recent file's number.
TEST(ToolbarCommands, EachProcedureReachesTheToolbarsWithItsCall) {
  app::SpeakButtonsOn = true;
  std::vector<std::string> log;
  RecordingToolbars toolbars{log};
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  AddToolbarCommands(commands, toolbars);
  const struct Case {
    app::Procedure procedure;
    app::CommandCall call;
    const char* ran;
    std::vector<std::string> said;
  } cases[] = {
      {app::CommandId::mnuCustomizeToolbars, {}, "frmToolbars", {"Showing customize toolbars dialog"}},
      {app::CommandId::mnuCustomizeRMB,
       {},
       "frmRMBCustomize",
       {"Showing customize right mouse button dialog"}},
      {app::RunTimeCommand::kApplyToolbarSet,
       {"mnuButtonSet2", "&2 Gamma Set", 0, 2, "Gamma Set"},
       "set Gamma Set",
       {"Loading toolbar set Gamma Set"}},
      {app::RunTimeCommand::kQuickPick, {"mnuQuickPick3", "&3 notes.txt", 0, 3, ""}, "recent file 3", {}},
      {app::RunTimeCommand::kBackColor, {"tlbBackColor", "", 0, 0, ""}, "next back colour", {}},
  };
  for (const Case& c : cases) {
    log.clear();
    speech.said.clear();
    const app::CommandTarget* run = commands.Find(c.procedure);
    ASSERT_NE(run, nullptr) << c.procedure.Name();
    (*run)(c.call);
    EXPECT_EQ(log, std::vector<std::string>{c.ran}) << c.procedure.Name();
    EXPECT_EQ(speech.said, c.said) << c.procedure.Name();
  }
  EXPECT_EQ(commands.Filled().size(), std::size(cases));
  app::SpeakButtonsOn = false;
}

}  // namespace
}  // namespace Toolbars

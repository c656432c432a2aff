// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace {

using zt::commandbar::Tavrix;

class StateModuleTest : public ::testing::Test {
 protected:
  StateModuleTest() : bar(zt::commandbar::ReadCatalogue(ZT_CATALOGUE_FILE)) {
    app::SetActiveTB(&bar);
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  ~StateModuleTest() override {
    zt::SetReporter(nullptr);
    app::SetActiveTB(nullptr);
    app::CommandEchoSuppressed = false;
  }
  Tavrix bar;
  std::vector<std::string> reports;
};

TEST_F(StateModuleTest, WritesTheToolFoundWithoutRegardToCase) {
  StateModule::EnableTool("mnuSave", false);
  StateModule::ShowTool("MNUSAVEAS", false);
  StateModule::CheckTool("mnuBatchMode", true);  // a plain command can be checked
  EXPECT_FALSE(bar.Tools("mnuSave")->Enabled());
  EXPECT_FALSE(bar.Tools("mnuSaveAs")->Visible());
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 1);
  StateModule::CheckTool("mnuBatchMode", false);
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(StateModuleTest, UnknownIdsAndNoBarAreReportedOnly) {
  StateModule::EnableTool("mnuNoSuch", true);
  StateModule::ShowTool("mnuNoSuch", true);
  app::CommandEchoSuppressed = false;
  StateModule::CheckTool("mnuNoSuch", true);
  EXPECT_FALSE(app::CommandEchoSuppressed);  // lowered on the failing way out too
  app::SetActiveTB(nullptr);
  StateModule::EnableTool("mnuSave", false);
  EXPECT_EQ(reports, (std::vector<std::string>{"EnableTool: mnuNoSuch", "ShowTool: mnuNoSuch",
                                               "CheckTool: mnuNoSuch", "EnableTool: mnuSave"}));
}

// The flag is up while the check state is written, and down afterwards.
TEST_F(StateModuleTest, EchoFlagAroundTheCheckWrite) {
  struct Watch : zt::commandbar::TavrixView {
    std::vector<bool> seen;
    void ToolChanged(zt::commandbar::Tool&, unsigned) override {
      seen.push_back(app::CommandEchoSuppressed);
    }
  } view;
  bar.SetView(&view);
  StateModule::CheckTool("mnuUseColor", true);
  StateModule::EnableTool("mnuUseColor", false);
  bar.SetView(nullptr);
  EXPECT_EQ(view.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(app::CommandEchoSuppressed);
}

}  // namespace

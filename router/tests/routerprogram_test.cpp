// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routerprogram.h"

#include <gtest/gtest.h>

#include "platform/testing/testroots.h"
#include "router/routermessages.h"
#include "router/routersettings.h"
#include "router/tests/routertestsupport.h"

namespace router {
namespace {

using Args = std::vector<std::string>;

TEST(RouterProgram, UsageAndCommandLineProblems) {
  zt::testing::ScopedRoots roots;
  testing::FakeDesktop desktop;
  desktop.screen = true;
  EXPECT_EQ(RunRouter({}, desktop), 0);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0], std::string("ZNDL Virtual Printer: ") + messages::kUsage);
  EXPECT_NE(desktop.messages[0].find("Usage: Router [-i | -u | -r | -c] [-cmd <command line>] "
                                     "[-to <time>]\r\n"),
            std::string::npos);

  desktop.messages.clear();
  EXPECT_EQ(RunRouter({"/U", "first", "second", "-cmd"}, desktop), 0);
  EXPECT_EQ(desktop.messages,
            (std::vector<std::string>{"ZNDL Virtual Printer: Argument \"second\" ignored.",
                                      "ZNDL Virtual Printer: Switch /cmd did not have its "
                                      "required argument."}));
}

TEST(RouterProgram, InstallUninstallAndTheMachineCommand) {
  zt::testing::ScopedRoots roots;
  testing::FakeDesktop desktop;
  desktop.screen = true;
  // -cmd stores the command exactly as given, before anything else.
  EXPECT_EQ(RunRouter({"-cmd", "/opt/thing -x", "-u"}, desktop), 0);
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/opt/thing -x");
  // -i writes the backend's handler entry: this program and -r.
  EXPECT_EQ(RunRouter({"-I"}, desktop), 0);
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), HandlerCommandLine());
  EXPECT_NE(HandlerCommandLine().find(" -r"), std::string::npos);
  EXPECT_EQ(RunRouter({"-u"}, desktop), 0);
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "");
}

}  // namespace
}  // namespace router

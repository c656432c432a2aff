// Zandrel Tessaly - GPL-3.0-or-later
// The command registry as the composition root fills it: every row of the
// dispatch table that the program has a procedure for finds it there, and
// every procedure the parts add is some row's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A part whose Add…Commands call (or one of whose additions) the root
// leaves out leaves its rows without a procedure: they would answer "not
// available yet".  One added for no row would be work no command reaches.
TEST(ProgramCommands, EveryBuiltRowFindsItsProcedureAndEveryProcedureIsARows) {
  InWholeProgram([](ProgramRun& run) {
    mainframe::CommandDispatcher& d = run.Frame().Dispatcher();
    std::set<std::size_t> named;
    std::vector<std::string> wrong;
    int rows = 0;
    for (const auto* table :
         {&mainframe::MenuRows(), &mainframe::ToolbarRows(), &mainframe::FamilyRowTable()}) {
      for (const mainframe::CommandRow& row : *table) {
        if (!row.target) continue;  // the dispatcher's own Window family
        ++rows;
        named.insert(row.target->Index());
        const bool filled = d.Find(*row.target) != nullptr;
        if (filled != row.built)
          wrong.push_back(row.key + " -> " + row.target->Name() +
                          (filled ? " (marked unbuilt)" : " (no procedure)"));
      }
    }
    EXPECT_GT(rows, 300);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    std::vector<std::string> stray;
    for (app::Procedure p : d.FilledTargets())
      if (!named.count(p.Index())) stray.push_back(p.Name());
    EXPECT_TRUE(stray.empty()) << "added for no row: " << ::testing::PrintToString(stray);
  });
}

}  // namespace

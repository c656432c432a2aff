// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/commandregistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/tests/nullspeech.h"
#include "app/frameface/messagebox.h"
#include "outside/commandbar/catalogue.h"
#include "platform/testing/treepaths.h"

namespace {

using app::CommandId;
using app::CommandRegistry;
using app::RunTimeCommand;

// The ids written at build time are the catalogue's tools as the command bar
// reads them, in the same order: a tool the reader knows always has its id.
TEST(CommandIds, AreTheCatalogueToolsAsTheCommandBarReadsThem) {
  const zt::commandbar::Catalogue catalogue = zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  ASSERT_EQ(catalogue.tools.size(), app::kCommandCount);
  for (std::size_t i = 0; i < catalogue.tools.size(); ++i) {
    const std::string& name = catalogue.tools[i].id;
    EXPECT_EQ(app::kCommandNames[i], name);
    const auto id = app::FindCommand(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(static_cast<std::size_t>(*id), i);
    EXPECT_EQ(app::CommandName(*id), name);
  }
}

TEST(CommandIds, FindsAnIdWithoutRegardToCaseAndNothingElse) {
  EXPECT_EQ(app::FindCommand("MNUSPELLCHECK"), CommandId::mnuSpellCheck);
  EXPECT_EQ(app::FindCommand("mnuspellcheck"), CommandId::mnuSpellCheck);
  for (const char* unknown : {"", "mnuSpelCheck", "mnuSpellCheck ", "mnuDictChoice3", "tlbOpen"}) {
    EXPECT_FALSE(app::FindCommand(unknown)) << unknown;
  }
  static_assert(app::IsCommandName("mnuExtractText"));
  static_assert(!app::IsCommandName("mnuExtractTexts"));
}

// A submenu's numbered entries are its id and 1, 2, 3..., in number order,
// as far as the catalogue has them.
TEST(CommandIds, NumberedEntriesAreTablesByPosition) {
  ASSERT_EQ(app::numbered::mnuWindow.size(), 10u);
  for (std::size_t i = 0; i < app::numbered::mnuWindow.size(); ++i) {
    EXPECT_EQ(app::CommandName(app::numbered::mnuWindow[i]), "mnuWindow" + std::to_string(i + 1));
  }
  ASSERT_EQ(app::numbered::mnuThumbnailSize.size(), 6u);
  EXPECT_EQ(app::numbered::mnuThumbnailSize[5], CommandId::mnuThumbnailSize6);
  static_assert(app::NumberIn(app::numbered::mnuWindow, CommandId::mnuWindow10) == 10);
  static_assert(app::NumberIn(app::numbered::mnuWindow, CommandId::mnuWindowSeparator) == 0);
  static_assert(app::NumberIn(app::numbered::mnuThumbnailSize, CommandId::mnuWindow1) == 0);
}

TEST(CommandRegistry, HoldsOneProcedureForEachCommandAndRunTimeProcedure) {
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  CommandRegistry registry{speech, dialogs};
  EXPECT_TRUE(registry.Filled().empty());
  std::vector<std::string> ran;
  registry.Add(CommandId::mnuSpellCheck, [&](const app::CommandCall& c) { ran.push_back(c.id); });
  registry.Add(RunTimeCommand::kApplyToolbarSet,
               [&](const app::CommandCall& c) { ran.push_back("set " + c.text); });
  // The last command and the last run-time procedure have their own places.
  const auto last = static_cast<CommandId>(app::kCommandCount - 1);
  registry.Add(last, [&](const app::CommandCall&) { ran.push_back("last"); });
  registry.Add(RunTimeCommand::kBackColor, [&](const app::CommandCall&) { ran.push_back("back"); });

  (*registry.Find(CommandId::mnuSpellCheck))({"mnuSpellCheckPopup", "", 0, 0, ""});
  (*registry.Find(RunTimeCommand::kApplyToolbarSet))({"mnuButtonSet2", "", 0, 2, "Mine"});
  (*registry.Find(last))({});
  (*registry.Find(RunTimeCommand::kBackColor))({});
  EXPECT_EQ(ran, (std::vector<std::string>{"mnuSpellCheckPopup", "set Mine", "last", "back"}));
  EXPECT_EQ(registry.Find(CommandId::mnuSpellCheckPopup), nullptr);
  EXPECT_EQ(registry.Find(RunTimeCommand::kDictChoice), nullptr);

  std::vector<std::string> names;
  for (app::Procedure p : registry.Filled()) names.push_back(p.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"mnuSpellCheck", std::string(app::CommandName(last)),
                                             "ApplyToolbarSet", "BackColor"}));

  registry.Remove(CommandId::mnuSpellCheck);
  EXPECT_EQ(registry.Find(CommandId::mnuSpellCheck), nullptr);
}

// Two parts adding the same procedure is a programming error the
// program's start stops at; the first procedure stays.
TEST(CommandRegistry, RefusesASecondProcedureForThePlaceAndAnEmptyOne) {
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  CommandRegistry registry{speech, dialogs};
  std::vector<std::string> ran;
  registry.Add(CommandId::mnuSpellCheck, [&](const app::CommandCall&) { ran.push_back("first"); });
  try {
    registry.Add(CommandId::mnuSpellCheck, [&](const app::CommandCall&) { ran.push_back("second"); });
    ADD_FAILURE() << "the second procedure was taken";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("mnuSpellCheck"), std::string::npos) << e.what();
  }
  EXPECT_THROW(registry.Add(RunTimeCommand::kBackColor, nullptr), std::logic_error);
  EXPECT_EQ(registry.Find(RunTimeCommand::kBackColor), nullptr);
  (*registry.Find(CommandId::mnuSpellCheck))({});
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  // Emptied by its owner, the place takes a procedure again.
  registry.Remove(CommandId::mnuSpellCheck);
  registry.Add(CommandId::mnuSpellCheck, [&](const app::CommandCall&) { ran.push_back("again"); });
  (*registry.Find(CommandId::mnuSpellCheck))({});
  EXPECT_EQ(ran.back(), "again");
}

// A window that answers a command for itself: while its context applies
// the command runs its handler, else the command's own; a second context
// for the command is refused, and Remove takes both away.
// A context as a test sets it.
struct Context final : app::CommandContext {
  explicit Context(bool on = false) : applies(on) {}
  bool Applies() override { return applies; }
  bool applies;
};

TEST(CommandRegistry, AContextsHandlerRunsWhileItAppliesAndTheOwnOtherwise) {
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  CommandRegistry registry{speech, dialogs};
  std::vector<std::string> ran;
  Context dictionaryWindow, always{true}, never;
  registry.Add(CommandId::mnuReadStartReading, [&](const app::CommandCall&) { ran.push_back("reading"); });
  registry.AddInContext(
      CommandId::mnuReadStartReading, &dictionaryWindow,
      [&](const app::CommandCall&) { ran.push_back("page"); });
  const auto read = [&] { (*registry.Find(CommandId::mnuReadStartReading))({}); };
  read();
  dictionaryWindow.applies = true;
  read();
  dictionaryWindow.applies = false;
  read();
  EXPECT_EQ(ran, (std::vector<std::string>{"reading", "page", "reading"}));
  EXPECT_THROW(registry.AddInContext(
                   CommandId::mnuReadStartReading, &always,
                   [&](const app::CommandCall&) { ran.push_back("second"); }),
               std::logic_error);
  EXPECT_THROW(registry.AddInContext(CommandId::mnuReadBack, nullptr, [](const app::CommandCall&) {}),
               std::logic_error);
  // A context alone fills no place of its own.
  registry.AddInContext(
      CommandId::mnuReadBack, &never, [&](const app::CommandCall&) { ran.push_back("back"); });
  EXPECT_EQ(registry.Find(CommandId::mnuReadBack), nullptr);
  dictionaryWindow.applies = true;
  registry.Remove(CommandId::mnuReadStartReading);
  EXPECT_EQ(registry.Find(CommandId::mnuReadStartReading), nullptr);
}

}  // namespace

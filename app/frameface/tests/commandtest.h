// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_TESTS_COMMANDTEST_H
#define APP_FRAMEFACE_TESTS_COMMANDTEST_H

// What the tests of a subsystem's own commands share: a registry for the
// subsystem to fill, its procedures run as the dispatcher runs them, the
// spoken names on and recorded, and one log for the fakes.  A test derives
// from it, makes its fakes over `log` and adds the subsystem's commands in
// its constructor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"

namespace app::testing {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() { SpeakButtonsOn = true; }
  ~CommandTest() override { SpeakButtonsOn = false; }

  // A command as its menu entry runs it; number: the row's argument.
  void Run(CommandId id, int32_t number = 0) {
    Run(Procedure(id), CommandCall{std::string(CommandName(id)), "", 0, number, ""});
  }
  void Run(Procedure procedure, const CommandCall& call) {
    const CommandTarget* run = commands.Find(procedure);
    ASSERT_NE(run, nullptr) << procedure.Name();
    (*run)(call);
  }
  // What the fakes logged and the speech said, forgotten.
  void Clear() {
    log.clear();
    speech.said.clear();
  }
  // The names of the procedures the subsystem filled, sorted.
  std::vector<std::string> FilledNames() const {
    std::vector<std::string> names;
    for (Procedure p : commands.Filled()) names.push_back(p.Name());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> log;
  SpeechRecorder speech;
  app::Dialogs dialogs;
  CommandRegistry commands{speech, dialogs};
};

}  // namespace app::testing

#endif  // APP_FRAMEFACE_TESTS_COMMANDTEST_H

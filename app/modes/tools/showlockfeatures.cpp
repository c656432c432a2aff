// Zandrel Tessaly - GPL-3.0-or-later
// Shows the Lock Features window (and, with --password, the password
// window in create mode) to look at it; it closes after --seconds N
// (default 8).  The settings it would write are those of a scratch root.
//
//   zt_modes_show_lockfeatures [--category N] [--password] [--seconds N]

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "app/core/tests/nullspeech.h"
#include "app/modes/frmlockfeatures.h"
#include "app/modes/frmtesttakingpassword.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "platform/core/errors.h"
#include "platform/core/tempnames.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/testroots.h"

int main(int argc, char** argv) {
  int seconds = 8;
  int category = 1;
  bool password = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--password") password = true;
    else if (option == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (option == "--category" && i + 1 < argc) category = std::atoi(argv[++i]);
  }
  // Every root in a scratch folder: looking writes no real settings.
  const std::string scratch = zt::temp::NewFolder("zt-lockfeatures-", "/tmp");
  if (scratch.empty()) return 1;
  zt::testing::MoveRootsTo(scratch);
  zt::forms::Runtime::Start(argc, argv);
  try {
    app::LockFeaturesLastCategory = category;
    // Nothing around them: no document open, what they ask is not done.
    modes_test::NullStateFacts facts;
    modes_test::NullStateActions actions;
    modes_test::NullModeProgramPorts host;
    app::Modes modes{{facts, actions, host}};
    app::testing::SpeechRecorder silent;
    frmLockFeatures w(modes, silent);
    w.Move(300, 300);
    w.Show();
    frmTestTakingPassword p(host);
    if (password) {
      app::PasswordDialogCreateMode = true;
      p.Move(6000, 1500);
      p.Show();
    }
    auto& quit = w.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

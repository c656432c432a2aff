// Zandrel Tessaly - GPL-3.0-or-later
// The patch installer: its window runs the patch script once and shows
// every step.  The one argument is the patch (a folder or an archive);
// without it, the patch downloaded into the program's patches folder.
// The exit code is 0 when the patch is installed.

#include <filesystem>
#include <string>
#include <system_error>

#include "patcher/dirutils.h"
#include "patcher/frmpatcher.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

int main(int argc, char** argv) {
  // The run's patch log; failures no step reports go to it too.
  modDirUtils::PatchLog log;
  zt::SetReporter([&log](bool, std::string_view procName) {
    const zt::ErrorState& e = zt::PendingError();
    log.Write(1, std::string(procName) + ": " + e.description + " (#" + std::to_string(e.number) +
                     ")");
  });
  zt::forms::Runtime::Start(argc, argv);
  std::string patch;
  if (argc > 1) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(argv[1], ec);
    patch = ec ? std::string(argv[1]) : p.lexically_normal().string();
  }
  int code = 1;
  {
    frmPatcher form(patch, log);
    form.Quit = [&code](int rc) {
      code = rc;
      zt::forms::Runtime::Quit(rc);
    };
    form.Show();
    zt::forms::Runtime::Run();
  }
  // The log goes with main.
  zt::SetReporter(nullptr);
  return code;
}

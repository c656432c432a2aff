// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_FRMPATCHER_H
#define PATCHER_FRMPATCHER_H

// The installer's one window: the report box, and OK, which ends the
// program once the patch script has run.  The script starts when the
// window is first activated; until it has ended, neither OK nor the close
// box ends the program.

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace modDirUtils {
class PatchLog;
}
namespace patcher {
class PatchScript;
}

class frmPatcher : public zt::forms::Form {
 public:
  // patchPath as PatchScript takes it; the script writes to log, which
  // outlives the window.
  frmPatcher(std::string patchPath, modDirUtils::PatchLog& log);
  ~frmPatcher() override;

  void OnActivate() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  // Appends CR LF and the text to the report box, caret at the end.
  void ShowLine(const std::string& text);
  patcher::PatchScript& Script();

  // What ends the program, with its exit code (0 for an installed patch).
  std::function<void(int)> Quit;

  zt::forms::TextBox& Text1;
  zt::forms::CommandButton& Command1;

 private:
  std::unique_ptr<patcher::PatchScript> script_;
  bool started_ = false;
};

#endif  // PATCHER_FRMPATCHER_H

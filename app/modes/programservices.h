// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_PROGRAMSERVICES_H
#define APP_MODES_PROGRAMSERVICES_H

// The program-state services of the locks and the teacher's dialogs in
// the program: the help topics and the help companion window, the main
// frame, the locks the documents opened in this run brought (kept here
// for the run) and the lock hash's cost.  Tests hand the modes their own
// (no help, cheap hashes).  UI thread only.

#include <string>
#include <string_view>
#include <vector>

#include "app/modes/statefacts.h"

namespace app {

class ProgramServices final : public ModeProgramPorts {
 public:
  // The frame outlives this object.
  explicit ProgramServices(ModeFrame& frame) : frame_(frame) {}

  void ShowHelpTopic(std::string_view topic) override;
  void PostHelpCompanionLocks(int32_t bits) override;
  void PostHelpCompanionSettings() override;
  ModeFrame& Frame() override { return frame_; }
  std::vector<std::string>& DocumentLocks() override { return documentLocks_; }
  int LockHashCost() override;

 private:
  ModeFrame& frame_;
  std::vector<std::string> documentLocks_;
};

}  // namespace app

#endif  // APP_MODES_PROGRAMSERVICES_H

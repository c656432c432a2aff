// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_MODEWIRING_H
#define APP_PROGRAM_MODEWIRING_H

// What the modes, the feature locks and the teacher's dialogs ask of the
// program: the program-state services (help topics and the help
// companion window, the frame's side handed on, and the locks the
// documents opened in this run brought, which it keeps).  UI thread only;
// made before the modes, used once the program is made.

#include <string>
#include <vector>

#include "app/modes/statefacts.h"

namespace mainframe {
class FrameSide;
}

namespace program {

class ProgramModePorts final : public app::ModeProgramPorts {
 public:
  // The side outlives this object.
  explicit ProgramModePorts(mainframe::FrameSide& side) : side_(side) {}

  void ShowHelpTopic(std::string_view topic) override;
  void PostHelpCompanionLocks(int32_t bits) override;
  void PostHelpCompanionSettings() override;
  app::ModeFrame& Frame() override;
  std::vector<std::string>& DocumentLocks() override { return documentLocks_; }
  int LockHashCost() override;

 private:
  mainframe::FrameSide& side_;
  std::vector<std::string> documentLocks_;
};

}  // namespace program

#endif  // APP_PROGRAM_MODEWIRING_H

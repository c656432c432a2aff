// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_MODEWIRING_H
#define APP_PROGRAM_MODEWIRING_H

// What the modes, the feature locks and the teacher's dialogs ask of the
// program: help topics and the help companion window, the toolbar handles
// and the scan-end timer of the frame, spell-as-you-type in every open
// document, and the reading language.  UI thread only; made before the
// modes, used once the frame is up (before that the frame's parts do
// nothing).

#include "app/modes/statefacts.h"

namespace mainframe {
class FrameSide;
}

namespace program {

class ProgramSpelling;

class ProgramModeHost final : public app::ModeHost {
 public:
  // Both outlive this object.
  ProgramModeHost(mainframe::FrameSide& side, ProgramSpelling& spelling) : side_(side), spelling_(spelling) {}

  void ShowHelpTopic(std::string_view topic) override;
  void PostHelpCompanionLocks(int32_t bits) override;
  void PostHelpCompanionSettings() override;
  void EnableToolbarToggles(bool enabled) override;
  void SetSpellAsYouType(bool on) override;
  void StartScanEndTimer(int32_t intervalMs) override;
  void StopScanEndTimer() override;
  void ChangeReadingLanguage(int32_t language) override;

 private:
  mainframe::FrameSide& side_;
  ProgramSpelling& spelling_;
};

}  // namespace program

#endif  // APP_PROGRAM_MODEWIRING_H

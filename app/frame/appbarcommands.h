// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_APPBARCOMMANDS_H
#define APP_FRAME_APPBARCOMMANDS_H

// The floating app bar's buttons and lists while the student reads another
// program's text: each runs the frame's command or box on the window read,
// and none does anything once the program has begun to close.

#include <cstdint>

#include "app/frameface/commandids.h"
#include "outside/appbar/appbarwindow.h"

class frmAppIntegration;
namespace browserlink {
class AppBar;
class LinkedWindows;
}  // namespace browserlink
namespace vocalonModule {
class Voices;
}

namespace mainframe {

class FrameSide;

class AppBarCommands final : public zt::appbar::AppBarEvents {
 public:
  // Every argument outlives this object.
  AppBarCommands(FrameSide& side, frmAppIntegration& form, browserlink::LinkedWindows& windows,
                 browserlink::AppBar& bar, vocalonModule::Voices& voices)
      : side_(side), form_(form), windows_(windows), bar_(bar), voices_(voices) {}

  void ReadEvent() override;
  void PauseEvent() override;
  void BackEvent() override;
  void ForwardEvent() override;
  void DictionaryEvent() override;
  void SyllablesEvent() override;
  void MagnifierEvent() override;
  // The bar's choices go to the frame's boxes, whose procedures do the rest.
  void ReadModeEvent(int32_t index) override;
  void ReadUnitEvent(int32_t unit) override;
  void SpeedEvent(int32_t wordsPerMinute) override;
  void ReloadEvent() override;
  // Back to the program's own window.
  void ReturnEvent() override;
  // The bar goes; the windows keep what they were lent, and the frame's
  // close asks whether the program ends with the session.
  void ExitEvent() override;

 private:
  void Run(app::CommandId id);
  FrameSide& side_;
  frmAppIntegration& form_;
  browserlink::LinkedWindows& windows_;
  browserlink::AppBar& bar_;
  vocalonModule::Voices& voices_;
};

}  // namespace mainframe

#endif  // APP_FRAME_APPBARCOMMANDS_H

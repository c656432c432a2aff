// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/commandbarevents.h"

#include "app/mainframe/dispatchseam.h"
#include "app/modes/commandstate.h"
#include "platform/core/errors.h"

namespace mainframe {

void ExitCommand() {
  zt::Guard("frmMDI::ExitCommand()", [] {
    DispatchSeam& seam = Seam();
    seam.StopReading();
    seam.ShowHourglass();
    app::ReadTheWebSessionEnded = false;
    seam.StartShutdownTimer(500);
  });
}

}  // namespace mainframe

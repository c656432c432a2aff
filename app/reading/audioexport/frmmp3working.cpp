// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/frmmp3working.h"

using namespace zt::forms;

namespace audioexport {

frmMP3Working::frmMP3Working() : Form("frmMP3Working"), lblWorking(Add<Label>("lblWorking")) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Queueing Audio Job");
  Resize(4680, 900);
  lblWorking.Move(240, 300, 4200, 300);
  lblWorking.SetCaption("Queueing audio job for processing, please wait...");
}

void frmMP3Working::OnLoad() { SetTopmost(true); }

// Stays on top of every window, also after another took the focus.
void frmMP3Working::OnActivate() { SetTopmost(true); }

}  // namespace audioexport

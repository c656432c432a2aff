// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_SCANCOMMANDS_H
#define APP_FRAME_SCANCOMMANDS_H

// The Scan menu's commands, and the command sets the frame applies when a
// scanner is found or missing and when colour scanning is switched.

namespace app {
class Modes;
}

namespace mainframe {

class frmMDI;

void FillScanCommands(frmMDI& frame);

// frmMDI.SetUpScanner: the scan commands of a found scanner, the colour
// ones when colour scanning is on.
void SetUpScanner(app::Modes& modes, bool colourScanning);
// frmMDI.SetUpNoScanner: every scan command off, and the status text.
void SetUpNoScanner(app::Modes& modes);
// frmMDI.SetColorScanning / SetBWScanning, the colour flag already set.
void SetColorOrBWScanning(app::Modes& modes, bool batchMode);

}  // namespace mainframe

#endif  // APP_FRAME_SCANCOMMANDS_H

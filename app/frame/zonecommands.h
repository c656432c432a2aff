// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_ZONECOMMANDS_H
#define APP_FRAME_ZONECOMMANDS_H

// The zone editor's and the header/footer editor's commands, and the fill
// of the page's drawn rectangle with a standard or a picked colour,
// filled into the frame's dispatcher over its zones neighbour.

namespace mainframe {

class frmMDI;

void FillZoneCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_ZONECOMMANDS_H

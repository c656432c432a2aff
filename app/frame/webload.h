// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_WEBLOAD_H
#define APP_FRAME_WEBLOAD_H

// Read the Web at the frame's load: its commands hidden where web reading
// cannot work, and the browser add-on's start from the command line or a
// later start's hand-over.  The command itself is Read the Web's own.

namespace mainframe {

struct FramePorts;

// The load's check: the commands hidden when web reading cannot work.
void HideReadTheWebWhereImpossible(FramePorts& n);
// "-firefox": browser mode and the add-on's listener, unless on already.
void StartBrowserLink(FramePorts& n);

}  // namespace mainframe

#endif  // APP_FRAME_WEBLOAD_H

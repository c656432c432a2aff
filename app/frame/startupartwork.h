// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_STARTUPARTWORK_H
#define APP_FRAME_STARTUPARTWORK_H

// The start-up artwork behind the splash, user-name and about windows: an
// open book under an evening sky with sound waves rising from its pages,
// drawn to fit any size.

namespace zt::forms {
class Canvas;
}

namespace mainframe {

void PaintStartupArtwork(zt::forms::Canvas& canvas);

}  // namespace mainframe

#endif  // APP_FRAME_STARTUPARTWORK_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HANDOVERPOLL_H
#define APP_FRAME_HANDOVERPOLL_H

// The running instance's side of a second start: every tick of the
// frame's fileTimer takes what later starts handed over.  A file brings
// the frame back to its normal state and opens, and from then on the poll
// runs every second instead of every five.  Nothing is reported: a
// request that cannot be served is gone, as a second start expects.

namespace app {
class Dialogs;
}

namespace mainframe {

class frmMDI;

inline constexpr int kFirstPollMs = 5000;
inline constexpr int kLaterPollMs = 1000;

void PollHandOvers(frmMDI& frame);

// At the first activation: names each printout the router kept in the
// documents folder because the program it started for it ended before
// opening it (and that is still there), in a box of dialogs.
void TellKeptPrintouts(app::Dialogs& dialogs);

}  // namespace mainframe

#endif  // APP_FRAME_HANDOVERPOLL_H

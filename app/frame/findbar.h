// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FINDBAR_H
#define APP_FRAME_FINDBAR_H

// The find bar at the foot of the frame (a phrase box, Find Next, Hide
// and Advanced).  Find Next searches the active document from its
// selection, page after page with wrap-around; Advanced opens the find
// and replace dialog through the frame's search neighbour.  Without it
// the bar finds nothing.

#include <memory>

namespace mainframe {

class frmMDI;

class FindBar {
 public:
  // Puts the bar's controls on the frame's find holder and connects them;
  // the frame owns the bar.
  explicit FindBar(frmMDI& frame);
  ~FindBar();
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  // Lays the controls out on the holder's width.
  void Layout();
  // The bar has just shown: its phrase (the one the search kept, if any)
  // selected in the box, which takes the focus.
  void Shown();

 private:
  struct Controls;
  frmMDI& frame_;
  std::shared_ptr<Controls> bar_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FINDBAR_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_READCOMMANDS_H
#define APP_FRAME_READCOMMANDS_H

// The reading controls of the frame: the combo bars and the note pop-up.
// The Read menu's commands are reading's own
// (app/reading/engine/readingcommands.h), the View menu's the page
// view's (app/pageview/pagecommands.h) and the document windows'
// (app/docwindow/documentcommands.h).

#include <memory>

#include "app/frame/combobars.h"

namespace zt::forms {
class Timer;
}

namespace mainframe {

class frmMDI;

// The note pop-up: a document window asks for it (after setting the note
// whose menu is wanted) through RequestNotePopup; the frame opens the menu
// 50 ms later, once, when it has the notes' answers.
class NotePopup {
 public:
  explicit NotePopup(frmMDI& frame);
  ~NotePopup();
  NotePopup(const NotePopup&) = delete;
  NotePopup& operator=(const NotePopup&) = delete;

  void RequestNotePopup();
  zt::forms::Timer& tmrAnnPopup();
  // The timer's tick.
  void ShowNotePopup();

 private:
  frmMDI& frame_;
  zt::forms::Timer& timer_;
};

// Everything of reading on the frame: the combo bars and the note pop-up.
// Made before the frame's load; the program keeps it for the frame's life.
struct ReadControls {
  explicit ReadControls(frmMDI& frame);
  ~ReadControls();
  ComboBars bars;
  NotePopup notePopup;
};


}  // namespace mainframe

#endif  // APP_FRAME_READCOMMANDS_H

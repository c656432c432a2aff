// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/readcommands.h"

#include <string>

#include "app/core/application.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/frameface/framestate.h"
#include "app/frame/frmmdi.h"
#include "app/modes/commandsets.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/forms/timer.h"

namespace mainframe {

// --- Note pop-up ---------------------------------------------------------------------

NotePopup::NotePopup(frmMDI& frame) : frame_(frame), timer_(frame.Add<zt::forms::Timer>("tmrAnnPopup")) {
  // Opens the note pop-up menu from a timer that starts switched off. A request only switches the
  // timer on; its tick switches it off again, asks the notes about the wanted note, sets the
  // menu's checks from the answers and then opens the menu. ReadControls keeps this together with
  // the combo bars.
  timer_.SetEnabled(false);
  timer_.SetInterval(50);
  timer_.Tick = [this] { ShowNotePopup(); };
}

NotePopup::~NotePopup() {
  // The tick handler captures this object, so the timer is stopped and the handler dropped before
  // the object goes; a later tick would call into freed memory.
  timer_.SetEnabled(false);
  timer_.Tick = nullptr;
}

void NotePopup::RequestNotePopup() { timer_.SetEnabled(true); }
zt::forms::Timer& NotePopup::tmrAnnPopup() { return timer_; }

void NotePopup::ShowNotePopup() {
  // One request opens the menu once.
  timer_.SetEnabled(false);
  Notes::FrameNotes* notes = frame_.Ports().notes;
  const int16_t t = frame_.Ports().documents.ActiveDocTag();
  if (t <= 0 || !notes) return;
  app::Modes& modes = frame_.Ports().modes;
  const char* name = "frmMDI::tmrAnnPopup_Timer()";
  int32_t n = -1;
  int32_t width = 0;
  zt::Guard(name, [&] { n = notes->GetNoteIndexNumber(t); });
  zt::Guard(name, [&] { width = notes->GetNoteWidth(t, n); });
  zt::Guard(name, [&] { modes.CheckTool(app::CommandId::mnuAnnPopupSticky, notes->IsStickyNoteAnnotation(t, n)); });
  zt::Guard(name, [&] { modes.CheckTool(app::CommandId::mnuAnnPopupText, notes->IsTextNoteAnnotation(t, n)); });
  // The sign of the width picks the checked item: 200 checks the fixed width and allows sizing, -1
  // checks the automatic one, and 0, the starting value, checks neither and leaves sizing off.
  zt::Guard(name, [&] { modes.CheckTool(app::CommandId::mnuAnnPopupFixedWidth, width > 0); });
  zt::Guard(name, [&] { modes.CheckTool(app::CommandId::mnuAnnPopupAutoWidth, width < 0); });
  // Only a note of fixed width can be resized.
  zt::Guard(name, [&] { modes.EnableTool(app::CommandId::mnuAnnPopupSize, width > 0); });
  zt::Guard(name, [&] {
    zt::commandbar::Tavrix* bar = modes.ActiveTB();
    // Without an active bar the menu is quietly left out, while a bar that lacks the menu raises
    // an error.
    if (!bar) return;
    auto tool = bar->Tools().Find(app::CommandName(app::CommandId::mnuAnnPopupMenu));
    if (!tool) throw zt::Error(5, "the note pop-up menu is missing");
    bar->PopUp(*tool);
  });
  // The early return above leaves only its own lambda, so this step runs even when no menu was
  // opened.
  zt::Guard(name, [&] { notes->ClearPropsAnn(t); });
}

// --- Everything together ---------------------------------------------------------------

ReadControls::ReadControls(frmMDI& frame) : bars(frame), notePopup(frame) {}
ReadControls::~ReadControls() = default;


}  // namespace mainframe

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/readcommands.h"

#include <functional>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/frame/dispatchtable.h"
#include "app/frameface/framestate.h"
#include "app/frame/frmmdi.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/voicenotes/framevoicenotes.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/forms/timer.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

void FillOwn(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// --- View: pages and annotations --------------------------------------------------

void FillPages(CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  using Move = void (docwindow::FrameDocuments::*)(int16_t);
  const std::pair<Cmd, Move> moves[] = {
      {Cmd::mnuFirstPage, &docwindow::FrameDocuments::GoToFirstPage},
      {Cmd::mnuLastPage, &docwindow::FrameDocuments::GoToLastPage},
      {Cmd::mnuNextPage, &docwindow::FrameDocuments::GoToNextPage},
      {Cmd::mnuPreviousPage, &docwindow::FrameDocuments::GoToPreviousPage}};
  for (const auto& [id, move] : moves) {
    const Move m = move;
    FillOwn(d, id, [&n, m](const CommandCall&) { (n.documents.*m)(n.documents.ActiveDocTag()); });
  }
  FillOwn(d, Cmd::mnuSavePageSettings, [&n](const CommandCall&) {
    Speak("Saving page view");
    n.documents.SavePageView();
  });
  FillOwn(d, Cmd::mnuForgetPageView, [&n](const CommandCall&) {
    Speak("Forgetting page view");
    n.documents.ForgetPageView();
  });
}

void FillAnnotations(CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  docwindow::FrameDocuments& docs = n.documents;
  FillOwn(d, Cmd::mnuShowAnnotationsNotes, [&docs, &n](const CommandCall&) {
    zt::Guard("mnuShowAnnotationsNotes_Click", [&docs, &n] {
      const int16_t t = docs.ActiveDocTag();
      if (t <= 0) return;
      const bool show = !docs.ShowAnns(t, "ShowNoteAnns");
      docs.SetShowAnns(t, "ShowNoteAnns", show);
      n.modes.CheckTool("mnuShowAnnotationsNotes", show);
      if (show) {
        Speak("Showing all note annotations");
      } else {
        Speak("Hiding all note annotations");
        if (docs.ActiveDocHasSelectedNote()) {
          // The focus drops the selection; a note still selected is a fault.
          docs.FocusDocument(t);
          if (docs.ActiveDocHasSelectedNote()) {
            throw zt::Error(5, "a note is still selected after the notes were hidden");
          }
        }
        if (n.modes.Facts().ImageControlVisible(t)) docs.ImageControlRemoveNoteAnnotations(t);
      }
      n.modes.UpdateNoteTools(t);
    });
  });
  FillOwn(d, Cmd::mnuShowAnnotationsSounds, [&docs, &n](const CommandCall&) {
    zt::Guard("mnuShowAnnotationsSounds_Click", [&docs, &n] {
      const int16_t t = docs.ActiveDocTag();
      if (t <= 0) return;
      const bool show = !docs.ShowAnns(t, "ShowSoundAnns");
      docs.SetShowAnns(t, "ShowSoundAnns", show);
      n.modes.CheckTool("mnuShowAnnotationsSounds", show);
      Speak(show ? "Showing all voice notes" : "Hiding all voice notes");
      if (n.voiceNotes) n.voiceNotes->RedrawAnchors(t);
      n.modes.UpdateNoteTools(t);
    });
  });
  struct Toggle {
    Cmd id;
    const char* flag;
    const char* shown;
    const char* hidden;
  };
  const Toggle highlights[] = {
      {Cmd::mnuShowAnnotationsHighlighting, "ShowHighlightingAnns",
       "Showing all highlighting annotations", "Hiding all highlighting annotations"},
      {Cmd::mnuShowAnnotationsCircles, "ShowCircleAnns", "Showing all circle annotations",
       "Hiding all circle annotations"}};
  for (const Toggle& g : highlights) {
    FillOwn(d, g.id, [&docs, &n, g](const CommandCall&) {
      const int16_t t = docs.ActiveDocTag();
      if (t <= 0) return;
      const bool show = !docs.ShowAnns(t, g.flag);
      docs.SetShowAnns(t, g.flag, show);
      n.modes.CheckTool(g.id, show);
      Speak(show ? g.shown : g.hidden);
      docs.ImageControlRemoveHighlightAnnotations(t);
      docs.UpdateEditCommands(t);
    });
  }
  FillOwn(d, Cmd::mnuShowAnnotationsBookmarks, [&docs, &n](const CommandCall&) {
    const int16_t t = docs.ActiveDocTag();
    // Without a document there is no window whose bookmarks could show.
    if (t <= 0) return;
    const bool show = !docs.ShowAnns(t, "ShowBookmarkAnns");
    docs.SetShowAnns(t, "ShowBookmarkAnns", show);
    n.modes.CheckTool("mnuShowAnnotationsBookmarks", show);
    Speak(show ? "Showing all bookmark annotations" : "Hiding all bookmark annotations");
    if (n.voiceNotes) n.voiceNotes->RedrawAnchors(t);
    docs.UpdateEditCommands(t);
  });
}

}  // namespace

void FillReadCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FillPages(d);
  FillAnnotations(d);
}

// --- Note pop-up ---------------------------------------------------------------------

NotePopup::NotePopup(frmMDI& frame) : frame_(frame), timer_(frame.Add<zt::forms::Timer>("tmrAnnPopup")) {
  timer_.SetEnabled(false);
  timer_.SetInterval(50);
  timer_.Tick = [this] { ShowNotePopup(); };
}

NotePopup::~NotePopup() {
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
  zt::Guard(name, [&] { modes.CheckTool("mnuAnnPopupSticky", notes->IsStickyNoteAnnotation(t, n)); });
  zt::Guard(name, [&] { modes.CheckTool("mnuAnnPopupText", notes->IsTextNoteAnnotation(t, n)); });
  zt::Guard(name, [&] { modes.CheckTool("mnuAnnPopupFixedWidth", width > 0); });
  zt::Guard(name, [&] { modes.CheckTool("mnuAnnPopupAutoWidth", width < 0); });
  // Only a note of fixed width can be resized.
  zt::Guard(name, [&] { modes.EnableTool("mnuAnnPopupSize", width > 0); });
  zt::Guard(name, [&] {
    zt::commandbar::Tavrix* bar = app::ActiveTB();
    if (!bar) return;
    auto tool = bar->Tools().Find("mnuAnnPopupMenu");
    if (!tool) throw zt::Error(5, "the note pop-up menu is missing");
    bar->PopUp(*tool);
  });
  zt::Guard(name, [&] { notes->ClearPropsAnn(t); });
}

// --- Everything together ---------------------------------------------------------------

ReadControls::ReadControls(frmMDI& frame) : bars(frame), notePopup(frame) { FillReadCommands(frame); }
ReadControls::~ReadControls() = default;


}  // namespace mainframe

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
#include "app/pageview/pageviewface.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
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
bool ShowsText(FramePorts& n, int16_t t) { return t > 0 && n.modes.Facts().IsDisplayingText(t); }
bool ShowsPicture(FramePorts& n, int16_t t) { return t > 0 && n.modes.Facts().IsDisplayingPicture(t); }
void Exclaim(const std::string& text) {
  std::string prompt;
  varModule::ZNDLBox(text, &prompt, 0, 48);
}

// --- View: fit, zoom, rotate ---------------------------------------------------------

void FillView(CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  struct Fit {
    Cmd id;
    const char* speech;
    const char* refusal;
    void (*run)(FramePorts&, int16_t doc);
    bool needsDocument;
  };
  const Fit fits[] = {
      {Cmd::mnuViewFitToTextWidth, "Fitting to text width",
       "Can't fit to text width on text files!",
       [](FramePorts& x, int16_t t) { x.view.FitToTextWidth(t); }, true},
      {Cmd::mnuViewFitToTextHeight, "Fitting to text height", "Can't fit to height on text files!",
       [](FramePorts& x, int16_t t) { x.view.FitToTextHeight(t); }, false},
      {Cmd::mnuViewFitToWidth, "Fitting to width", "Can't fit to width on text files!",
       [](FramePorts& x, int16_t) { x.view.FitToWidth(); }, false},
      {Cmd::mnuViewFitToHeight, "Fitting to height", "Can't fit to height on text files!",
       [](FramePorts& x, int16_t) { x.view.FitToHeight(); }, false},
  };
  for (const Fit& f : fits) {
    FillOwn(d, f.id, [&n, f](const CommandCall&) {
      if (f.needsDocument && n.documents.NoActiveDoc()) return;
      Speak(f.speech);
      const int16_t t = n.documents.ActiveDocTag();
      if (ShowsText(n, t)) {
        Exclaim(f.refusal);
        return;
      }
      f.run(n, t);
    });
  }
  FillOwn(d, Cmd::mnuFormatFitToPage, [&n](const CommandCall&) {
    const int16_t t = n.documents.ActiveDocTag();
    if (t < 1) return;
    Speak("Fitting to page");
    if (ShowsText(n, t)) {
      Exclaim("Can't fit to page on text files!");
      return;
    }
    // A page taller than wide fits by height, any other by width.
    n.view.ImgControlFitToCommand(t, n.view.ImageWidth(t) < n.view.ImageHeight(t));
  });
  // The zoom spin buttons run these two too.
  FillOwn(d, Cmd::mnuZoomIn, [&n](const CommandCall&) {
    const int16_t t = n.documents.ActiveDocTag();
    const int32_t zoom = n.view.GetZoomPercent();
    if ((ShowsText(n, t) && zoom == 720) || (ShowsPicture(n, t) && zoom == 2000)) {
      Speak("Zoom at maximum");
      return;
    }
    Speak("Zooming in to " + std::to_string(zoom + 10) + " percent");
    n.view.ZoomIn();
  });
  FillOwn(d, Cmd::mnuZoomOut, [&n](const CommandCall&) {
    const int16_t t = n.documents.ActiveDocTag();
    const int32_t zoom = n.view.GetZoomPercent();
    if ((ShowsText(n, t) && zoom == 80) || (ShowsPicture(n, t) && zoom == 25)) {
      Speak("Zoom at minimum");
      return;
    }
    Speak("Zooming out to " + std::to_string(zoom - 10) + " percent");
    n.view.ZoomOut();
  });
  FillOwn(d, Cmd::mnuZoom100, [&n](const CommandCall&) {
    Speak("Zooming to one hundred percent");
    n.view.Zoom100();
  });
  FillOwn(d, Cmd::mnuZoomToMyZoom, [&n](const CommandCall&) { n.view.ZoomToMyZoom(); });
  struct Rotation {
    Cmd id;
    const char* speech;
    void (pageview::FramePageView::*rotate)();
  };
  for (const Rotation& r :
       {Rotation{Cmd::mnuRotateRight, "Rotating right", &pageview::FramePageView::RotatePageRight},
        Rotation{Cmd::mnuRotateLeft, "Rotating left", &pageview::FramePageView::RotatePageLeft},
        Rotation{Cmd::mnuRotate180, "Inverting", &pageview::FramePageView::RotatePage180}}) {
    FillOwn(d, r.id, [&n, r](const CommandCall&) {
      Speak(r.speech);
      (n.view.*r.rotate)();
    });
  }
  // The page's zoom pop-up: no speech; the page view keeps the point of
  // the last right-button click.
  const std::pair<Cmd, int16_t> fixed[] = {
      {Cmd::mnuRightButtonZoom75, 75},   {Cmd::mnuRightButtonZoom100, 100},
      {Cmd::mnuRightButtonZoom200, 200}, {Cmd::mnuRightButtonZoom300, 300},
      {Cmd::mnuRightButtonZoom400, 400}, {Cmd::mnuRightButtonZoom500, 500}};
  for (const auto& [id, percent] : fixed) {
    const int16_t p = percent;
    FillOwn(d, id, [&n, p](const CommandCall&) { n.view.ZoomAndFocus(p); });
  }
  FillOwn(d, Cmd::mnuRightButtonZoomIn10, [&n](const CommandCall&) {
    n.view.ZoomAndFocus(static_cast<int16_t>(n.view.GetZoomPercent() + 10));
  });
  FillOwn(d, Cmd::mnuRightButtonZoomOut10, [&n](const CommandCall&) {
    n.view.ZoomAndFocus(static_cast<int16_t>(n.view.GetZoomPercent() - 10));
  });
  FillOwn(d, Cmd::mnuRightButtonZoomMyZoom,
          [&n](const CommandCall&) { n.view.ZoomAndFocus(n.view.GetMyZoom()); });
}

// --- View: pages, thumbnails, annotations --------------------------------------------------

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

void FillThumbnailsAndAnnotations(CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  docwindow::FrameDocuments& docs = n.documents;
  FillOwn(d, Cmd::mnuPageThumbnail, [&n](const CommandCall&) {
    zt::Guard("mnuPageThumbnail_Click", [&n] {
      n.view.SetShowThumbnail(!n.view.ThumbnailPaneShown());
      Speak(n.view.ThumbnailPaneShown() ? "Showing page thumbnail" : "Hiding page thumbnail");
    });
  });
  FillOwn(d, Cmd::mnuThumbnailView, [&n](const CommandCall&) {
    const int16_t t = n.documents.ActiveDocTag();
    n.view.SetThumbnailView(!n.modes.Facts().ThumbView(t));
    if (n.modes.Facts().ThumbView(t)) {
      Speak("Thumbnail view enabled");
    } else {
      Speak("Thumbnail view disabled");
      n.documents.ZoomDocument(t, n.view.GetZoomPercent());
    }
  });
  const char* sizes[] = {"smallest", "small", "medium", "large", "largest", "jumbo"};
  constexpr Cmd kSizes[] = {Cmd::mnuThumbnailSize1, Cmd::mnuThumbnailSize2, Cmd::mnuThumbnailSize3,
                            Cmd::mnuThumbnailSize4, Cmd::mnuThumbnailSize5, Cmd::mnuThumbnailSize6};
  for (int16_t i = 0; i < 6; ++i) {
    const auto size = static_cast<int16_t>(i + 1);
    const std::string speech = std::string("Thumbnail size set to ") + sizes[i];
    FillOwn(d, kSizes[i], [&n, size, speech](const CommandCall&) {
      Speak(speech);
      n.view.SetThumbnailSize(size);
    });
  }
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
  FillView(d);
  FillPages(d);
  FillThumbnailsAndAnnotations(d);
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

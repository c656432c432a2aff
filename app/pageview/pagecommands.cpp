// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pagecommands.h"

#include <string>
#include <utility>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/statefacts.h"
#include "app/modes/toolchecks.h"
#include "app/pageview/pageviewface.h"
#include "platform/core/errors.h"

namespace pageview {
namespace {

using Cmd = app::CommandId;

// Fills the command registry with handlers that mostly speak a confirmation and then call the page
// view, some of them first checking what the active window shows. AddPageViewCommands runs the
// four group functions at set-up; the page view itself is called only later, when the registry
// runs a stored lambda. The lambdas refer to the view, the speech port and the dialogs by
// reference, so those must live on. Handlers that depend on the document ask for the active tag at
// each run, never at registration.
void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }
// Tag 0 means no document, so the facts are asked only about a positive tag. With no document both
// this and ShowsPicture are false, and the text refusals below do not apply.
bool ShowsText(const PageCommandDocuments& n, int16_t t) {
  return t > 0 && n.facts.IsDisplayingText(t);
}
bool ShowsPicture(const PageCommandDocuments& n, int16_t t) {
  return t > 0 && n.facts.IsDisplayingPicture(t);
}
void Exclaim(app::Dialogs& dialogs, const std::string& text) {
  // The prompt is there only to fill the argument; nothing reads it after the call.
  std::string prompt;
  dialogs.ZNDLBox(text, &prompt, 0, 48);
}

// --- View: fit, zoom, rotate ---------------------------------------------------------

void AddView(app::CommandRegistry& commands, FramePageView& view,
             const PageCommandDocuments& n) {
  app::SpeechPorts& feedback = commands.Speech();
  struct Fit {
    Cmd id;
    const char* speech;
    const char* refusal;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They are
    // handed the view and the tag instead, and the two whole-page fits ignore the tag.
    void (*run)(FramePageView&, int16_t doc);
    // When true, the command ends before any speech if no document is active. The other rows speak
    // and go on to the view even then.
    bool needsDocument;
  };
  const Fit fits[] = {
      {Cmd::mnuViewFitToTextWidth, "Fitting to text width",
       "Can't fit to text width on text files!",
       [](FramePageView& x, int16_t t) { x.FitToTextWidth(t); }, true},
      {Cmd::mnuViewFitToTextHeight, "Fitting to text height", "Can't fit to height on text files!",
       [](FramePageView& x, int16_t t) { x.FitToTextHeight(t); }, false},
      {Cmd::mnuViewFitToWidth, "Fitting to width", "Can't fit to width on text files!",
       [](FramePageView& x, int16_t) { x.FitToWidth(); }, false},
      {Cmd::mnuViewFitToHeight, "Fitting to height", "Can't fit to height on text files!",
       [](FramePageView& x, int16_t) { x.FitToHeight(); }, false},
  };
  for (const Fit& f : fits) {
    // The row f is captured by copy because the fits array is local and is gone once AddView
    // returns. The copy of n still refers to the caller's windows and facts.
    commands.Add(f.id,
                 [&view, n, f, &feedback, &dialogs = commands.Dialogs()](const app::CommandCall&) {
                   if (f.needsDocument && n.windows.NoActiveDoc()) return;
                   // Speech comes before the text check, so on a text file the user hears the
                   // command's name and then gets the refusal box.
                   Speak(feedback, f.speech);
                   const int16_t t = n.windows.ActiveDocTag();
                   if (ShowsText(n, t)) {
                     Exclaim(dialogs, f.refusal);
                     return;
                   }
                   f.run(view, t);
                 });
  }
  commands.Add(Cmd::mnuFormatFitToPage,
               [&view, n, &feedback, &dialogs = commands.Dialogs()](const app::CommandCall&) {
                 const int16_t t = n.windows.ActiveDocTag();
                 // Tested before speaking, unlike the fits above: without a document this command
                 // stays silent. Further down, a 600 by 800 page fits by height, while an 800 by
                 // 800 page, or one with no picture (0 by 0), fits by width.
                 if (t < 1) return;
                 Speak(feedback, "Fitting to page");
                 if (ShowsText(n, t)) {
                   Exclaim(dialogs, "Can't fit to page on text files!");
                   return;
                 }
                 // A page taller than wide fits by height, any other by width.
                 view.ImgControlFitToCommand(t, view.ImageWidth(t) < view.ImageHeight(t));
               });
  // The zoom spin buttons run these two too.
  commands.Add(Cmd::mnuZoomIn, [&view, n, &feedback](const app::CommandCall&) {
    const int16_t t = n.windows.ActiveDocTag();
    const int32_t zoom = view.GetZoomPercent();
    // The upper limit depends on what the window shows: 720 for text, 2000 for a picture. The test
    // is for the exact value: a picture at 1990 is announced as going to 2000, and at 2000 the
    // view is not called at all.
    if ((ShowsText(n, t) && zoom == 720) || (ShowsPicture(n, t) && zoom == 2000)) {
      Speak(feedback, "Zoom at maximum");
      return;
    }
    // The spoken figure is worked out from the zoom read before the change, 100 giving "110
    // percent", and is not read back from the view. If the step of ZoomIn changes, this 10 has to
    // change with it.
    Speak(feedback, "Zooming in to " + std::to_string(zoom + 10) + " percent");
    view.ZoomIn();
  });
  commands.Add(Cmd::mnuZoomOut, [&view, n, &feedback](const app::CommandCall&) {
    const int16_t t = n.windows.ActiveDocTag();
    const int32_t zoom = view.GetZoomPercent();
    // The lower limits are 80 for text and 25 for a picture. At the limit only the message is
    // spoken and the zoom is left alone.
    if ((ShowsText(n, t) && zoom == 80) || (ShowsPicture(n, t) && zoom == 25)) {
      Speak(feedback, "Zoom at minimum");
      return;
    }
    Speak(feedback, "Zooming out to " + std::to_string(zoom - 10) + " percent");
    view.ZoomOut();
  });
  commands.Add(Cmd::mnuZoom100, [&view, &feedback](const app::CommandCall&) {
    Speak(feedback, "Zooming to one hundred percent");
    view.Zoom100();
  });
  commands.Add(Cmd::mnuZoomToMyZoom, [&view](const app::CommandCall&) { view.ZoomToMyZoom(); });
  struct Rotation {
    Cmd id;
    const char* speech;
    // A pointer to a virtual member, so calling it on the view still reaches the implementing
    // class's own rotation.
    void (FramePageView::*rotate)();
  };
  for (const Rotation& r :
       {Rotation{Cmd::mnuRotateRight, "Rotating right", &FramePageView::RotatePageRight},
        Rotation{Cmd::mnuRotateLeft, "Rotating left", &FramePageView::RotatePageLeft},
        Rotation{Cmd::mnuRotate180, "Inverting", &FramePageView::RotatePage180}}) {
    // The copy of r is needed because the braced list lives only as long as the loop, while the
    // handler runs much later.
    commands.Add(r.id, [&view, r, &feedback](const app::CommandCall&) {
      Speak(feedback, r.speech);
      (view.*r.rotate)();
    });
  }
  // The page's zoom pop-up: no speech; the page view keeps the point of
  // the last right-button click.
  const std::pair<Cmd, int16_t> fixed[] = {
      {Cmd::mnuRightButtonZoom75, 75},   {Cmd::mnuRightButtonZoom100, 100},
      {Cmd::mnuRightButtonZoom200, 200}, {Cmd::mnuRightButtonZoom300, 300},
      {Cmd::mnuRightButtonZoom400, 400}, {Cmd::mnuRightButtonZoom500, 500}};
  for (const auto& [id, percent] : fixed) {
    // A plain copy is made because C++17 does not let a lambda capture a structured binding such
    // as percent.
    const int16_t p = percent;
    commands.Add(id, [&view, p](const app::CommandCall&) { view.ZoomAndFocus(p); });
  }
  // The sum is an int, hence the cast back. The zoom is read when the entry is chosen, so from 100
  // one use asks for 110 and the next starts from whatever zoom is then in force.
  commands.Add(Cmd::mnuRightButtonZoomIn10, [&view](const app::CommandCall&) {
    view.ZoomAndFocus(static_cast<int16_t>(view.GetZoomPercent() + 10));
  });
  commands.Add(Cmd::mnuRightButtonZoomOut10, [&view](const app::CommandCall&) {
    view.ZoomAndFocus(static_cast<int16_t>(view.GetZoomPercent() - 10));
  });
  // My Zoom is also read at each use, so a changed setting applies from the next click without
  // adding the command again.
  commands.Add(Cmd::mnuRightButtonZoomMyZoom,
               [&view](const app::CommandCall&) { view.ZoomAndFocus(view.GetMyZoom()); });
}

// --- View: thumbnails ------------------------------------------------------------------

void AddThumbnails(app::CommandRegistry& commands, FramePageView& view,
                   const PageCommandDocuments& n) {
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuPageThumbnail, [&view, &feedback](const app::CommandCall&) {
    zt::Guard("mnuPageThumbnail_Click", [&view, &feedback] {
      // Toggles the pane, then asks for its state again to choose the words. The second question
      // must follow the change, so that the speech tells what the pane now does and not what was
      // requested.
      view.SetShowThumbnail(!view.ThumbnailPaneShown());
      Speak(feedback,
            view.ThumbnailPaneShown() ? "Showing page thumbnail" : "Hiding page thumbnail");
    });
  });
  commands.Add(Cmd::mnuThumbnailView, [&view, n, &feedback](const app::CommandCall&) {
    const int16_t t = n.windows.ActiveDocTag();
    view.SetThumbnailView(!n.facts.ThumbView(t));
    // The fact is read again after the switch, so the message matches the state really reached.
    if (n.facts.ThumbView(t)) {
      Speak(feedback, "Thumbnail view enabled");
    } else {
      Speak(feedback, "Thumbnail view disabled");
      // On leaving the thumbnail view the window is zoomed again to the percent in force; entering
      // it needs no such call.
      n.windows.ZoomDocument(t, view.GetZoomPercent());
    }
  });
  const char* sizes[] = {"smallest", "small", "medium", "large", "largest", "jumbo"};
  // Runs parallel to sizes: the same index must mean the same size in both arrays, and the loop's
  // bound of 6 must match their length.
  constexpr Cmd kSizes[] = {Cmd::mnuThumbnailSize1, Cmd::mnuThumbnailSize2, Cmd::mnuThumbnailSize3,
                            Cmd::mnuThumbnailSize4, Cmd::mnuThumbnailSize5, Cmd::mnuThumbnailSize6};
  for (int16_t i = 0; i < 6; ++i) {
    // The view's codes start at 1 and the arrays at 0. Index 2 gives code 3, the word "medium" and
    // mnuThumbnailSize3.
    const auto size = static_cast<int16_t>(i + 1);
    const std::string speech = std::string("Thumbnail size set to ") + sizes[i];
    commands.Add(kSizes[i], [&view, size, speech, &feedback](const app::CommandCall&) {
      Speak(feedback, speech);
      view.SetThumbnailSize(size);
    });
  }
}

// --- The clipboard and Print of the menus, the document window's pop-up, Select All ----

void AddClipboard(app::CommandRegistry& commands, FramePageView& view) {
  app::SpeechPorts& feedback = commands.Speech();
  struct Plain {
    Cmd target;
    const char* speech;
    void (*run)(FramePageView&);
  };
  // The menus' and buttons' entries: a failure is the dispatcher's to
  // report.
  static const Plain menu[] = {
      {Cmd::mnuCut, "Cutting selection", [](FramePageView& x) { x.CutCommand(); }},
      {Cmd::mnuCopy, "Copying selection", [](FramePageView& x) { x.CopyCommand(); }},
      {Cmd::mnuPaste, "Pasting selection", [](FramePageView& x) { x.PasteCommand(); }},
      {Cmd::mnuPrint, "Print file dialog", [](FramePageView& x) { x.PrintCommand(); }},
  };
  for (const Plain& p : menu) {
    // Here p is captured by reference, which holds only because the menu table is static. With a
    // local table the handlers would be left pointing at dead rows.
    commands.Add(p.target, [&view, &p, &feedback](const app::CommandCall&) {
      Speak(feedback, p.speech);
      p.run(view);
    });
  }
  static const Plain plain[] = {
      {Cmd::mnuCutPopup, "Cutting selection", [](FramePageView& x) { x.CutCommand(); }},
      {Cmd::mnuCopyPopup, "Copying selection", [](FramePageView& x) { x.CopyCommand(); }},
      {Cmd::mnuPastePopup, "Pasting selection", [](FramePageView& x) { x.PasteCommand(); }},
      {Cmd::mnuSelectAll, "Selecting all text", [](FramePageView& x) { x.SelectAllCommand(); }},
  };
  for (const Plain& p : plain) {
    commands.Add(p.target, [&view, &p, &feedback](const app::CommandCall&) {
      // Unlike the menu entries, these run inside a guard labelled with the command's own name.
      // The inner lambda may capture everything by reference because it runs before the handler
      // returns.
      zt::Guard(std::string(app::CommandName(p.target)) + "_Click", [&] {
        feedback.SpeakButtonName(p.speech);
        p.run(view);
      });
    });
  }
}

// --- Edit: the image selector ----------------------------------------------------------

// Selecting a part of the page image by the mouse, on a window that shows
// its page; the highlighter is let go first, and its buttons wait while
// the selector is on.
void AddImageSelector(app::CommandRegistry& commands, FramePageView& view,
                      const PageCommandDocuments& n, const ImageSelectorParts& parts) {
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuImageSelector, [&view, n, parts, &feedback](const app::CommandCall&) {
    zt::Guard("mnuImageSelector_Click", [&] {
      const int16_t t = n.windows.ActiveDocTag();
      // Leaves silently when there is no document or its page image is not visible, before the
      // highlighter or any check mark is touched.
      if (t < 1 || !view.ImageControlVisible(t)) return;
      if (parts.highlighter.HighlighterActive()) parts.highlighter.CancelHighlighter(t);
      // Read once, before anything switches the mode, because both the check marks and the branch
      // below depend on the old state.
      const bool on = view.ImageSelectorOn();
      // The menu entry and the pop-up entry are marked together with the new state, so the two
      // cannot disagree.
      parts.checks.CheckTool(Cmd::mnuImageSelector, !on);
      parts.checks.CheckTool(Cmd::mnuImageSelectorPopup, !on);
      if (on) {
        Speak(feedback, "Image selection mode off");
        // Switching off goes through the call that ends all of the window's transient image
        // states, the selector among them, and not through SetImageSelectorMode.
        view.ImageViewChanged(t);
      } else {
        Speak(feedback, "Image selection mode on");
        parts.buttons.EnableHighlighterButtons(false);
        view.SetImageSelectorMode(true);
      }
    });
  });
}

}  // namespace

// The two structs may be temporaries, since the handlers keep copies of them. The objects their
// references name must last as long as the registry uses the commands.
void AddPageViewCommands(app::CommandRegistry& commands, FramePageView& view,
                         const PageCommandDocuments& documents, const ImageSelectorParts& selector) {
  AddView(commands, view, documents);
  AddThumbnails(commands, view, documents);
  AddClipboard(commands, view);
  AddImageSelector(commands, view, documents, selector);
}

}  // namespace pageview

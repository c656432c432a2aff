// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pageviewworkers.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/mainframe/frameworkers.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"

namespace {

using mainframe::WorkerCall;

// Makes the page view's procedures callable by name, with the arguments packed in one WorkerCall.
// RegisterPageViewWorkers fills the table: three small adapters cover the common shapes (no
// argument, a window tag, a flag) and the other procedures get a lambda of their own. Such a
// lambda unpacks what its procedure needs, calls it and answers with a whole number, 0 where there
// is nothing to report. Tags mostly go through TagOf, which takes a number of zero or below as the
// active document's tag, looked up when the worker runs and not when it is registered.
int16_t TagOf(const WorkerCall& call) {
  return call.number > 0 ? static_cast<int16_t>(call.number) : pageview::Host().ActiveDocTag();
}

// The lambda captures the function pointer by value, because it runs long after this helper has
// returned; a capture by reference would dangle.
void Plain(const char* name, void (*procedure)()) {
  mainframe::SetWorker(name, [procedure](WorkerCall&) {
    procedure();
    return 0;
  });
}

// The tag is worked out at each call: number 7 addresses window 7 whichever is active, while 0
// follows the active window as it changes.
void OnTag(const char* name, void (*procedure)(int16_t)) {
  mainframe::SetWorker(name, [procedure](WorkerCall& call) {
    procedure(TagOf(call));
    return 0;
  });
}

// Passes on the flag alone; a number in the call is ignored, so no window can be chosen this way.
void OnFlag(const char* name, void (*procedure)(bool)) {
  mainframe::SetWorker(name, [procedure](WorkerCall& call) {
    procedure(call.flag);
    return 0;
  });
}

}  // namespace

// The names are plain strings that a caller must match letter for letter; the compiler can't
// notice a rename made on one side only.
void RegisterPageViewWorkers() {
  using namespace viewerModule;
  Plain("viewerModule.ZoomIn", ZoomIn);
  Plain("viewerModule.ZoomOut", ZoomOut);
  Plain("viewerModule.Zoom100", Zoom100);
  Plain("viewerModule.ZoomToMyZoom", ZoomToMyZoom);
  Plain("viewerModule.FitToHeight", FitToHeight);
  Plain("viewerModule.FitToWidth", FitToWidth);
  Plain("viewerModule.RotatePageRight", RotatePageRight);
  Plain("viewerModule.RotatePageLeft", RotatePageLeft);
  Plain("viewerModule.RotatePage180", RotatePage180);
  Plain("viewerModule.CutCommand", CutCommand);
  Plain("viewerModule.CopyCommand", CopyCommand);
  Plain("viewerModule.PasteCommand", PasteCommand);
  Plain("viewerModule.PrintCommand", PrintCommand);
  Plain("viewerModule.DisableZoomControls", DisableZoomControls);
  Plain("viewerModule.ActivateNextDocument", ActivateNextDocument);
  Plain("viewerModule.EscapeKeyCommand", EscapeKeyCommand);
  // Plain would answer 0 whatever happened, so a procedure with a result needs its own lambda.
  mainframe::SetWorker("viewerModule.InterruptSearch",
                       [](WorkerCall&) { return InterruptSearch() ? 1 : 0; });
  OnTag("viewerModule.UpdateShowAnnotationsMenus", UpdateShowAnnotationsMenus);
  OnTag("captureModule.FocusDocumentText", captureModule::FocusDocumentText);
  OnTag("viewerModule.UpdateZoomDisplay", UpdateZoomDisplay);
  OnTag("viewerModule.SetFitToTextHeight", SetFitToTextHeight);
  OnTag("viewerModule.SetFitToTextWidth", SetFitToTextWidth);
  OnTag("viewerModule.ClearFitToText", ClearFitToText);
  OnFlag("viewerModule.BuildZoomCombos", BuildZoomCombos);
  OnFlag("viewerModule.SetThumbnailView", SetThumbnailView);
  // The percent around the last right-button point.
  mainframe::SetWorker("viewerModule.ZoomAndFocus", [](WorkerCall& call) {
    // The call has room for one number, so the point comes from application state and must have
    // been recorded before this worker runs.
    ZoomAndFocus(static_cast<int16_t>(call.number), app::gRightClickPoint.x,
                 app::gRightClickPoint.y);
    return 0;
  });
  mainframe::SetWorker("viewerModule.RotateActivePage", [](WorkerCall& call) {
    // The number is the procedure's own argument and not a tag: 0 is passed on as 0.
    RotateActivePage(call.number);
    return 0;
  });
  mainframe::SetWorker("viewerModule.SetThumbnailSize", [](WorkerCall& call) {
    SetThumbnailSize(static_cast<int16_t>(call.number));
    return 0;
  });
  // The braces refuse a narrowing conversion, so a wider return type would fail to compile instead
  // of losing digits.
  mainframe::SetWorker("viewerModule.GetThumbnailPercent",
                       [](WorkerCall&) { return int32_t{GetThumbnailPercent()}; });
  mainframe::SetWorker("viewerModule.ColorNumberToRGB", [](WorkerCall& call) {
    return static_cast<int32_t>(ColorNumberToRGB(static_cast<int16_t>(call.number)));
  });
  mainframe::SetWorker("viewerModule.IsOnlyOpenDocument", [](WorkerCall& call) {
    // Bypasses TagOf, so a 0 reaches the procedure as 0 and isn't replaced by the active
    // document's tag.
    return IsOnlyOpenDocument(static_cast<int16_t>(call.number)) ? 1 : 0;
  });

  OnTag("captureModule.FitToTextHeight", captureModule::FitToTextHeight);
  OnTag("captureModule.FitToTextWidth", captureModule::FitToTextWidth);
  OnTag("captureModule.EndSubDocument", captureModule::EndSubDocument);
  Plain("captureModule.SelectAllCommand", captureModule::SelectAllCommand);
  Plain("captureModule.ThumbScrollUp", captureModule::ThumbScrollUp);
  Plain("captureModule.ThumbScrollDown", captureModule::ThumbScrollDown);
  Plain("captureModule.ThumbScrollLeft", captureModule::ThumbScrollLeft);
  Plain("captureModule.ThumbScrollRight", captureModule::ThumbScrollRight);
  Plain("captureModule.ClearStatusText", captureModule::ClearStatusText);
  OnFlag("captureModule.SetShowThumbnail", captureModule::SetShowThumbnail);
  mainframe::SetWorker("captureModule.SetStatusText", [](WorkerCall& call) {
    captureModule::SetStatusText(call.text);
    return 0;
  });
  mainframe::SetWorker("captureModule.SetImageBackgroundColor", [](WorkerCall& call) {
    captureModule::SetImageBackgroundColor(static_cast<int16_t>(call.number));
    return 0;
  });
  mainframe::SetWorker("captureModule.IsMouseHourglass",
                       [](WorkerCall&) { return captureModule::IsMouseHourglass() ? 1 : 0; });

  mainframe::SetWorker("vocalonModule.CurPageNumber",
                       [](WorkerCall&) { return vocalonModule::CurPageNumber(); });
  OnTag("vocalonModule.UpdatePageSelection", vocalonModule::UpdatePageSelection);
  // Switches the page controls off (a scan, a window closing); on goes
  // through UpdatePageSelection.
  mainframe::SetWorker("vocalonModule.EnablePageSelection", [](WorkerCall& call) {
    // Only the "on" branch resolves the tag; the "off" branch hands the number over as it came.
    if (call.flag) {
      vocalonModule::UpdatePageSelection(TagOf(call));
    } else {
      // A local of this one call: whatever the procedure may leave in it is dropped.
      int32_t count = 1;
      vocalonModule::EnablePageSelection(static_cast<int16_t>(call.number), false, count, 1);
    }
    return 0;
  });
  // call.text the page box text, call.number the offset in and the
  // displayed number out.
  mainframe::SetWorker("vocalonModule.ConvertPageNum", [](WorkerCall& call) {
    int32_t value = 0;
    const bool ok =
        vocalonModule::ConvertPageNum(call.text, value, static_cast<int16_t>(call.number));
    // Overwrites the offset even when the text was refused, so a caller must test the returned 1
    // or 0 before using the number.
    call.number = value;
    return ok ? 1 : 0;
  });
  Plain("vocalonModule.ResetCommandState", vocalonModule::ResetCommandState);

  // Selection::SelectAllImageWords also has a form that takes a site; the parameter type of Plain
  // picks the overload without arguments.
  Plain("Selection.SelectAllImageWords", Selection::SelectAllImageWords);
  OnTag("Selection.CollapseImageSelection", Selection::CollapseImageSelection);
  OnFlag("Imaging.SetImageSelectorMode", Imaging::SetImageSelectorMode);
  OnTag("Imaging.CopyImageRectCommand", Imaging::CopyImageRectCommand);

  // The zoom and fit boxes of the frame (number: the window, 0 the active one).
  mainframe::SetWorker("viewerModule.GetZoomPercent",
                       [](WorkerCall&) { return int32_t{app::ZoomState.percent}; });
  mainframe::SetWorker("viewerModule.GetZoomFactor100", [](WorkerCall&) {
    // Rounding matters: a factor of 1.15 times 100 is a hair under 115 in binary, and a bare cast
    // would give 114.
    return static_cast<int32_t>(std::nearbyint(app::ZoomState.factor * 100.0));
  });
  mainframe::SetWorker("viewerModule.GetMyZoom",
                       [](WorkerCall&) { return int32_t{app::MyZoomPercent()}; });
  // number: the new text zoom percent; text: the previous one.
  mainframe::SetWorker("viewerModule.SetZoomPercent", [](WorkerCall& call) {
    // Read before percent is replaced below, so that an empty text still records the outgoing
    // value. With text "100" and number 150 the state ends as previous 100, current 150.
    int32_t previous = app::ZoomState.percent;
    if (!call.text.empty()) previous = std::atoi(call.text.c_str());
    app::ZoomState.previousPercent = static_cast<int16_t>(previous);
    app::ZoomState.percent = static_cast<int16_t>(call.number);
    return 0;
  });
  // text: the percent.
  mainframe::SetWorker("Imaging.ImgControlZoomTo", [](WorkerCall& call) {
    // Dividing by 100.0 keeps the fraction: "75" gives 0.75, where a whole-number division would
    // give 0. atoi stops at the first non-digit, so "75%" works too, and a text without leading
    // digits gives 0.
    Imaging::ImgControlZoomTo(std::atoi(call.text.c_str()) / 100.0, TagOf(call));
    return 0;
  });
  mainframe::SetWorker("Imaging.ImgControlFitToCommand", [](WorkerCall& call) {
    // Needs both the flag and the tag, which neither OnTag nor OnFlag passes together.
    Imaging::ImgControlFitToCommand(call.flag, TagOf(call));
    return 0;
  });
  mainframe::SetWorker("Imaging.ImageHeight", [](WorkerCall& call) {
    pageview::PageWindow* w = pageview::Host().Window(TagOf(call));
    // A tag without a window answers 0, so a caller must not divide by the result unchecked.
    return w ? Imaging::ImageHeight(w->Image()) : 0;
  });
  mainframe::SetWorker("Imaging.ImageWidth", [](WorkerCall& call) {
    pageview::PageWindow* w = pageview::Host().Window(TagOf(call));
    return w ? Imaging::ImageWidth(w->Image()) : 0;
  });
}

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/webcommands.h"

#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/forms/framewindow.h"

namespace mainframe {

namespace {
// Starts web reading from the frame, hides its commands where it cannot work and starts the
// browser link. The functions work through the web neighbour, which may be null, and share
// BrowserAddOnMode and WindowStateBeforeReadTheWeb with the rest of the program.
constexpr int16_t kReadTheWebButton = 33;
}

void ReadTheWeb(frmMDI& frame, const std::string& link) {
  FrameWeb* web = frame.Neighbours().web;
  if (!web) return;
  // A tag other than 0 means a program is attached already, so no second attachment is made.
  if (web->ActiveApplicationDocumentTag() != 0) {
    if (!BrowserAddOnMode) web->SwitchToAppBar();
    return;
  }
  // The state from before: starting web reading minimises the frame, and
  // the end of web reading gives this state back.
  const auto before = static_cast<int16_t>(zt::forms::GetWindowState(frame));
  // Kept only after a successful attachment, so a failed one leaves the earlier saved state alone.
  if (web->AttachToWebBrowser(link)) WindowStateBeforeReadTheWeb = before;
}

void FillWebCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  d.Fill(Cmd::mnuReadTheWeb, [&frame](const CommandCall&) {
    zt::Guard("frmMDI::mnuReadTheWeb_Click()", [&frame] { ReadTheWeb(frame, ""); });
  });
}

void HideReadTheWebWhereImpossible(FrameNeighbours& n) {
  // A missing web neighbour counts as web reading that cannot work. The separator is hidden along
  // with its command.
  if (n.web && n.web->CheckReadTheWeb()) return;
  n.modes.ShowTool("mnuReadTheWeb", false);
  n.modes.ShowTool("mnuReadTheWebSeparator", false);
  n.modes.ShowToolbarButton(kReadTheWebButton, false);
}

void StartBrowserLink(FrameNeighbours& n) {
  if (!n.web || BrowserAddOnMode) return;
  n.web->StartBrowserLink();
}

}  // namespace mainframe

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/handoverpoll.h"

#include "app/core/startup.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/webload.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/timer.h"
#include "platform/ipc/handover.h"

namespace mainframe {

namespace {

// "%s" is the file.
constexpr const char* kKeptPrintout =
    "A printout could not be opened when it arrived, because Zandrel Tessaly ended before it "
    "could open it. It has been kept as \"%s\".";
constexpr int kOkOnly = 0, kInformation = 64;

// A printout does not open over the underlying text being edited.
bool RefusePrintout(frmMDI& frame, const app::HandOverRequest& r) {
  if (r.commandLine != zt::ipc::kPrintoutCommand || !frame.Ports().documents.EditUnderlyingTextOn()) return false;
  frame.Ports().dialogs.ZNDLBox(
      "You must exit Edit Underlying Text before you can use the ZNDL Virtual Printer.", nullptr, kOkOnly,
      kInformation);
  return true;
}

}  // namespace

void TellKeptPrintouts(app::Dialogs& dialogs) {
  for (const std::string& path : zt::ipc::TakeKeptPrintouts()) {
    if (!zt::files::IsRegularFile(path)) continue;  // opened or moved since
    dialogs.ZNDLBox(zt::text::ReplaceAll(kKeptPrintout, "%s", path), nullptr, kOkOnly,
                    kInformation);
  }
}

void PollHandOvers(frmMDI& frame) {
  std::vector<app::HandOverRequest> requests;
  try {
    requests = varModule::TakeHandOverRequests();
  } catch (...) {
    // Keys that cannot be read this tick are read again at the next.
    return;
  }
  for (const app::HandOverRequest& r : requests) {
    // Every later start brings this instance to the front, as it asked.
    try {
      zt::forms::Unminimize(frame);
      zt::forms::BringToFront(frame);
      frame.Activate();
    } catch (...) {
      // A window that cannot come forward now still takes the request.
    }
    if (!r.file.empty()) {
      try {
        if (!RefusePrintout(frame, r)) frame.Ports().documents.OpenFile(r.file);
      } catch (...) {
        // The opening code tells the user about a file it cannot open.
      }
      frame.fileTimer.SetInterval(kLaterPollMs);
    }
    if (zt::text::EqualsNoCase(r.commandLine, "-firefox")) {
      try {
        StartBrowserLink(frame.Ports());
      } catch (...) {
        // The link reports its own failures.
      }
    }
  }
}

}  // namespace mainframe

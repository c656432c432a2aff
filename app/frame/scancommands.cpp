// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/scancommands.h"

#include <functional>
#include <string>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/notices.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

// Sets the scanning tools and buttons for a machine with or without a scanner, and binds the scan
// commands to the scanning subsystem. Each handler looks the subsystem up when it runs and does
// nothing without it. Commands that start a scan or open a dialog speak first and then act; the
// mode switches act first and speak afterwards. No mode is stored here: a switch reads the current
// mode from the subsystem and hands back its opposite.
void Fill(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

void Inform(const std::string& text) {
  varModule::ZNDLBox(text, nullptr, zt::mb::kOk, zt::mb::kInformation);
}

// Both set-up routines walk this list, one to enable the tools and the other to disable them, so a
// tool that needs a scanner belongs here.
constexpr const char* kScannerCommands[] = {
    "mnuUseColor",        "mnuUseADF",           "mnuUseADFSingle", "mnuUseADFDouble",
    "mnuBatchMode",       "mnuScanNew",          "mnuSetScanArea",  "mnuScanOptimization",
    "mnuSelectScanner",   "mnuNewImageFile",     "mnuTwoPageMode",  "mnuDuplex"};
// Both set-up routines disable these. The two lists share no name, so the order of the loops does
// not matter.
constexpr const char* kScanningCommands[] = {"mnuScanCancelScanning", "mnuScanNewColor",
                                             "mnuScanCancelScanningColor", "mnuScanReplacePage",
                                             "mnuReRecognize", "mnuScanInsertScan"};

}  // namespace

void SetUpScanner(app::Modes& modes, bool colour) {
  for (int16_t b : {5, 1001, 1002, 1003}) modes.EnableToolbarButton(b, true);
  // Buttons 5 and 1002 share one place, and colour decides between them: with colour false, 5
  // shows and 1002 is hidden. The other two stay hidden either way, though enabled.
  modes.ShowToolbarButton(5, !colour);
  modes.ShowToolbarButton(1002, colour);
  modes.ShowToolbarButton(1001, false);
  modes.ShowToolbarButton(1003, false);
  for (const char* id : kScannerCommands) modes.EnableTool(id, true);
  for (const char* id : kScanningCommands) modes.EnableTool(id, false);
  modes.ShowTool("mnuScanNew", !colour);
  modes.ShowTool("mnuScanNewColor", colour);
  modes.ShowTool("mnuScanCancelScanning", false);
  modes.ShowTool("mnuScanCancelScanningColor", false);
}

void SetUpNoScanner(app::Modes& modes) {
  for (int16_t b : {5, 1001, 1002, 1003}) modes.EnableToolbarButton(b, false);
  // Button 5 is not in this loop: it is disabled above but stays shown or hidden as it was. The
  // same holds for mnuScanNew among the tools below.
  for (int16_t b : {1001, 1002, 1003}) modes.ShowToolbarButton(b, false);
  for (const char* id : kScannerCommands) modes.EnableTool(id, false);
  for (const char* id : kScanningCommands) modes.EnableTool(id, false);
  for (const char* id : {"mnuScanCancelScanning", "mnuScanNewColor", "mnuScanCancelScanningColor"})
    modes.ShowTool(id, false);
}

void SetColorOrBWScanning(app::Modes& modes, bool batchMode) {
  zt::Guard("frmMDI::SetColorScanning", [&modes] { modes.SetScanButtons(false); });
  zt::Guard("frmMDI::SetColorScanning", [&modes, batchMode] {
    // In batch mode the feeder tool keeps its present state; otherwise it follows whether scanning
    // is possible.
    if (!batchMode) modes.EnableTool("mnuUseADF", modes.CanScan());
  });
}

void FillScanCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  Fill(d, Cmd::mnuScanNew, [&n](const CommandCall&) {
    if (!n.scanning) return;
    Speak("Starting new scan");
    n.scanning->NewScanCommand();
  });
  Fill(d, Cmd::mnuScanCancelScanning, [&n](const CommandCall&) {
    if (!n.scanning) return;
    Speak("Cancelling scanning");
    n.scanning->CancelScanCommand();
  });
  Fill(d, Cmd::mnuScanReplacePage, [&n](const CommandCall&) {
    if (!n.scanning || n.modes.IsScanningState()) return;
    const int16_t t = n.documents.ActiveDocTag();
    // A true answer from PreserveInfoRescan ends the command before anything is spoken or scanned.
    if (t <= 0 || n.scanning->PreserveInfoRescan(t)) return;
    Speak("Rescanning page");
    // The position of the page number tells replacing from inserting, with -1 in the unused place:
    // on page 4 this passes (-1, 4), while mnuScanInsertScan passes (4, -1).
    n.scanning->ScanCommand(-1, static_cast<int16_t>(n.documents.CurrentPageNumber(t)));
  });
  Fill(d, Cmd::mnuScanInsertScan, [&n](const CommandCall&) {
    if (!n.scanning || n.modes.IsScanningState()) return;
    const int16_t t = n.documents.ActiveDocTag();
    if (t <= 0) return;
    Speak("Inserting scan");
    // With bit 2 of the shift state set, the command takes an image file instead of a scan, the
    // same call mnuInsertTiff makes. The test is on the bit, so a state of 3 counts too and 1 does
    // not.
    if (app::State.LastKeyShiftState & 2) {
      n.scanning->InsertImageFile(t);
      return;
    }
    n.scanning->ScanCommand(static_cast<int16_t>(n.documents.CurrentPageNumber(t)), -1);
  });
  d.Fill(Cmd::mnuInsertTiff, [&n](const CommandCall&) {
    if (!n.scanning || n.modes.IsScanningState()) return;
    const int16_t t = n.documents.ActiveDocTag();
    if (t < 1) return;
    Speak("Inserting image file");
    n.scanning->InsertImageFile(t);
  });
  Fill(d, Cmd::mnuEditDeletePage, [&n](const CommandCall&) {
    if (n.scanning) n.scanning->DeleteCurrentPage();
  });
  Fill(d, Cmd::mnuReRecognize, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuReRecognize_Click()", [&n] {
      if (!n.scanning) return;
      const int16_t t = n.documents.ActiveDocTag();
      // The question is asked only when the document is displaying its picture.
      if (t < 1 || !n.documents.IsDisplayingPicture(t)) return;
      std::string prompt = "Press Enter to re recognize the page";
      if (varModule::ZNDLBox("Are you sure you want to re-recognize the current page?  Any "
                             "changes you have made in Zone Editor will be lost.",
                             &prompt, zt::mb::kYesNo, zt::mb::kQuestion) != zt::mb::kAnswerYes)
        return;
      n.scanning->ReRecognizeCurrentPage(t);
    });
  });
  Fill(d, Cmd::mnuUseColor, [&n](const CommandCall&) {
    if (!n.scanning) return;
    // The refusal comes before the new value is worked out, so in two-page mode color can be
    // switched neither on nor off.
    if (n.scanning->TwoPageMode()) {
      Inform("Color scanning is not available when using two-page mode.");
      return;
    }
    const bool on = !n.scanning->ColorScanning();
    n.scanning->SetColorScanning(on);
    n.modes.CheckTool("mnuUseColor", on);
    Speak(on ? "Scanning in color" : "Scanning in black and white");
    // This comes last, so the buttons are set after the new color setting is in place.
    SetColorOrBWScanning(n.modes, n.scanning->BatchMode());
  });
  Fill(d, Cmd::mnuBatchMode, [&n](const CommandCall&) {
    if (!n.scanning) return;
    // This refusal and the next one apply in both directions: they also stop the command from
    // switching repeated scanning off.
    if (n.scanning->GetScannerTWAINUISetting()) {
      Inform("Cannot scan repeatedly while the scanner's TWAIN UI is enabled.  You can disable "
             "the scanner's TWAIN UI by choosing \"Options...\" on the \"Tools\" menu and "
             "selecting the \"Scanning\" tab.");
      return;
    }
    if (n.scanning->DuplexMode()) {
      Inform("Cannot scan repeatedly while Double Sided is enabled.");
      return;
    }
    // While a scan runs, repeated scanning can be switched off but not on.
    if (n.modes.IsScanningState() && !n.scanning->BatchMode()) return;
    // Switching on shows the countdown until repeated scanning ends: what
    // is spoken is the mode the command leaves.
    n.scanning->SetBatchMode(!n.scanning->BatchMode());
    Speak(n.scanning->BatchMode() ? "Repeated scanning mode enabled" : "Normal scaning mode");
  });
  Fill(d, Cmd::mnuSelectScanner, [&n](const CommandCall&) {
    if (!n.scanning) return;
    Speak("Showing scanner selection dialog");
    // The guard lives until the handler returns, so it covers the whole time the dialog call runs.
    // The two dialogs below rely on the same order.
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuSelectScanner_Click", [&n] { n.scanning->ShowScannerSelection(); });
  });
  Fill(d, Cmd::mnuSetScanArea, [&n](const CommandCall&) {
    if (!n.scanning) return;
    Speak("Showing scan area dialog");
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuSetScanArea_Click", [&n] { n.scanning->ShowScanArea(); });
  });
  Fill(d, Cmd::mnuScanOptimization, [&n](const CommandCall&) {
    if (!n.scanning) return;
    Speak("Showing scanner optimization dialog");
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuScanOptimization_Click", [&n] { n.scanning->ShowScanOptimization(); });
  });
  Fill(d, Cmd::mnuDuplex, [&n](const CommandCall&) {
    if (!n.scanning) return;
    const bool current = n.scanning->DuplexMode();
    // A switch on the feeder is all such a scanner offers, unless the
    // machine says otherwise.
    const bool checked = !zt::text::EqualsNoCase(
        varModule::GetRegistrySettingQuiet(varModule::SettingsKey("User"), "SuppressHP8200Check", "False", false),
        "True");
    // Only switching on is refused; going back to single sided passes. The setting defaults to
    // "False", which makes checked true, and only "True" in any letter case lifts the refusal.
    if (n.scanning->FeederSwitchScanner() && !current && checked) {
      varModule::ZNDLBox("For this model scanner, use the switch on the document feeder to select "
                         "Double Sided or Single Sided scanning.");
      return;
    }
    // The new mode is spoken only if the scanning side accepts it; the call after it runs either
    // way, with the TWAIN UI setting as it stands.
    if (n.scanning->SetDuplexMode(!current))
      Speak(!current ? "Double Sided Original mode enabled" : "Double Sided Original mode disabled");
    n.scanning->ShowScannerTWAINUI(n.scanning->GetScannerTWAINUISetting(), true);
  });
  Fill(d, Cmd::mnuTwoPageMode, [&n](const CommandCall&) {
    if (!n.scanning) return;
    const bool on = !n.scanning->TwoPageMode();
    // A refused switch ends silently, so a mode that was not taken over is never announced.
    if (!n.scanning->SetTwoPageMode(on)) return;
    Speak(on ? "Two page scanning mode enabled" : "Two page scanning mode disabled");
  });
}

}  // namespace mainframe

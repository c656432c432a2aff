// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/scancommands.h"

#include <string>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/scanningmodes.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace captureModule {
namespace {

using Cmd = app::CommandId;

void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

// A message with only an OK button: there is no prompt text and the answer is dropped, so a caller
// that has to stop must return by itself afterwards.
void Inform(app::Dialogs& dialogs, const std::string& text) {
  dialogs.ZNDLBox(text, nullptr, zt::mb::kOk, zt::mb::kInformation);
}

// Turned on when a scanner is found and off when there is none. Insert Image File and Delete Page
// are in neither list, so the presence of a scanner does not change them.
constexpr Cmd kScannerCommands[] = {
    Cmd::mnuUseColor,      Cmd::mnuUseADF,       Cmd::mnuUseADFSingle, Cmd::mnuUseADFDouble,
    Cmd::mnuBatchMode,     Cmd::mnuScanNew,      Cmd::mnuSetScanArea,  Cmd::mnuScanOptimization,
    Cmd::mnuSelectScanner, Cmd::mnuNewImageFile, Cmd::mnuTwoPageMode,  Cmd::mnuDuplex};
// Both set-up functions disable these, so finding a scanner is not enough to make them available.
constexpr Cmd kScanningCommands[] = {
    Cmd::mnuScanCancelScanning, Cmd::mnuScanNewColor, Cmd::mnuScanCancelScanningColor,
    Cmd::mnuScanReplacePage,    Cmd::mnuReRecognize,  Cmd::mnuScanInsertScan};

}  // namespace

// Enables the whole group first, then picks what shows. With colour on, button 1002 and
// mnuScanNewColor are visible while button 5 and mnuScanNew are hidden; with colour off it is the
// reverse. Buttons 1001 and 1003 and both cancel commands end hidden either way.
void SetUpScanner(app::ScanningModes& m, bool colour) {
  for (int16_t b : {5, 1001, 1002, 1003}) m.EnableToolbarButton(b, true);
  m.ShowToolbarButton(5, !colour);
  m.ShowToolbarButton(1002, colour);
  m.ShowToolbarButton(1001, false);
  m.ShowToolbarButton(1003, false);
  for (Cmd id : kScannerCommands) m.EnableTool(id, true);
  for (Cmd id : kScanningCommands) m.EnableTool(id, false);
  m.ShowTool(app::CommandId::mnuScanNew, !colour);
  m.ShowTool(app::CommandId::mnuScanNewColor, colour);
  m.ShowTool(app::CommandId::mnuScanCancelScanning, false);
  m.ShowTool(app::CommandId::mnuScanCancelScanningColor, false);
}

// Button 5 is disabled but its visibility is left as it was, while the other three buttons are
// also hidden.
void SetUpNoScanner(app::ScanningModes& m) {
  for (int16_t b : {5, 1001, 1002, 1003}) m.EnableToolbarButton(b, false);
  for (int16_t b : {1001, 1002, 1003}) m.ShowToolbarButton(b, false);
  for (Cmd id : kScannerCommands) m.EnableTool(id, false);
  for (Cmd id : kScanningCommands) m.EnableTool(id, false);
  for (Cmd id : {Cmd::mnuScanCancelScanning, Cmd::mnuScanNewColor, Cmd::mnuScanCancelScanningColor})
    m.ShowTool(id, false);
}

void SetColorOrBWScanning(app::ScanningModes& m, bool batchMode) {
  zt::Guard("frmMDI::SetColorScanning", [&m] { m.SetScanButtons(false); });
  // In batch mode the feeder command keeps the state it has; otherwise it is enabled only when
  // CanScan() says so.
  zt::Guard("frmMDI::SetColorScanning", [&m, batchMode] {
    if (!batchMode) m.EnableTool(app::CommandId::mnuUseADF, m.CanScan());
  });
}

// The handlers run long after this function returns. They capture the objects that the members of
// parts refer to, not parts itself, so the struct may be a temporary but the objects may not. Each
// handler checks its conditions first and returns before speaking or changing anything, so a
// spoken phrase means the command went ahead at least that far.
void AddScanCommands(app::CommandRegistry& commands, const ScanCommandParts& parts,
                     app::Modes& modes) {
  FrameScanning& scanning = parts.scanning;
  ScanTwoPage& twoPage = parts.twoPage;
  ScanOptimization& optimization = parts.optimization;
  ScanCommandDocuments& documents = parts.documents;
  ScanPageWindows& pages = parts.pages;
  app::SpeechPorts& feedback = commands.Speech();
  app::Dialogs& dialogs = commands.Dialogs();
  commands.Add(Cmd::mnuScanNew, [&scanning, &feedback](const app::CommandCall&) {
    Speak(feedback, "Starting new scan");
    scanning.ScanCommand(-1, -1);
  });
  commands.Add(Cmd::mnuScanCancelScanning, [&scanning, &feedback](const app::CommandCall&) {
    Speak(feedback, "Cancelling scanning");
    scanning.CancelScanCommand();
  });
  commands.Add(Cmd::mnuScanReplacePage, [&scanning, &documents, &pages, &modes,
                                         &feedback](const app::CommandCall&) {
    if (modes.IsScanningState()) return;
    const int16_t t = documents.ActiveDocTag();
    // The document test must come first: the short circuit keeps the rescan question from being
    // put for a document that does not exist. A true result means the user declined, and the page
    // stays.
    if (t <= 0 || pages.PreserveInfoRescan(t)) return;
    Speak(feedback, "Rescanning page");
    // With page 4 current this is ScanCommand(-1, 4): nothing is inserted and page 4 is replaced.
    scanning.ScanCommand(-1, static_cast<int16_t>(documents.CurrentPageNumber(t)));
  });
  commands.Add(Cmd::mnuScanInsertScan, [&scanning, &documents, &modes,
                                        &feedback](const app::CommandCall&) {
    if (modes.IsScanningState()) return;
    const int16_t t = documents.ActiveDocTag();
    if (t <= 0) return;
    Speak(feedback, "Inserting scan");
    // Tests one bit of the key state, so other keys held with it do not matter: a state of 3 takes
    // the image file route, a state of 1 scans.
    if (app::State.LastKeyShiftState & 2) {
      scanning.InsertImageFile(t);
      return;
    }
    // The mirror of the replace call: with page 4 current it is ScanCommand(4, -1), a new page
    // before page 4.
    scanning.ScanCommand(static_cast<int16_t>(documents.CurrentPageNumber(t)), -1);
  });
  commands.Add(Cmd::mnuInsertTiff, [&scanning, &documents, &modes,
                                    &feedback](const app::CommandCall&) {
    if (modes.IsScanningState()) return;
    const int16_t t = documents.ActiveDocTag();
    if (t < 1) return;
    Speak(feedback, "Inserting image file");
    scanning.InsertImageFile(t);
  });
  commands.Add(Cmd::mnuEditDeletePage,
               [&pages](const app::CommandCall&) { pages.DeleteCurrentPage(); });
  commands.Add(Cmd::mnuReRecognize, [&pages, &documents, &dialogs](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuReRecognize_Click()", [&pages, &documents, &dialogs] {
      const int16_t t = documents.ActiveDocTag();
      // Checked before the question, so the user is not asked to confirm something that cannot be
      // done.
      if (t < 1 || !documents.IsDisplayingPicture(t)) return;
      std::string prompt = "Press Enter to re recognize the page";
      // Anything but Yes, including a closed box, leaves the recognition and the zone edits
      // untouched.
      if (dialogs.ZNDLBox("Are you sure you want to re-recognize the current page?  Any "
                          "changes you have made in Zone Editor will be lost.",
                          &prompt, zt::mb::kYesNo, zt::mb::kQuestion) != zt::mb::kAnswerYes)
        return;
      pages.ReRecognizeCurrentPage(t);
    });
  });
  commands.Add(Cmd::mnuUseColor, [&scanning, &twoPage, &modes, &feedback,
                                   &dialogs](const app::CommandCall&) {
    // Two-page mode blocks the switch in both directions, since this comes before the new state is
    // worked out.
    if (twoPage.TwoPageMode()) {
      Inform(dialogs, "Color scanning is not available when using two-page mode.");
      return;
    }
    // Read once before the change; asking ColorScanning() again after the set would give the new
    // state, and negating that would announce the wrong mode. The flag must also be set before
    // SetColorOrBWScanning runs.
    const bool on = !scanning.ColorScanning();
    scanning.SetColorScanning(on);
    modes.CheckTool(app::CommandId::mnuUseColor, on);
    Speak(feedback, on ? "Scanning in color" : "Scanning in black and white");
    SetColorOrBWScanning(modes, scanning.BatchMode());
  });
  commands.Add(Cmd::mnuBatchMode, [&scanning, &modes, &feedback,
                                   &dialogs](const app::CommandCall&) {
    if (scanning.GetScannerTWAINUISetting()) {
      Inform(dialogs,
             "Cannot scan repeatedly while the scanner's TWAIN UI is enabled.  You can disable "
             "the scanner's TWAIN UI by choosing \"Options...\" on the \"Tools\" menu and "
             "selecting the \"Scanning\" tab.");
      return;
    }
    if (scanning.DuplexMode()) {
      Inform(dialogs, "Cannot scan repeatedly while Double Sided is enabled.");
      return;
    }
    // While a scan is under way batch mode may be switched off but not on.
    if (modes.IsScanningState() && !scanning.BatchMode()) return;
    // Switching on shows the countdown until repeated scanning ends: what
    // is spoken is the mode the command leaves.
    scanning.SetBatchMode(!scanning.BatchMode());
    Speak(feedback,
          scanning.BatchMode() ? "Repeated scanning mode enabled" : "Normal scaning mode");
  });
  commands.Add(Cmd::mnuSelectScanner, [&scanning, &feedback](const app::CommandCall&) {
    Speak(feedback, "Showing scanner selection dialog");
    // Held until the handler returns, so it covers the whole time the dialog is open. The
    // announcement comes first because the modal call does not return until the dialog closes.
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuSelectScanner_Click", [&scanning] { scanning.ShowScannerSelection(); });
  });
  commands.Add(Cmd::mnuSetScanArea, [&scanning, &feedback](const app::CommandCall&) {
    Speak(feedback, "Showing scan area dialog");
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuSetScanArea_Click", [&scanning] { scanning.ShowScanArea(); });
  });
  commands.Add(Cmd::mnuScanOptimization, [&optimization, &feedback](const app::CommandCall&) {
    Speak(feedback, "Showing scanner optimization dialog");
    app::ModalDialogGuard modal;
    zt::Guard("frmMDI::mnuScanOptimization_Click",
              [&optimization] { optimization.ShowScanOptimization(); });
  });
  commands.Add(Cmd::mnuDuplex, [&scanning, &feedback, &dialogs](const app::CommandCall&) {
    const bool current = scanning.DuplexMode();
    // A switch on the feeder is all such a scanner offers, unless the
    // machine says otherwise.
    const bool checked = !zt::text::EqualsNoCase(
        varModule::GetRegistrySettingQuiet(varModule::SettingsKey("User"), "SuppressHP8200Check",
                                           "False", false),
        "True");
    // Only switching on is refused. If double-sided mode is already on, the command can still
    // switch it off on such a scanner.
    if (scanning.FeederSwitchScanner() && !current && checked) {
      dialogs.ZNDLBox(
          "For this model scanner, use the switch on the document feeder to select "
          "Double Sided or Single Sided scanning.");
      return;
    }
    scanning.SetDuplexMode(!current);
    Speak(feedback, !current ? "Double Sided Original mode enabled"
                             : "Double Sided Original mode disabled");
    // Passes back the setting as it stands, with noSave true, once the duplex mode has changed.
    scanning.ShowScannerTWAINUI(scanning.GetScannerTWAINUISetting(), true);
  });
  commands.Add(Cmd::mnuTwoPageMode, [&scanning, &twoPage, &feedback](const app::CommandCall&) {
    const bool on = !twoPage.TwoPageMode();
    // A refusal has already shown its own message, so nothing is spoken here.
    if (!scanning.SetTwoPageMode(on)) return;
    Speak(feedback, on ? "Two page scanning mode enabled" : "Two page scanning mode disabled");
  });
}

}  // namespace captureModule

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/furthercommands.h"

#include <string>

#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

void SayTool(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// A switch on the feeder is all such a scanner offers, unless the machine
// says otherwise.
bool FeederSwitchChecked() {
  return !zt::text::EqualsNoCase(varModule::GetRegistrySettingQuiet(varModule::SettingsKey("User"),
                                                                    "SuppressHP8200Check", "False", false),
                                 "True");
}

}  // namespace

void FillFurtherCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill("frmMDI.mnuIncreaseWordSpacing_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuIncreaseWordSpacing_Click()", [&n] {
      SayTool("Increasing word spacing");
      n.documents.ChangeWordSpacing(true);
    });
  });
  d.Fill("frmMDI.mnuDecreaseWordSpacing_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuDecreaseWordSpacing_Click()", [&n] {
      SayTool("Deecreasing word spacing");
      n.documents.ChangeWordSpacing(false);
    });
  });
  d.Fill("frmMDI.mnuTwoPageMode_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuTwoPageMode_Click()", [&n] {
      if (!n.scanModes) return;
      const bool on = !n.scanModes->GetTwoPageMode();
      if (!n.scanModes->SetTwoPageMode(on)) return;
      SayTool(on ? "Two page scanning mode enabled" : "Two page scanning mode disabled");
    });
  });
  d.Fill("frmMDI.mnuDuplex_Click", [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuDuplex_Click()", [&n] {
      FrameScanModes* s = n.scanModes;
      if (!s) return;
      const bool current = s->GetDuplexMode();
      if (!current && s->FeederSwitchScanner() && FeederSwitchChecked()) {
        std::string prompt;
        varModule::ZNDLBox(
            "For this model scanner, use the switch on the document feeder to select Double Sided or "
            "Single Sided scanning.",
            &prompt);
        return;
      }
      zt::Guard("frmMDI::mnuDuplex_Click()", [&] {
        if (s->SetDuplexMode(!current))
          SayTool(!current ? "Double Sided Original mode enabled" : "Double Sided Original mode disabled");
      });
      s->ReapplyScannerDialogSetting();
    });
  });
}

}  // namespace mainframe

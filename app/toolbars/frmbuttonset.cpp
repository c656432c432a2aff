// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/frmbuttonset.h"

#include <algorithm>

#include "app/core/help.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/toolbars/toolbars.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/textcontrols.h"

namespace Toolbars {

// Asks for a toolbar view name and lets it through only after a chain of checks. The constructor
// lays out the controls and wires the buttons, OnLoad lists the existing sets, and OkClicked
// either refuses, selecting the text for another try, or hands the name to ToolbarModule and
// unloads. The chosen set name held there is the dialog's only result, so it has to stay empty
// until a name has passed every check.
frmButtonSet::frmButtonSet(ToolbarModule& toolbars)
    : Form("frmButtonSet"),
      comboView(Add<zt::forms::ComboBox>("comboView", nullptr, zt::forms::ComboStyle::DropDownCombo)),
      toolbars_(toolbars) {
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  SetCaption("Toolbar View");
  Resize(4800, 1500);
  zt::forms::Label& lblSet = Add<zt::forms::Label>("lblSet");
  lblSet.SetCaption("&Toolbar View:");
  lblSet.Move(120, 180, 1300, 300);
  comboView.Move(1440, 150, 3240, 315);
  comboView.SetToolTipText("Current toolbar set");
  // The buttons are 1200 wide and start 1260 apart, so 60 lies between them; the last ends at
  // 4680, level with the combo box's right edge (1440 + 3240).
  auto button = [this](const char* name, const char* caption, int32_t left) -> zt::forms::CommandButton& {
    zt::forms::CommandButton& b = Add<zt::forms::CommandButton>(name);
    b.SetCaption(caption);
    b.Move(left, 840, 1200, 400);
    return b;
  };
  zt::forms::CommandButton& ok = button("cmdSetOK", "&OK", 960);
  zt::forms::CommandButton& cancel = button("cmdSetCancel", "&Cancel", 2220);
  zt::forms::CommandButton& help = button("cmdHelp", "&Help", 3480);
  ok.SetDefault(true);
  cancel.SetCancel(true);
  ok.Click = [this] { OkClicked(); };
  cancel.Click = [this] {
    toolbars_.SetChosenSetName("");
    Unload();
  };
  help.Click = [] { HelpModule::ShowHelpTopic("dboxes/tools_menu/db_save_tbar_view"); };
}

void frmButtonSet::OnLoad() {
  SetCaption("Save Toolbar View");
  FillViewList();
  // Clears the name left by an earlier use, which could otherwise pass for this dialog's answer.
  toolbars_.SetChosenSetName("");
}

void frmButtonSet::FillViewList() {
  // Emptied first, so a second call does not list the names twice.
  comboView.Clear();
  std::vector<std::string> names = toolbars_.GetToolbarSetNames();
  // Only the comparison uses the folded text; the names are listed as they are.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return zt::text::Fold(a) < zt::text::Fold(b);
  });
  for (const std::string& name : names) comboView.AddItem(name);
}

void frmButtonSet::SelectViewText() {
  comboView.SetFocus();
  // With the whole text selected, the next typing replaces the refused name.
  comboView.SetSelection(0, zt::text::Length(comboView.Text()));
}

// The checks run from cheap to interactive: empty, too long, reserved, unusable as a file name,
// and last the question to the user. The first that fails ends the attempt with the dialog still
// open and the chosen name unset.
void frmButtonSet::OkClicked() {
  const std::string t = comboView.Text();
  auto refuse = [this](const std::string& text) {
    std::string prompt;
    toolbars_.Ports().dialogs.ZNDLBox(text, &prompt, 0, app::kMbInformation, 0, this);
    SelectViewText();
  };
  if (t.empty()) return refuse("You must enter a toolbar view name.");
  // A name of 30 characters passes, one of 31 is refused.
  if (zt::text::Length(t) > 30) return refuse("Please enter no more than 30 characters.");
  if (IsClassic(t)) {
    return refuse("The \"Classic\" Toolbar Set is reserved and cannot be changed.  Please choose a different name "
                  "for your Toolbar Set.");
  }
  // The name becomes part of a file name in the settings folder.
  if (toolbars_.GetSetFileName(t).empty()) {
    return refuse("A toolbar view name cannot contain \\ or / or control characters.");
  }
  std::string prompt;
  // Both an existing and a new name need a Yes; another answer returns to the text with nothing
  // stored.
  if (toolbars_.ToolbarSetExists(t)) {
    prompt = "Press Enter to overwrite the toolbar view";
    if (toolbars_.Ports().dialogs.ZNDLBox("Overwrite toolbar view '" + t + "'?", &prompt,
                                          app::kMbYesNo, app::kMbQuestion, 0,
                                          this) != zt::mb::kAnswerYes) {
      return SelectViewText();
    }
  } else {
    prompt = "Press Enter to create the toolbar view";
    if (toolbars_.Ports().dialogs.ZNDLBox("Toolbar view '" + t + "' does not exist.  Create?",
                                          &prompt, app::kMbYesNo, app::kMbQuestion, 0,
                                          this) != zt::mb::kAnswerYes) {
      return SelectViewText();
    }
  }
  // Stored before Unload, so the name is in place by the time the dialog is gone.
  toolbars_.SetChosenSetName(t);
  Unload();
}

}  // namespace Toolbars

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/frmnetsearch.h"

#include "platform/core/errors.h"

using namespace zt::forms;

// Builds a fixed, centred window of three stacked bold labels that reports how far a connection
// has come. The constructor only stores the server name; OnLoad puts it in the middle label.
// ShowLoadingMessage later reuses that label, so it must run after the load, or OnLoad would write
// the name over it.
frmNetSearch::frmNetSearch(std::string serverName)
    : Form("frmNetSearch"),
      lblSearching(Add<Label>("lblSearching")),
      lblServerName(Add<Label>("lblServerName")),
      lblWait(Add<Label>("lblWait")),
      serverName_(std::move(serverName)) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Connecting to Network Engine");
  // The first line in 12-point bold needs this width in the desktop's
  // sans-serif fonts.
  constexpr int32_t kWidth = 7500;
  Resize(kWidth, 1035);
  const Font bold{"Arial", 12, true};
  // Rows are 300 high and 315 apart, so they start at 60, 375 and 690, and the last ends at 990 of
  // 1035.
  int top = 60;
  for (Label* label : {&lblSearching, &lblServerName, &lblWait}) {
    label->SetFont(bold);
    label->SetAlignment(Alignment::Center);
    label->Move(0, top, kWidth, 300);
    top += 315;
  }
  lblSearching.SetCaption("Connecting to the Zandrel Tessaly Network Engine");
  lblWait.SetCaption("Please Wait...");
}

void frmNetSearch::OnLoad() {
  zt::Guard("frmNetSearch::Form_Load", [this] {
    lblServerName.SetCaption(serverName_);
    SetTopmost(true);
  });
}

void frmNetSearch::ShowLoadingMessage() {
  zt::Guard("frmNetSearch::ShowLoadingMessage", [this] {
    lblServerName.SetCaption("Loading User List");
    Refresh();
  });
}

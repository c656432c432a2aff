// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/frmpatcher.h"

#include "patcher/patchscript.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/forms/msgbox.h"

// Shows a patch script's progress in a text box and holds the window open until the script has
// finished. The constructor wires the script's output to ShowLine and message boxes, and the first
// activation starts it. OnFinished then enables the button, whose click unloads the form, and
// OnUnload passes the result to Quit as an exit code.
frmPatcher::frmPatcher(std::string patchPath, modDirUtils::PatchLog& log)
    : zt::forms::Form("frmPatcher"),
      Text1(Add<zt::forms::TextBox>("Text1", nullptr, true)),
      Command1(Add<zt::forms::CommandButton>("Command1")) {
  SetBorderStyle(zt::forms::BorderStyle::FixedSingle);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterScreen);
  SetCaption(patcher::kProgramTitle);
  Resize(10725, 3360);
  Text1.Move(600, 240, 9375, 2175);
  Text1.SetVerticalScrollBar(true);
  Command1.Move(4680, 2640, 1215, 615);
  Command1.SetCaption("OK");
  Command1.SetDefault(true);
  Command1.SetEnabled(false);
  Command1.Click = [this] {
    if (!script_->Finished()) return;
    Unload();
  };
  patcher::ScriptHost host;
  host.showLine = [this](const std::string& text) { ShowLine(text); };
  host.messageBox = [this](const std::string& text) {
    zt::forms::MsgBox({text, patcher::kProgramTitle, 0, this});
  };
  script_ = std::make_unique<patcher::PatchScript>(std::move(patchPath), std::move(host),
                                                   zt::EventLoop::Ui(), log);
  script_->OnFinished = [this] {
    Command1.SetEnabled(true);
    Command1.SetFocus();
  };
}

frmPatcher::~frmPatcher() = default;

void frmPatcher::OnActivate() {
  if (started_) return;
  // Set before Start, so that an activation arriving while Start is still running, or any later
  // one, cannot start the script twice.
  started_ = true;
  script_->Start();
}

void frmPatcher::OnQueryUnload(bool& cancel, int) {
  // Ending in the middle would leave the patch half checked or half
  // staged; the script takes seconds at most.
  if (started_ && !script_->Finished()) cancel = true;
}

void frmPatcher::OnUnload() {
  // Quit may be unset. Every outcome other than kInstalled gives 1.
  if (Quit) Quit(script_->Outcome() == patcher::ScriptOutcome::kInstalled ? 0 : 1);
}

void frmPatcher::ShowLine(const std::string& text) {
  // The line end goes before the new text, so the box does not finish with an empty line after it.
  const std::string all = Text1.Text() + "\r\n" + text;
  Text1.SetText(all);
  // The box counts a line end as one character.
  Text1.SetSelection(zt::text::Length(zt::text::ReplaceAll(all, "\r\n", "\n")), 0);
}

patcher::PatchScript& frmPatcher::Script() { return *script_; }

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/commandbarevents.h"

#include <limits>

#include "app/core/lexicalmodule.h"
#include "app/core/speechhook.h"
#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/dispatchseam.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

// Passes command bar events on to commands, speech and the Window menu. A click goes straight to
// HandleToolClick, which has its own guard; the handlers that speak, rebuild the menu or open the
// pop-up are guarded here, so a failure is handled under the event's name. Window data and actions
// come through Seam(), and tools are changed through StateModule or the bar itself.
constexpr int kWindowEntries = 10;

bool Contains(const std::string& text, std::string_view part) {
  return zt::text::InStr(text, part, true) != 0;
}

}  // namespace

void CommandBarEvents::ToolClick(zt::commandbar::Tool& tool) { HandleToolClick(tool); }

void CommandBarEvents::ToolHighlight(zt::commandbar::Tool& tool) {
  zt::Guard("frmMDI::ActiveTB_Highlight()", [&] { SpeakHighlightedTool(tool); });
}

void CommandBarEvents::MenuOpening() {
  zt::Guard("frmMDI::ActiveTB_MenuOpening()", [] {
    // Counted before the rebuild, so a failing rebuild still leaves a level for MenuClosed to take
    // off; the limit keeps the counter from overflowing.
    if (app::MenuOpenDepth < std::numeric_limits<int16_t>::max()) ++app::MenuOpenDepth;
    RebuildWindowMenu();
  });
}

void CommandBarEvents::MenuClosed() {
  if (app::MenuOpenDepth > 0) --app::MenuOpenDepth;
}

void CommandBarEvents::BarRightClick(int32_t, int32_t) {
  zt::Guard("frmMDI::ActiveTB_RightClick()", [] { Seam().ShowToolbarPopup(2); });
}

void SpeakHighlightedTool(const zt::commandbar::Tool& tool) {
  if (!app::SpeakButtonsOn) return;
  std::string text = SpeakKeyName(tool.Name());
  if (tool.State() == 1) text += ", checked";
  if (!tool.Enabled()) text += ", disabled";
  if (!zt::text::EqualsNoCase(tool.ID(), "mnuReadPausePopup")) vocalonModule::SpeakButtonName(text);
}

void RebuildWindowMenu() {
  // Hides the ten entries first, so those of closed windows disappear; the loop below shows the
  // ones in use.
  for (int i = 1; i <= kWindowEntries; ++i) StateModule::ShowTool("mnuWindow" + std::to_string(i), false);
  DispatchSeam& seam = Seam();
  const int16_t current = seam.CurrentDocTag();
  bool anyWindow = false;
  bool dictionary = false;
  int i = 0;
  zt::commandbar::Tavrix* bar = app::ActiveTB();
  for (const DocWindowEntry& w : seam.DocumentWindows()) {
    anyWindow = true;
    ++i;
    dictionary = dictionary || w.dictionary;
    if (i > kWindowEntries) break;  // the eleventh counted for the test above only
    const std::string id = "mnuWindow" + std::to_string(i);
    // Without a bar or tool the name and tag are skipped, and the rest of the menu is still
    // updated.
    if (auto tool = bar ? bar->Tools().Find(id) : nullptr) {
      tool->SetName("&" + std::to_string(i) + " " + w.caption);
      // WindowFamily later receives this tag and gives that document the focus.
      tool->SetTag(w.docTag);
    }
    StateModule::CheckTool(id, w.docTag == current);
    StateModule::ShowTool(id, true);
  }
  StateModule::ShowTool("mnuWindowSeparator", anyWindow);
  StateModule::EnableTool("mnuCloseAll", anyWindow);
  StateModule::EnableTool("mnuCloseAllLexical", dictionary);
  seam.UpdateEditCommands(current);
}

void ExitCommand() {
  zt::Guard("frmMDI::ExitCommand()", [] {
    DispatchSeam& seam = Seam();
    seam.StopReading();
    seam.ShowHourglass();
    app::ReadTheWebSessionEnded = false;
    seam.StartShutdownTimer(500);
  });
}

std::string SpeakKeyName(const std::string& text) {
  std::string s = text;
  // Mid counts from 1, so "Decrease" keeps "crease" and becomes "Deecrease".
  if (zt::text::StartsWithNoCase(s, "Decrease")) s = "Dee" + zt::text::Mid(s, 3);
  if (Contains(s, "...")) s = LexicalModule::ReplaceFirst(s, "...", ", dot, dot, dot, ");
  if (Contains(s, "&")) s = LexicalModule::ReplaceFirst(s, "&", "");
  if (Contains(s, "ADF")) s = LexicalModule::ReplaceFirst(s, "ADF", "eh d f");
  // Must come before the key is cut off below, or the parenthesis would be spelled with it.
  if (!s.empty() && s.back() == ')') s.pop_back();
  const std::size_t p = zt::text::InStr(s, "Ctrl+", true);
  if (p == 0) return s;
  // For "Open (Ctrl+O", p is 7: the head is the first 11 characters, "Open (Ctrl+", and the tail
  // starts at 12, "O".
  const std::string head = zt::text::Left(s, p - 1 + 5);
  const std::string tail = zt::text::Mid(s, p + 5);
  return LexicalModule::ReplaceFirst(head, "Ctrl+", ", Control ") + Seam().GetSpelledText(tail);
}

}  // namespace mainframe

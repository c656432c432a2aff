// Zandrel Tessaly - GPL-3.0-or-later
// The commands parts put on the active command bar's bands while it runs:
// the vocabulary lists' entries and the word reference's picture
// dictionaries.  Without an active bar each leaves everything alone.

#include "app/modes/statemodule.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"

namespace app {

// Registers commands in the active bar's own tool collection and then places them on a band by id,
// so both steps are needed before an entry shows. AddListEntry resets the name and type of a tool
// that already exists, while AddMenuTool sets the type only on one it creates. RemoveListEntry
// takes the tool out of the bar's collection; RemoveMenuTool takes it off a single band.
void Modes::AddListEntry(const std::string& id, const std::string& caption,
                         const std::string& band) {
  zt::commandbar::Tavrix* bar = ActiveTB();
  if (!bar) return;
  auto tool = bar->Tools().Find(id) ? bar->Tools(id) : bar->Tools().Add(id);
  tool->SetName(caption);
  tool->SetType(0);
  bar->Bars(band).Tools().Add(id);
  ShowAddedTool(id, true);
  // A new entry starts with the enabled state of the yellow highlight command, or enabled if the
  // bar has no such tool.
  const auto yellow = bar->Tools().Find(CommandName(CommandId::mnuHighlightYellow));
  EnableAddedTool(id, yellow ? yellow->Enabled() : true);
  CheckAddedTool(id, false);
}

void Modes::ShowBarTool(CommandId separator, bool visible) {
  if (ActiveTB()) ShowTool(separator, visible);
}

void Modes::EnableBarTool(std::string_view id, bool enabled) {
  if (ActiveTB()) EnableAddedTool(id, enabled);
}

void Modes::RemoveListEntry(const std::string& id) {
  zt::commandbar::Tavrix* bar = ActiveTB();
  // Looked up first, so removing an id that is already gone does nothing.
  if (bar && bar->Tools().Find(id)) bar->Tools().Remove(id);
}

void Modes::AddMenuTool(const std::string& band, const std::string& id,
                        const std::string& caption) {
  zt::commandbar::Tavrix* bar = ActiveTB();
  if (!bar) return;
  zt::Guard("AddMenuTool: " + id, [&] {
    auto tool = bar->Tools().Find(id);
    if (!tool) {
      tool = bar->Tools().Add(id);
      tool->SetType(zt::commandbar::kTypeCheck);
    }
    if (!caption.empty()) tool->SetName(caption);
    bar->Bars(band).Tools().Add(id);
  });
}

void Modes::RemoveMenuTool(const std::string& band, const std::string& id) {
  zt::commandbar::Tavrix* bar = ActiveTB();
  if (!bar) return;
  zt::Guard("RemoveMenuTool: " + id, [&] { bar->Bars(band).Tools().Remove(id); });
}

}  // namespace app

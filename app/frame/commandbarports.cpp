// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commandbarports.h"

#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"

namespace mainframe {

// Finds tools by id in the bar's catalogue and changes them there. The bar is held by reference,
// so it must outlive this object. The four setters pass over an unknown id, while AddMenuTool
// makes the tool.
TavrixCommandBarPorts::TavrixCommandBarPorts(zt::commandbar::Tavrix& bar) : bar_(bar) {}

bool TavrixCommandBarPorts::MenuHasTools(const std::string& menu) {
  return zt::GuardValue("MenuHasTools", false,
                        [&] { return bar_.Bars(menu).Tools().Count() > 0; });
}

void TavrixCommandBarPorts::AddMenuTool(const std::string& menu, const std::string& id,
                                       const std::string& caption, int type) {
  zt::Guard("AddMenuTool: " + id, [&] {
    auto tool = bar_.Tools().Find(id);
    // An id already in the catalogue keeps its tool, which takes the new caption and type.
    if (!tool) tool = bar_.Tools().Add(id);
    tool->SetName(caption);
    tool->SetType(static_cast<int16_t>(type));
    bar_.Bars(menu).Tools().Add(id);
  });
}

void TavrixCommandBarPorts::SetCaption(const std::string& id, const std::string& caption) {
  // A tool the catalogue lacks has no caption to take.
  if (auto tool = bar_.Tools().Find(id)) tool->SetName(caption);
}

void TavrixCommandBarPorts::ShowTool(const std::string& id, bool show) {
  if (auto tool = bar_.Tools().Find(id)) tool->SetVisible(show);
}

void TavrixCommandBarPorts::EnableTool(const std::string& id, bool enable) {
  if (auto tool = bar_.Tools().Find(id)) tool->SetEnabled(enable);
}

void TavrixCommandBarPorts::CheckTool(const std::string& id, bool check) {
  // State 1 is what the dispatcher's SpeakHighlightedTool reads out as checked.
  if (auto tool = bar_.Tools().Find(id)) tool->SetState(check ? 1 : 0);
}

}  // namespace mainframe

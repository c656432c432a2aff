// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_SHORTCUTREPORT_H
#define APP_EXTRACTION_SHORTCUTREPORT_H

// The developer's menu shortcut report: every command of the command bar
// with its shortcut, the shortcuts in code order with the free and the
// doubly used ones marked, and the menu tree.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class TextDocument;
}
namespace zt::commandbar {
class Tavrix;
}

namespace Extraction {

// A tool as the report reads it: its caption (with access-key marks), its
// shortcut code and kind (7 a sub-menu, 8 a separator) and, for a
// sub-menu, its entries.
struct ReportTool {
  std::string name;
  int16_t shortcut = 0;
  int16_t type = 0;
  std::vector<ReportTool> menu;
};

// "Ctrl+A" .. "Ctrl+Z" (1..26), "F1".. (27..38), "Ctrl+F1".., "Shift+F1"..,
// "Ctrl+Shift+F1".., the Insert and Delete keys (75..78); "" for 0; any
// other code as its number and "???".
std::string ShortcutName(int32_t code);

// Appends the report to the box: tools are the command bar's tools in
// collection order, menuBar the entries of its menu bar.  The caret ends
// at the start.
void WriteShortcutReport(ATX45Lib::TextDocument& box, const std::vector<ReportTool>& tools,
                         const std::vector<ReportTool>& menuBar);
// The report of the command bar as it stands: its tools, and the entries
// of its menu bar with their sub-menus.
void WriteShortcutReport(ATX45Lib::TextDocument& box, zt::commandbar::Tavrix& bar);

}  // namespace Extraction

#endif  // APP_EXTRACTION_SHORTCUTREPORT_H

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/shortcutreport.h"

#include <array>
#include <cstdlib>

#include "app/bubblenotes/teachernotetext.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/richtext/textdocument.h"

namespace Extraction {
namespace {

using ATX45Lib::TextDocument;

// Builds the shortcut report by adding pieces at the end of a rich text box, formatted markup
// through one helper and captions as plain text through another, so that a backslash or brace in a
// caption is not read as markup. The command bar overload first copies tools and menus into
// ReportTool values, then hands them to the overload that writes. That one lists the tools in
// collection order and fills a table of shortcut codes as it goes, writes the table in code order,
// and then walks the menu tree. The table is complete only after the first listing, so the order
// of the sections matters.
void AppendF(TextDocument& b, const std::string& rtf) {
  b.SetSelect(false);
  b.SetSelStart(b.TextLength());
  b.SetSelFText(rtf);
}
void AppendP(TextDocument& b, const std::string& text) {
  b.SetSelect(false);
  b.SetSelStart(b.TextLength());
  b.SetSelText(text);
}

// The position argument is required by the call; its result is dropped here.
std::string Plain(const std::string& caption) {
  int32_t position = 0;
  return TeacherNotes::removeAmpersands(caption, position);
}

void Rule(TextDocument& b) { AppendF(b, std::string(73, '-') + " \\par "); }

// The tab stops of the paragraph the next text goes into.
void Tabs(TextDocument& b, int32_t indent, bool clear) {
  b.SetSelect(false);
  b.SetSelStart(b.TextLength());
  if (clear) b.SetTabCount(0);
  b.SetTabAdd(static_cast<float>(indent));
}

// A tool without a caption writes nothing at all, not even its shortcut. The suffix carries the
// duplicate mark in the list sorted by shortcut.
void MenuLine(TextDocument& b, const ReportTool& tool, const std::string& suffix) {
  if (tool.name.empty()) return;
  Tabs(b, 2880, false);
  AppendF(b, ShortcutName(tool.shortcut) + " \\tab ");
  AppendP(b, Plain(tool.name) + suffix);
  AppendF(b, " \\par ");
}

// Each level moves the caption column by 720: a menu bar entry stands at 2880, its entries at
// 3600, theirs at 4320. A sub-menu without a caption gets no line, but its entries are still
// written.
void MenuTree(TextDocument& b, const ReportTool& tool, int32_t indent, int depth) {
  if (tool.type == 8) {
    Tabs(b, indent, true);
    AppendF(b, "\\tab " + std::string(24, '-') + " \\par ");
  } else if (!tool.name.empty()) {
    // The old stops are cleared first, since a stop left from a shallower level would catch the
    // tab before this level's column.
    Tabs(b, indent, true);
    AppendF(b, ShortcutName(tool.shortcut) + " \\tab ");
    AppendP(b, Plain(tool.name));
    AppendF(b, " \\par ");
  }
  // A menu that opens itself again is written once.
  if (tool.type == 7 && depth < 16)
    for (const ReportTool& entry : tool.menu) MenuTree(b, entry, indent + 720, depth + 1);
}

}  // namespace

std::string ShortcutName(int32_t code) {
  if (code == 0) return {};
  // Code 5 gives 'A' + 4, Ctrl+E. The function key ranges below work the same way, each
  // subtracting the code before its first: 40 - 38 is Ctrl+F2.
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code >= 27 && code <= 38) return "F" + std::to_string(code - 26);
  if (code >= 39 && code <= 50) return "Ctrl+F" + std::to_string(code - 38);
  if (code >= 51 && code <= 62) return "Shift+F" + std::to_string(code - 50);
  if (code >= 63 && code <= 74) return "Ctrl+Shift+F" + std::to_string(code - 62);
  switch (code) {
    case 75: return "Ctrl+Insert";
    case 76: return "Shift+Insert";
    case 77: return "Delete";
    case 78: return "Shift+Delete";
    default: return std::to_string(code) + "???";
  }
}

void WriteShortcutReport(TextDocument& b, const std::vector<ReportTool>& tools,
                         const std::vector<ReportTool>& menuBar) {
  // Indexed by shortcut code, with slot 0 unused. 0 means no tool has the code, a positive value
  // is the index from 1 of its one tool, a negative value the index of the first of several.
  std::array<int32_t, 79> table{};
  AppendF(b, std::to_string(tools.size()) + " menus \\par \\par ");
  Tabs(b, 2880, false);
  AppendF(b, "Shortcut \\tab Menu \\par ");
  Rule(b);
  for (std::size_t i = 0; i < tools.size(); ++i) {
    const ReportTool& t = tools[i];
    MenuLine(b, t, "");
    // Other codes would fall outside the table; they appear in the first list only.
    if (t.shortcut >= 1 && t.shortcut <= 78) {
      int32_t& e = table[static_cast<std::size_t>(t.shortcut)];
      // With tools 4 and 9 (from 0) on one code, the slot goes from 0 to 5 and then to -5. A third
      // tool leaves it at -5, so the sorted list names the first one.
      e = e == 0 ? static_cast<int32_t>(i + 1) : -std::abs(e);
    }
  }
  Tabs(b, 2880, false);
  AppendF(b, "\\par Sorted by shortcut... \\par \\par Shortcut \\tab Menu \\par ");
  Rule(b);
  bool inRun = false;
  for (int code = 1; code <= 78; ++code) {
    const int32_t e = table[static_cast<std::size_t>(code)];
    if (e == 0) {
      // A run of free codes shares a single "*" line.
      if (!inRun) AppendF(b, "* \\par ");
      inRun = true;
      continue;
    }
    inRun = false;
    MenuLine(b, tools[static_cast<std::size_t>(std::abs(e) - 1)], e < 0 ? " ***" : "");
  }
  AppendF(b, "\\par * Unused shortcut(s) \\par ");
  AppendF(b, "*** Duplicate shortcut(s) \\par ");
  AppendF(b,
          "\\par Note that a shortcut not used in the menus may be used elsewhere. For example, "
          "Ctrl+B toggles "
          "bold in text documents.\\par ");
  Tabs(b, 2880, false);
  AppendF(b, "\\par Sorted by Menu... \\par \\par Shortcut \\tab Menu \\par ");
  Rule(b);
  for (const ReportTool& entry : menuBar) MenuTree(b, entry, 2880, 0);
  b.SetSelect(false);
  b.SetSelStart(0);
}

namespace {

// A tool and, below depth 16, a sub-menu's entries, as the report reads
// them.
ReportTool ReportToolOf(const zt::commandbar::Tool& tool, int depth) {
  ReportTool r{tool.Name(), tool.Shortcut(), tool.Type(), {}};
  // The depth limit also ends the copying of a menu that contains itself, which would otherwise
  // recurse without end.
  if (tool.Type() == zt::commandbar::kTypeSubMenu && tool.Menu() && depth < 16) {
    const auto& entries = tool.Menu()->Tools();
    for (int32_t i = 1; i <= entries.Count(); ++i)
      r.menu.push_back(ReportToolOf(*entries.Item(i), depth + 1));
  }
  return r;
}

}  // namespace

void WriteShortcutReport(ATX45Lib::TextDocument& box, zt::commandbar::Tavrix& bar) {
  std::vector<ReportTool> tools, menus;
  // Depth 16 keeps the sub-menu entries out, as the flat lists do not use them; the menu bar below
  // starts at 0 and is read with its sub-menus.
  for (int32_t i = 1; i <= bar.Tools().Count(); ++i) tools.push_back(ReportToolOf(*bar.Tools().Item(i), 16));
  const auto& entries = bar.MenuBar().Tools();
  for (int32_t i = 1; i <= entries.Count(); ++i) menus.push_back(ReportToolOf(*entries.Item(i), 0));
  WriteShortcutReport(box, tools, menus);
}

}  // namespace Extraction

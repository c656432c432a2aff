// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_CATALOGUE_H
#define OUTSIDE_COMMANDBAR_CATALOGUE_H

// The stored layout of the command bar: every bar with its entries in
// order and every tool with its caption, kind, shortcut, stored state,
// the bar a sub-menu opens, icon and tool tip.  It is kept as a text file
// (UTF-8, tab-separated, one record a line) that the program reads at
// start-up:
//
//   bar<TAB>name        starts a bar; the first bar is the window's menu bar
//   nobar               the entries after it stand on no bar
//   id<TAB>caption<TAB>kind<TAB>shortcut<TAB>state<TAB>opens<TAB>icon<TAB>tip
//
// Blank lines and lines starting with "#" are skipped; trailing empty
// fields may be left out.  kind is command, check, submenu or separator;
// state is empty, "hidden", "disabled" or both.  A tool standing on
// several bars is described at its first line; a later line repeats its
// id and kind and leaves the other fields empty or equal.
//
// Reading stops at the first fault with kErrCatalogue, whose description
// names the file and line, so a damaged file never gives half a menu.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::commandbar {

struct CatalogueTool {
  std::string id;
  std::string caption;
  int16_t type = 0;      // 0 command, 1 check item, 7 sub-menu, 8 separator
  int16_t shortcut = 0;  // see shortcutkeys.h
  bool visible = true;
  bool enabled = true;
  std::string opens;  // the bar a sub-menu opens
  std::string icon;
  std::string toolTip;
  int line = 0;  // where it was described
};

struct CatalogueBar {
  std::string name;
  std::vector<std::size_t> entries;  // indexes into Catalogue::tools
};

struct Catalogue {
  std::string file;
  std::vector<CatalogueTool> tools;  // in the order of their first line
  std::vector<CatalogueBar> bars;    // in file order
};

// Reads the catalogue file; a file that cannot be read raises error 53
// naming it, a damaged one kErrCatalogue.
Catalogue ReadCatalogue(const std::string& path);
// Parses catalogue text; fileName only names the file in error texts.
Catalogue ParseCatalogue(std::string_view text, const std::string& fileName);

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_CATALOGUE_H

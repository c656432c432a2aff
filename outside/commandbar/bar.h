// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_BAR_H
#define OUTSIDE_COMMANDBAR_BAR_H

// A bar of the command bar (the menu bar, a sub-menu or a pop-up): a name
// and an ordered list of entries.  An entry is a tool; one tool may stand
// on several bars, and twice on one bar.  Bars are those of the stored
// layout: the program never makes or deletes one, it adds and removes
// entries.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::commandbar {

class Tavrix;
class Tool;
class ToolCollection;
class Bar;

// The entries of a bar, 1-based.
class BarTools {
 public:
  // Appends the tool of that id (stored or added earlier) at the end;
  // an unknown id raises kErrNoSuchTool.
  void Add(std::string_view id);
  // Takes the tool off this bar (every entry of it); the tool itself stays
  // in the collection.  A tool not on the bar raises kErrNotOnBar.
  void Remove(std::string_view id);
  // Entries; a tool listed twice counts twice.
  int32_t Count() const;
  // The entry at 1-based position i; outside 1..Count raises error 9.
  std::shared_ptr<Tool> Item(int32_t i) const;
  std::shared_ptr<Tool> operator()(int32_t i) const { return Item(i); }

 private:
  friend class Bar;
  explicit BarTools(Bar& bar) : bar_(bar) {}
  Bar& bar_;
};

class Bar {
 public:
  Bar(const Bar&) = delete;
  Bar& operator=(const Bar&) = delete;

  const std::string& Name() const { return name_; }
  BarTools& Tools() { return tools_; }
  const BarTools& Tools() const { return tools_; }
  // The entries in order (the same objects Tools() gives).
  const std::vector<std::shared_ptr<Tool>>& Entries() const { return entries_; }
  // The stored sub-menu tools that open this bar.
  const std::vector<Tool*>& Openers() const { return openers_; }

 private:
  friend class BarTools;
  friend class Tavrix;
  friend class ToolCollection;
  Bar(Tavrix& owner, std::string name) : owner_(owner), name_(std::move(name)), tools_(*this) {}

  Tavrix& owner_;
  std::string name_;
  BarTools tools_;
  std::vector<std::shared_ptr<Tool>> entries_;
  std::vector<Tool*> openers_;
};

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_BAR_H

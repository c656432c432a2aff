// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_TOOL_H
#define OUTSIDE_COMMANDBAR_TOOL_H

// One tool of the command bar: a command, check item, sub-menu or
// separator, addressed by its id.  There is one object per id, whichever
// bar shows it and however it is reached, so a write made through one
// road is seen through every other.  Every property reads back exactly
// what was last written; the command bar never changes one by itself,
// not even state on a click.
//
// Tools are made by the command bar (its stored layout and Tools().Add)
// and handed out as shared pointers.  A tool taken out with Tools().Remove
// stays a valid object for whoever holds it, but stands on no bar and is
// shown nowhere.

#include <cstdint>
#include <string>
#include <vector>

namespace zt::commandbar {

class Bar;
class BarTools;
class Tavrix;
class ToolCollection;

// Values of Type().
inline constexpr int16_t kTypeCommand = 0;
inline constexpr int16_t kTypeCheck = 1;
inline constexpr int16_t kTypeSubMenu = 7;
inline constexpr int16_t kTypeSeparator = 8;

class Tool {
 public:
  // Only the command bar makes tools.
  class Key {
    friend class Tavrix;
    friend class ToolCollection;
    Key() = default;
  };
  Tool(Key, std::string id);
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // The id as it was created.
  const std::string& ID() const { return id_; }
  // The caption: "&" marks the access key, "&&" stands for "&".
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  // Free data of the program.
  int16_t Tag() const { return tag_; }
  void SetTag(int16_t tag);
  // The program's command for the tool and the argument it takes, found
  // once as the tool is made (Tavrix::SetBinder); kNoCommand until then,
  // and for an id that names none.  The view never reads them.
  static constexpr int32_t kNoCommand = -1;
  int32_t Command() const { return command_; }
  int32_t Argument() const { return argument_; }
  void SetCommand(int32_t command, int32_t argument) { command_ = command, argument_ = argument; }
  // The check state: 1 checked, 0 not.
  int32_t State() const { return state_; }
  void SetState(int32_t state);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int16_t Type() const { return type_; }
  void SetType(int16_t type);
  // The shortcut code (shortcutkeys.h); 0 for none.
  int16_t Shortcut() const { return shortcut_; }
  // The bar a stored sub-menu opens; null for every other tool.
  Bar* Menu() const { return menu_; }
  // The icon name and tool tip of the stored layout ("" for none).
  const std::string& Icon() const { return icon_; }
  const std::string& ToolTip() const { return toolTip_; }
  // Taken out of the command bar's collection.
  bool Removed() const { return owner_ == nullptr; }

 private:
  friend class BarTools;
  friend class Tavrix;
  friend class ToolCollection;
  void Changed(unsigned what);

  std::string id_;
  std::string name_;
  int16_t tag_ = 0;
  int32_t command_ = kNoCommand;
  int32_t argument_ = 0;
  int32_t state_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  int16_t type_ = kTypeCommand;
  int16_t shortcut_ = 0;
  Bar* menu_ = nullptr;
  std::string icon_;
  std::string toolTip_;
  Tavrix* owner_ = nullptr;
  std::vector<Bar*> onBars_;  // one per entry of this tool
};

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_TOOL_H

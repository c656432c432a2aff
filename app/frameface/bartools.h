// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_BARTOOLS_H
#define APP_FRAMEFACE_BARTOOLS_H

// The command bar's tools as the parts below the frame change them: the
// catalogue's commands by their typed ids, the entries the program adds
// while it runs (a dictionary, a picture dictionary, a vocabulary list) by
// the bar's own ids, and the frame's toolbar buttons by number.  The mode
// state implements it and is handed to every part that puts entries on
// the bar or checks its tools.  UI thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/frameface/commandids.h"

namespace app {

class BarTools {
 public:
  virtual ~BarTools() = default;
  virtual void EnableTool(CommandId id, bool enabled) = 0;
  virtual void ShowTool(CommandId id, bool visible) = 0;
  virtual void CheckTool(CommandId id, bool checked) = 0;
  virtual void CheckToolbarButton(int16_t number, bool pressed) = 0;
  // A tool the program added, named by the bar's id.
  virtual void EnableAddedTool(std::string_view id, bool enabled) = 0;
  virtual void ShowAddedTool(std::string_view id, bool visible) = 0;
  virtual void CheckAddedTool(std::string_view id, bool checked) = 0;
  // The command (a catalogue id, or an id of the program's own) with its
  // caption (kept when empty) on the band: a tool of the bar's stored
  // layout keeps its kind, one the program adds is a check item.
  virtual void AddMenuTool(const std::string& band, const std::string& id,
                           const std::string& caption) = 0;
  virtual void RemoveMenuTool(const std::string& band, const std::string& id) = 0;
  // A vocabulary list's entry on its band, and the separators above the
  // entries; RemoveListEntry takes any tool the program added off the bar
  // (its bands included).  Without an active bar these leave everything
  // alone.
  virtual void AddListEntry(const std::string& id, const std::string& caption,
                            const std::string& band) = 0;
  virtual void RemoveListEntry(const std::string& id) = 0;
  virtual void ShowBarTool(CommandId separator, bool visible) = 0;
  virtual void EnableBarTool(std::string_view id, bool enabled) = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_BARTOOLS_H

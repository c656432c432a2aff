// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TOOLBARSFACE_H
#define APP_TOOLBARS_TOOLBARSFACE_H

// What the main window asks of the toolbars subsystem: building and laying
// out its bars and the main menu, their names, the customisation dialogs,
// the toolbar sets,
// the recent files, the background-colour button and the right-button
// menu's switch.  The program's toolbars implement it; the main window
// holds a pointer (none in a window without toolbars).  UI thread only.

#include <cstdint>
#include <string>

#include "app/options/optionsports.h"

namespace Toolbars {

// A document's own toolbar set, as the document's properties show and
// keep it: whether it carries one, and writing the present layout into it
// (an empty set when include is false).
class DocumentToolbarSet {
 public:
  virtual ~DocumentToolbarSet() = default;
  virtual bool DocContainsToolbarInfo(int16_t doc) = 0;
  virtual void SaveTBToDoc(int16_t doc, bool include) = 0;
};

// What the documents ask of the toolbars as they open and save: a
// page-based document's own set applied when it has opened, and saved
// again from the present layout before it is saved when it keeps one.
class OpenedDocToolbars {
 public:
  virtual ~OpenedDocToolbars() = default;
  virtual void ApplyDocToolbar(int16_t doc) = 0;
  virtual void SaveDocToolbar(int16_t doc) = 0;
};

// The recent-files list of the File menu, which a document opened or
// saved joins at the top.
class RecentFiles {
 public:
  virtual ~RecentFiles() = default;
  virtual void AddQuickPick(const std::string& path) = 0;
};

// The background-colour button as a document window that takes the
// activation asks it: its picture follows the window's background.
class BackColorFollower {
 public:
  virtual ~BackColorFollower() = default;
  virtual void TweakBackColorButton() = 0;
};

class ToolbarsFace : public Options::OptionsToolbars, public BackColorFollower {
 public:
  ~ToolbarsFace() override = default;
  // The main window's load: the user's bars built (and the recent files
  // and right-button settings loaded).
  virtual void InitToolbars() = 0;
  // The bars' names, a bar to build again and the layout applied again
  // are Options::OptionsToolbars'.

  // The command bar's main menu shown or hidden, except that it stays
  // while no bar shows: it is the way back to them.
  virtual void ToggleMainMenu() = 0;
  virtual void CustomizeToolbars() = 0;
  virtual void CustomizeRightMouseButton() = 0;
  virtual void ApplyToolbarSet(const std::string& name) = 0;
  // Recent file n (from 1) opened again.
  virtual void OpenQuickPick(int n) = 0;
  virtual void CycleBackColor() = 0;
  // The right-button menus are offered ("RMBEnabled").
  virtual bool RightMouseButtonEnabled() = 0;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARSFACE_H

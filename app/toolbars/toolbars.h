// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TOOLBARS_H
#define APP_TOOLBARS_TOOLBARS_H

// The toolbars of the main window: the user's layout of the four bars
// (loaded, checked and stored per user), building the bars on the main
// window from the catalogues, laying the bar area out, the toolbar sets
// (files in the settings folder, the built-in "Classic", their menus and
// applying them) and a document's own toolbar set.  One per program,
// made with its ports; the main window's commands and the dialogs call it.
// UI thread only.
//
// Every change of a bar's items, size or visibility marks the bar changed
// and ends with ApplyToolbarLayout, which rebuilds exactly the marked bars.

#include <cstdint>
#include <string>
#include <vector>

#include "app/toolbars/layoutstate.h"
#include "app/toolbars/toolbarports.h"
#include "app/toolbars/toolbarsface.h"

namespace PrefFileModule {
class PendingWrites;
}

namespace Toolbars {

inline constexpr const char* kSetFilePrefix = "ToolbarSet_";
inline constexpr const char* kSetFileExtension = "zqs";
inline constexpr const char* kDocToolbarKey = "WinV10DocTB";

class ToolbarModule final : public DocumentToolbarSet, public OpenedDocToolbars {
 public:
  // backColor: the background-colour button, whose picture a button bar
  // built anew takes from the active document again.
  ToolbarModule(ToolbarPorts ports, BackColorFollower& backColor);
  ToolbarModule(const ToolbarModule&) = delete;
  ToolbarModule& operator=(const ToolbarModule&) = delete;

  ToolbarPorts& Ports() { return ports_; }
  ToolbarLayoutState& Layout() { return layout_; }
  const ToolbarLayoutState& Layout() const { return layout_; }

  // --- start-up and change of user ----------------------------------------
  // Names, view settings, the four bars loaded, checked and built, and the
  // command state renewed; what the loads write goes out in one rewrite.
  // A call handed pending writes gathers its writes there.
  void InitToolbars();
  void LoadToolbarNames(PrefFileModule::PendingWrites* pending = nullptr);
  void LoadToolbarViewSettings(PrefFileModule::PendingWrites* pending = nullptr);
  // Loads, checks and builds one bar from the user's preference file.
  void LoadCustomization(int bar, PrefFileModule::PendingWrites* pending = nullptr);
  // Both button bars' separators from a preference file ("" the user's).
  void LoadSeparatorPositions(const std::string& file);
  void ReportCorruptCustomization(int bar, PrefFileModule::PendingWrites* pending = nullptr);
  void SaveToolbarCustomization(int bar, PrefFileModule::PendingWrites* pending = nullptr);
  void SaveSeparatorPositions(int bar, PrefFileModule::PendingWrites* pending = nullptr);
  // The pop-up's bar entries take the bars' names.
  void SetToolbarPopupNames();
  // The command state of the current mode on the rebuilt buttons.
  void RenewCommandState();

  // --- building --------------------------------------------------------------
  // Adds the button (and for ids 5, 7, 9 and 40 its alternates) to both
  // variants of bar 0 or 1.
  void AddToolbarButton(int bar, int id, bool captions);
  void AddButtonToBar(int bar, const std::string& key, const std::string& caption,
                      const std::string& imageKey, const std::string& toolTip, int style);
  void AddSeparator(int bar);
  // Rebuilds the bar when it is marked changed and clears the mark.
  void RefreshBar(int bar);
  // The tool tip of catalogue button id: a highlighter's the user's name
  // for it.  dialog: the Customize Toolbars dialog's texts.
  std::string ButtonToolTip(int id, bool dialog) const;

  // Rebuilds the changed bars, lays the bar area out, checks the pop-up's
  // entries and writes the toggles' tips; with save, stores the view
  // settings and the bars' names in one rewrite (or into pending), except
  // while a document's own set is shown: that lasts for the run only.
  void ApplyToolbarLayout(bool save, PrefFileModule::PendingWrites* pending = nullptr);
  // Flips the main menu, unless it is the only way back to the bars: it
  // stays while no bar shows.
  void ToggleMainMenu();

  // --- toolbar sets ----------------------------------------------------------
  // The set's file in the settings folder; "" for a name that could leave
  // the folder (a slash, a backslash, a control character) or is empty.
  std::string GetSetFileName(const std::string& name) const;
  std::vector<std::string> GetToolbarSetNames();
  bool ToolbarSetExists(const std::string& name);
  void BuildToolbarSetMenus();
  void RemoveToolbarSetMenuItems(std::size_t newCount);
  // Makes the set the user's layout and shows it; false when a saved set
  // has no file (nothing changed, the user was told).
  bool ApplyToolbarSet(const std::string& name);
  void RevertInvalidToolbars();

  // --- a document's own toolbar set --------------------------------------------
  bool DocContainsToolbarInfo(int16_t doc) override;
  void SaveTBToDoc(int16_t doc, bool include) override;
  // The document's own set saved again when it keeps one.
  void SaveDocToolbar(int16_t doc) override;
  void ApplyDocToolbar(int16_t doc) override;
  // The bars show a document's own set rather than the user's layout,
  // until the user customizes them or applies a set.
  bool DocumentSetShown() const { return documentSetShown_; }
  void EndDocumentSet() { documentSetShown_ = false; }
  // The document tag value of the current layout (";" and the packing
  // characters in names made "_").
  std::string EncodeDocToolbar() const;
  // Reads a value into the layout and view state; false when some field
  // could not be read (it was skipped).
  bool DecodeDocToolbar(const std::string& value);

  // --- the Save Toolbar View dialog's result ------------------------------------
  const std::string& GetChosenSetName() const { return chosenSetName_; }
  void SetChosenSetName(const std::string& name) { chosenSetName_ = name; }

  // How many bars were rebuilt since the start (tests, benchmarks).
  int Rebuilds() const { return rebuilds_; }

 private:
  void BuildButtonBar(int bar);
  void BuildComboBar(int bar);
  void ClearButtonBar(int bar);
  // The active document carries its own set: it counts as changed.
  void MarkDocumentWithSet();
  void ReadSetIntoLayout(const std::string& file, PrefFileModule::PendingWrites* pending);

  ToolbarPorts ports_;
  BackColorFollower& backColor_;
  ToolbarLayoutState layout_;
  std::string chosenSetName_;
  int rebuilds_ = 0;
  bool documentSetShown_ = false;
};

// The bars' view settings of the user ("SOFTWARE\ZNDL\Zandrel Tessaly\View").
std::string ViewKey();
bool IsClassic(const std::string& name);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARS_H

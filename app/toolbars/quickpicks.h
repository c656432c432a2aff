// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_QUICKPICKS_H
#define APP_TOOLBARS_QUICKPICKS_H

// The recent files: the user's list of the files last opened or saved
// under a new name, most recent first (settings group "QuickPicks"), shown
// as the "Recen&t Files" submenu, whose entry n opens file n again.  Paths
// are compared as the file system names files, letter case counting.  UI
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/modeactions.h"
#include "app/options/optionsports.h"
#include "app/spelling/windowspelling.h"
#include "app/toolbars/toolbarports.h"
#include "app/toolbars/toolbarsface.h"

namespace QuickPicks {

inline constexpr int16_t kMaxEntries = 25;

// The display form of a path: the path itself when short; a file in the
// user's own folder by its name; else the file name after as much of its
// folder as fits in 30 characters, introduced by "...".
std::string MangleFileName(const std::string& path, const std::string& userFolder);

class QuickPickList final : public Options::OptionsRecentFiles,
                            public app::QuickPickSwitch,
                            public Toolbars::RecentFiles {
 public:
  // All outlive this object.  An entry opened settles the frame first and
  // queues spell-as-you-type's check of the window it opened in.
  // userFolder: the user's own document folder, as it stands.
  QuickPickList(Toolbars::CommandTools& tools, Toolbars::ToolbarWindows& windows,
                const std::string& userFolder, Toolbars::ToolbarCommandFrame& frame,
                Spelling::WindowSpelling& spelling, app::Modes& modes,
                PrefFileModule::PrefFiles& prefs);

  // Reads the group and builds the menu.
  void LoadQuickPicks();
  void SetNumberToSave(int16_t count) override;
  void AddQuickPick(const std::string& path) override;
  void EnableQuickPicks(bool enable) override;
  // Entry n (from 1) opened again.
  void OpenQuickPick(int n);
  void BuildQuickPicksMenu();
  void RefreshQuickPickCaptions();
  bool IsInQuickPicks(const std::string& path) const;
  int16_t CountQuickPicks() const;

  bool UseQuickPicks() const { return use_; }
  int16_t NumberToSave() const override { return numberToSave_; }
  // Entries 1..NumberToSave; "" for an empty slot.
  const std::vector<std::string>& Entries() const { return list_; }

  // Set while the program opens one of its own documents.
  bool noRecordFlag = false;

 private:
  void InsertQuickPick(const std::string& path);
  void MoveQuickPickToTop(const std::string& path);
  void StoreEntries();
  void SetQuickPickItem(const std::string& id, const std::string& path, const std::string& prefix);

  Toolbars::CommandTools& tools_;
  Toolbars::ToolbarWindows& windows_;
  const std::string& userFolder_;
  Toolbars::ToolbarCommandFrame& frame_;
  Spelling::WindowSpelling& spelling_;
  app::Modes& modes_;
  PrefFileModule::PrefFiles& prefs_;
  bool use_ = true;
  int16_t numberToSave_ = 10;
  std::vector<std::string> list_;
};

}  // namespace QuickPicks

#endif  // APP_TOOLBARS_QUICKPICKS_H

// Zandrel Tessaly - GPL-3.0-or-later
// Toolbar sets: one preference file per set in the settings folder (or the
// classroom server's store while connected), the built-in "Classic", the
// two menus of sets, and applying a set as the user's own layout.
#include <algorithm>
#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/frameface/framestate.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/toolbars.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Toolbars {
namespace {

using mainframe::Bars;

constexpr const char* kSetSection = "ToolbarSet";

// A set's entry is added as the menu is built, one for each set, so the
// bar's id (the prefix and the set's number) names it.
struct SetMenu {
  const char* prefix;
  app::CommandId empty;
  const char* band;
};
constexpr SetMenu kSetMenus[2] = {
    {"mnuButtonSet", app::CommandId::mnuButtonSetEmpty, "Button Set Menu"},
    {"mnuToolbarPopupApplySet", app::CommandId::mnuToolbarPopupApplySetEmpty,
     "Toolbar Popup Apply Set Menu"}};

bool ReadSetFlag(PrefFileModule::PrefFiles& prefs, const char* name, const std::string& file,
                 PrefFileModule::PendingWrites* pending) {
  const std::string text = prefs.GetFromNamedPrefFile(kSetSection, name, "True", file, pending);
  return !zt::text::EqualsNoCase(text, "False") && text != "0";
}

}  // namespace

std::string ToolbarModule::GetSetFileName(const std::string& name) const {
  return zt::GuardValue<std::string>("frmToolbars::GetSetFileName()", "", [&]() -> std::string {
    // The name is only ever the middle of the file name.
    if (name.empty()) return "";
    for (unsigned char c : name) {
      if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return "";
    }
    return app::Paths.SettingsFolder + "/" + kSetFilePrefix + name + "." + kSetFileExtension;
  });
}

std::vector<std::string> ToolbarModule::GetToolbarSetNames() {
  std::vector<std::string> names;
  if (ports_.server.IsConnected()) {
    ports_.server.GetNetworkButtonSetList(names);
    if (!names.empty()) names.erase(names.begin());  // index 0 holds nothing
    return names;
  }
  std::error_code ec;
  const std::string prefix = kSetFilePrefix;
  const std::string suffix = std::string(".") + kSetFileExtension;
  for (const auto& entry : std::filesystem::directory_iterator(app::Paths.SettingsFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string file = entry.path().filename().string();
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    if (!IsClassic(name)) names.push_back(name);
  }
  return names;
}

bool ToolbarModule::ToolbarSetExists(const std::string& name) {
  if (ports_.server.IsConnected()) return ports_.server.NetworkButtonSetExists(name);
  const std::string file = GetSetFileName(name);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void ToolbarModule::RemoveToolbarSetMenuItems(std::size_t newCount) {
  (void)newCount;
  // Every item of an earlier build goes, however long that list was (sets
  // deleted outside the program, another user's list), so no entry is left
  // to apply a set that is gone.
  for (const SetMenu& m : kSetMenus) {
    for (int n = 0;; ++n) {
      const std::string id = m.prefix + std::to_string(n);
      if (!ports_.tools.Exists(id)) {
        if (n > 0) break;
        continue;
      }
      ports_.tools.RemoveTool(id);
    }
  }
}

void ToolbarModule::BuildToolbarSetMenus() {
  std::vector<std::string> names = GetToolbarSetNames();
  RemoveToolbarSetMenuItems(names.size());
  // Capitals before small letters: character codes.
  std::sort(names.begin(), names.end());
  for (const SetMenu& m : kSetMenus) {
    ports_.modes.ShowTool(m.empty, false);
    for (std::size_t n = 0; n <= names.size(); ++n) {
      const std::string id = m.prefix + std::to_string(n);
      // "&&" keeps an ampersand of a name from becoming an access key.
      std::string shown = n == 0 ? "Classic" : names[n - 1];
      std::string escaped;
      for (char c : shown) escaped += c == '&' ? std::string("&&") : std::string(1, c);
      ports_.tools.AddTool(id, "&" + std::to_string(n) + " " + escaped, m.band);
      ports_.modes.ShowAddedTool(id, true);
      ports_.modes.EnableAddedTool(id, true);
    }
  }
}

void ToolbarModule::MarkDocumentWithSet() {
  const int16_t doc = ports_.windows.ActiveDocTag();
  if (doc > 0 && DocContainsToolbarInfo(doc)) ports_.windows.MarkDirty(doc);
}

void ToolbarModule::ReadSetIntoLayout(const std::string& file, PrefFileModule::PendingWrites* pending) {
  PrefFileModule::PrefFiles& prefs = ports_.prefs;
  Bars.buttonBarOneVisible = ReadSetFlag(prefs, "ButtonBarOneVisible", file, pending);
  Bars.buttonBarTwoVisible = ReadSetFlag(prefs, "ButtonBarTwoVisible", file, pending);
  Bars.comboBarOneVisible = ReadSetFlag(prefs, "ComboBarOneVisible", file, pending);
  Bars.comboBarTwoVisible = ReadSetFlag(prefs, "ComboBarTwoVisible", file, pending);
  Bars.buttonBarOneButtonSize = prefs.GetIntFromNamedPrefFile(kSetSection, "ButtonBarOneButtonSize", 0, file, pending);
  Bars.buttonBarTwoButtonSize = prefs.GetIntFromNamedPrefFile(kSetSection, "ButtonBarTwoButtonSize", 0, file, pending);
  for (int bar = 0; bar < kBarCount; ++bar) {
    const char* section = CustomizationSection(bar);
    layout_.names[bar] = prefs.GetFromNamedPrefFile(section, "ToolbarName", DefaultToolbarName(bar), file, pending);
    for (int id = 1; id <= ItemCount(bar); ++id) {
      layout_.SetButtonPosition(bar, id,
                                prefs.GetIntFromNamedPrefFile(section, GetPositionKey(bar, id), -1, file, pending));
    }
  }
  LoadSeparatorPositions(file);
  RevertInvalidToolbars();
  for (int bar = 0; bar < kBarCount; ++bar) layout_.SetTBDirty(bar);
}

bool ToolbarModule::ApplyToolbarSet(const std::string& name) {
  const bool classic = IsClassic(name);
  // A set whose file is gone (or a name that has none) would read as
  // empty bars and wipe the user's layout: nothing changes.
  if (!classic && !ToolbarSetExists(name)) {
    std::string prompt;
    zt::Guard("Toolbars::ApplyToolbarSet()", [&] {
      ports_.dialogs.ZNDLBox("The toolbar set " + name + " cannot be found.", &prompt, 0,
                             app::kMbExclamation);
    });
    return false;
  }
  zt::Guard("Toolbars::ApplyToolbarSet()", [this] { MarkDocumentWithSet(); });
  ports_.frame.SetBusy(true);
  documentSetShown_ = false;
  PrefFileModule::PendingWrites batch;
  if (classic) {
    for (int bar = 0; bar < kBarCount; ++bar) {
      layout_.ResetToolbarToDefaults(bar);
      layout_.names[bar] = DefaultToolbarName(bar);
    }
    Bars.buttonBarOneVisible = true;
    Bars.buttonBarOneButtonSize = 0;
    Bars.buttonBarTwoVisible = false;
    Bars.buttonBarTwoButtonSize = 0;
    Bars.comboBarOneVisible = true;
    Bars.comboBarTwoVisible = false;
  } else {
    zt::Guard("Toolbars::ApplyToolbarSet()", [&] { ReadSetIntoLayout(GetSetFileName(name), &batch); });
  }
  for (int bar = 0; bar < kBarCount; ++bar) {
    zt::Guard("Toolbars::SaveToolbarCustomization()", [&] { SaveToolbarCustomization(bar, &batch); });
  }
  SetToolbarPopupNames();
  ApplyToolbarLayout(true, &batch);
  batch.Commit();
  RenewCommandState();
  ports_.frame.SetBusy(false);
  return true;
}

void ToolbarModule::RevertInvalidToolbars() {
  for (int bar = 0; bar < kBarCount; ++bar) {
    if (layout_.ValidateCustomization(bar)) continue;
    const std::string& name = layout_.names[bar];
    std::string prompt;
    zt::Guard("Toolbars::RevertInvalidToolbars()", [&] {
      ports_.dialogs.ZNDLBox("The toolbar information in this toolbar set for " + name +
                                 " is invalid.  Reverting to default layout for " + name + ".",
                             &prompt, 0, app::kMbCritical);
    });
    layout_.ResetToolbarToDefaults(bar);
  }
}

}  // namespace Toolbars

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_FRMRMBCUSTOMIZE_H
#define APP_TOOLBARS_FRMRMBCUSTOMIZE_H

// "Customize Right Mouse Button": one line per entry of a document's
// right-button menu, a selected line meaning the menu may show the entry,
// and a box that offers the menu at all.  OK stores the choice (settings
// group "RightMouseButton" and User "RMBEnabled") and the program's values;
// Cancel stores nothing.  Modal.

#include <array>
#include <string>

#include "app/frameface/commandids.h"
#include "app/frameface/rightbuttonitems.h"
#include "platform/forms/form.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace zt::forms {
class CheckBox;
class ListBox;
}  // namespace zt::forms

namespace Toolbars {

class CommandTools;

// The entries' command ids, in list order.
inline constexpr const auto& kRmbCommandIds = app::kRightButtonItems;
inline constexpr int kRmbEntries = static_cast<int>(kRmbCommandIds.size());
// True unless the entry is 4, 7-10 or 22-49.
bool RmbShownByDefault(int entry);

class frmRMBCustomize : public zt::forms::Form {
 public:
  // Both outlive the dialog; the choices are saved among prefs.
  frmRMBCustomize(CommandTools& tools, PrefFileModule::PrefFiles& prefs);
  void OnLoad() override;

  // The zoom entry (12) and the image fill entry (31) follow their steps.
  void ApplyParentRule();
  void Defaults();
  void OkClicked();

  zt::forms::ListBox& lstRMB;
  zt::forms::CheckBox& chkRMBEnabled;

 private:
  CommandTools& tools_;
  PrefFileModule::PrefFiles& prefs_;
  bool loading_ = false;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_FRMRMBCUSTOMIZE_H

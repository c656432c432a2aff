// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_FRMBUTTONSET_H
#define APP_TOOLBARS_FRMBUTTONSET_H

// "Save Toolbar View": the user names the toolbar set the Customize
// Toolbars dialog saves.  It writes nothing itself: OK leaves the name in
// the toolbars' chosen set name, Cancel leaves that empty.  Modal.

#include "platform/forms/form.h"

namespace zt::forms {
class ComboBox;
}

namespace Toolbars {

class ToolbarModule;

class frmButtonSet : public zt::forms::Form {
 public:
  explicit frmButtonSet(ToolbarModule& toolbars);
  void OnLoad() override;

  void FillViewList();
  void SelectViewText();
  // The OK button's checks; the dialog unloads when the name is taken.
  void OkClicked();

  zt::forms::ComboBox& comboView;

 private:
  ToolbarModule& toolbars_;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_FRMBUTTONSET_H

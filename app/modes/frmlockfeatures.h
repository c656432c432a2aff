// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_FRMLOCKFEATURES_H
#define APP_MODES_FRMLOCKFEATURES_H

// The teacher's window for the machine-wide feature locks: seven
// categories in a tree, one "Disabled"/"Enabled" list per lockable
// feature, and a check box that puts every change behind the lock
// password.  Apply and OK write the changed locks to the machine settings
// and refresh the commands they gate at once.  While locks that came from
// a document or the classroom server are in force, or the account may not
// write the machine settings, nothing can be changed.

#include <array>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/treeview.h"

namespace app {
class Modes;
class SpeechPorts;
// The category shown last (1-7); outlives the window.
extern int LockFeaturesLastCategory;
// The locks came from the classroom network server.
extern bool ServerLockFeaturesLoaded;
}  // namespace app

class frmLockFeatures : public zt::forms::Form {
 public:
  static constexpr int kCombos = 18;

  // Both outlive the window; speech: the windows' spoken feedback.
  frmLockFeatures(app::Modes& modes, app::SpeechPorts& speech);
  ~frmLockFeatures() override;

  void OnLoad() override;
  void OnActivate() override;

  void ShowTab(int index);
  void GoToNextTab();
  void GoToPreviousTab();

  zt::forms::TreeView& tvCategories;
  std::array<zt::forms::Frame*, 7> panes{};
  std::array<zt::forms::Label*, kCombos> labels{};
  std::array<zt::forms::ComboBox*, kCombos> combos{};
  zt::forms::CheckBox& chkTestTakingPassword;
  zt::forms::Line& Line1;
  zt::forms::CommandButton& cmdOptionsOK;
  zt::forms::CommandButton& cmdOptionsCancel;
  zt::forms::CommandButton& cmdOptionsApply;
  zt::forms::CommandButton& cmdOptionsHelp;

  // The combo of a name ("comboReadingEnabled"...).
  zt::forms::ComboBox& Combo(const std::string& name);

 private:
  void ShowCategory(int index);
  void FillCategory(int index);
  void FillCheckBox();
  void ApplyLockState();
  void ComboChanged(int combo);
  void CheckBoxChanged();
  bool AllowLockChange(int combo);
  bool GetPassword();
  bool SetPassword();
  bool AskPassword(bool create);
  void SaveNewOptions();
  void SaveCategory(int index);

  struct ComboState {
    bool working = false;
    bool changed = false;
  };
  std::array<ComboState, kCombos> state_{};
  std::array<bool, 8> filled_{};
  std::array<bool, 8> categoryChanged_{};
  bool checkWorking_ = false;
  bool checkChanged_ = false;
  bool initialising_ = false;
  bool revert_ = false;
  bool locked_ = false;
  bool activated_ = false;
  app::Modes& modes_;
  app::SpeechPorts& speech_;
};

#endif  // APP_MODES_FRMLOCKFEATURES_H

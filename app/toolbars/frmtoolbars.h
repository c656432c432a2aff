// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_FRMTOOLBARS_H
#define APP_TOOLBARS_FRMTOOLBARS_H

// "Customize Toolbars": one tab per toolbar of the main window, each with
// an active preview bar (the items the toolbar shows, in order, on the
// button bars each followed by its separator slot) above an inactive one
// (the items it does not show).  The preview bars are the dialog's whole
// edit state; Apply and OK read the layout back from them, Cancel throws
// it away.  A view (toolbar set) can be loaded into the dialog and the
// dialog saved as one.  Modal; UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace Toolbars {

class ToolbarModule;

class frmToolbars : public zt::forms::Form {
 public:
  explicit frmToolbars(ToolbarModule& toolbars);
  ~frmToolbars() override;

  void OnLoad() override;
  void OnActivate() override;

  // --- the preview bars, by tab ----------------------------------------------
  // The items of the shown active bar (ids, in order) and their
  // separators (after the n-th item), and the inactive bar's items.
  std::vector<int> ActiveItems(int tab) const;
  std::vector<int> InactiveItems(int tab) const;
  bool SeparatorShown(int tab, int n) const;
  void ToggleSeparator(int tab, int n);
  int GetCustomizedPosition(int tab, int id) const;
  bool GetSeparatorEnabled(int tab, int k) const;
  static bool ButtonIsSeparator(const std::string& tag);

  // --- editing -------------------------------------------------------------------
  // A click on an item of a preview bar.
  void ActiveButtonClicked(int tab, int id);
  void InactiveButtonClicked(int tab, int id);
  void AddClicked(int tab);
  void RemoveClicked(int tab);
  // direction 0 left, 1 right.
  void MoveSelected(int tab, int direction);
  void ClearClicked(int tab);
  void DefaultClicked(int tab);
  void AddButton(int tab, int id, bool select);
  void RemoveButton(int tab, int id);
  void RemoveAllButtons(int tab);
  void LoadDefaults(int tab);
  void ClearSelectedButton();
  // The selection: the item id, 0 for none.
  int SelectedActive(int tab) const;
  int SelectedInactive(int tab) const;

  // --- the details ---------------------------------------------------------------
  void SetSize(int tab, int size);
  int Size(int tab) const;
  void SetToolbarName(int tab, const std::string& name);
  std::string ToolbarName(int tab) const;
  void SetVisibleChecked(int tab, bool visible);
  bool VisibleChecked(int tab) const;
  void SelectTab(int tab);
  int CurrentTab() const;

  // --- saving ------------------------------------------------------------------------
  bool ValidateToolbarNames();
  void SaveChanges();
  void Apply();
  void OK();
  void Cancel();

  // --- views (toolbar sets) ----------------------------------------------------------
  void PopulateViewCombos();
  // A choice of the view combo, as the user makes it.
  void ChooseView(int index);
  void SaveViewClicked();
  void SaveButtonSet(const std::string& name);
  void LoadButtonSet(const std::string& name);
  bool LoadButtonsFromSetFile(int tab, const std::string& file);
  void ButtonSetCorrupted(int tab);

  struct Impl;
  Impl& Internals() { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_FRMTOOLBARS_H

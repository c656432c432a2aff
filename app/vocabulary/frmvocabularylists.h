// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_FRMVOCABULARYLISTS_H
#define APP_VOCABULARY_FRMVOCABULARYLISTS_H

// The dialog "Vocabulary Lists": which lists are in use and for what, and
// the list files themselves (new, import, export, delete, rename), with
// the list editor for a list's entries and options.  It works on a table
// of its own; the registry and the loaded lists change at OK and Apply,
// and file changes made while it is open reload the lists when it closes
// (Cancel too).  Shown modally.

#include <string>
#include <vector>

#include "app/vocabulary/registry.h"
#include "platform/forms/form.h"

namespace zt::forms {
class CommandButton;
class ListView;
class StatusBar;
}  // namespace zt::forms

namespace Vocabulary {

class VocabularyLists;

// The editor and the new-list wizard, as the dialog opens them.
class ListEditing {
 public:
  virtual ~ListEditing() = default;
  // The editor on the engine's list lst: true on OK with the options
  // updated; entriesChanged when the list's words changed.
  virtual bool EditList(const std::string& lst, const std::string& caption, VocabularyListInfo& options,
                        bool& entriesChanged) = 0;
  // The wizard filling the engine's empty list lst: the path the user
  // chose for it, "" when the wizard was left.
  virtual std::string RunWizard(const std::string& lst, const std::string& caption,
                                VocabularyListInfo& options) = 0;
};

class frmVocabularyLists : public zt::forms::Form {
 public:
  frmVocabularyLists(VocabularyLists& lists, ListEditing& editing);
  ~frmVocabularyLists() override;

  const std::vector<VocabularyListInfo>& DialogLists() const { return dialogLists_; }
  bool ListFilesChanged() const { return listFilesChanged_; }

  zt::forms::ListView& vocabLists() { return *view_; }
  zt::forms::CommandButton& editButton() { return *edit_; }
  zt::forms::CommandButton& DeleteButton() { return *delete_; }
  zt::forms::CommandButton& newButton() { return *new_; }
  zt::forms::CommandButton& ImportButton() { return *import_; }
  zt::forms::CommandButton& ExportButton() { return *export_; }
  zt::forms::CommandButton& OKButton() { return *ok_; }
  zt::forms::CommandButton& CancelButton() { return *cancel_; }
  zt::forms::CommandButton& ApplyButton() { return *apply_; }

  void OnLoad() override;

  // The user's changes, as the list view reports them.
  void ItemCheck(int index);
  // False cancels the edit.
  bool AfterLabelEdit(int index, const std::string& text);
  void editButtonClick();
  void deleteSelectedList();
  void newButtonClick();
  void ImportButtonClick();
  void ExportButtonClick();
  void OKButtonClick();
  void ApplyButtonClick();
  void CancelButtonClick();

 private:
  void buildDialogLists();
  void fillListView();
  void selectListItem(int index);
  void listSelected(int index);
  void applyListChanges();
  void Reload();
  void addListToDialog(const std::string& path);
  VocabularyListInfo* Entry(const std::string& name);
  VocabularyListInfo* Selected();
  int Message(const std::string& text, const std::string& prompt = "", int style = 64);
  void FormResize();

  VocabularyLists& lists_;
  ListEditing& editing_;
  std::vector<VocabularyListInfo> dialogLists_;
  bool listFilesChanged_ = false;

  zt::forms::ListView* view_ = nullptr;
  zt::forms::CommandButton *edit_ = nullptr, *delete_ = nullptr, *new_ = nullptr, *import_ = nullptr,
                           *export_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr, *apply_ = nullptr,
                           *help_ = nullptr;
  zt::forms::StatusBar* status_ = nullptr;
  int32_t baseWidth_ = 0, baseHeight_ = 0;
  std::vector<int32_t> baseLefts_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_FRMVOCABULARYLISTS_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_FRMVOCABULARYLISTEDIT_H
#define APP_VOCABULARY_FRMVOCABULARYLISTEDIT_H

// The list editor: the entries of one list the caller has loaded into the
// engine (a word, an optional definition, up to 22 related words), each
// change written into the loaded list at once, and the list's options and
// colour handed back.  The caller saves or drops the loaded list.  As a
// page of the new-list wizard it shows "<< Previous" and "Next >>".
// Shown modally.

#include <cstdint>
#include <string>
#include <vector>

#include "app/vocabulary/dialoglayout.h"
#include "app/vocabulary/registry.h"
#include "platform/forms/form.h"

namespace zt::forms {
class CheckBox;
class CommandButton;
class Label;
class ListView;
class OptionButton;
class TextBox;
}  // namespace zt::forms

namespace Vocabulary {

class VocabularyLists;

inline constexpr int kRelatedWordBoxes = 22;

// Where a wizard page stands, twips; a width or height of 0 centres it.
struct DialogPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

class frmVocabularyListEdit : public zt::forms::Form {
 public:
  explicit frmVocabularyListEdit(VocabularyLists& lists);
  ~frmVocabularyListEdit() override;

  // True when the user accepted; options holds the final options and
  // colour however the dialog was left.
  bool editList(const std::string& lst, const std::string& dlgCaption, VocabularyListInfo& options,
                bool isWizardPage, DialogPlacement placement);

  bool VLlistChanged = false;
  bool wizardPreviousHit = false;
  DialogPlacement VLdlgPlacement;

  // Opens the dialog for lst without showing it (editList shows it).
  void Prepare(const std::string& lst, const std::string& dlgCaption, const VocabularyListInfo& options,
               bool isWizardPage, DialogPlacement placement);
  const VocabularyListInfo& Options() const { return options_; }
  bool Accepted() const { return accepted_; }

  zt::forms::ListView& entry() { return *entries_; }
  zt::forms::Label& wordCountLabel() { return *count_; }
  zt::forms::TextBox& wordTextBox() { return *word_; }
  zt::forms::TextBox& definitionTextBox() { return *definition_; }
  zt::forms::TextBox& relatedWordBox(int i) { return *related_.at(static_cast<std::size_t>(i)); }
  zt::forms::CommandButton& cmdNew() { return *new_; }
  zt::forms::CommandButton& cmdDelete() { return *delete_; }
  zt::forms::CheckBox& predictCheck() { return *checks_[0]; }
  zt::forms::OptionButton& optColor(int i) { return *swatches_.at(static_cast<std::size_t>(i)); }

  void entryClick(int index);
  void cmdNewClick();
  void cmdDeleteClick();
  void cmdSaveClick();
  void cmdCancelClick();
  void cmdPreviousClick();
  void OnQueryUnload(bool& cancel, int unloadMode) override;

 private:
  // Add or Replace; false when the engine refused the entry.
  bool AddEntry();
  void fillEntryList();
  void showWordCount();
  void selectEntry(int n, bool replaceWord);
  void showEntry(int n, bool replaceWord);
  void wordChanged();
  void ClearFields(bool word);

  VocabularyLists& lists_;
  std::string lst_;
  VocabularyListInfo options_;
  bool isWizardPage_ = false;
  bool accepted_ = false;
  bool fillingFields_ = false;
  std::vector<std::string> words_;  // the entries as the list shows them

  zt::forms::CheckBox* checks_[4] = {};
  std::vector<zt::forms::OptionButton*> swatches_;
  zt::forms::ListView* entries_ = nullptr;
  zt::forms::Label* count_ = nullptr;
  zt::forms::TextBox *word_ = nullptr, *definition_ = nullptr;
  std::vector<zt::forms::TextBox*> related_;
  zt::forms::CommandButton *new_ = nullptr, *delete_ = nullptr, *previous_ = nullptr, *save_ = nullptr,
                           *cancel_ = nullptr, *help_ = nullptr;
  DialogLayout layout_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_FRMVOCABULARYLISTEDIT_H

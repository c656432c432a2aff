// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_FRMVOCABULARYWIZARD_H
#define APP_VOCABULARY_FRMVOCABULARYWIZARD_H

// The new-list wizard: fills the engine's new, empty list from words the
// user types (the list editor as its second page) or from the words of an
// open document (all of them or the highlighted ones), sorted and without
// duplicates, with common English words and misspellings set aside on
// request; then asks where to save the list and returns that path.  It
// writes no file itself.  Shown modally.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/vocabulary/dialoglayout.h"
#include "app/vocabulary/frmvocabularylistedit.h"
#include "app/vocabulary/registry.h"
#include "platform/forms/form.h"

namespace ATX45Lib {
class TextDocument;
}
namespace zt::forms {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListBox;
class OptionButton;
class StatusBar;
}  // namespace zt::forms

namespace Vocabulary {

class VocabularyLists;

// Adds a word to a list kept sorted without regard to case: a word met
// again in another case replaces the entry only when it begins in lower
// case ("the" replaces "The", never the other way).
void AddSortedWord(std::vector<std::string>& words, const std::string& word);
// The words of two characters or more of a text, as the word scan reads
// them, added to the sorted list; keep says which (start, length) to take.
void CollectWords(const std::u32string& text, std::vector<std::string>& words,
                  const std::function<bool(int32_t start, int32_t length)>& keep = {});

class frmVocabularyWizard : public zt::forms::Form {
 public:
  explicit frmVocabularyWizard(VocabularyLists& lists);
  ~frmVocabularyWizard() override;

  // The path the list is to be saved to, "" when nothing was made.
  std::string runWizard(const std::string& lst, const std::string& dlgCaption, VocabularyListInfo& options);

  // The list and options runWizard works on, set without showing it.
  void Prepare(const std::string& lst, const std::string& dlgCaption, const VocabularyListInfo& options);

  void OnLoad() override;
  void OnUnload() override;

  // Page 1: the way to create the list (0 typed words, 1 a document) and
  // which words (0 highlighted only, 1 all).
  void ChooseCreateHow(int option);
  void ChooseExtract(int option);
  void ChooseDocument(int index);
  void cmdNextClick();
  void cmdPreviousClick();
  void cmdCancelClick();
  // The word page.
  void cmdRmWordClick();
  void cmdAddWordClick();
  void cmdPowerRemoveClick();
  void SetRemoveOptions(bool misspelled, bool common, int topN);
  // Puts the words into the list once a path was chosen.
  void Finish(const std::string& path);

  int WizardStep() const { return step_; }
  const std::string& ListPath() const { return listPath_; }
  std::vector<std::string> Words() const;
  std::vector<std::string> RemovedWords() const;
  std::string AdviceText() const;
  std::string CreateFromDocumentCaption() const;
  std::string FoundWordsText() const;
  std::string WordCountText() const;
  bool NextEnabled() const;
  zt::forms::ListBox& wordsListBox() { return *words_; }
  zt::forms::ListBox& removedWordsListBox() { return *removed_; }

 private:
  enum class Leave { kNone, kTyped, kFinish, kCancel };
  void fillDocList();
  void showStep1();
  void showStep3();
  void collectWords();
  void setWords(std::vector<std::string> words);
  void moveSelected(zt::forms::ListBox& from, zt::forms::ListBox& to);
  void removeWhere(const std::function<bool(const std::string&)>& test);
  void updateCounts();
  void updateButtons();
  std::string SaveDialog();
  bool RunEditorPage();

  VocabularyLists& lists_;
  std::string lst_;
  VocabularyListInfo options_;
  std::string listPath_;
  int step_ = 1;
  std::vector<int16_t> docTags_;
  int16_t srcDocTag_ = 0;
  bool stopRequested_ = false;
  Leave leave_ = Leave::kNone;
  DialogPlacement placement_;

  zt::forms::Frame *step1_ = nullptr, *step3_ = nullptr, *extractFrame_ = nullptr, *removeFrame_ = nullptr;
  zt::forms::OptionButton* createHow_[2] = {};
  zt::forms::OptionButton* extract_[2] = {};
  zt::forms::OptionButton* topN_[3] = {};
  zt::forms::ComboBox* docList_ = nullptr;
  zt::forms::Label *advice_ = nullptr, *found_ = nullptr, *count_ = nullptr, *removedCount_ = nullptr;
  zt::forms::ListBox *words_ = nullptr, *removed_ = nullptr;
  zt::forms::CheckBox *misspelled_ = nullptr, *common_ = nullptr;
  zt::forms::StatusBar* status_ = nullptr;
  zt::forms::CommandButton *previous_ = nullptr, *next_ = nullptr, *cancel_ = nullptr, *help_ = nullptr,
                           *rmWord_ = nullptr, *addWord_ = nullptr, *powerRemove_ = nullptr;
  DialogLayout layout_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_FRMVOCABULARYWIZARD_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_LISTDIALOGS_H
#define APP_VOCABULARY_LISTDIALOGS_H

// The lists dialog, and the list editor and the new-list wizard as it
// opens them: each a modal dialog over the lists, made for the one use.
// UI thread only.

#include <string>

#include "app/vocabulary/frmvocabularylists.h"

namespace Vocabulary {

class VocabularyLists;

class ListDialogs final : public ListEditing {
 public:
  // lists outlives this object.
  explicit ListDialogs(VocabularyLists& lists) : lists_(lists) {}

  // The lists dialog, modal; a prediction window shown steps aside while it
  // is open and comes back with prediction started afresh.
  void ShowLists();

  bool EditList(const std::string& lst, const std::string& caption, VocabularyListInfo& options,
                bool& entriesChanged) override;
  std::string RunWizard(const std::string& lst, const std::string& caption,
                        VocabularyListInfo& options) override;

 private:
  VocabularyLists& lists_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_LISTDIALOGS_H

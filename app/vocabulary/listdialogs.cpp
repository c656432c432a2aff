// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/listdialogs.h"

#include "app/core/application.h"
#include "app/vocabulary/frmvocabularylistedit.h"
#include "app/vocabulary/frmvocabularywizard.h"
#include "app/vocabulary/vocabularylists.h"
#include "app/vocabulary/vocabularyports.h"
#include "platform/core/errors.h"

namespace Vocabulary {

// The inner braces matter: the dialog and its modal guard are destroyed at the closing brace,
// before the prediction window is shown again. The lambda runs under zt::Guard, which is given the
// menu handler's name.
void ListDialogs::ShowLists() {
  zt::Guard("frmMDI.mnuVocabularyLists_Click", [&] {
    app::PredictionWindowSwitch& prediction = *lists_.Ports().prediction;
    const bool predicting = prediction.HideWindowWhileOn();
    {
      frmVocabularyLists dialog(lists_, *this);
      const app::ModalDialogGuard modal;
      dialog.Show(true);
    }
    // Word context is cleared before the window returns, and both steps are skipped when
    // HideWindowWhileOn reported false.
    if (predicting) {
      lists_.Ports().engine->WPClearWordContext();
      prediction.ShowWindowWhileOn();
    }
  });
}

bool ListDialogs::EditList(const std::string& lst, const std::string& caption,
                           VocabularyListInfo& options, bool& entriesChanged) {
  frmVocabularyListEdit editor(lists_);
  const bool accepted = editor.editList(lst, caption, options, false, {});
  // Copied whether or not the edit was accepted, so a caller can see false returned together with
  // entriesChanged set to true.
  entriesChanged = editor.VLlistChanged;
  return accepted;
}

std::string ListDialogs::RunWizard(const std::string& lst, const std::string& caption,
                                   VocabularyListInfo& options) {
  frmVocabularyWizard wizard(lists_);
  return wizard.runWizard(lst, caption, options);
}

}  // namespace Vocabulary

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_PROGRAMVOCABULARY_H
#define APP_VOCABULARY_PROGRAMVOCABULARY_H

// The vocabulary lists as the program makes them: the lists held by word
// prediction's life-list engine, their registry in the user's local
// preference file, their entries on the command bar's Highlight and Find
// menus, highlighting and finding their words in the document windows,
// and the lists dialog and the Vocabulary dialog.  It answers the frame,
// word prediction (colours, help and the word-choice pop-up of list
// words), the Escape key and the document window's close.  UI thread only.

#include <memory>

#include "app/vocabulary/vocabularyports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
class UserPorts;
}  // namespace app

namespace Vocabulary {

class VocabularyLists;

class ProgramVocabulary final {
 public:
  // All outlive this object and are used only once the program is made;
  // engine, predictionWindow: word prediction's module and window, made
  // after this object, whose lists they ask; status: the page view's
  // status line, which a highlight run holds; documents: the document
  // windows as the lists see them; images: the highlight extraction, made
  // after this object; spelling: the wizard's spelling engine; pointer:
  // the text windows' pointers; voice: what the search dialog speaks
  // with; menus: the lists' entries on the bar; docs: the open-documents
  // table, whose message box and file dialog the lists show; users: the
  // classroom server's usage log.
  ProgramVocabulary(ListEngine& engine, app::PredictionWindowSwitch& predictionWindow,
                    app::HeldStatusLine& status, VocabularyDocuments& documents,
                    ImageHighlights& images, app::WordCheck& spelling, app::MousePointer& pointer,
                    app::Voice& voice, app::BarTools& menus, app::Documents& docs,
                    app::UserPorts& users, PrefFileModule::PrefFiles& prefs);
  ~ProgramVocabulary();
  ProgramVocabulary(const ProgramVocabulary&) = delete;
  ProgramVocabulary& operator=(const ProgramVocabulary&) = delete;

  // They answer the frame, their commands, word prediction and the
  // windows, and hear the Vocabulary dialog's speech.
  VocabularyLists& Lists();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_PROGRAMVOCABULARY_H

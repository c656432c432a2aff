// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOCABULARYWIRING_H
#define APP_PROGRAM_VOCABULARYWIRING_H

// The vocabulary lists in the program: the lists held by word
// prediction's life-list engine, their registry in the user's local
// preference file, their entries on the command bar's Highlight and Find
// menus, highlighting and finding their words in the document windows,
// and the lists dialog and the Vocabulary dialog.  It answers the frame,
// word prediction (colours, help and the word-choice pop-up of list
// words), the Escape key and the document window's close.  UI thread only.

#include <memory>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class BarTools;
class HeldStatusLine;
class MousePointer;
class PredictionWindowSwitch;
class UserPorts;
class Voice;
class WordCheck;
}  // namespace app
namespace WPModule {
class ListEngine;
}
namespace docwindow {
class DocWindowPorts;
class WindowWords;
}  // namespace docwindow
namespace Vocabulary {
class ImageHighlights;
class VocabularyLists;
}  // namespace Vocabulary

namespace program {

class ProgramVocabulary final {
 public:
  // All outlive this object and are used only once the program is made;
  // engine, predictionWindow: word prediction's module and window, made
  // after this object, whose lists they ask; status: the page view's
  // status line, which a highlight run holds; windows: the document
  // windows' neighbours; words: their recognised pages; images: the
  // highlight extraction, made after this object; spelling: the
  // wizard's spelling engine; pointer: the text windows' pointers;
  // voices: what the search dialog speaks with; menus: the lists'
  // entries on the bar; users: the classroom server's usage log.
  ProgramVocabulary(WPModule::ListEngine& engine, app::PredictionWindowSwitch& predictionWindow,
                    app::HeldStatusLine& status, const docwindow::DocWindowPorts& windows,
                    docwindow::WindowWords& words, Vocabulary::ImageHighlights& images,
                    app::WordCheck& spelling, app::MousePointer& pointer, app::Voice& voices,
                    app::BarTools& menus, app::UserPorts& users, PrefFileModule::PrefFiles& prefs);
  ~ProgramVocabulary();
  ProgramVocabulary(const ProgramVocabulary&) = delete;
  ProgramVocabulary& operator=(const ProgramVocabulary&) = delete;

  // They answer the frame, their commands, word prediction and the
  // windows, and hear the Vocabulary dialog's speech.
  Vocabulary::VocabularyLists& Lists();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_VOCABULARYWIRING_H

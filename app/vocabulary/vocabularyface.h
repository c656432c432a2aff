// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_VOCABULARYFACE_H
#define APP_VOCABULARY_VOCABULARYFACE_H

// What the lists' own commands and the main frame ask of the vocabulary
// lists: their menu entries at the frame's load and a change of user, the
// lists dialog, the Highlight and Find menus' list entries (by command
// id), and whether a list's words are being highlighted (the windows'
// highlighter waits for it).  UI thread only.

#include <string>

namespace Vocabulary {

// A list's words are being highlighted: a document window is not left
// meanwhile.
class HighlightProgress {
 public:
  virtual ~HighlightProgress() = default;
  virtual bool HighlightRunning() = 0;
};

// A list's words being highlighted, as Esc stops them: true while the
// highlight runs; stop asks it to end at its next pause.
class HighlightInterrupt {
 public:
  virtual ~HighlightInterrupt() = default;
  virtual bool vocabularyHighlightInterrupt(bool stop) = 0;
};

class FrameVocabulary : public HighlightProgress {
 public:
  virtual void LoadListMenus() = 0;
  virtual void ShowVocabularyLists() = 0;
  virtual void HighlightMenuClick(const std::string& id) = 0;
  virtual void SearchMenuClick(const std::string& id) = 0;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_VOCABULARYFACE_H

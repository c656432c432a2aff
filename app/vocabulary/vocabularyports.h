// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_VOCABULARYPORTS_H
#define APP_VOCABULARY_VOCABULARYPORTS_H

// What the vocabulary lists ask of the parts around them, one small
// interface per neighbour, given by constructor, every function pure: the
// program fills them, the tests take the null objects beside them
// (tests/vocabularyfakes.h).  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/bartools.h"
#include "app/frameface/commandids.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/mousepointer.h"
#include "app/frameface/statusline.h"
#include "app/frameface/voice.h"
#include "app/frameface/wordcheck.h"
#include "app/prediction/listengine.h"
#include "app/vocabulary/imagehighlights.h"

namespace ATX45Lib {
class TextDocument;
}

namespace Vocabulary {

// The section "VocabularyLists" of the user's machine-local preference
// file (never the classroom server's store).
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  virtual std::string Get(const std::string& key, const std::string& fallback) = 0;
  virtual void Save(const std::string& key, const std::string& value) = 0;
  virtual void Delete(const std::string& key) = 0;
};

// The word prediction engine that holds the lists (the life list), opened
// on demand: word prediction's module.
using ListEngine = WPModule::ListEngine;

// The folders the list files live in, with no trailing separator.
struct ListFolders {
  std::string userSettings;
  std::string commonFiles;
  std::string userFolder;  // where the file dialogs start
};

// The frame: messages, logs, settings, help, file dialogs.
class VocabularyFrame {
 public:
  virtual ~VocabularyFrame() = default;
  // The program's message box (buttons and icon as zt::mb); the answer
  // (1 OK, 6 Yes, 7 No).
  virtual int MessageBox(const std::string& text, const std::string& prompt, int style) = 0;
  virtual void LogError(const std::string& procedure, const std::string& text) = 0;
  // The usage log and the classroom server's log.
  virtual void LogUsage(int16_t code, const std::string& text) = 0;
  // Lets waiting window events run.
  virtual void DoEvents() = 0;
  // A boolean of the user's "StudySkills" settings.
  virtual bool StudySkill(const std::string& name, bool fallback) = 0;
  virtual ListFolders Folders() = 0;
  // The reading language is Dutch (1) or French (2), else 0.
  virtual int ReadingLanguageFamily() = 0;
  // The program's file dialog: 0 open, 1 save; filter "text|pattern"; ""
  // when cancelled.
  virtual std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                                 const std::string& folder) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The Shift key was down at the last key press (bit 1).
  virtual bool ShiftWasDown() = 0;
};

// One recognised word of an image page.
struct PageWord {
  std::string text;
  int32_t id = 0;  // below 1: a word of a note merged into the reading order
};

// The document windows.
class VocabularyDocuments {
 public:
  virtual ~VocabularyDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;  // 0: none
  // The caption without its status suffix.
  virtual std::string CaptionName(int16_t doc) = 0;
  // The window works on its text box (its active control is the text box).
  virtual bool OnTextBox(int16_t doc) = 0;
  virtual bool IsEditable(int16_t doc) = 0;
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) = 0;
  // Highlights the window's selection in the highlighter colour.
  virtual void Highlight(int16_t doc, int16_t colour) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  virtual void SetContainsComplexText(int16_t doc) = 0;

  // Image pages (1-based), their words (1-based) and the word selection.
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual int32_t CurrentPage(int16_t doc) = 0;
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
  virtual int32_t WordCount(int16_t doc) = 0;
  virtual PageWord Word(int16_t doc, int32_t index) = 0;
  virtual int32_t SelectStart(int16_t doc) = 0;
  virtual int32_t SelectLength(int16_t doc) = 0;
  // Sets the selection without showing it.
  virtual void SetSelection(int16_t doc, int32_t start, int32_t length) = 0;
  // Selects the words and scrolls them into view.
  virtual void SelectImageWords(int16_t doc, int32_t start, int32_t length) = 0;
  virtual int32_t YScroll(int16_t doc) = 0;
  virtual void SetYScroll(int16_t doc, int32_t y) = 0;

  // The open document windows (tag, caption) in tag order.
  struct OpenDocument {
    int16_t doc = 0;
    std::string caption;
  };
  virtual std::vector<OpenDocument> OpenDocuments() = 0;
  // The text box's characters [start, start + length) carry a highlight.
  virtual bool TextHighlighted(int16_t doc, int32_t start, int32_t length) = 0;
  // The recognised text of every page with one, page by page.
  virtual std::vector<std::string> RecognisedPageTexts(int16_t doc) = 0;
  // What keeps a list from being made from a document: 1 scanning, 2
  // editing the underlying text, 3 the zone editor, 4 the header/footer
  // editor; 0 nothing.
  virtual int DocumentWordsBlocked() = 0;
};

// Not owned; every one is needed (VocabularyLists refuses a missing one).
struct VocabularyPorts {
  RegistryStore* registry = nullptr;
  ListEngine* engine = nullptr;
  // The list entries of the command bar's Highlight and Find menus,
  // enabled as the yellow highlighter is: an entry is added for each list
  // as it is loaded, so the id the list gives it names it; the separator
  // above the entries is the catalogue's.
  app::BarTools* menus = nullptr;
  VocabularyFrame* frame = nullptr;
  VocabularyDocuments* documents = nullptr;
  // The voice the Vocabulary dialog speaks with: a text with its marks as
  // they stand, as app::Speaker::VocabularySearch, whose marks and end
  // come back to the open dialog (VocabularyLists::Bookmark), which
  // follows them while it speaks.
  app::Voice* voice = nullptr;
  // The spelling engine of the reading language, for the wizard's
  // misspelled words.
  app::WordCheck* spelling = nullptr;
  // The hourglass over every window while a list's words are highlighted.
  app::MousePointer* pointer = nullptr;
  // The word prediction window, put aside while prediction is on (true
  // when it was) and shown again in front while a lists dialog shows.
  app::PredictionWindowSwitch* prediction = nullptr;
  // The status line, held while a highlight run shows its count there.
  app::HeldStatusLine* status = nullptr;
  // The wizard's words of an image document's highlights.
  ImageHighlights* images = nullptr;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_VOCABULARYPORTS_H

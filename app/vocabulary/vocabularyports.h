// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_VOCABULARYPORTS_H
#define APP_VOCABULARY_VOCABULARYPORTS_H

// What the vocabulary lists ask of the parts around them, one small
// interface per neighbour, given by constructor.  The defaults do the
// least (no document, no menus, a question answered No), so a port left
// empty reads as a program without that neighbour.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class TextDocument;
}
namespace FORESELLibCtl {
class Predictor;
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
// on demand.
class ListEngine {
 public:
  virtual ~ListEngine() = default;
  virtual FORESELLibCtl::Predictor& Engine() = 0;
  // Opens the prediction database; loads the lists the first time.
  virtual void InitWordPrediction() {}
};

// The Find and Highlight menu entries of the lists on the command bar.
class ListMenus {
 public:
  virtual ~ListMenus() = default;
  // A command with the caption on the band ("Highlight Menu", "Find
  // Menu"), enabled as the yellow highlighter is.
  virtual void AddEntry(const std::string& id, const std::string& caption, const std::string& band) {
    (void)id, (void)caption, (void)band;
  }
  virtual void RemoveEntry(const std::string& id) { (void)id; }
  virtual void ShowTool(const std::string& id, bool visible) { (void)id, (void)visible; }
  virtual void EnableTool(const std::string& id, bool enabled) { (void)id, (void)enabled; }
};

// The folders the list files live in, with no trailing separator.
struct ListFolders {
  std::string userSettings;
  std::string commonFiles;
  std::string userFolder;  // where the file dialogs start
};

// The frame: messages, status line, logs, settings, help, file dialogs.
class VocabularyFrame {
 public:
  virtual ~VocabularyFrame() = default;
  // The program's message box (buttons and icon as zt::mb); the answer
  // (1 OK, 6 Yes, 7 No).  Without a frame a question is answered No.
  virtual int MessageBox(const std::string& text, const std::string& prompt, int style) {
    return (void)text, (void)prompt, (style & 7) == 0 ? 1 : 7;
  }
  virtual void LogError(const std::string& procedure, const std::string& text) {
    (void)procedure, (void)text;
  }
  // The usage log and the classroom server's log.
  virtual void LogUsage(int16_t code, const std::string& text) { (void)code, (void)text; }
  virtual void SetStatusText(const std::string& text) { (void)text; }
  virtual void ClearStatusText() {}
  // While locked, other status texts stay out of the status line.
  virtual void LockStatusText(bool locked) { (void)locked; }
  virtual void ShowBusyPointer() {}
  virtual void RestorePointer() {}
  // Lets waiting window events run.
  virtual void DoEvents() {}
  // A boolean of the user's "StudySkills" settings.
  virtual bool StudySkill(const std::string& name, bool fallback) { return (void)name, fallback; }
  virtual ListFolders Folders() { return {}; }
  // The reading language is Dutch (1) or French (2), else 0.
  virtual int ReadingLanguageFamily() { return 0; }
  // The program's file dialog: 0 open, 1 save; filter "text|pattern"; ""
  // when cancelled.
  virtual std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                                 const std::string& folder) {
    return (void)save, (void)filter, (void)fileName, (void)folder, std::string();
  }
  virtual void ShowHelpTopic(const std::string& topic) { (void)topic; }
  // Hides the word prediction window (true when it was shown) and shows
  // it again in front.
  virtual bool HidePredictionWindow() { return false; }
  virtual void ShowPredictionWindow() {}
  // The open modal dialogs, counted.
  virtual void ModalShown(bool open) { (void)open; }
  // Speaks on a voice of the reading language; stops all speech.
  virtual void SpeakText(const std::string& text) { (void)text; }
  virtual void ShutUpAll() {}
  // The Shift key was down at the last key press (bit 1).
  virtual bool ShiftWasDown() { return false; }
  // The spelling engine of the reading language; a word it fails on
  // counts as correct.
  virtual void SpellCheckInit() {}
  virtual bool IsWordCorrect(const std::string& word) { return (void)word, true; }
  // What keeps a list from being made from a document: 1 scanning, 2
  // editing the underlying text, 3 the zone editor, 4 the header/footer
  // editor; 0 nothing.
  virtual int DocumentWordsBlocked() { return 0; }
};

// A modal dialog counted by the frame while the scope lasts, however it
// is left.
class ModalScope {
 public:
  explicit ModalScope(VocabularyFrame& frame) : frame_(frame) { frame_.ModalShown(true); }
  ~ModalScope() { frame_.ModalShown(false); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  VocabularyFrame& frame_;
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
  virtual int16_t ActiveDocTag() { return 0; }  // 0: none
  // The caption without its status suffix.
  virtual std::string CaptionName(int16_t doc) { return (void)doc, std::string(); }
  // The window works on its text box (its active control is the text box).
  virtual bool OnTextBox(int16_t doc) { return (void)doc, false; }
  virtual bool IsEditable(int16_t doc) { return (void)doc, false; }
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) { return (void)doc, nullptr; }
  // Highlights the window's selection in the highlighter colour.
  virtual void Highlight(int16_t doc, int16_t colour) { (void)doc, (void)colour; }
  virtual void MarkDirty(int16_t doc) { (void)doc; }
  virtual void SetContainsComplexText(int16_t doc) { (void)doc; }

  // Image pages (1-based), their words (1-based) and the word selection.
  virtual int32_t PageCount(int16_t doc) { return (void)doc, 0; }
  virtual int32_t CurrentPage(int16_t doc) { return (void)doc, 0; }
  virtual void GoToPage(int16_t doc, int32_t page) { (void)doc, (void)page; }
  virtual int32_t WordCount(int16_t doc) { return (void)doc, 0; }
  virtual PageWord Word(int16_t doc, int32_t index) { return (void)doc, (void)index, PageWord{}; }
  virtual int32_t SelectStart(int16_t doc) { return (void)doc, 0; }
  virtual int32_t SelectLength(int16_t doc) { return (void)doc, 0; }
  // Sets the selection without showing it.
  virtual void SetSelection(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
  }
  // Selects the words and scrolls them into view.
  virtual void SelectImageWords(int16_t doc, int32_t start, int32_t length) {
    (void)doc, (void)start, (void)length;
  }
  virtual int32_t YScroll(int16_t doc) { return (void)doc, 0; }
  virtual void SetYScroll(int16_t doc, int32_t y) { (void)doc, (void)y; }

  // The open document windows (tag, caption) in tag order.
  struct OpenDocument {
    int16_t doc = 0;
    std::string caption;
  };
  virtual std::vector<OpenDocument> OpenDocuments() { return {}; }
  // The text box's characters [start, start + length) carry a highlight.
  virtual bool TextHighlighted(int16_t doc, int32_t start, int32_t length) {
    return (void)doc, (void)start, (void)length, false;
  }
  // The recognised text of every page with one, page by page.
  virtual std::vector<std::string> RecognisedPageTexts(int16_t doc) { return (void)doc, std::vector<std::string>(); }
};

struct VocabularyPorts {
  RegistryStore* registry = nullptr;
  ListEngine* engine = nullptr;
  ListMenus* menus = nullptr;
  VocabularyFrame* frame = nullptr;
  VocabularyDocuments* documents = nullptr;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_VOCABULARYPORTS_H

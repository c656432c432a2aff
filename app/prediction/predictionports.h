// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_PREDICTIONPORTS_H
#define APP_PREDICTION_PREDICTIONPORTS_H

// What word prediction asks of the parts around it: one small interface
// per neighbour, each given to the module by its constructor, every
// function pure.  The program fills them; the tests take null objects and
// fakes from tests/predictionfakes.h.
//
// Positions in a text box are 0-based characters (a paragraph end counts
// two); window geometry is in twips of the screen; a caret is in screen
// pixels.  UI thread only.

#include <cstdint>
#include <string>

#include "app/core/serverlog.h"
#include "app/frameface/bartools.h"
#include "app/frameface/commandids.h"
#include "app/frameface/mousepointer.h"
#include "app/frameface/statusline.h"
#include "app/frameface/voice.h"
#include "app/frameface/wordcheck.h"

namespace app {
class FileChooser;
class MessageBoxes;
}  // namespace app
namespace ATX45Lib {
class TextDocument;
}
namespace PrefFileModule {
class GroupSettings;
}

namespace WPModule {

// A note box on a page image being typed into (a text annotation).
class NoteBox {
 public:
  virtual ~NoteBox() = default;
  // The note's text, non-breaking spaces read as blanks.
  virtual std::string Text() = 0;
  // The selection, 0-based character positions.
  virtual void GetSel(int32_t& start, int32_t& end) = 0;
  virtual void SetSel(int32_t start, int32_t end) = 0;
  // Replaces the selection.
  virtual void SetSelText(const std::string& text) = 0;
  virtual void SetFocus() = 0;
  virtual double FontSize() = 0;  // points
};

// The document windows.
class PredictionDocuments {
 public:
  virtual ~PredictionDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;  // 0: none
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  // The window's text box in use (the lower pane's in a split view); null
  // when it has none.
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) = 0;
  virtual bool TextBoxVisible(int16_t doc) = 0;
  virtual void FocusTextBox(int16_t doc) = 0;
  virtual void FocusImageControl(int16_t doc) = 0;
  virtual void FocusWindow(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  // Prediction wrote characters first..last of the text box: as the box's
  // own change notice would, spell-as-you-type checks them again where it
  // marks the document.
  virtual void TextReplaced(int16_t doc, int32_t first, int32_t last) = 0;
  // The caret of the text box in use (either pane of a split view) or of
  // the note being typed, in screen pixels; false when it cannot be read.
  virtual bool CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) = 0;

  // Image pages.
  virtual int32_t ImageSelectionLength(int16_t doc) = 0;  // in words
  // The selected words of the window as text (GetSelWord).
  virtual std::string SelectedWords(int16_t doc) = 0;
  virtual int32_t PageCount(int16_t doc) = 0;
  // The recognised text of a page (1-based); "" for a page without it.
  // The window's own recognised page is given back by RestoreShownPage.
  virtual bool PageHasText(int16_t doc, int32_t page) = 0;
  virtual std::string PageText(int16_t doc, int32_t page) = 0;
  virtual void RestoreShownPage(int16_t doc) = 0;
  virtual void RemoveImageSelection(int16_t doc) = 0;
  // The note selected on the page (objSelectedNote); null when none.
  virtual NoteBox* SelectedNote(int16_t doc) = 0;
  // Stores the note's text in the window's note table when it is there.
  virtual void StoreNoteText(int16_t doc, NoteBox& note) = 0;

  // Text documents: selects the word at the caret when nothing is
  // selected.
  virtual void SelectWordAtCaret(int16_t doc) = 0;
};

// The desktop area windows keep inside, twips.
struct WorkArea {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// The folders and language the prediction files follow.
struct PredictionFolders {
  std::string userFolder;         // no trailing separator
  std::string commonFilesFolder;  // with a trailing separator
  std::string tempFolder;         // private to the user
  int32_t uiLanguage = 1033;      // a Windows language id
};

// The main frame's side: the folders, the desktop, the usage log, help,
// the window events (its status bar is the frame's app::StatusLine, the
// pointer over its windows app::MousePointer, its message box
// app::MessageBoxes).
class PredictionFrame {
 public:
  virtual ~PredictionFrame() = default;
  virtual PredictionFolders Folders() = 0;
  virtual WorkArea DesktopWorkArea() = 0;
  // The usage log (the classroom server's is app::ServerLog).
  virtual void LogUserEvent(int16_t code, const std::string& text1, const std::string& text2) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // Lets waiting window events run (training every 10 words).
  virtual void DoEvents() = 0;
};

// The vocabulary lists.
class PredictionVocabulary {
 public:
  virtual ~PredictionVocabulary() = default;
  // Loads the enabled lists into the life-list engine (menusOnly false:
  // the engine too), and drops them all.
  virtual void VLLoadLists(bool menusOnly) = 0;
  virtual void VLUnloadAll() = 0;
  // Of the first enabled list that holds the word: its colour number (0
  // none), name and help text.
  virtual int16_t VLWordPredictionColor(const std::string& word) = 0;
  virtual std::string VLWordPredictionHelpListName(const std::string& word) = 0;
  virtual std::string VLWordPredictionHelpString(const std::string& word) = 0;
  // The list's word-choice pop-up below (or above) a line; the word taken.
  virtual std::string WordChoice(const std::string& word, const std::string& listName, int32_t top,
                                 int32_t lineHeight, int32_t left) = 0;
  virtual bool WPReadVocabularyWordHelp() const = 0;
};

// Not owned; every one is needed (the module and its windows refuse a
// missing one).
struct PredictionPorts {
  PredictionDocuments* documents = nullptr;
  PredictionFrame* frame = nullptr;
  // The voice: the window's words and typed words on a voice of the
  // reading language; the window's own speech as
  // app::Speaker::WordPrediction, whose end goes to no one.
  app::Voice* speech = nullptr;
  PredictionVocabulary* vocabulary = nullptr;
  // The check marks of the prediction command and its toolbar button.
  app::BarTools* bar = nullptr;
  // The spelling engine of the reading language: a word is learned only
  // when spelled right, and training may add it to the user dictionary.
  app::WordCheck* check = nullptr;
  // The status bar: loading, saving and training progress.
  app::StatusLine* status = nullptr;
  // The hourglass over every window while a database loads or is saved,
  // unless someone else's shows already.
  app::MousePointer* pointer = nullptr;
  // The classroom server's usage log: prediction switched, words chosen.
  app::ServerLog* serverLog = nullptr;
  // The program's message box, the user's settings ("StudySkills",
  // "Speech") and the file dialog of the list manager's import and export.
  app::MessageBoxes* boxes = nullptr;
  PrefFileModule::GroupSettings* settings = nullptr;
  app::FileChooser* files = nullptr;

  bool Complete() const {
    return documents && frame && speech && vocabulary && bar && check && status && pointer &&
           serverLog && boxes && settings && files;
  }
};

}  // namespace WPModule

#endif  // APP_PREDICTION_PREDICTIONPORTS_H

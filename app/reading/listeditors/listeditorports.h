// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_LISTEDITORPORTS_H
#define APP_READING_LISTEDITORS_LISTEDITORPORTS_H

// What the pronunciation and correction list editors ask of the rest of
// the program: the two lists they edit (the active voice's pronunciation
// list, the scanning language's correction list), the voice that speaks,
// the document it serves (and the documents' file dialog), scanning's
// language and spelling's add-correction dialog, reading aloud (stopped
// before an editor opens), the program's spoken feedback, its message box
// and the frame (help, pointer, beep).  The program's voices answer the
// voice and their pronunciation list, the recognition's correction list
// its own and the scanning language, the document windows the document,
// spelling's dialogs the add-correction dialog, reading itself the
// reading; tests give fakes.  UI thread only.

#include <cstdint>
#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/speaker.h"

namespace app {
class MessageBoxes;
}
namespace Spelling {
class CorrectionAdd;
}
namespace swaplex {
class CSwaplexCtrl;
}

namespace listeditors {

// A list that an editor edits, in the list control the program keeps open
// on its file.  The editors change the control; the file changes only by
// SaveAndReopen.
class EditedList {
 public:
  virtual ~EditedList() = default;
  virtual swaplex::CSwaplexCtrl& List() = 0;
  // Saves the list when it changed, closes it and opens it again.
  virtual void SaveAndReopen() = 0;
  // Closes the list without saving and opens it again from its file.
  virtual void DiscardAndReopen() = 0;
  // The factory copy of the list; "" when there is none.
  virtual std::string FactoryFile() = 0;
};

// The voice side of the pronunciation editors.
class PronunciationVoice {
 public:
  virtual ~PronunciationVoice() = default;
  // Makes a voice of the reading language the active one.
  virtual void SwitchToReadingLanguage() = 0;
  virtual int32_t GetActiveVoiceLanguage() = 0;
  virtual std::string LanguageDisplayName(int32_t language) = 0;
  virtual std::string GetActiveVoiceEngineName() = 0;
  // Speaks a plain text (never speech tags) in the active voice, for who
  // (the test's end of an utterance goes to "Test All").
  virtual void SpeakPlainText(const std::string& text, app::Speaker who) = 0;
  // The word after the voice's list alone, as plain text.
  virtual std::string CurrentPronunciation(const std::string& word) = 0;
  // The document's own pronunciation list holds entries.
  virtual bool DocumentListHasEntries(int16_t doc) = 0;
  // The teacher locked pronunciation editing.
  virtual bool EditingLocked() = 0;
};

// The document the pronunciation editors serve.
class EditorDocuments {
 public:
  virtual ~EditorDocuments() = default;
  // 0 or less when no document is open.
  virtual int16_t ActiveDocTag() = 0;
  // The text selected in the document's window: the words of the page
  // image's selection while the page shows, else the text box's
  // selection; "" without one.
  virtual std::string SelectedText(int16_t doc) = 0;
  // The text file a list's export goes to (save) or its import comes
  // from, as the user picks it in the documents' file dialog; "" when
  // cancelled.
  virtual std::string ListFileName(bool save) = 0;
};

// Scanning's side of the correction editor: the language whose list it
// edits.
class CorrectionScan {
 public:
  virtual ~CorrectionScan() = default;
  virtual std::string ScanLanguageDisplayName() = 0;
};

// The main window's pointer: the hourglass (11), and back.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;
  virtual void SetMousePointer(int pointer) = 0;
  virtual void RestoreMousePointer() = 0;
};

class EditorFrame {
 public:
  virtual ~EditorFrame() = default;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  virtual void Beep() = 0;
};

// Reading aloud, stopped before an editor opens.
class EditorReading {
 public:
  virtual ~EditorReading() = default;
  virtual void StopReading() = 0;
};

struct ListEditorPorts {
  EditedList* pronunciations = nullptr;
  EditedList* corrections = nullptr;
  PronunciationVoice* voice = nullptr;
  EditorDocuments* documents = nullptr;
  CorrectionScan* scan = nullptr;
  // Spelling's add-correction dialog, which "Add New..." shows.
  Spelling::CorrectionAdd* correctionAdd = nullptr;
  EditorFrame* frame = nullptr;
  EditorWindow* window = nullptr;
  EditorReading* reading = nullptr;
  // A window's text, spoken when the user's settings ask for it.
  app::SpeechPorts* speech = nullptr;
  // The program's message box (its app::Dialogs).
  app::MessageBoxes* boxes = nullptr;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_LISTEDITORPORTS_H

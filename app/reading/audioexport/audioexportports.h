// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_AUDIOEXPORTPORTS_H
#define APP_READING_AUDIOEXPORT_AUDIOEXPORTPORTS_H

// What audio export asks of the rest of the program: the document windows,
// reading's text of the page shown, the speech control's voices and the
// pronunciation lists (the program's voices answer them), the main
// frame, the spooler's machine and the program's message box.  Tests give
// fakes.  All of it runs on the UI thread.
//
// Documents are named by their DocTag.  Pages are counted from 1 without
// the document's page offset unless a name says otherwise.

#include <cstdint>
#include <string>

namespace app {
class MessageBoxes;
}

namespace audioexport {

// The reading string of a page as the reading engine builds it.
struct PageReadingText {
  std::string text;
  // The reading engine's MajorTextEnd: the 1-based position of the mark
  // (character 4) that opens the secondary text; 0 or less when none.
  int32_t majorTextEnd = -1;
};

class ExportDocuments {
 public:
  virtual ~ExportDocuments() = default;
  // 0 when no document is open.
  virtual int16_t ActiveDocTag() = 0;
  // The window forbids copying its text.
  virtual bool CopyProtected(int16_t doc) = 0;
  // The window holds a page document.
  virtual bool FormFileIsZNDLFile(int16_t doc) = 0;
  // The window's page image control is visible.
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  virtual int32_t PageOffset(int16_t doc) = 0;
  // Pages of the document's current section.
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  // The words of the page image's selection joined by blanks while the
  // page shows, else the rich-text box's selection.
  virtual std::string SelectedText(int16_t doc) = 0;
  // The rich-text box's whole text.
  virtual std::string TextBoxText(int16_t doc) = 0;
  // Shows the page in the window (the picture, its text and notes).
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
};

// Reading aloud, whose reading string is the text of a page.
class ExportReading {
 public:
  virtual ~ExportReading() = default;
  // Stops reading aloud, so that no reading's events arrive while an
  // export walks the pages.
  virtual void StopReading() = 0;
  // The reading string of the page the window shows, built afresh.
  virtual PageReadingText ShownPageReadingText(int16_t doc) = 0;
  // Reading builds its string anew from the page shown when it next
  // reads, so that it finds the page's own text after an export.
  virtual void ResetReadingString(bool clearImageSelection) = 0;
};

// A voice of the speech control, by its 1-based index.
struct ExportVoice {
  std::string manufacturer;
  std::string productName;
  std::string modeName;
  std::string speakerName;
  int32_t language = 0;
};

class ExportVoices {
 public:
  virtual ~ExportVoices() = default;
  virtual int16_t VoiceCount() = 0;
  virtual ExportVoice Voice(int16_t index) = 0;
  virtual int32_t ReadingLanguage() = 0;
  virtual std::string LanguageDisplayName(int32_t language) = 0;
  // The voice and speed chosen for a language.
  virtual int16_t LanguageVoice(int32_t language) = 0;
  virtual int32_t LanguageSpeed(int32_t language) = 0;
  // The text after the active document's and the voice's pronunciation
  // lists, as plain text (no speech tags).
  virtual std::string ChangePronunciation(const std::string& text) = 0;
};

// The main window: its pointer and its caption.
class ExportWindow {
 public:
  virtual ~ExportWindow() = default;
  // The hourglass (11) on the main window, and back.
  virtual void SetMousePointer(int pointer) = 0;
  virtual void RestoreMousePointer() = 0;
  // The main window's caption, its document named in brackets.
  virtual std::string MainCaption() = 0;
};

class ExportFrame {
 public:
  virtual ~ExportFrame() = default;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // Lets pending window messages run once.
  virtual void DoEvents() = 0;
};

// The audio spooler's machine: its settings and its encoder
// (spoolermachine.h answers it on the machine's own).
class ExportSpooler {
 public:
  virtual ~ExportSpooler() = default;
  // A string value of the audio spooler's machine settings; "" when
  // missing, never written back.
  virtual std::string SpoolerSetting(const std::string& name) = 0;
  // The spooler's MP3 encoder can be had.
  virtual bool CanEncodeMP3() = 0;
};

struct AudioExportPorts {
  ExportDocuments* documents = nullptr;
  ExportReading* reading = nullptr;
  ExportVoices* voices = nullptr;
  ExportFrame* frame = nullptr;
  ExportWindow* window = nullptr;
  ExportSpooler* spooler = nullptr;
  // The program's message box (its app::Dialogs).
  app::MessageBoxes* boxes = nullptr;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_AUDIOEXPORTPORTS_H

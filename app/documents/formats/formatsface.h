// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_FORMATSFACE_H
#define APP_DOCUMENTS_FORMATS_FORMATSFACE_H

// What the main frame asks of the document formats: new documents, the
// outside editors, the page dialogs, the tips of the day and the welcome
// document, and the import and export of text formats.  Implemented by
// fileFormats::Formats (formats.h); the frame is given it by the program.
// UI thread only.

#include <cstdint>
#include <string>

namespace fileFormats {

// A new empty text document, shown; its tag, 0 when none was made.
class NewTextDocuments {
 public:
  virtual ~NewTextDocuments() = default;
  virtual int16_t NewTextFile() = 0;
};

class FrameFormats : public NewTextDocuments {
 public:
  // A new empty page document; showNow displays its empty page.  Its tag,
  // 0 when none was made.
  virtual int16_t NewImageFile(bool showNow) = 0;
  // Asks for a file and opens it in an outside editor: 1 the word
  // processor, any other value the desktop's text editor.
  virtual void OpenWithEditor(int16_t which) = 0;
  virtual bool WordIsAvailable() = 0;
  virtual bool WordPadIsAvailable() = 0;

  // The page dialogs on the active document, modally.
  virtual void ShowGoToPage() = 0;
  virtual void ShowSetPageNumber() = 0;
  virtual void ShowMoveExistingPage() = 0;

  // The next (1), previous (-1) or same (0) tip in a window of its own;
  // the window's tag, 0 when no tip could be shown.
  virtual int16_t ShowTipOfTheDay(int16_t direction) = 0;
  // The document shown at start-up; its tag, 0 when none opened.
  virtual int16_t OpenWelcomeFile(const std::string& path) = 0;

  // The document library: open from it, save to it, and its folder.
  virtual void OpenFromLibrary() = 0;
  virtual void SaveToLibrary() = 0;
  virtual void ConfigureLibrary() = 0;

  // The Import and Export dialogs, modally.
  virtual void ShowImport() = 0;
  virtual void ShowExport() = 0;
};

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_FORMATSFACE_H

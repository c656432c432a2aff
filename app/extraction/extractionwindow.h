// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONWINDOW_H
#define APP_EXTRACTION_EXTRACTIONWINDOW_H

// One open document window as extraction reads it: its marks, its kind,
// its text box and its shown notes.  The window answers it as its own.
// UI thread only.

namespace app {
class ChildDocData;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Extraction {

// The window's text.
class ExtractionText {
 public:
  virtual ~ExtractionText() = default;
  // The text box in use.
  virtual ATX45Lib::TextDocument& TextBox() = 0;
};

// The window's shown notes.
class ExtractionNotes {
 public:
  virtual ~ExtractionNotes() = default;
  // They take the window's note options again.
  virtual void UpdateStickyOrTextNoteFontAndColor() = 0;
};

class ExtractionWindow {
 public:
  virtual ~ExtractionWindow() = default;
  // The window's data; null when it has none.
  virtual app::ChildDocData* Data() const = 0;
  virtual bool IsDisplayingPicture() const = 0;
  virtual ExtractionText& Text() = 0;
  virtual ExtractionNotes& Notes() = 0;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONWINDOW_H

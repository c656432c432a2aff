// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_FORMATSPORTS_H
#define APP_DOCUMENTS_FORMATS_FORMATSPORTS_H

// What the document formats need of the document model and the parts
// above it: the open-documents table, the document windows, the page
// view, the extraction of text and the frame's web reading, each
// answering its own port; the conversion control
// (transmuto::TextConversion) answers the import and export itself.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {
class Documents;
}
namespace zt::docstore {
class Page;
}

namespace fileFormats {

// One text format of the conversion control.
struct TextFormat {
  std::string description;
  std::string extension;
  int32_t identifier = 0;
};

// The recognised text of a page as Save as Text writes it, from the
// extraction of text: the page's notes, secondary and primary text, its
// lines kept when the user's copy option says so.  index: the page's
// place (from 1) in the window's section.
class RecognisedPageTexts {
 public:
  virtual ~RecognisedPageTexts() = default;
  virtual std::string RecognisedPageText(int16_t tag, int32_t index) = 0;
};

// What the formats ask of the document windows (docwindow::FormatWindows).
// A tag with no window is left alone.
class FormatsWindows {
 public:
  virtual ~FormatsWindows() = default;
  // Opens a file into a new window and shows it: > 0 the kind opened, -1
  // already open, 0 nothing.  noRecent keeps it out of the recent files.
  virtual int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                               bool noRecent) = 0;
  // The window in the normal state; fill: at the top left of the frame's
  // client area and as large as it, else only narrowed for a tip.
  virtual void PlaceWindow(int16_t tag, bool fill) = 0;
  // The window's commands, writing font and zoom box brought in line with
  // what it now shows (its page boxes, editability; plain text takes the
  // writing defaults).
  virtual void CheckItems(int16_t tag) = 0;
  // The recognised text of a page of the window's document as RTF, "" for
  // a page without recognition.
  virtual std::string RecognisedPageRtf(int16_t tag,
                                        const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // The window's notes of the shown page at half their place (all but
  // kind 1), written back into the page's marks.
  virtual void HalveNotePlaces(int16_t tag) = 0;
  // A window just made: its command set (editable or not), reading units,
  // note and edit commands, the ruler when the user shows it.
  virtual void PrepareNewWindow(int16_t tag, bool editable) = 0;
  // After a tip: the status bar says once a run that the scanner cannot
  // scan, when it cannot.
  virtual void WarnScannerMissingOnce() = 0;
};

// The document windows' table (docwindow::DocumentWindows) as a new
// document's window is shown.
class FormatsShownWindows {
 public:
  virtual ~FormatsShownWindows() = default;
  // Shows a window made by the model as a child of the main frame.
  virtual void ShowDocumentWindow(int16_t tag) = 0;
};

// The page view as the formats ask it (pageview::ProgramPageView).
class FormatsPageView {
 public:
  virtual ~FormatsPageView() = default;
  // The page boxes recomputed for the window's page and offset.
  virtual void UpdatePageSelection(int16_t tag) = 0;
  // A typed page number read through the offset (the page boxes' rule);
  // false when refused.  value: the displayed number.
  virtual bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) = 0;
  // The colour upgrade of one page shown in the window: its colour picture
  // compressed again, against the page's text picture, into the page's
  // colour layer in the current form; false when it could not be.
  virtual bool RecompressColourPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // The RGB of a colour number of the settings (0x00BBGGRR).
  virtual uint32_t ColorNumberToRGB(int16_t number) = 0;
};

// A web address followed in a document: the frame's web reading
// (mainframe::FrameSide).
class FormatsWeb {
 public:
  virtual ~FormatsWeb() = default;
  virtual void ReadTheWeb(const std::string& address) = 0;
};

// The formats' neighbours; all outlive the formats.
struct FormatsPorts {
  // The open-documents table the formats read and fill; its message box
  // and file dialogs are the ones the formats' dialogs show.
  app::Documents& documents;
  FormatsWindows& windows;
  FormatsShownWindows& shownWindows;
  FormatsPageView& pageView;
  // A recognised page's text for a plain-text file.
  RecognisedPageTexts& pageTexts;
  FormatsWeb& web;
};

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_FORMATSPORTS_H

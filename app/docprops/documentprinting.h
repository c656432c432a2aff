// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCUMENTPRINTING_H
#define APP_DOCPROPS_DOCUMENTPRINTING_H

// The printing routines of a document window: its page images page by
// page through the window's print control (or as stored into a PDF
// file), its text, and the lists of its notes and highlighted text, with
// the settings of the print options.  The window (PrintWindow) and the
// page view are reached through PrintPictures, the settings and files
// through DocumentPrintPorts, the windows' recognised pages through
// OCR::RecognisedPages; the status goes to the
// frame's status line, and the UI loop runs the window's events (Cancel)
// and paces them on its clock.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docprops/printing.h"
#include "app/docprops/printports.h"
#include "app/docprops/printwindow.h"

namespace app {
class StatusLine;
}
namespace ATX45Lib {
class TextDocument;
}
namespace OCR {
class RecognisedPages;
}
namespace zt {
class EventLoop;
}
namespace zt::docstore {
class Page;
}

namespace Printing {

// The windows' pages as printing loads them: the page view's
// pageview::WindowPrintPictures answers it, with the highlights' boxes.
class PrintPictures {
 public:
  virtual ~PrintPictures() = default;
  // The window of a document tag; null when there is none.
  virtual PrintWindow* Window(int16_t doc) = 0;
  // A page's picture put into the window's print control (its colour
  // picture, or a picture file); false when it would not load.
  virtual bool LoadColourPicture(int16_t doc, zt::docstore::Page& page) = 0;
  virtual bool LoadPictureFile(int16_t doc, const std::string& path) = 0;
  // The highlight boxes of a page of the window, in its picture's pixels.
  virtual std::vector<PrintHighlight> HighlightBoxes(int16_t doc,
                                                     const std::shared_ptr<zt::docstore::Page>& page) = 0;
  virtual bool PageContainsColour(zt::docstore::Page& page) = 0;
};

// The settings, files and log a job reads and writes.
class DocumentPrintPorts {
 public:
  virtual ~DocumentPrintPorts() = default;
  // The "RenderPrintViaMem" setting, as stored.
  virtual std::string RenderViaMemorySetting() = 0;
  // The text colour setting is white.
  virtual bool WhiteText() = 0;
  // The save dialog on PDF files; "" when cancelled.
  virtual std::string ChoosePdfFile(const std::string& suggested) = 0;
  virtual void RemoveFile(const std::string& path) = 0;
  // A failed job, for the log.
  virtual void ReportFailure(const std::string& text) = 0;
};

class DocumentPrinting final : public PrintRoutines {
 public:
  // All outlive this object; status: the frame's status line; loop: the
  // UI loop, whose passes let the window's events run during a job and
  // whose clock paces the pages' status texts and those passes; notes:
  // the windows' notes, lists: the highlighted text and the lists as
  // extraction writes them; pages: the windows' recognised pages, as
  // another page's marks are read in their place.
  DocumentPrinting(DocumentPrintPorts& ports, PrintPictures& pictures, app::StatusLine& status,
                   zt::EventLoop& loop, NotesToPrint& notes, PrintedLists& lists,
                   PrintSettings& settings, OCR::RecognisedPages& pages);

  // PrintRoutines; false when the job failed (Failure() says why).
  bool PrintImageDocument(int16_t doc, const Target& target, const ImagePrintRequest& request) override;
  bool PrintTextDocument(int16_t doc, const Target& target, bool blackAndWhite,
                         int16_t copies) override;
  bool PrintAllNotes(int16_t doc, const Target& target, bool blackAndWhite, int32_t from, int32_t to,
                     int16_t copies) override;
  // A text document's highlights are the whole document's.
  bool PrintHighlights(int16_t doc, const Target& target, bool blackAndWhite, int32_t from, int32_t to,
                       int16_t copies) override;
  std::string Failure() override { return failure_; }
  // The PDF file a job goes into, offered under the document's name.
  std::string AskPdfFile(int16_t doc) override;

 private:
  bool PrintList(int16_t doc, const Target& target, bool blackAndWhite, int16_t copies,
                 const ATX45Lib::TextDocument& list);
  bool Finish(const PrintResult& result, const std::string& where);
  TextPrintRequest TextRequest(bool blackAndWhite, int16_t copies) const;

  DocumentPrintPorts& ports_;
  PrintPictures& pictures_;
  app::StatusLine& status_;
  zt::EventLoop& loop_;
  NotesToPrint& notes_;
  PrintedLists& lists_;
  PrintSettings& settings_;
  OCR::RecognisedPages& pages_;
  std::string failure_;  // of the last job
};

}  // namespace Printing

#endif  // APP_DOCPROPS_DOCUMENTPRINTING_H

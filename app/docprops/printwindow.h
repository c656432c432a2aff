// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_PRINTWINDOW_H
#define APP_DOCPROPS_PRINTWINDOW_H

// A document window as printing meets it: its model, marks, caption and
// kind, its text and print copy, its print control.  The window answers
// it as its own.  UI thread only.

#include <string>

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class ChildDocData;
class DocModel;
}  // namespace app
namespace Docuvant {
class CDocuvantCtrl;
}

namespace Printing {

// The text of a document window: the box shown and the copy printing
// fills.
class TextToPrint {
 public:
  virtual ~TextToPrint() = default;
  virtual ATX45Lib::TextDocument& TextBox() = 0;
  virtual ATX45Lib::TextDocument& TextBoxPrint() = 0;
};

// One document window as printing meets it; the window answers it itself.
class PrintWindow {
 public:
  virtual ~PrintWindow() = default;
  virtual app::DocModel* Model() const = 0;
  // The window's marks; null while it has none.
  virtual app::ChildDocData* Data() const = 0;
  virtual std::string GetMyCaptionName() const = 0;
  virtual bool IsDisplayingPicture() const = 0;
  virtual TextToPrint& Text() = 0;
  // The print control, into which each page's picture is loaded.
  virtual Docuvant::CDocuvantCtrl& ImageControlPrint() = 0;
};

}  // namespace Printing

#endif  // APP_DOCPROPS_PRINTWINDOW_H

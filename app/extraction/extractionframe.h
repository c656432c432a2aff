// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONFRAME_H
#define APP_EXTRACTION_EXTRACTIONFRAME_H

// What extraction asks of the main frame, which answers it itself.  UI
// thread only.

#include <string>
#include <vector>

namespace zt::commandbar {
class Tavrix;
}
namespace zt::forms {
class Form;
}

namespace Extraction {

// The main frame: its status text, its command bar and itself as the
// dialogs' owner (null when there is none), and the font names and sizes
// its writing row's copy (0 or 1) lists.
class ExtractionFrame {
 public:
  virtual ~ExtractionFrame() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual zt::commandbar::Tavrix* CommandBar() = 0;
  virtual zt::forms::Form* MainWindow() = 0;
  virtual std::vector<std::string> WritingFontNames(int copy) = 0;
  virtual std::vector<std::string> WritingFontSizes(int copy) = 0;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONFRAME_H

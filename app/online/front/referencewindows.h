// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_REFERENCEWINDOWS_H
#define APP_ONLINE_FRONT_REFERENCEWINDOWS_H

// The document windows as the online reference window uses them: the
// article's new text window, the word looked up, the window's text box
// and links, its caption and pointer.  Resetting the reading is left to
// the one who knows the reader.

#include <cstdint>
#include <string>

#include "app/online/front/onlinebooks.h"
#include "app/online/front/onlinecommands.h"
#include "app/online/front/reference.h"

namespace app {
class Documents;
class FrameFace;
}  // namespace app
namespace docwindow {
class DocumentWindows;
class WindowLookup;
}  // namespace docwindow

namespace Online {

// The word at character position p of text (letters, digits and
// apostrophes counted; a caret just after a word takes that word); ""
// when there is none.
std::string WordAtPosition(const std::string& text, int32_t p);

// Also the open documents as the reference history's command asks them,
// and the busy pointer of the books' searches.
class ReferenceWindows final : public ReferenceDocuments,
                               public OnlineCommandDocuments,
                               public ProgramPointer {
 public:
  // All outlive this object; docs is the open-documents table, lookup
  // finds the windows the reference window names.
  ReferenceWindows(app::Documents& docs, docwindow::DocumentWindows& windows,
                   docwindow::WindowLookup& lookup, app::FrameFace& frame)
      : docs_(docs), windows_(windows), lookup_(lookup), frame_(frame) {}

  int16_t ActiveDocTag() override;
  bool IsOpen(int16_t doc) override;
  // A text window captioned "Lexiqua", shown and active.
  int16_t NewTextDocument() override;
  // The text box's selection, else the word at its caret; "" on a page
  // image.
  std::string SelectedWord(int16_t doc) override;
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  docwindow::OnlineRefLinks* Links(int16_t doc) override;
  void MarkReferenceWindow(int16_t doc, const std::string& caption) override;
  void SetContainsComplexText(int16_t doc) override;
  void Focus(int16_t doc) override;
  void SetStatusText(const std::string& text) override;
  // The main window and every document window.
  void SetHourglass(bool on) override;
  // The documents'.
  app::Dialogs& Dialogs() override;

 private:
  app::Documents& docs_;
  docwindow::DocumentWindows& windows_;
  docwindow::WindowLookup& lookup_;
  app::FrameFace& frame_;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_REFERENCEWINDOWS_H

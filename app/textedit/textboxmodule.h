// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TEXTBOXMODULE_H
#define APP_TEXTEDIT_TEXTBOXMODULE_H

// Moving text between files and the rich-text boxes of the document
// windows, and the operations on those boxes: selecting with the write
// protection lifted, the screen rectangle of a range, the caret, locking,
// text pages, laying out, and the mouse pointer over the whole program.
// Windows are reached by DocTag through a TextWindows made on the
// program's TextDocuments and TextFrame (textwindow.h).
//
// Every operation that moves a box's selection remembers WriteProtect,
// sets it to 2 and puts it back, also after an error.  Positions are the
// box's.

#include <cstdint>
#include <string>

#include "app/core/settingsowners.h"
#include "app/frameface/modeactions.h"
#include "app/frameface/mousepointer.h"
#include "app/textedit/wordconverter.h"

namespace ATX45Lib {
class TextDocument;
}

namespace TextBoxModule {

class TextDocuments;
class TextFrame;
class TextWindow;

// Save formats: plain text, RTF, and a word-processor document made from
// the RTF.
inline constexpr int16_t kFormatPlain = 0;
inline constexpr int16_t kFormatRtf = 3;
inline constexpr int16_t kFormatHtml = 5;
inline constexpr int16_t kFormatWord = 100;

// Mouse pointers.
inline constexpr int16_t kPointerDefault = app::kDefaultPointer;
inline constexpr int16_t kPointerHourglass = app::kHourglassPointer;
inline constexpr int16_t kPointerCustom = 99;

// Slices of long texts.
inline constexpr int32_t kSliceLength = 28000;

// --- boxes of any window -------------------------------------------------------
// Loads a file at the box's caret; an RTF file that is not RTF is loaded as
// plain text.  True on success.
bool TextBoxLoadFile(ATX45Lib::TextDocument& box, const std::string& path, int16_t dataType);
// The save itself, for any box.  Format 3 writes RTF, also under a ".doc"
// name; a name ending in ".docx" is written as a word-processor document
// (as is format 100), one ending in ".htm" or ".html" as HTML (as is
// format 5); useWord is the conversion setting UseWord, toWord the
// word-processor converter (empty: the program's, LibreOffice).  The
// box's selection, scroll position, SelFType and protection come back as
// they were.
bool SaveTextBoxToFile(ATX45Lib::TextDocument& box, const std::string& path, int16_t format,
                       bool useWord = false, const WordConverter& toWord = {});
void TextBoxSelectTextBox(ATX45Lib::TextDocument& box, int32_t start, int32_t length);
// The height of a line that cannot be measured, from the font size
// (kMixed when mixed).
int32_t LineHeightFallback(int32_t fontSize);

// The word spacing of a box's whole text: one blank more after every word
// (widen), or one fewer after every word followed by two or more.  The
// selection keeps its characters.  A text the rewrite would shorten is
// left as it was.
void ChangeWordSpacing(ATX45Lib::TextDocument& box, bool widen);

// The windows' mouse pointers, busy while a part finds its work (reading
// finding what to read).
class BusyPointers {
 public:
  virtual ~BusyPointers() = default;
  // The hourglass over every window while on, the normal pointer after.
  virtual void ShowHourglass(bool on) = 0;
};

// What the document model asks of the text boxes: the text pages of a text
// document, which its box lays out (their count, at least 1; the caret to
// the start of page, from 1; a range selected; the count and the caret's
// page shown on the main window's page boxes), and the busy pointer over
// the main window and the document windows, and whether it shows.
class TextPages : public BusyPointers {
 public:
  virtual int32_t TextBoxPageCount(int32_t docTag) = 0;
  virtual void TextBoxGoTopage(int32_t docTag, int32_t page) = 0;
  virtual void TextBoxSelect(int32_t docTag, int32_t start, int32_t length) = 0;
  virtual void UpdateTextPageCount(int32_t docTag) = 0;
  virtual bool IsMouseHourglass() = 0;
};

// The pointer on every window, and the one each window had before.
using MousePointers = app::MousePointer;

// The operations on the program's document windows, reached by DocTag
// through the windows given.
class TextWindows final : public TextPages, public MousePointers, public app::TextBoxLocks,
                          public app::TextColourSettings {
 public:
  // Both outlive this object and are asked only from its operations;
  // toWord: the windows' word-processor converter (empty: the program's,
  // LibreOffice).
  TextWindows(TextDocuments& windows, TextFrame& frame, WordConverter toWord = {});

  // --- files -------------------------------------------------------------------
  // Clears the window's box in use and loads the file into it; "Error
  // opening file!" when that fails (the box stays empty).  dataType 0
  // plain, 3 RTF, 5 HTML.
  void TextBoxOpenFile(int32_t docTag, const std::string& path, int16_t dataType);
  // Saves the window's TextBox1; "Error saving file!" when that fails.
  void TextBoxSaveFile(int32_t docTag, const std::string& path, int16_t format);
  // Saves TextBox1 to a new temporary file and answers its path, or ""
  // when the save failed.
  std::string SaveTextBoxToTempFile(int32_t docTag, int16_t format);
  // The whole plain text of the window's box in use (read in slices).
  std::string GetTextBoxText(int32_t docTag);

  // --- selection, caret, pages -----------------------------------------------------
  void TextBoxSelect(int32_t docTag, int32_t start, int32_t length) override;
  // The screen rectangle of a range, twips; the range is left selected.
  void TextBoxSelectGetRect(int32_t docTag, int32_t start, int32_t length, int32_t& left,
                            int32_t& top, int32_t& right, int32_t& bottom);
  void HideCaretAt(int32_t position);
  void LockTextBoxes(int32_t docTag) override;
  void UnlockTextBoxes(int32_t docTag) override;
  int32_t GetLineNumberAtPos(int32_t position);
  int32_t TextBoxPageCount(int32_t docTag) override;
  void UpdateTextPageCount(int32_t docTag) override;
  // page counts from 1.
  void TextBoxGoTopage(int32_t docTag, int32_t page) override;
  void TextBoxResize();

  // --- the mouse pointer -------------------------------------------------------------
  // Nothing while the main window shows the hourglass.
  void SetMousePointer(int16_t pointer) override;
  void RestoreMousePointer() override;
  void ShowHourglass(bool on) override;
  // Whether the main window shows the hourglass.
  bool IsMouseHourglass() override;

  // The settings load's check of a text colour (TextBoxModule's rule).
  bool ValidTextColorNumber(int16_t number) override;

 private:
  TextWindow* WindowOf(int32_t docTag);
  TextDocuments& windows_;
  TextFrame& frame_;
  const WordConverter toWord_;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_TEXTBOXMODULE_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TEXTWINDOW_H
#define APP_TEXTEDIT_TEXTWINDOW_H

// What the text operations need of the program around them: the document
// windows by DocTag (the document windows' table answers them, each
// window's text role is its TextWindow) and the main window (the frame's
// controls).  Tests fill them by hand.  Lengths are twips.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class ATX45;
}

namespace TextBoxModule {

// One document window.
class TextWindow {
 public:
  virtual ~TextWindow() = default;
  // The box in use (TextBox1, TextBox2, or the underlying-text box), and
  // the two panes; the lower pane is made on first use.
  virtual ATX45Lib::ATX45& TextBox() = 0;
  virtual ATX45Lib::ATX45& TextBox1() = 0;
  virtual ATX45Lib::ATX45& TextBox2() = 0;
  // The panes made so far: a pane is made when first shown or asked for,
  // with the box's own pointers.
  virtual std::vector<ATX45Lib::ATX45*> MadeTextBoxes() = 0;
  // Both panes' write protection (kReadOnly, kEditable); a lower pane not
  // made yet takes it when it is.
  virtual void SetWriteProtect(int16_t value) = 0;
  virtual bool IsUntitled() const = 0;  // bIsUntitled
  // The display kind.
  virtual void SetIsRTFText() = 0;
  virtual void SetIsASCIIText() = 0;
  virtual int32_t TextPages() const = 0;
  virtual void SetTextPages(int32_t pages) = 0;
  virtual int32_t PageOffset() const = 0;  // nPageOffset
  virtual int32_t LeftMargin() = 0;
  // The window's place (Left may be negative), its state, and where its
  // text box and ruler stand in it.
  virtual int32_t Left() const = 0;
  virtual int32_t Top() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual int32_t TextBoxTop() = 0;
  virtual bool RulerVisible() const = 0;
  virtual int32_t RulerHeight() const = 0;
  // Lays the window out for its display kind (SizeDocControls).
  virtual void SizeDocControls() = 0;
  // The pointer on the window and each of its controls.
  virtual void SetPointerOnAll(int16_t code) = 0;
  // The lower pane's close image to the front, with the default pointer.
  virtual void ResetCloseImage() = 0;
};

// The program's document windows by DocTag.
class TextDocuments {
 public:
  virtual ~TextDocuments() = default;
  // The window of a DocTag; null for a free slot or a bad tag.
  virtual TextWindow* TextWindowOf(int32_t docTag) = 0;
  // The tags of every used slot of DocWindows.
  virtual std::vector<int32_t> OpenDocTags() = 0;
  virtual int16_t ActiveDocTag() = 0;
  // The program's current document tag.
  virtual void SetCurrentDocTag(int32_t docTag) = 0;
  // The cached conversion list is read again on its next use.
  virtual void MarkConversionListStale() = 0;
  // The conversion setting UseWord.
  virtual bool UseWord() = 0;
};

// The main window: its pointer, place and strips.
class TextFrame {
 public:
  virtual ~TextFrame() = default;
  // The window's pointer (kPointerHourglass, kPointerDefault), set on the
  // window and its controls.
  virtual int16_t MousePointer() = 0;
  virtual void SetMousePointer(int16_t code) = 0;
  virtual int32_t MainLeft() = 0;
  virtual int32_t MainTop() = 0;
  virtual int32_t ToolbarAreaHeight() = 0;
  // Caption and frame of a document window in its normal state.
  virtual int32_t CaptionAndFrameHeight() = 0;
  virtual int32_t BorderAndFrameWidth() = 0;
  // Both last-page buttons' caption, and the page boxes.
  virtual void SetLastPageCaption(const std::string& caption) = 0;
  virtual void SetTBPageNumber(int32_t page, int32_t offset) = 0;
  // The status bar's page panel ("Page 2 of 14").
  virtual void ShowPageStatus(int32_t page, int32_t count, int32_t offset) = 0;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_TEXTWINDOW_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_PARAGRAPHCOMMANDS_H
#define APP_TEXTEDIT_PARAGRAPHCOMMANDS_H

// The paragraph formats of the Edit menu in the program's command
// registry: the three alignments, the three line spacings and the page
// break.  An alignment or spacing says what it does, has the frame's
// writing row and check marks show it, and changes the selection of the
// active window when that shows a text; the page break goes in at the
// caret of a text document.  The writing row's own lists reach the same
// work through the frame.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace TextBoxModule {

// What the commands ask of the document windows.
class ParagraphDocuments {
 public:
  virtual ~ParagraphDocuments() = default;
  // The active document window's tag; 0 or less: none.
  virtual int16_t ActiveDocTag() = 0;
  virtual bool IsTextDocument(int16_t doc) = 0;
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
};

// What they ask of the frame: both copies of its list and the menu's
// check marks show the value: 0 left, 1 right, 2 centre; 1 single, 2
// double, 3 triple.
class ParagraphFrame {
 public:
  virtual ~ParagraphFrame() = default;
  virtual void ShowTextAlignment(int32_t alignment) = 0;
  virtual void ShowLineSpacing(int mode) = 0;
};

// What they ask of the selection's formatting: the selection's
// paragraphs of the window take the format, as one step of undo.
class ParagraphWriting {
 public:
  virtual ~ParagraphWriting() = default;
  virtual void ApplyAlignment(int16_t doc, int32_t alignment) = 0;
  virtual void ApplyLineSpacing(int16_t doc, int mode) = 0;
};

// What they ask of the window: the page break goes in at its caret, as
// one step of undo.
class PageBreaks {
 public:
  virtual ~PageBreaks() = default;
  virtual void InsertPageBreak(int16_t doc) = 0;
};

struct ParagraphCommandParts {
  ParagraphDocuments& documents;
  ParagraphFrame& frame;
  ParagraphWriting& writing;
  PageBreaks& pageBreaks;
};

// Adds the procedures; the parts outlive the registry's use of them.
void AddParagraphCommands(app::CommandRegistry& commands, const ParagraphCommandParts& parts);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_PARAGRAPHCOMMANDS_H

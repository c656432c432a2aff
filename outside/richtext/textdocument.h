// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_RICHTEXT_TEXTDOCUMENT_H
#define OUTSIDE_RICHTEXT_TEXTDOCUMENT_H

// The text of a rich-text box without a window: characters with their
// formats and two hidden numbers (htag, ntag), paragraphs, pictures, the
// selection, layout into lines and text pages, files (plain text, RTF,
// HTML), undo.  The box (atx45.h) is this document shown in a window; the
// page image's text and label annotations use it windowless.
//
// Positions are 0-based and count characters, with two rules of the box:
//
//   - a paragraph end is two positions, CR and LF; a caret between them
//     goes back to the CR, and a one-character selection of a CR grows to
//     the pair (a longer selection may end between them: its text then
//     ends with the CR);
//   - a picture is one position (U+FFFC in Text), a hidden group none.
//
// Text has one character per position, so Text()[n] (counted in
// characters) is the character at position n.  A lone CR or LF written
// through Text or SelText is a line break within the paragraph, one
// position, and reads back as written.
//
// Lengths are twips, colours 0x00BBGGRR, sizes points.  A format property
// of a selection that holds more than one value reads kMixed.  Members
// carry the box's names; each returns or does nothing on bad values,
// never throws.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zt::gdi {
class PrinterDC;
struct Rect;
}  // namespace zt::gdi

namespace ATX45Lib {

inline constexpr int32_t kMixed = -4096;
// Booleans as the box gives them.
inline constexpr int32_t kTrue = -1;
inline constexpr int32_t kFalse = 0;

// DataType values.
inline constexpr int16_t kDataPlain = 0;
inline constexpr int16_t kDataRtf = 3;
inline constexpr int16_t kDataHtml = 5;

// SelFType values: 63 and 191 the selection as a complete RTF document
// (191 written back restores every character's format); 7 and 15 the same
// without the closing brace, so that a selection ending with a paragraph
// end ends with "\par " and a line end.
inline constexpr int16_t kSelRtfOpen = 7;
inline constexpr int16_t kSelRtfOpenPictures = 15;
inline constexpr int16_t kSelRtf = 63;
inline constexpr int16_t kSelRtfRestore = 191;

// WriteProtect values.
inline constexpr int16_t kEditable = 0;
inline constexpr int16_t kReadOnly = -1;
inline constexpr int16_t kProgramWrites = 2;

// One entry of the font table: a font in one size.
struct FontTableEntry {
  std::string name;
  int16_t size = 0;  // points
  bool bold = false;
  bool italic = false;
};

class TextDocument {
 public:
  TextDocument();
  virtual ~TextDocument();
  TextDocument(const TextDocument&) = delete;
  TextDocument& operator=(const TextDocument&) = delete;

  // --- text, positions, selection ------------------------------------------
  int32_t TextLength() const;
  std::string Text() const;
  void SetText(const std::string& text);
  int32_t SelStart() const;
  // Drops the selection and puts the caret there; with a selection whose
  // end lies after it, the selection keeps its end.
  void SetSelStart(int32_t position);
  int32_t SelLength() const;
  void SetSelLength(int32_t length);
  std::string SelText() const;
  // Replaces the selection (inserts at the caret) and leaves the new text
  // selected; it takes the replaced text's format and hidden group.
  void SetSelText(const std::string& text);
  // False drops the selection and leaves the caret where it is.
  void SetSelect(bool select);
  int32_t CurPar() const;
  void SetCurPar(int32_t paragraph);  // caret to the paragraph's start
  int32_t CurChar() const;
  void SetCurChar(int32_t character);  // beyond the end: the paragraph's end
  int32_t NumParagraphs() const;
  int32_t LineNumber() const;
  void SetLineNumber(int32_t line);
  int32_t PageNumber() const;

  // --- formatted text, files, clipboard, undo --------------------------------
  int16_t SelFType() const;
  void SetSelFType(int16_t type);
  std::string SelFText() const;
  void SetSelFText(const std::string& rtf);
  std::string FText() const;
  void SetFText(const std::string& rtf);
  bool TextFormatted() const;
  void SetTextFormatted(bool formatted);
  int16_t DataType() const;
  void SetDataType(int16_t type);
  std::string FileName() const;
  void SetFileName(const std::string& path);
  // 1 loads FileName in DataType at the caret; FileLoad() then reads 0 on
  // success, a negative value on failure.
  void SetFileLoad(int16_t run);
  int16_t FileLoad() const;
  // 1 writes the whole text to FileName in DataType (a file is replaced
  // whole or not at all); FileSave() then reads 0 on success.
  void SetFileSave(int16_t run);
  int16_t FileSave() const;
  // After a load: whether part of an RTF file could not be read, and what.
  bool LoadDamaged() const;
  std::string LoadProblem() const;
  void ClearAll();
  // 1 cut, 2 copy, 3 paste (formatted when TextFormatted).
  void SetClipboardAction(int16_t action);
  int16_t UnDoAction() const;        // 0: nothing to undo
  void SetUnDoAction(int16_t action);  // 0 forget, 1 undo once
  // Runs a change of how the text looks that is no edit (a zoom's font
  // scaling) as one step: undo passes over it to the edit below and then
  // runs the change again, so that undo takes back edits only.
  void ChangeLook(std::function<void()> change);
  // Every change up to the matching EndEditBlock is one step of undo;
  // blocks nest.
  void BeginEditBlock();
  void EndEditBlock();
  // "atxpic:" + a picture file: inserts the picture at the caret.
  void SetOLEObject(const std::string& object);
  void SetExtObjParam(const std::string& name);
  std::string ExtObjParam() const;
  std::string ExtObjValue() const;  // "" when there is no picture
  void SetExtObjValue(const std::string& value);

  // --- character format ------------------------------------------------------
  std::string FontName() const;  // "" when mixed
  void SetFontName(const std::string& name);
  int32_t FontSize() const;
  void SetFontSize(int32_t points);
  int32_t FontBold() const;
  void SetFontBold(int32_t on);
  int32_t FontItalic() const;
  void SetFontItalic(int32_t on);
  // 0 none; -1 (or 1) plain underline; a code of MakeUnderline.
  int32_t FontUnder() const;
  void SetFontUnder(int32_t code);
  int32_t FontStrike() const;
  void SetFontStrike(int32_t on);
  // Unset text reads black.
  int32_t FontColor() const;
  void SetFontColor(int32_t rgb);
  // Text without a background reads the box's background colour.
  int32_t FontBackColor() const;
  void SetFontBackColor(int32_t rgb);
  // Above 0 raised (superscript) by that many points, below 0 lowered.
  int32_t FontSubSup() const;
  void SetFontSubSup(int32_t points);
  int32_t FontUserMark1() const;
  void SetFontUserMark1(int32_t on);
  // Sets or clears user mark 1 on many ranges (start, length) at once,
  // with the layout brought up to date once; the selection is left as it
  // is.  A spell check marks a long text this way.
  void SetFontUserMark1Ranges(const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t on);
  // Extra width of word spaces, in tenths of a point (-5 .. 100).
  int32_t SpaceWidthAdjustment() const;
  void SetSpaceWidthAdjustment(int32_t tenths);
  // The hidden numbers of the selection, or at the caret of the
  // character after it.  0: none.
  int32_t HTag() const;
  void SetHTag(int32_t tag);
  int32_t NTag() const;
  void SetNTag(int32_t tag);
  int32_t TagReadSelect() const;
  void SetTagReadSelect(int32_t value);

  // --- paragraph and page ---------------------------------------------------
  int32_t Alignment() const;  // 0 left, 1 right, 2 centre, 3 justified
  void SetAlignment(int32_t alignment);
  int32_t LineSpacing() const;  // twips; 0 single; negative when not uniform
  void SetLineSpacing(int32_t twips);
  int32_t LeftIndent() const;
  void SetLeftIndent(int32_t twips);
  int32_t RightIndent() const;
  void SetRightIndent(int32_t twips);
  int32_t TopIndent() const;
  void SetTopIndent(int32_t twips);
  int32_t BottomIndent() const;
  void SetBottomIndent(int32_t twips);
  int32_t TabCount() const;
  void SetTabCount(int32_t count);  // 0 clears the tab stops
  int32_t TabLocations(int32_t index) const;
  void SetTabAdd(float twips);
  void SetTabDel(float twips);
  void SetTabAlignment(int32_t index, int32_t alignment);  // 0 left, 1 centre, 2 right, 3 decimal
  int32_t ParagraphBits() const;  // member 70
  void SetParagraphBits(int32_t bits);
  void SetParagraphBorder(int32_t code);  // member 15, a MakeBorder code
  int32_t PageMarginTop() const;
  void SetPageMarginTop(int32_t twips);
  int32_t PageMarginBottom() const;
  void SetPageMarginBottom(int32_t twips);
  // Width of the text lines; 0: the page's text width (or the window's).
  virtual int32_t DocWidth() const;
  virtual void SetDocWidth(int32_t twips);
  // Width at which lines wrap; 32000 or more: no wrapping.
  virtual void SetWrapWidth(int32_t twips);
  int32_t ContentHeight() const;  // height of the laid-out text
  // False while a window's long text is still being laid out in the
  // passes after its load or a change of width (the box tells when it is
  // done); whatever asks for lines, pages or points gets them at once.
  bool LaidOut() const;
  // Changes made between these two to a long text in a window are laid
  // out once, after the last (a change of the whole text's look in several
  // members); asking for lines, pages or points meanwhile lays it out at
  // once.  Pairs may nest.
  void HoldLayout();
  void LetGoOfLayout();

  int16_t WriteProtect() const;
  virtual void SetWriteProtect(int16_t value);

  // Members known by number only (start-up and layout options): kept and
  // read back.
  int32_t Option(int32_t number) const;
  void SetOption(int32_t number, int32_t value);

  // --- the view (a windowless document has none: all 0) ----------------------
  virtual int32_t ScrollVert() const;
  virtual void SetScrollVert(int32_t twips);
  virtual int32_t ScrollHorz() const;
  virtual void SetScrollHorz(int32_t twips);
  // Visible height of the text area, in ScrollVert units.
  virtual int32_t TextAreaHeight() const;

  // --- the library's functions ----------------------------------------------
  // The point of a caret position in twips from the text's origin (the
  // top of its line).
  bool CurToXY(int32_t paragraph, int32_t character, int32_t& x, int32_t& y) const;
  // Top and height of a line of a paragraph; both -1 on failure.
  void LineTopHeight(int32_t paragraph, int32_t line, int32_t& top, int32_t& height) const;
  // The character at a point of the text (twips from its origin).
  void PointToChar(int32_t x, int32_t y, int32_t& paragraph, int32_t& character) const;
  int32_t FindHTag(int32_t tag, int32_t mode);
  int32_t FindNTag(int32_t tag, int32_t mode);
  int32_t FindPhrase(const std::string& phrase, bool forward, bool matchCase) const;
  // A link's target for its tag, or the name of anchor number 1, 2, ...;
  // 0 when found.
  int32_t GetAnchorByHTag(int32_t number, std::string& text) const;
  int32_t FontTableSize() const;
  bool FontTableGet(int32_t index, FontTableEntry& entry) const;
  bool FontTablePut(int32_t index, const FontTableEntry& entry);

  // Draws the visible part of the text into a 32-bit buffer (0xAARRGGBB
  // rows of stride pixels), its origin at the scroll position.
  void Draw(uint32_t* pixels, int width, int height, int stride, int32_t scrollX,
            int32_t scrollY) const;
  // Prints the whole text with its formats into the area (device pixels)
  // of the printer's pages: laid out anew at the area's width, one page
  // after the other, the first on the printer's current page.  The box's
  // own layout and view stay as they were.  Answers the pages printed.
  int32_t PrintPages(zt::gdi::PrinterDC& printer, const zt::gdi::Rect& area) const;

  struct Impl;
  Impl& DocumentImpl() const { return *d_; }

 protected:
  // The selection was moved by a member: the box shows it and scrolls to
  // it.
  virtual void SelectionMoved() {}

 private:
  std::unique_ptr<Impl> d_;
};

// Holds a document's layout for as long as it lives.
class LayoutHold {
 public:
  explicit LayoutHold(TextDocument& d) : d_(d) { d_.HoldLayout(); }
  ~LayoutHold() { d_.LetGoOfLayout(); }
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;

 private:
  TextDocument& d_;
};

// MAKE_UNDERLINE: the FontUnder code of an underline (on 1) in a colour
// number; on 0 gives no underline.
int32_t MakeUnderline(int32_t on, int32_t unused, int32_t colourNumber);
// MAKE_BORDER: a paragraph border code.
int32_t MakeBorder(int32_t sides, int32_t width, int32_t style);
// The RGB of a colour number as the underline codes know it: 0-15 the
// sixteen standard colours, 16-24 the program's own, others white.
int32_t ColourOfNumber(int32_t number);

}  // namespace ATX45Lib

#endif  // OUTSIDE_RICHTEXT_TEXTDOCUMENT_H

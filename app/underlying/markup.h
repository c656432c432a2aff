// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_MARKUP_H
#define APP_UNDERLYING_MARKUP_H

// The words of an image page as one rich-text document for the edit box
// of the underlying-text mode.  Every word carries, in a hidden group in
// front of it ("{\*\zndr i,0,0,0}"), its index in the word table, so the
// word at the box's selection is read back from the selection's rich
// text and the box never maps character positions to words.  All words
// stand in one paragraph; a paragraph of the page is two line breaks.
// Each word of the box is one run of characters above 32 (its inner
// blanks are no-break spaces), so the n-th such run is word n.  Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace EditOCR {

inline constexpr int16_t kInvisibleNoteKind = 5;

// One word of the table; entry i (1-based) is word i of the page's word
// layer.
struct EditOCRWord {
  int16_t Kind = 0;  // the note type of a note's word, 0 a recognised word
  std::string Text;  // as read; after an edit, in OCR word text form
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What the builder reads of one word of the layer.
struct LayerWord {
  EditOCRWord word;
  int32_t lineIndex = 0;
  // A slot an insertion has just opened, with no word of its own yet.
  bool openSlot = false;
};

struct MarkupInput {
  std::vector<LayerWord> words;
  // The page's paragraph ends in its reading text, ascending; the last
  // entry closes the text and never makes a break.
  std::vector<int32_t> paragraphEnds;
  std::string fontName = "Arial";
  int32_t fontSize = 18;
};

struct Markup {
  std::vector<EditOCRWord> words;  // [0] unused
  std::string rtf;
};

Markup BuildUnderlyingTextMarkup(const MarkupInput& in);

// The no-break space, UTF-8.
inline constexpr std::string_view kNbsp = "\xC2\xA0";

// The word text form of the layer: every space becomes a no-break space,
// an empty text one no-break space; other characters stay.
std::string FixOCRSpaces(std::string_view text);
// Back to plain spaces, for showing a word to type over.
std::string ReplaceNonBreakingSpaces(std::string_view text);
// "\" -> "\\", "{" -> "\{", "}" -> "\}".
std::string EscapeBraceCharacters(std::string_view text);
// The text as RTF body text: braces and backslashes escaped, every
// character beyond ASCII as a Unicode escape, so every script survives.
std::string RtfText(std::string_view text);
// True when every character is a no-break space; true for "".
bool IsAllBlanks(std::string_view text);
// The word index of the first word-index group of a rich text; -1 none.
int32_t WordNumFromMarkup(std::string_view rtf);
// A caret position (0-based) from which the next-word step finds word n
// of the box's plain text.
int32_t WordStartPos(std::string_view plainText, int32_t n);

}  // namespace EditOCR

#endif  // APP_UNDERLYING_MARKUP_H

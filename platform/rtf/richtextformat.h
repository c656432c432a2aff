// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_RICHTEXTFORMAT_H
#define PLATFORM_RTF_RICHTEXTFORMAT_H

// The formats of formatted text as the RTF reader hands them out and the
// writer takes them in: characters, paragraphs, the document's page,
// pictures.  Lengths are twips, font sizes half-points, colours
// 0x00BBGGRR as the program stores them.  Nothing here knows a widget.

#include <cstdint>
#include <string>
#include <vector>

namespace zt::rtf {

// No colour given: the text's or the page's own.
inline constexpr uint32_t kNoColour = 0xFFFFFFFF;

struct CharFormat {
  std::string font;  // family name; empty: the document's default font
  int32_t halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool underline = false;
  uint32_t underlineColour = kNoColour;
  uint32_t colour = kNoColour;
  uint32_t background = kNoColour;
  // Raised (above 0) or lowered (below 0) text, in half-points.
  int32_t offset = 0;
  // The two hidden numbers a character carries (0: none).
  uint32_t htag = 0;
  uint32_t ntag = 0;
  std::string link;  // hyperlink target; empty: none

  bool operator==(const CharFormat&) const = default;
};

// Tab stop kinds, as the program numbers them.
enum class TabKind : int32_t { Left = 0, Centre = 1, Right = 2, Decimal = 3 };

struct TabStop {
  int32_t position = 0;  // twips from the left indent's origin
  TabKind kind = TabKind::Left;
  bool operator==(const TabStop&) const = default;
};

enum class Alignment : int32_t { Left = 0, Right = 1, Centre = 2, Justify = 3 };

struct ParaFormat {
  Alignment align = Alignment::Left;
  int32_t leftIndent = 0;
  int32_t rightIndent = 0;
  int32_t firstIndent = 0;  // of the first line, from the left indent
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  // Line spacing in twips: above 0 at least that much, below 0 exactly;
  // 0 single.  With lineMultiple it is 240ths of a single line.
  int32_t lineSpacing = 0;
  bool lineMultiple = false;
  std::vector<TabStop> tabs;
  bool pageBreakBefore = false;
  uint32_t bits = 0;   // the program's own paragraph bits
  int32_t border = 0;  // the program's border code; 0 none

  bool operator==(const ParaFormat&) const = default;
};

struct DocFormat {
  int32_t paperWidth = 12240;  // US Letter
  int32_t paperHeight = 15840;
  int32_t marginLeft = 1440;
  int32_t marginRight = 1440;
  int32_t marginTop = 1440;
  int32_t marginBottom = 1440;

  bool operator==(const DocFormat&) const = default;
};

// A picture in the text: its file bytes in a format widgets can decode.
struct Picture {
  std::string format;  // "png", "jpeg" or "bmp"
  std::string bytes;
  int32_t widthTwips = 0;  // shown size; 0: the picture's own
  int32_t heightTwips = 0;
  int32_t baselineDescent = 0;  // pixels below the line's base
  int32_t frame = 0;            // 0 none, 1 single, 2 shadow, 3 raised, 4 sunken

  bool operator==(const Picture&) const = default;
};

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_RICHTEXTFORMAT_H

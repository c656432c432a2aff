// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HTMLRTFWRITER_H
#define CONTROLS_ONLINEREFERENCE_HTMLRTFWRITER_H

// Turns a parsed page into RTF for the rich-text box and reports where
// each position mark landed in the text that RTF displays.  It stands
// where the outside page splitter stood.  A mark is planned at a position
// of the page's text (a node's Offset) and stands before the first node at
// or after it (at the end when none is); marks come only from the caller,
// never from the page, and the page is only read.
//
// Positions count what the box counts: one per character (code point) of
// the displayed text, two for a paragraph end (CR LF), one for a line
// break, a tab, a non-breaking space and a picture.  Blanks collapse as a
// browser collapses them (kept inside PRE); block elements start
// paragraphs; B, I, U, headings, links, code, sub- and superscript and
// strike-through keep their look; scripts, styles, the head and form
// controls show nothing.  A picture is embedded only when the caller
// fetched it (PNG or JPEG) and named its file: a page can never make the
// writer read a file of its own choosing.
//
// Output is 7-bit: Windows-1252 header, every other character as \uN.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ctlcommon {
class CHTMLNode;
class CParsedHTML;
}  // namespace ctlcommon

namespace lexiqua {

struct RtfMark {
  int32_t serial = 0;
  // Where the mark stands: the end of what was written before it (a link
  // ends here).
  int32_t at = 0;
  // Where the next written character lands (a link starts here, past any
  // paragraph break or blank still pending at the mark).
  int32_t next = 0;
};

struct RtfResult {
  std::string rtf;
  std::vector<RtfMark> marks;  // every mark of the document, in text order
  int32_t length = 0;          // positions of the whole text
};

struct PlannedMark {
  int32_t position = 0;  // in the page's text
  int32_t serial = 0;
};

class CHtmlRtfWriter {
 public:
  // marks: sorted by position.  pictures: the image files fetched for IMG
  // nodes of the document; every other IMG shows nothing.
  RtfResult Write(const ctlcommon::CParsedHTML& document, const std::vector<PlannedMark>& marks = {},
                  const std::map<const ctlcommon::CHTMLNode*, std::string>& pictures = {});
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_HTMLRTFWRITER_H

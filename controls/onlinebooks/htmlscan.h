// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_HTMLSCAN_H
#define CONTROLS_ONLINEBOOKS_HTMLSCAN_H

// The walks the book sites make over a parsed page (controls/common/html):
// finding elements from a node on, reading attributes, and the texts of
// nodes and ranges.  Text nodes are the parser's words and blanks; a start
// tag's end is its partner (none for a tag without one or one written as
// empty); tag names compare in upper case, and end tags carry their
// element's name, so a search for "a" also finds "</a>".

#include <string>
#include <string_view>

#include "controls/common/html/parsedhtml.h"

namespace bibliant::html {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

bool IsText(const CHTMLNode* n);
bool IsEndTag(const CHTMLNode* n);
// The end tag of a start tag, or null.
CHTMLNode* EndOf(CHTMLNode* start);
// a comes before b in the document.
inline bool Before(const CHTMLNode* a, const CHTMLNode* b) { return a->Index < b->Index; }

// The first node at or after start whose tag name is name; null at the end
// or for a null start.
CHTMLNode* FindElement(CHTMLNode* start, std::string_view name);
// As FindElement, giving up after bound.
CHTMLNode* FindElementBefore(CHTMLNode* start, const CHTMLNode* bound, std::string_view name);
// The first element of the page.
CHTMLNode* FirstElement(CParsedHTML& page, std::string_view name);
// The first element at or after the node that follows n (null n: none).
CHTMLNode* FindAfter(CHTMLNode* n, std::string_view name);
// The next link of the document-order walks: the first element at or after
// the node after n's end tag, or after n itself when it has none.
CHTMLNode* FindAfterEnd(CHTMLNode* n, std::string_view name);

// The value of the first attribute of that name (any case) that is not
// empty, as written; empty when none.
std::string GetAttribute(CHTMLNode* n, std::string_view name);
// The text nodes between an element's start and its end, concatenated.
std::string GetInnerText(CHTMLNode* element);
// The text nodes from first (or the node after it) to last (or the node
// before it); empty when either is missing.
std::string GetTextBetween(CHTMLNode* first, bool includeFirst, CHTMLNode* last, bool includeLast);
// A text node's text; a start tag rebuilt as "<NAME a="v">" ("/>" when
// written as empty); an end tag as "</NAME>".
std::string GetNodeText(CHTMLNode* n);
// GetNodeText of every node strictly between first and last, concatenated
// (inner tags appear as rebuilt markup).
std::string NodeTextBetween(CHTMLNode* first, CHTMLNode* last);
// NodeTextBetween of an element's start and end; empty without an end.
std::string ElementContent(CHTMLNode* element);

}  // namespace bibliant::html

#endif  // CONTROLS_ONLINEBOOKS_HTMLSCAN_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HTMLSTEPS_H
#define CONTROLS_ONLINEREFERENCE_HTMLSTEPS_H

// The small steps every article's cleaning is made of.  Remote pages are
// often malformed, so each step copes with a node that is not the element
// it looks like: a start tag without its end tag, or an end tag found
// before any start tag, is removed alone and the scan goes on after it;
// no step stops or repeats on such a node.

#include <cstdint>
#include <string>
#include <string_view>

namespace ctlcommon {
class CHTMLNode;
class CParsedHTML;
}  // namespace ctlcommon

namespace lexiqua::html {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

// The first node named name at or after from (any kind), or null.
CHTMLNode* Find(CHTMLNode* from, std::string_view name);
// As Find, after n (n itself excluded).
CHTMLNode* FindAfter(CHTMLNode* n, std::string_view name);
// The first start tag named name at or after from.
CHTMLNode* FindStart(CHTMLNode* from, std::string_view name);

// Removes n with everything up to its end tag, or n alone when it is no
// element with an end tag; answers the node that followed.
CHTMLNode* RemoveWithContent(CParsedHTML& doc, CHTMLNode* n);
// Removes n's tags and keeps the content; answers the node after n.
CHTMLNode* Unwrap(CParsedHTML& doc, CHTMLNode* n);
// Removes every element named name from the first node on, with content.
void RemoveAll(CParsedHTML& doc, std::string_view name);
// Unwraps every element named name.
void UnwrapAll(CParsedHTML& doc, std::string_view name);

// The end of an element: its end tag, or the node itself.
CHTMLNode* EndOf(CHTMLNode* n);
// The node after the element (after its end tag, or after n).
CHTMLNode* After(CHTMLNode* n);
// Position and length of an element in the document text (both tags).
int32_t LengthOf(CHTMLNode* n);

// The element's words and blanks with references decoded (the link text
// a user reads).
std::string InnerText(CHTMLNode* n);
// A node's text with references decoded.
std::string TextOf(CHTMLNode* n);

// The text of a document parsed from markup, inserted before b (or at the
// end); the parsed nodes are copies.
void InsertMarkup(CParsedHTML& doc, CHTMLNode* b, std::string_view markup);

}  // namespace lexiqua::html

#endif  // CONTROLS_ONLINEREFERENCE_HTMLSTEPS_H

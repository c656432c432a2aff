// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/htmlscan.h"

namespace bibliant::html {

using ctlcommon::HTMLNodeKind;

// Helpers for walking a parsed page's linked nodes and turning single nodes or ranges back into
// text. The searches take a null start and answer null, so calls can be nested and only the last
// result tested. EndOf settles where an element stops; FindAfterEnd, GetInnerText and
// ElementContent build on it. NodeTextBetween joins what GetNodeText rebuilds for each node.
bool IsText(const CHTMLNode* n) {
  return n && (n->Kind == ctlcommon::Word || n->Kind == ctlcommon::Space);
}

bool IsEndTag(const CHTMLNode* n) {
  return n && (n->Kind == ctlcommon::PairedEnd || n->Kind == ctlcommon::LoneEnd);
}

CHTMLNode* EndOf(CHTMLNode* start) {
  return start && start->OpensLevel() ? start->Partner : nullptr;
}

CHTMLNode* FindElement(CHTMLNode* start, std::string_view name) {
  return start ? start->FindTag(name) : nullptr;
}

CHTMLNode* FindElementBefore(CHTMLNode* start, const CHTMLNode* bound, std::string_view name) {
  return start ? start->FindTagBefore(bound, name) : nullptr;
}

CHTMLNode* FirstElement(CParsedHTML& page, std::string_view name) {
  return FindElement(page.First, name);
}

CHTMLNode* FindAfter(CHTMLNode* n, std::string_view name) {
  return n ? FindElement(n->Next, name) : nullptr;
}

CHTMLNode* FindAfterEnd(CHTMLNode* n, std::string_view name) {
  if (!n) return nullptr;
  CHTMLNode* end = EndOf(n);
  // Starting behind the end tag skips everything inside n: from b in "<b><i>x</i></b><i>y</i>" a
  // search for "i" gives the second one.
  return FindElement((end ? end : n)->Next, name);
}

std::string GetAttribute(CHTMLNode* n, std::string_view name) {
  return n ? n->GetAttribute(name) : std::string();
}

std::string GetInnerText(CHTMLNode* element) {
  if (!element) return std::string();
  CHTMLNode* end = EndOf(element);
  // Without an end tag there is no range to read, so a text node gives its own text and a lone tag
  // gives nothing.
  if (!end) return IsText(element) ? element->Text : std::string();
  return CParsedHTML::GetTextBetween(element, false, end, false);
}

std::string GetTextBetween(CHTMLNode* first, bool includeFirst, CHTMLNode* last, bool includeLast) {
  if (!first || !last) return std::string();
  return CParsedHTML::GetTextBetween(first, includeFirst, last, includeLast);
}

std::string GetNodeText(CHTMLNode* n) {
  if (!n) return std::string();
  if (n->IsStartTag()) {
    std::string s = "<" + n->UpperName;
    n->GetAttribute("");  // parses the attribute list
    for (const ctlcommon::HTMLAttribute& a : n->Attributes) {
      s += ' ';
      s += a.name;
      s += "=\"";
      s += a.value;
      s += '"';
    }
    // A paired start that is its own partner stands for an element written as empty.
    s += n->Kind == ctlcommon::PairedStart && n->Partner == n ? "/>" : ">";
    return s;
  }
  if (IsEndTag(n)) return "</" + n->UpperName + ">";
  return n->Text;
}

std::string NodeTextBetween(CHTMLNode* first, CHTMLNode* last) {
  std::string out;
  if (!first || !last) return out;
  // The index test ends the walk when last does not follow first: with first at 5 and last at 3,
  // node 6 already fails and the result is empty.
  for (CHTMLNode* p = first->Next; p && p != last && Before(p, last); p = p->Next) out += GetNodeText(p);
  return out;
}

std::string ElementContent(CHTMLNode* element) {
  CHTMLNode* end = EndOf(element);
  return end ? NodeTextBetween(element, end) : std::string();
}

}  // namespace bibliant::html

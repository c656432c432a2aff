// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/htmlsteps.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmltext.h"

namespace lexiqua::html {

// Small steps over a parsed page for finding, cutting and reading nodes. The finding and removing
// steps accept null, so a search that finds nothing can be passed straight on. The removing steps
// return the node the document hands back, and RemoveAll and UnwrapAll search on from there.
CHTMLNode* Find(CHTMLNode* from, std::string_view name) { return from ? from->FindTag(name) : nullptr; }

CHTMLNode* FindAfter(CHTMLNode* n, std::string_view name) { return n ? Find(n->Next, name) : nullptr; }

CHTMLNode* FindStart(CHTMLNode* from, std::string_view name) {
  CHTMLNode* p = Find(from, name);
  while (p && !p->IsStartTag()) p = FindAfter(p, name);
  return p;
}

CHTMLNode* RemoveWithContent(CParsedHTML& doc, CHTMLNode* n) {
  if (!n) return nullptr;
  // An element with an end tag goes with everything up to it; any other node goes alone.
  if (n->OpensLevel()) return doc.RemoveRange(n, n->Partner, true);
  return doc.RemoveRange(n, n, true);
}

CHTMLNode* Unwrap(CParsedHTML& doc, CHTMLNode* n) {
  if (!n) return nullptr;
  if (n->Kind == ctlcommon::PairedEnd) return doc.RemoveRange(n, n, true);
  return doc.Remove(n);
}

void RemoveAll(CParsedHTML& doc, std::string_view name) {
  for (CHTMLNode* p = Find(doc.First, name); p;) p = Find(RemoveWithContent(doc, p), name);
}

void UnwrapAll(CParsedHTML& doc, std::string_view name) {
  for (CHTMLNode* p = Find(doc.First, name); p;) p = Find(Unwrap(doc, p), name);
}

CHTMLNode* EndOf(CHTMLNode* n) { return n && n->OpensLevel() ? n->Partner : n; }

CHTMLNode* After(CHTMLNode* n) { return n ? EndOf(n)->Next : nullptr; }

// n must not be null. A start tag at 10 whose four-character end tag stands at 15 gives 15 + 4 -
// 10 = 9.
int32_t LengthOf(CHTMLNode* n) {
  CHTMLNode* e = EndOf(n);
  return e->Offset + static_cast<int32_t>(e->GetText().size()) - n->Offset;
}

std::string InnerText(CHTMLNode* n) {
  if (!n || !n->OpensLevel()) return {};
  return DecodeHtmlText(n->GetInnerText());
}

std::string TextOf(CHTMLNode* n) { return n ? DecodeHtmlText(n->GetText()) : std::string(); }

void InsertMarkup(CParsedHTML& doc, CHTMLNode* b, std::string_view markup) {
  CParsedHTML part(markup);
  // part lives only for this call, so its nodes are copied into doc; markup that parses to nothing
  // changes nothing.
  if (part.First) doc.CopyRange(b, part.First, part.Last);
}

}  // namespace lexiqua::html

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wordreferencearticle.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;
using ctlcommon::Space;
using ctlcommon::Word;

namespace {

// The first node named name after from and not beyond end (by Index).
CHTMLNode* FindWithin(CHTMLNode* from, CHTMLNode* end, std::string_view name) {
  return from && end ? from->FindTagBefore(end, name) : nullptr;
}

// Only the entry row of the page's layout is the translation.
void KeepEntryRow(CParsedHTML& d) {
  CHTMLNode* row = html::Find(d.First, "tr");
  for (int removed = 0; row && removed < 3; ++removed) {
    row = html::Find(html::RemoveWithContent(d, row), "tr");
  }
  if (!row) return;
  CHTMLNode* rowEnd = row->OpensLevel() ? row->Partner : d.Last;

  // Its second table is the entry; the tables around it go.
  CHTMLNode* first = FindWithin(row->Next, rowEnd, "table");
  if (first && first != rowEnd) {
    CHTMLNode* next = html::RemoveWithContent(d, first);
    CHTMLNode* kept = FindWithin(next, rowEnd, "table");
    if (kept && kept != rowEnd) {
      for (CHTMLNode* t = FindWithin(html::After(kept), rowEnd, "table"); t && t != rowEnd;) {
        t = FindWithin(html::RemoveWithContent(d, t), rowEnd, "table");
      }
    }
  }

  // The forum note: from its bold "Forum" on, the row's words go.
  for (CHTMLNode* b = FindWithin(row->Next, rowEnd, "b"); b && b != rowEnd;
       b = FindWithin(html::After(b), rowEnd, "b")) {
    if (b->Next && b->Next->Kind == Word && b->Next->GetText() == "Forum") {
      for (CHTMLNode* p = html::RemoveWithContent(d, b); p && p != rowEnd;) {
        CHTMLNode* next = p->Next;
        if (p->Kind == Word || p->Kind == Space) d.RemoveRange(p, p, true);
        p = next;
      }
      break;
    }
  }

  for (CHTMLNode* t = html::Find(rowEnd->Next, "tr"); t;) t = html::Find(html::RemoveWithContent(d, t), "tr");
}

// Unwraps every element named name, putting markup where each began.
void UnwrapAllWith(CParsedHTML& d, std::string_view name, std::string_view markup) {
  for (CHTMLNode* p = html::Find(d.First, name); p;) {
    const bool start = p->IsStartTag();
    CHTMLNode* next = html::Unwrap(d, p);
    if (start) html::InsertMarkup(d, next, markup);
    p = html::Find(next, name);
  }
}

}  // namespace

CWordReferenceArticle::CWordReferenceArticle(const std::string& page, std::shared_ptr<CReferenceSite> site)
    : CArticle(std::move(site)) {
  const std::size_t missing = page.find("We found no");
  if (missing != std::string::npos) {
    // The report alone; without its closing tag it runs to the next tag.
    const std::size_t close = page.find("</p>", missing);
    const std::string report = close != std::string::npos
                                   ? page.substr(missing, close + 4 - missing)
                                   : page.substr(missing, page.find('<', missing) - missing) + "</p>";
    SetDocument(std::make_unique<CParsedHTML>("<p>" + report));
    return;
  }
  auto doc = std::make_unique<CParsedHTML>(page);
  CParsedHTML& d = *doc;
  d.SetAutoUpdate(false);
  if (d.First) {
    KeepEntryRow(d);
    html::RemoveAll(d, "div");
    html::RemoveAll(d, "script");
    html::UnwrapAll(d, "table");
    UnwrapAllWith(d, "tr", "<br>");
    UnwrapAllWith(d, "td", " ");
    html::RemoveAll(d, "a");
    html::RemoveAll(d, "ul");

    // A run of breaks and blanks becomes one break.
    for (CHTMLNode* br = html::Find(d.First, "br"); br;) {
      CHTMLNode* p = br->Next;
      while (p && (p->Kind == Space || p->UpperName == "BR")) p = d.RemoveRange(p, p, true);
      br = html::Find(p, "br");
    }

    for (CHTMLNode* p = d.Last; p; p = p->Prev) {
      if (p->Kind == Word && p->GetText() == "Download:") {
        d.RemoveRange(p, p, true);
        break;
      }
    }
  }
  d.SetAutoUpdate(true);
  SetDocument(std::move(doc));
}

}  // namespace lexiqua

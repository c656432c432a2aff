// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wikipediaarticle.h"

#include <map>
#include <vector>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/htmltext.h"
#include "controls/onlinereference/pagetext.h"
#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;
using ctlcommon::PairedStart;

namespace {

bool InList(const std::string& list, const std::string& value) {
  return list.find("|" + value + "|") != std::string::npos;
}

// The encyclopedia's editing and navigation boxes, by whole class or id.
bool IsFurniture(CHTMLNode* n) {
  return InList("|editsection|column-one|portlet|usermessage|", n->GetAttribute("class")) ||
         InList("|siteNotice|jump-to-nav|", n->GetAttribute("id"));
}

// A link description as the user reads it: the title, else the link's
// text, with escapes and references decoded.
std::string Describe(CHTMLNode* a, const std::string& title) {
  const std::string raw = title.empty() ? a->GetInnerText() : title;
  return DecodeHtmlText(LenientUtf8(ctlcommon::UnescapeURL(raw)));
}

}  // namespace

CWikipediaArticle::CWikipediaArticle(const std::string& url, const std::string& page,
                                     std::shared_ptr<CReferenceSite> site)
    : CArticle(site) {
  auto doc = std::make_unique<CParsedHTML>(page);
  CParsedHTML& d = *doc;
  // The removals renumber once at the end, not after each one: nothing
  // reads a position before the links are made absolute.
  d.SetAutoUpdate(false);

  html::RemoveAll(d, "style");
  html::RemoveAll(d, "script");

  for (CHTMLNode* p = html::Find(d.First, "span"); p;) {
    if (p->GetAttribute("class") == "urlexpansion") p = html::Find(html::RemoveWithContent(d, p), "span");
    else p = html::FindAfter(p, "span");
  }

  for (CHTMLNode* p = html::Find(d.First, "div"); p;) {
    if (p->Kind != PairedStart || !IsFurniture(p)) {
      p = html::FindAfter(p, "div");
      continue;
    }
    p = html::RemoveWithContent(d, p);
    // What follows a removed box is tested at once, whatever its name.
    while (p && p->Kind == PairedStart && IsFurniture(p)) p = html::RemoveWithContent(d, p);
    p = html::Find(p, "div");
  }

  d.SetAutoUpdate(true);
  MakeLinksAbsolute(d.First, url.substr(0, url.rfind('/') + 1));

  const std::string articleMark = "." + (site ? site->Settings().wikipediaDomain : std::string()) + "/wiki/";
  struct Local {
    int32_t position;
    int32_t length;
    std::string description;
    std::string anchor;
  };
  std::map<std::string, int32_t> anchors;
  std::vector<Local> local;
  for (CHTMLNode* a = html::Find(d.First, "a"); a;) {
    if (a->Kind != PairedStart) {
      a = html::FindAfter(a, "a");
      continue;
    }
    const int32_t position = a->Offset;
    const int32_t length = html::LengthOf(a);
    const std::string href = a->GetAttribute("href");
    const std::string name = a->GetAttribute("name");
    const std::string description = Describe(a, a->GetAttribute("title"));
    if (!name.empty()) anchors[name] = position;
    if (href.find(articleMark) != std::string::npos) {
      AddReferenceLink(position, length, description, DecodeHtmlText(href));
    } else if (!href.empty() && href[0] == '#') {
      local.push_back({position, length, description, href.substr(1)});
    } else if (!description.empty() && !href.empty()) {
      AddInternetLink(position, length, description, DecodeHtmlText(href));
    }
    a = html::Find(html::After(a), "a");  // links inside a link are not visited
  }
  for (const Local& l : local) {
    auto it = anchors.find(l.anchor);
    if (it != anchors.end()) AddArticleLink(l.position, l.length, l.description, it->second);
  }
  SetDocument(std::move(doc));
}

}  // namespace lexiqua

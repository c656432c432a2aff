// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/britannicaarticle.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/htmltext.h"
#include "controls/onlinereference/referencesite.h"
#include "platform/core/text.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;
using ctlcommon::Comment;
using ctlcommon::LoneStart;
using ctlcommon::PairedStart;
using ctlcommon::Space;
using ctlcommon::Word;

namespace {

// Cuts a fetched page down in a fixed order. Scripts, styles and page headers go first; the notice
// is copied out before the first table is cut, because that cut also clears what follows the
// table, and is put back at the end of the body. Addresses are made absolute next, and links are
// filed last, when the text before each one no longer changes. A notice counts whether its sign is
// written as an entity or as UTF-8 bytes.
bool HasNotice(const std::string& text) {
  return text.find("&copy;") != std::string::npos || text.find("\xC2\xA9") != std::string::npos;
}

// The page's notice line: the words from the last one with the copyright
// sign to the end of its element.
std::string NoticeText(CParsedHTML& d) {
  // The search runs backwards from the end; without a notice mark stays null, the loop below does
  // not run and the text is empty.
  CHTMLNode* mark = d.Last;
  while (mark && !(mark->Kind == Word && HasNotice(mark->GetText()))) mark = mark->Prev;
  std::string text;
  for (CHTMLNode* p = mark; p && p->Depth >= mark->Depth; p = p->Next) {
    if (p->Kind == Word || p->Kind == Space) text += p->GetText();
  }
  return text;
}

// The first table keeps only its second cell; what follows the table
// goes, except end tags.
void CutFirstTable(CParsedHTML& d) {
  CHTMLNode* table = html::FindStart(d.First, "table");
  if (!table) return;
  // Without an end tag the cell searches run on through the document, and the cut behind the table
  // is left out.
  CHTMLNode* end = table->OpensLevel() ? table->Partner : nullptr;
  auto within = [&](CHTMLNode* from, std::string_view name) {
    return end ? (from ? from->FindTagBefore(end, name) : nullptr) : html::Find(from, name);
  };
  CHTMLNode* first = within(table->Next, "td");
  if (first && first != end) {
    // With cells A, B and C, A is removed, B is kept, and the loop starts behind B and removes C.
    CHTMLNode* kept = within(html::RemoveWithContent(d, first), "td");
    if (kept && kept != end) {
      for (CHTMLNode* td = within(html::After(kept), "td"); td && td != end;) {
        td = within(html::RemoveWithContent(d, td), "td");
      }
    }
  }
  if (!end) return;
  // End tags are passed over because they may close elements opened before the table, such as the
  // body.
  for (CHTMLNode* p = end->Next; p;) {
    if (p->Kind == Word || p->Kind == Space || p->Kind == Comment || p->Kind == LoneStart) {
      p = d.RemoveRange(p, p, true);
    } else if (p->Kind == PairedStart) {
      p = html::RemoveWithContent(d, p);
    } else {
      p = p->Next;
    }
  }
}

bool EndsWithGif(const std::string& src) {
  // The size test keeps the subtraction from wrapping on short names: "a.GIF" matches, "gif" does
  // not.
  return src.size() >= 4 && zt::text::EqualsNoCase(src.substr(src.size() - 4), ".gif");
}

}  // namespace

CBritannicaArticle::CBritannicaArticle(const std::string& page, const std::string& address,
                                       std::shared_ptr<CReferenceSite> site)
    : CArticle(site) {
  // The + 1 keeps the slash: in "/eb/article-7" the match is at 3 and base is "/eb/". Without a
  // match base is empty, and relative addresses stay as they are unless the page has its own base
  // tag.
  const std::size_t article = address.find("/article-");
  const std::string base = article == std::string::npos ? std::string() : address.substr(0, article + 1);

  if (page.find("/memberlogin\"") == std::string::npos &&
      page.find("/logout?redirect=/\"") == std::string::npos) {
    // Shown on the control's thread; this worker goes on at once.
    if (site) site->Warn(kLayoutChanged, kCaption);
    // No document is set and no link is filed; GetDocument parses this text if it is asked for.
    SetContent(page);
    return;
  }

  auto doc = std::make_unique<CParsedHTML>(page);
  CParsedHTML& d = *doc;
  d.FixNesting();
  // Off during the bulk edits, and on again before the link pass, which reads each node's Offset.
  d.SetAutoUpdate(false);

  html::RemoveAll(d, "script");
  html::RemoveAll(d, "style");

  for (CHTMLNode* div = html::Find(d.First, "div"); div;) {
    const std::string id = div->OpensLevel() ? div->GetAttribute("id") : std::string();
    if (id == "headerTop" || id == "headerMiddle" || id == "headerBottom") {
      div = html::Find(html::RemoveWithContent(d, div), "div");
    } else {
      // Goes on inside this div, so a header nested in a wrapper is still found.
      div = html::FindAfter(div, "div");
    }
  }

  const std::string notice = NoticeText(d);
  CutFirstTable(d);

  for (CHTMLNode* p = html::Find(d.First, "p"); p;) {
    if (p->OpensLevel() && p->GetAttribute("class") == "caption") {
      p = html::Find(html::RemoveWithContent(d, p), "p");
    } else {
      p = html::Find(html::After(p), "p");
    }
  }

  for (CHTMLNode* img = html::Find(d.First, "img"); img;) {
    if (img->IsStartTag() && EndsWithGif(img->GetAttribute("src"))) {
      img = html::Find(html::RemoveWithContent(d, img), "img");
    } else {
      img = html::FindAfter(img, "img");
    }
  }

  // The notice closes the body.
  if (CHTMLNode* body = html::FindStart(d.First, "body")) {
    // The notice is raw node text, so an entity in it goes back in as the same markup.
    html::InsertMarkup(d, body->OpensLevel() ? body->Partner : nullptr, "<p>" + notice + "</p>");
  }

  for (const char* name : {"table", "tr", "td"}) html::UnwrapAll(d, name);
  MakeLinksAbsolute(d.First, base);
  d.SetAutoUpdate(true);

  // Edits happen at or behind the current link, so positions already filed stay right. Article
  // links with no text or just "Article" are removed whole; one whose text is its own address
  // stays but is not filed. Links to the page top go with their text, unless their class is
  // "copybold"; the rest lose their tags and keep their words.
  for (CHTMLNode* a = html::Find(d.First, "a"); a;) {
    if (!a->OpensLevel()) {
      a = html::FindAfter(a, "a");
      continue;
    }
    const std::string href = a->GetAttribute("href");
    if (href.find("article-") != std::string::npos) {
      const std::string text = html::InnerText(a);
      if (text.empty() || text == "Article") {
        a = html::Find(html::RemoveWithContent(d, a), "a");
        continue;
      }
      if (text != href) AddReferenceLink(a->Offset, html::LengthOf(a), text, DecodeHtmlText(href));
      a = html::Find(html::After(a), "a");
    } else if (a->GetAttribute("class") != "copybold" && href.find("#TOP") != std::string::npos) {
      a = html::Find(html::RemoveWithContent(d, a), "a");
    } else {
      a = html::Find(html::Unwrap(d, a), "a");
    }
  }
  SetDocument(std::move(doc));
}

CBritannicaArticle::CBritannicaArticle(const std::vector<std::string>& titles,
                                       const std::vector<std::string>& addresses,
                                       std::shared_ptr<CReferenceSite> site)
    : CArticle(std::move(site)) {
  AddChoices(titles, addresses);
}

}  // namespace lexiqua

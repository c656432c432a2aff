// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/columbiaarticle.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/htmltext.h"
#include "controls/onlinereference/referencesite.h"
#include "platform/core/text.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

namespace {

// Reduces a page to an encyclopedia entry or a page of quotations by counting its tables. Scripts
// and meta tags are cut from the raw text first, with this lower-case copy as the search index; it
// changes ASCII letters alone, so positions match the page. After parsing, each type removes its
// surrounding tables, turns cells into paragraphs and files the links that remain. A step that
// lacks a node throws Missing, which ends the extraction and keeps the document as it is by then.
std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Deletes every block from open to close (close included) in both copies.
void DeleteBlocks(std::string& page, std::string& lower, const char* open, const char* close,
                  std::size_t closeFrom) {
  std::size_t at = 0;
  while ((at = lower.find(open, at)) != std::string::npos) {
    // In "a<meta x>b" the tag opens at 1 and closes at 8, so 8 characters go and "ab" is left. The
    // position is not advanced, because the following text has moved up to it. A block without its
    // close ends the pass and stays.
    const std::size_t end = lower.find(close, at + closeFrom);
    if (end == std::string::npos) return;
    const std::size_t length = end + std::char_traits<char>::length(close) - at;
    page.erase(at, length);
    lower.erase(at, length);
  }
}

// The steps of an extraction stop at the first node they need and lack.
struct Missing {};

CHTMLNode* Need(CHTMLNode* n) {
  // Throwing lets the steps be chained without a null test after each one.
  if (!n) throw Missing{};
  return n;
}

// Passes over count tables from p; answers the node after the last.
CHTMLNode* PassTables(CHTMLNode* p, int count) {
  for (int i = 0; i < count; ++i) p = html::After(Need(html::Find(p, "table")));
  return p;
}

// Removes, with content, the tables with end tags that follow from p.
void RemoveFollowingTables(CParsedHTML& d, CHTMLNode* p) {
  // Each round removes one table, so the loop ends; a table without an end tag stops it, as its
  // extent is unknown.
  for (CHTMLNode* t = html::Find(p, "table"); t && t->OpensLevel(); t = html::Find(p, "table")) {
    p = html::RemoveWithContent(d, t);
  }
}

// The first table, and the next one after its start tag, which goes.
CHTMLNode* RemoveSecondTable(CParsedHTML& d) {
  CHTMLNode* first = Need(html::Find(d.First, "table"));
  return html::RemoveWithContent(d, Need(html::FindAfter(first, "table")));
}

void UnwrapLayout(CParsedHTML& d) {
  // Cells are left out because CellsIntoParagraphs still has to find them.
  for (const char* name : {"table", "th", "tfoot", "tbody", "thead", "tr"}) html::UnwrapAll(d, name);
}

// Every cell becomes a paragraph; empty cells go.
void CellsIntoParagraphs(CParsedHTML& d) {
  for (CHTMLNode* td = html::Find(d.First, "td"); td;) {
    CHTMLNode* next;
    if (td->OpensLevel()) {
      CHTMLNode* end = td->Partner;
      // Empty means nothing, or a single space node, between the cell's tags.
      const bool empty = td->Next == end || (td->Next->Kind == ctlcommon::Space && td->Next->Next == end);
      if (empty) {
        next = d.RemoveRange(td, end, true);
      } else {
        // The paragraph goes around the content while the cell's tags still mark its ends; then
        // they are removed.
        d.InsertPair(td->Next, end->Prev, CParsedHTML::NewNode("<p>"));
        next = d.Remove(td);
      }
    } else if (td->IsStartTag()) {
      // A cell without an end tag leaves a paragraph start in its place; a stray end tag just
      // goes.
      d.InsertBefore(td, CParsedHTML::NewNode("<p>"));
      next = d.RemoveRange(td, td, true);
    } else {
      next = d.RemoveRange(td, td, true);
    }
    td = html::Find(next, "td");
  }
}

bool LetterAt(const std::string& s, std::size_t index) {
  // Four bytes hold the longest UTF-8 character. The index must not exceed the string's size, or
  // substr throws.
  const std::u32string chars = zt::text::Decode(s.substr(index, 4));
  return !chars.empty() && zt::text::IsLetter(chars[0]);
}

}  // namespace

CColumbiaArticle::CColumbiaArticle(const std::string& received, ArticleType type,
                                   std::shared_ptr<CReferenceSite> site)
    : CArticle(site) {
  // Without a site the host is empty and links keep their addresses as found.
  const std::string host = site ? site->Settings().etextUrl : std::string();
  std::string page = received;
  std::string lower = LowerAscii(page);
  DeleteBlocks(page, lower, "<script", "</script>", 7);
  DeleteBlocks(page, lower, "<meta", ">", 4);

  auto doc = std::make_unique<CParsedHTML>(page);
  CParsedHTML& d = *doc;
  d.FixNesting();
  for (const char* name : {"script", "form", "map", "img", "style"}) html::RemoveAll(d, name);

  try {
    if (type == EncyclopediaEntry) {
      // Read from the inside out: for tables 1 to 7 in a row, 2 is removed, 3, 4 and 5 are passed,
      // and 6 and 7 are removed.
      RemoveFollowingTables(d, PassTables(RemoveSecondTable(d), 3));
      for (CHTMLNode* td = html::Find(d.First, "td"); td; td = html::Find(html::After(td), "td")) {
        if (td->OpensLevel() && zt::text::EqualsNoCase(td->GetAttribute("align"), "right") &&
            td->Next != td->Partner) {
          // Just the content goes, because the loop continues from td; the emptied cell is dropped
          // by CellsIntoParagraphs.
          d.RemoveRange(td, td->Partner, false);
        }
      }
      UnwrapLayout(d);
      CellsIntoParagraphs(d);
      for (CHTMLNode* a = html::Find(d.First, "a"); a;) {
        const std::string href = a->GetAttribute("href");
        // "/65/ab" is taken as an entry; "/65/12" has no letter at index 4 and is unwrapped,
        // keeping its text.
        if (href.size() >= 6 && href.rfind("/65/", 0) == 0 && LetterAt(href, 4)) {
          Need(a->OpensLevel() ? a : nullptr);
          AddReferenceLink(a->Offset, html::LengthOf(a), html::InnerText(a), host + DecodeHtmlText(href));
          a = html::Find(html::After(a), "a");
        } else {
          a = html::Find(html::Unwrap(d, a), "a");
        }
      }
    } else if (type == QuotationsPage) {
      CHTMLNode* content = Need(html::Find(PassTables(RemoveSecondTable(d), 1), "table"));
      // The content table loses its first two rows, and then the tables behind it go.
      CHTMLNode* afterRow = html::RemoveWithContent(d, Need(html::FindAfter(content, "tr")));
      html::RemoveWithContent(d, Need(html::Find(afterRow, "tr")));
      RemoveFollowingTables(d, html::After(Need(content->OpensLevel() ? content : nullptr)));
      UnwrapLayout(d);
      CellsIntoParagraphs(d);
      for (CHTMLNode* a = html::Find(d.First, "a"); a; a = html::Find(html::After(a), "a")) {
        Need(a->OpensLevel() ? a : nullptr);
        std::string href = DecodeHtmlText(a->GetAttribute("href"));
        // A leading slash marks an address on the site itself, which needs the host to be usable
        // from outside the page.
        if (!href.empty() && href[0] == '/') href = host + href;
        AddInternetLink(a->Offset, html::LengthOf(a), html::InnerText(a), href);
      }
    }
  } catch (const Missing&) {
    // The page lacks the layout; it stays as cleaned so far.
  }
  // Reached after Missing too, so the article gets a document even when the layout was not found.
  SetDocument(std::move(doc));
}

CColumbiaArticle::CColumbiaArticle(const std::vector<std::string>& titles,
                                   const std::vector<std::string>& addresses,
                                   std::shared_ptr<CReferenceSite> site)
    : CArticle(std::move(site)) {
  AddChoices(titles, addresses);
}

}  // namespace lexiqua

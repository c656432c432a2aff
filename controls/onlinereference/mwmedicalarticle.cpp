// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/mwmedicalarticle.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/htmltext.h"
#include "platform/core/text.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;
using ctlcommon::PairedStart;
using ctlcommon::Space;
using ctlcommon::Word;

namespace {

// Turns a dictionary page into an article in one pass of the constructor. The option list is read
// first, because the form removal that follows may take it away. The page is then cut down with
// automatic updating off. Once updating is on again, the remaining cross-references are filed with
// their offsets, and the document goes to the base class last.
std::string TrimBlanks(const std::string& s) { return std::string(zt::text::TrimAny(s)); }

// Tests for the sign itself and two of its references, as node text may still be undecoded.
// Searching backwards from position 0 can match only at the start.
bool StartsWithCopyright(const std::string& text) {
  return text.rfind("\xC2\xA9", 0) == 0 || text.rfind("&copy;", 0) == 0 || text.rfind("&#169;", 0) == 0;
}

}  // namespace

CMWMedicalArticle::CMWMedicalArticle(const std::string& url, const std::string& page,
                                     std::shared_ptr<CReferenceSite> site)
    : CArticle(std::move(site)) {
  // Keeps everything through the last '=': "mwmednlm?book=Medical&va=heart" gives
  // "mwmednlm?book=Medical&va=", ready for another word. Without a '=', npos + 1 wraps to 0 and
  // the prefix is empty.
  const std::string entryPrefix = url.substr(0, url.rfind('=') + 1);
  auto doc = std::make_unique<CParsedHTML>(page);
  CParsedHTML& d = *doc;
  CHTMLNode* body = html::Find(d.First, "body");

  // The alternative entries the dictionary offers.
  for (CHTMLNode* o = html::Find(body, "option"); o && o->UpperName == "OPTION";) {
    std::string text;
    CHTMLNode* p = o->Next;
    for (; p && (p->Kind == Word || p->Kind == Space); p = p->Next) text += p->GetText();
    const std::string word = TrimBlanks(DecodeHtmlText(text));
    AddReferenceLink(0, 0, word, entryPrefix + zt::net::EncodeQueryValue(word, false));
    // p is the node that ended the text; the loop goes on only if that is an OPTION too.
    o = p;
  }

  d.SetAutoUpdate(false);
  if (body) {
    html::RemoveWithContent(d, html::Find(body, "h3"));

    if (CHTMLNode* td = html::Find(body, "td")) {
      // Must come before the forms are removed, since a FORM tag is what stops it. Only words and
      // blanks go; tags stay.
      for (CHTMLNode* p = td->Next; p && p->UpperName != "FORM";) {
        CHTMLNode* next = p->Next;
        if (p->Kind == Word || p->Kind == Space) d.RemoveRange(p, p, true);
        p = next;
      }
    }

    if (CHTMLNode* table = html::Find(body, "table")) {
      // The search starts after the first table's end, so tables nested in it are kept.
      for (CHTMLNode* t = html::Find(html::After(table), "table"); t;) {
        t = html::Find(html::RemoveWithContent(d, t), "table");
      }
    }

    for (CHTMLNode* f = html::Find(body, "form"); f;) f = html::Find(html::RemoveWithContent(d, f), "form");

    for (CHTMLNode* p = body; p; p = p->Next) {
      if (p->Kind == Word && p->GetText() == "Pronunciation:") {
        if (CHTMLNode* br = html::Find(p, "br")) d.RemoveRange(p, br, true);
        // Leaves at once, because p itself may just have been removed.
        break;
      }
    }

    for (CHTMLNode* tt = html::Find(body, "tt"); tt;) {
      CHTMLNode* first = tt;
      CHTMLNode* last = html::EndOf(tt);
      if (tt->IsStartTag()) {
        // Takes the slashes around the notation along: in / <tt>hart</tt> / both go. A stray end
        // tag is removed alone.
        if (first->Prev && first->Prev->GetText() == "/" && first->Prev->Kind == Word) first = first->Prev;
        if (last->Next && last->Next->GetText() == "/" && last->Next->Kind == Word) last = last->Next;
      }
      tt = html::Find(d.RemoveRange(first, last, true), "tt");
    }
  }

  for (CHTMLNode* p = d.Last; p; p = p->Prev) {
    if (p->Kind == PairedStart && p->UpperName == "A" && p->Next && StartsWithCopyright(p->Next->GetText())) {
      d.Remove(p);
      break;
    }
  }
  d.SetAutoUpdate(true);

  const std::size_t script = url.find("mwmednlm?");
  const std::string scriptPrefix = script == std::string::npos ? std::string() : url.substr(0, script);
  body = html::Find(d.First, "body");
  for (CHTMLNode* a = html::Find(body, "a"); a;) {
    const std::string href = a->GetAttribute("href");
    if (href.rfind("mwmednlm?", 0) == 0) {
      const std::string description = html::InnerText(a);
      if (!description.empty()) {
        // Offsets are read only now, after the last removal, so they fit the final text. The href
        // "mwmednlm?va=a&amp;b=c" is decoded to "mwmednlm?va=a&b=c" before it joins the prefix.
        AddReferenceLink(a->Offset, html::LengthOf(a), description, scriptPrefix + DecodeHtmlText(href));
      }
    }
    a = html::Find(html::After(a), "a");
  }
  SetDocument(std::move(doc));
}

}  // namespace lexiqua

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/newsrecords.h"

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"

namespace bibliant {
namespace {

using html::CHTMLNode;

// The first element of that name from start on, when it lies before end.
CHTMLNode* ChildBefore(CHTMLNode* start, CHTMLNode* end, const char* name) {
  CHTMLNode* n = html::FindElement(start, name);
  // The element must start strictly before end. A null end gives null, and so does an unclosed
  // record, which Parse passes as its own end: such a record keeps its attributes but gets no
  // children from the record after it.
  return n && end && html::Before(n, end) ? n : nullptr;
}

}  // namespace

// Puts the separator before each version but the first, so 6.0 and 6.1 give "6.0, 6.1" and an
// empty list gives an empty string.
std::string CPatchInfo::UpgradableVersionsText() const {
  std::string out;
  for (const std::string& v : upgradableVersions) {
    if (!out.empty()) out += ", ";
    out += v;
  }
  return out;
}

// Writes one upgrades element per version, the form from which Parse collects them again.
std::string CPatchInfo::ToText() const {
  std::string s = "<patch href=\"" + url + "\" product=\"" + productName + "\" version=\"" + patchVersion +
                  "\">\r\n<description>" + description + "</description>\r\n";
  for (const std::string& v : upgradableVersions) s += "<upgrades>" + v + "</upgrades>\r\n";
  return s + "</patch>";
}

std::vector<std::string> CPatchInfo::ListColumns() const {
  return {"Product", "Patch Version", "Upgradable Versions", "URL", "Description"};
}

// The cells must keep the order of ListColumns, since nothing but the position ties a cell to its
// heading.
std::vector<std::string> CPatchInfo::ListRow() const {
  return {productName, patchVersion, UpgradableVersionsText(), url, description};
}

std::string CNewsInfo::ToText() const {
  return "<news href=\"" + url + "\" product=\"" + productName + "\" date=\"" + date + "\">\r\n<description>" +
         description + "</description>\r\n</news>";
}

std::vector<std::string> CNewsInfo::ListColumns() const { return {"Date", "Product", "URL", "Description"}; }

std::vector<std::string> CNewsInfo::ListRow() const {
  // 20030512 is shown as 2003/05/12. The length test keeps substr in range, and a shorter date is
  // shown as it stands.
  const std::string shown = date.size() >= 8 ? date.substr(0, 4) + "/" + date.substr(4, 2) + "/" + date.substr(6, 2)
                                             : date;
  return {shown, productName, url, description};
}

void CInfoArray::Parse(const std::string& text) {
  html::CParsedHTML page(text);
  for (CHTMLNode* node = page.First; node;) {
    CHTMLNode* end = html::EndOf(node);
    if (!end) end = node;  // a record without an end is its own end
    if (node->IsStartTag()) {
      if (node->UpperName == "PATCH") {
        auto p = std::make_unique<CPatchInfo>();
        p->url = html::GetAttribute(node, "href");
        p->productName = html::GetAttribute(node, "product");
        p->patchVersion = html::GetAttribute(node, "version");
        for (CHTMLNode* u = ChildBefore(node->Next, end, "upgrades"); u;) {
          const std::string v = html::ElementContent(u);
          if (!v.empty()) p->upgradableVersions.push_back(v);
          CHTMLNode* uEnd = html::EndOf(u);
          // Resumes after the end of this element, or after its start tag when it has no end, so
          // the loop moves forward either way.
          u = ChildBefore((uEnd ? uEnd : u)->Next, end, "upgrades");
        }
        if (CHTMLNode* d = ChildBefore(node, end, "description")) p->description = html::ElementContent(d);
        records.push_back(std::move(p));
      } else if (node->UpperName == "NEWS") {
        auto n = std::make_unique<CNewsInfo>();
        n->url = html::GetAttribute(node, "href");
        n->productName = html::GetAttribute(node, "product");
        n->date = html::GetAttribute(node, "date");
        if (CHTMLNode* d = ChildBefore(node, end, "description")) n->description = html::ElementContent(d);
        records.push_back(std::move(n));
      }
    }
    // Jumping past the end skips the children, so a patch or news element nested in another
    // element gives no record of its own.
    node = end->Next;
  }
}

}  // namespace bibliant

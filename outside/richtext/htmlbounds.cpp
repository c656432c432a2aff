// Zandrel Tessaly - GPL-3.0-or-later
// A web page made into one Qt's import and layout take in time and memory
// that follow its length: Qt lays out a table whole, each cell a frame of
// its own (a row of 100,000 cells took seconds to read and many more to
// lay out), and parses every style sheet into rules kept in memory (6 MB
// of them took 600 MB).  A table beyond kMaxTableColumns or
// kMaxTableCells becomes a paragraph a row, its cells' text in order; the
// style sheets beyond kMaxStyleBytes are left out.  The text stays.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "outside/richtext/textdocument_p.h"

namespace ATX45Lib {
namespace {

enum class TagKind { kTableOpen, kTableClose, kRowOpen, kRowClose, kCellOpen, kCellClose, kPart };

struct Tag {
  std::size_t at = 0, length = 0;
  TagKind kind = TagKind::kPart;
  bool firstInRow = false;
};

struct Table {
  std::vector<Tag> tags;
  std::size_t cells = 0, rowCells = 0, widest = 0;
  bool TooLarge() const { return widest > kMaxTableColumns || cells > kMaxTableCells; }
};

std::string LowerName(std::string_view html, std::size_t& i) {
  std::string name;
  while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'))
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
  return name;
}

// Where the element whose contents are not markup (a script, a style)
// ends: the start of its closing tag, or the end of the page.
std::size_t EndOfRaw(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    std::size_t i = at + 2;
    if (LowerName(html, i) == name) return at;
  }
  return html.size();
}

const char* Replacement(const Tag& t) {
  switch (t.kind) {
    case TagKind::kTableOpen: return "<div>";
    case TagKind::kTableClose: return "</div>";
    case TagKind::kRowOpen: return "<p>";
    case TagKind::kRowClose: return "</p>";
    case TagKind::kCellOpen: return t.firstInRow ? "" : " ";
    case TagKind::kCellClose:
    case TagKind::kPart: return "";
  }
  return "";
}

}  // namespace

std::string BoundHtml(std::string html, std::string* note) {
  std::vector<Table> open;      // the tables not yet closed, innermost last
  std::vector<Tag> rewritten;   // the tags of tables too large, in any order
  std::vector<std::pair<std::size_t, std::size_t>> styles;  // contents dropped
  std::size_t styleBytes = 0;
  const auto close = [&] {
    Table t = std::move(open.back());
    open.pop_back();
    if (t.TooLarge()) rewritten.insert(rewritten.end(), t.tags.begin(), t.tags.end());
  };
  const std::string_view page(html);
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    if (page.compare(at, 4, "<!--") == 0) {
      at = page.find("-->", at + 4);
      if (at == std::string_view::npos) break;
      continue;
    }
    std::size_t i = at + 1;
    const bool closing = i < page.size() && page[i] == '/';
    if (closing) ++i;
    const std::string name = LowerName(page, i);
    if (name.empty()) continue;
    const std::size_t end = page.find('>', i);
    if (end == std::string_view::npos) break;
    const Tag tag{at, end + 1 - at};
    if (!closing && (name == "script" || name == "style")) {
      const std::size_t stop = EndOfRaw(page, end + 1, name);
      if (name == "style") {
        styleBytes += stop - (end + 1);
        if (styleBytes > kMaxStyleBytes) styles.emplace_back(end + 1, stop - (end + 1));
      }
      if (stop >= page.size()) break;
      at = stop;  // the search goes on after its closing tag's "<"
      continue;
    }
    at = end;
    const bool table = name == "table", row = name == "tr", cell = name == "td" || name == "th";
    const bool part = name == "thead" || name == "tbody" || name == "tfoot" || name == "colgroup" ||
                      name == "col" || name == "caption";
    if (table && !closing) {
      open.emplace_back();
      open.back().tags.push_back({tag.at, tag.length, TagKind::kTableOpen});
      continue;
    }
    if (open.empty()) continue;
    Table& t = open.back();
    if (table) {
      t.tags.push_back({tag.at, tag.length, TagKind::kTableClose});
      close();
    } else if (row) {
      t.tags.push_back({tag.at, tag.length, closing ? TagKind::kRowClose : TagKind::kRowOpen});
      if (!closing) t.rowCells = 0;
    } else if (cell) {
      Tag c{tag.at, tag.length, closing ? TagKind::kCellClose : TagKind::kCellOpen};
      if (!closing) {
        c.firstInRow = t.rowCells == 0;
        ++t.cells;
        t.widest = std::max(t.widest, ++t.rowCells);
      }
      t.tags.push_back(c);
    } else if (part) {
      t.tags.push_back({tag.at, tag.length, TagKind::kPart});
    }
  }
  while (!open.empty()) close();
  if (rewritten.empty() && styles.empty()) return html;
  // Each tag of a table too large, and each style sheet's contents left
  // out, replaced in one pass.
  struct Edit {
    std::size_t at, length;
    const char* with;
  };
  std::vector<Edit> edits;
  for (const Tag& t : rewritten) edits.push_back({t.at, t.length, Replacement(t)});
  for (const auto& [at, length] : styles) edits.push_back({at, length, ""});
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::string out;
  out.reserve(html.size());
  std::size_t from = 0;
  for (const Edit& e : edits) {
    if (e.at < from) continue;
    out.append(html, from, e.at - from);
    out += e.with;
    from = e.at + e.length;
  }
  out.append(html, from, std::string::npos);
  if (note) {
    *note = !rewritten.empty() && !styles.empty()
                ? "its tables too large to lay out are read as text, and its style sheets beyond " +
                      std::to_string(kMaxStyleBytes / 1024) + " KB are left out"
            : !rewritten.empty() ? "its tables too large to lay out are read as text"
                                 : "its style sheets beyond " + std::to_string(kMaxStyleBytes / 1024) +
                                       " KB are left out";
  }
  return out;
}

}  // namespace ATX45Lib

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_HTMLPAGE_H
#define OUTSIDE_LEXICAL_HTMLPAGE_H

// The program's own simple HTML pages (entry pages, thesaurus pages, the
// pages of picture look-ups): every text that comes from a dictionary, a
// file name or the user is escaped before it becomes HTML, so no entry
// can add markup, a script or a link of its own.

#include <string>
#include <string_view>

namespace zt::lexical {

// & < > " ' as entities.
std::string HtmlEscape(std::string_view text);

class HtmlPage {
 public:
  // fontTag: the opening font tag of the page's body text (made by the
  // program from its settings, trusted); "" for none.
  HtmlPage(std::string_view title, std::string fontTag);

  // Markup of the page's own (trusted).
  HtmlPage& Markup(std::string_view html);
  // Text, escaped.
  HtmlPage& Text(std::string_view text);
  // Text, escaped, inside a tag pair ("b", "i", "p" ...).
  HtmlPage& Tagged(std::string_view tag, std::string_view text);

  std::string Html() const;

 private:
  std::string title_;
  std::string fontTag_;
  std::string body_;
};

// A file: address for an <img> (path percent-encoded).
std::string FileUrl(std::string_view path);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_HTMLPAGE_H

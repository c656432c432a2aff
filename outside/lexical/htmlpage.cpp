// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/htmlpage.h"

#include <cstdio>

namespace zt::lexical {

// Builds a small HTML page as one string and keeps text apart from markup. HtmlPage gathers the
// body through chained calls: Text and Tagged pass their text through HtmlEscape, Markup adds its
// argument unchanged, and Html wraps the result with title and font tag. FileUrl turns a path into
// an address, encoding the bytes outside a short plain set.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters have no place in a page.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') out += ' ';
        else out += c;
    }
  }
  return out;
}

HtmlPage::HtmlPage(std::string_view title, std::string fontTag)
    : title_(HtmlEscape(title)), fontTag_(std::move(fontTag)) {}

HtmlPage& HtmlPage::Markup(std::string_view html) {
  body_ += html;
  return *this;
}

HtmlPage& HtmlPage::Text(std::string_view text) {
  body_ += HtmlEscape(text);
  return *this;
}

// Only text is escaped; tag goes into both the opening and the closing tag, so it must be a bare
// name without attributes.
HtmlPage& HtmlPage::Tagged(std::string_view tag, std::string_view text) {
  body_ += "<" + std::string(tag) + ">" + HtmlEscape(text) + "</" + std::string(tag) + ">";
  return *this;
}

std::string HtmlPage::Html() const {
  std::string html = "<html><head><meta charset=\"utf-8\"><title>" + title_ + "</title></head>\n<body>";
  html += fontTag_;
  html += body_;
  if (!fontTag_.empty()) html += "</font>";
  html += "</body></html>";
  return html;
}

std::string FileUrl(std::string_view path) {
  std::string out = "file://";
  // Unsigned bytes keep UTF-8 at two hex digits each: "é" is C3 A9 and becomes "%C3%A9".
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace zt::lexical

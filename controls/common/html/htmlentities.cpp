// Zandrel Tessaly - GPL-3.0-or-later
// Entity names of the Western code page, block elements, URL escaping and
// the library's messages.
#include <array>

#include "controls/common/html/parsedhtml.h"
#include "platform/core/charclass.h"
#include "platform/core/errors.h"

namespace ctlcommon {
namespace {

// Bytes 160 to 255: the HTML 4 Latin-1 names in code order.
constexpr const char* kLatin1[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy",
    "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3",
    "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
    "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring",
    "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};

struct Named {
  unsigned char byte;
  const char* name;
};
constexpr Named kOthers[] = {
    {34, "quot"},    {38, "amp"},     {39, "apos"},   {60, "lt"},      {62, "gt"},
    {128, "euro"},   {130, "sbquo"},  {131, "fnof"},  {132, "bdquo"},  {133, "hellip"},
    {134, "dagger"}, {135, "Dagger"}, {136, "circ"},  {137, "permil"}, {138, "Scaron"},
    {139, "lsaquo"}, {140, "OElig"},  {145, "lsquo"}, {146, "rsquo"},  {147, "ldquo"},
    {148, "rdquo"},  {149, "bull"},   {150, "ndash"}, {151, "mdash"},  {152, "tilde"},
    {153, "trade"},  {154, "scaron"}, {155, "rsaquo"}, {156, "oelig"}, {158, "zcaron"},
    {159, "Yuml"}};

const std::array<std::string, 256>& EntityTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (const Named& n : kOthers) t[n.byte] = std::string("&") + n.name + ";";
    for (int b = 160; b < 256; ++b) t[b] = std::string("&") + kLatin1[b - 160] + ";";
    return t;
  }();
  return table;
}


int HexValue(char c) { return zt::chars::HexValue(static_cast<unsigned char>(c)); }

}  // namespace

std::string_view EntityNameForByte(unsigned char byte) { return EntityTable()[byte]; }

bool IsBlockElement(std::string_view name) {
  static constexpr const char* kBlock[] = {"ADDRESS", "BLOCKQUOTE", "CENTER", "DIV", "DL",
                                           "H1",      "H2",         "H3",     "H4",  "H5",
                                           "H6",      "HR",         "OL",     "P",   "PRE",
                                           "TABLE",   "UL"};
  const std::string upper = HtmlUpper(name);
  for (const char* b : kBlock) {
    if (upper == b) return true;
  }
  return false;
}

std::string EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '?' || c == '#') break;  // what follows stays as written
    const bool unsafe = c <= 32 || c >= 127 || c == '"' || c == '%' || c == '<' || c == '>' ||
                        c == '[' || c == '\\' || c == ']' || c == '^' || c == '`' || c == '{' ||
                        c == '|' || c == '}';
    if (unsafe) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out.append(text.substr(i));
  return out;
}

std::string UnescapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void ShowHtmlMessage(const std::string& text, const std::string& caption) {
  // Pages come from outside: bad markup is logged, never put in front of
  // the student on a worker thread.
  zt::SetPendingError(zt::errnum::kInvalidCall, text);
  zt::Report(false, caption.empty() ? "CParsedHTML" : caption);
  zt::ClearPendingError();
}

}  // namespace ctlcommon

// Zandrel Tessaly - GPL-3.0-or-later
// Character entities, block elements, URL escaping and the library's
// messages.
#include "controls/common/html/htmlentities.h"

#include <algorithm>
#include <array>

#include "controls/common/html/parsedhtml.h"
#include "platform/core/charclass.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace ctlcommon {
namespace {

// Translates between characters and their HTML or URL spelling, and also names the block elements
// and logs markup problems. Entity names are found in one sorted list by binary search;
// DecodeHtmlText walks a text and asks DecodeReference at each ampersand, which either parses a
// number or uses that search. EntityTable turns the same list round, from Western byte to
// reference, and is filled on first use. Apart from that table and the pending error that
// ShowHtmlMessage sets and clears, the functions keep no state between calls.
struct Entity {
  const char* name;
  char32_t code;
};

// The HTML 4 character entities, and "zcaron" of the Western code page,
// sorted by name (byte order) for the binary search.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391},
    {"Aring", 0xC5}, {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7},
    {"Chi", 0x3A7}, {"Dagger", 0x2021}, {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9},
    {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395}, {"Eta", 0x397}, {"Euml", 0xCB},
    {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC}, {"Iota", 0x399},
    {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2},
    {"Omega", 0x3A9}, {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6},
    {"Phi", 0x3A6}, {"Pi", 0x3A0}, {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1},
    {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE}, {"Tau", 0x3A4}, {"Theta", 0x398},
    {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5}, {"Uuml", 0xDC},
    {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135},
    {"alpha", 0x3B1}, {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27},
    {"aring", 0xE5}, {"asymp", 0x2248}, {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E},
    {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0xE7},
    {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6}, {"clubs", 0x2663},
    {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4},
    {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4},
    {"diams", 0x2666}, {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8},
    {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002}, {"epsilon", 0x3B5}, {"equiv", 0x2261},
    {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB}, {"euro", 0x20AC}, {"exist", 0x2203},
    {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC}, {"frac34", 0xBE},
    {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE},
    {"iexcl", 0xA1}, {"igrave", 0xEC}, {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B},
    {"iota", 0x3B9}, {"iquest", 0xBF}, {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA},
    {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329}, {"laquo", 0xAB}, {"larr", 0x2190},
    {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A}, {"lowast", 0x2217},
    {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},
    {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212},
    {"mu", 0x3BC}, {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260},
    {"ni", 0x220B}, {"not", 0xAC}, {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1},
    {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4}, {"oelig", 0x153}, {"ograve", 0xF2},
    {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295}, {"or", 0x2228},
    {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297},
    {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5},
    {"phi", 0x3C6}, {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3},
    {"prime", 0x2032}, {"prod", 0x220F}, {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22},
    {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A}, {"raquo", 0xBB}, {"rarr", 0x2192},
    {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE}, {"rfloor", 0x230B},
    {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"scaron", 0x161}, {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3},
    {"sigmaf", 0x3C2}, {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286},
    {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3},
    {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4}, {"there4", 0x2234}, {"theta", 0x3B8},
    {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC}, {"times", 0xD7},
    {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB},
    {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC},
    {"weierp", 0x2118}, {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF},
    {"zcaron", 0x17E}, {"zeta", 0x3B6}, {"zwj", 0x200D}, {"zwnj", 0x200C},
};

// Finds the first entry not less than the name, then checks that it is equal. This relies on
// kEntities being in byte order, where capitals come before small letters: an entry put in the
// wrong place could make itself or others unfindable.
const Entity* FindEntity(std::string_view name) {
  const Entity* end = kEntities + sizeof kEntities / sizeof kEntities[0];
  const Entity* it = std::lower_bound(kEntities, end, name, [](const Entity& e, std::string_view n) {
    return std::string_view(e.name) < n;
  });
  return it != end && std::string_view(it->name) == name ? it : nullptr;
}

// "&name;" of each byte of the Western code page that has an entity.
const std::array<std::string, 256>& EntityTable() {
  // Built by the first caller and only read afterwards; the language guarantees that the
  // initialisation of a local static runs once, even with several threads.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (const Entity& e : kEntities) {
      const int code = zt::text::Cp1252Code(e.code);
      // '?' marks a character without a place in the code page. No entity here stands for a real
      // question mark, so skipping that code loses nothing.
      if (code != '?') t[static_cast<std::size_t>(code)] = std::string("&") + e.name + ";";
    }
    return t;
  }();
  return table;
}

int HexValue(char c) { return zt::chars::HexValue(static_cast<unsigned char>(c)); }

}  // namespace

// The result is the whole reference with ampersand and semicolon, as RewriteReferences needs it
// for comparing lengths. It is a view into the static table, so it outlives the call.
std::string_view EntityNameForByte(unsigned char byte) { return EntityTable()[byte]; }

// No entry has the code 0, so 0 can only mean an unknown name.
char32_t EntityCode(std::string_view name) {
  const Entity* e = FindEntity(name);
  return e ? e->code : 0;
}

// Both outputs are written only on success; after false they hold whatever the caller had in them.
bool DecodeReference(std::string_view text, std::size_t pos, char32_t& c, std::size_t& length) {
  if (pos >= text.size() || text[pos] != '&') return false;
  const std::size_t semi = text.find(';', pos + 1);
  // The semicolon may stand at most 12 bytes after the ampersand, which leaves 11 for the body;
  // the longest name, "thetasym", takes 8. This turns down a plain ampersand whose next semicolon
  // is far away. "&;" is refused too, so body[0] below exists.
  if (semi == std::string_view::npos || semi - pos > 12 || semi == pos + 1) return false;
  const std::string_view body = text.substr(pos + 1, semi - pos - 1);
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // "&#;" and "&#x;" carry no number and are not references.
    if (digits.empty()) return false;
    uint32_t value = 0;
    for (const char d : digits) {
      int v;
      if (d >= '0' && d <= '9') v = d - '0';
      else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
      else return false;
      // Capped at 0x110000, one above the last code point, after every digit. The cap times 16
      // still fits in 32 bits, so a long run of digits cannot wrap round to a valid character; it
      // stays at the cap and is replaced below.
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(v), 0x110000);
    }
    // Numbers 128 to 159 are read as Western bytes: "&#151;" gives the em dash U+2014, not a
    // control character.
    if (value >= 128 && value < 160) value = zt::text::Cp1252Char(static_cast<unsigned char>(value));
    // Zero, surrogate halves and numbers past the last code point still count as references, but
    // yield the replacement character U+FFFD, so AppendUtf8 is not handed a code that is no
    // character.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) value = 0xFFFD;
    c = value;
  } else {
    const Entity* e = FindEntity(body);
    if (!e) return false;
    c = e->code;
  }
  // Counts the ampersand and the semicolon, so "&amp;" has length 5 and a caller can step over it
  // by adding the length.
  length = semi - pos + 1;
  return true;
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<".
std::string DecodeHtmlText(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    std::size_t len;
    if (text[i] == '&' && DecodeReference(text, i, c, len)) {
      zt::text::AppendUtf8(out, c);
      i += len;
    } else {
      // When nothing decodes, just this one byte is copied and the scan goes on right behind it.
      // In "&&lt;" the first ampersand stays and the reference after it is still found, giving
      // "&<".
      out += text[i++];
    }
  }
  return out;
}

// Takes the name in any case. P is itself in the list, so in CParsedHTML::CloseElements the next P
// tag ends an unclosed paragraph; LI is not in it.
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

// Escapes up to the first '?' or '#': "a b?c d" becomes "a%20b?c d". The percent sign is escaped
// as well, so the input must not be escaped already: "%20" would become "%2520".
std::string EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three output bytes for each input byte is the worst case.
  out.reserve(text.size() * 3);
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '?' || c == '#') break;  // what follows stays as written
    // Works byte by byte, so a UTF-8 character gives one escape for each of its bytes: C3 A9
    // becomes "%C3%A9".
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
  // Without '?' or '#' the index equals the size here, and substr gives an empty rest.
  out.append(text.substr(i));
  return out;
}

// Decodes once over the whole text, also behind '?' and '#', where EscapeURL changes nothing.
// "%2541" becomes "%41", and a plus sign stays a plus sign.
std::string UnescapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text and be hexadecimal; otherwise the percent sign is
    // copied as it is, as in "100%" or "%4" at the end.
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

// Returns to its caller after logging, so a caller such as FixCrossing must still bring its list
// into order itself.
void ShowHtmlMessage(const std::string& text, const std::string& caption) {
  // Pages come from outside: bad markup is logged, never put in front of
  // the student on a worker thread.
  zt::SetPendingError(zt::errnum::kInvalidCall, text);
  // Report is given only the caption here; the message travels in the pending error, which must
  // therefore be set before this call and cleared after it.
  zt::Report(false, caption.empty() ? "CParsedHTML" : caption);
  zt::ClearPendingError();
}

}  // namespace ctlcommon

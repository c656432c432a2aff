// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/html/htmlnode.h"

#include "controls/common/html/parsedhtml.h"
#include "platform/core/text.h"

namespace ctlcommon {
namespace {

// Implements a single node of the page list: sorting a piece of text into its kind, reading the
// tag name, and finding, reading and changing attributes. Construct settles kind and name at once,
// while attributes are parsed at the first access. SetAttribute changes only the attribute list
// and marks the text as out of date; GetText then rebuilds it. The searches follow the Next links
// and compare names in ASCII upper case.
char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperByte(a[i]) != UpperByte(b[i])) return false;
  }
  return true;
}

// Letters and digits of the Western code page, as the attribute syntax
// reads names.
bool IsAnsiAlnum(unsigned char c) {
  if (c < 128) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // A byte from 128 up is judged alone, as one Western character, so the bytes of a UTF-8 sequence
  // are tested separately.
  return zt::text::IsLetter(zt::text::Cp1252Char(c));
}

}  // namespace

std::string HtmlUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperByte(c);
  return out;
}

// Judges by the first bytes alone and gives no paired kind; pairing needs the rest of the list and
// is done in CParsedHTML. Empty text counts as Space, and "<!DOCTYPE>" falls through to LoneStart.
HTMLNodeKind CHTMLNode::Classify(std::string_view text) {
  if (text.empty() || IsHtmlBlank(static_cast<unsigned char>(text[0])) ||
      text.substr(0, 6) == "&nbsp;") {
    return Space;
  }
  if (text[0] != '<') return Word;
  if (text.substr(0, 2) == "</") return LoneEnd;
  if (text.substr(0, 4) == "<!--") return Comment;
  return LoneStart;
}

// Leaves links, numbers and attribute state alone, so it expects a node fresh from the pool.
void CHTMLNode::Construct(std::string text) {
  Text = std::move(text);
  Kind = Classify(Text);
  Name.clear();
  UpperName.clear();
  if (Kind == LoneStart || Kind == LoneEnd) {
    std::size_t i = Kind == LoneEnd ? 2 : 1;
    const std::size_t start = i;
    while (i < Text.size()) {
      const unsigned char c = static_cast<unsigned char>(Text[i]);
      // Stopping at '/' makes "<br/>" yield the name "br".
      if (IsHtmlBlank(c) || c == '>' || c == '/') break;
      ++i;
    }
    Name = Text.substr(start, i - start);
    UpperName = HtmlUpper(Name);
  }
}

void CHTMLNode::ParseAttributes() {
  // Set before the kind is tested, so the work is done once even when there is nothing to parse.
  AttributesParsed = true;
  if (!IsStartTag()) return;
  const std::string& t = Text;
  const std::size_t n = t.size();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  std::size_t i = 1 + Name.size();
  auto skipBlanks = [&] {
    while (i < n && IsHtmlBlank(at(i))) ++i;
  };
  skipBlanks();
  while (i < n && (IsAnsiAlnum(at(i)) || at(i) == '_')) {
    const std::size_t nameStart = i;
    while (i < n && (IsAnsiAlnum(at(i)) || at(i) == '_' || at(i) == ':' || at(i) == '-')) ++i;
    // Stored with an empty value before an equals sign is looked for, so a bare attribute such as
    // "checked" stays in the list.
    Attributes.push_back({t.substr(nameStart, i - nameStart), std::string()});
    skipBlanks();
    if (i >= n || t[i] != '=') continue;
    ++i;
    skipBlanks();
    if (i < n && (t[i] == '"' || t[i] == '\'')) {
      const std::size_t close = t.find(t[i], i + 1);
      if (close == std::string::npos) return;  // no closing mark: the list ends
      Attributes.back().value = t.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (i < n && !(i == n - 1 && t[i] == '>')) {
      // An unquoted value keeps its slashes: href=a/b gives "a/b". The test above leaves the value
      // empty when only the closing '>' follows the equals sign.
      const std::size_t valueStart = i;
      while (i < n && t[i] != ' ' && t[i] != '>') ++i;
      Attributes.back().value = t.substr(valueStart, i - valueStart);
    }
    skipBlanks();
  }
}

const std::string& CHTMLNode::GetText() {
  // An unchanged node returns its original bytes; a changed one loses its own spacing and quote
  // marks, as each value is written in double quotes.
  if (TextDirty && IsStartTag()) {
    std::string s = "<" + Name;
    for (const HTMLAttribute& a : Attributes) {
      s += ' ';
      s += a.name;
      s += "=\"";
      s += a.value;
      s += '"';
    }
    s += Partner ? ">" : "/>";
    Text = std::move(s);
  }
  TextDirty = false;
  return Text;
}

// An empty result means that the attribute is missing or has no value. Empty values are passed
// over, so href="" followed by href="x" gives "x".
std::string CHTMLNode::GetAttribute(std::string_view name) {
  if (!IsStartTag()) return std::string();
  if (!AttributesParsed) ParseAttributes();
  for (const HTMLAttribute& a : Attributes) {
    if (!a.value.empty() && EqualsNoCaseAscii(a.name, name)) return a.value;
  }
  return std::string();
}

void CHTMLNode::SetAttribute(std::string_view name, std::string_view value) {
  // Only a start tag has attributes; rebuilding any other node as a tag
  // would destroy its text.
  if (!IsStartTag()) return;
  // The existing attributes must be read before the text is marked, because GetText rebuilds the
  // tag from the list alone and would drop them.
  if (!AttributesParsed) ParseAttributes();
  TextDirty = true;
  for (HTMLAttribute& a : Attributes) {
    if (a.name == name) {
      a.value = std::string(value);
      return;
    }
  }
  Attributes.push_back({std::string(name), std::string(value)});
}

// End tags carry the same UpperName and are found too, so a caller that wants start tags must test
// Kind, as CloseElements does.
CHTMLNode* CHTMLNode::FindTag(std::string_view tagName) {
  const std::string upper = HtmlUpper(tagName);
  for (CHTMLNode* p = this; p; p = p->Next) {
    if (p->UpperName == upper) return p;
  }
  return nullptr;
}

CHTMLNode* CHTMLNode::FindTagBefore(const CHTMLNode* endNode, std::string_view tagName) {
  if (!endNode) return nullptr;
  const std::string upper = HtmlUpper(tagName);
  // The end node itself is still examined. The comparison needs Index values that rise along the
  // list.
  for (CHTMLNode* p = this; p && p->Index <= endNode->Index; p = p->Next) {
    if (p->UpperName == upper) return p;
  }
  return nullptr;
}

std::string CHTMLNode::GetInnerText() {
  // A self-closing tag is its own partner and has nothing inside.
  if (!Partner || Partner == this) return std::string();
  return CParsedHTML::GetTextBetween(this, false, Partner, false);
}

}  // namespace ctlcommon

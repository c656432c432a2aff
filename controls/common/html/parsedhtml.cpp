// Zandrel Tessaly - GPL-3.0-or-later
// Construction, parsing and copying of a document.
#include "controls/common/html/parsedhtml.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "controls/common/html/htmlnodepool.h"
#include "platform/core/text.h"

namespace ctlcommon {
namespace {

// Turns page text into the flat node list and copies or releases such a list. Parse cuts one token
// at a time, builds and links its node, pairs an end tag with the nearest open start tag of that
// name, and picks up the character set on the way. AssignDepths runs after the last token, because
// a start tag is known to be paired only once its end tag has been seen. Words may be rewritten
// during parsing, but keep their length, so Offset stays the position in the source text.
bool At(std::string_view s, std::size_t pos, std::string_view what) {
  return s.size() - pos >= what.size() && std::memcmp(s.data() + pos, what.data(), what.size()) == 0;
}

// Only s is folded, so lowerWhat must be lower case already. The position must not exceed the
// size, since the unsigned subtraction would wrap.
bool AtNoCase(std::string_view s, std::size_t pos, std::string_view lowerWhat) {
  if (s.size() - pos < lowerWhat.size()) return false;
  for (std::size_t i = 0; i < lowerWhat.size(); ++i) {
    char c = s[pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != lowerWhat[i]) return false;
  }
  return true;
}

std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Rewrites every decimal reference above 255 in a word to a form of the
// same length: the entity name of its Western byte when the lengths agree,
// else the byte's own reference padded with zeros.  A character the code
// page lacks keeps its reference, so no text turns into "?".
void RewriteReferences(std::string& word) {
  std::size_t i = 0;
  while ((i = word.find("&#", i)) != std::string::npos) {
    std::size_t j = i + 2;
    uint32_t value = 0;
    while (j < word.size() && word[j] >= '0' && word[j] <= '9') {
      // Keeps the low 16 bits after each digit, so the multiplication cannot overflow however many
      // digits follow.
      value = (value * 10 + static_cast<uint32_t>(word[j] - '0')) & 0xFFFF;
      ++j;
    }
    const std::size_t digits = j - i - 2;
    // Hexadecimal references have no decimal digit after "&#" and end up here, as do unfinished
    // ones and those up to 255; they stay unchanged.
    if (digits == 0 || j >= word.size() || word[j] != ';' || value <= 255) {
      i += 2;
      continue;
    }
    const std::size_t refLen = j + 1 - i;
    const int code = zt::text::Cp1252Code(static_cast<char32_t>(value));
    if (code > 0 && code != '?') {
      const unsigned char byte = static_cast<unsigned char>(code);
      const std::string_view name = EntityNameForByte(byte);
      std::string repl;
      // "&#8212;" is 7 bytes long and stands for byte 151, whose name "&mdash;" also has 7, so the
      // name is used.
      if (name.size() == refLen) {
        repl = std::string(name);
      } else {
        char buf[48];
        // "&#8364;" stands for byte 128, but "&euro;" has only 6 bytes, so the number is padded to
        // the 4 digits of the original: "&#0128;".
        std::snprintf(buf, sizeof buf, "&#%0*u;", static_cast<int>(digits), static_cast<unsigned>(byte));
        repl = buf;
      }
      // A reference with very many leading zeros is cut off by the buffer; its length then differs
      // and the word keeps the original.
      if (repl.size() == refLen) word.replace(i, refLen, repl);
    }
    i = j + 1;
  }
}

}  // namespace

// The node comes back unlinked and without a partner; the caller puts it into a list, as
// CloseElements does with InsertBefore.
CHTMLNode* CParsedHTML::NewNode(std::string text) {
  CHTMLNode* n = HTMLNodePool::Take();
  n->Construct(std::move(text));
  return n;
}

// The text ends at its first zero byte. The character set given here holds unless Parse finds
// another in the page.
CParsedHTML::CParsedHTML(std::string_view text) : Charset("iso-8859-1") {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  Parse(text);
}

// A null source gives an empty document. Nodes are copied first and partners joined in a second
// pass, since a start tag's partner lies further on and has no copy yet.
CParsedHTML::CParsedHTML(const CParsedHTML* other) {
  if (!other) return;
  Charset = other->Charset;
  std::unordered_map<const CHTMLNode*, CHTMLNode*> copies;
  for (const CHTMLNode* p = other->First; p; p = p->Next) {
    CHTMLNode* c = HTMLNodePool::Take();
    c->Kind = p->Kind;
    c->Name = p->Name;
    c->UpperName = p->UpperName;
    c->Text = p->Text;
    c->Attributes = p->Attributes;
    c->AttributesParsed = p->AttributesParsed;
    c->TextDirty = p->TextDirty;
    c->Index = p->Index;
    c->Depth = p->Depth;
    c->Offset = p->Offset;
    c->Prev = Last;
    if (Last) Last->Next = c; else First = c;
    Last = c;
    copies[p] = c;
  }
  for (const CHTMLNode* p = other->First; p; p = p->Next) {
    if (!p->Partner) continue;
    auto it = copies.find(p->Partner);
    // The copy must point at the copied partner, not into the source list. A self-closing tag maps
    // to its own copy.
    if (it != copies.end()) copies[p]->Partner = it->second;
  }
  // The numbers were copied as they stood, so stale ones are put right here in the copy; the
  // source is const.
  if (other->PositionsStale) {
    PositionsStale = true;
    Renumber();
  }
}

CParsedHTML::~CParsedHTML() { Clear(); }

// Hands the nodes back to the pool, so node pointers a caller still holds are no longer valid.
void CParsedHTML::Clear() {
  HTMLNodePool::ReleaseList(First);
  First = Last = nullptr;
}

// Expects an empty list, because it counts from 0 and appends at Last. Each pass moves pos
// forward, except for an empty SCRIPT element, which only ends script mode.
void CParsedHTML::Parse(std::string_view s) {
  const std::size_t n = s.size();
  std::size_t pos = 0;
  bool script = false;
  int headState = 0;  // 0 before the head, 1 inside it, 2 after it
  int32_t count = 0;
  // Start tags still waiting for their end tag, by upper-case name, the
  // latest last: an end tag pairs with the nearest one before it.
  std::unordered_map<std::string, std::vector<CHTMLNode*>> open;
  HTMLNodePool::Batch nodes;

  while (pos < n) {
    const std::size_t start = pos;
    std::size_t end;
    bool word = false;
    if (At(s, pos, "<!--")) {
      const std::size_t close = s.find("-->", pos + 4);
      end = close == std::string_view::npos ? n : close + 3;
    } else if (script) {
      // Script content is one token up to "</script>" in any case, or to the end of the text, so a
      // '<' in the code does not start a tag.
      end = n;
      std::size_t f = pos;
      while ((f = s.find("</", f)) != std::string_view::npos) {
        if (AtNoCase(s, f + 2, "script>")) {
          end = f;
          break;
        }
        f += 2;
      }
    } else if (s[pos] == '<') {
      end = n;
      char quote = 0;
      char lastNonBlank = 0;
      for (std::size_t i = pos + 1; i < n; ++i) {
        const char c = s[i];
        if (quote) {
          if (c == quote) {
            quote = 0;
            // Replaces the remembered '=', so a second quote mark right after the value does not
            // open another one.
            lastNonBlank = c;
          }
        } else if (c == '>') {
          end = i + 1;
          // A '>' inside a quoted value does not get here: the tag <a title="x>y"> ends at its
          // last character. A tag that is not closed runs to the end of the text.
          break;
        } else if ((c == '"' || c == '\'') && lastNonBlank == '=') {
          quote = c;
        } else if (!IsHtmlBlank(static_cast<unsigned char>(c))) {
          lastNonBlank = c;
        }
      }
    } else if (IsHtmlBlank(static_cast<unsigned char>(s[pos])) || At(s, pos, "&nbsp;")) {
      end = pos;
      // Blanks and "&nbsp;" may alternate and still form a single Space node.
      for (;;) {
        if (end < n && IsHtmlBlank(static_cast<unsigned char>(s[end]))) {
          ++end;
        } else if (At(s, end, "&nbsp;")) {
          end += 6;
        } else {
          break;
        }
      }
    } else {
      word = true;
      end = pos;
      while (end < n) {
        const char c = s[end];
        if (IsHtmlBlank(static_cast<unsigned char>(c)) || c == '<' || (c == '&' && At(s, end, "&nbsp;"))) break;
        ++end;
      }
    }
    pos = end;

    std::string token(s.substr(start, end - start));
    if (word) RewriteReferences(token);
    if (token.empty()) {  // an empty SCRIPT element
      // Leaving script mode here lets the next pass read "</script>" as an ordinary end tag;
      // otherwise the loop would stand still.
      script = false;
      continue;
    }
    CHTMLNode* node = nodes.Take();
    node->Construct(std::move(token));
    node->Index = count;
    node->Offset = static_cast<int32_t>(start);
    if (script) {
      // Construct judged the content by its first bytes and may have taken it for a tag. Making it
      // a nameless comment keeps it out of pairing and tag searches.
      node->Kind = Comment;
      node->Name.clear();
      node->UpperName.clear();
      script = false;
    }
    node->Prev = Last;
    if (Last) Last->Next = node; else First = node;
    Last = node;
    ++count;

    if (node->Kind == LoneEnd) {
      // Pairing goes by name alone, so elements may cross: in "<b><i></b></i>" both pairs are
      // joined. An end tag without an open start tag stays LoneEnd.
      auto it = open.find(node->UpperName);
      if (it != open.end() && !it->second.empty()) {
        CHTMLNode* startTag = it->second.back();
        it->second.pop_back();
        startTag->Kind = PairedStart;
        startTag->Partner = node;
        node->Kind = PairedEnd;
        node->Partner = startTag;
      }
    } else if (node->Kind == LoneStart) {
      const std::string& t = node->Text;
      if (t.size() >= 2 && t[t.size() - 2] == '/') {
        node->Kind = PairedStart;
        // A tag ending in "/>" is its own partner. It does not wait for an end tag, and OpensLevel
        // is false for it.
        node->Partner = node;
      } else {
        open[node->UpperName].push_back(node);
      }
    }
    if (node->Kind == LoneStart && node->UpperName == "?XML") {
      const std::string enc = node->GetAttribute("encoding");
      if (!enc.empty()) Charset = LowerAscii(enc);
    }
    if (headState == 0) {
      // HEAD is still a lone start tag at this point, as its end tag has not been read yet.
      if (node->Kind == LoneStart && node->UpperName == "HEAD") headState = 1;
    } else if (headState == 1) {
      if (node->Kind == PairedEnd && node->UpperName == "HEAD") {
        headState = 2;
      } else if (node->UpperName == "META") {
        const std::string content = node->GetAttribute("content");
        const std::size_t at = content.find("charset");
        if (at != std::string::npos) {
          std::size_t i = at + 7;
          while (i < content.size() &&
                 (IsHtmlBlank(static_cast<unsigned char>(content[i])) || content[i] == '=')) {
            ++i;
          }
          std::size_t j = i;
          while (j < content.size() && !IsHtmlBlank(static_cast<unsigned char>(content[j])) &&
                 content[j] != '"') {
            ++j;
          }
          // For "text/html; charset=UTF-8" the word is found at 11, the value runs from 19 to 24,
          // and "utf-8" is stored. A later META in the head replaces an earlier result, including
          // that of the XML declaration.
          Charset = LowerAscii(content.substr(i, j - i));
        }
      }
    }
    // A self-closing SCRIPT is already PairedStart and so does not swallow the text behind it.
    if (node->Kind == LoneStart && node->UpperName == "SCRIPT") script = true;
  }
  AssignDepths();
}

// An end tag steps down before it takes its number, so a well nested pair shares one Depth. In
// "<b><i></b></i>" the depths are 0, 1, 1, 0: the partners differ, which is how FixNesting
// recognises crossing elements. Lone start tags do not raise the depth.
void CParsedHTML::AssignDepths() {
  int32_t depth = 0;
  for (CHTMLNode* p = First; p; p = p->Next) {
    if (p->Kind == PairedEnd) --depth;
    p->Depth = depth;
    if (p->OpensLevel()) ++depth;
  }
}

}  // namespace ctlcommon

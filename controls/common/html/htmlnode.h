// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_HTML_HTMLNODE_H
#define CONTROLS_COMMON_HTML_HTMLNODE_H

// One node of a parsed page: a word, a run of blanks, a comment or a tag.
// A page is a flat, doubly linked list of these in text order; structure is
// carried by Index, Depth, Offset and the Partner link between a start tag
// and its end tag.  Nodes belong to the document that holds them and come
// from the process-wide HTMLNodePool; the fields are read by callers
// directly.  Everything works on bytes: the library never decodes text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ctlcommon {

enum HTMLNodeKind : int32_t {
  Word = 0,         // a run of non-blank bytes, references included
  Space = 1,        // a run of blank bytes and "&nbsp;" references
  Comment = 2,      // "<!-- ... -->", or the whole content of a SCRIPT element
  LoneStart = 3,    // a start tag without end tag (also <!DOCTYPE>, <?xml?>)
  PairedStart = 4,  // a start tag with its end tag, or a self-closing tag
  PairedEnd = 5,    // an end tag paired with an earlier start tag
  LoneEnd = 6,      // an end tag that matched no start tag
};

struct HTMLAttribute {
  std::string name;
  std::string value;
};

// Bytes 1 to 32 are blank; bytes 128 to 255 are ordinary text everywhere.
inline bool IsHtmlBlank(unsigned char c) { return c >= 1 && c <= 32; }

class CHTMLNode {
 public:
  HTMLNodeKind Kind = Word;
  std::string Name;       // tag name as written (tags only)
  std::string UpperName;  // Name in upper case; tag names compare on this
  CHTMLNode* Partner = nullptr;
  CHTMLNode* Next = nullptr;
  CHTMLNode* Prev = nullptr;
  int32_t Index = 0;   // 0-based ordinal in the list
  int32_t Depth = 0;   // open paired elements around the node
  std::string Text;    // the node's text exactly as in the document
  std::vector<HTMLAttribute> Attributes;  // start tags; filled on first access
  bool AttributesParsed = false;
  bool TextDirty = false;  // Attributes changed; Text is rebuilt on access
  int32_t Offset = 0;      // byte position of the node in the document text

  // Sets Text and derives Kind and Name from it (links and numbers stay 0).
  void Construct(std::string text);

  // Text, rebuilt from the name and attributes when they were changed.
  const std::string& GetText();

  // The first attribute of that name (any case) with a non-empty value.
  std::string GetAttribute(std::string_view name);
  // Sets the first attribute whose name is exactly this one, else appends.
  void SetAttribute(std::string_view name, std::string_view value);

  // This node or the first one after it whose UpperName is the name in
  // upper case; null at the end of the list.
  CHTMLNode* FindTag(std::string_view tagName);
  // As FindTag, but never beyond endNode (by Index).
  CHTMLNode* FindTagBefore(const CHTMLNode* endNode, std::string_view tagName);

  // Words and blanks between this node and its partner, both excluded.
  std::string GetInnerText();

  bool IsStartTag() const { return Kind == LoneStart || Kind == PairedStart; }
  bool IsTag() const { return Kind >= LoneStart; }
  // A start tag whose end tag is another node.
  bool OpensLevel() const { return Kind == PairedStart && Partner && Partner != this; }

  static HTMLNodeKind Classify(std::string_view text);

 private:
  void ParseAttributes();
};

// Upper case of ASCII letters only; other bytes stay as they are.
std::string HtmlUpper(std::string_view s);

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_HTML_HTMLNODE_H

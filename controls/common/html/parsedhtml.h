// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_HTML_PARSEDHTML_H
#define CONTROLS_COMMON_HTML_PARSEDHTML_H

// A parsed page: the flat list of CHTMLNode records in text order, with
// start and end tags paired, and every node's Index, Depth and Offset kept
// current by the editing operations (or, with AutoUpdate off, marked stale
// until Renumber).  Concatenating the nodes' texts gives back the input,
// except that numeric references above 255 are rewritten to an equal-length
// form.  Parsing never fails; a document is used by one thread at a time.
//
//   CParsedHTML doc(page);
//   for (CHTMLNode* a = doc.First ? doc.First->FindTag("a") : nullptr; a;
//        a = a->Next ? a->Next->FindTag("a") : nullptr)
//     links.push_back(a->GetAttribute("href"));
//
// Misuse of an editing operation is reported through the message handler
// (never a box on the calling thread, which is usually a worker) and the
// operation carries on as described at each one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/common/html/htmlentities.h"
#include "controls/common/html/htmlnode.h"

namespace ctlcommon {

class CParsedHTML {
 public:
  CHTMLNode* First = nullptr;
  CHTMLNode* Last = nullptr;
  std::string Charset;          // lower case; "iso-8859-1" until declared
  bool AutoUpdate = true;       // edits keep Index and Offset current
  bool PositionsStale = false;  // an edit was made with AutoUpdate off

  // Parses the bytes up to the first zero byte (or the end of the view).
  explicit CParsedHTML(std::string_view text);
  // A copy of another document, or an empty one (empty Charset) for null.
  explicit CParsedHTML(const CParsedHTML* other);
  ~CParsedHTML();
  CParsedHTML(const CParsedHTML&) = delete;
  CParsedHTML& operator=(const CParsedHTML&) = delete;

  // Words and blanks from a (or the node after it) to b (or the node before
  // it), by Index; tags and comments are skipped.
  static std::string GetTextBetween(CHTMLNode* a, bool includeA, CHTMLNode* b, bool includeB);
  // The whole document; wrapLines turns a blank into CR LF after more than
  // 80 bytes since the last break, outside PRE.
  std::string GetHTML(bool wrapLines = false);

  // Inserts n (a node from the pool, now owned here) before b, or at the
  // end when b is null; answers the length of n's text.
  int32_t InsertBefore(CHTMLNode* b, CHTMLNode* n);
  // Removes a start tag and its end tag, keeping the content one level up,
  // or a node without a separate partner; answers the node after n.
  CHTMLNode* Remove(CHTMLNode* n);
  // Removes a..b (inclusive) or the nodes between them; answers b's Next
  // (inclusive) or b (exclusive).
  CHTMLNode* RemoveRange(CHTMLNode* a, CHTMLNode* b, bool inclusive);
  // Wraps first..last in s (a new start tag from the pool) and a new end tag.
  void InsertPair(CHTMLNode* first, CHTMLNode* last, CHTMLNode* s);
  // Inserts copies of first..last (possibly of another document) before b,
  // or at the end when b is null.
  void CopyRange(CHTMLNode* b, CHTMLNode* first, CHTMLNode* last);
  // Drops stray end tags, repairs crossing elements, closes LI and P.
  void FixNesting();
  void SetAutoUpdate(bool on);
  // Recomputes Index, Offset and Depth when PositionsStale is set.
  void Renumber();

  // A node from the pool constructed from text (kind and name from it).
  static CHTMLNode* NewNode(std::string text);

 private:
  void Parse(std::string_view text);
  void AssignDepths();
  void Unlink(CHTMLNode* n);
  void ShiftAfter(CHTMLNode* n, int32_t indexDelta, int32_t offsetDelta);
  void FixCrossing(CHTMLNode* s);
  void CloseElements(std::string_view name, bool paragraphs);
  void Clear();
};

// One of the element names that end an open paragraph (any case).
bool IsBlockElement(std::string_view name);
// Percent-escaping of URL text as the shell functions do it: escaping also
// escapes percent signs and leaves what follows "?" or "#" as it is.
std::string EscapeURL(std::string_view text);
std::string UnescapeURL(std::string_view text);

// Reports one of the library's misuse messages through the one reporter:
// pages come from outside, so bad markup is logged, never put in front of
// the student.
void ShowHtmlMessage(const std::string& text, const std::string& caption = std::string());

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_HTML_PARSEDHTML_H

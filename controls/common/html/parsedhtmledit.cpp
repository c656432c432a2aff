// Zandrel Tessaly - GPL-3.0-or-later
// Reading text and editing a parsed document.
#include <climits>
#include <vector>

#include "controls/common/html/htmlnodepool.h"
#include "controls/common/html/parsedhtml.h"

namespace ctlcommon {
namespace {

// The depth a node takes when inserted after prev.
int32_t DepthAfter(const CHTMLNode* prev) {
  if (!prev) return 0;
  return prev->Depth + (prev->OpensLevel() ? 1 : 0);
}

int32_t Len(CHTMLNode* n) { return static_cast<int32_t>(n->GetText().size()); }

}  // namespace

// The walk is bounded by Index as well as by pointer, so when b lies before a the result is empty
// instead of the rest of the document. Excluding both of two neighbours also gives nothing: p
// starts at b while stop is a.
std::string CParsedHTML::GetTextBetween(CHTMLNode* a, bool includeA, CHTMLNode* b, bool includeB) {
  std::string out;
  if (!a || !b) return out;
  CHTMLNode* p = includeA ? a : a->Next;
  CHTMLNode* stop = includeB ? b : b->Prev;
  if (!stop) return out;
  for (; p && p->Index <= stop->Index; p = p->Next) {
    if (p->Kind == Word || p->Kind == Space) out += p->GetText();
    if (p == stop) break;
  }
  return out;
}

std::string CParsedHTML::GetHTML(bool wrapLines) {
  std::string out;
  std::size_t sinceBreak = 0;
  int openPre = 0;
  for (CHTMLNode* p = First; p; p = p->Next) {
    if (p->Kind == PairedStart && p->UpperName == "PRE") ++openPre;
    if (p->Kind == PairedEnd && p->UpperName == "PRE") --openPre;
    // The whole blank node is replaced, however long it is. sinceBreak counts bytes written since
    // the last inserted break, so line breaks already in the text do not reset it; 80 bytes keep
    // the blank, 81 turn it.
    if (wrapLines && p->Kind == Space && sinceBreak > 80 && openPre <= 0) {
      out += "\r\n";
      sinceBreak = 0;
      continue;
    }
    const std::string& t = p->GetText();
    out += t;
    sinceBreak += t.size();
  }
  return out;
}

// Starts at n itself, so callers pass the node that follows the edit; null changes nothing. Depth
// is not touched and stays the caller's concern.
void CParsedHTML::ShiftAfter(CHTMLNode* n, int32_t indexDelta, int32_t offsetDelta) {
  for (CHTMLNode* p = n; p; p = p->Next) {
    p->Index += indexDelta;
    p->Offset += offsetDelta;
  }
}

int32_t CParsedHTML::InsertBefore(CHTMLNode* b, CHTMLNode* n) {
  if (!n) return 0;
  const int32_t len = Len(n);
  if (b) {
    n->Prev = b->Prev;
    n->Next = b;
    if (b->Prev) b->Prev->Next = n; else First = n;
    b->Prev = n;
    // n takes over b's place in the numbering. With AutoUpdate off, n and b share one Index until
    // Renumber runs.
    n->Index = b->Index;
    n->Offset = b->Offset;
    n->Depth = DepthAfter(n->Prev);
  } else {
    n->Prev = Last;
    n->Next = nullptr;
    n->Depth = DepthAfter(Last);
    n->Index = Last ? Last->Index + 1 : 0;
    n->Offset = Last ? Last->Offset + Len(Last) : 0;
    if (Last) Last->Next = n; else First = n;
    Last = n;
  }
  if (AutoUpdate) {
    ShiftAfter(n->Next, 1, len);
  } else {
    PositionsStale = true;
  }
  return len;
}

void CParsedHTML::Unlink(CHTMLNode* n) {
  if (n->Prev) n->Prev->Next = n->Next; else First = n->Next;
  if (n->Next) n->Next->Prev = n->Prev; else Last = n->Prev;
  n->Prev = n->Next = nullptr;
}

CHTMLNode* CParsedHTML::RemoveRange(CHTMLNode* a, CHTMLNode* b, bool inclusive) {
  if (!a || !b) {
    ShowHtmlMessage("CParsedHTML::RemoveRange: one or both arguments are NULL.");
    return nullptr;
  }
  CHTMLNode* first = inclusive ? a : a->Next;
  CHTMLNode* last = inclusive ? b : b->Prev;
  CHTMLNode* result = inclusive ? b->Next : b;
  // Excluding both of two neighbours makes first b and last a, so an empty range is reported here
  // too.
  if (!first || !last || first->Index > last->Index) {
    ShowHtmlMessage("CParsedHTML::RemoveRange: end pointer isn't after start.");
    return result;
  }
  int32_t count = 0;
  int32_t total = 0;
  CHTMLNode* p = first;
  for (;; p = p->Next) {
    if (!p) break;
    ++count;
    total += static_cast<int32_t>(p->Text.size());
    if (p == last) break;
  }
  // Both ends must lie in this document's list; otherwise nothing is
  // touched, so neither list is damaged.
  if (!p || (!first->Prev && first != First) || (!last->Next && last != Last)) {
    ShowHtmlMessage("CParsedHTML::RemoveRange: arguments point to different lists.");
    return result;
  }
  CHTMLNode* before = first->Prev;
  CHTMLNode* after = last->Next;
  if (before) before->Next = after; else First = after;
  if (after) after->Prev = before; else Last = before;

  // A tag whose partner leaves with the range is no longer paired, so no
  // node keeps a link to a released record.
  for (p = first; p; p = p->Next) {
    p->Index = INT32_MIN;
    if (p == last) break;
  }
  for (p = first; p;) {
    // Next is read before the node is released, and the walk ends at last by pointer because
    // last->Next still leads into the kept list.
    CHTMLNode* next = p == last ? nullptr : p->Next;
    CHTMLNode* partner = p->Partner;
    if (partner && partner != p && partner->Index != INT32_MIN) {
      partner->Partner = nullptr;
      // Taking only the start tag of a pair out of the list leaves its end tag behind as a lone
      // one, so no paired kind is left without a partner.
      if (partner->Kind == PairedStart) partner->Kind = LoneStart;
      if (partner->Kind == PairedEnd) partner->Kind = LoneEnd;
    }
    HTMLNodePool::Release(p);
    p = next;
  }
  if (AutoUpdate) {
    ShiftAfter(after, -count, -total);
  } else {
    PositionsStale = true;
  }
  return result;
}

CHTMLNode* CParsedHTML::Remove(CHTMLNode* n) {
  if (!n) return nullptr;
  CHTMLNode* partner = n->Partner;
  if (partner && partner != n) {
    CHTMLNode* startTag = n->Kind == PairedEnd ? partner : n;
    CHTMLNode* endTag = startTag == n ? partner : n;
    if (AutoUpdate) {
      // RemoveRange shifts only Index and Offset, so the content is raised here, while both tags
      // are still linked as bounds: a word in a single B element goes from depth 1 to 0.
      for (CHTMLNode* p = startTag->Next; p && p != endTag; p = p->Next) --p->Depth;
    } else {
      PositionsStale = true;
    }
    // Both links are cut first; otherwise RemoveRange would find the other tag still in the list
    // and turn it into a lone one.
    n->Partner = nullptr;
    partner->Partner = nullptr;
    RemoveRange(partner, partner, true);
  }
  // Read only after the partner is gone, because in an empty element n->Next was that partner.
  CHTMLNode* result = n->Next;
  RemoveRange(n, n, true);
  return result;
}

void CParsedHTML::InsertPair(CHTMLNode* first, CHTMLNode* last, CHTMLNode* s) {
  if (!first || !last || !s) {
    HTMLNodePool::Release(s);
    return;
  }
  const int32_t depth = first->Depth;
  if (AutoUpdate) {
    // Both ends need equal depth, and no node between them may lie shallower. A failed check is
    // only reported and the wrapping still happens. With AutoUpdate off the depths may be stale,
    // so the check is skipped.
    bool ok = first->Depth == last->Depth;
    for (CHTMLNode* p = first; ok && p; p = p->Next) {
      if (p->Depth < depth) ok = false;
      if (p == last) break;
    }
    if (!ok) {
      ShowHtmlMessage("CParsedHTML::InsertPair's arguments would violate nesting rules.",
                      "ZNDL HTML Parser");
    }
  }
  CHTMLNode* e = NewNode("</" + s->Name + ">");
  s->Kind = PairedStart;
  e->Kind = PairedEnd;
  s->Partner = e;
  e->Partner = s;
  CHTMLNode* afterLast = last->Next;
  InsertBefore(first, s);
  InsertBefore(afterLast, e);
  s->Depth = depth;
  e->Depth = depth;
  if (AutoUpdate) {
    for (CHTMLNode* p = first; p && p != e; p = p->Next) {
      ++p->Depth;
      if (p == last) break;
    }
  } else {
    PositionsStale = true;
  }
}

void CParsedHTML::CopyRange(CHTMLNode* b, CHTMLNode* first, CHTMLNode* last) {
  if (!first || !last) return;
  // The copies are built apart from every list and spliced in at the end,
  // so copying a range into itself cannot feed the walk.
  std::vector<CHTMLNode*> copies;
  // One element level of the walk, with p the next node to copy. Keeping the levels in a vector
  // instead of recursing spares the call stack on deeply nested pages.
  struct Frame {
    CHTMLNode* p;
    CHTMLNode* last;
    CHTMLNode* endTag;  // written after the frame's nodes (null at the top)
  };
  std::vector<Frame> frames{{first, last, nullptr}};
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (!f.p || !f.last || f.p->Index > f.last->Index) {
      if (f.endTag) copies.push_back(f.endTag);
      frames.pop_back();
      continue;
    }
    CHTMLNode* src = f.p;
    CHTMLNode* n = NewNode(src->GetText());
    copies.push_back(n);
    if (src->OpensLevel()) {
      CHTMLNode* e = NewNode("</" + n->Name + ">");
      n->Kind = PairedStart;
      e->Kind = PairedEnd;
      n->Partner = e;
      e->Partner = n;
      // Must be set before the push_back below, which can move the vector's storage and leave f
      // dangling. An element is copied whole even when its end tag lies beyond last.
      f.p = src->Partner->Next;
      CHTMLNode* contentLast = src->Partner->Prev;
      // In an empty element the partner's Prev is src itself; the null p then ends the new frame
      // at once, and only the end tag is written.
      frames.push_back({contentLast == src ? nullptr : src->Next, contentLast, e});
    } else {
      f.p = src->Next;
    }
  }
  if (copies.empty()) return;

  CHTMLNode* prev = b ? b->Prev : Last;
  int32_t index = b ? b->Index : (Last ? Last->Index + 1 : 0);
  int32_t offset = b ? b->Offset : (Last ? Last->Offset + Len(Last) : 0);
  int32_t depth = DepthAfter(prev);
  int32_t total = 0;
  for (CHTMLNode* n : copies) {
    n->Prev = prev;
    if (prev) prev->Next = n; else First = n;
    if (n->Kind == PairedEnd) --depth;
    n->Depth = depth;
    if (n->OpensLevel()) ++depth;
    n->Index = index++;
    n->Offset = offset;
    offset += Len(n);
    total += Len(n);
    prev = n;
  }
  prev->Next = b;
  if (b) b->Prev = prev; else Last = prev;
  if (AutoUpdate) {
    ShiftAfter(b, static_cast<int32_t>(copies.size()), total);
  } else {
    PositionsStale = true;
  }
}

void CParsedHTML::SetAutoUpdate(bool on) {
  AutoUpdate = on;
  if (on && PositionsStale) Renumber();
}

void CParsedHTML::Renumber() {
  if (!PositionsStale) return;
  int32_t index = 0;
  int32_t offset = 0;
  int32_t depth = 0;
  // The word ab, a blank, a B start tag, x and the B end tag get Offsets 0, 2, 3, 6, 7 and Depths
  // 0, 0, 0, 1, 0: an end tag steps down before taking its depth, a start tag steps up after.
  for (CHTMLNode* p = First; p; p = p->Next) {
    p->Index = index++;
    p->Offset = offset;
    offset += Len(p);
    if (p->Kind == PairedEnd) --depth;
    p->Depth = depth;
    if (p->OpensLevel()) ++depth;
  }
  PositionsStale = false;
}

}  // namespace ctlcommon

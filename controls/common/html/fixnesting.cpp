// Zandrel Tessaly - GPL-3.0-or-later
// Nesting repair: stray end tags, crossing elements, unclosed LI and P.
#include "controls/common/html/parsedhtml.h"

namespace ctlcommon {

void CParsedHTML::FixNesting() {
  Renumber();
  // The repair makes many edits; positions are brought up to date once at
  // the end instead of after each of them.
  const bool autoUpdate = AutoUpdate;
  AutoUpdate = false;

  // Stray end tags go, and crossing elements are repaired, in one walk:
  // the repair compares only the order of Index values, which removing a
  // node leaves intact.
  for (CHTMLNode* p = First; p;) {
    if (p->Kind == LoneEnd) {
      p = Remove(p);
      continue;
    }
    CHTMLNode* next = p->Next;
    if (p->OpensLevel() && p->Depth != p->Partner->Depth) FixCrossing(p);
    p = next;
  }

  CloseElements("li", false);
  CloseElements("p", true);

  AutoUpdate = autoUpdate;
  if (autoUpdate) Renumber();
}

void CParsedHTML::FixCrossing(CHTMLNode* s) {
  CHTMLNode* e = s->Partner;
  while (s->Depth != e->Depth) {
    CHTMLNode* crossing = nullptr;
    for (CHTMLNode* p = s->Next; p && p->Index < e->Index; p = p->Next) {
      if (p->OpensLevel() && p->Partner->Index > e->Index) {
        crossing = p;
        break;
      }
    }
    if (!crossing) {
      ShowHtmlMessage("CParsedHTML::FixNesting can't fix the nesting.");
      Unlink(s);
      s->Prev = e->Prev;
      s->Next = e;
      if (e->Prev) e->Prev->Next = s; else First = s;
      e->Prev = s;
      s->Depth = e->Depth;
      PositionsStale = true;
      Renumber();
      return;
    }
    // Close the crossing element where this one closes.
    CHTMLNode* x = crossing->Partner;
    CHTMLNode* oldPrev = x->Prev;
    Unlink(x);
    x->Prev = e->Prev;
    x->Next = e;
    if (e->Prev) e->Prev->Next = x; else First = x;
    e->Prev = x;
    x->Depth = e->Depth;
    x->Index = e->Index;
    x->Offset = e->Offset;
    const int32_t len = static_cast<int32_t>(x->GetText().size());
    for (CHTMLNode* p = e; p; p = p->Next) {
      ++p->Index;
      p->Offset += len;
      --p->Depth;
      if (p == oldPrev) break;
    }
  }
}

// Closes every lone LI before the next LI or the end of its enclosing
// element, or every lone P before the first shallower node or block tag.
void CParsedHTML::CloseElements(std::string_view name, bool paragraphs) {
  const std::string endText = paragraphs ? "</p>" : "</li>";
  CHTMLNode* p = First ? First->FindTag(name) : nullptr;
  while (p) {
    if (p->Kind != LoneStart) {
      p = p->Next ? p->Next->FindTag(name) : nullptr;
      continue;
    }
    CHTMLNode* nextFound = p->Next ? p->Next->FindTag(name) : nullptr;
    CHTMLNode* at = p->Next;
    for (; at; at = at->Next) {
      if (at->Depth < p->Depth) break;
      if (paragraphs ? (at->IsTag() && IsBlockElement(at->UpperName)) : at == nextFound) break;
    }
    CHTMLNode* e = NewNode(endText);
    InsertBefore(at, e);
    p->Kind = PairedStart;
    e->Kind = PairedEnd;
    p->Partner = e;
    e->Partner = p;
    for (CHTMLNode* q = p->Next; q && q != e; q = q->Next) ++q->Depth;
    if (paragraphs) {
      p = e->Next ? e->Next->FindTag(name) : nullptr;
    } else {
      p = nextFound;
    }
  }
}

}  // namespace ctlcommon

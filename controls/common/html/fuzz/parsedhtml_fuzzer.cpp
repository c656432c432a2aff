// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the HTML library: parse any bytes, then repair, copy and
// cut the result, checking the list's invariants after each step.  Built
// into the unit tests (which feed it generated pages); with clang it can be
// linked against libFuzzer as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/common/html/parsedhtml.h"
#include "platform/core/errors.h"

namespace {

// Aborts with the failed condition, so the fuzzer keeps the input.
#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

// Index runs 0, 1, 2...; Offset is the running sum of text lengths; links
// and partners agree.
void CheckList(ctlcommon::CParsedHTML& doc) {
  using namespace ctlcommon;
  int32_t index = 0;
  int32_t offset = 0;
  CHTMLNode* prev = nullptr;
  for (CHTMLNode* p = doc.First; p; p = p->Next) {
    Check(p->Prev == prev);
    Check(p->Index == index++);
    Check(p->Offset == offset);
    offset += static_cast<int32_t>(p->GetText().size());
    if (p->Kind == PairedStart || p->Kind == PairedEnd) {
      Check(p->Partner && p->Partner->Partner == p);
    } else {
      Check(p->Partner == nullptr);
    }
    prev = p;
  }
  Check(doc.Last == prev);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace ctlcommon;
  zt::SetReporter([](bool, std::string_view) {});
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CParsedHTML doc(input);
  CheckList(doc);
  const std::string_view parsed = input.substr(0, input.find('\0'));
  Check(doc.GetHTML(false).size() == parsed.size());
  doc.GetHTML(true);

  CParsedHTML copy(&doc);
  CheckList(copy);
  copy.FixNesting();
  CheckList(copy);
  for (CHTMLNode* p = copy.First; p; p = p->Next) {
    Check(p->Depth >= 0 && p->Kind != LoneEnd);
    p->GetAttribute("href");
  }
  if (copy.First && copy.Last) {
    copy.CopyRange(copy.First->Next, copy.First, copy.Last);
    CheckList(copy);
    copy.SetAutoUpdate(false);
    CHTMLNode* mid = copy.First;
    for (int i = 0; mid && i < 3; ++i) mid = mid->Next;
    if (mid) copy.Remove(mid);
    copy.RemoveRange(copy.First, copy.Last, false);
    copy.SetAutoUpdate(true);
    CheckList(copy);
  }
  return 0;
}

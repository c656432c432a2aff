// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for what is read of a .docx (or .odt) package before
// LibreOffice is handed it: the kind its bytes make it, and whether its
// parts would unpack to more than any document.  Any bytes are a kind;
// a package is refused with a reason or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/conversion/documentkind.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace transmuto;
  if (size == 0) return 0;
  static const zt::temp::ScopedFolder run("fuzz-");
  // The name says a package; the first byte, which one.
  const std::string path = run.Path() + ((data[0] & 1) ? "/input.odt" : "/input.docx");
  zt::files::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const DocumentKind kind = RecogniseDocument(path);
  Check(kind != DocumentKind::kMissing);
  const std::string problem = PackageProblem(path);
  if (!problem.empty()) Check(problem.back() == '.');
  return 0;
}

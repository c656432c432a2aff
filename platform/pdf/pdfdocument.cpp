// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/pdf/pdfdocument.h"

#include "platform/core/module.h"

namespace zt::pdf {
namespace {

// Opens PDFs by handing bytes or a path to the factory function, looked up once in the poppler
// module, and turns the raw pointer and result code it gives back into an owned document and a
// reason.
PopplerFactory Factory() {
  static const auto make = reinterpret_cast<PopplerFactory>(
      ModuleSymbol(kPopplerModule, kPopplerFactory));
  return make;
}

// A non-null doc counts as kOpened whatever result says; why may be null.
std::unique_ptr<Document> Opened(Document* doc, OpenResult result, OpenResult* why) {
  if (why) *why = doc ? OpenResult::kOpened : result;
  return std::unique_ptr<Document>(doc);
}

}  // namespace

std::unique_ptr<Document> OpenBytes(const std::string& bytes, OpenResult* why) {
  OpenResult result = OpenResult::kUnreadable;
  return Opened(Factory()(bytes.data(), bytes.size(), nullptr, &result), result, why);
}

std::unique_ptr<Document> OpenFile(const std::string& path, OpenResult* why) {
  OpenResult result = OpenResult::kUnreadable;
  return Opened(Factory()(nullptr, 0, path.c_str(), &result), result, why);
}

}  // namespace zt::pdf

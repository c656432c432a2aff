// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/documentkind.h"

#include <magic.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/text.h"

namespace transmuto {
namespace {

DocumentKind ByExtension(const std::string& ext) {
  struct Entry {
    const char* ext;
    DocumentKind kind;
  };
  static constexpr Entry kTable[] = {
      {"pdf", DocumentKind::kPdf},        {"ps", DocumentKind::kPostScript},
      {"eps", DocumentKind::kPostScript}, {"rtf", DocumentKind::kRtf},
      {"doc", DocumentKind::kWord97},     {"dot", DocumentKind::kWord97},
      {"docx", DocumentKind::kWordXml},   {"docm", DocumentKind::kWordXml},
      {"odt", DocumentKind::kOpenText},   {"wpd", DocumentKind::kWordPerfect},
      {"htm", DocumentKind::kHtml},       {"html", DocumentKind::kHtml},
      {"txt", DocumentKind::kText},       {"text", DocumentKind::kText},
      {"png", DocumentKind::kImage},      {"jpg", DocumentKind::kImage},
      {"jpeg", DocumentKind::kImage},     {"gif", DocumentKind::kImage},
      {"tif", DocumentKind::kImage},      {"tiff", DocumentKind::kImage},
      {"bmp", DocumentKind::kImage},
  };
  for (const Entry& e : kTable)
    if (ext == e.ext) return e.kind;
  return DocumentKind::kUnknown;
}

DocumentKind ByMime(const std::string& mime) {
  auto starts = [&](const char* p) { return mime.rfind(p, 0) == 0; };
  if (mime == "application/pdf") return DocumentKind::kPdf;
  if (mime == "application/postscript") return DocumentKind::kPostScript;
  if (mime == "text/rtf" || mime == "application/rtf") return DocumentKind::kRtf;
  if (mime == "application/msword") return DocumentKind::kWord97;
  if (mime == "application/vnd.openxmlformats-officedocument.wordprocessingml.document")
    return DocumentKind::kWordXml;
  if (mime == "application/vnd.oasis.opendocument.text") return DocumentKind::kOpenText;
  if (mime == "application/vnd.wordperfect") return DocumentKind::kWordPerfect;
  if (mime == "text/html" || mime == "application/xhtml+xml") return DocumentKind::kHtml;
  if (starts("image/")) return DocumentKind::kImage;
  if (mime == "text/plain") return DocumentKind::kText;
  return DocumentKind::kUnknown;
}

}  // namespace

std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return zt::text::LCase(path.substr(dot + 1));
}

DocumentKind RecogniseDocument(const std::string& path) {
  if (path.empty() || ::access(path.c_str(), R_OK) != 0) return DocumentKind::kMissing;
  const DocumentKind byExtension = ByExtension(ExtensionOf(path));
  std::string mime;
  if (magic_t cookie = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR)) {
    if (magic_load(cookie, nullptr) == 0) {
      if (const char* m = magic_file(cookie, path.c_str())) mime = m;
    }
    magic_close(cookie);
  }
  const DocumentKind byContent = ByMime(mime);
  // Plain text is what libmagic says of much that is not (an .rtf without
  // its header, a text file named .html): the name is more exact there.
  if (byContent == DocumentKind::kText &&
      (byExtension == DocumentKind::kRtf || byExtension == DocumentKind::kHtml)) {
    return byExtension;
  }
  if (byContent != DocumentKind::kUnknown) return byContent;
  // A zip or unnamed bytes: an office file of the kind its name says.
  if (mime == "application/zip" || mime == "application/octet-stream" || mime.empty() ||
      mime == "application/x-ole-storage" || mime == "application/CDFV2") {
    if (byExtension == DocumentKind::kWordXml || byExtension == DocumentKind::kOpenText ||
        byExtension == DocumentKind::kWord97 || byExtension == DocumentKind::kWordPerfect) {
      return byExtension;
    }
  }
  return DocumentKind::kUnknown;
}

bool IsOfficeKind(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kRtf:
    case DocumentKind::kWord97:
    case DocumentKind::kWordXml:
    case DocumentKind::kOpenText:
    case DocumentKind::kWordPerfect:
    case DocumentKind::kHtml:
      return true;
    default:
      return false;
  }
}

}  // namespace transmuto

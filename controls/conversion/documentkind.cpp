// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/documentkind.h"

#include <magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "outside/zipkit/ziparchive.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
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

// The first bytes of a file ("" when it cannot be read).
std::string Head(const std::string& path, std::size_t n) {
  const int fd = zt::files::OpenRegular(path);
  if (fd < 0) return {};
  std::string bytes(n, '\0');
  const ssize_t got = ::read(fd, bytes.data(), n);
  ::close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

bool StartsWith(const std::string& bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::string_view(bytes).substr(0, magic.size()) == magic;
}

// Whether a zip archive holds the item that makes it a document.
bool ZipHolds(const std::string& path, const char* item) {
  try {
    const zt::zipkit::ZipArchive zip(path, zt::zipkit::ZipArchive::Mode::kRead,
                                     zt::zipkit::kNothingExtracted);
    return zip.Find(item) >= 0;
  } catch (const zt::Error&) {
    return false;  // no readable archive: no document
  }
}

// Whether the bytes can be a word-processor document of kind: its
// container's signature, and for a zip the document inside.
bool CanBe(DocumentKind kind, const std::string& path) {
  const std::string head = Head(path, 8);
  switch (kind) {
    case DocumentKind::kWordXml:
      return StartsWith(head, "PK\x03\x04") && ZipHolds(path, "word/document.xml");
    case DocumentKind::kOpenText:
      return StartsWith(head, "PK\x03\x04") && ZipHolds(path, "content.xml");
    case DocumentKind::kWord97:
      // An OLE compound file (Word 97 and after), or a Word 6 or 95 file.
      return StartsWith(head, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) ||
             StartsWith(head, "\xDB\xA5") || StartsWith(head, "\xEC\xA5");
    case DocumentKind::kWordPerfect:
      return StartsWith(head, "\xFFWPC");
    default:
      return true;
  }
}

bool IsWordProcessorKind(DocumentKind kind) {
  return kind == DocumentKind::kWordXml || kind == DocumentKind::kOpenText ||
         kind == DocumentKind::kWord97 || kind == DocumentKind::kWordPerfect;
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
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    return DocumentKind::kEmpty;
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
  // A zip, an OLE file or bytes of no kind under a word-processor
  // document's name: that document when its bytes can be one (an OLE file
  // named .docx is an older Word file), else a damaged one, which no
  // converter is started on.
  if (IsWordProcessorKind(byExtension)) {
    if (CanBe(byExtension, path)) return byExtension;
    if (CanBe(DocumentKind::kWord97, path)) return DocumentKind::kWord97;
    return DocumentKind::kDamaged;
  }
  return DocumentKind::kUnknown;
}

bool IsPackageKind(DocumentKind kind) {
  return kind == DocumentKind::kWordXml || kind == DocumentKind::kOpenText;
}

std::string PackageProblem(const std::string& path) {
  // A book of thousands of pages with its pictures stays far below this.
  constexpr uint64_t kMostUnpacked = uint64_t{1} << 30;
  const auto megabytes = [](uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
  };
  try {
    const zt::zipkit::ZipArchive zip(path, zt::zipkit::ZipArchive::Mode::kRead,
                                     zt::zipkit::kNothingExtracted);
    uint64_t total = 0;
    for (const zt::zipkit::ZipItem& item : zip.Items()) {
      total += item.length;
      if (item.length > zt::zipkit::kSmallItem &&
          item.length / zt::zipkit::kMaxExpansion > item.compressedLength) {
        return "is damaged or made to harm: its part " + item.name + " would unpack to " +
               megabytes(item.length) + " from " + std::to_string(item.compressedLength) +
               " bytes, far more than any document's.";
      }
    }
    if (total > kMostUnpacked)
      return "would unpack to " + megabytes(total) + ", more than any document holds.";
  } catch (const zt::Error&) {
    // Not readable as an archive: the converter says what it makes of it.
  }
  return {};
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

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/wordconverter.h"

#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/shell/office.h"

namespace TextBoxModule {
namespace {

// The pending error carries the reason into the report and is cleared at once, so that it cannot
// colour a later, unrelated one.
void Fail(const std::string& why) {
  zt::SetPendingError(zt::errnum::kPathFileAccess, why);
  zt::Report(false, "ConvertRtfToWord");
  zt::ClearPendingError();
}

// The first bytes of a regular file; "" when it is none or empty.
std::string Head(const std::string& path, std::size_t n) {
  const int fd = zt::files::OpenRegular(path);
  if (fd < 0) return {};
  std::string bytes(n, '\0');
  // A failed read gives "" and a short file fewer than n bytes, so either one fails the caller's
  // comparison with the full signature.
  const ssize_t got = ::read(fd, bytes.data(), n);
  ::close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace

int32_t ConvertRtfToWord(const WordConverter& converter, const std::string& rtf,
                         const std::string& target, int32_t flags) {
  // An empty std::function tests false; calling it would throw.
  if (converter) return converter(rtf, target, flags);
  return ConvertWithLibreOffice(rtf, target);
}

// Each failure is reported through Fail and answers -1. The target is not touched until the output
// has passed its check.
int32_t ConvertWithLibreOffice(const std::string& rtf, const std::string& target,
                               int64_t timeoutMs) {
  if (!zt::shell::OfficeAvailable()) {
    Fail("LibreOffice is not installed");
    return -1;
  }
  // Looks at the last four characters only: "A.DOC" gives the old format, while "a.docx" ends in
  // "docx" and, like any other name, gives docx.
  const bool oldWord = zt::text::EqualsNoCase(zt::text::Right(target, 4), ".doc");
  const std::string ext = oldWord ? "doc" : "docx";
  const std::string filter = oldWord ? "doc:MS Word 97" : "docx:MS Word 2007 XML";
  // An OLE compound file, or a zip.
  const std::string magic = oldWord ? std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                    : std::string("PK\x03\x04", 4);
  // LibreOffice writes into this folder and CopyFile reads from it, so out has to live until the
  // copy is done.
  zt::shell::PrivateFolder out("office-out-");
  if (!out.Ok()) {
    Fail("no private folder for LibreOffice");
    return -1;
  }
  const zt::shell::OfficeResult r = zt::shell::OfficeConvert(rtf, filter, out.Path(), timeoutMs);
  if (!r.ok) {
    Fail("LibreOffice: " + r.error);
    return -1;
  }
  // A conversion that claims success can still leave an empty or different file; this stops it
  // before it replaces the target.
  if (Head(r.produced, magic.size()) != magic) {
    Fail("LibreOffice made no " + ext + " document");
    return -1;
  }
  int error = 0;
  if (!zt::files::CopyFile(r.produced, target, &error)) {
    Fail(target + ": " + zt::files::ErrorText(error));
    return -1;
  }
  return 0;
}

}  // namespace TextBoxModule

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/textconverters.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/pdf/pdfdocument.h"
#include "platform/rtf/escape.h"
#include "platform/shell/office.h"
#include "platform/shell/process.h"

namespace transmuto {
namespace {

namespace fs = std::filesystem;

// Maps numbered text formats to LibreOffice export filters and runs the conversions behind them. A
// static table pairs each converter number with a direction, and lookups offer a row only while
// its converter is available. Office formats go through a private output folder and are then moved
// over the target, while PDF text is extracted in-process and can be wrapped as RTF. Failures give
// two texts, a technical one for the log and a plain one for the user.
constexpr uint16_t kPdfConverter = 53;

const std::vector<TextConverterFormat>& Table() {
  // Static, so the pointers Find hands out stay valid for the life of the program. A format that
  // can be written needs its own 'T' row with a filter; WordPerfect has only an 'F' row and so can
  // only be read.
  static const std::vector<TextConverterFormat> table = {
      {19, 0, 'F', "Rich Text Format", "rtf", ""},
      {19, 0, 'T', "Rich Text Format", "rtf", kOfficeRtfFilter},
      {49, 0, 'F', "MS Word 97-2003", "doc", ""},
      {49, 0, 'T', "MS Word 97-2003", "doc", "doc:MS Word 97"},
      {50, 0, 'F', "MS Word 2007", "docx", ""},
      {50, 0, 'T', "MS Word 2007", "docx", "docx:MS Word 2007 XML"},
      {51, 0, 'F', "OpenDocument Text", "odt", ""},
      {51, 0, 'T', "OpenDocument Text", "odt", "odt"},
      {52, 0, 'F', "Text", "txt", ""},
      {52, 0, 'T', "Text", "txt", "txt:Text (encoded):UTF8"},
      {54, 0, 'F', "HTML Document", "html", ""},
      {54, 0, 'T', "HTML Document", "html", "html:XHTML Writer File:UTF8"},
      {55, 0, 'F', "WordPerfect Document", "wpd", ""},
      {kPdfConverter, 0, 'B', "PDF Document", "pdf", ""},
  };
  return table;
}

// PDF needs no office suite, so its row remains available when LibreOffice is absent and the rest
// disappear.
bool Installed(const TextConverterFormat& f) {
  return f.number == kPdfConverter || TextConverters::OfficeAvailable();
}

// Puts the file at from in place of target (a rename where both share a
// file system, else a whole-file replacement).
bool MoveInto(const std::string& from, const std::string& target, std::string* error) {
  // The fallback reads the whole result into memory and leaves the source file where it is.
  if (zt::files::RenameOver(from, target)) return true;
  int err = 0;
  const std::optional<std::string> bytes = zt::files::ReadFile(from, &err);
  if (!bytes || zt::files::ReplaceFile(target, *bytes, &err, 0666) != zt::files::ReplaceResult::kOk) {
    // A failure that set no errno is reported as EIO, so the message does not end in a text for
    // error 0.
    if (error) *error = target + ": " + std::strerror(err ? err : EIO);
    return false;
  }
  return true;
}

}  // namespace

std::vector<TextConverterFormat> TextConverters::List(bool input) {
  std::vector<TextConverterFormat> out;
  for (const TextConverterFormat& f : Table()) {
    // 'B' rows count as input only, so List(false) never offers PDF as an output.
    const bool isInput = f.direction == 'F' || f.direction == 'B';
    if (isInput == input && Installed(f)) out.push_back(f);
  }
  return out;
}

// The direction must match exactly: (53, 0, 'F') finds nothing, (53, 0, 'B') finds the PDF row.
const TextConverterFormat* TextConverters::Find(uint16_t number, uint16_t index, char direction) {
  for (const TextConverterFormat& f : Table())
    if (f.number == number && f.index == index && f.direction == direction && Installed(f)) return &f;
  return nullptr;
}

// Goes by the kind RecogniseDocument reports; number and index are left untouched when it returns
// false.
bool TextConverters::Recognise(const std::string& path, uint16_t* number, uint16_t* index) {
  uint16_t n = 0;
  switch (RecogniseDocument(path)) {
    case DocumentKind::kPdf: n = kPdfConverter; break;
    case DocumentKind::kRtf: n = 19; break;
    case DocumentKind::kWord97: n = 49; break;
    case DocumentKind::kWordXml: n = 50; break;
    case DocumentKind::kOpenText: n = 51; break;
    case DocumentKind::kText: n = 52; break;
    case DocumentKind::kHtml: n = 54; break;
    case DocumentKind::kWordPerfect: n = 55; break;
    default: return false;
  }
  *number = n;
  *index = 0;
  return true;
}

bool TextConverters::OfficeAvailable() { return zt::shell::OfficeAvailable(); }

int TextConverters::OfficeTimeoutMs() {
  const char* t = std::getenv("ZT_OFFICE_TIMEOUT_MS");
  const long ms = t ? std::strtol(t, nullptr, 10) : 0;
  // Unset, non-numeric, zero or negative values all give 300000 ms, five minutes; "1500" gives
  // 1500.
  return ms > 0 ? static_cast<int>(ms) : 300000;
}

bool TextConverters::ConvertWithOffice(const std::string& source, const std::string& target,
                                       const std::string& filter, std::string* error,
                                       std::string* reason, const zt::shell::OfficeWait& wait,
                                       bool* cancelled) {
  if (cancelled) *cancelled = false;
  // Sets both texts at once and returns false, so each early exit below is a single statement.
  auto fail = [&](const std::string& why, const char* forUser) {
    if (error) *error = why;
    if (reason) *reason = forUser;
    return false;
  };
  std::error_code ec;
  const std::string absolute = fs::absolute(source, ec).string();
  if (ec || ::access(absolute.c_str(), R_OK) != 0)
    return fail(source + ": cannot be read", "The file cannot be read.");
  if (!OfficeAvailable())
    return fail("the office suite is not installed",
                "LibreOffice, which converts this kind of file, is not installed.");
  // This object must stay in scope until MoveInto has taken the result out of the folder.
  zt::shell::PrivateFolder out("office-out-");
  if (!out.Ok())
    return fail(std::string("no folder for the result: ") + std::strerror(errno),
                "There is no room for the converted file.");
  const zt::shell::OfficeResult r =
      zt::shell::OfficeConvert(absolute, filter, out.Path(), OfficeTimeoutMs(), wait);
  // Set before the success check, so that a caller can tell a cancelled run from a failed one.
  if (cancelled) *cancelled = r.cancelled;
  if (!r.ok)
    return fail(r.error, r.cancelled  ? "The conversion was cancelled."
                         : r.timedOut ? "LibreOffice took too long to convert the file."
                                      : "LibreOffice could not read the file: it may be damaged.");
  // MoveInto fills in error itself; only the user's wording is added here.
  if (MoveInto(r.produced, target, error)) return true;
  if (reason) *reason = "The converted file could not be written.";
  return false;
}

bool TextConverters::PdfText(const std::string& source, std::string* text, std::string* error,
                             std::string* reason) {
  // The lambda captures this by reference, so changing it later changes the reason that fail
  // reports.
  const char* forUser = "This PDF file is damaged or incomplete.";
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    if (reason) *reason = forUser;
    return false;
  };
  zt::pdf::OpenResult why = zt::pdf::OpenResult::kUnreadable;
  std::unique_ptr<zt::pdf::Document> doc;
  try {
    doc = zt::pdf::OpenFile(source, &why);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  // Tested before the null check, because a locked file deserves its own message rather than the
  // one for damage.
  if (why == zt::pdf::OpenResult::kLocked) {
    forUser = "This PDF file is locked by a password.";
    return fail("the PDF file is locked by a password");
  }
  if (!doc) return fail("not a readable PDF file");
  std::string out;
  const int pages = doc->PageCount();
  for (int i = 0; i < pages; ++i) {
    const std::optional<std::string> pageText = doc->PageText(i);
    // A page whose text cannot be had is skipped; it does not fail the document.
    if (!pageText) continue;
    // Pages "A" and "B" give "A\n", then "\nB\n": together "A\n\nB\n", with an empty line between
    // them.
    if (i > 0) out += "\n";
    out += *pageText;
    if (!out.empty() && out.back() != '\n') out += "\n";
  }
  *text = std::move(out);
  return true;
}

std::string TextConverters::RtfOfText(const std::string& utf8) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman Times New Roman;}}\n\\f0 ";
  for (char32_t c : zt::text::Decode(utf8)) {
    // Dropping the carriage return makes "\r\n" a single paragraph end.
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\\par\n";
    } else if (c == '\f') {
      out += "\\page\n";
    } else if (c == '\t') {
      // The space ends the control word, so "a\tb" becomes "a\tab b" and the b is not read as part
      // of the word.
      out += "\\tab ";
    } else if (c >= 0x20) {
      // Control characters below 0x20 that have no branch above are left out of the RTF.
      zt::rtf::AppendEscaped(out, c, {.codePage = false});
    }
  }
  out += "}\n";
  return out;
}

}  // namespace transmuto

// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the DAISY reader, over a book of several files: the
// input's first byte picks the file opened (a package, a navigation
// centre, a DTBook file) and the rest, cut at each "\n----\n", gives it
// and the files it may name, in this order: text.xml, a.smil,
// content.html, b.smil, more.xml.  Any book reads (its problems named,
// each once) without reading outside its folder, and each page is RTF.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/documents/formats/daisy.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

constexpr const char* kOpened[] = {"book.opf", "ncc.html", "book.xml"};
// The text of a file beside the book's folder, which no page may show.
constexpr std::string_view kOutside = "Not one of the book's own words: 7f3c91";
constexpr const char* kNamed[] = {"text.xml", "a.smil", "content.html", "b.smil", "more.xml"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The book's folder, inside one of the run's own: a name leading out
  // of it finds nothing there to read.
  static const zt::temp::ScopedFolder run("fuzz-");
  static const std::string folder = run.Path() + "/book";
  static const bool made = ::mkdir(folder.c_str(), 0700) == 0;
  Check(made);
  zt::files::ReplaceFile(run.Path() + "/outside.xml",
                         "<dtbook><book><p>" + std::string(kOutside) + "</p></book></dtbook>");
  for (const char* name : kOpened) ::unlink((folder + "/" + name).c_str());
  for (const char* name : kNamed) ::unlink((folder + "/" + name).c_str());
  const std::string opened = folder + "/" + kOpened[data[0] % 3];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t at = 0;
  for (int part = 0; at <= rest.size() && part < 6; ++part) {
    std::size_t end = rest.find("\n----\n", at);
    if (end == std::string_view::npos) end = rest.size();
    zt::files::ReplaceFile(part == 0 ? opened : folder + "/" + kNamed[part - 1],
                           rest.substr(at, end - at));
    at = end + 6;
  }
  const fileFormats::DaisyBook book = fileFormats::ReadDaisyBook(opened);
  for (const std::string& page : book.pages) Check(page.rfind("{\\rtf", 0) == 0);
  if (rest.find(kOutside) == std::string_view::npos)
    for (const std::string& page : book.pages) Check(page.find(kOutside) == std::string::npos);
  return 0;
}

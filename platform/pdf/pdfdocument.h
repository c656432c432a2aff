// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_PDF_PDFDOCUMENT_H
#define PLATFORM_PDF_PDFDOCUMENT_H

// PDF files read through poppler, which lives in a shared module of its
// own (kPopplerModule), loaded when the first PDF is opened: the program
// starts without poppler's libraries.  Poppler's complaints about damaged
// files never reach standard error; the caller reports the failure.
//
// Threads: any; one document is used by one thread at a time.  Calls of
// documents on several threads take turns inside the module (poppler's
// shared state is not guarded), all but the handing over of the pixels.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt::pdf {

inline constexpr const char* kPopplerModule = "libzt_pdf_poppler.so";

class Document {
 public:
  virtual ~Document() = default;
  virtual int32_t PageCount() const = 0;
  // The size of page index (from 0) in points, 1/72 inch; false when the
  // page cannot be read.
  virtual bool PageSize(int32_t index, double& width, double& height) const = 0;
  // The page's text in reading order, UTF-8; nothing when the page cannot
  // be read.
  virtual std::optional<std::string> PageText(int32_t index) const = 0;
  // The words of the page's text layer in reading order, each with its box
  // in points from the page's top left corner as Render draws it; empty for
  // a page without text, nothing when the page cannot be read.
  struct Word {
    std::string text;  // UTF-8
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  virtual std::optional<std::vector<Word>> PageWords(int32_t index) const = 0;
  // Draws the page, antialiased, at dpi in 32-bit ARGB pixels (blue in the
  // lowest byte of each), or with grey in 8-bit grey pixels (a quarter of
  // the memory to fill), and hands them to take; false when it cannot.
  using Pixels = std::function<void(const char* data, int32_t width, int32_t height,
                                    int32_t bytesPerRow)>;
  virtual bool Render(int32_t index, double dpi, const Pixels& take, bool grey = false) const = 0;
};

enum class OpenResult { kOpened, kUnreadable, kLocked };

// A document of bytes, which it reads in place (they must outlive it), or
// of a file.  Null, with why, when it is no PDF poppler reads or is locked
// by a password.  Raises zt::Error when the module cannot be loaded.
std::unique_ptr<Document> OpenBytes(const std::string& bytes, OpenResult* why = nullptr);
std::unique_ptr<Document> OpenFile(const std::string& path, OpenResult* why = nullptr);

// What the module gives: extern "C" Document* <kPopplerFactory>(bytes,
// size, path, result); bytes null to open the file at path.
inline constexpr const char* kPopplerFactory = "zt_pdf_open";
using PopplerFactory = Document* (*)(const char* bytes, std::size_t size, const char* path,
                                     OpenResult* result);

}  // namespace zt::pdf

#endif  // PLATFORM_PDF_PDFDOCUMENT_H

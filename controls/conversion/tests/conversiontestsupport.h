// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_TESTS_CONVERSIONTESTSUPPORT_H
#define CONTROLS_CONVERSION_TESTS_CONVERSIONTESTSUPPORT_H

// What the conversion tests share: a private runtime folder per test, and
// reading back the pages of a TIFF file.

#include <cstdint>
#include <string>
#include <vector>

namespace transmuto::testing {

// Points XDG_RUNTIME_DIR at a fresh private folder while it lives.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir();
  ~ScopedRuntimeDir();
  ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
  ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;
  const std::string& Path() const { return dir_; }

 private:
  std::string dir_, old_;
  bool hadOld_ = false;
};

struct TiffPageInfo {
  uint32_t width = 0, height = 0;
  uint16_t compression = 0, photometric = 0, bitsPerSample = 0, samplesPerPixel = 0;
  float xResolution = 0, yResolution = 0;
  std::vector<uint8_t> pixels;  // rows top-down, unpadded, as stored
};

// Every page of a TIFF file (empty when it cannot be read).
std::vector<TiffPageInfo> ReadTiffPages(const std::string& path);

// The bit of pixel (x, y) of a 1-bit page as stored (1 = set).
int BitAt(const TiffPageInfo& page, uint32_t x, uint32_t y);

// A PDF of letter pages, each holding its lines of text in Helvetica.
void WriteTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages);
// A word-processor document (.docx) of paragraphs; "\f" as a paragraph
// makes a page break.
void WriteDocx(const std::string& path, const std::vector<std::string>& paragraphs);
// A PostScript file of pages, each with one line of text.
void WritePostScript(const std::string& path, const std::vector<std::string>& pages);

}  // namespace transmuto::testing

#endif  // CONTROLS_CONVERSION_TESTS_CONVERSIONTESTSUPPORT_H

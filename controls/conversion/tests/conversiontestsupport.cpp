// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/tests/conversiontestsupport.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "outside/zipkit/ziparchive.h"
#include "platform/testing/testroots.h"

namespace transmuto::testing {

// Makes the input documents for the conversion tests and reads their TIFF results back. The
// writers build small PDF, DOCX and PostScript files from plain strings, escaping the text so that
// it cannot end a string or a tag. ReadTiffPages decodes a file into one TiffPageInfo per
// directory, and BitAt picks single pixels out of those rows. ScopedRuntimeDir copies the old
// XDG_RUNTIME_DIR before it sets its own, and its destructor restores it. That variable belongs to
// the whole process, so nested instances must end in reverse order.
ScopedRuntimeDir::ScopedRuntimeDir() : dir_(zt::testing::MakeTempDir("run")) {
  ::chmod(dir_.c_str(), 0700);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  hadOld_ = old != nullptr;
  if (old) old_ = old;
  ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
}

ScopedRuntimeDir::~ScopedRuntimeDir() {
  // A variable that was unset before is removed again, not left behind as an empty string.
  if (hadOld_) ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

std::vector<TiffPageInfo> ReadTiffPages(const std::string& path) {
  std::vector<TiffPageInfo> pages;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  // Returning 1 keeps libtiff's global handlers from printing, so an unreadable file shows only as
  // an empty result.
  TIFFOpenOptionsSetErrorHandlerExtR(
      options, [](TIFF*, void*, const char*, const char*, va_list) { return 1; }, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(
      options, [](TIFF*, void*, const char*, const char*, va_list) { return 1; }, nullptr);
  TIFF* tif = TIFFOpenExt(path.c_str(), "r", options);
  TIFFOpenOptionsFree(options);
  if (!tif) return pages;
  // Opening has already read the first directory, so the loop handles it before asking for the
  // next.
  do {
    TiffPageInfo p;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
    // The defaulted form fills in the standard value when a file leaves the tag out, such as 1
    // sample per pixel.
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &p.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samplesPerPixel);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &p.xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &p.yResolution);
    // Length of a stored row in whole bytes, without alignment padding: 5 for 40 pixels of 1 bit.
    const tmsize_t line = TIFFScanlineSize(tif);
    p.pixels.resize(static_cast<std::size_t>(line) * p.height);
    for (uint32_t y = 0; y < p.height; ++y) {
      if (TIFFReadScanline(tif, p.pixels.data() + static_cast<std::size_t>(line) * y, y, 0) != 1) {
        // A page with an unreadable row still counts as a page but has no pixels, so tests should
        // check for that before calling BitAt.
        p.pixels.clear();
        break;
      }
    }
    pages.push_back(std::move(p));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return pages;
}

int BitAt(const TiffPageInfo& page, uint32_t x, uint32_t y) {
  // Rows here are unpadded, so the line length is not the 4-byte stride of the source page. For x
  // = 10 the pixel is in byte 1, shifted right by 5. Neither the coordinates nor an empty pixel
  // buffer are checked.
  const std::size_t line = (page.width + 7) / 8;
  return (page.pixels[line * y + x / 8] >> (7 - x % 8)) & 1;
}

namespace {

// Parentheses delimit strings and the backslash escapes in both PDF and PostScript, so both
// writers use this.
std::string PdfEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// Quotes stay as they are, which is enough for text between tags but not for attribute values.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out.push_back(c);
  }
  return out;
}

}  // namespace

void WriteTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> objects;  // object n + 1
  const std::size_t n = pages.size();
  std::string kids;
  // Objects 1 to 3 are the catalog, the page tree and the font. Page i is then object 4 + 2i and
  // its content 5 + 2i, so two pages use 4 to 7. The order of the push_back calls must match these
  // numbers.
  for (std::size_t i = 0; i < n; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (std::size_t i = 0; i < n; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
                      "/F1 3 0 R >> >> /Contents " + std::to_string(5 + 2 * i) + " 0 R >>");
    // Text starts 72 points from the left and from the top of the 792-point page, and each T*
    // moves down 14 points. Long lines are not wrapped.
    std::string content = "BT /F1 12 Tf 72 720 Td 14 TL\n";
    for (const std::string& line : pages[i]) content += "(" + PdfEscape(line) + ") Tj T*\n";
    content += "ET\n";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, because the cross-reference table needs the byte where
    // it starts.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  // startxref must name the start of the table, so the size is saved before the table is added.
  const std::size_t xref = pdf.size();
  // The count is one more than the objects, as entry 0 heads the list of free ones.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char line[32];
    // A cross-reference entry must be exactly 20 bytes, which is why a space stands before the
    // newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  zt::testing::WriteFile(path, pdf);
}

void WriteDocx(const std::string& path, const std::vector<std::string>& paragraphs) {
  // The parts lie flat in a scratch folder under simple names; they get their package names when
  // added to the archive.
  const std::string dir = zt::testing::MakeTempDir("docx");
  zt::testing::WriteFile(dir + "/types.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  zt::testing::WriteFile(dir + "/rels.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  std::string body;
  for (const std::string& p : paragraphs) {
    if (p == "\f") body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    else body += "<w:p><w:r><w:t xml:space=\"preserve\">" + XmlEscape(p) + "</w:t></w:r></w:p>";
  }
  zt::testing::WriteFile(dir + "/document.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body>" + body + "</w:body></w:document>");
  // Clears away an earlier file at the path; a missing one is no error here.
  std::filesystem::remove(path);
  zt::zipkit::ZipArchive zip(path, zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
  zip.AddFile(dir + "/types.xml", "[Content_Types].xml");
  zip.AddFile(dir + "/rels.xml", "_rels/.rels");
  // This name must match the relationship target and, after its leading slash, the override in the
  // content types.
  zip.AddFile(dir + "/document.xml", "word/document.xml");
  zip.Commit();
}

void WritePostScript(const std::string& path, const std::vector<std::string>& pages) {
  std::string ps = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(pages.size()) + "\n%%EndComments\n";
  int n = 0;
  for (const std::string& text : pages) {
    ++n;
    ps += "%%Page: " + std::to_string(n) + " " + std::to_string(n) + "\n";
    // Comes before any drawing, since setpagedevice resets the graphics state and clears the page.
    ps += "<< /PageSize [612 792] >> setpagedevice\n";
    ps += "/Helvetica findfont 24 scalefont setfont 72 700 moveto (" + PdfEscape(text) + ") show\n";
    // A bar 468 points long and 8 thick marks each page without depending on a font.
    ps += "newpath 72 600 moveto 540 600 lineto 8 setlinewidth stroke\nshowpage\n";
  }
  ps += "%%EOF\n";
  zt::testing::WriteFile(path, ps);
}

}  // namespace transmuto::testing

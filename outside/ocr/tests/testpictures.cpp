// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/tests/testpictures.h"

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace zt::ocr::testing {
namespace {

// Qt resolves fonts only once a QGuiApplication exists, so each function here that draws text
// calls this first. An application that is already there is kept; one made here is never deleted.
// argc and argv are static because QGuiApplication refers to them for as long as it lives.
void NeedApp() {
  static int argc = 1;
  static char name[] = "zt_ocr_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

QString DejaVuSans() {
  NeedApp();
  const QString family = "DejaVu Sans";
  // QFont silently falls back to another family when the one asked for is missing, and QFontInfo
  // names the family really matched. Without this check the tests would run on glyphs of other
  // widths and shapes.
  if (QFontInfo(QFont(family)).family() != family) {
    throw std::runtime_error("DejaVu Sans is not installed (fonts-dejavu-core)");
  }
  return family;
}

}  // namespace

void WriteTiff(const std::string& path, int width, int height, int pages, int bits) {
  for (int i = 0; i < pages; ++i) {
    // Leptonica holds RGB in 32-bit pixels. Three samples per pixel are set below, so that the
    // fourth byte is not taken for an alpha channel.
    const int depth = bits == 24 ? 32 : bits;
    Pix* pix = pixCreate(width + i, height, depth);
    if (depth == 32) pixSetSpp(pix, 3);
    // Colour pixels hold red in the top byte: 0x20408000 is red 0x20, green 0x40, blue 0x80. A
    // 1-bit page stays as pixCreate cleared it, and zero is white at that depth.
    if (depth > 1) pixSetAllArbitrary(pix, depth == 8 ? 200 : 0x20408000);
    pixSetResolution(pix, 300, 300);
    // Group 4 codes only 1-bit pictures, so the deeper pages are compressed with ZIP.
    const l_int32 comp = bits == 1 ? IFF_TIFF_G4 : IFF_TIFF_ZIP;
    // The first page replaces any file at path, and the later ones are appended to it. With pages
    // at 0 no file is written.
    if (pixWriteTiff(path.c_str(), pix, comp, i == 0 ? "w" : "a") != 0) {
      pixDestroy(&pix);
      throw std::runtime_error("cannot write " + path);
    }
    pixDestroy(&pix);
  }
}

void WritePdf(const std::string& path, int pages, bool colour, bool small, bool asPicture) {
  NeedApp();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(small ? QPageSize(QSizeF(2, 1), QPageSize::Inch)
                           : QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Set before the painter begins, so that its coordinates are pixels at 300 dpi. The small page
  // is then 600 x 300 pixels, and the 600 x 160 picture below fits across it.
  writer.setResolution(300);
  QPainter p(&writer);
  for (int i = 0; i < pages; ++i) {
    // The writer's first page is open as soon as painting begins, so a new page is asked for only
    // between pages.
    if (i > 0) writer.newPage();
    const QString text = QString("Page %1 of the test file").arg(i + 1);
    const QColor ink = colour ? QColor(200, 30, 30) : QColor(0, 0, 0);
    if (asPicture) {
      QImage line(600, 160, QImage::Format_RGB32);
      line.fill(Qt::white);
      QPainter lp(&line);
      QFont font(DejaVuSans());
      font.setPixelSize(50);
      lp.setFont(font);
      lp.setPen(ink);
      lp.drawText(30, 120, text);
      // Painting on the picture has to end before the picture is drawn into the PDF.
      lp.end();
      p.drawImage(0, 0, line);
      continue;
    }
    p.setFont(QFont(DejaVuSans(), 12));
    p.setPen(ink);
    p.drawText(30, 120, text);
  }
}

std::string HeavyPdf(std::size_t contentBytes) {
  std::string content;
  // The loop stops at the first whole command that reaches contentBytes, so the stream can run
  // over by up to 13 bytes: 20 asked for gives two commands of 14 bytes, 28 in all. The Length
  // entry uses the real size.
  content.reserve(contentBytes + 64);
  while (content.size() < contentBytes) content += "0 0 m 1 1 l S\n";
  // An object's number is its position here plus one, and references such as "4 0 R" rely on it; a
  // change of order must change them too.
  const std::vector<std::string> objects = {
      "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
      "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R>>",
      "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream"};
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the object's number. The header is 9
    // bytes long, so object 1 starts at offset 9.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 5\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    char line[32];
    // An xref entry must be exactly 20 bytes, since readers find entries by multiplication; the
    // blank before the newline makes up the length. Object 1 gives "0000000009 00000 n ".
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    out += line;
  }
  return out + "trailer<</Size 5/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

void WriteTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages) {
  NeedApp();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
  QPainter p(&writer);
  QFont font(DejaVuSans());
  font.setPixelSize(50);
  p.setFont(font);
  for (std::size_t n = 0; n < pages.size(); ++n) {
    if (n > 0) writer.newPage();
    for (std::size_t line = 0; line < pages[n].size(); ++line) {
      // Baselines are 95 pixels apart: the last of 30 lines falls at 200 + 29 * 95 = 2955, within
      // the page's 3300 pixels. Nothing wraps or moves to a new page.
      p.drawText(150, 200 + static_cast<int>(line) * 95, QString::fromStdString(pages[n][line]));
    }
  }
}

std::string BookLine(int page, int line) {
  static const char* const kWords[] = {"reading", "students", "support", "the",   "page",
                                       "of",      "words",    "and",     "voice", "while",
                                       "each",    "sentence", "spoken",  "is",    "shown",
                                       "with",    "quiet",    "colour"};
  constexpr int kCount = sizeof kWords / sizeof *kWords;
  std::string text;
  for (int w = 0; w < 10; ++w) {
    if (!text.empty()) text += ' ';
    text += kWords[(page * 5 + line * 7 + w * 3) % kCount];
  }
  return text;
}

void WriteBookPdf(const std::string& path, int pages) {
  // A negative count would become a huge size once cast, so it is raised to 0.
  std::vector<std::vector<std::string>> text(static_cast<std::size_t>(std::max(pages, 0)));
  for (int n = 1; n <= pages; ++n) {
    for (int line = 0; line < 30; ++line) text[static_cast<std::size_t>(n - 1)].push_back(BookLine(n, line));
  }
  WriteTextPdf(path, text);
}

void WriteSetPdf(const std::string& path, const std::vector<PdfLine>& lines) {
  NeedApp();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
  QPainter p(&writer);
  for (const PdfLine& line : lines) {
    // The font is built anew for each line, since size and weight may change. Baselines are
    // absolute, so the lines may come in any order.
    QFont font(DejaVuSans());
    font.setPixelSize(line.pixelSize);
    font.setBold(line.bold);
    p.setFont(font);
    p.drawText(150, line.baseline, QString::fromStdString(line.text));
  }
}

RenderedPage RenderTextPage(const std::string& path, const std::vector<std::string>& lines,
                            int width, int height, int degrees) {
  QFont font(DejaVuSans());
  font.setPixelSize(50);  // 12 points at 300 dpi
  QImage img(width, height, QImage::Format_Grayscale8);
  img.fill(255);
  RenderedPage page;
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    // Measured against the picture itself, so that the metrics use the resolution the painter
    // draws at.
    const QFontMetrics m(font, &img);
    const int left = 150;
    int baseline = 150 + m.ascent();
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string word;
      int x = left;
      while (words >> word) {
        const QString w = QString::fromStdString(word);
        p.drawText(x, baseline, w);
        // boundingRect is relative to the start of the baseline, hence the shift. This box is only
        // a first estimate that places the search window below; the measured ink replaces it.
        const QRect r = m.boundingRect(w).translated(x, baseline);
        page.words.push_back(
            RenderedWord{word, OcrRect{r.left(), r.top(), r.right(), r.bottom()}, {x, baseline}});
        x += m.horizontalAdvance(w + " ");
      }
      baseline += m.lineSpacing() * 3 / 2;
    }
  }
  // The ink box: the dark pixels of the word drawn alone (a glyph may
  // reach under its neighbour, as the hook of a j does).
  for (RenderedWord& w : page.words) {
    const int margin = 30;
    // Box edges are inclusive, hence the + 1: left 150 and right 249 are 100 pixels, and the
    // window is 160 wide from x = 120. The margin catches ink outside the estimate.
    const QRect window(w.ink.left - margin, w.ink.top - margin,
                       w.ink.right - w.ink.left + 1 + 2 * margin,
                       w.ink.bottom - w.ink.top + 1 + 2 * margin);
    QImage alone(window.size(), QImage::Format_Grayscale8);
    alone.fill(255);
    {
      QPainter p(&alone);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QPoint(w.at.x, w.at.y) - window.topLeft(), QString::fromStdString(w.text));
    }
    // Starts inside out, so that the first dark pixel sets all four edges. A word without dark
    // pixels keeps right and bottom at -1.
    OcrRect ink{width, height, -1, -1};
    for (int y = 0; y < alone.height(); ++y) {
      const uchar* row = alone.constScanLine(y);
      for (int x = 0; x < alone.width(); ++x) {
        if (row[x] < 128) {
          ink.left = std::min(ink.left, x + window.left());
          ink.top = std::min(ink.top, y + window.top());
          ink.right = std::max(ink.right, x + window.left());
          ink.bottom = std::max(ink.bottom, y + window.top());
        }
      }
    }
    w.ink = ink;
  }
  if (degrees == 90) {
    img = img.transformed(QTransform().rotate(90));
    for (RenderedWord& w : page.words) {
      // (x, y) goes to (height - 1 - y, x).
      const OcrRect r = w.ink;
      // The old bottom edge becomes the left one. With height 1000, a box of 150,160,249,199
      // becomes 800,150,839,249. The word's at stays in the coordinates of the unturned page.
      w.ink = OcrRect{height - 1 - r.bottom, r.left, height - 1 - r.top, r.right};
    }
  }
  img.setDotsPerMeterX(11811);  // 300 dpi
  img.setDotsPerMeterY(11811);
  if (!img.save(QString::fromStdString(path), "PNG")) {
    throw std::runtime_error("cannot write " + path);
  }
  page.path = path;
  // Read after the turn, so a page turned by 90 degrees reports width and height exchanged.
  page.width = img.width();
  page.height = img.height();
  return page;
}

void WriteSpreadTiff(const std::string& path, const std::vector<std::string>& left,
                     const std::vector<std::string>& right) {
  const RenderedPage l = RenderTextPage(path + ".left.png", left, 1100, 900);
  const RenderedPage r = RenderTextPage(path + ".right.png", right, 1100, 900);
  PIX* lp = pixRead(l.path.c_str());
  PIX* rp = pixRead(r.path.c_str());
  // Removed before the null check, so the temporary pictures go even when one could not be read.
  std::remove(l.path.c_str());
  std::remove(r.path.c_str());
  if (!lp || !rp) throw std::runtime_error("cannot read the rendered pages");
  PIX* lb = pixConvertTo1(lp, 128);
  PIX* rb = pixConvertTo1(rp, 128);
  PIX* spread = pixCreate(3000, 1000, 1);
  pixClearAll(spread);
  pixRasterop(spread, 0, 0, 1100, 900, PIX_SRC, lb, 0, 0);
  // The right page starts 800 pixels beyond the left one's edge and 60 lower. It ends at 3000 x
  // 960, inside the spread.
  pixRasterop(spread, 1900, 60, 1100, 900, PIX_SRC, rb, 0, 0);
  pixSetResolution(spread, 300, 300);
  const bool ok = pixWrite(path.c_str(), spread, IFF_TIFF_G4) == 0;
  for (PIX* p : {lp, rp, lb, rb, spread}) pixDestroy(&p);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

void WriteScannedBookPage(const std::string& path) {
  std::vector<std::string> lines;
  for (int line = 0; line < 30; ++line) lines.push_back(BookLine(1, line));
  const RenderedPage page = RenderTextPage(path + ".png", lines, 2550, 3300);
  PIX* grey = pixRead(page.path.c_str());
  std::filesystem::remove(page.path);
  if (!grey) throw std::runtime_error("cannot read the rendered page");
  PIX* bilevel = pixConvertTo1(grey, 128);
  pixSetResolution(bilevel, 300, 300);
  const bool ok = pixWrite(path.c_str(), bilevel, IFF_TIFF_G4) == 0;
  pixDestroy(&grey);
  pixDestroy(&bilevel);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

void RepeatTiffPage(const std::string& page, int pages, const std::string& tiff) {
  TIFF* in = TIFFOpen(page.c_str(), "r");
  TIFF* out = in ? TIFFOpen(tiff.c_str(), "w") : nullptr;
  if (!out) {
    if (in) TIFFClose(in);
    throw std::runtime_error("cannot copy the page's picture");
  }
  // The compressed strips are read once and written unchanged for every page, so nothing is
  // decoded or encoded again.
  std::vector<std::string> strips(TIFFNumberOfStrips(in));
  for (tstrip_t i = 0; i < strips.size(); ++i) {
    strips[i].resize(static_cast<std::size_t>(TIFFRawStripSize(in, i)));
    TIFFReadRawStrip(in, i, strips[i].data(), static_cast<tmsize_t>(strips[i].size()));
  }
  for (int n = 0; n < pages; ++n) {
    // TIFFGetField writes through an untyped pointer, so the tags are grouped by the type libtiff
    // stores: 32-bit, 16-bit, then float.
    for (uint32_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP}) {
      uint32_t v = 0;
      TIFFGetField(in, tag, &v);
      TIFFSetField(out, tag, v);
    }
    for (uint32_t tag : {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_PHOTOMETRIC,
                         TIFFTAG_COMPRESSION, TIFFTAG_FILLORDER, TIFFTAG_RESOLUTIONUNIT}) {
      uint16_t v = 0;
      // Compression, fill order and photometric must match the source, because the raw strips make
      // sense only under them. The defaulted call also supplies values the source leaves out.
      if (TIFFGetFieldDefaulted(in, tag, &v)) TIFFSetField(out, tag, v);
    }
    for (uint32_t tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION}) {
      float v = 0;
      if (TIFFGetField(in, tag, &v)) TIFFSetField(out, tag, v);
    }
    TIFFSetField(out, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(out, TIFFTAG_PAGENUMBER, n, pages);
    for (tstrip_t i = 0; i < strips.size(); ++i)
      TIFFWriteRawStrip(out, i, strips[i].data(), static_cast<tmsize_t>(strips[i].size()));
    // Ends this page and starts an empty directory, which is why every tag is set again for each
    // page.
    TIFFWriteDirectory(out);
  }
  TIFFClose(out);
  TIFFClose(in);
}

}  // namespace zt::ocr::testing

// fontconfig keeps its configuration for the life of the process; under
// LeakSanitizer that reads as a leak of the font library, not of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

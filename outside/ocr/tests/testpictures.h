// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TESTS_TESTPICTURES_H
#define OUTSIDE_OCR_TESTS_TESTPICTURES_H

// Picture files for the OCR tests: blank TIFF pages, PDFs, and pages of
// known text rendered with Qt in DejaVu Sans, with the ink box of every
// word.

#include <cstddef>
#include <string>
#include <vector>

#include "outside/ocr/ocrtypes.h"

namespace zt::ocr::testing {

// A TIFF of pages pages; page i (0-based) is (width + i) pixels wide, so
// pages can be told apart.  bits: 1, 8 or 24.
void WriteTiff(const std::string& path, int width, int height, int pages = 1, int bits = 1);

// A PDF of pages pages, each with a line of text ("Page <n> of the test
// file", its baseline 30 by 120 pixels at 300 dpi from the top left):
// Letter, or small (2 x 1 inches) for tests that read many.  asPicture
// draws the line as a picture, so that the PDF carries no text.
void WritePdf(const std::string& path, int pages, bool colour = false, bool small = false,
              bool asPicture = false);

// A Letter PDF of one page whose drawing takes long: contentBytes of
// short lines in its content stream, uncompressed.
std::string HeavyPdf(std::size_t contentBytes);

// A Letter PDF that carries its text: each page its lines of words in
// DejaVu Sans, 12 points, from the top left margin.
void WriteTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages);

// The benchmarks' book: line (from 0) of page (from 1), ten words of a
// small vocabulary in an order that differs from line to line and page to
// page.
std::string BookLine(int page, int line);
// A Letter PDF of the book's pages, 30 lines each, as WriteTextPdf.
void WriteBookPdf(const std::string& path, int pages);

// A line of a PDF page set by hand: its baseline in pixels at 300 dpi from
// the top, its size in pixels (50 is 12 points), bold for a heading.
struct PdfLine {
  std::string text;
  int baseline = 0;
  int pixelSize = 50;
  bool bold = false;
};
// A Letter PDF of one page that carries its text: the lines in DejaVu
// Sans, from the left margin.
void WriteSetPdf(const std::string& path, const std::vector<PdfLine>& lines);

struct RenderedWord {
  std::string text;
  OcrRect ink;  // the pixels the glyphs cover
  struct {
    int x = 0, y = 0;  // where it was drawn (the baseline's start)
  } at;
};

struct RenderedPage {
  std::string path;  // a PNG at 300 dpi
  int width = 0;
  int height = 0;
  std::vector<RenderedWord> words;  // in reading order
};

// Lines of words in DejaVu Sans, 12 points at 300 dpi, from the top left
// margin; degrees turns the page clockwise after drawing (0 or 90).
RenderedPage RenderTextPage(const std::string& path, const std::vector<std::string>& lines,
                            int width = 2000, int height = 1000, int degrees = 0);

// A Letter page of 30 lines of the book (BookLine of page 1) at 300 dpi,
// black and white, Group 4: a scanned page of a book.
void WriteScannedBookPage(const std::string& path);

// The one-page TIFF page repeated pages times into tiff, its code copied
// as it is: a long book of that page, written in a moment.
void RepeatTiffPage(const std::string& page, int pages, const std::string& tiff);

// An open book scanned in one pass: two facing pages of lines (rendered
// as RenderTextPage does), a wide gutter between them and the right
// page's lines half a line lower, as a book lies; a black-and-white TIFF.
void WriteSpreadTiff(const std::string& path, const std::vector<std::string>& left,
                     const std::vector<std::string>& right);

}  // namespace zt::ocr::testing

#endif  // OUTSIDE_OCR_TESTS_TESTPICTURES_H

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_PDFWRITER_H
#define PLATFORM_GDI_PDFWRITER_H

// A PDF file written directly, without a raster of its pages: page
// pictures go in as they are kept (a CCITT Group 4 strip unchanged) or as
// their samples compressed once, and marks go over them as vector shapes
// and text in the standard Helvetica.  Coordinates are device pixels of
// the writer's resolution with the origin at the page's top-left, as on a
// printer context.  The bytes go into a new file beside the target that
// takes its name only at Close, so a failure leaves the old file, or none,
// and never half of one.
//
//   PdfWriter pdf(300);
//   if (!pdf.Open(path, &error)) ...
//   pdf.BeginPage(2550, 3300);
//   pdf.DrawImage(picture, {0, 0, 2550, 3300});
//   pdf.FillRect({300, 600, 900, 660}, Rgb(255, 255, 0), true);
//   pdf.EndPage();
//   if (!pdf.Close(&error)) ...

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/geometry.h"

namespace zt::gdi {

// A picture as the PDF file holds it.
struct PdfImage {
  enum class Coding {
    kSamples,  // data: rows top-down, each padded to whole bytes; Flate-compressed when written
    kCcittG4,  // data: one CCITT Group 4 strip as a TIFF file keeps it (bits most significant first)
    kDct,      // data: a JPEG file
  };
  Coding coding = Coding::kSamples;
  int width = 0, height = 0;
  int components = 1;        // 1 grey, 3 red-green-blue
  int bitsPerComponent = 8;  // 1 or 8
  // Bilevel pictures: a 1 bit of the picture (as its TIFF file decodes)
  // is black, as on a page kept min-is-white; else a 1 bit is white.
  bool oneIsBlack = true;
  std::string data;
};

class PdfWriter {
 public:
  explicit PdfWriter(int dpi = 300);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Starts the file; false, with the reason, when it cannot be created.
  bool Open(const std::string& path, std::string* error = nullptr);
  int Dpi() const { return dpi_; }
  // A page of width x height device pixels.
  void BeginPage(int width, int height);
  void DrawImage(const PdfImage& image, const Rect& target);
  // multiply: the colour darkens what lies under it, as an AND onto the
  // page does, so ink stays visible under a highlight.
  void FillRect(const Rect& area, Colour colour, bool multiply = false);
  void StrokeRect(const Rect& area, Colour colour, double penWidth, bool multiply = false);
  void StrokeEllipse(const Rect& area, Colour colour, double penWidth, bool multiply = false);
  // One line of text in Helvetica of that height in points, its baseline
  // at y; text is WinAnsi bytes (see ToWinAnsi).
  void DrawText(double x, double baseline, double points, std::string_view text, Colour colour);
  // What is drawn between them shows only inside area.
  void BeginClip(const Rect& area);
  void EndClip();
  void EndPage();
  // Finishes the file and gives it its name; false, with the reason, when
  // a write failed (the target is then as it was).
  bool Close(std::string* error = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  int dpi_;
};

// UTF-8 text as WinAnsi (code page 1252) bytes; nullopt when a character
// has no place in it or the UTF-8 is broken.
std::optional<std::string> ToWinAnsi(std::string_view utf8);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PDFWRITER_H

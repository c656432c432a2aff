// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/pdfwriter.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::gdi {

namespace {

// Objects the file always has; the others follow in the order written.
constexpr int kCatalog = 1, kPages = 2, kFont = 3, kMultiply = 4, kFirstFree = 5;

// Three decimals at most, trailing zeros dropped; by std::to_chars, which
// a page's hundreds of numbers take far quicker than printf's formatting.
std::string Number(double v) {
  // Values that would round to 0.000 are caught first, so that -0.0004 does not come out as "-0".
  if (std::fabs(v) < 0.0005) return "0";
  char buffer[400];  // the widest double in fixed notation
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  if (error != std::errc()) return "0";  // no finite number
  std::string s(buffer, end);
  // Three decimals are present here, so the cut stops at the point at the latest: 100.000 becomes
  // "100." and then "100", and 0.240 becomes "0.24".
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// PDF takes red, green and blue as fractions from 0 to 1: a byte of 128 is written as 0.502.
std::string ColourOperands(Colour c) {
  return Number(RedOf(c) / 255.0) + " " + Number(GreenOf(c) / 255.0) + " " +
         Number(BlueOf(c) / 255.0);
}

// A PDF string literal of bytes: the delimiters, the backslash and every
// byte outside printable ASCII escaped.
std::string Literal(std::string_view bytes) {
  std::string out = "(";
  for (unsigned char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      // Room for the backslash, three digits and the ending zero. The code is padded to three
      // digits so that a digit after it in the text is not read as part of it: byte 0xE9 becomes
      // \351.
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

// compressBound gives room for the worst case; compress2 then leaves the length used in size, and
// the second resize cuts the string to it.
bool Deflate(std::string_view in, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                Z_BEST_SPEED) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

// Objects go out through Put as soon as they are complete, while a page's drawing operators gather
// in content until EndPage, because a stream states its length ahead of its data.
struct PdfWriter::Impl {
  files::NewFile file;
  std::string path;
  // Counts the bytes Put has accepted, those still in buffer included, so it is the file position
  // of the next byte even before a flush.
  uint64_t written = 0;
  int error = 0;        // the errno of the first failed write
  std::string failure;  // or the words of another failure
  // Object number to the position of its header, from which Close builds the cross-reference
  // table.
  std::map<int, uint64_t> offsets;
  std::vector<int> pageObjects;
  int nextObject = kFirstFree;
  // The page being drawn.
  bool inPage = false;
  int pageWidth = 0, pageHeight = 0;
  std::string content;
  std::vector<std::pair<std::string, int>> images;  // name, object
  bool usesFont = false, usesMultiply = false;
  int clips = 0;

  // The bytes go to the file in large writes: a page is a dozen small
  // pieces, and a write of its own for each made the system's work most
  // of a book's printing.
  static constexpr std::size_t kBuffer = 256 * 1024;
  std::string buffer;

  // After a failure nothing more is accepted, and Close reports it. With 200 KiB waiting, a piece
  // of 100 KiB first flushes the 200 and then waits itself; a piece of 256 KiB or more that does
  // not fit goes straight to the file, after the flush that keeps the order.
  void Put(std::string_view bytes) {
    if (error != 0 || !failure.empty()) return;
    written += bytes.size();
    if (buffer.size() + bytes.size() <= kBuffer) {
      buffer.append(bytes);
      return;
    }
    Flush();
    if (bytes.size() < kBuffer)
      buffer.append(bytes);
    else
      Write(bytes);
  }
  void Flush() {
    if (!buffer.empty()) Write(buffer);
    buffer.clear();
  }
  void Write(std::string_view bytes) {
    // Only the first error is kept. EIO stands in when the file gives no error number, since an
    // error of 0 would count as success.
    if (error == 0 && !file.Write(bytes)) error = file.Error() != 0 ? file.Error() : EIO;
  }
  void BeginObject(int number) {
    // The position must be taken before the header is put, as the table has to point at the
    // object's number.
    offsets[number] = written;
    Put(std::to_string(number) + " 0 obj\n");
  }
  void Stream(int number, const std::string& dictionary, std::string_view data) {
    BeginObject(number);
    // The length counts the data alone, without the line break put before endstream.
    Put("<<" + dictionary + " /Length " + std::to_string(data.size()) + ">>\nstream\n");
    Put(data);
    Put("\nendstream\nendobj\n");
  }
  void Object(int number, const std::string& body) {
    BeginObject(number);
    Put(body + "\nendobj\n");
  }
  // Call it after the "q" of a shape, so that the shape's "Q" brings back the normal blending. The
  // flag makes EndPage name /Mul in the page's resources.
  void SetBlend(bool multiply) {
    if (multiply) {
      usesMultiply = true;
      content += "/Mul gs\n";
    }
  }
};

// A resolution of zero or less becomes 300, which keeps the divisions by dpi_ valid.
PdfWriter::PdfWriter(int dpi) : d_(std::make_unique<Impl>()), dpi_(dpi > 0 ? dpi : 300) {}
// Defined here, where Impl is complete, because the unique_ptr has to delete it.
PdfWriter::~PdfWriter() = default;

bool PdfWriter::Open(const std::string& path, std::string* error) {
  d_->path = path;
  if (!d_->file.Create(path)) {
    if (error) *error = "Cannot write " + path + ": " + files::ErrorText(d_->file.Error());
    return false;
  }
  // The binary comment tells transfer programs the file is not text.
  d_->Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  return true;
}

void PdfWriter::BeginPage(int width, int height) {
  // A page left open is finished first, so its content is not lost when the fields are cleared.
  if (d_->inPage) EndPage();
  d_->inPage = true;
  d_->pageWidth = std::max(1, width);
  d_->pageHeight = std::max(1, height);
  d_->content.clear();
  d_->images.clear();
  d_->usesFont = d_->usesMultiply = false;
  d_->clips = 0;
  // Device pixels from the top-left corner.
  const double s = 72.0 / dpi_;
  // Scales pixels to points and turns the y axis downwards: at 300 dpi a page 3300 high gives
  // "0.24 0 0 -0.24 0 792 cm", so y 0 lands at 792 points, the top edge.
  d_->content = Number(s) + " 0 0 " + Number(-s) + " 0 " + Number(d_->pageHeight * s) + " cm\n";
}

// The picture becomes an object of the file at once, and the page content only refers to it by
// name. PDF puts a picture's top row at y 1 of a unit square, so a target of {0, 0, 2550, 3300}
// gets "2550 0 0 -3300 0 3300 cm", which brings that row to y 0.
void PdfWriter::DrawImage(const PdfImage& image, const Rect& target) {
  if (!d_->inPage || image.width <= 0 || image.height <= 0 || target.Width() <= 0 ||
      target.Height() <= 0)
    return;
  const bool bilevel = image.bitsPerComponent == 1;
  std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                     " /Height " + std::to_string(image.height) + " /BitsPerComponent " +
                     std::to_string(image.bitsPerComponent) + " /ColorSpace " +
                     (image.components == 3 ? "/DeviceRGB" : "/DeviceGray");
  std::string compressed;
  std::string_view data = image.data;
  switch (image.coding) {
    case PdfImage::Coding::kCcittG4:
      // The filter gives the code's black runs as 0 (black in DeviceGray)
      // unless BlackIs1; a min-is-black page shows those runs white.
      dict += " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " +
              std::to_string(image.width) + " /Rows " + std::to_string(image.height) +
              (image.oneIsBlack ? "" : " /BlackIs1 true") + " >>";
      break;
    case PdfImage::Coding::kDct:
      dict += " /Filter /DCTDecode";
      break;
    case PdfImage::Coding::kSamples:
      if (!Deflate(image.data, compressed)) {
        d_->failure = "The page picture could not be compressed.";
        return;
      }
      // The view now points into compressed, which must live until Stream has put the bytes.
      data = compressed;
      dict += " /Filter /FlateDecode";
      // A 0 sample of DeviceGray is black.
      if (bilevel && image.oneIsBlack) dict += " /Decode [1 0]";
      break;
  }
  const int object = d_->nextObject++;
  d_->Stream(object, dict, data);
  // Names start again at Im0 on each page, while object numbers run on through the file.
  const std::string name = "Im" + std::to_string(d_->images.size());
  d_->images.emplace_back(name, object);
  // The unit square, flipped back upright, onto the target.
  d_->content += "q " + Number(target.Width()) + " 0 0 " + Number(-target.Height()) + " " +
                 Number(target.left) + " " + Number(target.bottom) + " cm /" + name + " Do Q\n";
}

void PdfWriter::FillRect(const Rect& area, Colour colour, bool multiply) {
  if (!d_->inPage || area.Width() <= 0 || area.Height() <= 0) return;
  d_->content += "q\n";
  d_->SetBlend(multiply);
  d_->content += ColourOperands(colour) + " rg " + Number(area.left) + " " + Number(area.top) +
                 " " + Number(area.Width()) + " " + Number(area.Height()) + " re f Q\n";
}

void PdfWriter::StrokeRect(const Rect& area, Colour colour, double penWidth, bool multiply) {
  if (!d_->inPage || penWidth <= 0) return;
  d_->content += "q\n";
  d_->SetBlend(multiply);
  // A PDF stroke is centred on its path, so the path moves in by half the pen: area {10, 10, 110,
  // 60} with a pen of 4 gives "12 12 96 46 re", and the ink reaches just to the area's edges.
  const double h = penWidth / 2;
  d_->content += ColourOperands(colour) + " RG " + Number(penWidth) + " w " +
                 Number(area.left + h) + " " + Number(area.top + h) + " " +
                 Number(std::max(0.0, area.Width() - penWidth)) + " " +
                 Number(std::max(0.0, area.Height() - penWidth)) + " re S Q\n";
}

void PdfWriter::StrokeEllipse(const Rect& area, Colour colour, double penWidth, bool multiply) {
  if (!d_->inPage || penWidth <= 0) return;
  const double h = penWidth / 2;
  const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
  const double rx = std::max(0.0, area.Width() / 2.0 - h), ry = std::max(0.0, area.Height() / 2.0 - h);
  // Four Bezier quarters.
  constexpr double k = 0.5523;
  const double ox = rx * k, oy = ry * k;
  // Starts at the rightmost point and goes by the bottom, left and top back to it. The path is
  // kept apart in p because colour, width and blending must be set before a path begins.
  std::string p = Number(cx + rx) + " " + Number(cy) + " m\n";
  p += Number(cx + rx) + " " + Number(cy + oy) + " " + Number(cx + ox) + " " + Number(cy + ry) +
       " " + Number(cx) + " " + Number(cy + ry) + " c\n";
  p += Number(cx - ox) + " " + Number(cy + ry) + " " + Number(cx - rx) + " " + Number(cy + oy) +
       " " + Number(cx - rx) + " " + Number(cy) + " c\n";
  p += Number(cx - rx) + " " + Number(cy - oy) + " " + Number(cx - ox) + " " + Number(cy - ry) +
       " " + Number(cx) + " " + Number(cy - ry) + " c\n";
  p += Number(cx + ox) + " " + Number(cy - ry) + " " + Number(cx + rx) + " " + Number(cy - oy) +
       " " + Number(cx + rx) + " " + Number(cy) + " c\n";
  d_->content += "q\n";
  d_->SetBlend(multiply);
  d_->content += ColourOperands(colour) + " RG " + Number(penWidth) + " w\n" + p + "S Q\n";
}

void PdfWriter::DrawText(double x, double baseline, double points, std::string_view text,
                         Colour colour) {
  if (!d_->inPage || text.empty() || points <= 0) return;
  // Makes EndPage list the font as /F1. The size below is in pixels: 12 points at 300 dpi give 50.
  d_->usesFont = true;
  // The size in device pixels; the text matrix turns the glyphs upright in
  // the flipped page space.
  d_->content += "BT /F1 " + Number(points * dpi_ / 72.0) + " Tf " + ColourOperands(colour) +
                 " rg 1 0 0 -1 " + Number(x) + " " + Number(baseline) + " Tm " + Literal(text) +
                 " Tj ET\n";
}

// "W n" makes the rectangle the clip without painting it. The "q" stays open until EndClip, so
// nested clips show only their common part.
void PdfWriter::BeginClip(const Rect& area) {
  if (!d_->inPage) return;
  d_->content += "q " + Number(area.left) + " " + Number(area.top) + " " + Number(area.Width()) +
                 " " + Number(area.Height()) + " re W n\n";
  ++d_->clips;
}

void PdfWriter::EndClip() {
  // A call without an open clip is ignored, as an extra "Q" would unbalance the page's saved
  // states.
  if (!d_->inPage || d_->clips == 0) return;
  d_->content += "Q\n";
  --d_->clips;
}

void PdfWriter::EndPage() {
  if (!d_->inPage) return;
  d_->inPage = false;
  // Clips still open are closed here, so that each "q" in the content has its "Q".
  for (; d_->clips > 0; --d_->clips) d_->content += "Q\n";
  const int contents = d_->nextObject++;
  std::string packed;
  // The content is valid uncompressed too, so a failed compression does not fail the file.
  if (Deflate(d_->content, packed))
    d_->Stream(contents, " /Filter /FlateDecode", packed);
  else
    d_->Stream(contents, "", d_->content);
  // Lists only what the page used. The font and blend objects have fixed numbers, so they can be
  // referred to before Close writes them.
  std::string resources = "<<";
  if (!d_->images.empty()) {
    resources += " /XObject <<";
    for (const auto& [name, object] : d_->images)
      resources += " /" + name + " " + std::to_string(object) + " 0 R";
    resources += " >>";
  }
  if (d_->usesFont) resources += " /Font << /F1 " + std::to_string(kFont) + " 0 R >>";
  if (d_->usesMultiply) resources += " /ExtGState << /Mul " + std::to_string(kMultiply) + " 0 R >>";
  resources += " >>";
  const double s = 72.0 / dpi_;
  const int page = d_->nextObject++;
  d_->Object(page, "<< /Type /Page /Parent " + std::to_string(kPages) + " 0 R /MediaBox [0 0 " +
                       Number(d_->pageWidth * s) + " " + Number(d_->pageHeight * s) +
                       "] /Resources " + resources + " /Contents " + std::to_string(contents) +
                       " 0 R >>");
  d_->pageObjects.push_back(page);
}

bool PdfWriter::Close(std::string* error) {
  EndPage();
  auto fail = [&](const std::string& why) {
    d_->file.Discard();
    if (error) *error = "Cannot write " + d_->path + ": " + why;
    return false;
  };
  // Tested before the closing objects are put, so a writer that was never opened fails with its
  // own reason.
  if (!d_->file.IsOpen()) return fail("the file was not started.");
  // The page list is complete only now, which is why the fixed objects come last in the file; PDF
  // finds objects by the table, not by their order.
  std::string kids;
  for (int p : d_->pageObjects) kids += std::to_string(p) + " 0 R ";
  d_->Object(kCatalog, "<< /Type /Catalog /Pages " + std::to_string(kPages) + " 0 R >>");
  d_->Object(kPages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                         std::to_string(d_->pageObjects.size()) + " >>");
  d_->Object(kFont,
             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  d_->Object(kMultiply, "<< /Type /ExtGState /BM /Multiply >>");
  // Taken before the table is put, as startxref must give the table's own position.
  const uint64_t xref = d_->written;
  std::string table = "xref\n0 " + std::to_string(d_->nextObject) + "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, hence the space before the line break. A file of one page
  // with one picture has the fixed objects 1 to 4, picture 5, content 6 and page 7, so the size
  // given is 8.
  for (int n = 1; n < d_->nextObject; ++n) {
    char line[24];
    const auto at = d_->offsets.find(n);
    if (at == d_->offsets.end())
      std::snprintf(line, sizeof line, "0000000000 65535 f \n");
    else
      std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(at->second));
    table += line;
  }
  d_->Put(table);
  d_->Put("trailer\n<< /Size " + std::to_string(d_->nextObject) + " /Root " +
          std::to_string(kCatalog) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  // The last bytes must leave the buffer before the errors are looked at, and Commit comes after
  // both checks so that a failed file never takes the target's name.
  d_->Flush();
  if (!d_->failure.empty()) return fail(d_->failure);
  if (d_->error != 0) return fail(files::ErrorText(d_->error));
  if (!d_->file.Commit()) return fail(files::ErrorText(d_->file.Error()));
  return true;
}

std::optional<std::string> ToWinAnsi(std::string_view utf8) {
  if (!text::IsValidUtf8(utf8)) return std::nullopt;
  std::string out;
  for (char32_t c : text::Decode(utf8)) {
    const int code = text::Cp1252Code(c);
    // A '?' that was not one in the text is taken to mean that the character has no code.
    if (code == '?' && c != U'?') return std::nullopt;
    // Of the control characters only tab, carriage return and line feed pass; one refused
    // character refuses the whole text.
    if (code < 32 && c != U'\t' && c != U'\r' && c != U'\n') return std::nullopt;
    if (code == 0x7F) return std::nullopt;
    out += static_cast<char>(code);
  }
  return out;
}

}  // namespace zt::gdi

// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/pdfwriter.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <filesystem>
#include <memory>

#include "platform/core/files.h"
#include "platform/core/roots.h"

namespace zt::gdi {
namespace {

// Writes PDF files with PdfWriter and reads them back with poppler, so the checks rest on what
// another program sees on the page. Picture fills an image and names the output file, the test
// draws and closes the PDF, and Render turns its first page into pixels and text. Other tests
// check that an unfinished or impossible write leaves the disk as it was, and which texts
// ToWinAnsi accepts. The files share one folder under the temporary root.
std::string Dir() {
  const std::string d = zt::roots::TempDir() + "/pdfwriter";
  std::filesystem::create_directories(d);
  return d;
}

struct Rendered {
  poppler::image image;
  std::string text;
  // 0x00RRGGBB
  uint32_t At(int x, int y) const {
    // Rows lie bytes_per_row apart, which may be more than four bytes times the width.
    const auto* row = reinterpret_cast<const uint8_t*>(image.const_data()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(image.bytes_per_row());
    // The bytes of a pixel lie in the order blue, green, red, alpha, so red is at offset 2.
    return uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4];
  }
};

// The first page at 100 dpi, and its text.
Rendered Render(const std::string& path) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  EXPECT_TRUE(doc);
  // EXPECT_TRUE does not leave the function, so a file that did not load must be caught here
  // before it is dereferenced.
  if (!doc) return {};
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  poppler::page_renderer renderer;
  const poppler::byte_array text = page->text().to_utf8();
  return {renderer.render_page(page.get(), 100, 100), std::string(text.begin(), text.end())};
}

// A 2 x 1 inch page at 100 dpi: a picture of the left half, then a
// yellow bar over its top rows multiplied onto it, and a line of text.
std::string Picture(PdfImage& image, bool oneIsBlack) {
  image.width = 100;
  image.height = 100;
  if (image.bitsPerComponent == 1) {
    image.oneIsBlack = oneIsBlack;
    // Left half of each row ink, right half paper.
    const uint8_t ink = oneIsBlack ? 0xff : 0x00, paper = oneIsBlack ? 0x00 : 0xff;
    // 100 pixels of one bit take 13 bytes, with 4 bits to spare at the end of each row. The ink
    // ends inside byte 6, which is why that byte is put together from two halves.
    for (int y = 0; y < 100; ++y)
      for (int b = 0; b < 13; ++b) image.data += static_cast<char>(b < 6 ? ink : b == 6 ? (ink & 0xf0) | (paper & 0x0f) : paper);
  } else {
    // All components get the same value, so the grey and the colour picture are both plain black
    // and white and meet the same expectations.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        for (int c = 0; c < image.components; ++c) image.data += static_cast<char>(x < 50 ? 0 : 0xff);
  }
  return Dir() + "/picture.pdf";
}

TEST(PdfWriter, PicturesShapesAndTextShowWhereTheyWereDrawn) {
  struct Case {
    const char* name;
    int bits, components;
    bool oneIsBlack;
  } cases[] = {{"bilevel, 1 black", 1, 1, true},
               {"bilevel, 1 white", 1, 1, false},
               {"grey", 8, 1, false},
               {"colour", 8, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfImage image;
    image.bitsPerComponent = c.bits;
    image.components = c.components;
    const std::string path = Picture(image, c.oneIsBlack);
    PdfWriter pdf(100);
    std::string error;
    ASSERT_TRUE(pdf.Open(path, &error)) << error;
    // The writer has 100 units to the inch, so this page is 2 x 1 inches. Rendered at 100 dpi, one
    // unit is one pixel and the drawing coordinates can be probed directly.
    pdf.BeginPage(200, 100);
    pdf.DrawImage(image, {0, 0, 100, 100});
    pdf.FillRect({0, 0, 200, 20}, Rgb(255, 255, 0), true);
    // The probe at (150, 30) falls on the top edge of this frame, the one at (150, 45) in its
    // hollow middle.
    pdf.StrokeRect({120, 30, 180, 60}, Rgb(255, 0, 0), 2);
    // Parentheses delimit strings in PDF, so they are in the text to show that they survive the
    // writing. The e acute has a WinAnsi code, so the optional holds a value.
    pdf.DrawText(110, 90, 12, *ToWinAnsi("Caf\xC3\xA9 (note)"), 0);
    pdf.EndPage();
    pdf.BeginPage(100, 200);  // a second page, of another shape
    // The second page had no EndPage; Close has to finish it, as the count of two pages below
    // shows.
    ASSERT_TRUE(pdf.Close(&error)) << error;

    const Rendered page = Render(path);
    ASSERT_EQ(page.image.width(), 200);
    ASSERT_EQ(page.image.height(), 100);
    EXPECT_EQ(page.At(20, 50), 0x000000u) << std::hex << page.At(20, 50);
    EXPECT_EQ(page.At(80, 50), 0xffffffu) << std::hex << page.At(80, 50);
    // Multiplied: the ink stays black under the yellow, the paper turns
    // yellow.
    EXPECT_EQ(page.At(20, 10), 0x000000u) << std::hex << page.At(20, 10);
    EXPECT_EQ(page.At(80, 10), 0xffff00u) << std::hex << page.At(80, 10);
    EXPECT_EQ(page.At(150, 30), 0xff0000u) << std::hex << page.At(150, 30);
    EXPECT_EQ(page.At(150, 45), 0xffffffu);
    EXPECT_NE(page.text.find("Caf\xC3\xA9 (note)"), std::string::npos) << page.text;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    ASSERT_EQ(doc->pages(), 2);
    std::unique_ptr<poppler::page> second(doc->create_page(1));
    // Poppler gives page sizes in points: 100 units are one inch, 72 points, and 200 units are
    // 144.
    EXPECT_EQ(second->page_rect().width(), 72.0);
    EXPECT_EQ(second->page_rect().height(), 144.0);
  }
}

TEST(PdfWriter, AFileNotFinishedOrNotWritableLeavesWhatWasThere) {
  const std::string path = Dir() + "/kept.pdf";
  ASSERT_EQ(files::ReplaceFile(path, "the old file"), files::ReplaceResult::kOk);
  {
    PdfWriter pdf;
    ASSERT_TRUE(pdf.Open(path));
    pdf.BeginPage(100, 100);
    pdf.FillRect({0, 0, 10, 10}, 0);
  }  // abandoned: no Close
  EXPECT_EQ(files::ReadFile(path).value_or(""), "the old file");
  // The trailing dot in the pattern matters: kept.pdf itself may stay, but no file with a further
  // suffix may be left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(Dir()))
    EXPECT_EQ(entry.path().filename().string().find("kept.pdf."), std::string::npos) << entry.path();

  PdfWriter nowhere;
  std::string error;
  const std::string missing = Dir() + "/no-such-folder/page.pdf";
  EXPECT_FALSE(nowhere.Open(missing, &error));
  // Only the part up to the colon is compared; the reason after it is left open.
  EXPECT_NE(error.find("Cannot write " + missing + ": "), std::string::npos) << error;
  // A writer that never opened has nothing to finish, so Close fails too and makes no file.
  EXPECT_FALSE(nowhere.Close(&error));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(PdfWriter, TextIsWinAnsiOrRefused) {
  // A text with a character outside WinAnsi gives nullopt as a whole, so a real question mark
  // stays distinct from a refusal. Literals are split before the 5 because a hex escape would
  // otherwise take that digit in as well.
  struct Case {
    const char* utf8;
    std::optional<std::string> bytes;
  } cases[] = {
      {"plain", "plain"},
      {"Caf\xC3\xA9 \xE2\x82\xAC" "5", std::string("Caf\xE9 \x80" "5")},  // e acute, euro
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", std::string("\x93quoted\x94")},
      {"line\r\nbreak\ttab", "line\r\nbreak\ttab"},
      {"?", "?"},
      {"\xCE\xA9mega", std::nullopt},  // Greek
      {"\xC2\x81", std::nullopt},      // a code WinAnsi leaves unused
      {"bell\x07", std::nullopt},
      {"\xFF broken", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWinAnsi(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace zt::gdi

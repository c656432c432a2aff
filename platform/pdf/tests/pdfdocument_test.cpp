// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/pdf/pdfdocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/testing/testroots.h"

namespace zt::pdf {
namespace {

// One page of 200 x 100 points with a line of text, its cross-reference
// table computed so that no repair is needed.
std::string OnePagePdf(const std::string& content = "BT /F1 24 Tf 20 40 Td (Hello page) Tj ET") {
  // The position decides the object number: the first entry becomes object 1, the second 2, and
  // references such as "3 0 R" count on that order.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R"
      " /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  // Six entries: the free one that heads the table, and the five objects.
  std::string xref = "xref\n0 6\n0000000000 65535 f \n";
  int number = 1;
  for (const std::string& body : objects) {
    char offset[32];
    // The size before the object is appended is its offset. The header takes 9 bytes, so the first
    // entry reads 0000000009. An entry must be 20 bytes long, hence the blank before the line
    // break.
    std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", pdf.size());
    xref += offset;
    pdf += std::to_string(number++) + " 0 obj\n" + body + "\nendobj\n";
  }
  // Taken before the table is appended, so startxref points at its first byte.
  const std::size_t at = pdf.size();
  pdf += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  return pdf;
}

TEST(PdfDocument, APageGivesItsSizeTextAndPixelsFromBytesAndFromItsFile) {
  const std::string bytes = OnePagePdf();
  const std::string path = testing::MakeTempDir("pdf") + "/page.pdf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // OpenFile reads it.
  std::ofstream(path, std::ios::binary) << bytes;
  for (bool fromFile : {false, true}) {
    OpenResult why = OpenResult::kUnreadable;
    const auto doc = fromFile ? OpenFile(path, &why) : OpenBytes(bytes, &why);
    ASSERT_TRUE(doc) << fromFile;
    EXPECT_EQ(why, OpenResult::kOpened);
    ASSERT_EQ(doc->PageCount(), 1);
    double w = 0, h = 0;
    ASSERT_TRUE(doc->PageSize(0, w, h));
    EXPECT_DOUBLE_EQ(w, 200);
    EXPECT_DOUBLE_EQ(h, 100);
    ASSERT_TRUE(doc->PageText(0).has_value());
    EXPECT_NE(doc->PageText(0)->find("Hello page"), std::string::npos);
    int32_t width = 0, height = 0, dark = 0;
    // 144 dpi is two pixels per point, so 200 x 100 points give 400 x 200 pixels. The byte at 4 *
    // x is the pixel's blue, low where black text covers the white page.
    ASSERT_TRUE(doc->Render(0, 144, [&](const char* data, int32_t wide, int32_t high, int32_t stride) {
      width = wide, height = high;
      for (int32_t y = 0; y < high; ++y)
        for (int32_t x = 0; x < wide; ++x)
          if (static_cast<unsigned char>(data[y * stride + 4 * x]) < 128) ++dark;
    }));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    EXPECT_GT(dark, 0) << "the text is drawn";
    // The text layer's words, boxed in points from the top left.
    const auto words = doc->PageWords(0);
    ASSERT_TRUE(words.has_value());
    ASSERT_EQ(words->size(), 2u);
    EXPECT_EQ((*words)[0].text, "Hello");
    EXPECT_EQ((*words)[1].text, "page");
    // The content starts its text at x 20, y 40 measured from the bottom; from the top of the
    // 100-point page the baseline lies at 60.
    EXPECT_NEAR((*words)[0].left, 20, 1);
    EXPECT_GT((*words)[1].left, (*words)[0].right);
    for (const auto& word : *words) {
      // With a 24-point font the box must reach more than half the font size above the baseline,
      // so its top is less than 48.
      EXPECT_LT(word.top, 60 - 12) << word.text;  // above the baseline, 60 from the top
      EXPECT_GT(word.bottom, 60 - 1) << word.text;
      EXPECT_LT(word.bottom, 60 + 8) << word.text;
    }
    EXPECT_FALSE(doc->PageWords(1).has_value());
    // Pages it does not have.
    EXPECT_FALSE(doc->PageSize(1, w, h));
    EXPECT_FALSE(doc->PageText(-1).has_value());
    EXPECT_FALSE(doc->Render(1, 72, [](const char*, int32_t, int32_t, int32_t) {}));
  }
}

TEST(PdfDocument, APageOfOnlyDrawingHasNoWords) {
  // A single stroked line: the page can be read, so the result is an empty list and not nullopt.
  const std::string bytes = OnePagePdf("0 0 m 100 50 l S");
  const auto doc = OpenBytes(bytes);
  ASSERT_TRUE(doc);
  const auto words = doc->PageWords(0);
  ASSERT_TRUE(words.has_value());
  EXPECT_TRUE(words->empty());
}

TEST(PdfDocument, WhatIsNoPdfOpensToNothing) {
  const std::string dir = testing::MakeTempDir("pdf");
  // An empty string still has a non-null data pointer, so it is tried as bytes and not as a path.
  // The 40-byte piece ends inside the catalog object, before any page or cross-reference table.
  const std::string bytes[] = {"", "not a pdf at all", OnePagePdf().substr(0, 40)};
  for (const std::string& b : bytes) {
    // Starts at the opposite value, so the check below proves that the call wrote it.
    OpenResult why = OpenResult::kOpened;
    EXPECT_FALSE(OpenBytes(b, &why)) << b;
    EXPECT_EQ(why, OpenResult::kUnreadable) << b;
  }
  OpenResult why = OpenResult::kOpened;
  EXPECT_FALSE(OpenFile(dir + "/missing.pdf", &why));
  EXPECT_EQ(why, OpenResult::kUnreadable);
}

}  // namespace
}  // namespace zt::pdf

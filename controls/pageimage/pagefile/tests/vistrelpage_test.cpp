// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/pagefile/vistrelpage.h"

#include <gtest/gtest.h>

#include "controls/pageimage/image/imagecreate.h"

namespace Vistrel {
namespace {

// Lengths on both sides of each switch in the length form: one byte up to 254, 0xFF and 16 bits up
// to 0xFFFD (1 + 2 = 3), then 0xFF, 0xFFFF and 32 bits (1 + 2 + 4 = 7).
TEST(MemoryStream, ArchiveStringsUseTheirThreeLengthForms) {
  struct Case {
    std::size_t length;
    std::size_t header;
  } cases[] = {{0, 1}, {254, 1}, {255, 3}, {0xFFFD, 3}, {0xFFFE, 7}, {70000, 7}};
  for (const Case& c : cases) {
    CMemoryStream s;
    const std::string text(c.length, 'x');
    s.WriteArchiveString(text);
    EXPECT_EQ(s.Size(), c.header + c.length) << c.length;
    s.Seek(0);
    std::string back;
    ASSERT_TRUE(s.ReadArchiveString(back));
    EXPECT_EQ(back, text);
  }
  CMemoryStream empty;
  empty.WriteArchiveString("");
  EXPECT_EQ(empty.Bytes(), std::string(1, '\0'));
}

TEST(MemoryStream, DamageIsAnswerNotAnAllocation) {
  // The claimed length is 0x7FFFFFF0, low byte first. The literal is split before abc because the
  // hex escape would otherwise take those letters in as digits.
  CMemoryStream s(std::string("\xFF\xFF\xFF\xF0\xFF\xFF\x7F" "abc", 10));
  std::string out;
  EXPECT_FALSE(s.ReadArchiveString(out));  // 2 GB claimed, 3 bytes there
  CMemoryStream shortInt(std::string("\x01\x02", 2));
  uint32_t v = 0;
  EXPECT_FALSE(shortInt.ReadU32(v));
  CMemoryStream ok;
  ok.WriteU32(0x01020304);
  ok.WriteU64(0x1122334455667788ull);
  EXPECT_EQ(ok.Bytes().substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  // Steps over the 32-bit value, so the 64-bit read starts at its own first byte.
  ok.Seek(4);
  uint64_t w = 0;
  EXPECT_TRUE(ok.ReadU64(w));
  EXPECT_EQ(w, 0x1122334455667788ull);
}

TEST(VistrelPage, KeepsItsOwnReferencesAndCopies) {
  auto page = std::make_unique<CVistrelPage>();
  void* pixels = nullptr;
  ZNDImage::ImageRef image(ZNDImage::CreateImage(8, 4, 4, &pixels));
  page->SetImages(image.get(), true, nullptr, false);
  ZNDImage::CImage* got = nullptr;
  page->GetImages(&got, nullptr);
  EXPECT_EQ(got, image.get());
  // Takes over the reference GetImages added, so it is released with the test.
  ZNDImage::ImageRef gotRef(got);

  auto stream = std::make_shared<CMemoryStream>();
  stream->WriteU32(7);  // left at its end: the page copies it whole
  page->SetAnnotationStreams({stream});
  // Written after the page took its copy: the size must stay 4, not 8.
  stream->WriteU32(8);
  const StreamList back = page->GetAnnotationStreams();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->Position(), 0u);
  EXPECT_EQ(back[0]->Size(), 4u);
  page.reset();  // releases its reference; ours stay good
  EXPECT_EQ(gotRef->GetWidth(), 4);
}

}  // namespace
}  // namespace Vistrel

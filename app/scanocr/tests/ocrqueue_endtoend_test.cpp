// Zandrel Tessaly - GPL-3.0-or-later
// The whole road of a shown, unrecognised page through the real tesseract
// control: Deskew and Recognize, each end through the one-shot timer, and
// the window getting the pool page with the text that was drawn.
#include <filesystem>

#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/tests/queuefixture.h"
#include "outside/ocr/ocrimage.h"

namespace OCR::testing {
namespace {

class QueueEndToEnd : public QueueTest {
 protected:
  QueueEndToEnd() : QueueTest(std::make_unique<zt::ocr::Glyphor>()) {}
};

TEST_F(QueueEndToEnd, AShownUnrecognisedPageIsRecognisedIntoItsWindow) {
  const auto rendered = zt::ocr::testing::RenderTextPage(
      dir_ + "/page.png", {"Every lesson starts", "with a single page."});
  // The store keeps text pictures as TIFF.
  const std::string tiff = dir_ + "/page.tif";
  {
    zt::ocr::OcrImage image;
    image.LoadImage(rendered.path, 1, 1);
    image.SaveImage(tiff);
  }
  auto page = document_->RootSection()->Pages()->Add();
  page->CopyTextPictureToPage(tiff, false);
  Show(1, page);
  host_.deskewFromPage = true;

  ASSERT_TRUE(queue_->ReadCurrentPage(1, page, true, ""));
  EXPECT_TRUE(pool_->bDoingOCR);
  EXPECT_EQ(queue_->CurrentTask, kDeskew);
  ASSERT_TRUE(RunUntilIdle());

  EXPECT_EQ(host_.CallsStarting("DeskewAngle"), std::vector<std::string>{"DeskewAngle hint 0"});
  const int16_t n = scan_.windows[1].numOcrPage;
  ASSERT_NE(n, 0);
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
  const auto ocr = pool_->PoolPage(n);
  ASSERT_TRUE(ocr);
  ASSERT_EQ(ocr->WordCount(), static_cast<int32_t>(rendered.words.size())) << ocr->ErrorText();
  for (int32_t i = 1; i <= ocr->WordCount(); ++i) {
    EXPECT_EQ(ocr->GetWordN(i)->Text(), rendered.words[static_cast<std::size_t>(i - 1)].text);
  }
  EXPECT_TRUE(page->ContainsOCRInfo());
  EXPECT_FALSE(page->ContainsModifiedOCRInfo());
  EXPECT_EQ(page->OCRStream()->Read(), ocr->SaveToStream());
  EXPECT_FALSE(scan_.GetPropValueFromObjTag(page, "OCRChars").empty());
  EXPECT_EQ(host_.spoken, std::vector<std::string>{"Recognition completed."});
  EXPECT_TRUE(host_.Called("SetCurrentDocument 1"));
  EXPECT_TRUE(host_.Called("ResetReadingAfterOCR"));
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_TRUE(queue_->TempTextPicture.empty());
  ASSERT_FALSE(host_.deskewTemp.empty());
  EXPECT_FALSE(std::filesystem::exists(host_.deskewTemp));
  EXPECT_EQ(queue_->OcrDonePageNumber, -1);
}

}  // namespace
}  // namespace OCR::testing

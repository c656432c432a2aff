// Zandrel Tessaly - GPL-3.0-or-later
// A page of known text rendered in DejaVu Sans at 300 dpi is recognised by
// tesseract, stored in a document, reopened and read back word for word,
// and its text layer, read by the page image control's parser, gives the
// same words and rectangles.
#include <gtest/gtest.h>

#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/tests/poolfixture.h"
#include "controls/pageimage/richtextparser.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/testing/testroots.h"

namespace OCR::testing {
namespace {

class EndToEnd : public PoolTest {
 protected:
  EndToEnd() : PoolTest(std::make_unique<zt::ocr::Glyphor>()) {}
};

TEST_F(EndToEnd, ARecognisedPageSurvivesTheDocumentAndItsTextLayer) {
  const std::string dir = zt::testing::MakeTempDir("endtoend");
  const auto rendered = zt::ocr::testing::RenderTextPage(
      dir + "/page.png", {"Reading aloud helps every student,", "one word after another."});

  // The background queue's road: a pool page, its image, its tasks.
  pool_->BkgdNumOcrPage = pool_->CreateOCRPage();
  auto ocr = pool_->PoolPage(pool_->BkgdNumOcrPage);
  ocr->Image().LoadImage(rendered.path, 1, 1);
  ocr->SetTasksToDo(pool_->GetTasksToDo(false, false));
  zt::ocr::testing::RecordingSink sink;
  control_->SetEventSink(&sink);
  int16_t tasks = static_cast<int16_t>(ocr->TasksToDo());
  pool_->bDoingOCR = true;
  ocr->AsyncMultipleTasks(tasks, false);  // deskew first
  ASSERT_TRUE(sink.WaitDone());
  tasks = static_cast<int16_t>(ocr->TasksToDo());
  ocr->AsyncMultipleTasks(tasks, false);  // then layout and recognition
  ASSERT_TRUE(sink.WaitDone(2));
  pool_->bDoingOCR = false;
  EXPECT_EQ(sink.events, (std::vector<std::string>{"done 1", "done 1"})) << ocr->ErrorText();
  EXPECT_EQ(ocr->TasksToDo(), 0);
  ASSERT_EQ(ocr->WordCount(), static_cast<int32_t>(rendered.words.size()));
  for (int32_t n = 1; n <= ocr->WordCount(); ++n) {
    EXPECT_EQ(ocr->GetWordN(n)->Text(), rendered.words[static_cast<std::size_t>(n - 1)].text);
  }

  // Stored in a document and reopened.
  auto storePage = NewStorePage();
  pool_->SaveBkgdOCRPage(storePage);
  EXPECT_TRUE(reports.empty()) << reports.front();
  document_->SetFileName(dir + "/scan.znd");
  document_->SaveFile();
  pool_->ReleaseOCRPage(0);
  auto reopened = store_.OpenDocument(dir + "/scan.znd");
  auto page = reopened->RootSection()->Pages()->Item(1);
  EXPECT_TRUE(page->ContainsOCRInfo());
  EXPECT_EQ(host_.GetPropValueFromObjTag(page, "OCRChars"), "50");
  EXPECT_FALSE(host_.GetPropValueFromObjTag(page, "ZTConf").empty());
  pool_->LoadDocumentOCRPage(1, page);
  auto back = pool_->PoolPage(host_.windows[1].numOcrPage);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Content().regions, ocr->Content().regions);

  // The text layer through the page image control's reader.
  Docuvant::CRichTextParser parser;
  ASSERT_TRUE(parser.Parse(back->TextLayer())) << parser.Error();
  ASSERT_EQ(parser.GetWordCount(), back->WordCount());
  for (int32_t n = 1; n <= back->WordCount(); ++n) {
    const auto& word = back->GetWordN(n);
    EXPECT_EQ(parser.GetWordText(n), word->Text());
    const auto& r = word->Rect();
    ASSERT_EQ(parser.GetWordRects(n).size(), 1u);
    EXPECT_EQ(parser.GetWordRects(n)[0], (Docuvant::Rect{r.left, r.top, r.right, r.bottom}));
  }
  EXPECT_EQ(back->TextLayerResolution(), 300);
}

}  // namespace
}  // namespace OCR::testing

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_QUEUEFIXTURE_H
#define APP_SCANOCR_TESTS_QUEUEFIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>

#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/tests/fakequeueports.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/testpictures.h"
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace OCR::testing {

// An idle queue over a control whose events go to the queue's handlers,
// both fake hosts, a store document, and the reports made meanwhile.
class QueueTest : public ::testing::Test {
 protected:
  explicit QueueTest(std::unique_ptr<zt::ocr::Glyphor> control)
      : control_(std::move(control)), scan_(*control_) {}

  void SetUp() override {
    zt::SetReporter([this](bool condition, std::string_view t) {
      if (!condition) reports.emplace_back(t);
    });
    pool_.emplace(scan_, layer_.layer);
    queue_.emplace(host_, *pool_);
    scan_.queue = &*queue_;
    host_.queue = &*queue_;
    host_.pool = &*pool_;
    control_->SetEventSink(&queue_->Events());
    dir_ = zt::testing::MakeTempDir("ocrqueue");
    host_.tmpDir = dir_;
    host_.picture = dir_ + "/picture.tif";
    zt::ocr::testing::WriteTiff(host_.picture, 300, 200);
    host_.noImages = dir_ + "/No Images.tif";
    zt::ocr::testing::WriteTiff(host_.noImages, 320, 200);
    document_ = store_.CreateDocument();
  }

  void TearDown() override {
    RunUntilIdle();
    control_->SetEventSink(nullptr);
    scan_.queue = nullptr;
    host_.queue = nullptr;
    host_.pool = nullptr;
    queue_.reset();
    pool_.reset();
    zt::SetReporter(nullptr);
  }

  // Runs the UI loop until the queue is idle and no task end is pending.
  bool RunUntilIdle() { return RunUntilIdle(*queue_); }
  bool RunUntilIdle(const PageQueue& queue) {
    return zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] {
      return !pool_->bDoingOCR && !queue.TimerOCRDoneEnabled();
    });
  }

  bool Reported(const std::string& text) const {
    return std::find(reports.begin(), reports.end(), text) != reports.end();
  }

  // A store page holding a black-and-white text picture.
  std::shared_ptr<zt::docstore::Page> ScannedPage() {
    auto page = document_->RootSection()->Pages()->Add();
    page->CopyTextPictureToPage(host_.picture, false);
    return page;
  }

  // Shows page in window doc.
  void Show(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
    host_.open.insert(doc);
    scan_.windows[doc].currentPage = page;
  }

  std::unique_ptr<zt::ocr::Glyphor> control_;
  QueueScanOcrPorts scan_;
  FakeQueuePorts host_;
  UnbuiltLayer layer_;
  std::optional<OcrPagePool> pool_;
  std::optional<PageQueue> queue_;
  zt::docstore::Pagivane store_;
  std::shared_ptr<zt::docstore::Document> document_;
  std::string dir_;
  std::vector<std::string> reports;
};

}  // namespace OCR::testing

#endif  // APP_SCANOCR_TESTS_QUEUEFIXTURE_H

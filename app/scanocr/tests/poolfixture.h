// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_POOLFIXTURE_H
#define APP_SCANOCR_TESTS_POOLFIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>

#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/tests/fakescanocrports.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include <optional>

#include "platform/core/errors.h"

namespace OCR::testing {

// An empty pool over a control, the fake host, a store document, and the
// reports made meanwhile.
class PoolTest : public ::testing::Test {
 protected:
  // host_ is built from *control_, so control_ must stay declared before it; the parameter is
  // already empty by then.
  explicit PoolTest(std::unique_ptr<zt::ocr::Glyphor> control)
      : control_(std::move(control)), host_(*control_) {}
  void SetUp() override {
    // The flag is ignored, so reports of both kinds are kept, and the text is copied into a
    // string.
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
    pool_.emplace(host_, layer_.layer);
    document_ = store_.CreateDocument();
  }
  void TearDown() override {
    // The pool goes while the reporter is still set, so reports made as it closes are still
    // caught. The reporter must then be cleared, because it points to this fixture.
    pool_.reset();
    zt::SetReporter(nullptr);
  }
  bool Reported(const std::string& text) const {
    // The whole text must match, not a part of it.
    return std::find(reports.begin(), reports.end(), text) != reports.end();
  }
  std::shared_ptr<zt::docstore::Page> NewStorePage() {
    return document_->RootSection()->Pages()->Add();
  }

  std::unique_ptr<zt::ocr::Glyphor> control_;
  FakeScanOcrPorts host_;
  UnbuiltLayer layer_;
  // Optional, so that SetUp can build it after the reporter is set and TearDown can end it first.
  std::optional<OcrPagePool> pool_;
  zt::docstore::Pagivane store_;
  std::shared_ptr<zt::docstore::Document> document_;
  std::vector<std::string> reports;
};

}  // namespace OCR::testing

#endif  // APP_SCANOCR_TESTS_POOLFIXTURE_H

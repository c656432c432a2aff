// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_TESTS_LAYERFIXTURE_H
#define APP_DOCUMENTS_WORDLAYER_TESTS_LAYERFIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>

#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "platform/core/errors.h"

namespace OCR::testing {

// A fresh layer with the fake host, and the reports made meanwhile.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
    layer.VirAllocate();
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    layer.VirReset();
  }
  bool Reported(const std::string& text) const {
    return std::find(reports.begin(), reports.end(), text) != reports.end();
  }
  // Builds the layer over the page for document 1.
  void Build(const std::shared_ptr<zt::ocr::OcrPage>& page) {
    host.poolPage = page;
    layer.VirInvalidate();
    layer.VirValidate(nullptr, 1, nullptr);
  }

  FakeWordLayerPorts host;
  WordLayer layer{host};
  std::vector<std::string> reports;
};

}  // namespace OCR::testing

#endif  // APP_DOCUMENTS_WORDLAYER_TESTS_LAYERFIXTURE_H

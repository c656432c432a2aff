// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_TESTFRAME_H
#define APP_DOCWINDOW_TESTS_TESTFRAME_H

// The frame as the document windows see it: an MDI parent of the size it
// answers, for tests and benchmarks that open windows in it.

#include <cstdint>
#include <string>

#include "app/frameface/frameface.h"
#include "platform/forms/mdiform.h"

namespace docwindow_test {

struct MdiFrame : app::FrameFace {
  zt::forms::MdiForm frame{"frmMDI"};
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return &frame; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
};

}  // namespace docwindow_test

#endif  // APP_DOCWINDOW_TESTS_TESTFRAME_H

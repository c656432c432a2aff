// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_TESTS_NULLWEBCOMMANDS_H
#define APP_ONLINE_BROWSERLINK_TESTS_NULLWEBCOMMANDS_H

// Read the Web's face and its command's frame with nothing behind them:
// web reading impossible and never begun, no program attached, the main
// window normal.  Fakes derive from them.

#include <cstdint>
#include <string>

#include "app/online/browserlink/webcommands.h"
#include "app/online/browserlink/webface.h"

namespace browserlink::testing {

class NullFrameWeb : public FrameWeb {
 public:
  bool CheckReadTheWeb() override { return false; }
  int16_t ActiveApplicationDocumentTag() override { return 0; }
  void SwitchToAppBar() override {}
  bool AttachToWebBrowser(const std::string&) override { return false; }
  void StartBrowserLink() override {}
  void SendToBrowser(int16_t, const std::string&) override {}
};

class NullSelectionReading : public SelectionReading {
 public:
  void ExtractAndReadCommand(bool) override {}
};

class NullWebCommandFrame : public WebCommandFrame {
 public:
  int16_t WindowState() override { return 0; }
  bool BrowserAddOnMode() override { return false; }
  void KeepWindowStateBeforeReadTheWeb(int16_t) override {}
};

}  // namespace browserlink::testing

#endif  // APP_ONLINE_BROWSERLINK_TESTS_NULLWEBCOMMANDS_H

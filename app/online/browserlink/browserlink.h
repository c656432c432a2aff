// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_BROWSERLINK_H
#define APP_ONLINE_BROWSERLINK_BROWSERLINK_H

// Read the Web and the other programs read, for one run: the browser
// add-on's listener and its linked windows' form, the programs attached
// over the desktop's accessibility bus, the docked app bar, extract-and-
// read through the clipboard and the browser's start, made with the
// program's ports.  It answers the frame (FrameWeb), the modes' and the
// voices' news for the app bar (AppBarNotices), the command sets' texts
// for a page (app::BrowserSocket) and the Options dialog
// (Options::OptionsWeb).  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/frameface/modeactions.h"
#include "app/online/browserlink/browserlinkports.h"
#include "app/online/browserlink/webface.h"
#include "app/options/optionsports.h"

class frmAppIntegration;
namespace zt::appbar {
class AppBarEvents;
class AppBarWindow;
}  // namespace zt::appbar

namespace browserlink {

class BrowserLink final : public FrameWeb,
                          public AppBarNotices,
                          public app::BrowserSocket,
                          public Options::OptionsWeb {
 public:
  // Every argument outlives this object.  windows: the document windows
  // the link lends texts; barEvents: what the app bar's buttons run,
  // made after this object and asked only once the program is made.
  BrowserLink(LinkedWindows& windows, LinkReading& reading, LinkVoices& voices,
              LinkMainWindow& mainWindow, app::Dialogs& dialogs,
              zt::appbar::AppBarEvents& barEvents);
  // The app bar and the integration let go, the form unloaded.
  ~BrowserLink() override;
  BrowserLink(const BrowserLink&) = delete;
  BrowserLink& operator=(const BrowserLink&) = delete;

  // The ports the link's parts were made with, and its form, for the
  // windows' selection mirrors.
  BrowserLinkPorts Ports();
  frmAppIntegration& Form();
  // The app bar as the link drives it, and the floating window itself.
  browserlink::AppBar& Bar();
  zt::appbar::AppBarWindow& AppBarWindow();
  // Extract-and-read through the clipboard, as the hot keys ask it.
  browserlink::SelectionReading& SelectionReading();

  // ---- FrameWeb (SwitchToAppBar also the Options dialog's)
  bool CheckReadTheWeb() override;
  int16_t ActiveApplicationDocumentTag() override;
  void SwitchToAppBar() override;
  bool AttachToWebBrowser(const std::string& link) override;
  void StartBrowserLink() override;
  void SendToBrowser(int16_t doc, const std::string& text) override;

  // ---- app::BrowserSocket: a text on an add-on connection
  void MozSendData(int16_t socket, const std::string& command) override;

  // ---- AppBarNotices: the read mode (3), the reading unit (4) and the
  // speed (5) by their members, else the command sets' state pair; the
  // speed range (member 21)
  void Notify(int32_t first, int32_t second) override;
  void AppBarSpeedRange(int32_t minimum, int32_t maximum) override;

  // ---- Options::OptionsWeb
  std::string FirefoxPath() override;
  bool InstallFirefoxExtension() override;
  bool BrowserLinkActive() override;
  void MozRefreshPages() override;
  void CloseAppBar() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINK_BROWSERLINK_H

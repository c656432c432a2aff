// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_READTHEWEB_H
#define APP_ONLINE_BROWSERLINK_READTHEWEB_H

// Read the Web: whether it can work here, the choice of road, installing
// the reader add-on, and messages for a browser-linked window.
//
// Two roads lead to a web page's text.  The "Firefox" road starts Firefox
// with the reader add-on, whose connections reach frmAppIntegration's
// listener through the add-on's native-messaging host.  The other road
// (the "Browser" setting "IE") reads the document that had the focus in
// another program, the web browser among them, through the integration
// control on the desktop's accessibility bus.
//
// A Firefox profile is a folder of the profiles folder that holds
// "prefs.js"; the add-on counts as installed in it when Firefox keeps its
// package there, and as current when the profile's "extensions.json"
// gives it a version 2.  Installing writes the host's manifests into the
// user's browser folders and opens the add-on's package in Firefox, which
// asks the user to allow it.

#include <cstdint>
#include <string>
#include <vector>

#include "app/online/browserlink/browserlinkports.h"

class frmAppIntegration;

class ReadTheWeb {
 public:
  // The kind of browser handed to the integration control for the
  // accessibility road.
  static constexpr int16_t kAccessibleBrowser = 3;

  ReadTheWeb(browserlink::BrowserLinkPorts ports, frmAppIntegration& form);

  bool CheckReadTheWeb();
  // link: a web address to open, or "".  True when web reading began.
  bool AttachToWebBrowser(const std::string& link);
  bool AttachToApp(int16_t browserKind);
  bool InstallFirefoxExtension(bool confirmed);
  void CountUserExtensionsInstalled(int16_t& profiles, int16_t& installed);
  bool ReaderExtensionInstalled();
  // Whether the profile's add-on list names the add-on; current: at its
  // version 2.
  bool ProfileHasReader(const std::string& profile, bool& current);
  std::string GetReaderXpiPath();
  std::string GetFirefoxPath();
  void MozMessageBox(int16_t tag, const std::string& text);

  // Where Firefox keeps its profiles: the configured folder, else both
  // places a Firefox makes them.
  std::vector<std::string> ProfilesFolders();
  // The add-on's host program, beside the program.
  std::string HostProgramPath();
  // The Chromium family browsers found on this machine, by their folders.
  std::vector<std::string> InstalledChromiumBrowsers();

 private:
  // Why the add-on's listener could not be opened, while the other road is
  // tried in its place.
  std::string listenerFailure_;
  bool ProfileHasPackage(const std::string& profile);
  // The host's manifest for every supported browser installed; a failure
  // is logged under reportAs.
  void WriteHostManifests(const char* reportAs);

  browserlink::BrowserLinkPorts p_;
  frmAppIntegration& form_;
};

#endif  // APP_ONLINE_BROWSERLINK_READTHEWEB_H

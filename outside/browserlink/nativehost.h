// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_BROWSERLINK_NATIVEHOST_H
#define OUTSIDE_BROWSERLINK_NATIVEHOST_H

// The reader add-on's names and the native-messaging manifests that let
// the browsers start its host program (zt-browserlink-host), which carries
// the add-on's texts to the program's loopback listener.
//
// A browser finds the host through a manifest named after the host in a
// folder of the user: Firefox in ~/.mozilla/native-messaging-hosts,
// Chromium and Google Chrome in NativeMessagingHosts under their own
// configuration folders.  Each manifest names the host program by its
// absolute path and the one add-on allowed to start it.

#include <string>
#include <vector>

namespace zt::browserlink {

inline constexpr const char* kHostName = "zndl_reader";
inline constexpr const char* kHostProgram = "zt-browserlink-host";
// The add-on's identifier in Firefox, and its extension id in Chromium
// (fixed by the public key in its manifest).
inline constexpr const char* kFirefoxAddonId = "{63574a6c-a211-4487-a602-b21d0a472315}";
inline constexpr const char* kChromiumExtensionId = "lgighndleeijlmjijhneonhoplbpkegg";
// The add-on's package in the program's common files.
inline constexpr const char* kPackageName = "zndlreader.xpi";

enum class BrowserFamily { kFirefox, kChromium };

// The manifest's text for a host program at hostPath (absolute).
std::string HostManifest(BrowserFamily family, const std::string& hostPath);

struct ManifestPlace {
  BrowserFamily family;
  std::string path;
};
// The Chromium family: each browser's folder under the XDG config folder
// and the programs that start it.
struct ChromiumBrowser {
  const char* folder;
  const char* programs[2];
};
inline constexpr ChromiumBrowser kChromiumBrowsers[] = {
    {"chromium", {"chromium", "chromium-browser"}},
    {"google-chrome", {"google-chrome", "google-chrome-stable"}},
};

// Where the manifests go for a user with these folders: Firefox's always,
// a Chromium family browser's when it is installed (installed names its
// folder) or its configuration folder exists.  A browser installed but
// never run finds its manifest at its first start.
std::vector<ManifestPlace> ManifestPlaces(const std::string& home, const std::string& configHome,
                                          const std::vector<std::string>& installed = {});

// Writes every manifest (through the file layer: a manifest is old or new,
// never half-written).  False when one could not be written; why goes to
// *error.  A hostPath that is not an absolute path of an existing program
// is refused.
bool InstallNativeHost(const std::string& hostPath, const std::string& home,
                       const std::string& configHome, std::string* error = nullptr,
                       const std::vector<std::string>& installed = {});

// Firefox's manifest is there and names this host program.
bool NativeHostInstalled(const std::string& hostPath, const std::string& home);

}  // namespace zt::browserlink

#endif  // OUTSIDE_BROWSERLINK_NATIVEHOST_H

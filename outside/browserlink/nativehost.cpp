// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/nativehost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "outside/browserlink/jsonstring.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"

namespace zt::browserlink {
namespace {

// Builds the native-messaging manifests, picks where they go and writes them. InstallNativeHost
// goes through the list from ManifestPlaces and writes the text from HostManifest for each family.
// NativeHostInstalled builds the Firefox text again and compares it with the file, so both sides
// must get the same hostPath.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ManifestFile() { return std::string(kHostName) + ".json"; }

}  // namespace

// The exact bytes matter: after a change of wording or spacing here, NativeHostInstalled reports
// an earlier manifest as not installed until it is written again.
std::string HostManifest(BrowserFamily family, const std::string& hostPath) {
  std::string m = "{\n";
  m += "  \"name\": " + EncodeJsonString(kHostName) + ",\n";
  m += "  \"description\": \"Zandrel Tessaly reads web pages aloud\",\n";
  m += "  \"path\": " + EncodeJsonString(hostPath) + ",\n";
  m += "  \"type\": \"stdio\",\n";
  if (family == BrowserFamily::kFirefox) {
    m += "  \"allowed_extensions\": [" + EncodeJsonString(kFirefoxAddonId) + "]\n";
  } else {
    m += "  \"allowed_origins\": [" +
         EncodeJsonString(std::string("chrome-extension://") + kChromiumExtensionId + "/") + "]\n";
  }
  return m + "}\n";
}

std::vector<ManifestPlace> ManifestPlaces(const std::string& home, const std::string& configHome,
                                          const std::vector<std::string>& installed) {
  std::vector<ManifestPlace> places;
  places.push_back({BrowserFamily::kFirefox, home + "/.mozilla/native-messaging-hosts/" + ManifestFile()});
  for (const ChromiumBrowser& browser : kChromiumBrowsers) {
    const std::string folder = configHome + "/" + browser.folder;
    // Either sign is enough, and the folder is looked up on disk only when the browser is not
    // named in installed.
    if (std::find(installed.begin(), installed.end(), browser.folder) != installed.end() ||
        IsFolder(folder))
      places.push_back({BrowserFamily::kChromium, folder + "/NativeMessagingHosts/" + ManifestFile()});
  }
  return places;
}

bool InstallNativeHost(const std::string& hostPath, const std::string& home,
                       const std::string& configHome, std::string* error,
                       const std::vector<std::string>& installed) {
  // The empty test comes first because front() needs at least one character. A refusal here
  // happens before anything is written.
  if (hostPath.empty() || hostPath.front() != '/' || ::access(hostPath.c_str(), X_OK) != 0) {
    if (error) *error = "no host program at " + hostPath;
    return false;
  }
  bool ok = true;
  // One failure does not stop the others: the remaining places are still written, and *error ends
  // up holding the last failure.
  for (const ManifestPlace& place : ManifestPlaces(home, configHome, installed)) {
    const std::string folder = place.path.substr(0, place.path.rfind('/'));
    int err = 0;
    if (!zt::roots::EnsureDir(folder) ||
        zt::files::ReplaceFile(place.path, HostManifest(place.family, hostPath), &err, 0644) !=
            zt::files::ReplaceResult::kOk) {
      // When EnsureDir fails, ReplaceFile is not called and err is still 0, so the general wording
      // is used.
      if (error) *error = place.path + ": " + (err ? zt::files::ErrorText(err) : "cannot be made");
      ok = false;
    }
  }
  return ok;
}

bool NativeHostInstalled(const std::string& hostPath, const std::string& home) {
  const auto text =
      zt::files::ReadFile(home + "/.mozilla/native-messaging-hosts/" + ManifestFile(), nullptr, 65536);
  return text && *text == HostManifest(BrowserFamily::kFirefox, hostPath);
}

}  // namespace zt::browserlink

// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/readtheweb.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/mozwire.h"
#include "outside/browserlink/nativehost.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/shell/process.h"

using namespace browserlink;

namespace {

constexpr const char* kNeedsAddOn =
    "Before you can use Read the Web, the ZNDLReader Firefox extension must be installed. Do you "
    "want to install it?";
constexpr const char* kChooseBrowser =
    "Please select Firefox or Any Browser on the Reading panel of the Tools-->Options... "
    "dialog.";
constexpr const char* kBrowserRunning =
    "Browser is currently running. Please shut it down and select \"Read the Web\" again.";
constexpr const char* kPartlyInstalled =
    "You have previously installed ZNDLReader in at least one of your multiple Firefox profiles, "
    "but not to all of them. Do you want to install ZNDLReader again?";
constexpr const char* kNoProfiles =
    "No Firefox user profiles were found. Please run Firefox once manually to set up your profile.";
constexpr const char* kAddExtension =
    "In order to use the Mozilla Firefox browser, a small extension, named ZNDLReader, must be "
    "added to it. Do you want to add the extension?";
constexpr const char* kInstallMany =
    "The ZNDLReader.xpi extension will be installed into Mozilla Firefox for one user profile. "
    "Please close Firefox if it is running. After authorizing the installation, please exit "
    "Firefox.";
constexpr const char* kInstallOne =
    "The ZNDLReader.xpi extension will be installed into Mozilla Firefox. Please close Firefox if "
    "it is running. After authorizing the installation, please exit Firefox.";
constexpr const char* kOutOfDateOne = "An out-of-date version of ZNDLReader may be installed in Firefox.";
constexpr const char* kOutOfDateMany =
    "An out-of-date version of ZNDLReader may be installed in one or more of your Firefox "
    "profiles.";
constexpr const char* kUninstall =
    " You may need to uninstall it, using the Firefox Tools-->Extensions command.\r\n\r\nAfter "
    "uninstallng ZNDLReader, exit Firefox, restart Firefox, and exit Firefox a second time.";
// The accessibility road has nothing to read.
constexpr const char* kNoPackage =
    "The ZNDLReader.xpi extension cannot be installed: its file was not found in ";
constexpr const char* kNoListener =
    "Read the Web cannot connect to Firefox: the connection for the ZNDLReader add-on could not be opened: ";
constexpr const char* kNoAccessibility =
    "The text of other programs cannot be read: the desktop's accessibility service is not "
    "running.";
// The bus was there to ask and said why it cannot be used.
constexpr const char* kNoAccessibilityBecause =
    "The text of other programs cannot be read: the desktop's accessibility service cannot be used "
    "(";
constexpr const char* kNothingToRead =
    "No text to read was found. Click in the text you want to read in the other program, then "
    "choose Read the Web again.";

constexpr uint64_t kMaxAddOnList = 16u << 20;

void Report(const std::string& text) { zt::Report(false, text); }

void ReportWhy(const std::string& text, const std::string& why) {
  // The reason is set as the pending error before the report and cleared after it, so that it does
  // not linger for a later one.
  zt::SetPendingError(zt::errnum::kPathFileAccess, why);
  zt::Report(false, text);
  zt::ClearPendingError();
}

bool IsProgram(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  // A relative HOME is treated like an unset one and gives an empty string, so the profile path
  // built on it begins at the root, not at the current folder.
  return home && home[0] == '/' ? home : "";
}

// Only a web address is handed to the browser: anything else (an option,
// a local file) could change what the browser does.
bool IsWebAddress(const std::string& link) {
  return zt::text::StartsWithNoCase(link, "http://") || zt::text::StartsWithNoCase(link, "https://");
}

}  // namespace

ReadTheWeb::ReadTheWeb(BrowserLinkPorts ports, frmAppIntegration& form) : p_(ports), form_(form) {}

std::string ReadTheWeb::GetFirefoxPath() {
  const std::string configured = p_.frame->BrowserPathSetting();
  if (IsProgram(configured)) return configured;
  for (const char* name : {"firefox", "firefox-esr"}) {
    const std::string found = zt::shell::FindProgram(name);
    if (!found.empty()) return found;
  }
  return "";
}

std::string ReadTheWeb::GetReaderXpiPath() {
  // Installed, the package is among the common files; in a build tree it
  // lies beside the program, as the add-on's host does.
  std::string common = p_.frame->CommonFilesFolder();
  if (!common.empty() && common.back() != '/') common += '/';
  std::string program = p_.frame->ProgramFolder();
  if (!program.empty() && program.back() != '/') program += '/';
  for (const std::string& folder : {common, program}) {
    const std::string path = folder + zt::browserlink::kPackageName;
    if (zt::files::IsRegularFile(path)) return path;
  }
  // Neither folder has the package. The path is returned all the same; InstallFirefoxExtension
  // tests it again and names its folder in the message.
  return common + zt::browserlink::kPackageName;
}

std::string ReadTheWeb::HostProgramPath() {
  std::string folder = p_.frame->ProgramFolder();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/" + zt::browserlink::kHostProgram;
}

std::vector<std::string> ReadTheWeb::ProfilesFolders() {
  std::vector<std::string> folders;
  const std::string configured = p_.frame->FirefoxProfilePath();
  if (!configured.empty()) {
    folders.push_back(configured);
  } else {
    // Firefox keeps its profiles in ~/.mozilla, a newer one under the XDG
    // config folder when it starts on an account that has no ~/.mozilla.
    folders.push_back(Home() + "/.mozilla/firefox");
    folders.push_back(zt::roots::XdgConfigHome() + "/mozilla/firefox");
  }
  for (std::string& folder : folders)
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folders;
}

bool ReadTheWeb::CheckReadTheWeb() {
  return zt::GuardValue("CheckReadTheWeb", false, [&] {
    std::string why;
    if (p_.integration && p_.integration->Available(&why)) return true;
    return !GetFirefoxPath().empty();
  });
}

// Tries Firefox with the add-on first where it applies, then falls back to AttachToApp. The
// Firefox road needs the listener running before the browser is started, and add-on mode is
// switched on only after both succeeded; AttachToApp reads that mode.
bool ReadTheWeb::AttachToWebBrowser(const std::string& link) {
  return zt::GuardValue("AttachToWebBrowser", false, [&] {
    p_.mainWindow->SetBrowserAddOnMode(false);
    // Any browser with the add-on can link a tab once Read the Web runs,
    // Firefox or not, installed since the add-on was or never run yet.
    WriteHostManifests("AttachToWebBrowser");
    const bool firefox = !GetFirefoxPath().empty();
    std::string why;
    const bool accessible = p_.integration && p_.integration->Available(&why);
    bool useFirefox = false, noChoice = false;
    const std::string choice = p_.frame->Browser();
    // With both roads open the setting decides: "IE" in any case of letters takes accessibility,
    // and anything else, an empty one included, takes Firefox. With Firefox alone the setting does
    // not change the road, and with neither the method returns false without a message of its own.
    if (firefox && accessible) {
      noChoice = choice.empty();
      useFirefox = !zt::text::EqualsNoCase(choice, "IE");
    } else if (firefox) {
      useFirefox = true;
    } else if (!accessible) {
      return false;
    }
    if (useFirefox) {
      if (!ReaderExtensionInstalled()) {
        const int16_t answer = p_.frame->MessageBox(kNeedsAddOn, kYesNoCancel, kIconQuestion);
        // False follows whatever the answer, even when the installation was started: nothing is
        // attached in this call. The hint about choosing a browser appears only for No when both
        // roads are open and the setting is empty.
        if (answer == kAnswerYes)
          InstallFirefoxExtension(true);
        else if (answer == kAnswerNo && noChoice)
          p_.frame->MessageBox(kChooseBrowser, kOkOnly, kIconInformation);
        return false;
      }
      if (form_.StartMozillaListener()) {
        std::vector<std::string> args{GetFirefoxPath()};
        if (IsWebAddress(link)) args.push_back(link);
        if (p_.starter && p_.starter->Start(args)) {
          p_.mainWindow->SetBrowserAddOnMode(true);
          return true;
        }
      } else {
        // Kept for AttachToApp, which shows it if accessibility is unavailable as well. It is
        // cleared after that call, so a later direct call does not blame an old listener failure.
        listenerFailure_ = form_.ListenerError();
      }
    }
    const bool attached = AttachToApp(kAccessibleBrowser);
    listenerFailure_.clear();
    return attached;
  });
}

bool ReadTheWeb::AttachToApp(int16_t browserKind) {
  std::string busFailure;
  if (!p_.integration || !p_.integration->Available(&busFailure)) {
    // Firefox was the road, and its listener is what failed.
    if (!listenerFailure_.empty())
      p_.frame->MessageBox(kNoListener + listenerFailure_ + ".", kOkOnly, kIconExclamation);
    else if (!busFailure.empty())
      p_.frame->MessageBox(kNoAccessibilityBecause + busFailure + ").", kOkOnly, kIconExclamation);
    else
      p_.frame->MessageBox(kNoAccessibility, kOkOnly, kIconExclamation);
    return false;
  }
  std::shared_ptr<AttachedApp> app;
  try {
    app = p_.integration->AttachToApp(p_.frame->ProgramFolder(), browserKind);
  } catch (const zt::Error& e) {
    // Error 105 has its own message and returns false. The other failures are reported and return
    // true, so true does not prove that a document was created.
    if (e.Number() == 105) {
      p_.frame->MessageBox(kBrowserRunning, kOkOnly, kIconExclamation);
      return false;
    }
    Report("AttachToApp Error " + std::to_string(e.Number()));
    return true;
  } catch (...) {
    zt::ReportCurrentException("AttachToApp Error");
    return true;
  }
  // In add-on mode success ends here, with or without an app; no integration document is made.
  if (p_.mainWindow->BrowserAddOnMode()) return true;
  if (!app) {
    p_.frame->MessageBox(kNothingToRead, kOkOnly, kIconInformation);
    return false;
  }
  form_.Documents().SwitchToAppBar();
  int32_t id = 0;
  zt::Guard("AttachToApp", [&] { id = app->AppID(); });
  form_.Documents().CreateAppIntegrationDocument(app, id);
  return true;
}

// True means that the add-on is present already, that the user declined to add it to further
// profiles, or that Firefox was started with the package; it does not prove a finished
// installation. `confirmed` skips just the question whether to add the extension; the
// partial-installation question and the final OK or Cancel still come.
bool ReadTheWeb::InstallFirefoxExtension(bool confirmed) {
  return zt::GuardValue("ZNDLReaderInstalled", false, [&] {
    WriteHostManifests("ZNDLReaderInstalled");
    int16_t profiles = 0, installed = 0;
    CountUserExtensionsInstalled(profiles, installed);
    if (installed > 0 && installed == profiles) return true;
    // With three profiles and the add-on in one of them, No returns true, since one profile
    // already has it; Cancel returns false; Yes goes on to the package.
    if (installed > 0 && profiles > 1) {
      const int16_t answer = p_.frame->MessageBox(kPartlyInstalled, kYesNoCancel, kIconQuestion);
      if (answer == kAnswerNo) return true;
      if (answer != kAnswerYes) return false;
    } else if (profiles == 0) {
      p_.frame->MessageBox(kNoProfiles, kOkOnly, kIconInformation);
      return false;
    } else if (!confirmed) {
      if (p_.frame->MessageBox(kAddExtension, kYesNo, kIconQuestion) != kAnswerYes) return false;
    }
    const std::string firefox = GetFirefoxPath();
    const std::string package = GetReaderXpiPath();
    if (firefox.empty()) {
      ReportWhy("ZNDLReaderInstalled", "no Firefox");
      return false;
    }
    if (!zt::files::IsRegularFile(package)) {
      p_.frame->MessageBox(kNoPackage + package.substr(0, package.rfind('/') + 1), kOkOnly, kIconExclamation);
      return false;
    }
    if (p_.frame->MessageBox(profiles > 1 ? kInstallMany : kInstallOne, kOkCancel, kIconInformation) !=
        kAnswerOk)
      return false;
    return p_.starter && p_.starter->Start({firefox, package});
  });
}

std::vector<std::string> ReadTheWeb::InstalledChromiumBrowsers() {
  std::vector<std::string> installed;
  for (const auto& browser : zt::browserlink::kChromiumBrowsers) {
    for (const char* program : browser.programs) {
      // The names are alternatives for one browser, so the first found is enough; the break keeps
      // its folder from being listed twice.
      if (!zt::shell::FindProgram(program).empty()) {
        installed.push_back(browser.folder);
        break;
      }
    }
  }
  return installed;
}

// A failure is reported under the name the caller passes and is not returned, so attaching or
// installing goes on without knowing of it.
void ReadTheWeb::WriteHostManifests(const char* reportAs) {
  // The browsers find the add-on's host through these; written anew, so
  // a moved program is found again.
  std::string why;
  if (!zt::browserlink::InstallNativeHost(HostProgramPath(), Home(), zt::roots::XdgConfigHome(),
                                          &why, InstalledChromiumBrowsers()))
    ReportWhy(reportAs, why);
}

// Works in two passes: profile folders are collected first, then tested one at a time, each under
// a Guard of its own, so that trouble in one profile is kept apart from the others. Besides
// filling both counts it may show the out-of-date message, so asking ReaderExtensionInstalled can
// open a box.
void ReadTheWeb::CountUserExtensionsInstalled(int16_t& profiles, int16_t& installed) {
  profiles = 0;
  installed = 0;
  std::vector<std::string> folders;
  zt::Guard("CountUserExtensionsInstalled", [&] {
    for (const std::string& root : ProfilesFolders()) {
      DIR* dir = ::opendir(root.c_str());
      if (!dir) continue;
      while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = root + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a link to a profile folder is not counted beside the
        // folder itself. A folder without prefs.js is no profile here.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && Exists(path + "/prefs.js"))
          folders.push_back(path);
      }
      ::closedir(dir);
    }
    std::sort(folders.begin(), folders.end());
  });
  bool outOfDate = false;
  for (const std::string& profile : folders) {
    zt::Guard("CountUserExtensionsInstalled", [&] {
      // Counted before the tests, so installed never exceeds profiles; InstallFirefoxExtension
      // compares the two.
      ++profiles;
      bool current = false;
      // The version comes from extensions.json and the presence from files on disk, so an outdated
      // add-on still counts as installed when its file is there.
      if (ProfileHasReader(profile, current) && !current) outOfDate = true;
      if (ProfileHasPackage(profile)) ++installed;
    });
  }
  if (outOfDate) {
    p_.frame->MessageBox(std::string(installed < 2 ? kOutOfDateOne : kOutOfDateMany) + kUninstall, kOkOnly,
                         kIconInformation);
  }
}

bool ReadTheWeb::ProfileHasPackage(const std::string& profile) {
  const std::string id = zt::browserlink::kFirefoxAddonId;
  // The add-on may be one packed file, an unpacked folder, or a package in "staged" that Firefox
  // takes over at a later start; any one of them counts.
  for (const std::string& file : {"/extensions/" + id + ".xpi", "/extensions/" + id + "/manifest.json",
                                  "/extensions/staged/" + id + ".xpi"}) {
    if (Exists(profile + file)) return true;
  }
  return false;
}

bool ReadTheWeb::ProfileHasReader(const std::string& profile, bool& current) {
  current = false;
  const auto list = zt::files::ReadFile(profile + "/extensions.json", nullptr, kMaxAddOnList);
  if (!list) return false;
  // The add-on's entry runs from its "id" to the next entry's; its own
  // version comes first within it.
  const std::string key = std::string("\"id\":\"") + zt::browserlink::kFirefoxAddonId + "\"";
  // Both text and key are folded, so the id matches in any letter case, and the positions below
  // all refer to the folded copy. The key has no blank around its colon, so it matches only
  // compactly written JSON.
  const std::string folded = zt::text::LCase(*list);
  const std::size_t at = folded.find(zt::text::LCase(key));
  if (at == std::string::npos) return false;
  const std::size_t next = folded.find("\"id\":", at + key.size());
  const std::size_t version = folded.find("\"version\":\"2.", at + key.size());
  // The version must lie before the next entry's "id": with the next entry at 900, a version at
  // 300 is this add-on's and one at 950 another's. For the last entry next is npos, the largest
  // value, so a version found still passes. Only versions beginning with "2." are current.
  current = version != std::string::npos && version < next;
  return true;
}

bool ReadTheWeb::ReaderExtensionInstalled() {
  int16_t profiles = 0, installed = 0;
  CountUserExtensionsInstalled(profiles, installed);
  // A package in a profile is not enough, since the browser must also find the host program.
  // AttachToWebBrowser writes the manifests before it asks this.
  return installed > 0 && zt::browserlink::NativeHostInstalled(HostProgramPath(), Home());
}

void ReadTheWeb::MozMessageBox(int16_t tag, const std::string& text) {
  zt::Guard("MozMessageBox", [&] {
    // A tag of 0 or below, or one without a socket, leads to the program's own message box;
    // otherwise the text is sent to the page.
    const int16_t socket = tag > 0 ? p_.windows->MozillaSocket(tag) : 0;
    if (socket > 0) {
      form_.mozSendData(socket, MessageCommand(text));
    } else {
      p_.frame->MessageBox(text, kOkOnly, kIconExclamation);
    }
  });
}

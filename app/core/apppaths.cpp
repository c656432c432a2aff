// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/apppaths.h"

#include <pwd.h>     // getpwuid_r
#include <unistd.h>  // getcwd, geteuid

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/core/errorlog.h"
#include "app/core/folderhelpers.h"
#include "app/core/application.h"  // ModalDialogGuard
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"

namespace app {

AppPaths Paths;
CommandLineOptions CommandLine;
bool SharedFolderLayout = false;
std::string CurrentUserName;

namespace {

std::string Parent(const std::string& path) {
  std::string folder, name;
  varModule::SplitPath(path, folder, name);
  return folder.empty() ? path : folder;
}

}  // namespace

void InitDefaultPaths() {
  AppPaths p;
  p.ProgramFolder = zt::roots::ProgramDir();
  p.ProgramDataFolder = zt::roots::ProgramDataDir();
  p.ProgramFile = p.ProgramFolder + "/zandrel-tessaly";
  p.StartFolder = p.ProgramFolder;
  p.TempFolder = zt::roots::TempDir();
  p.CommonFilesFolder = p.ProgramDataFolder + "/Common Files/";
  p.MyDocumentsFolder = zt::roots::DocumentsDir();
  p.UserAppDataFolder = Parent(zt::roots::DataDir());
  p.CommonDataFolder = zt::roots::CommonDataDir();
  p.MasterSettingsFolder = p.ProgramDataFolder + "/Settings";
  p.UserTemplateFolder = p.ProgramDataFolder + "/User Folder Template/";
  p.SharedDocumentFolder = p.MyDocumentsFolder + "/Zandrel Educational Systems/Zandrel Tessaly";
  p.NewDocumentFolder = p.MyDocumentsFolder + "/Zandrel Tessaly";
  p.UsersRoot = p.NewDocumentFolder;
  p.ProductDataFolder = zt::roots::DataDir();
  p.UserDocumentFolder = p.UsersRoot;
  p.DownloadFolder = p.UserDocumentFolder + "/Download";
  p.UserDataFolder = p.ProductDataFolder;
  p.SettingsFolder = p.UserDataFolder;
  Paths = p;
  SharedFolderLayout = false;
}

}  // namespace app

namespace varModule {

namespace {

std::string Installed() { return SettingsKey("Installed"); }
std::string UserGroup() { return SettingsKey("User"); }

std::string NoTrailing(std::string path) {
  RemoveTrailingBackslash(path);
  return path;
}

// A folder of the "Installed" group that names an existing folder, else
// the default; never written back.
std::string InstalledFolder(const char* name, const std::string& fallback) {
  const std::string configured = NoTrailing(GetRegistrySetting(Installed(), name, {}, true));
  return !configured.empty() && DirExists(configured) ? configured : NoTrailing(fallback);
}

}  // namespace

std::string GetWritableDataFolder() {
  if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
  // The common data root names the product already.
  const std::string common = app::Paths.CommonDataFolder;
  if (!common.empty()) {
    if (!DirExists(common)) zt::roots::EnsureDir(common);
    if (DirIsWritable(common)) return common;
  }
  // The shared layout has no product data folder; an empty one is never
  // probed (it would test the root of the file system).
  const std::string product = app::Paths.ProductDataFolder;
  if (!product.empty()) {
    if (!DirExists(product)) zt::roots::EnsureDir(product);
    if (DirIsWritable(product)) return product;
  }
  return app::Paths.TempFolder;
}

void SetTempFolder() {
  try {
    app::Paths.TempFolder = NoTrailing(zt::roots::TempDir());
    if (!DirExists(app::Paths.TempFolder)) LexicalModule::ErrorReporter(false, "No Temp Path");
  } catch (...) {
    zt::ReportCurrentException("SetTempFolder");
  }
}

std::string DefaultCommonFilesFolder() {
  // Beside the master settings in the program's data, where the install
  // put them.  Not stored: the folder rules find it at every start (see
  // InstalledFolder).
  return app::Paths.ProgramDataFolder + "/Common Files/";
}

void GetCommonFilesLoc() {
  try {
    std::string folder = GetRegistrySetting(Installed(), "CommonFilesPath");
    if (!folder.empty()) {
      AddTrailingBackslash(folder);
      if (DirExists(folder)) {
        app::Paths.CommonFilesFolder = folder;
        return;
      }
    }
    folder = DefaultCommonFilesFolder();
    AddTrailingBackslash(folder);
    // The program's own data is the normal place: only a folder that is
    // missing there too is worth a report.
    if (!DirExists(folder)) LexicalModule::ErrorReporter(false, "GetCommonFilesLoc");
    app::Paths.CommonFilesFolder = folder;
  } catch (...) {
    zt::ReportCurrentException("GetCommonFilesLoc");
  }
}

void InitMyDocPath() {
  std::string folder = GetRegistrySetting(UserGroup(), "MyDocumentsLocation|9");
  if (folder.empty()) folder = GetRegistrySetting(UserGroup(), "MyDocumentsLocation");
  if (folder.empty()) {
    // The old default: the product's folder under the documents folder.
    folder = app::Paths.MyDocumentsFolder + "/Zandrel Educational Systems/Zandrel Tessaly";
  }
  app::Paths.SharedDocumentFolder = NoTrailing(folder);
  app::Paths.SharedDocumentFolderExists = DirExists(app::Paths.SharedDocumentFolder);
}

void SetFixedPaths() {
  GetCommonFilesLoc();
  // The documents folder comes first: the shared folder's default lies in it.
  zt::Guard("SetFixedPaths", [] {
    // A new account may have neither its documents folder nor its data
    // folder yet (a desktop session makes them, a bare login does not):
    // they are made here, as the program keeps its files in them, so that
    // a fresh account is not taken for a machine without separate accounts.
    zt::roots::EnsureDir(zt::roots::DocumentsDir());
    zt::roots::EnsureDir(zt::roots::DataDir());
    app::Paths.MyDocumentsFolder = NoTrailing(zt::roots::DocumentsDir());
    std::string folder, name;
    SplitPath(zt::roots::DataDir(), folder, name);
    app::Paths.UserAppDataFolder = folder.empty() ? zt::roots::DataDir() : folder;
  });
  zt::Guard("SetFixedPaths", [] { InitMyDocPath(); });
  zt::Guard("SetFixedPaths", [] {
    // The install folders are not written back: a program run from its
    // build tree and an installed one share the machine settings, and a
    // stored folder of the one would send the other to the wrong place.
    app::Paths.MasterSettingsFolder = InstalledFolder("SettingsPath", app::Paths.ProgramDataFolder + "/Settings");
  });
  zt::Guard("SetFixedPaths", [] {
    app::Paths.CommonDataFolder = NoTrailing(
        GetRegistrySetting(Installed(), "CommonAppDataFolder", zt::roots::CommonDataDir()));
  });
}

bool SetTraditionalDirectories(app::StartupWindows& windows) {
  auto& p = app::Paths;
  app::SharedFolderLayout = false;
  if (!app::kSeparateAccounts || app::WindowsUserName.empty() || !DirExists(p.UserAppDataFolder)) {
    app::SharedFolderLayout = true;
    return true;
  }
  if (!DirExists(p.MyDocumentsFolder)) {
    LexicalModule::ErrorReporter(false, "SetTraditionalDirectories: no document directory");
    app::SharedFolderLayout = true;
    return true;
  }
  if (!p.SharedDocumentFolderExists) return true;
  if (zt::text::EqualsNoCase(
          p.SharedDocumentFolder,
          p.MyDocumentsFolder + "/Zandrel Educational Systems/Zandrel Tessaly")) {
    app::SharedFolderLayout = true;
    return true;
  }
  p.NewDocumentFolder = p.MyDocumentsFolder + "/Zandrel Tessaly";
  if (!DirExists(p.NewDocumentFolder)) {
    app::SharedFolderLayout = true;
    return true;
  }
  if (zt::text::EqualsNoCase(p.NewDocumentFolder, p.SharedDocumentFolder)) return true;
  // Two document trees: the user chooses.  Without the window nothing can
  // be asked, and the account's own tree is kept.
  if (!windows.HasFolderChoice()) {
    LexicalModule::ErrorReporter(false, "SetTraditionalDirectories: no choice of folders");
    return true;
  }
  bool shared = false;
  bool chosen = false;
  {
    app::ModalDialogGuard modal;
    chosen = windows.ShowWhichDir(p.NewDocumentFolder, p.SharedDocumentFolder, shared);
  }
  if (!chosen) return false;
  app::SharedFolderLayout = shared;
  return true;
}

void CreateTraditionalFolder() {
  if (!app::Paths.SharedDocumentFolderExists) {
    app::Paths.SharedDocumentFolderExists = CreateDirectory(app::Paths.SharedDocumentFolder);
  }
}

void SetupTraditionalPaths() {
  zt::Guard("SetupTraditionalPaths", [] {
    auto& p = app::Paths;
    app::SharedFolderLayout = true;
    CreateTraditionalFolder();
    p.UsersRoot = p.SharedDocumentFolder;
    p.UserDocumentFolder.clear();
    p.UserDataFolder.clear();
    p.DownloadFolder.clear();
    p.ProductDataFolder.clear();
    // The program users' own files: where the administrator put the
    // settings, else beside the machine's shared data, which every account
    // may write (the program's data is read-only once installed).
    p.SettingsFolder = InstalledFolder("SettingsPath", p.CommonDataFolder + "/Settings");
    zt::roots::EnsureDir(p.SettingsFolder);
  });
}

void SetupNonTraditionalPaths(app::UserFolderPrediction& prediction) {
  zt::Guard("SetupNonTraditionalPaths", [&prediction] {
    auto& p = app::Paths;
    app::SharedFolderLayout = false;
    const std::string root = p.MyDocumentsFolder + "/Zandrel Tessaly";
    if (!DirExists(root)) CreateUserFolder(root);
    SetUserDocumentFolder(root, prediction);
    p.UsersRoot = root;
    // The data root names the product already.
    p.ProductDataFolder = NoTrailing(zt::roots::DataDir());
    SetUserSettingsFolder("");
  });
}

std::string GetWindowsUserName() {
  std::vector<char> buf(16384);
  struct passwd pw {};
  struct passwd* result = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result) return "";
  return result->pw_name ? result->pw_name : "";
}

}  // namespace varModule

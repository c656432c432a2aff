// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/apppaths.h"

#include <unistd.h>  // access

#include <filesystem>
#include <system_error>

#include "platform/core/roots.h"

namespace app {

AppPaths Paths;
CommandLineOptions CommandLine;
bool SharedFolderLayout = false;
std::string CurrentUserName;

void InitDefaultPaths() {
  AppPaths p;
  p.ProgramFolder = zt::roots::ProgramDir();
  p.ProgramFile = p.ProgramFolder + "/zandrel-tessaly";
  p.StartFolder = p.ProgramFolder;
  p.TempFolder = zt::roots::TempDir();
  p.CommonFilesFolder = p.ProgramFolder + "/common/";
  p.MyDocumentsFolder = zt::roots::DocumentsDir();
  p.UserAppDataFolder = zt::roots::DataDir();
  p.CommonDataFolder = zt::roots::CommonDataDir();
  p.MasterSettingsFolder = p.ProgramFolder + "/Settings";
  p.UserTemplateFolder = p.ProgramFolder + "/User Folder Template/";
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

bool DirIsWritable(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string GetWritableDataFolder() {
  if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
  const std::string common = app::Paths.CommonDataFolder;
  if (!common.empty()) {
    zt::roots::EnsureDir(common);
    if (DirIsWritable(common)) return common;
  }
  if (DirIsWritable(app::Paths.ProductDataFolder)) return app::Paths.ProductDataFolder;
  if (!app::Paths.ProductDataFolder.empty() && zt::roots::EnsureDir(app::Paths.ProductDataFolder) &&
      DirIsWritable(app::Paths.ProductDataFolder)) {
    return app::Paths.ProductDataFolder;
  }
  return app::Paths.TempFolder;
}

}  // namespace varModule

// Zandrel Tessaly - GPL-3.0-or-later
// Placeholder bodies of the user procedures until the log-on is built.
#include "app/core/users.h"

#include <filesystem>
#include <system_error>

#include "app/core/apppaths.h"
#include "platform/core/text.h"

namespace app {
std::string WindowsUserName;
int UserFolderCount = 0;
std::string CandidateUserName;
bool UserNameCancelled = false;
StartupWindows Windows;
}  // namespace app

namespace varModule {

std::vector<std::string> GetUserNameList() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(app::Paths.UsersRoot, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec)) names.push_back(it->path().filename().string());
  }
  app::UserFolderCount = static_cast<int>(names.size());
  return names;
}

bool UserNameIsValid(const std::string& entryText) {
  const std::string t = zt::text::Trim(entryText);
  return !t.empty() && t.find('/') == std::string::npos && t != "." && t != "..";
}

bool UserFolderExists(const std::string& userName) {
  std::error_code ec;
  return std::filesystem::is_directory(app::Paths.UsersRoot + "/" + userName, ec);
}

bool AskIfAddNewUser(std::string&) { return true; }

bool AddNewUserFolder(std::string& userName, bool) {
  std::error_code ec;
  return std::filesystem::create_directories(app::Paths.UsersRoot + "/" + userName, ec) ||
         UserFolderExists(userName);
}

}  // namespace varModule

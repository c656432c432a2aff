// Zandrel Tessaly - GPL-3.0-or-later
// Program users' names and folders.
#include "app/core/application.h"
#include "app/core/users.h"

#include <filesystem>
#include <system_error>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/folderhelpers.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace app {
// Turns program user names into folders under app::Paths.UsersRoot, checks names as they are
// typed, and creates and selects the folders. UserFolderPath is the shared step: selecting, adding
// and the existence test take the folder from it, and an empty result means the name has none.
// With SharedFolderLayout off, the account in WindowsUserName owns the root itself and other users
// own folders inside it. Selecting a user writes the result into app::Paths, so UsersRoot and
// WindowsUserName must be set before these calls.
std::string WindowsUserName;
int UserFolderCount = 0;
std::string CandidateUserName;
bool UserNameCancelled = false;
bool SuppressUserNameList = false;
bool CopyUserFolderTemplateOn = true;
}  // namespace app

namespace varModule {
namespace {

namespace fs = std::filesystem;
namespace text = zt::text;

// The answer compared with ShowCoreMessage's result; a different answer counts as a refusal.
constexpr int kYes = 6;
constexpr const char* kTruncatePrompt = "Press Enter to truncate the user name";
constexpr const char* kAddUserPrompt = "Press Enter to add a new user";

// A name that, joined to a folder, stays a single entry of that folder.
bool StaysInside(const std::string& name) {
  // The length 2 is given because a plain "/\0" literal would end at its null, and a null inside a
  // name would cut the path short when the system reads it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The entry of folder whose name equals name without regard to case, or
// folder + "/" + name when there is none.
std::string EntryNoCase(const std::string& folder, const std::string& name) {
  // The exact spelling wins, so where "Ann" and "ann" both exist each name finds its own folder.
  // With "ann" alone on disk, asking for "Ann" gives folder + "/ann".
  const std::string exact = folder + "/" + name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (text::EqualsNoCase(entry, name) && it->is_directory(ec)) return folder + "/" + entry;
  }
  return exact;
}

// The trim follows the cut, so a blank left at the end goes too and the result can be shorter than
// max.
std::string Shortened(const std::string& name, std::size_t max) {
  return text::Trim(text::Left(name, max));
}

std::string TooLongQuestion(std::size_t max, const std::string& shortened) {
  return "Maximum length of " + std::to_string(max) + " characters exceeded.  " +
         "OK to change user name to '" + shortened + "'?";
}

}  // namespace

// The account test comes before StaysInside, as the account's name is never joined to the root and
// need not be fit for a folder name.
std::string UserFolderPath(const std::string& userName) {
  const std::string& root = app::Paths.UsersRoot;
  if (!app::SharedFolderLayout && !app::WindowsUserName.empty() &&
      text::EqualsNoCase(userName, app::WindowsUserName)) {
    return root;
  }
  if (!StaysInside(userName) || root.empty()) return "";
  return EntryNoCase(root, userName);
}

// UserFolderCount counts the local folders even while the names come from the server or the list
// is suppressed, so it can differ from the size of the result. The account's own entry is not
// counted.
std::vector<std::string> GetUserNameList(app::UserPorts& users) {
  std::vector<std::string> names;
  app::UserFolderCount = 0;
  const bool network = users.IsConnectedToServer();
  zt::Guard("GetUserNameList", [&] {
    if (network) names = users.LoadNetworkUserNames();
    if (!network && !app::SharedFolderLayout && !app::WindowsUserName.empty() &&
        !app::SuppressUserNameList) {
      names.push_back(app::WindowsUserName);
    }
    std::error_code ec;
    for (fs::directory_iterator it(app::Paths.UsersRoot, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // In the per-account layout the root is also the account's document folder, and
      // SetUserDocumentFolder puts its "Download" folder there, which must not pass for a user.
      if (name.empty() || name[0] == '.' || text::EqualsNoCase(name, "Download")) continue;
      // A separate error code keeps one unreadable entry from ending the walk, whose condition
      // tests ec.
      std::error_code dec;
      if (!it->is_directory(dec)) continue;
      ++app::UserFolderCount;
      if (!network && !app::SuppressUserNameList) names.push_back(name);
    }
  });
  return names;
}

// The entry's text changes only after a Yes to the shortening question, and it stays shortened
// even if the character check then fails.
bool UserNameIsValidEntry(std::string& entryText) {
  if (entryText.empty()) {
    app::ShowCoreMessage("Please enter your user name", app::kMbOk | app::kMbExclamation);
    return false;
  }
  std::string name = entryText;
  if (text::Length(name) > 25) {
    const std::string shorter = Shortened(name, 25);
    if (app::ShowCoreMessage(TooLongQuestion(25, shorter), app::kMbYesNo | app::kMbQuestion,
                             kTruncatePrompt) != kYes) {
      return false;
    }
    name = shorter;
    if (name != entryText) entryText = name;
  }
  static const std::u32string kRefused = U"*+,/:;<=>?[\\]|\"";
  // A name of blanks alone gets past this test, and blanks are not among the refused characters
  // either.
  bool ok = StaysInside(text::Trim(name)) || text::Trim(name).empty();
  for (char32_t c : text::Decode(name)) {
    if (c < 32 || c > 127 || kRefused.find(c) != std::u32string::npos) ok = false;
  }
  if (!ok) {
    app::ShowCoreMessage("Invalid characters entered, please try again",
                         app::kMbOk | app::kMbExclamation);
    return false;
  }
  return true;
}

// Works on a copy, so a shortening the user agrees to here does not reach the caller.
bool UserNameIsValid(const std::string& entryText) {
  std::string copy = entryText;
  return UserNameIsValidEntry(copy);
}

// Stricter than UserNameIsValidEntry: unaccented letters, digits, blanks and full stops. An empty
// name passes without a message.
bool ValidateNewAccountName(const std::string& userName) {
  bool ok = true;
  for (char32_t c : text::Decode(userName)) {
    const bool allowed = c == U' ' || c == U'.' || (c >= U'0' && c <= U'9') ||
                         (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    if (!allowed) ok = false;
  }
  // Full stops are allowed, but a name of only full stops and blanks would
  // name the users' folder or its parent.
  if (ok && !userName.empty() && userName.find_first_not_of(". ") == std::string::npos) ok = false;
  if (!ok) {
    app::ShowCoreMessage("Invalid characters entered, please try again.",
                         app::kMbOk | app::kMbInformation);
  }
  return ok;
}

bool UserFolderExists(const std::string& userName) {
  const std::string folder = UserFolderPath(userName);
  return !folder.empty() && DirExists(folder);
}

// Word prediction is unloaded first, while app::Paths still names the folder of the user before.
void SetUserDocumentFolder(const std::string& folder, app::UserFolderPrediction& prediction) {
  prediction.UnloadWordPrediction();
  app::Paths.UserDocumentFolder = folder;
  app::Paths.DownloadFolder = folder + "/Download";
}

// An empty name or the account's name uses the product folder itself; another user gets a folder
// inside it, made here when missing.
void SetUserSettingsFolder(const std::string& userName) {
  const std::string& product = app::Paths.ProductDataFolder;
  std::string folder = product;
  if (!userName.empty() && !text::EqualsNoCase(userName, app::WindowsUserName)) {
    if (!StaysInside(userName)) {
      zt::Raise(zt::errnum::kPathNotFound, "The user name " + userName + " cannot name a folder");
    }
    folder = EntryNoCase(product, userName);
  }
  if (!DirExists(folder)) CreateDirectory(folder);
  app::Paths.UserDataFolder = folder;
  app::Paths.SettingsFolder = folder;
}

// Returns before changing anything when the user has no folder. In the shared layout
// SettingsFolder is left as it was.
bool SelectUserFolders(const std::string& userName, app::UserFolderPrediction& prediction) {
  const std::string folder = UserFolderPath(userName);
  if (folder.empty() || !DirExists(folder)) return false;
  SetUserDocumentFolder(folder, prediction);
  if (app::SharedFolderLayout)
    app::Paths.UserDataFolder = folder;
  else
    SetUserSettingsFolder(userName);
  return true;
}

// The template is copied only when CreateDirectory reports success.
void CreateUserFolder(const std::string& folder) {
  if (CreateDirectory(folder) && app::CopyUserFolderTemplateOn) CopyUserFolderTemplate(folder);
}

// Copies plain files of one level. A file that fails is reported and the rest still go, and a file
// of the same name in the target is overwritten.
void CopyUserFolderTemplate(const std::string& target) {
  std::string to = target;
  AddTrailingBackslash(to);
  std::error_code ec;
  fs::directory_iterator it(app::Paths.UserTemplateFolder, ec);
  if (ec) {
    // The pending error is set for the report and cleared after it, so that it does not linger
    // into later code.
    zt::SetPendingError(zt::errnum::kPathNotFound, "Path not found");
    LexicalModule::ErrorReporter(false, "CopyUserFolderTemplate");
    zt::ClearPendingError();
    return;
  }
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries are not listed
    std::error_code dec;
    if (it->is_directory(dec)) {
      LexicalModule::ErrorReporter(false,
                                   "CopyUserFolderTemplate - folders are not allowed: " + name);
      continue;
    }
    std::error_code cec;
    fs::copy_file(it->path(), to + name, fs::copy_options::overwrite_existing, cec);
    if (cec) {
      zt::SetPendingError(zt::errnum::kPathFileAccess, cec.message());
      LexicalModule::ErrorReporter(false, "CopyUserFolderTemplate");
      zt::ClearPendingError();
    }
  }
}

// Reports of a doubtful name or an empty settings path do not stop the work. A failed preference
// file does, before the count goes up, and the folder made by then remains.
bool AddNewUserFolder(std::string& userName, bool withPrefFile, app::StartupWindows& windows,
                      PrefFileModule::PrefFiles& prefs) {
  return zt::GuardValue("AddNewUserFolder", false, [&] {
    if (!app::SharedFolderLayout && text::EqualsNoCase(userName, app::WindowsUserName)) {
      LexicalModule::ErrorReporter(false, "AddNewUserFolder: adding Windows user name");
    }
    const std::string folder = UserFolderPath(userName);
    if (folder.empty()) return false;
    if (!DirExists(folder)) CreateUserFolder(folder);
    // Looks at the disk again, since CreateUserFolder returns nothing.
    if (!DirExists(folder)) return false;
    if (withPrefFile) {
      if (app::Paths.SettingsFolder.empty()) {
        LexicalModule::ErrorReporter(false, "AddNewUserFolder: settings path");
      }
      if (!prefs.AddNewSettingsFile(userName)) return false;
    }
    CheckDisplaySettings(windows);
    ++app::UserFolderCount;
    return true;
  });
}

// Checks run from the account's rights to characters to length, and the question to add comes
// last. A name shortened to 20 characters stays shortened in the caller's variable even if the
// user then declines to add it.
bool AskIfAddNewUser(std::string& userName) {
  if (IsRestrictedUser()) {
    app::ShowCoreMessage(
        "Unable to add new user accounts while logged on to this computer with an account that "
        "may not change its settings.  Please choose an existing user name to start Zandrel "
        "Tessaly.",
        app::kMbOk | app::kMbInformation);
    return false;
  }
  if (!ValidateNewAccountName(userName)) return false;
  if (text::Length(userName) > 20) {
    const std::string shorter = Shortened(userName, 20);
    if (app::ShowCoreMessage(TooLongQuestion(20, shorter), app::kMbYesNo | app::kMbQuestion,
                             kTruncatePrompt) != kYes) {
      return false;
    }
    userName = shorter;
  }
  if (app::SharedFolderLayout) {
    return app::ShowCoreMessage("User '" + userName + "' is not on file.  Add?",
                                app::kMbYesNo | app::kMbQuestion, kAddUserPrompt) == kYes;
  }
  if (text::EqualsNoCase(userName, app::WindowsUserName)) {
    LexicalModule::ErrorReporter(false, "AskIfAddNewUser: adding Windows user name");
  }
  const std::string question =
      "User '" + userName + "' is not on file. If you add this user, a new folder will be created" +
      "\r\n" + "in the \"" + app::Paths.UsersRoot + "\" folder of this computer's account" +
      "\r\n" + "named \"" + app::WindowsUserName + "\". Do you want to add this user?";
  return app::ShowCoreMessage(question, app::kMbYesNo | app::kMbQuestion, kAddUserPrompt) == kYes;
}

}  // namespace varModule

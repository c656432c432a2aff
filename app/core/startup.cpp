// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/startup.h"

#include <unistd.h>  // getcwd, readlink

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/folderhelpers.h"
#include "app/core/language.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/instancelock.h"
#include "zt/version.h"

namespace {
// Takes the program from its command line to the main loop, or to an early end with a reason in
// app::Outcome. Main runs the steps in a fixed order: paths and identity, locale, switches, the
// single-instance lock, stored settings, document folders, version texts, then log-on and the main
// window. The steps share state through the globals of namespace app, so a later one relies on
// what an earlier one set. When another instance holds the lock, the files named here are written
// as requests for it and this process ends.
constexpr int kMajor = ZT_VERSION_MAJOR, kMinor = ZT_VERSION_MINOR, kRevision = ZT_VERSION_PATCH;
// The build's date and time and its four-part version, whose last part is
// the release kind (0 internal, 1 alpha, 2 beta, 3 release).
constexpr const char* kBuildText = ZT_BUILD_TEXT;
}  // namespace

namespace app {

std::string AppProductName = "Zandrel Tessaly";
std::string AppTitle = "Zandrel Tessaly";
// Empty until SetIdentity fills this and VersionNumberText; the display and details texts wait for
// BuildVersionStrings, which builds on both.
std::string MajorVersionText;
std::string VersionNumberText;
std::string VersionDisplayText;
std::string BuildDetailsText;
std::string BuildText;
// The arguments joined by single spaces. It serves the log line and the "-ie" test; Main parses
// the switches from the separate arguments.
std::string CommandLineText;
int32_t ThreadLocaleId = 0;
int16_t LocalePrimaryLanguage = 0;
bool EastAsianLocale = false;
// UTF-8 forms; SetLocale replaces them with plain ASCII ones for an East Asian locale.
std::string RegisteredSign = "\xC2\xAE", CopyrightSign = "\xC2\xA9", TrademarkSign = "\xE2\x84\xA2";
int16_t InterfaceLanguageId = 9;
int16_t MessageLanguageId = 9;
std::string InterfaceLanguageName = "English";
std::string ScanLanguageName = "English";
StartupOutcome Outcome = StartupOutcome::kNotStarted;

namespace {
// Held from the first AcquireInstanceLock until ReleaseInstanceLock or the end of the process.
std::unique_ptr<zt::ipc::InstanceLock> gLock;

}  // namespace

std::string InstanceLockPath() { return zt::ipc::InstanceLockPath(); }

// False means one thing: another instance holds the lock. When no lock can be had at all, the
// start is logged and goes on, so a fault with the lock does not keep the user out of the program.
bool AcquireInstanceLock() {
  // The lock object is made once, so a repeated call asks the same object again; after
  // ReleaseInstanceLock a new one is made.
  if (!gLock) {
    zt::roots::EnsureDir(zt::roots::ConfigDir());
    gLock = std::make_unique<zt::ipc::InstanceLock>(InstanceLockPath());
  }
  switch (gLock->Acquire()) {
    case zt::ipc::InstanceLock::Result::kAcquired:
      return true;
    case zt::ipc::InstanceLock::Result::kHeldElsewhere:
      return false;
    case zt::ipc::InstanceLock::Result::kUnavailable:
      break;
  }
  LexicalModule::ErrorReporter(false, "Main: no single-instance lock at " + InstanceLockPath());
  return true;
}

void ReleaseInstanceLock() { gLock.reset(); }

}  // namespace app

namespace LexicalModule {

// Gives the nth piece, counted from 1, of a command line cut before each " -". For "-in a -x" the
// cut is at index 5: piece 1 is "-in a", piece 2 is "-x", piece 3 is empty. A piece within the
// range holds at least one character, so CommandLinePieces can take an empty one as the end.
std::string CmdLinePiece(const std::string& text, int16_t n) {
  if (n < 1) return "";
  std::size_t start = 0;
  // Searching from index 1 keeps the first piece from being empty; a text of one character has no
  // boundary to look for.
  std::size_t boundary = text.size() > 1 ? text.find(" -", 1) : std::string::npos;
  for (int16_t k = 1; k < n; ++k) {
    if (boundary == std::string::npos) return "";
    start = boundary + 1;  // the piece starts at the minus sign
    boundary = text.find(" -", start + 1);
  }
  return text.substr(start, boundary == std::string::npos ? std::string::npos : boundary - start);
}

}  // namespace LexicalModule

namespace varModule {
namespace {

namespace text = zt::text;

// Month, day and year without leading zeros, such as 3/7/2025. tm_mon counts from 0 and tm_year
// from 1900, hence the additions.
std::string ShortDate() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

// The name of the running binary, or a fixed name when the link cannot be read.
std::string ExecutableName() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "zandrel-tessaly";
  // readlink writes no terminating zero, so the length it returned bounds the string.
  const std::string path(buf, static_cast<std::size_t>(n));
  return path.substr(path.rfind('/') + 1);
}

std::string CurrentFolder() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// The default serves twice: for an absent value, which is then written back, and for a stored text
// that ParseBool cannot read.
bool BoolSetting(const std::string& group, const char* name, bool def) {
  return zt::vb::ParseBool(GetRegistrySetting(group, name, def)).value_or(def);
}

void SetIdentity() {
  auto& p = app::Paths;
  p.ProgramFolder = zt::roots::ProgramDir();
  // ProgramFile adds its own "/" to the folder, so a trailing one is taken off first.
  RemoveTrailingBackslash(p.ProgramFolder);
  p.ProgramFile = p.ProgramFolder + "/" + ExecutableName();
  app::MajorVersionText = std::to_string(kMajor);
  // Minor and patch stand together without a dot: 1, 2 and 3 give "1.23".
  app::VersionNumberText =
      std::to_string(kMajor) + "." + std::to_string(kMinor) + std::to_string(kRevision);
  // Kept for HandOverKeys, which needs it to complete relative file names. It is empty when getcwd
  // fails.
  p.StartFolder = CurrentFolder();
}

// Sets the signs in both branches, so a repeated call after a change of locale leaves no stale
// ones. It also resets AppTitle, so it has to run before HandOverKeys puts its own title there.
void SetLocale() {
  app::AppProductName = "Zandrel Tessaly";
  app::AppTitle = app::AppProductName;
  app::ThreadLocaleId = Language::UserDefaultLangID();
  app::LocalePrimaryLanguage = Language::PrimaryLangID(app::ThreadLocaleId);
  const int16_t p = app::LocalePrimaryLanguage;
  app::EastAsianLocale = p == 4 || p == 17 || p == 18;
  if (app::EastAsianLocale) {
    app::RegisteredSign = "(R)";
    app::CopyrightSign = "(c)";
    app::TrademarkSign = "(TM)";
  } else {
    app::RegisteredSign = "\xC2\xAE";
    app::CopyrightSign = "\xC2\xA9";
    app::TrademarkSign = "\xE2\x84\xA2";
  }
}

// Needs ProgramDataFolder, from which the template folder's default is built. Main calls it after
// taking the lock, so a start that hands over its files ends before these defaults are written
// back.
void ReadStartSettings() {
  const std::string user = SettingsKey("User");
  app::DebugMessagesOn = BoolSetting(user, "DebugMessagesOn", false);
  app::SuppressUserNameList = BoolSetting(user, "SuppressUserNameList", false);
  app::CopyUserFolderTemplateOn = BoolSetting(user, "CopyUserFolderTemplate", true);
  // Not written back, as the other install folders (apppaths.cpp).
  std::string tmpl = GetRegistrySetting(SettingsKey("Installed"), "UserFolderTemplate",
                                        app::Paths.ProgramDataFolder + "/User Folder Template/",
                                        true);
  AddTrailingBackslash(tmpl);
  app::Paths.UserTemplateFolder = tmpl;
}

// The first matching switch of the table decides.
void ApplyPiece(const std::string& piece) {
  // The tests compare beginnings without regard to case, so a longer switch must stand before a
  // shorter one that begins it: "-install" before "-in", and "-despeckle" and "-deskew" before
  // "-d". Moved below "-d", "-deskew" would set DeleteAfterOpen instead.
  auto& o = app::CommandLine;
  auto is = [&](const char* sw) { return text::StartsWithNoCase(piece, sw); };
  if (is("-install")) {
    o.InstallRun = true;
    // An install run implies the end after the command-line steps, which also makes
    // ParseCommandLineArguments drop further files.
    o.ExitAfterCommands = true;
  } else if (is("-in")) {
    o.InFile = GetSwitchValue(piece);
  } else if (is("-out")) {
    o.OutFile = GetSwitchValue(piece);
  } else if (is("-stat")) {
    o.StatFile = GetSwitchValue(piece);
  } else if (is("-user")) {
    o.UserName = text::UCase(GetSwitchValue(piece));
  } else if (is("-2page")) {
    o.TwoPageStart = true;
  } else if (is("-rotate0")) {
    o.PageOrientationOverride = 1;
  } else if (is("-autorotate")) {
    o.PageOrientationOverride = 5;
  } else if (is("-despeckle")) {
    o.DespeckleOverride = 1;
  } else if (is("-nodespeckle")) {
    o.DespeckleOverride = 0;
  } else if (is("-deskew")) {
    o.DeskewOverride = 1;
  } else if (is("-nodeskew")) {
    o.DeskewOverride = 0;
  } else if (is("-x")) {
    o.ExitAfterCommands = true;
  } else if (is("-d")) {
    o.DeleteAfterOpen = true;
  } else if (is("-firefox")) {
    o.BrowserStart = true;
  } else if (is("-")) {
    // a switch this program does not know
  } else {
    o.InFile = text::Trim(piece);
  }
}

}  // namespace

// The value follows the first space or colon, and later ones belong to it: "-in:/tmp/a b.txt"
// gives "/tmp/a b.txt". A switch without a separator gives the empty text.
std::string GetSwitchValue(const std::string& piece) {
  const std::size_t p = piece.find_first_of(" :");
  return p == std::string::npos ? std::string() : text::Trim(piece.substr(p + 1));
}

std::string CommandLineHelp() {
  return "Usage: zandrel-tessaly [switches] [file]\n"
         "  file             the document to open\n"
         "  -in FILE         the document to open\n"
         "  -out FILE        where a command-line conversion writes\n"
         "  -stat FILE       where a command-line conversion writes its statistics\n"
         "  -user NAME       log on as this program user\n"
         "  -x               end after the command-line steps\n"
         "  -d               delete the document after opening it\n"
         "  -2page           start in two-page view\n"
         "  -rotate0         do not turn scanned pages\n"
         "  -autorotate      turn scanned pages upright\n"
         "  -despeckle, -nodespeckle, -deskew, -nodeskew\n"
         "                   clean-up of scanned pages for this run\n"
         "  -install         write the machine's default settings and end\n"
         "  --help           show this text and end\n";
}

std::vector<std::string> CommandLinePieces(const std::string& text) {
  std::vector<std::string> pieces;
  // The bound keeps the 16-bit counter from overflowing; the loop normally ends at the first empty
  // piece.
  for (int16_t n = 1; n < INT16_MAX; ++n) {
    std::string piece = LexicalModule::CmdLinePiece(text, n);
    if (piece.empty()) break;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

void ParseCommandLine() { ParseCommandLineArguments(CommandLinePieces(app::CommandLineText)); }

// Starts from fresh options, so nothing from an earlier parse remains except TwoPageStart and
// BrowserStart, which are carried over. Empty arguments are skipped, so no entry of MoreFiles is
// empty.
void ParseCommandLineArguments(const std::vector<std::string>& args) {
  auto& o = app::CommandLine;
  const bool twoPage = o.TwoPageStart, browser = o.BrowserStart;
  o = app::CommandLineOptions{};
  o.TwoPageStart = twoPage;
  o.BrowserStart = browser;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty()) continue;
    if (arg[0] != '-') {
      // A file name is taken whole, whatever it holds (" -x" included).
      if (o.InFile.empty()) {
        o.InFile = arg;
      } else {
        o.MoreFiles.push_back(arg);
      }
      continue;
    }
    // A switch with a value takes the next argument when the value is not
    // in its own ("-in file" given as two arguments).
    const bool takesValue = text::StartsWithNoCase(arg, "-in") && !text::StartsWithNoCase(arg, "-install");
    // "-install" begins with "-in" but takes no value; without the exclusion it would swallow the
    // argument after it.
    const bool valueSwitch = takesValue || text::StartsWithNoCase(arg, "-out") ||
                             text::StartsWithNoCase(arg, "-stat") ||
                             text::StartsWithNoCase(arg, "-user");
    // "-in" followed by "a.txt" becomes the piece "-in a.txt", and the index moves past the file
    // name. The next argument is taken as the value even when it begins with a minus sign. A value
    // switch at the very end is applied without one.
    if (valueSwitch && GetSwitchValue(arg).empty() && i + 1 < args.size()) {
      ApplyPiece(arg + " " + args[++i]);
    } else {
      ApplyPiece(arg);
    }
  }
  // A conversion or a run that ends by itself works on the one document in InFile.
  if (!o.OutFile.empty() || o.ExitAfterCommands) o.MoreFiles.clear();
}

// Of the options, the file names and the browser start are passed on; the other switches end with
// this process. The first request is written even without a file, so the running instance still
// gets one.
void HandOverKeys() {
  const auto& o = app::CommandLine;
  // The running instance has its own current folder: a relative name is
  // handed over as the path it names here.
  auto handed = [](const std::string& file) {
    // With StartFolder "/home/a", "b.txt" becomes "/home/a/b.txt". Reading file[0] relies on the
    // name not being empty: InFile is tested before the call, and the parser keeps empty names out
    // of MoreFiles.
    return file[0] != '/' && !app::Paths.StartFolder.empty() ? app::Paths.StartFolder + "/" + file : file;
  };
  app::HandOverRequest request;
  if (!o.InFile.empty()) request.file = handed(o.InFile);
  if (o.BrowserStart) request.commandLine = "-firefox";
  zt::ipc::WriteHandOverRequest(request);
  // Each further file in a request of its own, after the first.
  for (const std::string& file : o.MoreFiles) zt::ipc::WriteHandOverRequest({handed(file), ""});
  app::AppTitle = "Duplicate Instance " + app::AppProductName;
}

std::vector<app::HandOverRequest> TakeHandOverRequests() { return zt::ipc::TakeHandOverRequests(); }

void InitInterfaceLanguage() {
  app::InterfaceLanguageId = 9;
  app::MessageLanguageId = 9;
  // Looked up from the id, so that number and name agree; scanning starts in the same language.
  app::InterfaceLanguageName = Language::GetLangNameFromID(app::InterfaceLanguageId);
  app::ScanLanguageName = app::InterfaceLanguageName;
}

void BuildVersionStrings() {
  try {
    app::BuildText = kBuildText;
    // A single space counts as no build text, and the display text then says the version is
    // unknown.
    if (app::BuildText == " ") app::BuildText.clear();
    app::BuildDetailsText.clear();
    if (app::BuildText.empty()) {
      app::VersionDisplayText = "Unknown Version";
      return;
    }
    const std::string& b = app::BuildText;
    app::VersionDisplayText = "Version " + app::VersionNumberText;
    // Kind "3", like any other character not tested here, adds nothing to the version.
    const std::string kind = text::Mid(b, 27, 1);
    if (kind == "0")
      app::VersionDisplayText += ", Internal Release";
    else if (kind == "1")
      app::VersionDisplayText += " Alpha";
    else if (kind == "2")
      app::VersionDisplayText += " Beta";
    app::BuildDetailsText = text::Mid(b, 6, 2) + "/" + text::Mid(b, 9, 2) + "/" +
                            text::Mid(b, 1, 4) + ", " + text::Mid(b, 12, 8);
    // The value name ends in the major version, such as "PatchLevelVer1". It is read without
    // write-back, so looking for a patch level does not create one.
    const std::string patch = GetRegistrySettingQuiet(
        SettingsKey("Installed"), "PatchLevelVer" + app::MajorVersionText, {}, true);
    if (!patch.empty()) app::BuildDetailsText += " " + patch;
  } catch (...) {
    zt::ReportCurrentException("BuildVersionStrings");
  }
}

// Finds out why the folder is missing while wording the message, so it acts on the disk: with a
// home folder present, it tries once more to make the documents folder.
std::string NoDocumentFolderText() {
  const std::string& folder = app::Paths.UsersRoot;
  const std::string home = zt::roots::HomeDir();
  std::string text;
  std::error_code ec;
  if (!std::filesystem::is_directory(home, ec)) {
    text = "Zandrel Tessaly cannot start: the home folder of your account, \"" + home +
           "\", does not exist, and the program keeps your documents and settings in it.  Ask "
           "whoever looks after this computer to make it.";
  } else {
    // This attempt supplies the system's reason for the text. When it reports no error, the
    // parenthesis is left out. The error_code forms are used so that a failure is returned, not
    // thrown.
    std::filesystem::create_directories(folder, ec);
    text = "Zandrel Tessaly cannot start: the folder for your documents, \"" + folder +
           "\", cannot be made" + (ec ? " (" + ec.message() + ")" : std::string()) + ".";
  }
  if (!app::CommandLine.InFile.empty())
    text += "  The file \"" + app::CommandLine.InFile + "\" was not opened.";
  return text;
}

// True means that the main loop should run. False covers a refused log-on, a finished install run
// and the fallback handed to GuardValue; Main tells them apart by app::Outcome.
bool LogonSplashAndStart(app::StartupWindows& w, app::UserPorts& users,
                         app::UserFolderPrediction& prediction, PrefFileModule::PrefFiles& prefs) {
  return zt::GuardValue("LogonSplashAndStart", false, [&] {
    if (app::CommandLine.InstallRun) {
      // An install run skips the log-on and works under a name of its own, whose preference file
      // is deleted once the steps are done.
      app::CurrentUserName = "ZNDL INSTALL";
      w.LoadMainFrame();
      w.DoNextCommandLineOperation();
      app::DeleteFileQuietly(prefs.FindPrefFile());
      app::Outcome = app::StartupOutcome::kInstallRun;
      // False here is no failure: with Outcome at kInstallRun, Main returns 0.
      return false;
    }
    bool changeUser = false;
    if (!UserLogon("", changeUser, w, users, prediction, prefs)) {
      app::Outcome = app::StartupOutcome::kLogonRefused;
      return false;
    }
    // The user's preference file is made sure of at log-on: made from the
    // master when this is the user's first start.
    prefs.FindPrefFile();
    OCR::WriteLogLine("Date: " + ShortDate() + " " + app::VersionDisplayText + " " +
                      app::BuildDetailsText + " " + app::CommandLineText);
    w.ShowSplash();
    // Started with exactly "-ie", in any case of letters, the program goes on to its main loop
    // without showing the main frame, and the command line is forgotten.
    if (!text::EqualsNoCase(app::CommandLineText, "-ie")) {
      w.ShowMainFrame();
      w.UnloadSplash();
    } else {
      w.UnloadSplash();
      app::CommandLineText.clear();
    }
    return true;
  });
}

// For a caller that has the command line as one text: it is cut before each " -", so "-in a.txt"
// arrives as one argument with its value inside.
int Main(const std::string& commandLineText, app::StartupWindows& windows,
         app::UserPorts& users, app::UserFolderPrediction& prediction,
         PrefFileModule::PrefFiles& prefs) {
  return Main(CommandLinePieces(commandLineText), windows, users, prediction, prefs);
}

// Returns the exit code: 0 after handing over or an install run, 1 when the start is given up,
// otherwise what the main loop returns.
int Main(const std::vector<std::string>& args, app::StartupWindows& windows,
         app::UserPorts& users, app::UserFolderPrediction& prediction,
         PrefFileModule::PrefFiles& prefs) {
  std::string commandLineText;
  // Joining loses the limits of arguments that hold spaces, so the switches are parsed from args
  // and not from this text.
  for (const std::string& a : args) commandLineText += (commandLineText.empty() ? "" : " ") + a;
  app::Outcome = app::StartupOutcome::kNotStarted;
  // Each step is guarded by itself, and the values that later steps cannot do without are tested
  // between them.
  auto step = [](auto&& body) { zt::Guard("Main", body); };
  step([] { app::ResetProgramLog(); });
  step([] { app::InitDefaultPaths(); });
  step([] { SetIdentity(); });
  step([] { SetTempFolder(); });
  // Tested before the lock and the settings, since the template folder's default is built on this
  // path.
  if (app::Paths.ProgramDataFolder.empty()) {
    std::string looked;
    for (const std::string& dir : zt::roots::ProgramDataCandidates()) looked += "\n" + dir;
    app::ShowCoreMessage("Zandrel Tessaly cannot find its program data (the folder with its "
                         "master settings).  It looked in:" + looked,
                         app::kMbOk | app::kMbCritical);
    app::Outcome = app::StartupOutcome::kNoProgramData;
    return 1;
  }
  step([] { SetLocale(); });
  step([&] {
    app::CommandLineText = commandLineText;
    ParseCommandLineArguments(args);
  });
  // Comes after the parsing and SetIdentity because HandOverKeys needs both the options and the
  // start folder.
  if (!app::AcquireInstanceLock()) {
    HandOverKeys();
    app::Outcome = app::StartupOutcome::kHandedOver;
    return 0;
  }
  step([] { app::WindowsUserName = GetWindowsUserName(); });
  step([] { ReadStartSettings(); });
  step([] { InitInterfaceLanguage(); });
  step([] { SetFixedPaths(); });
  // Turns false when SetTraditionalDirectories itself says so; that answer ends the start before
  // any path of either layout is set.
  bool layoutChosen = true;
  step([&] {
    layoutChosen = SetTraditionalDirectories(windows);
    if (!layoutChosen) return;
    if (app::SharedFolderLayout)
      SetupTraditionalPaths();
    else
      SetupNonTraditionalPaths(prediction);
  });
  if (!layoutChosen) {
    app::Outcome = app::StartupOutcome::kFolderRefused;
    return 1;
  }
  // Without the folder of the users' documents no name could be taken at
  // the log-on: the user hears why and the program ends.  The instance
  // lock goes first: a program started for a printout has not taken it.
  if (!DirExists(app::Paths.UsersRoot)) {
    app::ReleaseInstanceLock();
    app::ShowCoreMessage(NoDocumentFolderText(), app::kMbOk | app::kMbCritical);
    app::Outcome = app::StartupOutcome::kNoDocumentFolder;
    return 1;
  }
  step([] { BuildVersionStrings(); });
  step([&users] {
    // An install run has no log-on, so the network is left alone.
    if (!app::CommandLine.InstallRun) users.InitNetwork();
  });
  step([] { CleanUpPatches(); });
  if (LogonSplashAndStart(windows, users, prediction, prefs)) {
    app::Outcome = app::StartupOutcome::kRunning;
    return windows.RunMainLoop();
  }
  // Still kNotStarted means that LogonSplashAndStart returned false without recording a reason; it
  // is then counted as a refused log-on.
  if (app::Outcome == app::StartupOutcome::kNotStarted)
    app::Outcome = app::StartupOutcome::kLogonRefused;
  return app::Outcome == app::StartupOutcome::kInstallRun ? 0 : 1;
}

}  // namespace varModule

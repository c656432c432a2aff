// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_FOLDERLOOKUP_H
#define PATCHER_FOLDERLOOKUP_H

// Where the product is installed.  The lookups never fail: each has a
// fixed fallback, and each failure is written to the patch log they are
// handed (level 1).
//
// The program folder is the folder of the main program that the
// installation registered (machine registry, the "App Paths" key of
// "Zandrel Tessaly.exe", unnamed value: the program's full path).  Without
// it, the standard program folder serves: the installer's own folder (or
// ZT_PROGRAM_DIR), where it is installed beside the main program.  The
// standard maker's folder is the standard program folder's parent.
//
// The lookups return folders without a trailing "/"; PatchFolders holds
// them with one.

#include <string>

namespace modDirUtils {

class PatchLog;

inline constexpr const char* kAppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Zandrel Tessaly.exe";
inline constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

struct PatchFolders {
  std::string documents;
  std::string program;
  std::string diags;
  std::string help;
  std::string common;
  std::string converters;
  std::string patches;
  std::string sampleDocuments;
};

std::string GetProgDir(const PatchLog& log);
std::string GetDiagsDir(const PatchLog& log, const std::string& programFolder);
std::string GetHelpDir(const PatchLog& log, const std::string& programFolder);
std::string GetCommonDir(const PatchLog& log, const std::string& programFolder);
// The user's documents folder and "Zandrel Educational Systems" in it.
std::string GetDocumentsDir();

// Every folder, in the order the lookups have always run, so that their
// log lines come in that order too.
PatchFolders LookUpPatchFolders(const PatchLog& log);

}  // namespace modDirUtils

#endif  // PATCHER_FOLDERLOOKUP_H

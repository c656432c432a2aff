// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_DIRUTILS_H
#define PATCHER_DIRUTILS_H

// The patch installer's small file routines and its text log.  Paths are
// joined with "/"; a folder the installer holds ends with "/".
//
// The patch log is "ZNDL Patch Log.txt": one line per entry, the date and
// time in the general date form ("3/14/2024 2:05:07 PM"), a blank, the
// level (0 report lines and listing errors, 1 failures), a blank, the text
// and CR LF.  Every entry opens the file for appending and closes it again;
// an entry that cannot be written is dropped.

#include <ctime>
#include <mutex>
#include <string>

namespace modDirUtils {

inline constexpr const char* kPatchLogName = "ZNDL Patch Log.txt";

// The patch log of one run, which the installer's main makes and hands to
// its script and the lookups it runs.  Until the run names the file
// entries are dropped; the script names the user's data folder's first
// and the program folder's once it knows it.  Any thread may write.
class PatchLog {
 public:
  // The file of every later entry.
  void SetFile(const std::string& path);
  void Write(int level, const std::string& text) const;

 private:
  mutable std::mutex mutex_;
  std::string file_;
};

// The first name a listing of path gives, or "".  A path ending in "/"
// lists the folder's entries (with folders set, "." stands first, as it
// does for every folder; otherwise the first visible file).  Any other
// path lists itself: a file (a hidden one, whose name starts with ".",
// only with folders set) or, with folders set, a folder.  A missing path
// lists nothing; any other failure is written to log (level 0) and lists
// nothing.
std::string SafeDir(const PatchLog& log, const std::string& path, bool folders = false);

// Everything up to and including the last "/" is the folder, the rest the
// file name; "" gives two empty texts.  Without any "/", a path whose
// second character is ":" gives its first two characters and "." as the
// folder ("C:file" -> "C:.", "file"); any other gives an empty folder.
void SplitPath(const std::string& path, std::string& folder, std::string& fileName);

// True when the path can be examined and is not a folder.
bool FileExists(const std::string& path);
// Gives the owner write access when the file has none; errors are ignored.
void ClearReadOnly(const std::string& path);
// Deletes the file; errors are ignored.
void KillQuietly(const std::string& path);

// Where the log goes until the program folder is known: the user's data
// folder.
std::string FirstLogFile();
// The general date form: month/day/year and the time with AM or PM; a time
// of exactly midnight is left out.
std::string GeneralDate(const std::tm& local);

}  // namespace modDirUtils

#endif  // PATCHER_DIRUTILS_H

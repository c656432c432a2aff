// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_FOLDERHELPERS_H
#define APP_CORE_FOLDERHELPERS_H

// Folder procedures of the program.  Paths are joined with "/"; the
// trailing-separator helpers keep the names the program has always used
// for them.  (varModule::DirIsWritable is declared in apppaths.h.)

#include <string>

namespace varModule {

// One trailing separator is ignored; false on any failure.
bool DirExists(const std::string& path);
// Creates the folder and every missing parent; true when it exists
// afterwards.  Each failing level is reported and the walk goes on.
bool CreateDirectory(const std::string& path);
// Folder and file name of a path; one trailing separator is dropped.  For
// "" or "/" the folder is "" and fileName is left as it was.
void SplitPath(const std::string& path, std::string& folder, std::string& fileName);
// Appends "/" unless the path ends with one ("" becomes "/").
void AddTrailingBackslash(std::string& path);
// Removes one trailing "/" from a path longer than one character.
void RemoveTrailingBackslash(std::string& path);

}  // namespace varModule

namespace app {
// Deletes one file; a missing file is no failure.  Other failures are
// reported (in debug mode) as "SafeKill: " + path.  Stands in for the
// documents' SafeKill until the documents are built.
void DeleteFileQuietly(const std::string& path);
}  // namespace app

#endif  // APP_CORE_FOLDERHELPERS_H

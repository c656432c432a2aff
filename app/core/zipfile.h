// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_ZIPFILE_H
#define APP_CORE_ZIPFILE_H

// Files inside zip archives treated like plain files.  An archive item path
// is an archive path, a separator and the item's path inside it
// (/home/ann/Books/Set.zip/Chapter1.znd); "/" and "\" both separate, since
// stored paths may carry either.  Positions count characters from 1.
// Failures of the copy, move and add procedures are reported under their
// names and give false; nothing is shown.

#include <cstdint>
#include <string>
#include <vector>

namespace ZipFile {

// True for an archive item path: ".zip" and a separator (any case),
// followed by at least one character.
bool SplitZipPath(const std::string& path, std::string& archive, std::string& item);
// The path, without one trailing separator, has the extension "zip".
bool IsZipPath(const std::string& path);
// The last "." followed by a character other than a separator and "."
// (a final "." counts); 0 when none.
int FindExtensionDot(const std::string& path);
bool HasExtension(const std::string& path, const std::string& extension);
std::string ReplaceExtension(const std::string& path, const std::string& newExtension);
void SplitExtension(const std::string& name, std::string& base, std::string& extension);
// The text after the last separator.
std::string GetNamePart(const std::string& path);
// "*.*" matches everything; otherwise the item (or its name part) equals
// the pattern or fits it (* ? # [list] [!list]), without regard to case.
bool MemberMatches(const std::string& item, const std::string& pattern);
// Index of the first file item that matches, -1 when none.
int FindMemberIndex(const std::string& archive, const std::string& pattern);

inline constexpr int kFolderAttribute = 16;
// The first matching name, "" when none (an archive item path gives its
// item part).  With the folder attribute an archive stands for a folder.
std::string ZipDir(const std::string& path, int attributes = 0);
// Length in bytes, 0 on failure.
int64_t GetFileLength(const std::string& path);
// The file names of a folder (path ends with "/" or names a pattern), or of
// an archive's items that match; sorted by order 1-8 (name, date,
// extension, length; odd ascending, even descending).  Archives are not
// listed among a folder's files; an empty list on failure.
std::vector<std::string> GetFileList(const std::string& path, int16_t& sortOrder);

bool CopyOneFile(const std::string& source, const std::string& target);
bool MoveOneFile(const std::string& source, const std::string& target);
bool CopyToZip(const std::string& source, const std::string& targetItem);
// False only when a failure occurred.
bool DeleteOneFile(const std::string& path);
// Free bytes of the file system that holds the path (or its nearest
// existing folder); 0 when unknown.
double GetDriveFreeSpace(const std::string& path);
void ClearReadOnly(const std::string& path);
inline std::size_t SafeUBound(const std::vector<std::string>& list) { return list.size(); }

}  // namespace ZipFile

#endif  // APP_CORE_ZIPFILE_H

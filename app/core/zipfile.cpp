// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/zipfile.h"

#include <sys/stat.h>
#include <sys/statvfs.h>  // free space of a file system
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/core/apppaths.h"
#include "app/core/folderhelpers.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace ZipFile {
namespace {

namespace fs = std::filesystem;
using zt::zipkit::ZipArchive;

// The most one item copied out of an archive may unpack to.
constexpr uint64_t kMaxItemBytes = uint64_t{1} << 30;
namespace text = zt::text;

// Both slash kinds count as separators throughout these helpers, so a path written with
// backslashes splits the same way as one with forward slashes.
bool IsSep(char32_t c) { return c == U'/' || c == U'\\'; }

// The platform's like-operator with text comparison.
bool Like(const std::u32string& s, std::size_t si, const std::u32string& p, std::size_t pi) {
  while (pi < p.size()) {
    const char32_t pc = p[pi];
    // A run of stars counts as one, and a star that ends the pattern accepts whatever is left.
    // Otherwise the rest of the pattern is tried from each position in s, including just past its
    // end, so a star can also stand for nothing.
    if (pc == U'*') {
      while (pi < p.size() && p[pi] == U'*') ++pi;
      if (pi == p.size()) return true;
      for (std::size_t k = si; k <= s.size(); ++k) {
        if (Like(s, k, p, pi)) return true;
      }
      return false;
    }
    if (si >= s.size()) return false;
    const char32_t sc = text::ToLower(s[si]);
    if (pc == U'?') {
    } else if (pc == U'#') {
      // The hash sign takes exactly one digit. The question mark above takes one character of
      // whatever kind, so its branch has nothing to check.
      if (!text::IsDigit(s[si])) return false;
    } else if (pc == U'[') {
      std::size_t close = p.find(U']', pi + 1);
      // A bracket without its closing partner fails the match here. Fits compares the two texts
      // for equality first, so a name that holds such a bracket still matches itself.
      if (close == std::u32string::npos) return false;
      std::size_t q = pi + 1;
      const bool negate = q < close && p[q] == U'!';
      if (negate) ++q;
      bool hit = false;
      for (; q < close; ++q) {
        // A hyphen makes a range only with a character on both sides inside the brackets. In
        // "[a-c]" the letter B is lowered to b, lies between a and c and is a hit; in "[a-]" the a
        // and the hyphen are two plain choices.
        if (q + 2 < close && p[q + 1] == U'-') {
          if (sc >= text::ToLower(p[q]) && sc <= text::ToLower(p[q + 2])) hit = true;
          q += 2;
        } else if (text::ToLower(p[q]) == sc) {
          hit = true;
        }
      }
      // One test serves both forms: "[a-c]" fails without a hit, "[!a-c]" fails with one. For d
      // against "[!a-c]", hit is false and negate true, so the match goes on. An empty "[]"
      // matches no character.
      if (hit == negate) return false;
      // Stops on the closing bracket; the shared step below moves past it.
      pi = close;
    } else if (text::ToLower(pc) != sc) {
      return false;
    }
    ++si;
    ++pi;
  }
  // The pattern is used up, so the text must be too: "ab" does not match the pattern "a".
  return si == s.size();
}

// The equality test comes first because a real file name can hold pattern characters. As a
// pattern, "page[1].txt" describes "page1.txt", yet the file "page[1].txt" has to be found under
// its own name.
bool Fits(const std::string& s, const std::string& pattern) {
  return text::EqualsNoCase(s, pattern) || Like(text::Decode(s), 0, text::Decode(pattern), 0);
}

std::string TempFolder() {
  // The paths may not have been set yet when the first copy is made, so the defaults are filled in
  // on demand.
  if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
  return app::Paths.TempFolder;
}

// Gives a file name or raises, so callers need no check for an empty name. Whoever calls it must
// delete the file.
std::string NewTempFile() {
  const std::string name = zt::temp::NewFile("zipcopy", "", TempFolder());
  if (name.empty()) zt::Raise(zt::errnum::kPathFileAccess, "No temporary file can be made");
  return name;
}

struct Record {
  std::string name;  // as listed
  std::string base, ext;
  std::time_t date = 0;
  uint64_t length = 0;
};

// Moves an entry forward only while it is strictly out of order, so equal
// keys keep their order.
void SortRecords(std::vector<Record>& r, int order) {
  // Orders come in pairs, odd ascending and even descending: 1 and 2 by name, 3 and 4 by date, 5
  // and 6 by extension, 7 and 8 by length. Another number finds no pair out of order and leaves
  // the list as it was. Names and extensions are folded first, so case does not decide.
  auto less = [order](const Record& a, const Record& b) {
    switch (order) {
      case 1:
        return text::Fold(a.name) < text::Fold(b.name);
      case 2:
        return text::Fold(a.name) > text::Fold(b.name);
      case 3:
        return a.date < b.date;
      case 4:
        return a.date > b.date;
      case 5:
        return text::Fold(a.ext) < text::Fold(b.ext);
      case 6:
        return text::Fold(a.ext) > text::Fold(b.ext);
      case 7:
        return a.length < b.length;
      case 8:
        return a.length > b.length;
      default:
        return false;
    }
  };
  for (std::size_t i = 1; i < r.size(); ++i) {
    for (std::size_t j = i; j > 0 && less(r[j], r[j - 1]); --j) std::swap(r[j], r[j - 1]);
  }
}

Record MakeRecord(const std::string& name, std::time_t date, uint64_t length) {
  Record rec;
  // The folder part is dropped before the split: "docs/Notes.TXT" gives the base "Notes", the
  // extension "TXT" and the listed name "Notes.TXT".
  SplitExtension(GetNamePart(name), rec.base, rec.ext);
  rec.name = rec.base + "." + rec.ext;
  rec.date = date;
  rec.length = length;
  return rec;
}

void CopyPlainFile(const std::string& source, const std::string& target) {
  // The old target stays whole until the new one is complete.
  int err = 0;
  if (!zt::files::CopyFile(source, target, &err)) {
    zt::Raise(zt::errnum::kPathFileAccess, "The file " + source + " cannot be copied to " +
                                               target + ": " + zt::files::ErrorText(err));
  }
}

// Copies the archive item or plain file source to target; the common part
// of CopyOneFile and MoveOneFile.
bool CopyBody(const std::string& source, const std::string& target) {
  std::string srcArchive, srcItem, tgtArchive, tgtItem;
  const bool srcInZip = SplitZipPath(source, srcArchive, srcItem);
  const bool tgtInZip = SplitZipPath(target, tgtArchive, tgtItem);
  if (srcInZip) {
    // One document of a book's set, its recordings with it.
    ZipArchive za(srcArchive, ZipArchive::Mode::kRead, kMaxItemBytes);
    // The lookup goes by MemberMatches, so the item may hold wildcards and the first fitting
    // member is taken. The index comes from a separate opening of the same archive and holds for
    // za as long as the archive is not rewritten in between.
    const int index = FindMemberIndex(srcArchive, srcItem);
    if (index < 0) {
      zt::Raise(zt::errnum::kFileNotFound,
                "The archive " + srcArchive + " holds no item " + srcItem);
    }
    if (!tgtInZip) {
      za.ExtractTo(index, target);
      return true;
    }
    // CopyToZip takes its source from a file on disk, so copying from one archive into another
    // goes by way of a temporary file. It is deleted on success, on a false result and on an
    // exception, which is then passed on.
    const std::string tmp = NewTempFile();
    bool ok = false;
    try {
      za.ExtractTo(index, tmp);
      ok = CopyToZip(tmp, target);
    } catch (...) {
      app::DeleteFileQuietly(tmp);
      throw;
    }
    app::DeleteFileQuietly(tmp);
    return ok;
  }
  if (!tgtInZip) {
    CopyPlainFile(source, target);
    return true;
  }
  return CopyToZip(source, target);
}

}  // namespace

// Splits at the first ".zip" followed by a separator, whatever its case: "a.zip/b/c.txt" gives the
// archive "a.zip" and the item "b/c.txt". The outputs are written only when the result is true.
bool SplitZipPath(const std::string& path, std::string& archive, std::string& item) {
  const std::u32string chars = text::Decode(path);
  for (std::size_t i = 0; i + 4 < chars.size(); ++i) {
    if (chars[i] == U'.' && text::ToLower(chars[i + 1]) == U'z' &&
        text::ToLower(chars[i + 2]) == U'i' && text::ToLower(chars[i + 3]) == U'p' &&
        IsSep(chars[i + 4])) {
      // With nothing after the separator the path names the archive itself, not an item in it.
      if (i + 5 >= chars.size()) return false;
      archive = text::Encode(chars.substr(0, i + 4));
      item = text::Encode(chars.substr(i + 5));
      return true;
    }
  }
  return false;
}

// HasExtension ignores one trailing separator, so "books.zip/" is recognised here although
// SplitZipPath answers false for it.
bool IsZipPath(const std::string& path) { return HasExtension(path, "zip"); }

// The position is counted from 1 in characters, not bytes, and 0 means no extension. The search
// runs from the end: "song.tar.gz" gives 9. A dot followed by a separator or another dot is passed
// over, so "../x" has no extension.
int FindExtensionDot(const std::string& path) {
  const std::u32string c = text::Decode(path);
  for (std::size_t i = c.size(); i-- > 0;) {
    if (c[i] != U'.') continue;
    if (i + 1 == c.size() || (!IsSep(c[i + 1]) && c[i + 1] != U'.')) return static_cast<int>(i + 1);
  }
  return 0;
}

// The extension is given without its dot and compared without regard to case.
bool HasExtension(const std::string& path, const std::string& extension) {
  std::string p = path;
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  const int dot = FindExtensionDot(p);
  return dot > 0 && text::EqualsNoCase(text::Mid(p, static_cast<std::size_t>(dot) + 1), extension);
}

// The new extension must bring its own dot: "page.tif" with ".txt" becomes "page.txt". A path
// without an extension simply gets it appended.
std::string ReplaceExtension(const std::string& path, const std::string& newExtension) {
  const int dot = FindExtensionDot(path);
  return (dot > 0 ? text::Left(path, static_cast<std::size_t>(dot) - 1) : path) + newExtension;
}

void SplitExtension(const std::string& name, std::string& base, std::string& extension) {
  const int dot = FindExtensionDot(name);
  if (dot == 0) {
    base = name;
    extension.clear();
    return;
  }
  base = text::Left(name, static_cast<std::size_t>(dot) - 1);
  extension = text::Mid(name, static_cast<std::size_t>(dot) + 1);
}

// A path that ends in a separator has an empty name part.
std::string GetNamePart(const std::string& path) {
  const std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

bool MemberMatches(const std::string& item, const std::string& pattern) {
  // This pattern stands for everything, including names without a dot, which Like would turn down
  // because it needs a literal dot.
  if (pattern == "*.*") return true;
  // A pattern with folders is matched against the whole item path, so a
  // named item in a sub-folder is found; otherwise the name part.
  if (pattern.find_first_of("/\\") != std::string::npos) {
    std::string a = item, b = pattern;
    std::replace(a.begin(), a.end(), '\\', '/');
    std::replace(b.begin(), b.end(), '\\', '/');
    return Fits(a, b);
  }
  return Fits(GetNamePart(item), pattern);
}

// Folders are passed over and the first match in the archive's order wins. The answer -1 stands
// for no match and is also the fallback given to the guard, so callers cannot tell an unreadable
// archive from a missing item.
int FindMemberIndex(const std::string& archive, const std::string& pattern) {
  return zt::GuardValue("FindMemberIndex", -1, [&] {
    ZipArchive za(archive, ZipArchive::Mode::kRead, zt::zipkit::kNothingExtracted);
    for (const auto& it : za.Items()) {
      if (!it.isFolder && MemberMatches(it.name, pattern)) return static_cast<int>(it.index);
    }
    return -1;
  });
}

std::string ZipDir(const std::string& path, int attributes) {
  try {
    std::string archive, item;
    if (SplitZipPath(path, archive, item)) {
      // An archive that is not there is an ordinary "not found" and is answered before the kit
      // tries to open it.
      if (!fs::is_regular_file(archive)) return "";
      ZipArchive za(archive, ZipArchive::Mode::kRead, zt::zipkit::kNothingExtracted);
      for (const auto& it : za.Items()) {
        if (!it.isFolder && MemberMatches(it.name, item)) return item;
      }
      return "";
    }
    std::string p = path;
    const bool folders = (attributes & kFolderAttribute) != 0;
    // When folders are asked for, an archive counts as one: it is answered by its own name,
    // without a search of the directory around it.
    if (folders && IsZipPath(p)) {
      varModule::RemoveTrailingBackslash(p);
      return fs::is_regular_file(p) ? GetNamePart(p) : "";
    }
    std::string folder, pattern;
    varModule::SplitPath(p, folder, pattern);
    const fs::path dir = folder.empty() ? fs::current_path() : fs::path(folder);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;  // hidden
      const bool isDir = it->is_directory(ec);
      // The folder attribute adds folders to the search; plain files are considered with or
      // without it.
      if (isDir && !folders) continue;
      if (Fits(name, pattern)) return name;
    }
  } catch (...) {
    zt::ReportCurrentException("Dir");
  }
  return "";
}

// Answers the unpacked item's or the file's length in bytes. A result of 0 may mean an empty file,
// a missing one or one that cannot be read.
int64_t GetFileLength(const std::string& path) {
  try {
    std::string archive, item;
    if (SplitZipPath(path, archive, item)) {
      const int index = FindMemberIndex(archive, item);
      if (index < 0) return 0;
      ZipArchive za(archive, ZipArchive::Mode::kRead, zt::zipkit::kNothingExtracted);
      return static_cast<int64_t>(za.Stat(index).length);
    }
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(n);
  } catch (...) {
    // No length is the answer for a file that cannot be read.
    return 0;
  }
}

std::vector<std::string> GetFileList(const std::string& path, int16_t& sortOrder) {
  std::vector<std::string> names;
  try {
    std::string p = path;
    if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p += "*.*";
    std::vector<Record> records;
    std::string archive, item;
    if (SplitZipPath(p, archive, item)) {
      ZipArchive za(archive, ZipArchive::Mode::kRead, zt::zipkit::kNothingExtracted);
      for (const auto& it : za.Items()) {
        if (it.name.empty() || it.isFolder || !MemberMatches(it.name, item)) continue;
        const std::string part = GetNamePart(it.name);
        if (part == "." || part == "..") continue;  // names no file
        records.push_back(MakeRecord(it.name, it.modified, it.length));
      }
      // Members are sorted once, so those with equal keys stay in the archive's own order.
      SortRecords(records, sortOrder);
      for (const Record& r : records) names.push_back(r.name);
      return names;
    }
    std::string folder, pattern;
    varModule::SplitPath(p, folder, pattern);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.' || !it->is_regular_file(ec)) continue;
      // Archives lying in the folder are left out of the list.
      if (IsZipPath(name) || !(pattern == "*.*" || Fits(name, pattern))) continue;
      // Zeroed first, so a file that vanishes before the call is listed with date 0 and length 0
      // instead of stray values.
      struct stat st {};
      ::stat(it->path().c_str(), &st);
      Record r = MakeRecord(name, st.st_mtime, static_cast<uint64_t>(st.st_size));
      r.name = name;  // a plain file is listed under its own name
      records.push_back(r);
    }
    // The folder's listing order is arbitrary: name order stands in for it
    // before the chosen order is applied.
    SortRecords(records, 1);
    // SortRecords keeps equal keys in place, so the name order made above settles ties: two files
    // of the same date come out by name, even when the dates run newest first.
    SortRecords(records, sortOrder);
    for (const Record& r : records) names.push_back(r.name);
  } catch (...) {
    // An unreadable folder lists nothing.
    names.clear();
  }
  return names;
}

bool CopyOneFile(const std::string& source, const std::string& target) {
  return zt::GuardValue("CopyOneFile", false, [&] { return CopyBody(source, target); });
}

bool MoveOneFile(const std::string& source, const std::string& target) {
  return zt::GuardValue("MoveOneFile", false, [&] {
    std::string a, i;
    // The two strings are only needed to make the calls; what counts is that neither path leads
    // into an archive, since rename works on whole files.
    if (!SplitZipPath(source, a, i) && !SplitZipPath(target, a, i)) {
      // One rename replaces the target, read-only or not, in one step.
      if (std::rename(source.c_str(), target.c_str()) == 0) return true;
      // A rename cannot cross file systems. That one error falls through to copy and delete; other
      // errors end the move.
      if (errno != EXDEV) {
        zt::Raise(zt::errnum::kPathFileAccess,
                  "The file " + source + " cannot be moved to " + target);
      }
    }
    if (!CopyBody(source, target)) return false;
    // The source goes only after the copy has succeeded. If this deletion fails the result is
    // false although the target is already there.
    return DeleteOneFile(source);
  });
}

bool CopyToZip(const std::string& source, const std::string& targetItem) {
  // The path, the item name and the source are checked before the archive is opened, so a refused
  // call does not touch it.
  return zt::GuardValue("CopyToZip", false, [&] {
    std::string archive, item;
    if (!SplitZipPath(targetItem, archive, item)) {
      zt::Raise(zt::errnum::kInvalidCall, targetItem + " is not a path inside an archive");
    }
    // An item that names a place outside the archive's own tree would lead
    // whoever unpacks the archive outside the folder they unpack into.
    if (!zt::zipkit::IsSafeItemName(item)) {
      zt::Raise(zt::errnum::kInvalidCall,
                "The item name \"" + item + "\" is refused: it leads outside the archive's folder");
    }
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
      zt::Raise(zt::errnum::kFileNotFound, "The file " + source + " does not exist");
    }
    // The kit writes the new archive beside the old and renames it over;
    // when the file system is too full the old archive stays as it was.
    ZipArchive za(archive, ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    za.AddFile(source, item);
    za.Commit();
    return true;
  });
}

bool DeleteOneFile(const std::string& path) {
  return zt::GuardValue("DeleteOneFile", false, [&] {
    std::string archive, item;
    if (SplitZipPath(path, archive, item)) {
      ZipArchive za(archive, ZipArchive::Mode::kWrite, zt::zipkit::kNothingExtracted);
      const int64_t index = za.Find(item);
      if (index < 0)
        zt::Raise(zt::errnum::kFileNotFound, "The archive " + archive + " holds no item " + item);
      za.Delete(index);
      za.Commit();
      return true;
    }
    ClearReadOnly(path);
    if (::unlink(path.c_str()) != 0) {
      // A file that was not there raises a different error number from one the system would not
      // delete.
      zt::Raise(errno == ENOENT ? zt::errnum::kFileNotFound : zt::errnum::kPermissionDenied,
                "The file " + path + " cannot be deleted");
    }
    return true;
  });
}

double GetDriveFreeSpace(const std::string& path) {
  if (path.empty()) return 0;
  fs::path p(path);
  std::error_code ec;
  // Climbs to the nearest existing parent, so space can be asked for a folder not made yet: for
  // "/data/new/sub" with only "/data" present, the file system of "/data" answers. A relative path
  // may run out of parents; the current directory then stands in.
  while (!p.empty() && !fs::exists(p, ec)) {
    // The root is its own parent, so without this stop the climb would not end there.
    if (p == p.parent_path()) break;
    p = p.parent_path();
  }
  struct statvfs vfs {};
  if (::statvfs(p.empty() ? "." : p.c_str(), &vfs) != 0) return 0;
  // Counts the blocks open to ordinary users, not those reserved for the system. Both factors
  // become doubles before the multiplication, so a large disk cannot overflow an integer.
  return static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
}

void ClearReadOnly(const std::string& path) {
  struct stat st {};
  // Adds write permission for the owner alone and leaves the other mode bits as they are: 0444
  // becomes 0644. A file that is missing or already writable is left alone.
  if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
    ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
}

}  // namespace ZipFile

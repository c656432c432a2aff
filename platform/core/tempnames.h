// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_TEMPNAMES_H
#define PLATFORM_CORE_TEMPNAMES_H

// Fresh names for temporary files and folders.  A name is taken by
// creating what it names (O_CREAT|O_EXCL, never following a link; files
// mode 0600, folders 0700), so no other program can have planted a file or
// a link under it.  The unique part is hexDigits lower-case hex digits
// drawn at random; with 4 digits or fewer every name is tried in turn once
// the random tries are spent, so a nearly full folder still gives one.
//
//   std::string path = zt::temp::NewFile("ZND", "tif");   // ".../ZND3fa0.tif"
//   zt::temp::ScopedFolder scratch("office-");            // gone with scratch
//
// A folder argument left empty means the program's private temp folder
// (zt::roots::TempDir).  Failures answer "" (or -1) with the errno in
// *error.

#include <functional>
#include <string>
#include <string_view>

namespace zt::temp {

inline constexpr int kDefaultHexDigits = 8;

// A created empty file named prefix + digits + suffix in folder; its path.
std::string NewFile(std::string_view prefix, std::string_view suffix, const std::string& folder = {},
                    int hexDigits = kDefaultHexDigits, int* error = nullptr);
// The same, with the file left open for reading and writing (close-on-exec);
// the descriptor, or -1.  mode is narrowed by the umask.
int CreateFile(std::string_view prefix, std::string_view suffix, const std::string& folder,
               std::string* path, int hexDigits = kDefaultHexDigits, int* error = nullptr,
               int mode = 0600);
// The one search for a fresh name: make is given names prefix + digits +
// suffix in folder until it creates what a name stands for (true) or
// fails for another reason than a taken name (false with errno set, other
// than EEXIST).  The name it created, or "".
std::string NewName(std::string_view prefix, std::string_view suffix, const std::string& folder,
                    const std::function<bool(const std::string& path)>& make,
                    int hexDigits = kDefaultHexDigits, int* error = nullptr);
// The first of the names nameOf(first), nameOf(first + 1) ... nameOf(last)
// that no file has yet, taken as CreateFile takes one: its descriptor,
// with the name in *path, or -1 with the errno in *error (EEXIST when
// every name is taken).  For names a user reads in order ("report (2)").
int CreateNumberedFile(const std::function<std::string(int n)>& nameOf, int first, int last,
                       std::string* path, int* error = nullptr, int mode = 0600);
// A created empty folder named prefix + digits in folder; its path.
std::string NewFolder(std::string_view prefix, const std::string& folder = {},
                      int hexDigits = kDefaultHexDigits, int* error = nullptr);

// A NewFolder removed with everything in it when the object goes (links
// in it are removed, never followed).
class ScopedFolder {
 public:
  explicit ScopedFolder(std::string_view prefix = "run-", const std::string& folder = {});
  ~ScopedFolder();
  ScopedFolder(const ScopedFolder&) = delete;
  ScopedFolder& operator=(const ScopedFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

}  // namespace zt::temp

#endif  // PLATFORM_CORE_TEMPNAMES_H

// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/dirutils.h"

#include <dirent.h>    // opendir
#include <fcntl.h>     // open
#include <sys/stat.h>  // stat, chmod
#include <unistd.h>    // write, close, unlink

#include <cerrno>
#include <cstdio>   // snprintf
#include <cstring>  // strerror

#include "platform/core/roots.h"

namespace modDirUtils {
namespace {

// Finds names, splits paths, handles single files and appends to the patch log, turning failures
// into an empty name, false or nothing instead of an exception. SafeDir hands a path ending in "/"
// to ListFolder and examines any other path itself; both leave an errno value that decides between
// a silent miss and a log entry. PatchLog::Write stamps its line through GeneralDate and drops it
// while no file is set, so SetFile must come before the first entry worth keeping.
bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string LastName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A missing path, or one that runs through a file, simply lists nothing.
bool IsQuietMiss(int error) { return error == ENOENT || error == ENOTDIR; }

std::string ListFolder(const std::string& folder, bool folders, int& error) {
  error = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = errno;
    return {};
  }
  std::string found;
  if (folders) {
    found = ".";
  } else {
    // The order is the one readdir delivers, not alphabetical, so with several visible files the
    // result depends on the file system.
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (IsHidden(name)) continue;
      struct stat st {};
      // The name is appended directly, so folder must end with "/". stat follows links: a link to
      // a regular file counts, a dangling one is passed over.
      if (::stat((folder + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        found = name;
        break;
      }
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::string SafeDir(const PatchLog& log, const std::string& path, bool folders) {
  int error = 0;
  std::string found;
  if (!path.empty() && path.back() == '/') {
    found = ListFolder(path, folders, error);
  } else if (!path.empty()) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      error = errno;
    } else {
      const std::string name = LastName(path);
      if (S_ISDIR(st.st_mode)) {
        if (folders) found = name;
      } else if (folders || !IsHidden(name)) {
        found = name;
      }
    }
  }
  if (error != 0 && !IsQuietMiss(error)) {
    log.Write(0, "SafeDir threw an error for " + path + " " + std::strerror(error));
    return {};
  }
  return found;
}

void SplitPath(const std::string& path, std::string& folder, std::string& fileName) {
  folder.clear();
  fileName.clear();
  if (path.empty()) return;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    folder = path.substr(0, slash + 1);
    fileName = path.substr(slash + 1);
  } else if (path.size() >= 2 && path[1] == ':') {
    folder = path.substr(0, 2) + ".";
    fileName = path.substr(2);
  } else {
    fileName = path;
  }
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // A link whose target is gone counts as missing, because stat follows it.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void ClearReadOnly(const std::string& path) {
  struct stat st {};
  // Nothing to do when the owner can already write; a path that cannot be examined is left alone.
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IWUSR)) return;
  // Failing is fine: the file is replaced by a rename, which does not ask
  // the file itself.
  (void)::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

void KillQuietly(const std::string& path) { (void)::unlink(path.c_str()); }

void PatchLog::SetFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  file_ = path;
}

std::string FirstLogFile() {
  const std::string dir = zt::roots::DataDir();
  // Write creates the log file but no folder above it, so the folder has to be there first.
  zt::roots::EnsureDir(dir);
  return dir + "/" + kPatchLogName;
}

std::string GeneralDate(const std::tm& t) {
  // std::tm counts months from 0 and years from 1900, hence the additions.
  std::string s = std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
                  std::to_string(t.tm_year + 1900);
  if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0) return s;
  // Hours 0 and 12 both leave remainder 0 and show as 12: 00:05:00 gives "12:05:00 AM", 14:05:07
  // gives "2:05:07 PM".
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char time[32];
  std::snprintf(time, sizeof time, " %d:%02d:%02d %s", hour12, t.tm_min, t.tm_sec,
                t.tm_hour < 12 ? "AM" : "PM");
  return s + time;
}

void PatchLog::Write(int level, const std::string& text) const {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  const std::string line = GeneralDate(local) + " " + std::to_string(level) + " " + text + "\r\n";
  // Taken after the line is built; it covers both the reading of file_ and the write, so SetFile
  // cannot change the name in between.
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_.empty()) return;
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;  // an entry that cannot be written is dropped
  // One write per line: entries of two runs never interleave.
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace modDirUtils

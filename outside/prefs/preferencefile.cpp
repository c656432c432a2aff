// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/prefs/preferencefile.h"

#include <fcntl.h>
#include <sys/file.h>  // flock
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "outside/prefs/prefdocument.h"
#include "platform/core/files.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace zt::prefs {
namespace {

namespace fs = std::filesystem;

struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  int64_t mtimeNs = 0;
  bool operator==(const Stamp&) const = default;
};

struct Cached {
  Stamp stamp;
  PrefDocument doc;
};

std::mutex gMutex;
std::unordered_map<std::string, Cached> gCache;

std::optional<Stamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Stamp{st.st_dev, st.st_ino, st.st_size,
               static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Keeps a copy of a damaged file for support before it is ever rewritten.
void NoteDamage(const std::string& path, const PrefDocument& doc, std::size_t size) {
  if (size == 0) {
    Report(false, "Preference file " + path + " is empty; its settings read as unset");
    return;
  }
  if (doc.DamagedLines() == 0) return;
  const std::string aside =
      path + ".damaged-" +
      std::to_string(std::chrono::system_clock::now().time_since_epoch() /
                     std::chrono::seconds(1));
  std::error_code ec;
  fs::copy_file(path, aside, fs::copy_options::skip_existing, ec);
  Report(false, "Preference file " + path + " is damaged: " +
                    std::to_string(doc.DamagedLines()) +
                    " unreadable lines kept as they are; a copy is in " + aside);
}

// The parsed file, from the cache while the file is unchanged.  Caller
// holds gMutex.  nullptr when the file does not exist or cannot be read.
const PrefDocument* Load(const std::string& path) {
  const auto stamp = StampOf(path);
  if (!stamp) {
    gCache.erase(path);
    return nullptr;
  }
  auto it = gCache.find(path);
  if (it != gCache.end() && it->second.stamp == *stamp) return &it->second.doc;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::string bytes;
  struct stat st {};
  const bool ok = ReadAll(fd, bytes) && ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok) return nullptr;
  Cached c{Stamp{st.st_dev, st.st_ino, st.st_size,
                 static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec},
           PrefDocument::Parse(bytes)};
  NoteDamage(path, c.doc, bytes.size());
  auto& slot = gCache[path];
  slot = std::move(c);
  return &slot.doc;
}

// Takes the writers' lock of path: an exclusive lock on the file itself,
// retried when a writer renamed a new file over it meanwhile.  Returns the
// locked descriptor, or -1.
int LockForWrite(const std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A read-only file can still be locked through a read descriptor.
      const int rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (rfd < 0) return -1;
      ::close(rfd);
      return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd);
        return -1;
      }
    }
    struct stat held {}, now {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 &&
        held.st_ino == now.st_ino && held.st_dev == now.st_dev) {
      return fd;
    }
    ::close(fd);  // replaced while we waited: lock the new file
  }
  return -1;
}

template <typename Change>
bool Modify(const std::string& path, Change change) {
  if (path.empty()) return false;
  // A file the user marked read-only stays as it is.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
  const int lockFd = LockForWrite(path);
  if (lockFd < 0) return false;
  bool ok = false;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    std::string bytes;
    ::lseek(lockFd, 0, SEEK_SET);
    if (ReadAll(lockFd, bytes)) {
      PrefDocument doc = PrefDocument::Parse(bytes);
      bool changed = change(doc);
      ok = true;
      if (changed) {
        ok = zt::files::ReplaceFile(path, doc.Serialize()) == zt::files::ReplaceResult::kOk;
        if (ok) {
          if (auto stamp = StampOf(path)) gCache[path] = Cached{*stamp, std::move(doc)};
        } else {
          gCache.erase(path);
        }
      }
    }
  }
  ::close(lockFd);  // releases the lock
  return ok;
}

}  // namespace

PreferenceFile::PreferenceFile() = default;
PreferenceFile::~PreferenceFile() = default;

void PreferenceFile::FileName(std::string path) { file_ = std::move(path); }

bool PreferenceFile::SetValue(std::string_view section, std::string_view key,
                              std::string_view value) {
  // Names are matched without regard to case, which needs characters:
  // a name that is not UTF-8 is refused rather than stored under another.
  if (!text::IsValidUtf8(section) || !text::IsValidUtf8(key) ||
      section.find('\0') != std::string_view::npos || key.find('\0') != std::string_view::npos)
    return false;
  return Modify(file_, [&](PrefDocument& doc) {
    auto old = doc.Get(section, key);
    if (old && *old == value) return false;
    doc.Set(section, key, value);
    return true;
  });
}

bool PreferenceFile::SetValues(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (!text::IsValidUtf8(e.section) || !text::IsValidUtf8(e.key) ||
        e.section.find('\0') != std::string::npos || e.key.find('\0') != std::string::npos)
      return false;
  }
  if (entries.empty()) return true;
  return Modify(file_, [&](PrefDocument& doc) {
    bool changed = false;
    for (const Entry& e : entries) {
      auto old = doc.Get(e.section, e.key);
      if (old && *old == e.value) continue;
      doc.Set(e.section, e.key, e.value);
      changed = true;
    }
    return changed;
  });
}

std::string PreferenceFile::GetValue(std::string_view section, std::string_view key,
                                     std::string_view fallback) {
  std::lock_guard<std::mutex> lock(gMutex);
  const PrefDocument* doc = Load(file_);
  if (!doc) return std::string(fallback);
  auto v = doc->Get(section, key);
  return v ? *v : std::string(fallback);
}

bool PreferenceFile::DeleteEntry(std::string_view section, std::string_view key) {
  if (::access(file_.c_str(), F_OK) != 0) return true;
  return Modify(file_, [&](PrefDocument& doc) { return doc.Delete(section, key); });
}

void PreferenceFile::ForgetCache() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCache.clear();
}

}  // namespace zt::prefs

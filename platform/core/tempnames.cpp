// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/tempnames.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/core/roots.h"

namespace zt::temp {
namespace {

// Finds fresh names by creating what they stand for, so that testing a name and taking it are one
// step. NewName, CreateFile and NewFolder each hand TakeName a make function, which must leave
// errno as the failing call set it: EEXIST moves the search on, any other value ends it.
// CreateNumberedFile walks its own names by the same rule. Calls share no state but the fallback
// seed, which is atomic.
constexpr int kRandomTries = 64;

uint64_t RandomBits() {
  uint64_t v = 0;
  // GRND_NONBLOCK makes the call fail rather than wait when the kernel's source is not ready yet;
  // a short read is treated the same way.
  if (::getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
    // Without the kernel's source the names are only less scattered:
    // O_EXCL still keeps them ours.
    static std::atomic<uint64_t> seed{static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull};
    // fetch_add gives each caller its own state, and multiplying by an odd number keeps different
    // states different.
    v = seed.fetch_add(0x9E3779B97F4A7C15ull) * 6364136223846793005ull + 1442695040888963407ull;
  }
  return v;
}

std::string Hex(uint64_t v, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(static_cast<std::size_t>(digits), '0');
  // Fills from the right, so short values are padded with zeros and higher digits dropped: 0x3fa
  // in 4 digits is "03fa".
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kHex[v & 15];
  return out;
}

std::string FolderOf(const std::string& folder) {
  std::string dir = folder.empty() ? zt::roots::TempDir() : folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Tries names until make takes one: true, or false with errno set (EEXIST
// when every name is taken).
bool TakeName(std::string_view prefix, std::string_view suffix, const std::string& folder,
              int hexDigits, std::string* path, int* error,
              const std::function<bool(const std::string&)>& make) {
  const int digits = std::clamp(hexDigits, 1, 16);
  const std::string dir = FolderOf(folder);
  // errno arrives by value, before clearing the path could disturb it.
  auto fail = [&](int e) {
    if (error) *error = e;
    path->clear();
    return false;
  };
  if (dir.empty()) return fail(ENOENT);
  // The number of names: 4 digits give 65536. With 16 digits the shift would be by 64 bits, which
  // is undefined, so 0 stands for the full range.
  const uint64_t space = digits >= 16 ? 0 : (uint64_t{1} << (4 * digits));
  auto nameFor = [&](uint64_t n) {
    return dir + std::string(prefix) + Hex(space ? n % space : n, digits) + std::string(suffix);
  };
  // A false result has two meanings: with done unset the name was taken, with done set the search
  // must stop and errno says why.
  auto attempt = [&](uint64_t n, bool& done) {
    *path = nameFor(n);
    if (make(*path)) {
      done = true;
      return true;
    }
    if (errno != EEXIST) {
      done = true;
      return false;
    }
    return false;
  };
  bool done = false;
  for (int i = 0; i < kRandomTries; ++i) {
    if (attempt(RandomBits(), done)) return true;
    if (done) return fail(errno);
  }
  // A small space is searched whole, so the search always ends.
  if (space != 0 && space <= 0x10000) {
    // Counting on from a random start meets each name once, wrapping at the end: with 1 digit and
    // a start ending in e, the order is e, f, 0 and so on to d.
    const uint64_t start = RandomBits();
    for (uint64_t k = 0; k < space; ++k) {
      if (attempt(start + k, done)) return true;
      if (done) return fail(errno);
    }
  }
  // With 5 digits or more this is reached after the random tries alone.
  return fail(EEXIST);
}

}  // namespace

std::string NewName(std::string_view prefix, std::string_view suffix, const std::string& folder,
                    const std::function<bool(const std::string& path)>& make, int hexDigits,
                    int* error) {
  std::string path;
  TakeName(prefix, suffix, folder, hexDigits, &path, error, make);
  return path;
}

int CreateFile(std::string_view prefix, std::string_view suffix, const std::string& folder,
               std::string* path, int hexDigits, int* error, int mode) {
  std::string local;
  std::string& p = path ? *path : local;
  int fd = -1;
  TakeName(prefix, suffix, folder, hexDigits, &p, error, [&](const std::string& name) {
    // O_EXCL answers EEXIST for a link as well, even a dangling one. A failed open puts -1 back
    // into fd, so the result of TakeName need not be looked at.
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd >= 0;
  });
  return fd;
}

int CreateNumberedFile(const std::function<std::string(int n)>& nameOf, int first, int last,
                       std::string* path, int* error, int mode) {
  // With first above last nothing is tried and the answer is EEXIST. *path is written only on
  // success, while CreateFile clears it on failure.
  for (int n = first; n <= last; ++n) {
    const std::string name = nameOf(n);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (path) *path = name;
      return fd;
    }
    if (errno != EEXIST) {
      if (error) *error = errno;
      return -1;
    }
  }
  if (error) *error = EEXIST;
  return -1;
}

std::string NewFile(std::string_view prefix, std::string_view suffix, const std::string& folder,
                    int hexDigits, int* error) {
  std::string path;
  const int fd = CreateFile(prefix, suffix, folder, &path, hexDigits, error);
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

std::string NewFolder(std::string_view prefix, const std::string& folder, int hexDigits,
                      int* error) {
  std::string path;
  TakeName(prefix, "", folder, hexDigits, &path, error,
           [](const std::string& name) { return ::mkdir(name.c_str(), 0700) == 0; });
  return path;
}

ScopedFolder::ScopedFolder(std::string_view prefix, const std::string& folder)
    : path_(NewFolder(prefix, folder)) {}

ScopedFolder::~ScopedFolder() {
  if (path_.empty()) return;
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  // remove_all never follows a link out of the folder.  What cannot be
  // removed stays in the private temp folder, where it harms nobody.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zt::temp

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/cachedinternetdata.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>  // crc32

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/atomicfile.h"
#include "platform/core/roots.h"

namespace bibliant {
namespace {

// Holds a site's texts in memory by key and moves them to and from one checksummed file. Lookup
// brings the file in through Load when needed, Set changes only the memory, and Save writes the
// entries back as a whole. Methods that use entries_ take mutex_ first; Load and FilePathLocked
// expect it to be held already and must not lock it again, since it is not recursive.
constexpr uint32_t kVersion = 1;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads a little-endian number at pos; false when the bytes run out.
bool GetU32(std::string_view in, std::size_t& pos, uint32_t& v) {
  // GetU32 and GetBytes both advance pos only after such a test, so pos never passes the end and
  // the subtraction cannot wrap.
  if (in.size() - pos < 4) return false;
  v = 0;
  // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
  // spoil the higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  pos += 4;
  return true;
}

bool GetBytes(std::string_view in, std::size_t& pos, uint32_t n, std::string_view& out) {
  if (in.size() - pos < n) return false;
  out = in.substr(pos, n);
  pos += n;
  return true;
}

uint32_t Crc(std::string_view bytes) {
  uLong c = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // zlib takes the length as a uInt, so long input goes in pieces of at most 1 GiB, each
    // continuing the same checksum.
    const uInt n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    c = crc32(c, reinterpret_cast<const Bytef*>(bytes.data() + done), n);
    done += n;
  }
  return static_cast<uint32_t>(c);
}

// A variable that is set but empty counts as unset.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

double OleDateFromTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local {};
  localtime_r(&t, &local);
  const int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
  // 1899-12-30 is day -25569 from 1970-01-01.
  const double dayPart = static_cast<double>(days + 25569);
  // Noon gives 43200 / 86400 = 0.5, so noon on 1970-01-01 is 25569.5.
  const double timePart = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
  return dayPart + timePart;
}

CCachedInternetData::CCachedInternetData(std::string siteName) : siteName_(std::move(siteName)) {}

CCachedInternetData::~CCachedInternetData() = default;

std::string CCachedInternetData::GetCacheFolder() {
  std::string root = Env("ZT_CACHE_DIR");
  if (root.empty()) {
    std::string xdg = Env("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over, as it would make the folder depend on the working
    // directory.
    if (xdg.empty() || xdg[0] != '/') {
      const std::string home = Env("HOME");
      xdg = (home.empty() ? std::string("/tmp") : home) + "/.cache";
    }
    root = xdg + "/zandrel-tessaly";
  }
  const std::string folder = root + "/Online Books";
  // A failure here is not reported: the path is returned all the same, and opening or writing the
  // file fails later.
  if (zt::roots::EnsureDir(folder)) ::chmod(folder.c_str(), 0700);
  return folder + "/";
}

std::string CCachedInternetData::GetCacheFilePath() {
  std::lock_guard<std::mutex> lock(mutex_);
  return FilePathLocked();
}

std::string CCachedInternetData::FilePathLocked() {
  if (filePath_.empty()) {
    std::string name = siteName_;
    for (char& c : name) {
      if (c == '/' || c == '\0') c = '_';
    }
    // These names would stand for a folder instead of a file; ".." becomes "_.." and an empty name
    // "_".
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    filePath_ = GetCacheFolder() + name;
  }
  return filePath_;
}

void CCachedInternetData::Load() {
  std::ifstream in(FilePathLocked(), std::ios::binary);
  if (!in) return;  // tried again at the next Lookup
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Set before the checks, so a file that fails them is not read again until Clear or Discard.
  loaded_ = true;
  const std::string_view s(bytes);
  std::size_t pos = 0;
  uint32_t version = 0, nameLength = 0, count = 0, crc = 0;
  std::string_view name;
  if (!GetU32(s, pos, version) || version != kVersion) return;
  // Different names can share a path ("a/b" and "a_b" both give "a_b"), so the stored name has to
  // match exactly.
  if (!GetU32(s, pos, nameLength) || !GetBytes(s, pos, nameLength, name) || name != siteName_) return;
  if (!GetU32(s, pos, count) || !GetU32(s, pos, crc)) return;
  if (Crc(s.substr(pos)) != crc) return;
  // Records are gathered apart, so a file that breaks off halfway leaves entries_ untouched.
  std::map<std::string, std::string> read;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t kl = 0, vl = 0;
    std::string_view key, value;
    if (!GetU32(s, pos, kl) || !GetBytes(s, pos, kl, key) || !GetU32(s, pos, vl) ||
        !GetBytes(s, pos, vl, value)) {
      return;
    }
    // Values are texts: they end at a zero byte.
    read[std::string(key)] = std::string(value.substr(0, value.find('\0')));
  }
  if (pos != s.size()) return;
  for (auto& [k, v] : read) entries_[k] = std::move(v);
}

std::string CCachedInternetData::Lookup(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!loaded_) Load();
  return entries_[key];
}

void CCachedInternetData::Set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[key] = value;
}

// Only the entries in memory are written: those of an existing file survive only if a Lookup has
// loaded them before.
bool CCachedInternetData::Save() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string records;
  for (const auto& [k, v] : entries_) {
    PutU32(records, static_cast<uint32_t>(k.size()));
    records += k;
    PutU32(records, static_cast<uint32_t>(v.size()));
    records += v;
  }
  std::string file;
  // The 16 bytes are the four header numbers: version, name length, record count and checksum.
  file.reserve(records.size() + siteName_.size() + 16);
  PutU32(file, kVersion);
  PutU32(file, static_cast<uint32_t>(siteName_.size()));
  file += siteName_;
  PutU32(file, static_cast<uint32_t>(entries_.size()));
  PutU32(file, Crc(records));
  file += records;
  return zt::files::ReplaceFile(FilePathLocked(), file, nullptr, 0600) ==
         zt::files::ReplaceResult::kOk;
}

void CCachedInternetData::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  // Makes the next Lookup read the file again.
  loaded_ = false;
}

void CCachedInternetData::Discard() {
  std::lock_guard<std::mutex> lock(mutex_);
  ::unlink(FilePathLocked().c_str());
  // Cleared in place, because calling Clear would lock mutex_ a second time.
  entries_.clear();
  loaded_ = false;
}

double CCachedInternetData::GetLastWriteDate() {
  struct stat st {};
  // GetCacheFilePath takes the lock itself, so it must not be held here.
  if (::stat(GetCacheFilePath().c_str(), &st) != 0) return 0;
  return OleDateFromTime(static_cast<int64_t>(st.st_mtime));
}

}  // namespace bibliant

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/localfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Makes a download's file under a cleaned name, writes to it and removes it again unless it was
// kept. The order is Create or CreateUnique, then Write, then Keep. The descriptor, the path and
// the kept flag together tell what Discard must still close or delete. Both ways of creating call
// Discard first, so one object can serve several files in turn.
std::string FolderOrTemp(const std::string& folder) {
  std::string f = folder.empty() ? zt::roots::TempDir() : folder;
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

}  // namespace

std::string CleanFileName(std::string_view serverName, std::string_view fallback) {
  std::string utf8 = zt::text::IsValidUtf8(serverName) ? std::string(serverName)
                                                        : zt::text::FromCp1252(serverName);
  std::string out;
  out.reserve(utf8.size());
  for (char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Only ASCII bytes are dropped, so multi-byte UTF-8 characters stay whole. "../../a" becomes
    // "....a", a plain name within one folder.
    if (c < 32 || c == 127 || c == '/' || c == '\\') continue;
    out += ch;
  }
  out = std::string(zt::text::TrimAny(out, " "));
  // Tested after trimming, since " .. " only then shows itself as "..".
  if (out.empty() || out == "." || out == "..") out = std::string(fallback);
  if (out.size() > 200) {
    const std::size_t dot = out.rfind('.');
    // An ending counts as an extension up to 16 bytes with its dot. A 250-byte name ending in
    // ".epub" keeps those 5 bytes and at most 195 of the rest.
    const std::string ext = dot != std::string::npos && out.size() - dot <= 16 ? out.substr(dot) : "";
    out = std::string(zt::text::LeftBytes(out, 200 - ext.size())) + ext;
  }
  return out;
}

LocalFile::~LocalFile() {
  if (!kept_) Discard();
}

bool LocalFile::Create(std::string_view name, const std::string& folder) {
  Discard();
  const std::string dir = FolderOrTemp(folder);
  const std::string clean = CleanFileName(name);
  const std::size_t dot = clean.rfind('.');
  // A leading dot starts no extension, so ".profile" is numbered as ".profile (2)".
  const bool hasExt = dot != std::string::npos && dot > 0;
  const std::string stem = hasExt ? clean.substr(0, dot) : clean;
  const std::string ext = hasExt ? clean.substr(dot) : std::string();
  fd_ = zt::temp::CreateNumberedFile(
      [&](int n) { return dir + (n == 1 ? clean : stem + " (" + std::to_string(n) + ")" + ext); },
      1, 1000, &path_);
  if (fd_ < 0) return false;
  kept_ = false;
  return true;
}

bool LocalFile::CreateUnique(const std::string& prefix, const std::string& folder) {
  Discard();
  fd_ = zt::temp::CreateFile(CleanFileName(prefix, "tmp"), "", folder, &path_);
  if (fd_ < 0) {
    path_.clear();
    return false;
  }
  kept_ = false;
  return true;
}

bool LocalFile::Write(const char* data, std::size_t size) {
  return fd_ >= 0 && zt::files::WriteAll(fd_, std::string_view(data, size));
}

bool LocalFile::Keep() {
  bool ok = true;
  // close can be the first call to report a failed write, so its result decides whether the file
  // stays.
  if (fd_ >= 0) ok = ::close(fd_) == 0;
  // Cleared even after a failed close, so that Discard does not close the same number again.
  fd_ = -1;
  kept_ = ok && !path_.empty();
  if (!ok) Discard();
  return kept_;
}

void LocalFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // A kept file is only forgotten here, not deleted, which lets the object be reused after Keep.
  if (!path_.empty() && !kept_) ::unlink(path_.c_str());
  path_.clear();
  kept_ = false;
}

}  // namespace bibliant

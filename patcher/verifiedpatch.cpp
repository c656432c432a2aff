// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/verifiedpatch.h"

#include <fcntl.h>     // AT_FDCWD
#include <limits.h>    // PATH_MAX
#include <stdlib.h>    // realpath
#include <sys/stat.h>  // utimensat
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "outside/zipkit/ziparchive.h"
#include "patcher/fileio.h"
#include "patcher/signing.h"
#include "platform/core/tempnames.h"

namespace patcher {
namespace {

namespace fs = std::filesystem;
using zt::zipkit::ZipArchive;

// Opens a patch and accepts it only after a fixed chain of checks, each resting on the one before:
// signature, manifest, patch id, targets, then the bytes of each listed file. The constructor
// fills in the path and folders and runs Impl::Open, which throws PatchRefused at the first
// failure. Folder and archive take the same route; archive items are first unpacked into a private
// folder that Impl owns. After that the object is read-only, and Find and Files hand out entries
// that point into its own manifest.
constexpr std::size_t kMaxSignatureBytes = 1024;
// What a patch's files may unpack to, all together: the whole program with
// its data is a fraction of this.
constexpr uint64_t kMaxUnpackedPatchBytes = uint64_t{1} << 30;
constexpr std::size_t kHashBuffer = 256 * 1024;

// The texts of every refusal, in one place.
[[noreturn]] void Refuse(const std::string& reason) { throw PatchRefused(reason); }

// Must be called inside a catch block, as it captures the exception being handled. The pending
// error is cleared again so that it does not linger after its text has gone into a refusal.
std::string CurrentErrorText() {
  zt::CaptureCurrentException();
  std::string text = zt::PendingError().description;
  zt::ClearPendingError();
  return text;
}

// Resolves links and ".." on disk. The path has to exist, so nullopt also stands for a missing
// folder.
std::optional<std::string> RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

// Compares whole path parts: "/a/programs" begins with "/a/program" but has 's' where a '/' is
// needed, so it is outside. Both paths must already be resolved, since ".." and links are not
// looked at here.
bool IsInside(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || path[folder.size()] == '/'));
}

// A private folder for unpacked files, removed with the patch.
class UnpackFolder {
 public:
  UnpackFolder() {
    int error = 0;
    path_ = zt::temp::NewFolder("patch-", {}, zt::temp::kDefaultHexDigits, &error);
    // Throwing here means the destructor does not run, so remove_all is never given the empty
    // path.
    if (path_.empty()) RaiseErrno(error);
  }
  ~UnpackFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);  // leftovers in the private temp folder harm nobody
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

// Reads to the end in chunks and counts the bytes as they are hashed, so length and digest
// describe the same read. An empty file gives length 0 and the digest of no bytes.
std::string HashFile(const std::string& path, uint64_t* length) {
  UniqueFd fd = OpenRegularFile(path);
  Sha256 hash;
  std::vector<char> buf(kHashBuffer);
  uint64_t total = 0;
  while (true) {
    const ssize_t n = ::read(fd.Get(), buf.data(), buf.size());
    if (n < 0) {
      // A signal interrupted the read before it delivered data; trying again loses nothing.
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;
    hash.Update(buf.data(), static_cast<std::size_t>(n));
    total += static_cast<uint64_t>(n);
  }
  if (length) *length = total;
  return hash.HexDigest();
}

// Each PatchFile points into manifest.files, so the manifest must not change once CheckFiles has
// run. Members are destroyed in reverse order, so an archive still open is closed before its
// unpack folder is removed.
struct VerifiedPatch::Impl {
  std::string path;
  bool archive = false;
  TargetFolders folders;
  Manifest manifest;
  std::vector<PatchFile> files;
  std::unique_ptr<UnpackFolder> unpacked;
  std::unique_ptr<ZipArchive> zip;

  void Open(const PatchCheck& check);
  std::string ReadPart(const char* name, std::size_t limit);
  void CheckTargets();
  void CheckFiles();
};

// Fetches the manifest or its signature before anything is verified, hence the limit. In an
// archive the length is compared before extraction, so an oversized item is not unpacked.
std::string VerifiedPatch::Impl::ReadPart(const char* name, std::size_t limit) {
  if (!archive) return ReadSmallFile(path + "/" + name, limit);
  const int64_t index = zip->Find(name);
  if (index < 0) zt::Raise(zt::errnum::kFileNotFound, "File not found");
  if (zip->Stat(index).length > limit) zt::Raise(zt::errnum::kPathFileAccess, "Too long");
  const std::string target = unpacked->Path() + "/" + name;
  zip->ExtractTo(index, target);
  return ReadSmallFile(target, limit);
}

void VerifiedPatch::Impl::Open(const PatchCheck& check) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Refuse("the patch " + path + " cannot be found.");
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) Refuse(path + " is not a patch.");
  // From here on a regular file means a zip archive, whatever it is called.
  archive = S_ISREG(st.st_mode);
  std::string bytes, signature;
  try {
    if (archive) {
      unpacked = std::make_unique<UnpackFolder>();
      zip = std::make_unique<ZipArchive>(path, ZipArchive::Mode::kRead, kMaxUnpackedPatchBytes);
    }
  } catch (...) {
    Refuse("the patch " + path + " cannot be read: " + CurrentErrorText());
  }
  try {
    bytes = ReadPart(kManifestName, kMaxManifestBytes);
    signature = ReadPart(kSignatureName, kMaxSignatureBytes);
  } catch (...) {
    // Missing, too long or unreadable: any failure to fetch either part gives this one text.
    Refuse("the patch has no signed manifest.");
  }
  std::string raw;
  if (!FromHex(signature, raw)) Refuse("the signature of the patch is damaged.");
  bool signedByKey = false;
  try {
    // False means that the signature does not match; an exception means that the installed key
    // itself is unusable, which gets its own text.
    signedByKey = VerifySignature(check.publicKeyPem, bytes, raw);
  } catch (...) {
    Refuse("the key to check patches with cannot be read: " + CurrentErrorText());
  }
  if (!signedByKey) Refuse("the patch is not signed with the key of the installed program.");
  std::string why;
  // Parsed only now, so the parser works on bytes that the key's owner signed.
  auto parsed = ParseManifest(bytes, &why);
  if (!parsed) Refuse("the manifest of the patch is damaged: " + why + ".");
  manifest = std::move(*parsed);
  if (manifest.patchId != check.patchId) {
    Refuse("this is patch " + manifest.patchId + ", not patch " + check.patchId + ".");
  }
  // Targets need the manifest alone, so a bad one is refused before the listed files are unpacked
  // or hashed.
  CheckTargets();
  CheckFiles();
}

void VerifiedPatch::Impl::CheckTargets() {
  for (const ManifestEntry& e : manifest.files) {
    const std::string& folder = folders[static_cast<std::size_t>(e.folder)];
    // A folder that the caller left empty counts as missing, so a patch cannot install into a
    // folder it was given no path for.
    const auto root = folder.empty() ? std::nullopt : RealPath(folder);
    if (!root) Refuse("the folder for " + e.Target() + " does not exist: " + folder);
    // The file's own folder, through every link, must lie inside.
    const std::size_t slash = e.name.rfind('/');
    // For the name "link/x" in folder "/p/" this gives "/p/link". Names are appended directly, so
    // folder paths must end in a slash.
    const std::string parent = slash == std::string::npos ? folder : folder + e.name.substr(0, slash);
    const auto real = RealPath(parent);
    if (!real) Refuse("the folder for " + e.Target() + " does not exist: " + parent);
    if (!IsInside(*real, *root)) Refuse("the target " + e.Target() + " lies outside the program's folders.");
    struct stat st {};
    // A target that does not exist yet passes, as a patch may add files; a folder in its place is
    // refused.
    if (::lstat((folder + e.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      Refuse("the target " + e.Target() + " is a folder.");
    }
  }
}

void VerifiedPatch::Impl::CheckFiles() {
  files.reserve(manifest.files.size());
  std::size_t number = 0;
  for (const ManifestEntry& e : manifest.files) {
    PatchFile f;
    f.entry = &e;
    const std::string target = e.Target();
    try {
      if (archive) {
        const int64_t index = zip->Find(target);
        if (index < 0) Refuse("the file " + target + " is missing from the patch.");
        const auto item = zip->Stat(index);
        // The stated length is compared before extraction, so an item of the wrong size is never
        // written to disk.
        if (item.isFolder || item.length != e.length) Refuse("the file " + target + " has been changed.");
        // Unpacked under a number: the name inside the archive never
        // becomes a path.
        f.source = unpacked->Path() + "/f" + std::to_string(++number);
        zip->ExtractTo(index, f.source);
        f.modified = static_cast<int64_t>(item.modified);
        // Gives the unpacked file the item's modification time, with the access time set to now.
        // The result is not checked, because f.modified holds the time in any case.
        const struct timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(f.modified), 0}};
        ::utimensat(AT_FDCWD, f.source.c_str(), times, 0);
      } else {
        f.source = path + "/" + target;
        struct stat st {};
        if (::lstat(f.source.c_str(), &st) != 0) Refuse("the file " + target + " is missing from the patch.");
        // The lstat above does not follow links, so a link is refused here even when it leads to
        // the right bytes.
        if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != e.length) {
          Refuse("the file " + target + " has been changed.");
        }
        f.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
      }
      uint64_t length = 0;
      // The length is compared again, this time with the bytes actually read, since the file may
      // have changed after it was measured.
      if (HashFile(f.source, &length) != e.sha256 || length != e.length) {
        Refuse("the file " + target + " has been changed.");
      }
    } catch (const PatchRefused&) {
      // Refusals from the block above already have their full text; without this handler the next
      // one would wrap them in "cannot be read".
      throw;
    } catch (...) {
      Refuse("the file " + target + " cannot be read: " + CurrentErrorText());
    }
    files.push_back(std::move(f));
  }
}

// If Open throws, d_ is still destroyed, and a folder already unpacked goes with it. Trailing
// slashes are dropped, so "/p/x/" becomes "/p/x", while a lone "/" stays.
VerifiedPatch::VerifiedPatch(const std::string& path, const PatchCheck& check)
    : d_(std::make_unique<Impl>()) {
  d_->path = path;
  while (d_->path.size() > 1 && d_->path.back() == '/') d_->path.pop_back();
  d_->folders = check.folders;
  d_->Open(check);
  // Everything listed has been unpacked by now, so the archive can be closed while the object
  // lives on.
  d_->zip.reset();
}

// Defined here because unique_ptr can delete Impl only where its full definition is known.
VerifiedPatch::~VerifiedPatch() = default;

const std::string& VerifiedPatch::Path() const { return d_->path; }
bool VerifiedPatch::IsArchive() const { return d_->archive; }
const Manifest& VerifiedPatch::GetManifest() const { return d_->manifest; }
const std::vector<PatchFile>& VerifiedPatch::Files() const { return d_->files; }

// Matches folder and name exactly, including case. The pointer is valid as long as this object;
// null means the manifest does not list the file.
const PatchFile* VerifiedPatch::Find(TargetFolder folder, std::string_view name) const {
  for (const PatchFile& f : d_->files) {
    if (f.entry->folder == folder && f.entry->name == name) return &f;
  }
  return nullptr;
}

std::string VerifiedPatch::Destination(const ManifestEntry& entry) const {
  return d_->folders[static_cast<std::size_t>(entry.folder)] + entry.name;
}

}  // namespace patcher

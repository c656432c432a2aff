// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/patchsigner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>  // strerror
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "outside/zipkit/ziparchive.h"
#include "patcher/signing.h"
#include "patcher/verifiedpatch.h"
#include "platform/core/atomicfile.h"
#include "platform/core/errors.h"

namespace patcher {
namespace {

namespace fs = std::filesystem;

// Turns a prepared folder into a signed patch. SignPatchFolder checks the patch name and the
// top-level folders, collects the files with ListFiles, hashes each into a Manifest, and only then
// serializes, signs and writes; a refusal on the way raises an error before anything is written.
// PackPatch takes the returned Manifest and reads the same folder again, so the files must not
// change between the two calls.
[[noreturn]] void RefuseToSign(const std::string& text) { zt::Raise(zt::errnum::kInvalidCall, text); }

void WriteWhole(const std::string& path, std::string_view bytes) {
  int error = 0;
  if (zt::files::ReplaceFile(path, bytes, &error, 0644) != zt::files::ReplaceResult::kOk) {
    zt::Raise(zt::errnum::kPathFileAccess, "Cannot write " + path + ": " + std::strerror(error));
  }
}

// Every file below folder/key, as names inside that folder.
void ListFiles(const fs::path& top, const fs::path& dir, std::vector<std::string>& names) {
  // Listing errors land in ec instead of throwing. They end the loop, and the check behind it
  // refuses the folder, so a listing that broke off halfway is not taken for a complete one.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status does not follow links, so a link is neither a folder nor a regular file here
    // and ends in the refusal below.
    const fs::file_status st = it->symlink_status(ec);
    // Relative to top, not dir, so the name survives the recursion: with top "p/help", the file
    // "p/help/img/a.png" becomes "img/a.png".
    const std::string name = fs::relative(it->path(), top, ec).generic_string();
    if (fs::is_directory(st)) {
      ListFiles(top, it->path(), names);
    } else if (fs::is_regular_file(st)) {
      names.push_back(name);
    } else {
      RefuseToSign("Not a plain file: " + it->path().string());
    }
  }
  if (ec) RefuseToSign("Cannot list " + dir.string() + ": " + ec.message());
}

}  // namespace

Manifest SignPatchFolder(const std::string& folder, std::string_view privatePem,
                         std::string_view passphrase, const SignOptions& options) {
  Manifest m;
  m.patchId = options.patchId;
  if (m.patchId.empty() || !IsSafeRelativeName(m.patchId) || m.patchId.find('/') != std::string::npos) {
    RefuseToSign("Not a patch name: \"" + m.patchId + "\"");
  }
  std::set<std::string> keys;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A folder that was signed before still holds these two; they are written anew below and do
    // not belong in the list.
    if (name == kManifestName || name == kSignatureName) continue;
    if (!ParseFolderKey(name) || !fs::is_directory(it->symlink_status(ec))) {
      RefuseToSign("Not a target folder: " + it->path().string());
    }
    keys.insert(name);
  }
  if (ec) RefuseToSign("Cannot list " + folder + ": " + ec.message());
  std::set<std::string> used;
  for (const std::string& key : keys) {
    std::vector<std::string> names;
    const fs::path top = fs::path(folder) / key;
    ListFiles(top, top, names);
    // Together with the ordered set of keys this makes the manifest's order independent of the
    // order in which the file system lists entries.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      ManifestEntry e;
      e.folder = *ParseFolderKey(key);
      e.name = name;
      if (!IsSafeRelativeName(name)) RefuseToSign("Not a name a patch can hold: " + key + "/" + name);
      const std::string path = (top / name).string();
      e.sha256 = HashFile(path, &e.length);
      struct stat st {};
      // One execute bit is enough: 0750 & 0111 is 0110, so the entry gets 0755. For 0644 the
      // result is 0 and the entry keeps its default mode.
      if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0111)) e.mode = 0755;
      const std::string target = e.Target();
      if (const auto v = options.versions.find(target); v != options.versions.end()) {
        e.version = ParseVersion(v->second);
        if (!e.version) RefuseToSign("Not a file version: " + v->second);
        used.insert(target);
      }
      m.files.push_back(std::move(e));
    }
  }
  // A version whose target matched no file is most likely misspelt; it stops the signing here
  // instead of being dropped silently.
  for (const auto& [target, version] : options.versions) {
    if (!used.count(target)) RefuseToSign("A version was given for a file the patch lacks: " + target);
  }
  // The signature covers exactly these bytes, so the same string is signed and written.
  const std::string bytes = SerializeManifest(m);
  const std::string signature = Sign(privatePem, passphrase, bytes);
  WriteWhole(folder + "/" + kManifestName, bytes);
  WriteWhole(folder + "/" + kSignatureName, ToHex(signature) + "\n");
  return m;
}

void PackPatch(const std::string& folder, const Manifest& manifest, const std::string& archive) {
  std::error_code ec;
  fs::remove(archive, ec);
  zt::zipkit::ZipArchive zip(archive, zt::zipkit::ZipArchive::Mode::kCreate,
                             zt::zipkit::kNothingExtracted);
  zip.AddFile(folder + "/" + kManifestName, kManifestName);
  zip.AddFile(folder + "/" + kSignatureName, kSignatureName);
  for (const ManifestEntry& e : manifest.files) zip.AddFile(folder + "/" + e.Target(), e.Target());
  zip.Commit();
}

}  // namespace patcher

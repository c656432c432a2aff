// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_VERIFIEDPATCH_H
#define PATCHER_VERIFIEDPATCH_H

// A patch whose every file has been checked.  A patch is a folder, or a
// zip archive of the same, holding "manifest", "manifest.sig" (the
// maintainers' Ed25519 signature of the manifest's bytes, as hex digits)
// and each listed file under its target ("common/Swaplex.OCX").
//
// Opening checks, before anything is installed: the signature against the
// installed public key, that the manifest is whole and names the expected
// patch, that every target lies inside its installed folder (through any
// link), and every file's length and SHA-256.  Anything else in the patch
// is never read.  The files of an archive are unpacked into a private
// folder of the temp root, removed with the object; a folder's files are
// read where they are, so the copy checks their bytes once more.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "patcher/manifest.h"
#include "platform/core/errors.h"

namespace patcher {

// The patch is not installed; the text says why, for the user.
class PatchRefused : public zt::Error {
 public:
  explicit PatchRefused(const std::string& reason) : zt::Error(zt::errnum::kInvalidCall, reason) {}
};

inline constexpr const char* kManifestName = "manifest";
inline constexpr const char* kSignatureName = "manifest.sig";

struct PatchFile {
  const ManifestEntry* entry = nullptr;
  std::string source;    // the checked bytes
  int64_t modified = 0;  // seconds since 1970
};

struct PatchCheck {
  std::string publicKeyPem;
  std::string patchId;
  TargetFolders folders;
};

class VerifiedPatch {
 public:
  // Throws PatchRefused.
  VerifiedPatch(const std::string& path, const PatchCheck& check);
  ~VerifiedPatch();
  VerifiedPatch(const VerifiedPatch&) = delete;
  VerifiedPatch& operator=(const VerifiedPatch&) = delete;

  const std::string& Path() const;
  bool IsArchive() const;
  const Manifest& GetManifest() const;
  const std::vector<PatchFile>& Files() const;
  const PatchFile* Find(TargetFolder folder, std::string_view name) const;
  // Where the file is installed.
  std::string Destination(const ManifestEntry& entry) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The SHA-256 (hex) and length of a file's bytes; throws zt::Error.
std::string HashFile(const std::string& path, uint64_t* length = nullptr);

}  // namespace patcher

#endif  // PATCHER_VERIFIEDPATCH_H

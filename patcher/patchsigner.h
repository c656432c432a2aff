// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_PATCHSIGNER_H
#define PATCHER_PATCHSIGNER_H

// What the maintainers run to make a patch: the folder holds one sub-folder
// per target folder ("program", "common", "help", "patches" ...) with the
// files to install; signing lists every file in it (in name order) with
// its SHA-256, length and mode, writes "manifest" and "manifest.sig" into
// the folder, and can pack the whole into a zip archive.  Anything else in
// the folder (a link, a device, an unknown folder) is refused, so nothing
// lands in a patch by accident.  Failures are zt::Error exceptions.

#include <map>
#include <string>
#include <string_view>

#include "patcher/manifest.h"

namespace patcher {

struct SignOptions {
  std::string patchId;
  // Target ("common/Swaplex.OCX") -> version ("3.0.2.40000").
  std::map<std::string, std::string> versions;
};

Manifest SignPatchFolder(const std::string& folder, std::string_view privatePem,
                         std::string_view passphrase, const SignOptions& options);

// Writes archive afresh: the manifest, its signature and the listed files.
void PackPatch(const std::string& folder, const Manifest& manifest, const std::string& archive);

}  // namespace patcher

#endif  // PATCHER_PATCHSIGNER_H

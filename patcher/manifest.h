// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_MANIFEST_H
#define PATCHER_MANIFEST_H

// The manifest of a patch: which patch it is and every file it holds, with
// the file's SHA-256, length, mode, version and target.  It is UTF-8 text,
// lines ended by LF, and it is what the maintainers sign:
//
//   ZNDL Patch Manifest 1
//   Patch 10.04
//   File <sha256> <length> <mode> <version> <target>
//   ...
//
// sha256 is 64 lower-case hex digits; mode 644 or 755; version a.b.c.d
// (one to four parts of 0..65535) or "-" for none; target the rest of the
// line: a folder key ("program", "diags", "help", "common", "converters",
// "patches", "samples"), "/", and the file's path inside that folder.  In
// the patch, the file lies under its target.  Anything else, a target met
// twice, or a path that could leave its folder makes the whole manifest
// unreadable.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace patcher {

// Four parts of 16 bits: major, minor, build, revision.
struct FileVersion {
  std::array<uint16_t, 4> parts{};
  bool operator==(const FileVersion&) const = default;
};

std::optional<FileVersion> ParseVersion(std::string_view text);
std::string VersionText(const FileVersion& version);
// -1, 0 or 1; parts compare as unsigned numbers, the major part first.
int CompareVersions(const FileVersion& a, const FileVersion& b);

enum class TargetFolder { kProgram, kDiags, kHelp, kCommon, kConverters, kPatches, kSamples };
inline constexpr std::size_t kTargetFolderCount = 7;
// The installed folder of each target folder, each ending with "/".
using TargetFolders = std::array<std::string, kTargetFolderCount>;

std::optional<TargetFolder> ParseFolderKey(std::string_view key);
const char* FolderKey(TargetFolder folder);

// A path inside a folder: relative, "/" between names, no empty, "." or
// ".." names, no backslash, no control characters, valid UTF-8.
bool IsSafeRelativeName(std::string_view name);

struct ManifestEntry {
  TargetFolder folder = TargetFolder::kProgram;
  std::string name;    // inside the folder
  std::string sha256;  // lower-case hex
  uint64_t length = 0;
  int mode = 0644;
  std::optional<FileVersion> version;

  // "common/Swaplex.OCX"
  std::string Target() const;
};

struct Manifest {
  std::string patchId;
  std::vector<ManifestEntry> files;

  const ManifestEntry* Find(TargetFolder folder, std::string_view name) const;
};

inline constexpr std::size_t kMaxManifestBytes = 4 * 1024 * 1024;

// The manifest held by the bytes, or nothing with the reason in error.
std::optional<Manifest> ParseManifest(std::string_view bytes, std::string* error = nullptr);
std::string SerializeManifest(const Manifest& manifest);

}  // namespace patcher

#endif  // PATCHER_MANIFEST_H

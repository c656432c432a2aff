// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/manifest.h"

#include <charconv>  // from_chars
#include <set>

#include "platform/core/text.h"

namespace patcher {
namespace {

// Turns a patch manifest's text into a checked Manifest and back. ParseManifest walks the lines
// and hands each file line to ParseFileLine, which cuts fields off the front and checks them as it
// goes. The first bad one ends the parse with a reason, so a caller gets a whole manifest or none.
// Names pass IsSafeRelativeName before the entry is accepted. SerializeManifest writes the same
// fields in the same order.
constexpr std::string_view kMagic = "ZNDL Patch Manifest 1";
// Indexed by TargetFolder, in the enum's order: FolderKey and ParseFolderKey cast between the two,
// so "help" at index 2 must stay kHelp.
constexpr const char* kKeys[kTargetFolderCount] = {"program",    "diags",   "help",   "common",
                                                   "converters", "patches", "samples"};
constexpr std::size_t kMaxName = 4096;
constexpr std::size_t kMaxComponent = 255;

bool IsHexLower(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

template <typename T>
std::optional<T> Decimal(std::string_view s) {
  // A leading zero is refused so that each number has one spelling: "0" and "70" pass, "070" does
  // not. The unsigned types used here also make from_chars refuse a minus sign.
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The next blank-separated field of rest; rest keeps what follows the blank.
std::string_view Field(std::string_view& rest) {
  const std::size_t blank = rest.find(' ');
  std::string_view field = rest.substr(0, blank);
  // Exactly one blank is taken, so two in a row in a file line leave an empty field or a key with
  // a blank before it, and both are refused.
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return field;
}

std::optional<ManifestEntry> ParseFileLine(std::string_view rest, std::string& why) {
  ManifestEntry e;
  const std::string_view sha = Field(rest);
  if (sha.size() != 64 || !IsHexLower(sha)) {
    why = "a file's SHA-256 is not 64 lower-case hex digits";
    return std::nullopt;
  }
  e.sha256 = std::string(sha);
  const auto length = Decimal<uint64_t>(Field(rest));
  if (!length) {
    why = "a file's length is not a number";
    return std::nullopt;
  }
  e.length = *length;
  const std::string_view mode = Field(rest);
  if (mode != "644" && mode != "755") {
    why = "a file's mode is neither 644 nor 755";
    return std::nullopt;
  }
  e.mode = mode == "755" ? 0755 : 0644;
  const std::string_view version = Field(rest);
  if (version != "-") {
    e.version = ParseVersion(version);
    if (!e.version) {
      why = "a file's version is not one to four numbers of 0 to 65535";
      return std::nullopt;
    }
  }
  // The target is what remains after four fields, so its name may hold blanks. The first slash
  // parts the key from the name: "common/a/b.dll" gives kCommon and "a/b.dll".
  const std::size_t slash = rest.find('/');
  const auto folder = ParseFolderKey(rest.substr(0, slash));
  if (slash == std::string_view::npos || !folder) {
    why = "the target \"" + std::string(rest) + "\" is not in one of the program's folders";
    return std::nullopt;
  }
  e.folder = *folder;
  e.name = std::string(rest.substr(slash + 1));
  if (!IsSafeRelativeName(e.name)) {
    why = "the target \"" + std::string(rest) + "\" leads outside the program's folders";
    return std::nullopt;
  }
  return e;
}

}  // namespace

std::optional<FileVersion> ParseVersion(std::string_view text) {
  FileVersion v;
  std::size_t count = 0;
  while (true) {
    // Tested before a part is stored, so a fifth part never writes past the array. "10.4" gives
    // 10, 4, 0, 0, while "10." fails on its empty last part.
    if (count == 4) return std::nullopt;
    const std::size_t dot = text.find('.');
    const auto part = Decimal<uint32_t>(text.substr(0, dot));
    if (!part || *part > 0xFFFF) return std::nullopt;
    v.parts[count++] = static_cast<uint16_t>(*part);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return v;
}

std::string VersionText(const FileVersion& v) {
  return std::to_string(v.parts[0]) + "." + std::to_string(v.parts[1]) + "." +
         std::to_string(v.parts[2]) + "." + std::to_string(v.parts[3]);
}

int CompareVersions(const FileVersion& a, const FileVersion& b) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (a.parts[i] != b.parts[i]) return a.parts[i] > b.parts[i] ? 1 : -1;
  }
  return 0;
}

std::optional<TargetFolder> ParseFolderKey(std::string_view key) {
  for (std::size_t i = 0; i < kTargetFolderCount; ++i) {
    if (key == kKeys[i]) return static_cast<TargetFolder>(i);
  }
  return std::nullopt;
}

const char* FolderKey(TargetFolder folder) { return kKeys[static_cast<std::size_t>(folder)]; }

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || !zt::text::IsValidUtf8(name)) return false;
  // Read as unsigned, so that the bytes of a multi-byte UTF-8 character are not taken for control
  // characters where char is signed.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  }
  std::size_t start = 0;
  // The bound includes size() so that the empty name after a trailing slash is looked at: "a/"
  // comes round with start at 2 and is refused.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || part.size() > kMaxComponent) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string ManifestEntry::Target() const { return std::string(FolderKey(folder)) + "/" + name; }

// The result points into files and holds only until that vector changes; the name must match byte
// for byte.
const ManifestEntry* Manifest::Find(TargetFolder folder, std::string_view name) const {
  for (const ManifestEntry& e : files) {
    if (e.folder == folder && e.name == name) return &e;
  }
  return nullptr;
}

std::optional<Manifest> ParseManifest(std::string_view bytes, std::string* error) {
  std::string dummy;
  std::string& why = error ? *error : dummy;
  why.clear();
  auto fail = [&](std::string reason) -> std::optional<Manifest> {
    why = std::move(reason);
    return std::nullopt;
  };
  if (bytes.size() > kMaxManifestBytes) return fail("the manifest is too long");
  // The loop below relies on this: without a last line end, find would give npos, and end + 1
  // would wrap to 0 and start over.
  if (bytes.empty() || bytes.back() != '\n') return fail("the manifest does not end with a line end");
  Manifest m;
  std::set<std::string> targets;
  std::size_t lineNo = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\n', pos);
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line != kMagic) return fail("this is not a patch manifest");
      continue;
    }
    std::string_view rest = line;
    const std::string_view kind = Field(rest);
    if (lineNo == 2) {
      if (kind != "Patch" || rest.empty() || !IsSafeRelativeName(rest) ||
          rest.find('/') != std::string_view::npos) {
        return fail("the manifest does not say which patch it is");
      }
      m.patchId = std::string(rest);
      continue;
    }
    if (kind != "File") return fail("line " + std::to_string(lineNo) + " of the manifest is unknown");
    auto entry = ParseFileLine(rest, why);
    // ParseFileLine has already put its reason in why.
    if (!entry) return std::nullopt;
    if (!targets.insert(entry->Target()).second) {
      return fail("the target \"" + entry->Target() + "\" is listed twice");
    }
    m.files.push_back(std::move(*entry));
  }
  // Reached by a manifest of the first line alone; one without file lines is accepted.
  if (lineNo < 2) return fail("the manifest does not say which patch it is");
  return m;
}

std::string SerializeManifest(const Manifest& m) {
  std::string out = std::string(kMagic) + "\nPatch " + m.patchId + "\n";
  for (const ManifestEntry& e : m.files) {
    out += "File " + e.sha256 + " " + std::to_string(e.length) + " " +
           (e.mode == 0755 ? "755" : "644") + " " + (e.version ? VersionText(*e.version) : "-") +
           " " + e.Target() + "\n";
  }
  return out;
}

}  // namespace patcher

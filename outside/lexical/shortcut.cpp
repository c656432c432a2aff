// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/shortcut.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Turns a shortcut into the path it leads to. ResolveShortcut lets the system follow a symbolic
// link, and reads other files as shell links whose stored relative path is joined to the
// shortcut's folder. ShellLinkRelativePath steps over the optional blocks in file order, since
// each one's place depends on the sizes before it. Failure leaves an empty path.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2, kHasName = 0x4, kHasRelativePath = 0x8,
                   kIsUnicode = 0x80;
// Shell links are small; anything larger is not one.
constexpr uint64_t kMaxLinkBytes = 1 << 20;

// Little-endian, so it starts at the highest byte. Callers must check that the bytes exist, and
// more than four would overflow the result.
uint32_t Le(std::string_view b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// One counted string of the link's string data; false when it runs past
// the end.
bool ReadCountedString(std::string_view b, std::size_t& at, bool unicode, std::string& out) {
  if (at + 2 > b.size()) return false;
  const std::size_t count = Le(b, at, 2);
  at += 2;
  const std::size_t bytes = count * (unicode ? 2 : 1);
  if (at + bytes > b.size()) return false;
  out.clear();
  if (unicode) {
    std::u32string chars;
    for (std::size_t i = 0; i < count; ++i) {
      char32_t c = Le(b, at + 2 * i, 2);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
        const char32_t low = Le(b, at + 2 * (i + 1), 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // A surrogate pair makes one character: D835 DD38 gives 10000 + D400 + 138 = 1D538
          // (hex). An unpaired half is kept as it is.
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      if (c == 0) break;
      chars.push_back(c);
    }
    out = zt::text::Encode(chars);
  } else {
    out = zt::text::FromCp1252(b.substr(at, bytes));
  }
  // Steps over the whole counted length even when a zero ended the text early, so that the next
  // string is found.
  at += bytes;
  return true;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

std::string ShellLinkRelativePath(std::string_view b) {
  if (b.size() < kHeaderSize || Le(b, 0, 4) != kHeaderSize) return {};
  const uint32_t flags = Le(b, 20, 4);
  std::size_t at = kHeaderSize;
  if (flags & kHasIdList) {
    if (at + 2 > b.size()) return {};
    at += 2 + Le(b, at, 2);
  }
  if (flags & kHasLinkInfo) {
    if (at + 4 > b.size()) return {};
    const uint32_t size = Le(b, at, 4);
    if (size < 4) return {};
    at += size;
  }
  if (at > b.size()) return {};
  const bool unicode = (flags & kIsUnicode) != 0;
  std::string text;
  // The name comes before the relative path and must be read to get past it; the second read
  // overwrites its text.
  if ((flags & kHasName) && !ReadCountedString(b, at, unicode, text)) return {};
  if (!(flags & kHasRelativePath) || !ReadCountedString(b, at, unicode, text)) return {};
  std::string path = zt::text::ReplaceAll(text, "\\", "/");
  return path;
}

ShortcutTarget ResolveShortcut(const std::string& shortcutPath) {
  ShortcutTarget t;
  struct stat st {};
  // lstat looks at the link itself; stat would report its target and hide that it is a symbolic
  // link.
  if (::lstat(shortcutPath.c_str(), &st) != 0) return t;
  std::string target;
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(shortcutPath.c_str(), nullptr);
    if (!real) return t;
    target = real;
    std::free(real);
  } else {
    auto bytes = zt::files::ReadFile(shortcutPath, nullptr, kMaxLinkBytes);
    if (!bytes) return t;
    const std::string relative = ShellLinkRelativePath(*bytes);
    if (relative.empty() || relative[0] == '/') return t;
    target = Folder(shortcutPath) + "/" + relative;
  }
  // The target must exist and be a folder or a regular file; the path is set only after both
  // checks.
  if (::stat(target.c_str(), &st) != 0) return t;
  t.folder = S_ISDIR(st.st_mode);
  if (!t.folder && !S_ISREG(st.st_mode)) return t;
  t.path = target;
  return t;
}

}  // namespace zt::lexical

// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_SHORTCUT_H
#define OUTSIDE_LEXICAL_SHORTCUT_H

// Where a shortcut file (".lnk") in a picture folder points.  A shortcut
// is either a symbolic link or a Windows shell link copied over with a
// picture library; a shell link is followed by its relative path (its
// absolute path names a Windows drive, which has no meaning here).  Every
// length in a shell link is checked against the file.

#include <string>
#include <string_view>

namespace zt::lexical {

struct ShortcutTarget {
  std::string path;  // "" when the shortcut leads nowhere usable
  bool folder = false;
};

ShortcutTarget ResolveShortcut(const std::string& shortcutPath);

// The relative path a shell link holds, with "/" for "\"; "" when the
// bytes are no shell link or hold none.
std::string ShellLinkRelativePath(std::string_view bytes);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_SHORTCUT_H

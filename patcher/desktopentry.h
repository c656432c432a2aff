// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_DESKTOPENTRY_H
#define PATCHER_DESKTOPENTRY_H

// Shortcuts as freedesktop desktop entries (".desktop" files): on the
// desktop and in the applications menu, the desktop environments find them
// by themselves.

#include <string>
#include <string_view>

namespace patcher {

inline constexpr const char* kDesktopEntryExtension = ".desktop";

// The entry that starts the program at target, shown as name, with its
// description as the comment.  Fails (error 5) for texts no entry can hold
// (line ends, control characters).
std::string DesktopEntry(const std::string& target, const std::string& name,
                         const std::string& description);

// One argument of an Exec line: always quoted, with the characters the
// entry's rules reserve escaped ("/a b/x" -> "\"/a b/x\""), then escaped
// once more as any text value of the file is.
std::string QuoteExecArgument(std::string_view argument);

}  // namespace patcher

#endif  // PATCHER_DESKTOPENTRY_H

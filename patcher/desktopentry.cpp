// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/desktopentry.h"

#include "platform/core/errors.h"

namespace patcher {
namespace {

// Builds the text of a desktop entry, escaping each supplied value so that it stays within its own
// line. Control characters raise an error instead of being escaped, while bytes from 0x80 up pass,
// so UTF-8 text is kept. The command goes through two layers, argument quoting and then value
// escaping; the name and comment need only the second.
void RefuseControls(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      zt::Raise(zt::errnum::kInvalidCall, "A shortcut cannot hold a line end or a control character");
    }
  }
}

// The escapes of every text value: a backslash is written twice.
std::string ValueText(std::string_view text) {
  RefuseControls(text);
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string QuoteExecArgument(std::string_view argument) {
  RefuseControls(argument);
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // "%" starts a field code
    quoted += c;
  }
  quoted += '"';
  // Quoting must come first: a single backslash becomes two there and four here, and a dollar sign
  // ends up behind two backslashes.
  return ValueText(quoted);
}

std::string DesktopEntry(const std::string& target, const std::string& name,
                         const std::string& description) {
  return "[Desktop Entry]\n"
         "Version=1.0\n"
         "Type=Application\n"
         "Name=" + ValueText(name) + "\n"
         "Comment=" + ValueText(description) + "\n"
         "Exec=" + QuoteExecArgument(target) + "\n"
         "Terminal=false\n"
         "Categories=Education;\n";
}

}  // namespace patcher

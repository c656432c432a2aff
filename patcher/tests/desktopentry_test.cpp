// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/desktopentry.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace patcher {
namespace {

// Checks the text of desktop entries: how a program path is quoted for the Exec line, what a whole
// entry looks like, and that line breaks are refused.
TEST(DesktopEntryTest, ExecArgumentsAreQuotedThenEscaped) {
  // Two layers add up: quoting turns one backslash into two, and escaping doubles these to four. A
  // percent sign is doubled only once.
  const char* cases[][2] = {
      {"/opt/zt/Zandrel Tessaly.exe", "\"/opt/zt/Zandrel Tessaly.exe\""},
      {"/a\"b", "\"/a\\\\\"b\""},
      {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},
      {"/100%/x", "\"/100%%/x\""},
      {"/\xc3\xa9t\xc3\xa9", "\"/\xc3\xa9t\xc3\xa9\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteExecArgument(c[0]), c[1]) << c[0];
  EXPECT_THROW(QuoteExecArgument("/a\nb"), zt::Error);
}

TEST(DesktopEntryTest, AnEntryStartsTheTarget) {
  EXPECT_EQ(DesktopEntry("/opt/zt/Zandrel Tessaly.exe", "Zandrel Tessaly", "Zandrel Tessaly"),
            "[Desktop Entry]\nVersion=1.0\nType=Application\nName=Zandrel Tessaly\n"
            "Comment=Zandrel Tessaly\nExec=\"/opt/zt/Zandrel Tessaly.exe\"\nTerminal=false\n"
            "Categories=Education;\n");
  // A line break in the name would start a second Exec line.
  EXPECT_THROW(DesktopEntry("/x", "a\nExec=/bin/evil", "d"), zt::Error);
}

}  // namespace
}  // namespace patcher

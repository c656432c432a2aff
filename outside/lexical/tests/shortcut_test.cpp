// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/shortcut.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace zt::lexical {
namespace {

// A shell link holding only a relative path (what Windows writes for a
// shortcut beside its target), with the flags given.
std::string ShellLink(const std::u16string& relative, uint32_t flags = 0x88) {
  // The header is 76 bytes long, and its first byte holds that same size, 0x4C.
  std::string b(76, '\0');
  b[0] = 0x4C;
  // The flags stand at offset 20, lowest byte first.
  for (int i = 0; i < 4; ++i) b[20 + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
  // The count is in UTF-16 units, not bytes, and no terminator follows the text.
  b += static_cast<char>(relative.size() & 0xFF);
  b += static_cast<char>(relative.size() >> 8);
  for (char16_t c : relative) {
    b += static_cast<char>(c & 0xFF);
    b += static_cast<char>(c >> 8);
  }
  return b;
}

TEST(Shortcut, ShellLinksGiveTheirRelativePath) {
  EXPECT_EQ(ShellLinkRelativePath(ShellLink(u"pictures\\apple.png")), "pictures/apple.png");
  // A name string before the path is stepped over.
  std::string named = ShellLink(u"x", 0x8C);
  // Flag 0x04, added in 0x8C, announces the name: a count of 1 and the letter N, put right after
  // the header and before the path.
  named.insert(76, std::string("\x01\x00N\x00", 4));
  EXPECT_EQ(ShellLinkRelativePath(named), "x");
  // Damage: wrong header, counts past the end, no relative path.
  EXPECT_EQ(ShellLinkRelativePath("not a link"), "");
  std::string shortCount = ShellLink(u"pictures\\apple.png");
  // The count still says 18 units, but only 33 of their 36 bytes are left.
  shortCount.resize(shortCount.size() - 3);
  EXPECT_EQ(ShellLinkRelativePath(shortCount), "");
  // Without flag 0x08 the path is not announced, so its bytes are not read as one.
  EXPECT_EQ(ShellLinkRelativePath(ShellLink(u"a", 0x80)), "");
  std::string idList = ShellLink(u"a", 0x89);
  idList.insert(76, "\xff\xff");  // an ID list longer than the file
  EXPECT_EQ(ShellLinkRelativePath(idList), "");
}

TEST(Shortcut, ShortcutsResolveToPicturesOrFolders) {
  namespace fs = std::filesystem;
  const std::string dir = zt::testing::TestRootDir() + "/shortcuts";
  // Links left by an earlier run would make symlink fail.
  fs::remove_all(dir);
  fs::create_directories(dir + "/animals");
  zt::files::ReplaceFile(dir + "/animals/cat.png", "png");
  // A symbolic link named .lnk counts as a shortcut just as a shell link file does.
  ASSERT_EQ(::symlink((dir + "/animals/cat.png").c_str(), (dir + "/cat.png.lnk").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/animals").c_str(), (dir + "/animals.lnk").c_str()), 0);
  // gone.png is never created, so this link leads nowhere.
  ASSERT_EQ(::symlink((dir + "/gone.png").c_str(), (dir + "/gone.png.lnk").c_str()), 0);
  // The relative path is taken from the folder that holds the link, which leads to
  // animals/cat.png.
  zt::files::ReplaceFile(dir + "/kitten.png.lnk", ShellLink(u"animals\\cat.png"));
  zt::files::ReplaceFile(dir + "/broken.png.lnk", "garbage");
  // An absolute path in a shell link gives no target, even where such a file exists.
  zt::files::ReplaceFile(dir + "/absolute.png.lnk", ShellLink(u"/etc/passwd"));

  struct Case {
    const char* name;
    std::string target;
    bool folder;
  };
  // A shortcut that cannot be resolved gives an empty path and folder false.
  const Case cases[] = {
      {"cat.png.lnk", dir + "/animals/cat.png", false},
      {"animals.lnk", dir + "/animals", true},
      {"kitten.png.lnk", dir + "/animals/cat.png", false},
      {"gone.png.lnk", "", false},
      {"broken.png.lnk", "", false},
      {"absolute.png.lnk", "", false},
      {"missing.lnk", "", false},
  };
  for (const Case& c : cases) {
    const ShortcutTarget t = ResolveShortcut(dir + "/" + c.name);
    EXPECT_EQ(t.path, c.target) << c.name;
    EXPECT_EQ(t.folder, c.folder) << c.name;
  }
}

}  // namespace
}  // namespace zt::lexical

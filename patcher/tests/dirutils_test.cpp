// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/dirutils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/testing/testroots.h"

namespace modDirUtils {
namespace {

namespace fs = std::filesystem;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Tests the path, listing, file and log helpers against real temporary folders. The SafeDir and
// log tests point a PatchLog at a file and then read that file, or check that it is missing, to
// see what was reported.
TEST(SplitPathTest, CasesOfEveryKind) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
  };
  // A drive letter with a file name keeps the colon and "." as its folder,
  // with no separator behind it.
  const Case cases[] = {
      {"", "", ""},
      {"/opt/zt/Zandrel Tessaly.exe", "/opt/zt/", "Zandrel Tessaly.exe"},
      {"/opt/zt/", "/opt/zt/", ""},
      {"/x", "/", "x"},
      {"file.txt", "", "file.txt"},
      {"C:file.txt", "C:.", "file.txt"},
      {"C:", "C:.", ""},
      {"a:b/c", "a:b/", "c"},
  };
  for (const Case& c : cases) {
    // Both outputs start with junk, so a case expecting "" shows that SplitPath really clears
    // them.
    std::string folder = "junk", file = "junk";
    SplitPath(c.path, folder, file);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(file, c.file) << c.path;
  }
}

// The third argument of SafeDir asks for hidden entries and folders as well; without it only
// visible plain files are found.
TEST(SafeDirTest, ListsFilesFoldersAndHiddenEntriesAsAsked) {
  const std::string dir = zt::testing::MakeTempDir("safedir");
  const std::string empty = dir + "/empty/";
  fs::create_directories(empty);
  fs::create_directories(dir + "/sub");
  WriteFile(dir + "/file.txt", "x");
  WriteFile(dir + "/.hidden", "x");
  PatchLog log;
  log.SetFile(dir + "/log.txt");
  EXPECT_EQ(SafeDir(log, dir + "/file.txt"), "file.txt");
  EXPECT_EQ(SafeDir(log, dir + "/.hidden"), "");
  EXPECT_EQ(SafeDir(log, dir + "/.hidden", true), ".hidden");
  EXPECT_EQ(SafeDir(log, dir + "/sub"), "");
  EXPECT_EQ(SafeDir(log, dir + "/sub", true), "sub");
  // An empty folder still lists its own "." when folders are asked for, which tells it from a
  // missing path, where the result is "".
  EXPECT_EQ(SafeDir(log, empty, true), ".");
  EXPECT_EQ(SafeDir(log, empty), "");
  // With a "/" at the end the folder's contents are searched. file.txt is the only visible plain
  // file there, as no log has been written yet, so the answer does not depend on listing order.
  EXPECT_EQ(SafeDir(log, dir + "/"), "file.txt");
  EXPECT_EQ(SafeDir(log, dir + "/missing", true), "");
  EXPECT_EQ(SafeDir(log, dir + "/file.txt/below", true), "");
  EXPECT_EQ(SafeDir(log, ""), "");
  // A missing path is no error worth a line.
  EXPECT_FALSE(fs::exists(dir + "/log.txt"));
}

TEST(SafeDirTest, AFolderItCannotListIsLogged) {
  const std::string dir = zt::testing::MakeTempDir("safedir-denied");
  const std::string closed = dir + "/closed/";
  // The log gets a folder of its own, opened to everyone below, so that it can be written while
  // the body runs with fewer rights and the other folder stays closed.
  const std::string logs = dir + "/logs";
  fs::create_directories(closed);
  fs::create_directories(logs);
  WriteFile(closed + "a", "x");
  ::chmod(logs.c_str(), 0777);
  ::chmod(closed.c_str(), 0);
  // Run where the folder's mode counts (not as root).
  PatchLog log;
  zt::testing::WithoutWriteAccess(zt::testing::MakeTempDir("unused"), [&] {
    log.SetFile(logs + "/log.txt");
    EXPECT_EQ(SafeDir(log, closed), "");
  });
  ::chmod(closed.c_str(), 0755);
  // The search starts at the level because the date before it changes with each run.
  EXPECT_NE(ReadFile(logs + "/log.txt")
                .find(" 0 SafeDir threw an error for " + closed + " Permission denied\r\n"),
            std::string::npos);
}

TEST(FileRoutinesTest, ExistsClearReadOnlyAndKill) {
  const std::string dir = zt::testing::MakeTempDir("files");
  const std::string file = dir + "/a.txt";
  WriteFile(file, "x");
  ::chmod(file.c_str(), 0444);
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_FALSE(FileExists(dir + "/none"));
  // The file was made 0444 above; clearing read-only gives the owner write permission back and
  // leaves the others at read, hence 0644.
  ClearReadOnly(file);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  KillQuietly(file);
  KillQuietly(file);  // a second time fails, quietly
  EXPECT_FALSE(FileExists(file));
}

// The cases cover the edges of the 12-hour clock: hour 0 shows as 12 AM, hour 12 stays 12 PM, and
// exactly midnight shows the date alone.
TEST(PatchLogTest, GeneralDateForms) {
  struct Case {
    int hour, minute, second;
    const char* text;
  };
  const Case cases[] = {
      {14, 5, 7, "3/4/2024 2:05:07 PM"},
      {0, 0, 0, "3/4/2024"},
      {0, 0, 1, "3/4/2024 12:00:01 AM"},
      {12, 30, 0, "3/4/2024 12:30:00 PM"},
      {9, 0, 0, "3/4/2024 9:00:00 AM"},
  };
  for (const Case& c : cases) {
    std::tm t {};
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    EXPECT_EQ(GeneralDate(t), c.text);
  }
}

TEST(PatchLogTest, EntriesAppendWithLevelAndCrLfAndUnwritableOnesAreDropped) {
  const std::string dir = zt::testing::MakeTempDir("log");
  const std::string log = dir + "/" + kPatchLogName;
  // Text already in the log must survive, which shows that Write appends.
  WriteFile(log, "earlier\r\n");
  PatchLog patchLog;
  patchLog.SetFile(log);
  patchLog.Write(0, "Copying a");
  patchLog.Write(1, "failed");
  const std::string text = ReadFile(log);
  ASSERT_EQ(text.rfind("earlier\r\n", 0), 0u);
  EXPECT_NE(text.find(" 0 Copying a\r\n"), std::string::npos);
  // " 1 failed" is 9 characters and the line end 2, so the last 11 are compared; this also proves
  // that nothing follows the entry.
  EXPECT_EQ(text.substr(text.size() - 11), " 1 failed\r\n");
  patchLog.SetFile(dir + "/missing/folder/log.txt");
  patchLog.Write(0, "dropped");  // no crash, no file
  EXPECT_FALSE(fs::exists(dir + "/missing"));
}

}  // namespace
}  // namespace modDirUtils

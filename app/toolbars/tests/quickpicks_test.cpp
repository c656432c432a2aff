// Zandrel Tessaly - GPL-3.0-or-later
// The recent files: order, length, duplicates, the menu and files that
// are gone.
#include "app/toolbars/quickpicks.h"

#include <gtest/gtest.h>

#include "app/toolbars/tests/toolbarsfixture.h"

namespace QuickPicks {
namespace {

using Toolbars::testing::ToolbarsFixture;

class QuickPicksTest : public ToolbarsFixture {
 protected:
  std::string Key() { return varModule::SettingsKey("QuickPicks"); }
  std::vector<std::string> Filled() {
    std::vector<std::string> e;
    for (const std::string& s : list.Entries()) {
      if (!s.empty()) e.push_back(s);
    }
    return e;
  }
  QuickPickList list{tools, docs, noFolder, around, around, modeState.modes, prefs};
};

TEST_F(QuickPicksTest, ANewUserHasTenEmptyPlaces) {
  list.LoadQuickPicks();
  // The master file has no values for the list, so these are the defaults: in use, ten places, and
  // no menu tools while no file is listed.
  EXPECT_TRUE(list.UseQuickPicks());
  EXPECT_EQ(list.NumberToSave(), 10);
  EXPECT_EQ(list.CountQuickPicks(), 0);
  EXPECT_TRUE(tools.Captions("Quick Pick Menu").empty());
}

TEST_F(QuickPicksTest, TheListKeepsTheMostRecentFirstWithoutDuplicates) {
  struct Case {
    const char* what;
    std::vector<std::string> opened;
    std::vector<std::string> list;
  } cases[] = {
      {"most recent first", {"/d/a", "/d/b", "/d/c"}, {"/d/c", "/d/b", "/d/a"}},
      {"a file opened again moves up", {"/d/a", "/d/b", "/d/c", "/d/a"}, {"/d/a", "/d/c", "/d/b"}},
      {"a name differing only in letter case is another file", {"/d/a", "/d/b", "/d/A"},
       {"/d/A", "/d/b", "/d/a"}},
      {"the last entry opened again", {"/d/a", "/d/b", "/d/a"}, {"/d/a", "/d/b"}},
      {"a full list drops the oldest",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10", "/11"},
       {"/11", "/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 1; n <= kMaxEntries; ++n) prefs.DelFromPrefFile(Key(), "QuickPick" + std::to_string(n));
    list.LoadQuickPicks();
    for (const std::string& path : c.opened) list.AddQuickPick(path);
    EXPECT_EQ(Filled(), c.list);
    // Stored as shown, and so after the next start.
    QuickPickList again(tools, docs, noFolder, around, around, modeState.modes, prefs);
    again.LoadQuickPicks();
    EXPECT_EQ(again.Entries().size(), 10u);
    EXPECT_EQ(again.Entries()[0], c.list[0]);
    EXPECT_EQ(tools.Name("mnuQuickPick1"), "&1 " + c.list[0]);
  }
}

TEST_F(QuickPicksTest, TheLengthCanBeLoweredOrTurnedOff) {
  list.LoadQuickPicks();
  for (const char* p : {"/a", "/b", "/c", "/d", "/e"}) list.AddQuickPick(p);
  // Five files went in, so the list reads /e to /a. Cutting it to three keeps the newest three and
  // clears the stored fourth.
  list.SetNumberToSave(3);
  EXPECT_EQ(Filled(), (std::vector<std::string>{"/e", "/d", "/c"}));
  EXPECT_EQ(prefs.GetFromPrefFile(Key(), "QuickPick4", ""), "");
  EXPECT_EQ(prefs.GetFromPrefFile(Key(), "NumberToSave", ""), "3");
  // The menu has 25 tools though three files are kept, so a tool's existence does not mean that a
  // file is behind it.
  EXPECT_EQ(tools.Captions("Quick Pick Menu").size(), 25u);
  EXPECT_FALSE(tools.Exists("mnuQuickPick26"));

  list.SetNumberToSave(0);
  EXPECT_FALSE(list.UseQuickPicks());
  EXPECT_TRUE(tools.Captions("Quick Pick Menu").empty());
  list.AddQuickPick("/f");
  EXPECT_EQ(prefs.GetFromPrefFile(Key(), "QuickPick1", ""), "");  // nothing is kept
  list.noRecordFlag = true;
  list.SetNumberToSave(5);
  list.AddQuickPick("/tip");
  // Neither /f, added while the list was off, nor /tip, added under noRecordFlag, raises the count
  // above the three files kept earlier.
  EXPECT_EQ(list.CountQuickPicks(), 3);
  // A stored count the menu cannot show is held to it.
  prefs.SaveToPrefFile(Key(), "NumberToSave", "99");
  list.LoadQuickPicks();
  EXPECT_EQ(list.NumberToSave(), kMaxEntries);
}

TEST_F(QuickPicksTest, ChoosingAnEntryOpensItsFileAndAGoneFileStays) {
  list.LoadQuickPicks();
  list.AddQuickPick("/gone/file.zts");
  docs.openResult = 0;  // the open procedure said it cannot be found
  list.OpenQuickPick(1);
  // Places count from 1, and only place 1 is filled. Places 2 and 0 must not reach OpenRecentFile,
  // so one path is recorded.
  list.OpenQuickPick(2);   // an empty place
  list.OpenQuickPick(0);
  EXPECT_EQ(docs.opened, (std::vector<std::string>{"/gone/file.zts"}));
  EXPECT_EQ(list.CountQuickPicks(), 1);
}

// The frame is settled before the open; spell-as-you-type checks the
// window the file opened in, and nothing when the open failed.
TEST_F(QuickPicksTest, AnEntryOpenedHasItsWindowsSpellingCheckQueued) {
  list.LoadQuickPicks();
  list.AddQuickPick("/d/a.zts");
  docs.active = 3;
  list.OpenQuickPick(1);
  EXPECT_EQ(around.ran, (std::vector<std::string>{"settle", "check 3"}));
  around.ran.clear();
  docs.openResult = 0;
  list.OpenQuickPick(1);
  EXPECT_EQ(around.ran, (std::vector<std::string>{"settle"}));
}

TEST_F(QuickPicksTest, LongPathsAreShortenedForTheMenu) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/short/name.txt", "/short/name.txt"},
      {"/home/ann/Documents/a/very/deep/folder/notes.txt", ".../...s/a/very/deep/folder/notes.txt"},
      {"/zzzzzzzzzzzz/abcdefghijklmnopqrs/notes.txt", ".../abcdefghijklmnopqrs/notes.txt"},
      {"/zzzzzzzzzzzz/abcdefghijklmnopqrst/notes.txt", ".../abcdefghijklmnopqrst/notes.txt"},
      {"/home/ann/Documents/reports/a-file-name-far-longer-than-thirty.txt",
       ".../a-file-name-far-longer-than-th..."},
      {"/home/ann/Documents/my-own-notes.txt", "my-own-notes.txt"},
      {"/home/ann/xx/abcdefghijklmnopqrstuvwxyz-folder/b.txt", ".../...jklmnopqrstuvwxyz-folder/b.txt"},
  };
  // What follows the leading ".../" gets 30 characters. The name notes.txt and its slash take 10,
  // so a folder of exactly 20 stays whole and a longer one keeps its last 20 behind "...". With
  // b.txt the folder gets 24. A file name over 30 loses its end instead, and a file directly in
  // the given folder shows as its name alone.
  for (const Case& c : cases) EXPECT_EQ(MangleFileName(c.path, "/home/ann/Documents"), c.shown) << c.path;
}

}  // namespace
}  // namespace QuickPicks

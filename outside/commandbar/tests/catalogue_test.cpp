// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/commandbar/commandbarerrors.h"
#include "outside/commandbar/shortcutkeys.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace zt::commandbar {
namespace {

// Runs each shortcut through four conversions: text to code, code to key and shift, key and shift
// to code, and code to text and back. The shift number adds 1 for Shift and 2 for Ctrl, so 3 is
// both. Codes run in blocks: letters with Ctrl from 1, then twelve function keys each from 27
// (plain), 39 (Ctrl), 51 (Shift) and 63 (both), so Ctrl+F12 is 39 + 11 = 50.
TEST(ShortcutKeysTest, TextCodeAndKeyAgree) {
  const struct {
    const char* text;
    int16_t code;
    int key, shift;
  } cases[] = {{"Ctrl+A", 1, 65, 2},       {"ctrl+o", 15, 79, 2},      {"Ctrl+Z", 26, 90, 2},
               {"F1", 27, 112, 0},         {"F12", 38, 123, 0},        {"Ctrl+F1", 39, 112, 2},
               {"Ctrl+F12", 50, 123, 2},   {"Shift+F1", 51, 112, 1},   {"Shift+F12", 62, 123, 1},
               {"Ctrl+Shift+F1", 63, 112, 3}, {"Ctrl+Shift+F12", 74, 123, 3},
               {"Ctrl+Insert", 75, 45, 2}, {"Shift+Insert", 76, 45, 1}, {"Del", 77, 46, 0},
               {"Shift+Del", 78, 46, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShortcutFromText(c.text), c.code) << c.text;
    EXPECT_EQ(ShortcutKey(c.code).keyCode, c.key) << c.text;
    EXPECT_EQ(ShortcutKey(c.code).shift, c.shift) << c.text;
    EXPECT_EQ(ShortcutFromKey(c.key, c.shift), c.code) << c.text;
    // Compared by code and not by text, because reading ignores case: "ctrl+o" gives 15, whose own
    // text is "Ctrl+O".
    EXPECT_EQ(ShortcutFromText(ShortcutText(c.code)), c.code) << c.text;
  }
  EXPECT_EQ(ShortcutText(15), "Ctrl+O");
  // No text means no shortcut and gives 0; text that cannot be read gives -1, so a caller can tell
  // an empty field from a faulty one.
  EXPECT_EQ(ShortcutFromText(""), 0);
  for (const char* bad : {"O", "Shift+O", "F0", "F13", "F01", "Alt+F4", "Ctrl+", "Ctrl+Del", "Ctrl+É"}) {
    EXPECT_EQ(ShortcutFromText(bad), -1) << bad;
  }
  EXPECT_EQ(ShortcutFromKey(65, 0), 0);      // a letter alone
  EXPECT_EQ(ShortcutFromKey(115, 4), 0);     // Alt+F4 is not a shortcut
  EXPECT_EQ(ShortcutFromKey(46, 2), 0);      // Ctrl+Del
  EXPECT_EQ(ShortcutText(0), "");
  // The last code is 78 (Shift+Del), so 79 is the first one past the table and has no text.
  EXPECT_EQ(ShortcutText(79), "");
}

TEST(CatalogueTest, ReadsBarsToolsAndRepeats) {
  // Mixes what the reader must accept: a byte order mark, both line endings, a blank line, a bar
  // named before its own record, and a last line without an end.
  const Catalogue c = ParseCatalogue(
      "\xEF\xBB\xBF# comment\r\n"
      "bar\tMain Menu\r\n"
      "mnuFile\t&File\tsubmenu\t\t\tFile Menu\n"
      "\n"
      "bar\tFile Menu\n"
      "mnuOpen\t&Open...\tcommand\tCtrl+O\t\t\tdocument-open\tOpens a file\n"
      "mnuSep\t\tseparator\n"
      "mnuUse\tUse Co&lor\tcheck\t\thidden disabled\n"
      "mnuSep\t\tseparator\n"
      "mnuOpen\t&Open...\tcommand\n"
      "nobar\n"
      "mnuLoose\tLoose\tcommand",
      "test.tsv");
  ASSERT_EQ(c.bars.size(), 2u);
  ASSERT_EQ(c.tools.size(), 5u);
  // Entries are indexes into the tools, counted from 0. A repeated id adds an entry but no tool,
  // so the separator (2) and mnuOpen (1) each stand twice on this bar.
  EXPECT_EQ(c.bars[1].entries, (std::vector<std::size_t>{1, 2, 3, 2, 1}));
  const CatalogueTool& open = c.tools[1];
  EXPECT_EQ(open.caption, "&Open...");
  // The second mnuOpen record leaves its later fields empty, and the shortcut, icon and tip of the
  // first one stay.
  EXPECT_EQ(open.shortcut, 15);
  EXPECT_EQ(open.icon, "document-open");
  EXPECT_EQ(open.toolTip, "Opens a file");
  EXPECT_EQ(c.tools[0].type, kTypeSubMenu);
  EXPECT_EQ(c.tools[0].opens, "File Menu");
  EXPECT_EQ(c.tools[3].type, kTypeCheck);
  EXPECT_FALSE(c.tools[3].visible);
  EXPECT_FALSE(c.tools[3].enabled);
  EXPECT_EQ(c.tools[4].id, "mnuLoose");
  // Comment and blank lines count too, which keeps the number equal to the line in the file.
  EXPECT_EQ(c.tools[4].line, 12);
}

// Every fault stops the reading with the file and line named.
TEST(CatalogueTest, DamagedFilesNameFileAndLine) {
  const std::string head = "bar\tMain Menu\nmnuA\tA\tcommand\n";
  const struct {
    std::string text;
    const char* where;
  } cases[] = {
      {"", "x.tsv, line 1: the file holds no bar"},
      {"mnuA\tA\tcommand\n", "x.tsv, line 1: an entry before"},
      {"bar\n", "x.tsv, line 1: a bar record"},
      {"bar\tMain Menu\nbar\tMain Menu\n", "x.tsv, line 2: the bar \"Main Menu\" is given twice"},
      {head + "mnuB\tB\tbutton\n", "x.tsv, line 3: unknown kind \"button\""},
      {head + "mnuB\tB\tcommand\tAlt+X\n", "x.tsv, line 3: unknown shortcut \"Alt+X\""},
      {head + "mnuB\tB\tcommand\t\tgone\n", "x.tsv, line 3: unknown state \"gone\""},
      {head + "mnuB\tB\tsubmenu\n", "x.tsv, line 3: a submenu names no bar"},
      {head + "mnuB\tB\tcommand\t\t\tMain Menu\n", "x.tsv, line 3: only a submenu opens a bar"},
      {head + "mnuB\tB\tsubmenu\t\t\tNo Such Menu\n", "x.tsv, line 3: \"mnuB\" opens the unknown bar"},
      {head + "mnuA\tOther\tcommand\n", "x.tsv, line 3: \"mnuA\" differs from its first description"},
      {head + "mnuA\t\tcheck\n", "x.tsv, line 3: \"mnuA\" changes its kind"},
      {head + "MNUA\t\tcommand\n", "x.tsv, line 3: \"MNUA\" differs in case"},
      {head + "mnuB\tB\tcommand\t\t\t\t\t\textra\n", "x.tsv, line 3: more than eight fields"},
      {head + "\tB\tcommand\n", "x.tsv, line 3: an entry without an id"},
      {head + "mnuB\tB\xFF\tcommand\n", "x.tsv, line 3: the line is not UTF-8"},
      {head + "mnuB\tB\x01\tcommand\n", "x.tsv, line 3: a control character"},
      {head + "nobar\nbar\tLate\n", "x.tsv, line 4: bars come before"},
      {head + "nobar\textra\n", "x.tsv, line 3: \"nobar\" takes no fields"},
  };
  for (const auto& c : cases) {
    try {
      ParseCatalogue(c.text, "x.tsv");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const zt::Error& e) {
      EXPECT_EQ(e.Number(), kErrCatalogue) << c.text;
      // Only the start of the message is compared, so each case gives as much of the wording as it
      // needs to tell its fault from the others.
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

// A file that cannot be found has its own error number, apart from kErrCatalogue for a damaged
// one, and the message carries the path.
TEST(CatalogueTest, MissingFileNamesIt) {
  try {
    ReadCatalogue("/nonexistent/catalogue.tsv");
    ADD_FAILURE() << "no error";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), zt::errnum::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("/nonexistent/catalogue.tsv"), std::string::npos);
  }
}

}  // namespace
}  // namespace zt::commandbar

// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/replacementlistexport.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/replacelist/cswaplexctrl.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace swaplex {
namespace {

// Checks the text form of a list: how a line splits into fields, what an export writes and what an
// import takes back. The fixture opens an empty list in a temporary folder, and its Add insists
// that each entry is accepted, so a test never exports less than it believes. Entries flattens any
// list into strings in enumeration order, which lets an imported list be compared in one step.
// Failures of files or of a closed list arrive as exceptions with a number, not as return codes.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zt::testing::MakeTempDir("export");
    int32_t n = 0;
    ASSERT_EQ(list_.CreateReplList(dir_ + "/list.srp", false, n), kOk);
  }
  void Add(const char* find, const char* repl, bool caseSensitive) {
    int32_t r = 0;
    ASSERT_EQ(list_.Add(find, repl, caseSensitive, r), kOk);
    ASSERT_EQ(r, kAdded);
  }
  std::vector<std::string> Entries(CSwaplexCtrl& list) {
    std::vector<std::string> out;
    std::optional<ReplItem> item;
    EXPECT_EQ(list.FirstReplItem(item), kOk);
    while (item) {
      out.push_back(item->StrToFind + "|" + item->Replacement + "|" +
                    (item->CaseSensitive ? "Y" : "N"));
      EXPECT_EQ(list.NextReplItem(item), kOk);
    }
    return out;
  }
  std::string dir_;
  CSwaplexCtrl list_;
};

// The first field ends at the first blank and the last one starts after the last blank; the middle
// is what remains, trimmed at its ends but with inner blanks kept. "word N" thus has an empty
// middle, and a single word has no last field at all.
TEST(ExportLine, Fields) {
  const struct {
    const char* line;
    const char* first;
    const char* middle;
    const char* last;
    bool hasLast;
  } cases[] = {
      {"dr Doctor N", "dr", "Doctor", "N", true},
      {"  \tus  United  States \v Y  ", "us", "United  States", "Y", true},
      {"word N", "word", "", "N", true},
      {"Y", "Y", "", "", false},
      {"", "", "", "", false},
      {" \t ", "", "", "", false},
      {"a\fb c\f N", "a\fb", "c\f", "N", true},  // form feed is not blank
      {"a\nb\nN", "a", "b", "N", true},
  };
  for (const auto& c : cases) {
    const ExportLineFields f = SplitExportLine(c.line);
    EXPECT_EQ(f.first, c.first) << c.line;
    EXPECT_EQ(f.middle, c.middle) << c.line;
    EXPECT_EQ(f.last, c.last) << c.line;
    EXPECT_EQ(f.hasLast, c.hasLast) << c.line;
  }
}

TEST_F(ExportTest, WritesHeaderAndSortedEntries) {
  Add("zebra", "zee bra", false);
  Add("Dr", "Drive", true);
  Add("dr", "Doctor", false);
  Add("caf\xC3\xA9", "coffee shop", false);
  const std::string path = dir_ + "/out.txt";
  EXPECT_EQ(ExportReplacementList(list_, PronunciationExportHeader("English", "eSpeak NG"), path),
            4);
  // Sorting is by find text without regard to case, so "Dr" stands between "caf\xE9" and "zebra",
  // unlike the enumeration, where entries with the case flag come last. Lines end in CR LF, and
  // the accented letter takes one byte.
  EXPECT_EQ(zt::testing::ReadFile(path),
            "ZNDL PRON V1; Language: English; Speech Engine: eSpeak NG\r\n"
            "caf\xE9 coffee shop N\r\n"
            "Dr Drive Y\r\n"
            "dr Doctor N\r\n"
            "zebra zee bra N\r\n");

  CSwaplexCtrl empty;
  int32_t n = 0;
  ASSERT_EQ(empty.CreateReplList(dir_ + "/empty.srp", false, n), kOk);
  // Writes to the same path as before, so the four old lines must be gone and just the header
  // left.
  EXPECT_EQ(ExportReplacementList(empty, CorrectionExportHeader("French"), path), 0);
  EXPECT_EQ(zt::testing::ReadFile(path), "ZNDL CORR V1; Language: French\r\n");
}

TEST_F(ExportTest, RoundTripIntoAnEmptyList) {
  Add("dr", "Doctor", false);
  Add("NASA", "nasa", true);
  // The blanks at the ends cannot survive: in the file they merge with the separators. This comes
  // back as "United States", and the replacement made of three blanks comes back empty.
  Add("us", "  United States  ", false);
  Add("blank", "   ", false);
  Add("caf\xC3\xA9", "caf\xC3\xA9 au lait", false);
  const std::string path = dir_ + "/round.txt";
  ASSERT_EQ(ExportReplacementList(list_, CorrectionExportHeader("English"), path), 5);

  CSwaplexCtrl other;
  int32_t n = 0;
  ASSERT_EQ(other.CreateReplList(dir_ + "/other.srp", false, n), kOk);
  const ImportResult result = ImportReplacementList(other, path);
  EXPECT_EQ(result.linesTaken, 5);
  EXPECT_EQ(result.entriesAdded, 5);
  // Fast adding was off before the import and has to be off after it, whatever the import does in
  // between.
  EXPECT_FALSE(other.FastAdd());
  EXPECT_TRUE(other.IsDirty());
  EXPECT_EQ(Entries(other),
            (std::vector<std::string>{"blank||N", "caf\xC3\xA9|caf\xC3\xA9 au lait|N",
                                      "dr|Doctor|N", "us|United States|N", "NASA|nasa|Y"}));
}

TEST_F(ExportTest, ImportReadsWhatItCanAndCountsWhatItAdds) {
  const struct {
    const char* what;
    std::string text;
    // Lines with a usable form count as taken, and those the list accepted as added. "cat cat N"
    // is taken but refused. Two lines for "a" and "A" are both added although the second
    // overwrites the first, so added can exceed the number of entries.
    int32_t taken, added;
    std::vector<std::string> entries;
  } cases[] = {
      {"header only", "ZNDL PRON V1; Language: English\r\n", 0, 0, {}},
      {"any header version", "ZNDL CORR V7\r\nthru through N", 1, 1, {"thru|through|N"}},
      {"lf only is one line", "ZNDL CORR V1\na b N\nc d N\n", 0, 0, {}},
      {"cr only", "a b N\rc d Y", 2, 2, {"a|b|N", "c|d|Y"}},
      {"small y and Yes skipped", "a b y\r\nc d Yes\r\n", 0, 0, {}},
      {"word and N", "word N\r\n", 1, 1, {"word||N"}},
      {"one field", "Y\r\nN\r\n", 0, 0, {}},
      {"late header is an entry line",
       "a b N\r\nZNDL PRON V1 N\r\nZNDL CORR V1; Language: English\r\n",
       2,
       2,
       {"a|b|N", "zndl|PRON V1|N"}},
      {"refused entries are not added",
       "cat cat N\r\ndog hound N\r\ncat dog N\r\n",
       3,
       1,
       {"dog|hound|N"}},
      {"later line wins", "a b N\r\nA c N\r\n", 2, 2, {"a|c|N"}},
  };
  for (const auto& c : cases) {
    CSwaplexCtrl list;
    int32_t n = 0;
    ASSERT_EQ(list.CreateReplList(dir_ + "/import.srp", true, n), kOk);
    const std::string path = dir_ + "/in.txt";
    zt::testing::WriteFile(path, c.text);
    const ImportResult result = ImportReplacementList(list, path);
    EXPECT_EQ(result.linesTaken, c.taken) << c.what;
    EXPECT_EQ(result.entriesAdded, c.added) << c.what;
    EXPECT_EQ(Entries(list), c.entries) << c.what;
  }
}

TEST_F(ExportTest, FileErrorsAreRaised) {
  try {
    ImportReplacementList(list_, dir_ + "/missing.txt");
    ADD_FAILURE() << "no error";
  } catch (const zt::Error& e) {
    // 53 stands for a missing file; the export below, whose folder does not exist, gives 76
    // instead.
    EXPECT_EQ(e.Number(), 53);
  }
  try {
    ExportReplacementList(list_, "h", dir_ + "/no/such/folder.txt");
    ADD_FAILURE() << "no error";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 76);
  }
  CSwaplexCtrl closed;
  // The line is a good one, so the error must come from the closed list and not from the text.
  zt::testing::WriteFile(dir_ + "/in.txt", "a b N\r\n");
  try {
    ImportReplacementList(closed, dir_ + "/in.txt");
    ADD_FAILURE() << "no error";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 104);
  }
  // The import was left by an exception, and the fast mode must be off on that way out too.
  EXPECT_FALSE(closed.FastAdd());
}

}  // namespace
}  // namespace swaplex

// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/prefs/preferencefile.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/prefs/prefdocument.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace zt::prefs {
namespace {

// Runs PreferenceFile against real files in a temporary folder, and PrefDocument directly on
// strings, to pin down escaping, name matching, damage, caching and locking. PrefTest gives a case
// its folder and path, an empty parse cache and a reporter that gathers messages in reports.
// Writes go through pref, and most checks read through Fresh, which drops the process-wide cache
// first so that the answer comes from the bytes on disk. Other cases compare the raw file text, or
// the inode number to tell whether the file was replaced.
class PrefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = zt::testing::MakeTempDir("prefs");
    path = dir + "/ZTessalySettings.zqs";
    SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
    // The cache is a global shared by all PreferenceFile objects of the process, so what an
    // earlier case parsed would still be there.
    PreferenceFile::ForgetCache();
  }
  // The reporter set in SetUp holds this, so it has to go before the fixture is destroyed.
  void TearDown() override { SetReporter(nullptr); }
  // The fallback "<missing>" tells a key that is absent from one stored with an empty value, which
  // comes back as "".
  std::string Fresh(const std::string& s, const std::string& k) {
    // A second control sees only what is on disk.
    PreferenceFile::ForgetCache();
    PreferenceFile other;
    other.FileName(path);
    return other.GetValue(s, k, "<missing>");
  }
  std::string dir, path;
  std::vector<std::string> reports;
  PreferenceFile pref;
};

TEST_F(PrefTest, ValuesReadBackExactly) {
  // The values reach the branches of Escape: "x=y=z" needs no escape because the key ends at the
  // first "=", real line breaks become backslash sequences, and the literal backslash of "\\n
  // literally" is doubled so that it does not come back as a line break.
  const char* values[] = {"plain",   "a/b\\c",        "x=y=z",   "a;b;c",  "§ and °",
                          "Ærøskøbing ΑΒΓ 日本", " lead and trail ", "",  "line1\nline2\r\n",
                          "[not a section]", "\\n literally", "\"quoted\"", "#hash", ";semi"};
  pref.FileName(path);
  int i = 0;
  for (const char* v : values) {
    ASSERT_TRUE(pref.SetValue("View", "Key" + std::to_string(i++), v));
  }
  i = 0;
  for (const char* v : values) {
    EXPECT_EQ(Fresh("view", "KEY" + std::to_string(i++)), v) << v;
  }
}

TEST_F(PrefTest, BytesThatAreNotTextReadBackExactlyOrAreRefused) {
  pref.FileName(path);
  // A byte outside any UTF-8 character is stored as its number: the last byte of "caf\xe9" becomes
  // \xE9 in the file. In the seven-byte value the pair C3 A9 stays a character and just the final
  // E9 is escaped. The text "\\x41 literally" gets its backslash doubled, or it would read back as
  // "A".
  const std::string values[] = {std::string("caf\xe9", 4), std::string("\xff\xfe", 2),
                                std::string("a\0b", 3), std::string("\xc3", 1),
                                std::string("ok \xc3\xa9 \xe9", 7), "\\x41 literally"};
  int i = 0;
  for (const std::string& v : values) ASSERT_TRUE(pref.SetValue("Bytes", "K" + std::to_string(i++), v));
  i = 0;
  for (const std::string& v : values) EXPECT_EQ(Fresh("Bytes", "K" + std::to_string(i++)), v);
  // The file stays text: nothing in it is damaged for the next reader.
  EXPECT_TRUE(zt::text::IsValidUtf8(zt::testing::ReadFile(path)));
  // Fresh parses the file anew, so a damaged line would have been reported by now.
  EXPECT_TRUE(reports.empty());
  // Names are matched without regard to case, which takes characters.
  EXPECT_FALSE(pref.SetValue("Bytes", std::string("k\xff", 2), "v"));
  EXPECT_FALSE(pref.SetValue(std::string("s\xff", 2), "k", "v"));
}

TEST_F(PrefTest, FilesOfOtherEditorsReadAsWrittenAndKeepOneSection) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF[View]\r\nFontName=Arial\r\nFontSize=18\r\n"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[View]\nFontName=Arial\nFontSize=18\n"},
      {"lone carriage returns", "[View]\rFontName=Arial\rFontSize=18\r"},
      {"mixed line ends", "[View]\r\nFontName=Arial\rFontSize=18\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zt::testing::WriteFile(path, c.bytes);
    EXPECT_EQ(Fresh("View", "FontName"), "Arial");
    EXPECT_EQ(Fresh("View", "FontSize"), "18");
    // Saved again, the section is the one it was, not a second of its name.
    PreferenceFile::ForgetCache();
    pref.FileName(path);
    ASSERT_TRUE(pref.SetValue("View", "FontSize", "24"));
    const std::string saved = zt::testing::ReadFile(path);
    // First and last position agree when the header occurs once. A mark left in front of "[View]"
    // would make that line no section, and SetValue would then append a second one at the end.
    EXPECT_EQ(saved.find("[View]"), saved.rfind("[View]")) << saved;
    EXPECT_EQ(Fresh("View", "FontName"), "Arial");
    EXPECT_EQ(Fresh("View", "FontSize"), "24");
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(PrefTest, OddSectionAndKeyNamesRoundTrip) {
  pref.FileName(path);
  // "Sec]tion" is written as [Sec\]tion] and "k=ey" as k\=ey. The characters "[", ";" and "#" are
  // escaped just at the start of a name, where they would turn the line into a header or a
  // comment. The empty section is the line [].
  const std::pair<std::string, std::string> names[] = {
      {"Sec]tion", "k=ey"}, {"[x", "[y"}, {"", "empty section"}, {"Ünïcode", "Schlüssel"},
      {"s", ";k"}, {"s", "#k"}};
  for (const auto& [s, k] : names) ASSERT_TRUE(pref.SetValue(s, k, s + "|" + k));
  for (const auto& [s, k] : names) EXPECT_EQ(Fresh(s, k), s + "|" + k) << s << "/" << k;
  // Folding has to cover letters beyond ASCII, here Ü and ü, on both the section and the key.
  EXPECT_EQ(Fresh("ünÏCODE", "SCHLÜSSEL"), "Ünïcode|Schlüssel");
}

TEST_F(PrefTest, MissingKeyOrFileGivesTheFallback) {
  pref.FileName(dir + "/none.zqs");
  EXPECT_EQ(pref.GetValue("A", "B", "fb"), "fb");
  pref.FileName(path);
  ASSERT_TRUE(pref.SetValue("A", "B", "1"));
  EXPECT_EQ(pref.GetValue("A", "C", "fb"), "fb");
  // A missing section takes the same way out as a missing key.
  EXPECT_EQ(pref.GetValue("Z", "B", ""), "");
}

TEST_F(PrefTest, ReplacingKeepsTheKeysSpellingAndTheRestOfTheFile) {
  zt::testing::WriteFile(path, "; written by hand\n[View]\nFontSize=18\n\n[Speech]\nRate=170\n");
  pref.FileName(path);
  ASSERT_TRUE(pref.SetValue("view", "FONTSIZE", "24"));
  // The new key goes behind FontSize, the last entry of the first [View] block, and so ahead of
  // the blank line. FONTSIZE above changed just the value, which is why the file keeps the
  // spelling FontSize.
  ASSERT_TRUE(pref.SetValue("VIEW", "NewKey", "n"));
  EXPECT_EQ(zt::testing::ReadFile(path),
            "; written by hand\n[View]\nFontSize=24\nNewKey=n\n\n[Speech]\nRate=170\n");
}

TEST_F(PrefTest, DeleteRemovesTheKeyOnly) {
  pref.FileName(path);
  pref.SetValue("S", "a", "1");
  pref.SetValue("S", "b", "2");
  // The same key in another section checks that Delete looks back to the header above a matching
  // line before it erases it.
  pref.SetValue("T", "a", "3");
  EXPECT_TRUE(pref.DeleteEntry("s", "A"));
  EXPECT_EQ(Fresh("S", "a"), "<missing>");
  EXPECT_EQ(Fresh("S", "b"), "2");
  EXPECT_EQ(Fresh("T", "a"), "3");
  // Deleting an absent key changes nothing and still succeeds, because the file does not hold the
  // key afterwards.
  EXPECT_TRUE(pref.DeleteEntry("S", "never there"));
}

TEST_F(PrefTest, SavesBySwappingInANewFile) {
  pref.FileName(path);
  pref.SetValue("S", "a", "1");
  struct stat before {};
  ::stat(path.c_str(), &before);
  // The value has to differ from the stored one, since Modify leaves the file alone when nothing
  // changes.
  pref.SetValue("S", "a", "2");
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);  // renamed over, never rewritten in place
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string(), "ZTessalySettings.zqs");  // no temp left
  }
}

TEST_F(PrefTest, ManyValuesGoInOneReplacementOrNotAtAll) {
  pref.FileName(path);
  ASSERT_TRUE(pref.SetValue("Keep", "Old", "x"));
  struct stat before {};
  ::stat(path.c_str(), &before);
  // The entries are applied in order to one parsed document, so "s"/"A" finds the "S"/"a" set just
  // before and turns 1 into 3. Keep/Old already holds x and is passed over.
  ASSERT_TRUE(pref.SetValues({{"S", "a", "1"}, {"T", "b", "2"}, {"s", "A", "3"}, {"Keep", "Old", "x"}}));
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(Fresh("S", "a"), "3");  // later entries win, names matched without case
  EXPECT_EQ(Fresh("T", "b"), "2");
  EXPECT_EQ(Fresh("Keep", "Old"), "x");
  // Nothing changes: the file is not replaced.
  ASSERT_TRUE(pref.SetValues({{"T", "b", "2"}}));
  struct stat same {};
  ::stat(path.c_str(), &same);
  // An unchanged inode shows that the batch ended before ReplaceFile.
  EXPECT_EQ(after.st_ino, same.st_ino);
  // One bad name refuses the whole batch.
  EXPECT_FALSE(pref.SetValues({{"T", "b", "9"}, {"S", std::string("\xff", 1), "1"}}));
  // The names are checked before the file is opened, so the good entry T/b=9 is not stored either.
  EXPECT_EQ(Fresh("T", "b"), "2");
}

TEST_F(PrefTest, ReadOnlyFileIsNotWritten) {
  // Modify asks access() for write permission, which root is granted whatever the mode bits say.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  pref.FileName(path);
  pref.SetValue("S", "a", "1");
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(pref.SetValue("S", "a", "2"));
  EXPECT_EQ(Fresh("S", "a"), "1");
}

TEST_F(PrefTest, DamagedFileKeepsWhatIsReadable) {
  // The explicit length 4 keeps the leading NUL, at which a plain C string would end. These bytes
  // and "junk" form one line, so one line is damaged.
  const std::string bytes = std::string("[View]\nFontSize=18\n") + std::string("\0\x01\xFF\xFE", 4) +
                            "junk\n[Speech]\nRate=170\n";
  zt::testing::WriteFile(path, bytes);
  pref.FileName(path);
  EXPECT_EQ(pref.GetValue("View", "FontSize"), "18");
  EXPECT_EQ(pref.GetValue("Speech", "Rate"), "170");
  // Two reads give one report, because the second finds the file's stamp unchanged and is answered
  // from the cache.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("is damaged"), std::string::npos);
  // A later write keeps the unreadable line as it was.
  ASSERT_TRUE(pref.SetValue("Speech", "Rate", "180"));
  const std::string now = zt::testing::ReadFile(path);
  // The damaged line is held as raw bytes and goes out again without escaping.
  EXPECT_NE(now.find(std::string("\0\x01\xFF\xFE", 4) + "junk"), std::string::npos);
  EXPECT_EQ(Fresh("Speech", "Rate"), "180");
}

TEST_F(PrefTest, EmptyFileIsLoggedAndReadsAsUnset) {
  zt::testing::WriteFile(path, "");
  pref.FileName(path);
  EXPECT_EQ(pref.GetValue("View", "FontSize", "d"), "d");
  // Zero bytes hold no damaged line, so emptiness has a message of its own and no copy is put
  // aside.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("is empty"), std::string::npos);
}

TEST_F(PrefTest, SeesChangesMadeByAnotherProgram) {
  pref.FileName(path);
  pref.SetValue("S", "a", "1");
  EXPECT_EQ(pref.GetValue("S", "a"), "1");
  // There is no ForgetCache here: the cache itself must notice the change. The longer text alters
  // the size in the stamp, so this works even if both writes get the same modification time.
  zt::testing::WriteFile(path, "[S]\na=changed elsewhere, longer\n");
  EXPECT_EQ(pref.GetValue("S", "a"), "changed elsewhere, longer");
}

TEST_F(PrefTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 60;
  pid_t kids[2];
  for (int p = 0; p < 2; ++p) {
    kids[p] = ::fork();
    ASSERT_GE(kids[p], 0);
    // The child leaves through _exit, so the test framework's and the fixture's clean-up runs in
    // the parent alone.
    if (kids[p] == 0) {
      PreferenceFile mine;
      mine.FileName(path);
      bool ok = true;
      for (int i = 0; i < kPerProcess; ++i) {
        // SetValue reads the file again under the lock, so it adds to the other process's latest
        // keys and not to an old copy. A single failure stays in ok and becomes the exit code.
        ok &= mine.SetValue("Race", "p" + std::to_string(p) + "_" + std::to_string(i),
                            std::to_string(i));
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  // Both writers must be done before the keys are read back.
  for (pid_t k : kids) {
    int status = 0;
    ::waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kPerProcess; ++i) {
      // All 120 keys, p0_0 to p1_59, must be there; one lost update would show as "<missing>".
      EXPECT_EQ(Fresh("Race", "p" + std::to_string(p) + "_" + std::to_string(i)),
                std::to_string(i));
    }
  }
}

TEST(PrefDocument, FirstOfDuplicateKeysWinsAndRepeatedSectionsMerge) {
  auto doc = PrefDocument::Parse("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n");
  EXPECT_EQ(doc.Get("A", "k"), "1");
  EXPECT_EQ(doc.Get("a", "j"), "4");  // a second block of a section still reads
  // Three lines hold this key, two in the first block and one in the second. Erasing just the
  // indexed line would let k=2 come forward at the next Reindex.
  EXPECT_TRUE(doc.Delete("A", "K"));
  EXPECT_EQ(doc.Get("A", "k"), std::nullopt);
}

// A name that begins with a byte-order mark, on the file's first line,
// keeps it when written again (found by the fuzz entry).
TEST(PrefDocument, ANameBeginningWithAByteOrderMarkKeepsItFirstInTheFile) {
  // Parse takes the backslash off, so the key is the mark itself with an empty value, and Escape
  // puts the backslash back. Without it the next Parse would skip the mark as the file's own.
  const std::string text = PrefDocument::Parse("\\\xEF\xBB\xBF=").Serialize();
  EXPECT_EQ(text, "\\\xEF\xBB\xBF=\n");
  EXPECT_EQ(PrefDocument::Parse(text).Serialize(), text);
}

}  // namespace
}  // namespace zt::prefs

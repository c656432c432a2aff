// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace audiospooler {
namespace {

// Calls the job file format, the line lists and the path settings directly, with no spooler
// running. The job tests start from one filled header, which they format and parse back, or damage
// as text before parsing. The list tests share a path in a temporary folder and read the file back
// through a new JobList, so what they compare is what the file holds. The settings test changes
// state of the whole process, an environment variable and the registry, and resets the registry
// before and after its work.
AudioJobHeader Header() {
  AudioJobHeader h;
  h.manufacturer = "eSpeak NG";
  h.productName = "eSpeak NG";
  h.modeName = "English (Great Britain)";
  h.speakerName = "English";
  h.language = 2057;
  h.speed = 170;
  h.quality = 2;
  return h;
}

// The whole line is compared, so the order of the keys, the blanks around each equals sign and the
// quotes around numbers all belong to the format: language 2057 is written as "2057".
TEST(AudioJobTest, HeaderLineIsTheOneTheSpoolerReads) {
  EXPECT_EQ(FormatJobHeader(Header()),
            "<zmdTextBlock \"COMMAND\" = \"TEXT\" \"MANUF\" = \"eSpeak NG\" \"PROD\" = \"eSpeak "
            "NG\" \"MODE\" = \"English (Great Britain)\" \"VOICE\" = \"English\" \"LANG\" = "
            "\"2057\" \"SPEED\" = \"170\" \"QUAL\" = \"2\">");
}

// The text a document gives, what the job file holds of it, and what the
// spooler reads back.
TEST(AudioJobTest, TextRoundTripsThroughTheJobFile) {
  struct Case {
    const char* text;
    // An element name that would look like a header gets one more "<" in front: one "<" becomes
    // two, and two become three. Taking one away on reading therefore gives back either text. The
    // name is matched in upper or lower case and keeps its letters.
    const char* stored;
  } cases[] = {
      {"plain text", "plain text"},
      {"a <zmdTextBlock b", "a <<zmdTextBlock b"},
      {"a <ZMDTEXTBLOCK b <zmdtextblock c", "a <<ZMDTEXTBLOCK b <<zmdtextblock c"},
      {"<<zmdTextBlock x", "<<<zmdTextBlock x"},  // an element with "<" before it already
      {"<zmdTextBlockx", "<zmdTextBlockx"},       // the element needs its blank
      {"no\xC2\xA0"
       "break",
       "no break"},  // no-break spaces become blanks
      {"line one\r\nline two\r\n", "line one\r\nline two\r\n"},
      {"", ""},
      {"\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7"},  // Greek stays
  };
  for (const Case& c : cases) {
    const std::string stored = PrepareJobText(c.text);
    EXPECT_EQ(stored, c.stored) << c.text;
    const std::string file = FormatJobFile(Header(), stored);
    EXPECT_EQ(file.find("<zmdTextBlock "), 0u);
    auto job = ParseJobFile(file);
    // Stops the test on failure, because job is dereferenced below and an empty optional holds
    // nothing to read.
    ASSERT_TRUE(job) << c.text;
    // The no-break space is the one change that reading does not undo, so the expected text gets
    // the same blank. The added "<" must be gone again and needs no adjustment here.
    const std::string expected = zt::text::ReplaceAll(c.text, "\xC2\xA0", " ");
    EXPECT_EQ(job->text, expected) << c.text;
    EXPECT_EQ(job->header.speakerName, "English");
    EXPECT_EQ(job->header.language, 2057);
    EXPECT_EQ(job->header.speed, 170);
    EXPECT_EQ(job->header.quality, 2);
  }
}

TEST(AudioJobTest, QuotesInAValueAreFoundBetweenTheKeys) {
  AudioJobHeader h = Header();
  // Two quotes stand inside the value before the one that ends it, so a reader stopping at the
  // first quote would return only "Tom ". The empty mode name must come back empty and not count
  // as a missing key.
  h.speakerName = "Tom \"the\" voice";
  h.modeName = "";
  auto job = ParseJobFile(FormatJobFile(h, "x"));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->header.speakerName, "Tom \"the\" voice");
  EXPECT_EQ(job->header.modeName, "");
}

TEST(AudioJobTest, DamagedJobFilesAreRefusedWithAReason) {
  // Has no line end, so the cases below add their own. Its first 40 characters end just after the
  // key "MANUF", which leaves that key without a value and the line without its ">".
  const std::string good = FormatJobHeader(Header());
  // Quality 7 is a proper number and is refused for its value alone. The last entry states its
  // length because its first byte is zero: built from the pointer alone it would be empty and
  // repeat the first case.
  const std::string cases[] = {
      "",
      "hello\r\n",
      good.substr(0, 40) + "\r\ntext\r\n",                               // header cut short
      zt::text::ReplaceAll(good, "\"TEXT\"", "\"FILE\"") + "\r\nx\r\n",  // another command
      zt::text::ReplaceAll(good, "\"170\"", "\"fast\"") + "\r\nx\r\n",   // speed not a number
      zt::text::ReplaceAll(good, "\"QUAL\" = \"2\"", "\"QUAL\" = \"7\"") + "\r\nx\r\n",
      zt::text::ReplaceAll(good, "\"SPEED\"", "\"SPD\"") + "\r\nx\r\n",  // a key missing
      std::string("\x00\xFF\xFE", 3),
  };
  for (const std::string& bytes : cases) {
    // Declared inside the loop, so a reason left by an earlier case cannot satisfy the check
    // below.
    std::string why;
    EXPECT_FALSE(ParseJobFile(bytes, &why)) << bytes;
    EXPECT_FALSE(why.empty());
  }
}

TEST(AudioJobTest, FieldsNamesAndPaths) {
  // The empty field between two separators is kept, so the fields after it keep their positions.
  EXPECT_EQ(LineFields("a|b||d"), (std::vector<std::string>{"a", "b", "", "d"}));
  EXPECT_EQ(JoinFields({"a", "", "c"}), "a||c");
  // Each "|", carriage return and line feed becomes one blank, hence the two blanks before "z".
  // Such a text can neither add a field to a list line nor break the line in two.
  EXPECT_EQ(FieldText("x|y\r\nz"), "x y  z");
  EXPECT_EQ(ParseFileName("/q/pending/Chapter1.zmd"), "Chapter1.zmd");
  EXPECT_EQ(ParseFileName("C:\\q\\Chapter1.zmd"), "Chapter1.zmd");
  EXPECT_EQ(ParseFileName("Chapter1.zmd"), "Chapter1.zmd");
  for (const char* bad : {"", ".", "..", "a/b.mp3", "a\\b.mp3", "a|b.mp3", "a\nb.mp3"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_TRUE(IsPlainFileName("Report 2.mp3"));
  EXPECT_EQ(DecodeListText("caf\xE9"), "caf\xC3\xA9");  // Windows-1252 when not UTF-8
}

TEST(SpoolerPathsTest, FoldersAndCommandLines) {
  const std::string base = zt::testing::MakeTempDir("paths");
  EXPECT_EQ(SpoolerFolder(""), "/");
  EXPECT_TRUE(IsMissingSetting(SpoolerFolder("")));
  EXPECT_EQ(SpoolerFolder(base + "/a/b"), base + "/a/b/");
  // JobList serves here only for its Exists(), asked of the folder's path.
  EXPECT_TRUE(JobList(base + "/a/b").Exists());  // made level by level
  EXPECT_EQ(SpoolerFolder(base + "/c/"), base + "/c/");

  // Read without the C++ escapes, the fourth line is: run "a \"b\"". It gives two words, run and a
  // "b".
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"/usr/lib/zt/spooler", {"/usr/lib/zt/spooler"}},
      {"  spooler  -q ", {"spooler", "-q"}},
      {"\"/opt/Audio Spooler/run\" -x", {"/opt/Audio Spooler/run", "-x"}},
      {"run \"a \\\"b\\\"\"", {"run", "a \"b\""}},
      {"run $(rm -rf ~);x", {"run", "$(rm", "-rf", "~);x"}},  // words, never a shell
  };
  for (const Case& c : cases) {
    auto words = SplitCommandLine(c.line);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  EXPECT_FALSE(SplitCommandLine("\"unclosed"));
  EXPECT_FALSE(SplitCommandLine("   "));
}

// Absent values have their defaults in the account's own folders; a
// stored value wins, also an empty one (no queue on this machine).
TEST(SpoolerPathsTest, SettingsFallBackToTheAccountsDefaults) {
  zt::testing::ScopedRoots roots;
  ::setenv("ZT_PROGRAM_DIR", (roots.Base() + "/Program \"Files\"").c_str(), 1);
  zt::registry::RegistryControl::Reset();
  EXPECT_EQ(SpoolerSetting(kPendingFolderValue), zt::roots::DataDir() + "/AudioSpooler/Pending");
  EXPECT_EQ(SpoolerSetting(kCompletedFolderValue),
            zt::roots::DocumentsDir() + "/Zandrel Tessaly/Audio Files");
  // The program folder holds both a blank and quotes, so the default command must quote the path
  // and escape the inner quotes to come back as one word.
  const auto words = SplitCommandLine(SpoolerSetting(kSpoolerCommandValue));
  ASSERT_TRUE(words);
  EXPECT_EQ(*words, std::vector<std::string>{roots.Base() + "/Program \"Files\"/" +
                                             kSpoolerProgramName});

  auto& reg = zt::registry::RegistryControl::Instance();
  auto key = reg.CreateKey(reg.MachineRoot(), kSpoolerSettingsKey);
  key.SetValue(kPendingFolderValue, "/srv/queue");
  key.SetValue(kCompletedFolderValue, "");
  // No Reset() comes between storing and reading, so SpoolerSetting must not hold on to the
  // default it returned above.
  EXPECT_EQ(SpoolerSetting(kPendingFolderValue), "/srv/queue");
  EXPECT_EQ(SpoolerSetting(kCompletedFolderValue), "");
  EXPECT_TRUE(IsMissingSetting(SpoolerFolder(SpoolerSetting(kCompletedFolderValue))));
  ::unsetenv("ZT_PROGRAM_DIR");
  zt::registry::RegistryControl::Reset();
}

class JobListTest : public ::testing::Test {
 protected:
  void SetUp() override { path = zt::testing::MakeTempDir("lists") + "/PendingJobs.zms"; }
  // A list file that does not exist reads as no lines, which the check after Delete() relies on.
  // The result is dereferenced unchecked, so the list must be readable when this is called.
  std::vector<std::string> Lines() { return *JobList(path).Lines(); }
  std::string path;
};

// The monitor's three line operations (and the append of the program) on
// a table of lists.
TEST_F(JobListTest, LineOperations) {
  using Op = ListResult (JobList::*)(const std::string&, int64_t);
  struct Case {
    const char* name;
    std::vector<std::string> before;
    Op op;
    const char* line;
    ListResult result;
    // Only the first match goes: removing "a" from a, b, a leaves b, a. With kNotFound the lines
    // stay as they were.
    std::vector<std::string> after;
  } cases[] = {
      {"remove middle", {"a", "b", "c"}, &JobList::Remove, "b", ListResult::kDone, {"a", "c"}},
      {"remove missing", {"a", "b"}, &JobList::Remove, "x", ListResult::kNotFound, {"a", "b"}},
      {"remove first of two alike",
       {"a", "b", "a"},
       &JobList::Remove,
       "a",
       ListResult::kDone,
       {"b", "a"}},
      {"remove, blanks at the ends",
       {"a", "b"},
       &JobList::Remove,
       "  b ",
       ListResult::kDone,
       {"a"}},
      {"top", {"a", "b", "c"}, &JobList::MoveToTop, "c", ListResult::kDone, {"c", "a", "b"}},
      {"top, already there", {"a", "b"}, &JobList::MoveToTop, "a", ListResult::kDone, {"a", "b"}},
      {"bottom", {"a", "b", "c"}, &JobList::MoveToBottom, "a", ListResult::kDone, {"b", "c", "a"}},
      {"bottom, missing", {"a"}, &JobList::MoveToBottom, "z", ListResult::kNotFound, {"a"}},
      {"append", {"a"}, &JobList::Append, "b", ListResult::kDone, {"a", "b"}},
      {"append to no file", {}, &JobList::Append, "a", ListResult::kDone, {"a"}},
  };
  for (const Case& c : cases) {
    ::unlink(path.c_str());
    JobList list(path);
    // An empty "before" means no file at all, not an empty file, since the unlink above took away
    // the one of the previous case.
    if (!c.before.empty()) {
      ASSERT_TRUE(list.Write(c.before));
    }
    // The wait is passed explicitly because default arguments do not apply in a call through a
    // member pointer.
    EXPECT_EQ((list.*c.op)(c.line, kListWaitMs), c.result) << c.name;
    EXPECT_EQ(Lines(), c.after) << c.name;
  }
}

TEST_F(JobListTest, ReadsEveryLineEndAndKeepsBlankOnlyLines) {
  zt::testing::WriteFile(path, "a|1\r\n\r\n  b|2  \n   \rc|3");
  // The line with no characters is dropped, while the one of three blanks stays as an empty
  // string. A carriage return alone also ends a line, and the last line needs no end.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a|1", "b|2", "", "c|3"}));
  EXPECT_EQ(zt::testing::ReadFile(path),
            "a|1\r\n\r\n  b|2  \n   \rc|3");  // reading changes nothing
  JobList list(path);
  ASSERT_EQ(list.Remove("c|3"), ListResult::kDone);
  // A change writes the whole list anew, each line trimmed and ended with "\r\n", so the mixed
  // line ends are gone.
  EXPECT_EQ(zt::testing::ReadFile(path), "a|1\r\nb|2\r\n\r\n");
  ASSERT_EQ(list.Delete(), ListResult::kDone);
  EXPECT_FALSE(list.Exists());
  EXPECT_EQ(list.Delete(), ListResult::kDone);  // gone already
  EXPECT_TRUE(Lines().empty());
}

TEST_F(JobListTest, AHeldListIsBusyAfterTheWait) {
  JobList list(path);
  ASSERT_TRUE(list.Write({"a"}));
  {
    // The lock must also keep out a second user in the same process, as both are here.
    ListLock other(path, 0);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(list.Append("b", 0), ListResult::kBusy);
    EXPECT_EQ(list.Delete(0), ListResult::kBusy);
    EXPECT_FALSE(list.ErrorText().empty());
  }
  EXPECT_EQ(list.Append("b", 0), ListResult::kDone);
  // A single "b" shows that the append refused as busy wrote nothing.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
}

// Several processes appending at once never lose a line.
TEST_F(JobListTest, ConcurrentWritersLoseNoLine) {
  constexpr int kWriters = 4, kLines = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child reports through its exit status, since a failed check recorded in its own memory
    // would not reach the parent. It leaves by _exit so that it does not return into the test
    // runner and go on with the tests.
    if (pid == 0) {
      JobList list(path);
      for (int i = 0; i < kLines; ++i) {
        if (list.Append(std::to_string(w) + "|" + std::to_string(i)) != ListResult::kDone)
          ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // All writers must have ended before the list is read, or lines could still be on their way.
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto lines = Lines();
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kWriters * kLines));
  // Sorting puts equal lines side by side, as std::unique needs. With 4 * 40 = 160 lines and none
  // alike, each text from "0|0" to "3|39" is there once.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::unique(lines.begin(), lines.end()), lines.end());
}

}  // namespace
}  // namespace audiospooler

// Zandrel Tessaly - GPL-3.0-or-later
// The list half of the control: its states, errors, Add codes and the
// enumeration.
#include "controls/replacelist/cswaplexctrl.h"

#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit, to make a save run out of room
#include <sys/stat.h>      // mkfifo

#include <csignal>
#include <filesystem>
#include <set>

#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace swaplex {
namespace {

namespace fs = std::filesystem;

// Drives a list control through its public calls on real files in a temporary folder, and checks
// return codes, counts, the dirty flag and what ends up on disk. The fixture's SetUp only picks a
// path and opens nothing, so a test has to call Open before Add or Items do anything useful,
// unless it is about the closed state or brings its own control. Add and Items hide two protocols:
// a call returns an error code while its real answer comes back through an argument, and an
// enumeration ends with an empty item rather than with an error.
class SwaplexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zt::testing::MakeTempDir("swaplex");
    path_ = dir_ + "/list.srp";
  }
  // The ASSERT ends this helper, not the test that called it, so after a failed create the test
  // runs on with a closed list.
  void Open() {
    int32_t n = 0;
    ASSERT_EQ(list_.CreateReplList(path_, false, n), kOk);
  }
  // Two answers come back: the error code says whether the call could run, and result says what
  // became of the entry. The error code is checked here, so callers compare just the second. The
  // 99 is a placeholder that Add is expected to overwrite.
  int32_t Add(const char* find, const char* repl, bool caseSensitive) {
    int32_t result = 99;
    EXPECT_EQ(list_.Add(find, repl, caseSensitive, result), kOk);
    return result;
  }
  // FirstReplItem starts the walk anew, so calling this in the middle of another enumeration of
  // list_ loses that one's place.
  std::vector<ReplItem> Items() {
    std::vector<ReplItem> items;
    std::optional<ReplItem> item;
    EXPECT_EQ(list_.FirstReplItem(item), kOk);
    while (item) {
      items.push_back(*item);
      EXPECT_EQ(list_.NextReplItem(item), kOk);
    }
    return items;
  }

  std::string dir_, path_;
  CSwaplexCtrl list_;
};

TEST_F(SwaplexTest, CreateOnAMissingFileWritesNothingUntilSave) {
  // Starts at -1 so that the 0 below shows the call really set it.
  int32_t n = -1;
  ASSERT_EQ(list_.CreateReplList(path_, false, n), kOk);
  EXPECT_EQ(n, 0);
  // The path counts as the open file's name even though nothing is on disk yet.
  EXPECT_EQ(list_.FileName(), path_);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(Add("thru", "through", false), kAdded);
  EXPECT_TRUE(list_.IsDirty());
  ASSERT_EQ(list_.Save(n), kOk);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(list_.IsDirty());
  EXPECT_TRUE(fs::exists(path_));

  // Reopened: the same entries; with DeleteExisting the file is gone.
  int32_t zero = -1;
  ASSERT_EQ(list_.Close(zero), kOk);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(list_.Count(), 0);
  ASSERT_EQ(list_.CreateReplList(path_, false, n), kOk);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(list_.Close(zero), kOk);
  // With true the old file goes at the create itself, not at the next save: the check below finds
  // it missing before any Save has run.
  ASSERT_EQ(list_.CreateReplList(path_, true, n), kOk);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SwaplexTest, StateErrorsCarryTheirTexts) {
  std::optional<ReplItem> item;
  int32_t n = 0;
  const HResult notOpen = ControlError(kNotOpen);
  EXPECT_EQ(list_.Save(n), notOpen);
  EXPECT_EQ(list_.Close(n), notOpen);
  EXPECT_EQ(list_.Add("a", "b", false, n), notOpen);
  EXPECT_EQ(list_.Remove("a", false), notOpen);
  EXPECT_EQ(list_.FirstReplItem(item), notOpen);
  EXPECT_EQ(list_.NextReplItem(item), notOpen);
  EXPECT_EQ(ErrorNumber(notOpen), 104);
  EXPECT_EQ(ErrorText(notOpen), "No file is open.");
  // MultiFind has no error code to return, so a closed list looks the same as a text without a
  // match.
  EXPECT_FALSE(list_.MultiFind("a"));

  // SetUp makes the folder but no list file. OpenReplList needs an existing file, where
  // CreateReplList would start an empty list.
  EXPECT_EQ(list_.OpenReplList(path_, n), ControlError(kCannotOpenForInput));
  EXPECT_EQ(ErrorText(ControlError(kCannotOpenForInput)),
            "The specified file could not be opened for input.");
  EXPECT_EQ(list_.OpenReplList(dir_, n), ControlError(kCannotOpenForInput));
  EXPECT_EQ(list_.CreateReplList(dir_, false, n), ControlError(kCannotOpenForInput));
  // The name must stay empty after a failed open, because the control takes a non-empty name to
  // mean that a file is open. The Open further down would otherwise be refused.
  EXPECT_EQ(list_.FileName(), "");

  // A pipe is refused at once rather than waited on.
  const std::string fifo = dir_ + "/pipe.srp";
  // No process opens the writing end, so a plain blocking open for reading would hang the whole
  // test run here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(list_.OpenReplList(fifo, n), ControlError(kCannotOpenForInput));

  Open();
  // Even the very file that is already open is refused, and the list stays open.
  EXPECT_EQ(list_.OpenReplList(path_, n), ControlError(kAlreadyOpen));
  EXPECT_EQ(ErrorText(ControlError(kAlreadyOpen)), "A file is already open.");

  try {
    RaiseIfFailed(notOpen);
    // Without this line, a RaiseIfFailed that returned quietly would pass the test.
    ADD_FAILURE() << "no error raised";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 104);
    EXPECT_EQ(e.Description(), "No file is open.");
  }
}

TEST_F(SwaplexTest, RefusedCreateDeletesNothing) {
  zt::testing::WriteFile(dir_ + "/other.srp", "keep");
  Open();
  int32_t n = 0;
  // The true asks for deletion of the existing file. The check for an open list has to come before
  // that deletion, or the refused call would still destroy other.srp.
  EXPECT_EQ(list_.CreateReplList(dir_ + "/other.srp", true, n), ControlError(kAlreadyOpen));
  EXPECT_EQ(zt::testing::ReadFile(dir_ + "/other.srp"), "keep");
  // An existing damaged file is a load error, not a new empty list.
  CSwaplexCtrl other;
  // The four bytes of "keep" are shorter than the three 32-bit maxima at the start of a list file,
  // so the load must fail. The control then stays closed, as the empty name shows.
  EXPECT_EQ(other.CreateReplList(dir_ + "/other.srp", false, n), ControlError(kCannotLoad));
  EXPECT_EQ(other.FileName(), "");
}

TEST_F(SwaplexTest, AddResultCodes) {
  struct Step {
    const char* find;
    const char* repl;
    bool caseSensitive;
    int32_t expected;
  };
  // Comparisons differ by check. A word equals its replacement only when both are spelt alike, so
  // "cat" to "Cat" is added. A replacement is looked up like a word in a text, so "(Dog)" hits the
  // entry for "dog" despite brackets and case. With fast adding, the find text is compared exactly
  // with the stored replacements, so "Dog" is not blocked by "dog". In the last case the second
  // Add of "cat" overwrites "dog" with "kitty", which frees "dog" as a find text.
  const struct {
    const char* what;
    bool fastAdd;
    std::vector<Step> steps;
  } cases[] = {
      {"identical", false, {{"cat", "cat", false, kSameAsReplacement}}},
      {"identical ignores no case", false, {{"cat", "Cat", false, kAdded}}},
      {"replacement is found",
       false,
       {{"dog", "hound", false, kAdded}, {"cat", "dog", false, kReplacementIsFound}}},
      {"replacement found with punctuation",
       false,
       {{"dog", "hound", false, kAdded}, {"cat", "(Dog)", false, kReplacementIsFound}}},
      {"find is a replacement",
       false,
       {{"cat", "dog", false, kAdded}, {"dog", "hound", false, kFindIsReplacement}}},
      {"find is a replacement, fast",
       true,
       {{"cat", "dog", false, kAdded}, {"dog", "hound", false, kFindIsReplacement}}},
      {"byte for byte", true, {{"cat", "dog", false, kAdded}, {"Dog", "hound", false, kAdded}}},
      {"replaced replacement no longer counts",
       true,
       {{"cat", "dog", false, kAdded},
        {"cat", "kitty", false, kAdded},
        {"dog", "hound", false, kAdded}}},
  };
  for (const auto& c : cases) {
    CSwaplexCtrl list;
    int32_t n = 0;
    ASSERT_EQ(list.CreateReplList(dir_ + "/codes.srp", true, n), kOk);
    // Set while the list is still empty, so each step of the case runs in the same mode.
    list.FastAdd(c.fastAdd);
    for (const Step& s : c.steps) {
      int32_t result = 99;
      ASSERT_EQ(list.Add(s.find, s.repl, s.caseSensitive, result), kOk);
      EXPECT_EQ(result, s.expected) << c.what << ": " << s.find;
    }
  }
  EXPECT_EQ(AddResultText(kSameAsReplacement), "The word and its replacement are identical.");
  EXPECT_EQ(AddResultText(kReplacementIsFound), "The replacement matches an existing correction.");
  EXPECT_EQ(AddResultText(kFindIsReplacement),
            "The word to be replaced matches an existing correction's replacement.");
}

TEST_F(SwaplexTest, RemovedEntryNoLongerBlocksAFindText) {
  // Both modes must agree. The fast one counts entries per replacement: "dog" stands at 2 after
  // the two adds, at 1 after the first removal, which still blocks it, and at 0 after the second.
  // A plain set of replacements would free "dog" too early.
  for (bool fast : {false, true}) {
    CSwaplexCtrl list;
    int32_t n = 0, result = 0;
    ASSERT_EQ(list.CreateReplList(dir_ + "/rm.srp", true, n), kOk);
    list.FastAdd(fast);
    ASSERT_EQ(list.Add("cat", "dog", false, result), kOk);
    ASSERT_EQ(list.Add("kitten", "dog", false, result), kOk);
    // "CAT" removes the entry added as "cat", since a key without case sensitivity is built from
    // the lower-cased text.
    ASSERT_EQ(list.Remove("CAT", false), kOk);
    ASSERT_EQ(list.Add("dog", "hound", false, result), kOk);
    EXPECT_EQ(result, kFindIsReplacement) << fast;  // kitten still gives dog
    ASSERT_EQ(list.Remove("kitten", false), kOk);
    ASSERT_EQ(list.Add("dog", "hound", false, result), kOk);
    EXPECT_EQ(result, kAdded) << fast;
  }
}

TEST_F(SwaplexTest, CaseFlagMakesTheKey) {
  Open();
  EXPECT_EQ(Add("Dr", "Doctor", false), kAdded);
  std::vector<ReplItem> items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].StrToFind, "dr");
  EXPECT_FALSE(items[0].CaseSensitive);
  // "Dr" and "DR" both give the key "Ndr", so this Add overwrites the replacement and the count
  // stays 1. The same text with the flag set has the key "YDR" and becomes a second entry.
  EXPECT_EQ(Add("DR", "Drive", false), kAdded);
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_EQ(Items()[0].Replacement, "Drive");
  EXPECT_EQ(Add("DR", "Drive", true), kAdded);
  EXPECT_EQ(list_.Count(), 2);
  items = Items();
  // Entries come in key order, and "Ndr" sorts before "YDR".
  EXPECT_EQ(items[0].StrToFind, "dr");
  EXPECT_EQ(items[1].StrToFind, "DR");
  EXPECT_TRUE(items[1].CaseSensitive);
}

TEST_F(SwaplexTest, MaximaOnlyGrowAndAreSaved) {
  Open();
  // Two leading marks, four letters and three trailing marks set the maxima to 2, 4 and 3. The
  // shorter "a" must not lower them, nor must the removal of this entry.
  Add("((word...", "x", false);
  Add("a", "b", false);
  int32_t n = 0;
  ASSERT_EQ(list_.Remove("((word...", false), kOk);
  ASSERT_EQ(list_.Save(n), kOk);
  const std::string bytes = zt::testing::ReadFile(path_);
  // The file starts with core, leading and trailing maximum as little-endian 32-bit numbers. The
  // explicit 12 is needed because the literal holds zero bytes, at which a plain conversion would
  // stop.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x04\0\0\0\x02\0\0\0\x03\0\0\0", 12));
}

TEST_F(SwaplexTest, RemovingAMissingEntryChangesNothing) {
  Open();
  Add("a", "b", true);
  int32_t n = 0;
  // Saving clears the dirty flag set by Add. Without it the check after the two fruitless removals
  // could not tell whether they had changed anything.
  ASSERT_EQ(list_.Save(n), kOk);
  // The stored key is "Ya". This call looks for "YA" and the next one for "Na", so both miss, and
  // a miss is not an error.
  ASSERT_EQ(list_.Remove("A", true), kOk);
  ASSERT_EQ(list_.Remove("a", false), kOk);
  EXPECT_FALSE(list_.IsDirty());
  ASSERT_EQ(list_.Remove("a", true), kOk);
  EXPECT_TRUE(list_.IsDirty());
  EXPECT_EQ(list_.Count(), 0);
}

TEST_F(SwaplexTest, EnumerationSurvivesRemovalAndAdds) {
  Open();
  std::optional<ReplItem> item;
  ASSERT_EQ(list_.FirstReplItem(item), kOk);
  EXPECT_FALSE(item);
  for (int k = 0; k < 50; ++k) Add(("w" + std::to_string(k)).c_str(), "r", false);
  // The editors' walk: fetch the next entry, then remove the one before.
  std::set<std::string> seen;
  ASSERT_EQ(list_.FirstReplItem(item), kOk);
  while (item) {
    // A copy is needed, because NextReplItem overwrites item before the removal uses the old
    // values.
    const ReplItem current = *item;
    seen.insert(current.StrToFind);
    ASSERT_EQ(list_.NextReplItem(item), kOk);
    ASSERT_EQ(list_.Remove(current.StrToFind, current.CaseSensitive), kOk);
    int32_t r = 0;
    // The walk follows the keys collected by FirstReplItem, so these additions do not show up in
    // it. If they did, each new entry would bring forth another and the loop would not end.
    ASSERT_EQ(list_.Add(("new" + current.StrToFind).c_str(), "s", false, r), kOk);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(list_.Count(), 50);
  // Asking again after the end is allowed and gives an empty item once more.
  ASSERT_EQ(list_.NextReplItem(item), kOk);
  EXPECT_FALSE(item);
}

TEST_F(SwaplexTest, FailedSaveKeepsTheOldFile) {
  Open();
  Add("a", "b", false);
  int32_t n = 0;
  ASSERT_EQ(list_.Save(n), kOk);
  const std::string before = zt::testing::ReadFile(path_);
  for (int k = 0; k < 200; ++k) Add(("word" + std::to_string(k)).c_str(), "replacement", false);

  // The disk runs out of room in the middle of the save.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing beyond the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error instead, so this has to happen before the limit is lowered.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again. The 201 entries need far more than 64 bytes.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The code is kept and checked later. An ASSERT here would leave the test with the limit still
  // in force for the rest of the process.
  const HResult hr = list_.Save(n);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(hr, ControlError(kCannotSave));
  EXPECT_EQ(ErrorText(hr), "The search/replace set could not be saved.");
  EXPECT_TRUE(list_.IsDirty());
  EXPECT_EQ(zt::testing::ReadFile(path_), before);
  // One name in the folder means that the failed save left no partial file beside the list.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  // A folder that does not exist cannot take the file at all.
  list_.FileName(dir_ + "/missing/list.srp");
  EXPECT_EQ(list_.Save(n), ControlError(kCannotOpenForOutput));
  EXPECT_EQ(ErrorText(ControlError(kCannotOpenForOutput)),
            "The file could not be opened for output.");
  // Setting the name changes just the target. The entries survive both failed saves, so this one
  // writes all 201: the first one and the 200 added later.
  list_.FileName(path_);
  ASSERT_EQ(list_.Save(n), kOk);
  EXPECT_EQ(n, 201);
}

TEST_F(SwaplexTest, SaveKeepsTheFilesPermissions) {
  Open();
  Add("a", "b", false);
  int32_t n = 0;
  ASSERT_EQ(list_.Save(n), kOk);
  // Group read without read for others is an unusual mode, so a save that put a new file with
  // default permissions in place would show.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Add("c", "d", false);
  ASSERT_EQ(list_.Save(n), kOk);
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace swaplex

// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/prediction/foresel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/roots.h"

namespace {

using FORESELLibCtl::Predictor;

// Runs a whole completion walk and returns the words in the order given. The position is kept
// inside the Predictor, so First must come before Next, and a second walk on the same p takes over
// from the first. An empty string ends the walk, which works because an empty word cannot be
// stored.
std::vector<std::string> Completions(Predictor& p, const std::string& prefix,
                                     std::size_t max = 50) {
  std::vector<std::string> out;
  // The size test comes before each push, so at most max words are returned, however many the
  // predictor still has.
  for (auto w = p.FirstCompletion(prefix); !w.empty() && out.size() < max; w = p.NextCompletion())
    out.push_back(w);
  return out;
}

// The same walk over the words that follow previous. An empty prefix lets every follower through,
// and the list has no upper bound here.
std::vector<std::string> Followers(Predictor& p, const std::string& previous,
                                   const std::string& prefix) {
  std::vector<std::string> out;
  for (auto w = p.FirstFollower(previous, prefix); !w.empty(); w = p.NextFollower())
    out.push_back(w);
  return out;
}

// The names are fixed, so each test uses file names of its own to keep its files apart from those
// of the others.
std::string Temp(const std::string& name) { return zt::roots::TempDir() + "/" + name; }

void Write(const std::string& path, const std::string& bytes) {
  ASSERT_EQ(zt::files::ReplaceFile(path, bytes), zt::files::ReplaceResult::kOk);
}

// A file that cannot be read comes back as an empty string, just like an empty file.
std::string Read(const std::string& path) { return zt::files::ReadFile(path).value_or(""); }

// A small database: the, then (2), they (5), this, Thomas (as stored),
// pairs after "of".
void Fill(Predictor& p) {
  p.AddWord("the", 9);
  p.AddWord("then", 2);
  p.AddWord("they", 5);
  p.AddWord("this", 5);
  p.AddWord("Thomas", 1);
  p.AddWord("apple", 3);
  // "of", "them" and "course" are never added as words. They exist only through these pairs, with
  // a word frequency of 0, and the deletion test relies on that.
  p.AddPair("of", "the", 7);
  p.AddPair("of", "them", 2);
  p.AddPair("of", "course", 4);
}

// "they" and "this" both have 5, so the alphabet decides between them. "the" with 9 leads and
// "Thomas" with 1 closes the list.
TEST(Predictor, CompletionsComeByFrequencyThenAlphabetically) {
  Predictor p;
  Fill(p);
  // A prefix that is itself a whole word is completed by that word, while an empty prefix gives
  // nothing rather than the whole database.
  struct Case {
    const char* prefix;
    std::vector<std::string> expected;
  } cases[] = {
      {"th", {"the", "they", "this", "then", "Thomas"}},
      {"TH", {"the", "they", "this", "then", "Thomas"}},  // without regard to case
      {"tho", {"Thomas"}},                                // spelling as stored
      {"they", {"they"}},
      {"x", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Completions(p, c.prefix), c.expected) << c.prefix;
}

TEST(Predictor, FollowersComeByPairFrequencyAndTakeThePrefix) {
  Predictor p;
  Fill(p);
  // The pair frequencies 7, 4 and 2 set this order. The frequencies of the words themselves play
  // no part, as "course" and "them" have none.
  EXPECT_EQ(Followers(p, "of", ""), (std::vector<std::string>{"the", "course", "them"}));
  EXPECT_EQ(Followers(p, "OF", "th"), (std::vector<std::string>{"the", "them"}));
  EXPECT_EQ(Followers(p, "of", "z"), std::vector<std::string>{});
  EXPECT_EQ(Followers(p, "unknown", ""), std::vector<std::string>{});
  // Learning the pair raises it past the others.
  for (int i = 0; i < 6; ++i) p.LearnPair("of", "them");
  // Six rounds of learning take "them" from 2 to 8, just past the 7 of "the", so the two change
  // places.
  EXPECT_EQ(Followers(p, "of", "th"), (std::vector<std::string>{"them", "the"}));
  EXPECT_EQ(p.PairFrequency("of", "them"), 8);
}

// LearnWord counts upwards by one, while AddWord sets a floor: 1 after 2 changes nothing, 10 after
// 2 gives 10.
TEST(Predictor, LearningRaisesAndAddingSetsAtLeast) {
  Predictor p;
  EXPECT_EQ(p.WordFrequency("word"), 0);
  p.LearnWord("word");
  p.LearnWord("Word");  // the same entry, spelling kept
  EXPECT_EQ(p.WordFrequency("WORD"), 2);
  // The second call was spelled "Word", yet the first spelling is the one offered.
  EXPECT_EQ(Completions(p, "w"), std::vector<std::string>{"word"});
  p.AddWord("word", 1);  // never lowers
  EXPECT_EQ(p.WordFrequency("word"), 2);
  p.AddWord("word", 10);
  EXPECT_EQ(p.WordFrequency("word"), 10);
  // What cannot be stored is refused.
  for (const std::string& bad : {std::string(), std::string("tab\there"), std::string("a\nb"),
                                 std::string(101, 'a'), std::string("\xff\xfe")}) {
    p.LearnWord(bad);
    // The first word is valid and known, so a refusal can only come from the second. A pair with
    // one bad side must leave no trace, which the counts after the loop confirm.
    p.LearnPair("word", bad);
    EXPECT_EQ(p.WordFrequency(bad), 0);
  }
  EXPECT_EQ(p.WordCount(), 1);
  EXPECT_EQ(p.PairCount(), 0);
}

// Deleting works on both kinds of entry: words with a frequency, and words known only through
// pairs.
TEST(Predictor, DeletingAWordTakesItsPairsAndTheEnumerationsFollow) {
  Predictor p;
  Fill(p);
  // Walks either the words or the pair-only words. Both walks end on an empty string, so one loop
  // serves the two.
  auto all = [&](bool pairWords) {
    std::vector<std::string> out;
    for (auto w = pairWords ? p.FirstPairWord() : p.FirstWord(); !w.empty();
         w = pairWords ? p.NextPairWord() : p.NextWord())
      out.push_back(w);
    return out;
  };
  EXPECT_EQ(all(false),
            (std::vector<std::string>{"apple", "the", "then", "they", "this", "Thomas"}));
  // "the" also stands in a pair but is missing here, because this walk gives only entries that are
  // not words in their own right.
  EXPECT_EQ(all(true), (std::vector<std::string>{"course", "of", "them"}));
  EXPECT_NE(p.DeleteWord("THE"), 0);
  EXPECT_EQ(p.WordFrequency("the"), 0);
  // Deleting "the" also removes the pair "of the". Otherwise a word no longer in the database
  // would still be offered as a follower.
  EXPECT_EQ(Followers(p, "of", ""), (std::vector<std::string>{"course", "them"}));
  EXPECT_NE(p.DeleteWord("of"), 0);  // a word only in pairs
  // Without "of", nothing holds "course" and "them" any longer, so they disappear with it although
  // they were never deleted by name.
  EXPECT_EQ(all(true), std::vector<std::string>{});
  EXPECT_EQ(p.PairCount(), 0);
  // The return value tells whether anything was removed, so a second deletion gives 0.
  EXPECT_EQ(p.DeleteWord("of"), 0);
  EXPECT_EQ(p.DeleteWord("nothing"), 0);
}

TEST(Predictor, DatabaseSurvivesASaveAndLoad) {
  Predictor p;
  Fill(p);
  // A letter outside ASCII checks both the encoding in the file and the folding of case, since it
  // is looked up below as "NAÏVE".
  p.AddWord("naïve", 4);
  const std::string path = Temp("roundtrip.zwp");
  ASSERT_EQ(p.SaveDatabase(path), 1);
  Predictor q;
  ASSERT_EQ(q.LoadDatabase(path), 1) << q.LastProblem();
  EXPECT_EQ(Completions(q, "th"), Completions(p, "th"));
  EXPECT_EQ(Followers(q, "of", ""), Followers(p, "of", ""));
  EXPECT_EQ(q.WordFrequency("NAÏVE"), 4);
  EXPECT_EQ(q.WordCount(), p.WordCount());
  EXPECT_EQ(q.PairCount(), p.PairCount());
  // The file written again is the same file.
  const std::string again = Temp("roundtrip2.zwp");
  ASSERT_EQ(q.SaveDatabase(again), 1);
  // Equal bytes show that the order of the lines depends on the content alone, not on whether the
  // entries were added one by one or loaded.
  EXPECT_EQ(Read(again), Read(path));
}

TEST(Predictor, AFileThatCannotBeTakenIsRefusedAndTheDatabaseKept) {
  Predictor good;
  Fill(good);
  const std::string valid = Temp("valid.zwp");
  ASSERT_EQ(good.SaveDatabase(valid), 1);
  const std::string bytes = Read(valid);
  std::string flipped = bytes;
  // Changes one bit in the body, so the header stays readable and only the checksum can give the
  // damage away.
  flipped[flipped.size() - 3] ^= 1;
  std::string badLine = bytes;
  badLine.replace(badLine.find("w\t9\tthe"), 7, "w\tx\tthe");
  // An empty body has a CRC-32 of 0, so the "other kind" and "future format" files have a fitting
  // line count and checksum. Only their kind or format line is left as a reason to refuse them.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"foreign", "PK\x03\x04 a zip archive"},
      {"other kind", "Zandrel Tessaly word list\nformat 1 lines 0 crc 00000000\n"},
      {"checksum", flipped},
      {"truncated", bytes.substr(0, bytes.size() - 5)},
      {"future format",
       "Zandrel Tessaly word prediction database\nformat 2 lines 0 crc 00000000\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Temp(std::string("bad-") + c.name + ".zwp");
    Write(path, c.bytes);
    Predictor p;
    // A word that none of the files holds. If it is still at 3 and "the" is still unknown after
    // the load, the refused file neither replaced the database nor was partly merged into it.
    p.AddWord("kept", 3);
    EXPECT_EQ(p.LoadDatabase(path), 0) << c.name;
    EXPECT_FALSE(p.LastProblem().empty()) << c.name;
    EXPECT_EQ(p.WordFrequency("kept"), 3) << c.name;
    EXPECT_EQ(p.WordFrequency("the"), 0) << c.name;
  }
  Predictor p;
  EXPECT_EQ(p.LoadDatabase(Temp("missing.zwp")), 0);
  EXPECT_EQ(p.LoadDatabase(zt::roots::TempDir()), 0);  // a folder
}

// A database file written by hand, with a right checksum.
std::string Checked(const std::vector<std::string>& lines) {
  // Each line gets its newline before the checksum is taken, because the sum covers the body
  // exactly as it stands in the file, without the two header lines.
  std::string body;
  for (const auto& l : lines) body += l + "\n";
  char header[80];
  // zlib's CRC starts from 0 and has 32 bits, so eight hex digits always hold it. Even with a
  // 20-digit line count the header stays well below 80 bytes.
  std::snprintf(
      header, sizeof header, "format 1 lines %zu crc %08lx\n", lines.size(),
      crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return std::string("Zandrel Tessaly word prediction database\n") + header + body;
}

// A "w" line holds frequency and word. A "p" line holds frequency, first and second, where the
// last two are positions among the word lines, counted from 0.
TEST(Predictor, AHandMadeFileIsTakenInAnyOrderButNeverWithBrokenPairs) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool ok;
  } cases[] = {
      {"unsorted, repeated",
       {"w\t2\tZoo", "w\t5\tapple", "w\t9\tzoo", "p\t4\t1\t0", "p\t6\t1\t2"},
       true},
      {"a pair before its word", {"p\t1\t0\t1", "w\t1\ta", "w\t1\tb"}, false},
      {"a pair out of range", {"w\t1\ta", "p\t1\t0\t7"}, false},
      {"a frequency of 0", {"w\t0\ta"}, false},
      {"an unknown line", {"x\t1\ta"}, false},
  };
  for (const auto& c : cases) {
    const std::string path = Temp(std::string("hand-") + c.name + ".zwp");
    // The checksum is right for each case, so a refusal comes from the lines themselves and not
    // from damage.
    Write(path, Checked(c.lines));
    Predictor p;
    EXPECT_EQ(p.LoadDatabase(path), c.ok ? 1 : 0) << c.name << " " << p.LastProblem();
  }
  Predictor p;
  // Loads the file that the loop above wrote for its first case, so the name must match that
  // case's name.
  ASSERT_EQ(p.LoadDatabase(Temp("hand-unsorted, repeated.zwp")), 1);
  EXPECT_EQ(p.WordFrequency("ZOO"), 9);                             // the highest
  EXPECT_EQ(Completions(p, "z"), std::vector<std::string>{"Zoo"});  // the first spelling
  EXPECT_EQ(p.PairFrequency("apple", "zoo"), 6);
  EXPECT_EQ(p.WordCount(), 2);
}

TEST(Predictor, AFailedSaveLeavesTheOldFile) {
  Predictor p;
  Fill(p);
  const std::string path = Temp("kept.zwp");
  ASSERT_EQ(p.SaveDatabase(path), 1);
  const std::string before = Read(path);
  // Makes the database in memory differ from the saved file, so that a write to that file would
  // show in the comparison.
  p.LearnWord("more");
  EXPECT_EQ(p.SaveDatabase(Temp("no-such-folder/x.zwp")), 0);
  EXPECT_FALSE(p.LastProblem().empty());
  EXPECT_EQ(Read(path), before);
}

TEST(Predictor, ThePhoneticMapFindsSoundAlikeSpellings) {
  const std::string map = Temp("map.zpm");
  // After the kind line, each line gives a sound and the spellings that can stand for it. A line
  // starting with # is a comment.
  Write(map, "Zandrel Tessaly phonetic map\n# sounds\nf ph\nk c ck\n");
  Predictor p;
  p.AddWord("phone", 5);
  p.AddWord("fog", 2);
  p.AddWord("cat", 3);
  EXPECT_EQ(Completions(p, "fo"), std::vector<std::string>{"fog"});
  p.LoadPhoneticMap(map);
  ASSERT_TRUE(p.PhoneticMapLoaded()) << p.LastProblem();
  // "fo" now also reads as "pho". "fog" stays first with 2 against 5, because the spelling as
  // typed outranks a sound-alike whatever the frequencies are.
  EXPECT_EQ(Completions(p, "fo"), (std::vector<std::string>{"fog", "phone"}));
  EXPECT_EQ(Completions(p, "fone"), std::vector<std::string>{"phone"});
  EXPECT_EQ(Completions(p, "ka"), std::vector<std::string>{"cat"});
  // A file that is no map leaves the map in use.
  const std::string foreign = Temp("foreign.zpm");
  Write(foreign, "f ph\n");
  p.LoadPhoneticMap(foreign);
  // The failed load must not clear the map loaded before it.
  EXPECT_TRUE(p.PhoneticMapLoaded());
  p.DropPhoneticMap();
  // Without the map "fone" is only a spelling again, and no word starts with it.
  EXPECT_EQ(Completions(p, "fone"), std::vector<std::string>{});
}

// With the shipped map "sch" also reads as "sc", "sk", "sh" and "ch": the
// words spelled as typed come first, the commoner sound-alikes after them.
TEST(Predictor, TheSpellingTypedComesBeforeItsSoundAlikes) {
  const std::string map = Temp("sounds.zpm");
  Write(map, "Zandrel Tessaly phonetic map\nk c ck ch q\ns c sc ps\nsh ch ti\n");
  Predictor p;
  for (const auto& [word, frequency] : std::vector<std::pair<std::string, int>>{
           {"she", 6900}, {"should", 6100}, {"sky", 6050}, {"school", 6003}, {"scheme", 6001}})
    p.AddWord(word, frequency);
  p.AddPair("the", "sky", 40);
  p.AddPair("the", "school", 3);
  p.LoadPhoneticMap(map);
  ASSERT_TRUE(p.PhoneticMapLoaded()) << p.LastProblem();
  const std::vector<std::string> completions = Completions(p, "sch");
  // Stops the test here if the list is short, since the next lines read its first three elements.
  ASSERT_GE(completions.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(completions.begin(), completions.begin() + 2),
            (std::vector<std::string>{"school", "scheme"}));
  EXPECT_EQ(completions[2], "she");  // then the sound-alikes by frequency
  // "sky" has 40 as a pair against 3 for "school", but it matches only by sound and so comes
  // second. Followers obey the same rule as completions.
  EXPECT_EQ(Followers(p, "the", "sch"), (std::vector<std::string>{"school", "sky"}));
  // A spelling nothing is written with finds its sound-alikes alone.
  EXPECT_EQ(Completions(p, "skool"), std::vector<std::string>{"school"});
}

TEST(Predictor, WordListsSurviveASaveAndLoadWithHelpAndRelatedWords) {
  Predictor p;
  ASSERT_NE(p.CreateList("Science"), 0);
  // The tab, the newline and the backslash in the help text are the characters that would break a
  // format of one line per entry with tabs between the fields, so they test the escaping.
  ASSERT_NE(p.AddListEntry("Science", "Photon", "A particle\tof light.\nSee \\ optics.",
                           "light\nwave\n", 0),
            0);
  ASSERT_NE(p.AddListEntry("science", "atom", "", "", 0), 0);
  // A list entry is replaced whole, spelling included, so "ATOM" is what comes back later. The
  // database differs here: it keeps the first spelling.
  ASSERT_NE(p.AddListEntry("Science", "ATOM", "Smallest part.", "", 0), 0);  // replaces
  EXPECT_EQ(p.AddListEntry("Missing", "x", "", "", 0), 0);
  const std::string path = Temp("science.zwl");
  ASSERT_NE(p.SaveList("Science", path), 0);

  Predictor q;
  // The list goes by the name given at loading, not by the "Science" it was saved under.
  ASSERT_NE(q.LoadList("Loaded", path, 0), 0) << q.LastProblem();
  EXPECT_NE(q.IsListLoaded("LOADED"), 0);
  std::vector<std::string> words;
  for (auto w = q.FirstListWord("Loaded"); !w.empty(); w = q.NextListWord()) words.push_back(w);
  EXPECT_EQ(words, (std::vector<std::string>{"ATOM", "Photon"}));
  std::string help;
  ASSERT_NE(q.ListHelpText("Loaded", "photon", help), 0);
  EXPECT_EQ(help, "A particle\tof light.\nSee \\ optics.");
  EXPECT_EQ(q.FirstRelatedWord("Loaded", "Photon"), "light");
  EXPECT_EQ(q.NextRelatedWord(), "wave");
  // The related words were given with a newline at the end. The empty piece after it must not
  // become a third word.
  EXPECT_EQ(q.NextRelatedWord(), "");
  EXPECT_NE(q.IsInList("Loaded", "atom"), 0);
  q.DeleteListEntry("Loaded", "atom");
  EXPECT_EQ(q.IsInList("Loaded", "atom"), 0);
  EXPECT_EQ(q.ListHelpText("Loaded", "atom", help), 0);
  q.CloseList("Loaded");
  EXPECT_EQ(q.IsListLoaded("Loaded"), 0);

  // A damaged list is refused.
  std::string bytes = Read(path);
  // Changes a bit just before the last newline, so the number of lines still fits and the checksum
  // has to find the damage.
  bytes[bytes.size() - 2] ^= 1;
  const std::string damaged = Temp("damaged.zwl");
  Write(damaged, bytes);
  EXPECT_EQ(q.LoadList("Damaged", damaged, 0), 0);
  EXPECT_EQ(q.IsListLoaded("Damaged"), 0);
}

// The same file is loaded twice under two names, once without and once with the flag, so that only
// the flag can explain the difference.
TEST(Predictor, AListThatPredictsJoinsTheCompletionsUntilListsAreDropped) {
  Predictor p;
  p.AddWord("photo", 2);
  p.CreateList("Words");
  p.AddListEntry("Words", "photon", "", "", 0);
  p.AddListEntry("Words", "photo", "", "", 0);
  const std::string path = Temp("words.zwl");
  ASSERT_NE(p.SaveList("Words", path), 0);

  Predictor q;
  q.AddWord("photo", 2);
  ASSERT_NE(q.LoadList("Quiet", path, 0), 0);
  EXPECT_EQ(Completions(q, "pho"), std::vector<std::string>{"photo"});
  ASSERT_NE(q.LoadList("Offered", path, FORESELLibCtl::kListPredicts), 0);
  // "photo" is in both the database and the list but is offered once.
  EXPECT_EQ(Completions(q, "pho"), (std::vector<std::string>{"photo", "photon"}));
  q.StopListPredictions();
  q.DropAllLists();
  // Dropping the lists takes away "photon" alone. The predictor's own words are untouched.
  EXPECT_EQ(Completions(q, "pho"), std::vector<std::string>{"photo"});
  EXPECT_EQ(q.IsListLoaded("Offered"), 0);
}

}  // namespace

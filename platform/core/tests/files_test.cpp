// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/testroots.h"

namespace zt::files {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted before tests compare them with a
// list. Hidden names are included, so a leftover temporary file such as ".a.txt.123-1a.tmp" would
// make an exact comparison fail.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The old file gets mode 0640 by chmod, so the check does not rest on the umask the test happens
// to run under.
TEST(Files, ReplaceKeepsTheModeOfTheFileItReplacesAndLeavesNothingBeside) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string path = dir + "/a.txt";
  testing::WriteFile(path, "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(ReplaceFile(path, "new"), ReplaceResult::kOk);
  EXPECT_EQ(*ReadFile(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  // st_mode also carries the file type, so only the permission bits are compared.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.txt"});
}

TEST(Files, AnUncommittedFileNeverReachesItsTarget) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string path = dir + "/doc";
  testing::WriteFile(path, "whole old document");
  {
    // The inner block ends the object's life without a Commit, so its destructor has run before
    // the target and the folder are looked at.
    NewFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Write("half of a new"));
  }  // dropped: a failed save
  EXPECT_EQ(*ReadFile(path), "whole old document");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"doc"});
}

// The victim lies in another folder and is reachable only through the planted links. Its unchanged
// text shows that the copy opened none of them for writing.
TEST(Files, ALinkPlantedBesideTheTargetIsNeverWrittenThrough) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string victim = testing::MakeTempDir("victim") + "/theirs";
  testing::WriteFile(victim, "someone else's");
  const std::string source = dir + "/source";
  testing::WriteFile(source, "copied");
  // Names a careless copy could have used beside the target.
  for (const char* suffix : {".tmp", ".copy-tmp", ".copying", ".part"})
    fs::create_symlink(victim, dir + "/target" + suffix);
  ASSERT_TRUE(CopyFile(source, dir + "/target"));
  EXPECT_EQ(*ReadFile(dir + "/target"), "copied");
  EXPECT_EQ(*ReadFile(victim), "someone else's");
}

// With a umask of 022 a requested mode of 0666 gives 0644, while the source's 0600 has no bits the
// umask could remove. The umask belongs to the whole process, so the old value is put back before
// the modes are checked.
TEST(Files, ACopyTakesTheSourcesModeOrTheGivenOneUnderTheUmask) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string source = dir + "/work.wav";
  testing::WriteFile(source, "RIFF");
  ASSERT_EQ(::chmod(source.c_str(), 0600), 0);
  const mode_t old = ::umask(022);
  ASSERT_TRUE(CopyFile(source, dir + "/private.wav"));
  ASSERT_TRUE(CopyFile(source, dir + "/shared.wav", nullptr, 0666));
  ::umask(old);
  EXPECT_EQ(fs::status(dir + "/private.wav").permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(dir + "/shared.wav").permissions(), fs::perms(0644));
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a reader
// that did not refuse it would hang the test instead of failing it.
TEST(Files, ReadingRefusesAFifoAtOnceAndAFileOverTheLimit) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string fifo = dir + "/pipe.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int err = 0;
  EXPECT_FALSE(ReadFile(fifo, &err));
  EXPECT_EQ(err, EINVAL);
  EXPECT_EQ(OpenRegular(fifo, &err), -1);
  EXPECT_FALSE(CopyFile(fifo, dir + "/copy", &err));
  EXPECT_FALSE(fs::exists(dir + "/copy"));
  testing::WriteFile(dir + "/big", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes are refused under a limit of 99 and read under a limit of
  // 100.
  EXPECT_FALSE(ReadFile(dir + "/big", &err, 99));
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(ReadFile(dir + "/big", &err, 100)->size(), 100u);
}

// Bytes read into memory not cleared first are the file's as a string
// read has them, whatever the read's room had to become; the same
// refusals.  /proc's files tell no length, so the room grows as they are
// read.
TEST(Files, ReadingIntoBytesGivesWhatReadingIntoAStringGives) {
  const std::string dir = testing::MakeTempDir("files");
  std::string large(300000, '\0');
  // The pattern starts 0, 131, 11 and repeats only every 251 bytes, which no power-of-two block
  // size matches, so a block read twice, lost or put in the wrong place changes the comparison.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
  testing::WriteFile(dir + "/empty", "");
  testing::WriteFile(dir + "/small", "a page's bytes");
  testing::WriteFile(dir + "/large", large);
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    uint64_t limit;
  };
  // The large file is tried with no limit, with exactly its size and with one byte less, to meet
  // both sides of the bound.
  for (const Case& c : {Case{dir + "/empty", UINT64_MAX}, Case{dir + "/small", UINT64_MAX},
                        Case{dir + "/large", UINT64_MAX}, Case{dir + "/large", large.size()},
                        Case{dir + "/large", large.size() - 1}, Case{dir + "/pipe", UINT64_MAX},
                        Case{dir + "/missing", UINT64_MAX}, Case{"/proc/self/cmdline", UINT64_MAX},
                        Case{"/proc/self/cmdline", 3}}) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
    // Both start at the same odd value, so the two readers must also agree on whether they touch
    // the error at all when a read succeeds.
    int stringError = -1, bytesError = -1;
    const std::optional<std::string> text = ReadFile(c.path, &stringError, c.limit);
    const std::optional<Bytes> bytes = ReadFileBytes(c.path, &bytesError, c.limit);
    EXPECT_EQ(bytesError, stringError);
    ASSERT_EQ(bytes.has_value(), text.has_value());
    if (text) EXPECT_EQ(bytes->View(), *text);
  }
}

TEST(Files, TheNextWriterOfAFileRemovesWhatAKilledWriterLeftAndNothingElse) {
  const std::string dir = testing::MakeTempDir("files");
  // A process that is gone: a child that has ended and was reaped.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit leaves at once, without running the exit handlers or flushing the output buffers the
  // child inherited from the test program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // A temporary name holds the target's name, the writer's process id and a hex part: for child
  // 4242 it is ".store.db.4242-1a2b.tmp". The child must be reaped first, as a zombie's id still
  // counts as an existing process.
  const std::string dead = dir + "/.store.db." + std::to_string(child) + "-1a2b.tmp";
  // The parent process outlives this check, so its id stands for a writer that is still at work.
  const std::string alive = dir + "/.store.db." + std::to_string(::getppid()) + "-3c4d.tmp";
  const std::string other = dir + "/.notes.db." + std::to_string(child) + "-5e6f.tmp";
  for (const std::string& f : {dead, alive, other}) testing::WriteFile(f, "half");
  NewFile file;
  ASSERT_TRUE(file.Create(dir + "/store.db"));
  ASSERT_TRUE(file.Write("whole"));
  ASSERT_TRUE(file.Commit({}));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));  // another file's: its own writer cleans it
  EXPECT_EQ(*ReadFile(dir + "/store.db"), "whole");
}

TEST(Files, AFolderIsCleanedOnlyWhileNoLiveWriterHoldsIt) {
  const std::string dir = testing::MakeTempDir("held");
  int cleaned = 0;
  const auto clean = [&] { ++cleaned; };
  // A writer in this process.
  {
    // The hold ends with this block. The refused call must not have run clean, which the count of
    // 1 after the next call confirms.
    const FolderHold hold(dir);
    EXPECT_FALSE(WhileNoWriterHolds(dir, clean));
  }
  EXPECT_TRUE(WhileNoWriterHolds(dir, clean));
  EXPECT_EQ(cleaned, 1);
  // A writer in another process, while it lives, and once it is killed.
  int ready[2], release[2];
  // The ready pipe tells the parent that the child has its hold; the release pipe keeps the child
  // waiting with it. Nothing is ever written to release, so the child stays blocked until it is
  // killed.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const FolderHold hold(dir);
    (void)!::write(ready[1], "h", 1);
    char c;
    (void)!::read(release[0], &c, 1);  // until the parent lets it go
    ::_exit(0);
  }
  char c;
  // This read blocks until the child has constructed its hold; without it the next check could run
  // too early and find the folder free.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_FALSE(WhileNoWriterHolds(dir, clean));
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // SIGKILL runs no destructor, so the hold has to end with the process itself. waitpid makes sure
  // that has happened.
  EXPECT_TRUE(WhileNoWriterHolds(dir, clean));
  EXPECT_EQ(cleaned, 2);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  // A folder that does not exist answers false as well.
  EXPECT_FALSE(WhileNoWriterHolds(dir + "/none", clean));
}

TEST(Files, TheNewFilesOfKilledWritersOfNamesWithAPrefixGo) {
  const std::string dir = testing::MakeTempDir("prefix");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
  // The hex part may differ in length, and a "-journal" file beside a dead writer's file goes with
  // it.
  const std::vector<std::string> gone = {".Z~TS3.zbk." + dead + "-1a2b.tmp",
                                         ".Z~TS3.zbk." + dead + "-1a2b.tmp-journal",
                                         ".Z~T2.zbk." + dead + "-3c.tmp"};
  // Each name misses one condition: its writer is alive, its target lacks the prefix, it has no
  // leading dot, or it carries no process id.
  const std::vector<std::string> kept = {".Z~TS4.zbk." + alive + "-5e.tmp",
                                         ".essay.znd." + dead + "-6f.tmp", "Z~TS5.zbk",
                                         ".Z~TS6.zbk.tmp"};
  for (const auto& names : {gone, kept})
    for (const std::string& n : names) testing::WriteFile(dir + "/" + n, "half");
  RemoveDeadWritersFilesIn(dir, "Z~T");
  // Names answers in sorted order, so the expected list is sorted the same way.
  std::vector<std::string> left = kept;
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Names(dir), left);
}

TEST(Files, AFileOfAFolderIsReadOnlyWhenItIsThereItself) {
  const std::string dir = testing::MakeTempDir("files");
  testing::WriteFile(dir + "/job.zmd", "words");
  // This file lies beside the folder, so it can be reached only by a link or by a name with "..",
  // and both are tried below.
  testing::WriteFile(dir + "/../private.txt", "someone else's");
  ASSERT_EQ(::symlink((dir + "/../private.txt").c_str(), (dir + "/planted.zmd").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/pipe.zmd").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileIn(dir, "job.zmd").value_or(""), "words");
  const struct {
    const char* name;
    int error;
  } refused[] = {{"planted.zmd", ELOOP}, {"pipe.zmd", EINVAL}, {"../private.txt", EINVAL},
                 {"", EINVAL}, {"..", EINVAL}, {"gone.zmd", ENOENT}};
  for (const auto& r : refused) {
    // Reset for each case, so an error left by the one before cannot pass for this one's.
    int err = 0;
    EXPECT_FALSE(ReadFileIn(dir, r.name, &err)) << r.name;
    EXPECT_EQ(err, r.error) << r.name;
  }
}

TEST(Files, AClonedFileIsAWholeNewCopyOrNothing) {
  const std::string dir = testing::MakeTempDir("files");
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  testing::WriteFile(dir + "/doc.znd", bytes);
  ASSERT_TRUE(CloneFile(dir + "/doc.znd", dir + "/copy.znd", true));
  EXPECT_EQ(ReadFile(dir + "/copy.znd"), bytes);
  int err = 0;
  // An existing target is never written over, a FIFO never read, a link
  // never followed; a failure leaves no target behind.
  testing::WriteFile(dir + "/taken", "mine");
  // The target must be new: an existing one gives EEXIST and keeps its bytes, unlike RenameOver
  // below, which replaces it.
  EXPECT_FALSE(CloneFile(dir + "/doc.znd", dir + "/taken", false, &err));
  EXPECT_EQ(err, EEXIST);
  EXPECT_EQ(ReadFile(dir + "/taken"), "mine");
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(CloneFile(dir + "/pipe", dir + "/fromfifo", false, &err));
  EXPECT_FALSE(fs::exists(dir + "/fromfifo"));
  fs::create_symlink(dir + "/doc.znd", dir + "/link");
  EXPECT_FALSE(CloneFile(dir + "/link", dir + "/fromlink", false, &err));
  EXPECT_FALSE(fs::exists(dir + "/fromlink"));
  // Renamed over its target: the target holds the new bytes, the old name is gone.
  ASSERT_TRUE(RenameOver(dir + "/copy.znd", dir + "/taken", &err));
  EXPECT_EQ(ReadFile(dir + "/taken"), bytes);
  EXPECT_FALSE(fs::exists(dir + "/copy.znd"));
  // A missing source fails before the target is touched, so "taken" still holds the bytes of the
  // earlier rename.
  EXPECT_FALSE(RenameOver(dir + "/gone", dir + "/taken", &err));
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(ReadFile(dir + "/taken"), bytes);
}

TEST(Files, ConfinedPathsStayInTheirFolder) {
  const std::string dir = testing::MakeTempDir("confine");
  fs::create_directory(dir + "/sub");
  // "out/passwd" looks as if it stayed inside the folder and leaves it only through this link, so
  // a check of the text alone would let it pass.
  fs::create_directory_symlink("/etc", dir + "/out");
  struct Case {
    const char* relative;
    const char* expected;  // null: refused
  };
  // Backslashes count as separators, and "." parts and doubled slashes drop out. A ".." is refused
  // even where the path would end inside the folder, as in "sub\..\x". The accepted files need not
  // exist.
  const Case cases[] = {
      {"a.txt", "/a.txt"},
      {"sub/b.txt", "/sub/b.txt"},
      {"sub\\c.txt", "/sub/c.txt"},
      {"./d.txt", "/d.txt"},
      {"sub//e.txt", "/sub/e.txt"},
      {"", nullptr},
      {".", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"C:evil", nullptr},
      {"../x", nullptr},
      {"sub/../../x", nullptr},
      {"sub\\..\\x", nullptr},
      {"out/passwd", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = ConfinedPath(dir, c.relative);
    if (c.expected) {
      // Stops the test before an empty result is dereferenced on the next line.
      ASSERT_TRUE(got) << c.relative;
      EXPECT_EQ(*got, dir + c.expected) << c.relative;
    } else {
      EXPECT_FALSE(got) << c.relative;
    }
  }
}

}  // namespace
}  // namespace zt::files

// Zandrel Tessaly - GPL-3.0-or-later
// The spooler's walk of the queue on a renderer that writes text files:
// order, failed jobs, and taking a job up again after a break at each step.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/audiospooler.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/ipc/instancelock.h"
#include "platform/testing/testroots.h"

namespace audiospooler {
namespace {

// Runs the spooler in this process over a queue in temporary folders, with a renderer that writes
// "audio of " and the job's text in place of sound. A test puts job files and their lines into the
// pending folder through the fixture, calls Run(), and then compares the names the renderer noted,
// the lines of the completed list and the files left in the folders. The renderer raises an error
// for the text "unknown voice" or a file it cannot write, and notes a name only after the file is
// committed, so the noted names stand for finished audio.
struct TextRenderer : JobRenderer {
  std::vector<std::string> rendered;  // output names, in order
  void Render(const AudioJob& job, const std::string& output) override {
    if (job.text == "unknown voice") zt::Raise(75, "the voice \"Nobody\" is not installed");
    zt::files::NewFile file;
    // The first step that fails skips the others, so file.Error() tells of that step.
    if (!file.Create(output) || !file.Write("audio of " + job.text) || !file.Commit())
      zt::Raise(75,
                "the audio file cannot be written (" + zt::files::ErrorText(file.Error()) + ")");
    rendered.push_back(ParseFileName(output));
  }
};

class SpoolerTest : public ::testing::Test {
 protected:
  // The table tests also call this at the start of each case to get new folders. It does not clear
  // renderer.rendered, so they do that themselves.
  void SetUp() override {
    const std::string base = zt::testing::MakeTempDir("spool");
    pending = SpoolerFolder(base + "/pending");
    completed = SpoolerFolder(base + "/completed");
  }
  // A job file and its line, as the program writes them; the line.
  std::string Job(const std::string& name, const std::string& text, bool list = true) {
    AudioJobHeader h;
    h.speakerName = "English";
    h.speed = 170;
    // Job("One", ...) makes One1.zmd in the pending folder and a line whose last field is One.mp3
    // in the completed folder. Both folder strings end in "/", so names are simply appended.
    const std::string jobPath = pending + name + "1.zmd";
    zt::testing::WriteFile(jobPath, FormatJobFile(h, PrepareJobText(text)));
    const std::string line = "01/02/2025|10:00:00|" + jobPath + "|" + completed + name + ".mp3";
    // With list false the job file exists but no list names it, and the caller decides where the
    // line goes.
    if (list) {
      EXPECT_EQ(PendingList().Append(line), ListResult::kDone);
    }
    return line;
  }
  JobList PendingList() { return JobList(pending + kPendingJobsFile); }
  JobList CurrentList() { return JobList(pending + kCurrentJobFile); }
  JobList CompletedList() { return JobList(completed + kCompletedJobsFile); }
  std::vector<std::string> Completed() {
    // A list that cannot be read counts as empty, so a test fails on the number of lines instead
    // of dereferencing nothing.
    auto lines = CompletedList().Lines();
    return lines ? *lines : std::vector<std::string>{};
  }
  std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        // Lock files are left out, so the expected sets name only lists, job files and audio. A
        // folder that cannot be opened gives an empty set.
        if (n != "." && n != ".." && n.find(".lock") == std::string::npos) names.insert(n);
      }
      ::closedir(d);
    }
    return names;
  }

  std::string pending, completed;
  TextRenderer renderer;
};

TEST_F(SpoolerTest, JobsAreRenderedInOrderAndRecorded) {
  const std::string lines[] = {Job("One", "first"), Job("Two", "second"), Job("Three", "third")};
  AudioSpooler spooler(pending, completed, renderer);
  EXPECT_EQ(spooler.Run(), kSpoolerDone);
  EXPECT_EQ(renderer.rendered, (std::vector<std::string>{"One.mp3", "Two.mp3", "Three.mp3"}));
  const auto done = Completed();
  ASSERT_EQ(done.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto f = LineFields(done[i]);
    // The four fields of the queued line are followed by the finish date and the finish time.
    ASSERT_EQ(f.size(), 6u) << done[i];
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // record begins with the queued line.
    EXPECT_EQ(done[i].rfind(lines[i] + "|", 0), 0u);
    EXPECT_EQ(f[5].size(), 8u);  // hh:mm:ss
  }
  EXPECT_EQ(zt::testing::ReadFile(completed + "Two.mp3"), "audio of second");
  // The pending list stays as a file without lines, while the current list is deleted, and the job
  // files go once their jobs are recorded.
  EXPECT_TRUE(PendingList().Lines()->empty());
  EXPECT_FALSE(CurrentList().Exists());
  EXPECT_EQ(FilesIn(pending), (std::set<std::string>{kPendingJobsFile}));
}

// A job that cannot be rendered is recorded as failed, with the reason in
// its finish field and "*" as its flag, and the next job is rendered.
TEST_F(SpoolerTest, AFailedJobIsRecordedAndTheQueueGoesOn) {
  struct Case {
    const char* name;
    // Called after SetUp(), so that the paths it builds lie in the folders of its own case.
    std::function<std::string()> queue;  // queues the bad job; its line
    const char* reason;
  } cases[] = {
      {"damaged job file",
       [&] {
         const std::string line = Job("Bad", "x");
         zt::testing::WriteFile(pending + "Bad1.zmd", "<zmdTextBlock \"COMMAND\" = \"TE");
         return line;
       },
       "Failed: The job file has no header."},
      {"missing job file",
       [&] {
         const std::string line = Job("Bad", "x");
         ::unlink((pending + "Bad1.zmd").c_str());
         return line;
       },
       "Failed: the job file cannot be read (No such file or directory)"},
      {"job file a link to a file elsewhere",
       [&] {
         const std::string line = Job("Bad", "x");
         const std::string secret = pending + "../secret.txt";
         zt::testing::WriteFile(secret, "<zmdTextBlock \"COMMAND\" = \"TEXT\">\r\nprivate words\r\n");
         ::unlink((pending + "Bad1.zmd").c_str());
         // The reason expected below is the system's text for ELOOP, which open gives when told
         // not to follow a link. It shows that the link itself was refused and the file behind it
         // was not read.
         EXPECT_EQ(::symlink(secret.c_str(), (pending + "Bad1.zmd").c_str()), 0);
         return line;
       },
       "Failed: the job file cannot be read (Too many levels of symbolic links)"},
      {"voice not installed", [&] { return Job("Bad", "unknown voice"); },
       "Failed: the voice \"Nobody\" is not installed"},
      {"output outside the folder",
       [&] {
         // The output path begins with the completed folder's name and still leads out of it
         // through "..", so comparing the beginning alone would let it pass.
         const std::string line =
             "01/02/2025|10:00:00|" + pending + "Bad1.zmd|" + completed + "../Bad.mp3";
         // Makes only the job file, so the output path is the one thing wrong with this job.
         Job("Bad", "x", false);
         EXPECT_EQ(PendingList().Append(line), ListResult::kDone);
         return line;
       },
       "Failed: the job names a file outside the spooler's folders"},
      {"job file outside the folder",
       [&] {
         const std::string line = "01/02/2025|10:00:00|/etc/passwd|" + completed + "Bad.mp3";
         EXPECT_EQ(PendingList().Append(line), ListResult::kDone);
         return line;
       },
       "Failed: the job names a file outside the spooler's folders"},
  };
  for (const Case& c : cases) {
    SetUp();
    renderer.rendered.clear();
    const std::string bad = c.queue();
    // Queued after the bad job, so it is rendered only if the spooler goes on past the failure.
    Job("Good", "fine");
    AudioSpooler spooler(pending, completed, renderer);
    EXPECT_EQ(spooler.Run(), kSpoolerDone) << c.name;
    EXPECT_EQ(renderer.rendered, std::vector<std::string>{"Good.mp3"}) << c.name;
    const auto done = Completed();
    ASSERT_EQ(done.size(), 2u) << c.name;
    const auto f = LineFields(done[0]);
    // One field more than a rendered job has: the reason stands in field 4, where the finish date
    // would be, and the flag follows as field 6.
    ASSERT_EQ(f.size(), 7u) << done[0];
    EXPECT_EQ(done[0].rfind(bad + "|", 0), 0u) << c.name;
    EXPECT_EQ(f[4], c.reason) << c.name;
    EXPECT_EQ(f[6], "*");
    EXPECT_EQ(LineFields(done[1]).size(), 6u);
    EXPECT_FALSE(zt::files::IsRegularFile(completed + "Bad.mp3")) << c.name;
  }
}

TEST_F(SpoolerTest, ADamagedPendingListLosesItsJunkInOnePassAndKeepsItsJobs) {
  std::vector<std::string> reports;
  // The reporter holds a reference to the local vector, so it is taken out again below before the
  // vector goes.
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  std::string junk;
  // Every seventh line, such as "garbage 0|x|y" after its control character, has separators but
  // only three fields, one short of a job line. The others have a single field.
  for (int i = 0; i < 3000; ++i) junk += "\x07garbage " + std::to_string(i) + (i % 7 ? "" : "|x|y") + "\n";
  const std::string good = Job("Good", "fine", false);
  zt::testing::WriteFile(pending + kPendingJobsFile, junk + good + "\n" + junk);
  AudioSpooler spooler(pending, completed, renderer);
  EXPECT_EQ(spooler.Run(), kSpoolerDone);
  zt::SetReporter(nullptr);
  EXPECT_EQ(renderer.rendered, std::vector<std::string>{"Good.mp3"});
  const auto done = Completed();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].rfind(good + "|", 0), 0u);
  EXPECT_TRUE(PendingList().Lines()->empty());
  ASSERT_EQ(reports.size(), 1u);
  // The 3000 junk lines stand both before and after the job, which makes 6000, and they are told
  // in one report instead of one each.
  EXPECT_NE(reports[0].find("6000 damaged lines dropped"), std::string::npos) << reports[0];
}

// A spooler that ended in the middle of a job, at each step of it: the job
// is rendered again exactly when its audio may be missing, and recorded
// once.
TEST_F(SpoolerTest, AnInterruptedJobIsTakenUpOnce) {
  struct Case {
    const char* name;
    bool stillPending;    // killed between writing the current list and the pending one
    bool recorded;        // killed after recording, before clearing
    bool jobFileDeleted;  // ... and after deleting the job file
    std::vector<std::string> rendered;
  } cases[] = {
      {"taken, still pending", true, false, false, {"Two.mp3", "Three.mp3"}},
      {"while rendering", false, false, false, {"Two.mp3", "Three.mp3"}},
      {"recorded", false, true, false, {"Three.mp3"}},
      {"recorded, job file gone", false, true, true, {"Three.mp3"}},
  };
  for (const Case& c : cases) {
    SetUp();
    renderer.rendered.clear();
    // With stillPending the line stands in both the pending and the current list. The spooler must
    // then drop the pending one too, or "Two" would be rendered and recorded a second time.
    const std::string two = Job("Two", "second", c.stillPending);
    Job("Three", "third");
    ASSERT_TRUE(CurrentList().Write({two}));
    // A half-written audio file the killed spooler left beside its name.
    const std::string stale = completed + ".Two.mp3.999999-3-123.tmp";
    zt::testing::WriteFile(stale, "half");
    // A line in the completed list is what tells the spooler that the audio is whole. It then only
    // clears up, even when the job file is already gone, and goes on with "Three".
    if (c.recorded) {
      zt::testing::WriteFile(completed + "Two.mp3", "audio of second");
      ASSERT_EQ(CompletedList().Append(two + "|01/02/2025|10:01:00"), ListResult::kDone);
    }
    if (c.jobFileDeleted) ::unlink((pending + "Two1.zmd").c_str());
    AudioSpooler spooler(pending, completed, renderer);
    EXPECT_EQ(spooler.Run(), kSpoolerDone) << c.name;
    EXPECT_EQ(renderer.rendered, c.rendered) << c.name;
    const auto done = Completed();
    // One record for each job: where "Two" was recorded before the break, the new run must not add
    // another.
    ASSERT_EQ(done.size(), 2u) << c.name;
    EXPECT_EQ(done[0].rfind(two + "|", 0), 0u) << c.name;
    // The half-written file is missing from this set, so the spooler has to remove what a killed
    // one left behind.
    EXPECT_EQ(FilesIn(completed),
              (std::set<std::string>{"Two.mp3", "Three.mp3", kCompletedJobsFile}))
        << c.name;
    EXPECT_EQ(FilesIn(pending), (std::set<std::string>{kPendingJobsFile})) << c.name;
  }
}

TEST_F(SpoolerTest, ASecondSpoolerLeavesTheQueueToTheFirst) {
  Job("One", "first");
  zt::ipc::InstanceLock first(pending + kSpoolerLockFile);
  ASSERT_TRUE(first.TryAcquire());
  AudioSpooler second(pending, completed, renderer);
  // Finding the lock held is no error: the second spooler returns kSpoolerDone and leaves the line
  // in the list for the holder.
  EXPECT_EQ(second.Run(), kSpoolerDone);
  EXPECT_TRUE(renderer.rendered.empty());
  EXPECT_EQ(PendingList().Lines()->size(), 1u);
  // "/" is what SpoolerFolder gives for an empty setting, so this is a machine without a queue.
  EXPECT_EQ(AudioSpooler("/", completed, renderer).Run(), kSpoolerNoQueue);
}

// A completed folder that takes no file: no audio file and no record can
// be written, so the job stays current for the next start.
TEST_F(SpoolerTest, AFolderThatTakesNoFileKeepsTheJob) {
  const std::string line = Job("One", "first");
  zt::testing::WithoutWriteAccess(completed, [&] {
    AudioSpooler spooler(pending, completed, renderer);
    // The failure cannot be recorded either, so Run() must not report the queue as done or drop
    // the line from the current list.
    EXPECT_EQ(spooler.Run(), kSpoolerQueueBusy);
    EXPECT_EQ(*CurrentList().Lines(), std::vector<std::string>{line});
    EXPECT_TRUE(FilesIn(completed).empty());
  });
}

}  // namespace
}  // namespace audiospooler

// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/tests/exportfakes.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/ipc/instancelock.h"
#include "platform/testing/testroots.h"

namespace audioexport {
namespace {

using testing::FakeDocuments;
using testing::FakeFrame;
using testing::FakeVoices;

// Runs the export module against the fakes, with its queue in a temporary folder. A test fills the
// fake document, voices or settings, calls the module, then reads back the pending list, the job
// files and the recorded messages. The spooler command is mostly "true", which exits at once and
// takes no job, so the queue stays as the module left it. One FakeFrame stands behind four of the
// ports, so its messages and pointer show the outcome of a whole call.
class MP3ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = zt::testing::MakeTempDir("export");
    pending = base + "/pending/";
    completed = base + "/completed/";
    // The folders are set without a closing slash, while the tests compare against paths that have
    // one: the module has to join them properly.
    frame.settings = {{audiospooler::kPendingFolderValue, base + "/pending"},
                      {audiospooler::kCompletedFolderValue, base + "/completed"},
                      {audiospooler::kSpoolerCommandValue, "true"}};
    voices.voices = {{"eSpeak NG", "eSpeak NG", "English (America)", "English", 1033}};
    // The bytes C2 A0 are a UTF-8 no-break space; the job must hold a plain space there, and
    // "Doctor" for "Dr.".
    docs.wholeText = "Dr. Smith\xC2\xA0reads.";
  }

  // Range 0 takes the whole document, 1 the pages firstPage to lastPage, 2 the selection.
  ExportRequest Request(const std::string& name, int16_t range = 0) {
    ExportRequest r;
    r.docTag = 1;
    r.voiceIndex = 1;
    r.speed = 180;
    r.quality = 1;
    r.range = range;
    r.outputFileName = name;
    return r;
  }
  // The list must exist, since the result is dereferenced unchecked; tests that expect no list ask
  // Exists() instead.
  std::vector<std::string> PendingLines() {
    return *audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Lines();
  }
  // The text block of the only job queued.
  std::string QueuedText() {
    // Exactly one job may be listed, so tests that queue several times delete the list in between.
    // EXPECT_EQ does not stop the test, hence the return before lines[0] is read.
    auto lines = PendingLines();
    EXPECT_EQ(lines.size(), 1u);
    if (lines.empty()) return {};
    auto job =
        audiospooler::ParseJobFile(zt::testing::ReadFile(audiospooler::LineFields(lines[0])[2]));
    EXPECT_TRUE(job);
    return job ? job->text : std::string();
  }

  std::string base, pending, completed;
  FakeDocuments docs;
  FakeVoices voices;
  FakeFrame frame;
  // Declared after the fakes it points to, so they are built before it and destroyed after it. It
  // is also built before SetUp fills the settings, so these must be read at the time of a call.
  MP3Module module{{&docs, &docs, &voices, &frame, &frame, &frame, &frame}};
};

TEST_F(MP3ModuleTest, JobFilesAreNumberedWholeAndListed) {
  module.EnqueueMP3Job(Request("Chapter.mp3"));
  module.EnqueueMP3Job(Request("Chapter.mp3"));
  EXPECT_TRUE(frame.Texts().empty());
  EXPECT_EQ(frame.pointer, 0);
  const auto lines = PendingLines();
  ASSERT_EQ(lines.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto f = audiospooler::LineFields(lines[i]);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_FALSE(f[0].empty());
    EXPECT_EQ(f[1].size(), 8u);  // hh:mm:ss
    // The number belongs to the job file alone: both jobs name the same output, Chapter.mp3.
    EXPECT_EQ(f[2], pending + "Chapter" + std::to_string(i + 1) + ".zmd");
    EXPECT_EQ(f[3], completed + "Chapter.mp3");
  }
  const std::string file = zt::testing::ReadFile(pending + "Chapter1.zmd");
  EXPECT_EQ(file, audiospooler::FormatJobHeader(
                      {"eSpeak NG", "eSpeak NG", "English (America)", "English", 1033, 180, 1}) +
                      "\r\nDoctor Smith reads.\r\n");
}

TEST_F(MP3ModuleTest, MissingSettingsWriteNothing) {
  for (const char* value : {audiospooler::kPendingFolderValue, audiospooler::kCompletedFolderValue,
                            audiospooler::kSpoolerCommandValue}) {
    // A fresh frame for each pass, so that only one setting is empty at a time.
    FakeFrame f;
    f.settings = frame.settings;
    f.settings[value] = "";
    MP3Module m({&docs, &docs, &voices, &f, &f, &f, &f});
    m.EnqueueMP3Job(Request("Chapter.mp3"));
    ASSERT_EQ(f.Texts(), std::vector<std::string>{kNoQueueMessage}) << value;
    EXPECT_EQ(f.messages[0].owner, nullptr);
    EXPECT_EQ(f.pointer, 0);
    EXPECT_FALSE(zt::files::IsRegularFile(pending + "Chapter1.zmd")) << value;
  }
}

TEST_F(MP3ModuleTest, BadOutputNamesAreRefused) {
  for (const char* name : {"../x.mp3", "a/b.mp3", "a|b.mp3", ".mp3"}) {
    frame.messages.clear();
    module.EnqueueMP3Job(Request(name));
    EXPECT_EQ(frame.Texts(), std::vector<std::string>{kBadFileNameMessage}) << name;
  }
  EXPECT_FALSE(audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Exists());
}

// The pages walked with the page offset taken off, each page's secondary
// text left out when asked (its opening mark never written), and the
// window back on the page it showed.
TEST_F(MP3ModuleTest, PagesAreWalkedAndTheWindowGoesBack) {
  docs.pageDocument = true;
  docs.offset = 10;
  docs.current = 3;
  // The literals are split after \x04 because the "ca" of "caption" would be read as more hex
  // digits. The number is where the secondary text starts: "page one" has 8 characters, the mark
  // is at index 8, the caption at 9; -1 means there is none.
  docs.pages = {{"page one\x04"
                 "caption",
                 9},
                {"page two", -1},
                {"Dr. three\x04"
                 "note",
                 10}};
  // With an offset of 10, pages 12 to 13 are the document's pages 2 and 3. The secondary text has
  // to be cut before pronunciation is changed: "Doctor three" is 3 characters longer than "Dr.
  // three", so a cut near 10 would then fall inside "three".
  struct Case {
    int16_t range, first, last;
    bool primaryOnly;
    std::string text;
    std::vector<int32_t> loaded;
  } cases[] = {
      {1, 11, 12, true, "page one\r\npage two\r\n", {1, 2}},
      {1, 12, 13, false, "page two\r\nDoctor three note\r\n", {2, 3}},
      {0, 0, 0, true, "page one\r\npage two\r\nDoctor three\r\n", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    ::unlink((pending + audiospooler::kPendingJobsFile).c_str());
    docs.loaded.clear();
    docs.returnedTo.clear();
    ExportRequest r = Request("Pages.mp3", c.range);
    r.firstPage = c.first;
    r.lastPage = c.last;
    r.primaryOnly = c.primaryOnly;
    module.EnqueueMP3Job(r);
    EXPECT_EQ(QueuedText(), c.text);
    EXPECT_EQ(docs.loaded, c.loaded);
    // The fake records the current page when reading is reset, so the window must be back on page
    // 3 before that, and the reset comes once.
    EXPECT_EQ(docs.returnedTo, std::vector<int32_t>{3});
  }
}

TEST_F(MP3ModuleTest, SelectionOfAPageImageOrAText) {
  docs.pageImage = true;
  docs.words = {"one", "two", "three"};
  // Counted from 0: start 1 and length 2 give words[1] and words[2].
  docs.selStart = 1;
  docs.selLength = 2;
  module.EnqueueMP3Job(Request("Sel.wav", 2));
  EXPECT_EQ(QueuedText(), "two three");

  ::unlink((pending + audiospooler::kPendingJobsFile).c_str());
  docs.selStart = -1;  // no words selected: a header and an empty block
  module.EnqueueMP3Job(Request("Sel.wav", 2));
  EXPECT_EQ(QueuedText(), "");
  // The file ends right after the opening tag: 2 characters of the tag and two line ends of 2 make
  // 6. It is Sel2 because Sel1.zmd is still in the folder; deleting the list does not restart the
  // numbers.
  EXPECT_EQ(zt::testing::ReadFile(pending + "Sel2.zmd").find("\">\r\n\r\n"),
            zt::testing::ReadFile(pending + "Sel2.zmd").size() - 6);

  ::unlink((pending + audiospooler::kPendingJobsFile).c_str());
  docs.pageImage = false;
  docs.selectedText = "a <zmdTextBlock b";
  module.EnqueueMP3Job(Request("Sel.wav", 2));
  EXPECT_EQ(QueuedText(), "a <zmdTextBlock b");
  // A "<" that would begin a block tag inside the text is doubled in the file and made single
  // again when parsed, so the text cannot pass for a tag.
  EXPECT_NE(zt::testing::ReadFile(pending + "Sel3.zmd").find("a <<zmdTextBlock b"),
            std::string::npos);
}

TEST_F(MP3ModuleTest, ABusyPendingListKeepsTheJobFileUnlisted) {
  module.listWaitMs = 0;
  // SetUp only names the pending folder, so this comes before a lock is taken inside it.
  audiospooler::SpoolerFolder(pending);
  audiospooler::ListLock other(pending + audiospooler::kPendingJobsFile, 0);
  ASSERT_TRUE(other.Held());
  module.EnqueueMP3Job(Request("Chapter.mp3"));
  EXPECT_EQ(frame.Texts(), std::vector<std::string>{kPendingBusyMessage});
  // The job file is written before the list is locked, so it stays even when the list cannot be
  // had.
  EXPECT_TRUE(zt::files::IsRegularFile(pending + "Chapter1.zmd"));
  EXPECT_FALSE(audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Exists());
  EXPECT_EQ(frame.pointer, 0);
}

TEST_F(MP3ModuleTest, TheSpoolerStartsOnlyWhenItIsNotRunning) {
  // A command that cannot start turns every attempt to launch into a message.
  frame.settings[audiospooler::kSpoolerCommandValue] = "/nonexistent/zandrel-tessaly-spooler -q";
  {
    audiospooler::SpoolerFolder(pending);
    // Holding this lock stands in for a running spooler; it is let go at the end of the block, so
    // the second job does try to launch.
    zt::ipc::InstanceLock running(pending + audiospooler::kSpoolerLockFile);
    ASSERT_TRUE(running.TryAcquire());
    module.EnqueueMP3Job(Request("One.mp3"));
    EXPECT_TRUE(frame.Texts().empty());  // the running spooler takes it
  }
  module.EnqueueMP3Job(Request("Two.mp3"));
  EXPECT_EQ(frame.Texts(), std::vector<std::string>{kNoLaunchMessage});
  EXPECT_EQ(PendingLines().size(), 2u);  // both jobs are queued all the same
}

TEST_F(MP3ModuleTest, AFolderThatTakesNoFileIsToldAndNothingIsListed) {
  audiospooler::SpoolerFolder(pending);
  zt::testing::WithoutWriteAccess(pending, [&] {
    module.EnqueueMP3Job(Request("Chapter.mp3"));
    ASSERT_EQ(frame.messages.size(), 1u);
    // rfind from position 0 tests for a prefix: the message may go on after the fixed text.
    EXPECT_EQ(frame.messages[0].text.rfind(kJobFileMessage, 0), 0u) << frame.messages[0].text;
    EXPECT_FALSE(audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Exists());
  });
}

TEST_F(MP3ModuleTest, TheExportCommandNeedsACopyableDocument) {
  zt::forms::DialogScript script;
  docs.doc = 0;
  module.CreateMP3File();
  docs.doc = 1;
  docs.copyProtected = true;
  module.CreateMP3File();
  EXPECT_TRUE(script.ModalForms().empty());
  docs.copyProtected = false;
  // Unloading the form at once ends the modal call, which would otherwise wait for a user.
  script.OnModal([](zt::forms::Form& f) { f.Unload(); });
  module.CreateMP3File();
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmCreateMP3"});
  // One stop for three calls: the two refused ones left reading alone.
  EXPECT_EQ(docs.stops, 1);  // reading stopped before the pages are walked
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

// While the monitor shows, it counts as an open modal dialog, so the
// program's keys (an arrow key) stay with it and never reach the document.
TEST_F(MP3ModuleTest, TheSpoolerMonitorCountsAsAModalDialogWhileItShows) {
  zt::forms::DialogScript script;
  // Neither depth expected below is -1, so a handler that never ran would show.
  int depth = -1;
  script.OnModal([&](zt::forms::Form& f) {
    depth = app::ModalDialogDepth();
    f.Unload();
  });
  module.ShowAudioSpoolerMonitor();
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmMP3Spooler"});
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

}  // namespace
}  // namespace audioexport

// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/reading/audioexport/frmcreatemp3.h"
#include "app/reading/audioexport/frmmp3spooler.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/tests/exportfakes.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace audioexport {
namespace {

namespace user = zt::forms::user;
using testing::FakeDocuments;
using testing::FakeFrame;
using testing::FakeVoices;

// Drives the export dialog and the queue monitor through simulated key presses and clicks, against
// fake ports and real list files in a temporary folder. Each fixture builds an MP3Module over its
// fakes, and its Run opens a form modally and runs the test's action while the form is open. The
// action presses buttons and checks controls; after Run the test looks at the messages the fake
// frame gathered and at the files on disk. Settings and answers must be in place before the press
// that uses them.
class ExportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = zt::testing::MakeTempDir("dialog");
    // The spooler command is "true", a program that ends at once: StartSpooler succeeds, yet
    // nothing takes the queued line away before the test reads it.
    frame.settings = {{audiospooler::kPendingFolderValue, base + "/pending"},
                      {audiospooler::kCompletedFolderValue, base + "/completed"},
                      {audiospooler::kSpoolerCommandValue, "true"}};
    // The last number is a language id whose low ten bits are the primary language: 1033 and 2057
    // both give 9, while 1031 gives 7. The first and third voice therefore belong together, and
    // the third is also the RealSpeak one that brings the slow-voice warning.
    voices.voices = {{"eSpeak NG", "eSpeak NG", "", "English", 1033},
                     {"eSpeak NG", "eSpeak NG", "", "German", 1031},
                     {"ScanSoft", "RealSpeak Solo", "", "ScanSoft Tom_Full_22kHz", 2057}};
    docs.wholeText = "Some text.";
  }
  // Shows the dialog modally; action runs on it while it is open.  True
  // when the dialog closed itself.
  bool Run(const std::function<void(frmCreateMP3&)>& action) {
    frmCreateMP3 dialog(module);
    bool closedByItself = false;
    script.OnModal([&](zt::forms::Form&) {
      action(dialog);
      // Read while the form is still in its modal run, because after Show returns it is closed in
      // any case. An Unload called by the action itself counts as closed too, so the result means
      // something only when the action ends with a button press.
      closedByItself = !dialog.Loaded();
    });
    dialog.Show(true);
    return closedByItself;
  }
  // Also used when nothing was queued, where a missing list has to read as no lines.
  std::vector<std::string> Queued() {
    return *audiospooler::JobList(base + "/pending/" + audiospooler::kPendingJobsFile).Lines();
  }

  std::string base;
  FakeDocuments docs;
  FakeVoices voices;
  FakeFrame frame;
  // One fake can serve several ports: docs stands for documents and reading, frame for the frame,
  // window, spooler and message boxes. The fakes are declared above the module because it is built
  // from their addresses. Each test gets a new module, so the once-per-run voice warning starts
  // unasked.
  MP3Module module{{&docs, &docs, &voices, &frame, &frame, &frame, &frame}};
  zt::forms::DialogScript script;
};

TEST_F(ExportDialogTest, ATextDocumentExportsWhole) {
  EXPECT_TRUE(Run([&](frmCreateMP3& d) {
    EXPECT_EQ(d.Caption(), "Create Audio File");
    EXPECT_FALSE(d.optRange[1]->Enabled());  // no pages
    EXPECT_FALSE(d.optRange[2]->Enabled());  // no selection
    EXPECT_TRUE(d.optRange[0]->Value());
    EXPECT_EQ(d.txtStartPage.Text(), "0");
    EXPECT_EQ(d.txtEndPage.Text(), "0");
    EXPECT_EQ(d.fraVoice.Caption(), "English Reading Voice");
    EXPECT_EQ(d.lblOutPath.Caption(),
              "(All output files are placed in \"" + base + "/completed/\")");
    EXPECT_EQ(d.comboQuality.Text(), "Good");
    EXPECT_EQ(d.txtSpeed.Text(), "170");
    user::Press(d.cmdOK);
  }));
  EXPECT_TRUE(frame.Texts().empty());
  const auto lines = Queued();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(audiospooler::LineFields(lines[0])[3], base + "/completed/Report.mp3");
  // The job file is found through field 2 of its own line, so this checks that the listed path
  // leads to a complete, readable job.
  auto job =
      audiospooler::ParseJobFile(zt::testing::ReadFile(audiospooler::LineFields(lines[0])[2]));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->text, "Some text.");
  EXPECT_EQ(job->header.speakerName, "English");
}

// Only the voices of the reading language's primary language are listed,
// each row standing for its voice's index.
TEST_F(ExportDialogTest, VoicesOfTheReadingLanguage) {
  voices.languageVoice = 3;
  Run([&](frmCreateMP3& d) {
    ASSERT_EQ(d.comboVoice.ListCount(), 2);
    EXPECT_EQ(d.comboVoice.List(0), "English");
    EXPECT_EQ(d.comboVoice.List(1), "ScanSoft Tom");
    // Row 0 stands for voice 1 and row 1 for voice 3; voice 2, the German one, has no row. This is
    // why the chosen voice 3 shows as ListIndex 1.
    EXPECT_EQ(d.VoiceTable(), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(d.comboVoice.ListIndex(), 1);  // the language's chosen voice
    d.Unload();
  });
  // The name is cut at "_full" in either case, so "ScanSoft Tom_Full_22kHz" is listed as "ScanSoft
  // Tom". A name without that part keeps its ending.
  EXPECT_EQ(frmCreateMP3::ListedSpeakerName("scansoft Jill_full"), "scansoft Jill");
  EXPECT_EQ(frmCreateMP3::ListedSpeakerName("ScanSoft Tom_22kHz"), "ScanSoft Tom_22kHz");
}

TEST_F(ExportDialogTest, PageBoxesCountWithTheOffset) {
  docs.pageDocument = true;
  docs.offset = 10;
  // An end position of -1 marks a page without secondary text, so PageText keeps all of it.
  docs.pages.assign(5, PageReadingText{"page", -1});
  const std::string between =
      "Please enter a page number between 11 and 15 in the \"Ending Page\".";
  EXPECT_TRUE(Run([&](frmCreateMP3& d) {
    EXPECT_EQ(d.txtStartPage.Text(), "11");
    EXPECT_EQ(d.txtEndPage.Text(), "15");
    user::Press(*d.optRange[1]);
    EXPECT_TRUE(d.txtStartPage.HasFocus());
    // With offset 10 and 5 pages the boxes accept 11 to 15; 16 is the first number past the end.
    d.txtEndPage.SetText("16");
    user::Press(d.cmdOK);
    EXPECT_EQ(frame.Texts().back(), between);
    EXPECT_TRUE(d.txtEndPage.HasFocus());
    // Both 12 and 13 are inside the document, so only the check of their order can refuse them.
    d.txtEndPage.SetText("12");
    d.txtStartPage.SetText("13");
    user::Press(d.cmdOK);
    EXPECT_EQ(frame.Texts().back(),
              "The starting page number must come before the ending page number.");
    d.txtStartPage.SetText("x");
    user::Press(d.cmdOK);
    EXPECT_EQ(frame.Texts().back(), "Please enter a valid number in the \"Starting Page\".");
    EXPECT_TRUE(d.Visible());
    d.txtStartPage.SetText("12");
    user::Press(d.cmdOK);
  }));
  EXPECT_EQ(frame.messages.size(), 3u);
  // The message must belong to a window, here the open dialog, so that it comes up in front of it.
  EXPECT_EQ(frame.messages[0].owner != nullptr, true);
  // Pages 12 to 12 less the offset of 10 is page 2, the only page whose text is gathered.
  EXPECT_EQ(docs.loaded, std::vector<int32_t>{2});
}

TEST_F(ExportDialogTest, SpeedLimits) {
  struct Case {
    const char* speed;
    const char* message;  // "" accepted
  } cases[] = {
      {"50", ""},
      {"390", ""},
      {"49", "Reading speed must be greater than 50 words per minute."},
      {"391", "Reading speed must be less than 390 words per minute."},
      {"fast", "Reading speed must be numeric."},
  };
  // The module and the queue stay the same across the cases. No audio file is ever made, so the
  // second accepted job does not meet the question about overwriting.
  for (const Case& c : cases) {
    frame.messages.clear();
    const bool closed = Run([&](frmCreateMP3& d) {
      d.txtSpeed.SetText(c.speed);
      user::Press(d.cmdOK);
      // A refused speed leaves the dialog open with the focus in the speed box, so the action has
      // to close it.
      if (d.Loaded()) {
        EXPECT_TRUE(d.txtSpeed.HasFocus()) << c.speed;
        d.Unload();
      }
    });
    if (*c.message) {
      EXPECT_EQ(frame.Texts(), std::vector<std::string>{c.message}) << c.speed;
    } else {
      EXPECT_TRUE(frame.Texts().empty()) << c.speed;
      EXPECT_TRUE(closed) << c.speed;
    }
  }
}

TEST_F(ExportDialogTest, FileNameFollowsTheFormat) {
  Run([&](frmCreateMP3& d) {
    EXPECT_EQ(d.txtOutFileName.Text(), "Report.mp3");
    EXPECT_TRUE(d.comboQuality.Enabled());
    user::Press(*d.optFormat[1]);
    EXPECT_EQ(d.txtOutFileName.Text(), "Report.wav");
    EXPECT_FALSE(d.comboQuality.Enabled());
    user::Press(*d.optFormat[0]);
    EXPECT_EQ(d.txtOutFileName.Text(), "Report.mp3");
    // A typed ending is recognised in any case and replaced, not added to: with MP3 chosen,
    // Notes.WAV becomes Notes.mp3.
    d.txtOutFileName.SetText("Notes.WAV");
    d.FormatOutputFileName();
    EXPECT_EQ(d.txtOutFileName.Text(), "Notes.mp3");
    d.Unload();
  });
  // The name is the text in the brackets, or the whole caption without them, cut at its first dot
  // and without colons. "Report.Final.znd" gives Report and "C:Notes.txt" gives CNotes.
  struct Case {
    const char* caption;
    const char* name;
  } cases[] = {
      {"Zandrel Tessaly - [Report.Final.znd]", "Report"},
      {"Zandrel Tessaly: Untitled", "Zandrel Tessaly Untitled"},
      {"Zandrel Tessaly - [C:Notes.txt]", "CNotes"},
  };
  for (const Case& c : cases) EXPECT_EQ(frmCreateMP3::FileNameFromCaption(c.caption), c.name);
}

// The checks of OK before anything is queued: the slow-voice warning (once
// per run, whatever the answer), the encoder, the file name, a file there
// already, a folder that takes no file.
TEST_F(ExportDialogTest, ChecksBeforeQueueing) {
  voices.languageVoice = 3;
  frame.answers = {zt::mb::kAnswerNo};
  Run([&](frmCreateMP3& d) {
    user::Press(d.cmdOK);  // RealSpeak: asked, No
    EXPECT_TRUE(d.Visible());
    // The answer No stopped the first OK, but the warning counts as asked, so the second OK gets
    // past it to the encoder check.
    frame.canEncode = false;
    user::Press(d.cmdOK);  // not asked again; no encoder
    // Wave output needs no encoder, which lets the next presses reach the file name checks.
    user::Press(*d.optFormat[1]);
    d.txtOutFileName.SetText("bad|name");
    user::Press(d.cmdOK);
    // Only an ending is left here, which counts as no name at all.
    d.txtOutFileName.SetText(".wav");
    user::Press(d.cmdOK);
    zt::testing::WriteFile(base + "/completed/Exists.wav", "RIFF");
    // Typed without an ending; the chosen format supplies ".wav", and so the file written above is
    // found.
    d.txtOutFileName.SetText("Exists");
    frame.answers = {zt::mb::kAnswerNo};
    user::Press(d.cmdOK);
    EXPECT_TRUE(d.Visible());
    d.Unload();
  });
  const auto texts = frame.Texts();
  // Five presses of OK, one message each: every check stops the run before the next one can speak.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].rfind("Voices from the RealSpeak", 0), 0u);
  EXPECT_EQ(frame.messages[0].prompt, "Press Enter to use the selected voice");
  EXPECT_EQ(texts[1].rfind("This system does not appear to have an MP3 encoder", 0), 0u);
  EXPECT_EQ(texts[2], kBadFileNameMessage);
  EXPECT_EQ(texts[3], "Please enter a file name.");
  EXPECT_EQ(texts[4], "The specified file name already exists.  Would you like to overwrite it?");
  EXPECT_TRUE(Queued().empty());

  // With the encoder back and the voice warning already used up in this module, the folder is the
  // one check left to fail, hence exactly one message.
  frame.canEncode = true;
  zt::testing::WithoutWriteAccess(base + "/completed", [&] {
    frame.messages.clear();
    Run([&](frmCreateMP3& d) {
      user::Press(d.cmdOK);
      EXPECT_TRUE(d.Visible());
      d.Unload();
    });
    ASSERT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(frame.messages[0].text.rfind("The folder \"" + base + "/completed/\" cannot be", 0),
              0u);
  });
}

// Fixture for the queue monitor. It writes the spooler's lists and job files itself, so that a
// test can tell what the monitor changed from what was there before.
class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = zt::testing::MakeTempDir("monitor");
    pending = base + "/pending/";
    completed = base + "/completed/";
    frame.settings = {{audiospooler::kPendingFolderValue, pending},
                      {audiospooler::kCompletedFolderValue, completed}};
    // Called for its side effect: it makes the folder when missing, and the lists are written
    // there next.
    audiospooler::SpoolerFolder(pending);
    audiospooler::SpoolerFolder(completed);
  }
  // Builds the same line for the same name every time, so a test can name a line again to remove
  // or compare it. The seconds come from the length of the name, "A" giving 01 and "Now" giving
  // 03, which keeps two digits for names under ten characters.
  std::string PendingLine(const std::string& job) {
    return "01/02/2025|10:00:0" + std::to_string(job.size()) + "|" + pending + job + "1.zmd|" +
           completed + job + ".mp3";
  }
  // Writes the whole list anew and a job file for each line, which also brings back files that an
  // earlier case deleted.
  void WritePending(const std::vector<std::string>& jobs) {
    std::vector<std::string> lines;
    for (const auto& j : jobs) {
      lines.push_back(PendingLine(j));
      zt::testing::WriteFile(pending + j + "1.zmd", "job");
    }
    ASSERT_TRUE(audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Write(lines));
  }
  // Reduces each line to the file name in field 3, such as "A.mp3", so that the order of a list is
  // easy to compare.
  std::vector<std::string> Jobs(const std::string& list) {
    std::vector<std::string> out;
    const auto lines = audiospooler::JobList(list).Lines();
    for (const auto& line : *lines)
      out.push_back(audiospooler::ParseFileName(audiospooler::LineFields(line)[3]));
    return out;
  }
  void Run(const std::function<void(frmMP3Spooler&)>& action) {
    frmMP3Spooler monitor(module);
    script.OnModal([&](zt::forms::Form&) { action(monitor); });
    monitor.Show(true);
  }
  // The flags stand for delete, top and bottom of the pending list, then for clearing one
  // completed entry.
  bool RowButtons(frmMP3Spooler& m, bool del, bool top, bool bottom, bool clear) {
    return m.cmdDelPending.Enabled() == del && m.cmdPendingTop.Enabled() == top &&
           m.cmdPendingBottom.Enabled() == bottom && m.cmdDelCompleted.Enabled() == clear;
  }

  std::string base, pending, completed;
  FakeDocuments docs;
  FakeVoices voices;
  FakeFrame frame;
  MP3Module module{{&docs, &docs, &voices, &frame, &frame, &frame, &frame}};
  zt::forms::DialogScript script;
};

TEST_F(MonitorTest, WithoutListsEveryListShowsNone) {
  Run([&](frmMP3Spooler& m) {
    EXPECT_EQ(m.Caption(), "Audio Spooler Monitor");
    EXPECT_EQ(m.fraPending.Caption(), "Pending Jobs (in " + pending + ")");
    EXPECT_EQ(m.fraCompleted.Caption(), "Completed Jobs (in " + completed + ")");
    for (zt::forms::ListView* v : {&m.lvPending, &m.lvCurrent, &m.lvCompleted}) {
      // An empty list shows one row that holds no job. Rows count from 1.
      ASSERT_EQ(v->ListCount(), 1);
      EXPECT_EQ(v->ItemText(1), "<None>");
    }
    // Seven columns hold the longest line, that of a failed job: the four pending fields, the
    // failure text, a time and the flag.
    EXPECT_EQ(m.lvCompleted.ColumnCount(), 7);
    EXPECT_EQ(m.lvPending.ColumnKey(4), "OT");
    EXPECT_TRUE(RowButtons(m, false, false, false, false));
    EXPECT_FALSE(m.cmdClearCompleted.Enabled());
    user::ClickItem(m.lvPending, 1);  // "<None>" offers nothing
    EXPECT_TRUE(RowButtons(m, false, false, false, false));
    user::Press(m.cmdHelp);
    user::Press(m.cmdDone);
  });
  EXPECT_EQ(frame.help, std::vector<std::string>{"dboxes/file_menu/db_audio_mon"});
}

// The changes of the pending list on a table of cases: the row chosen,
// the button, the answer, and the list and job files after.
TEST_F(MonitorTest, PendingMoves) {
  struct Case {
    const char* name;
    int row;
    const char* button;  // the button's name
    int answer;
    std::vector<std::string> after;
    std::vector<std::string> jobFilesLeft;
  } cases[] = {
      {"top", 3, "cmdPendingTop", zt::mb::kAnswerYes, {"C.mp3", "A.mp3", "B.mp3"}, {"A", "B", "C"}},
      {"bottom",
       1,
       "cmdPendingBottom",
       zt::mb::kAnswerYes,
       {"B.mp3", "C.mp3", "A.mp3"},
       {"A", "B", "C"}},
      {"top of the top",
       1,
       "cmdPendingTop",
       zt::mb::kAnswerYes,
       {"A.mp3", "B.mp3", "C.mp3"},
       {"A", "B", "C"}},
      {"delete", 2, "cmdDelPending", zt::mb::kAnswerYes, {"A.mp3", "C.mp3"}, {"A", "C"}},
      {"no to delete",
       2,
       "cmdDelPending",
       zt::mb::kAnswerNo,
       {"A.mp3", "B.mp3", "C.mp3"},
       {"A", "B", "C"}},
      {"no to bottom",
       1,
       "cmdPendingBottom",
       zt::mb::kAnswerNo,
       {"A.mp3", "B.mp3", "C.mp3"},
       {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    WritePending({"A", "B", "C"});
    frame.messages.clear();
    frame.answers = {c.answer};
    Run([&](frmMP3Spooler& m) {
      ASSERT_EQ(m.lvPending.ListCount(), 3);
      EXPECT_EQ(m.lvPending.SubItem(2, 2), "B1.zmd");
      EXPECT_EQ(m.lvPending.SubItem(2, 3), "B.mp3");
      user::ClickItem(m.lvPending, c.row);
      EXPECT_TRUE(RowButtons(m, true, true, true, false)) << c.name;
      // Found by name, because the table is built before the form exists and each case opens a new
      // one.
      user::Press(static_cast<zt::forms::CommandButton&>(*m.FindControl(c.button)));
      // Off after the change, and after a No until a row is clicked.
      EXPECT_TRUE(RowButtons(m, false, false, false, false)) << c.name;
      m.Unload();
    });
    // Moving the first job to the top asks as well and succeeds without changing the order, so
    // that case also counts one message.
    EXPECT_EQ(frame.messages.size(), 1u) << c.name;  // the question only
    EXPECT_EQ(Jobs(pending + audiospooler::kPendingJobsFile), c.after) << c.name;
    for (const char* job : {"A", "B", "C"}) {
      const bool left =
          std::find(c.jobFilesLeft.begin(), c.jobFilesLeft.end(), job) != c.jobFilesLeft.end();
      EXPECT_EQ(zt::files::IsRegularFile(pending + job + "1.zmd"), left) << c.name << job;
    }
  }
}

// The spooler took the job after the display: its line is gone, so the
// job file it is rendering stays.
TEST_F(MonitorTest, AJobTakenMeanwhileKeepsItsFile) {
  WritePending({"A", "B"});
  Run([&](frmMP3Spooler& m) {
    user::ClickItem(m.lvPending, 1);
    // Plays the spooler's part: the line leaves the file while the open monitor still shows it and
    // has it selected.
    ASSERT_EQ(
        audiospooler::JobList(pending + audiospooler::kPendingJobsFile).Remove(PendingLine("A")),
        audiospooler::ListResult::kDone);
    user::Press(m.cmdDelPending);
    EXPECT_EQ(m.lvPending.ListCount(), 1);  // shown afresh
    m.Unload();
  });
  EXPECT_EQ(frame.Texts().back(),
            "Unable to access the MP3 Spooler Queue.  Please try again in a few minutes.");
  // Deleting the job file must depend on the line having been removed from the list first;
  // otherwise a job in work would lose its input.
  EXPECT_TRUE(zt::files::IsRegularFile(pending + "A1.zmd"));
}

TEST_F(MonitorTest, CompletedEntriesAreClearedNotTheirFiles) {
  // A finished job has six fields, its pending line plus an end date and time. A failed one has
  // seven: the failure text stands where the date would be, and a flag follows the time.
  const std::string done = PendingLine("A") + "|01/02/2025|10:05:00";
  const std::string failed = PendingLine("B") + "|Failed: the voice is not installed|10:06:00|*";
  ASSERT_TRUE(
      audiospooler::JobList(completed + audiospooler::kCompletedJobsFile).Write({done, failed}));
  zt::testing::WriteFile(completed + "A.mp3", "mp3");
  Run([&](frmMP3Spooler& m) {
    ASSERT_EQ(m.lvCompleted.ListCount(), 2);
    EXPECT_EQ(m.lvCompleted.SubItem(1, 6), "");
    EXPECT_EQ(m.lvCompleted.SubItem(2, 4), "Failed: the voice is not installed");
    EXPECT_EQ(m.lvCompleted.SubItem(2, 6), "*");
    EXPECT_TRUE(m.cmdClearCompleted.Enabled());
    user::ClickItem(m.lvCompleted, 2);
    EXPECT_EQ(m.SelectedCompletedLine(), failed);
    EXPECT_TRUE(RowButtons(m, false, false, false, true));
    // A click in another list, even on its "<None>" row, switches off the button that belonged to
    // the former selection.
    user::ClickItem(m.lvCurrent, 1);
    EXPECT_TRUE(RowButtons(m, false, false, false, false));
    user::ClickItem(m.lvCompleted, 2);
    user::Press(m.cmdDelCompleted);
    EXPECT_EQ(m.lvCompleted.ListCount(), 1);
    user::ClickItem(m.lvCompleted, 1);
    // The selected line has to match the one in the file exactly, so no empty seventh field may be
    // added for the missing flag.
    EXPECT_EQ(m.SelectedCompletedLine(), done);  // six fields, no flag
    frame.answers = {zt::mb::kAnswerNo};
    user::Press(m.cmdClearCompleted);
    EXPECT_TRUE(m.cmdDelCompleted.Enabled());  // No to Clear All changes no button
    user::Press(m.cmdClearCompleted);
    EXPECT_EQ(m.lvCompleted.ItemText(1), "<None>");
    EXPECT_FALSE(m.cmdClearCompleted.Enabled());
    m.Unload();
  });
  // Clearing all removes the list file itself, not just its lines, while the audio file it named
  // stays.
  EXPECT_FALSE(audiospooler::JobList(completed + audiospooler::kCompletedJobsFile).Exists());
  EXPECT_TRUE(zt::files::IsRegularFile(completed + "A.mp3"));
}

TEST_F(MonitorTest, EmptyAndBlankLists) {
  // Lines with nothing in them count as no entries and give the "<None>" row. Lines holding only
  // blanks, as in the completed list below, give neither a job nor that row, and Clear All stays
  // available.
  zt::testing::WriteFile(pending + audiospooler::kPendingJobsFile, "\r\n\r\n");
  zt::testing::WriteFile(completed + audiospooler::kCompletedJobsFile, "   \r\n");
  // The job in work has a file of its own in the pending folder, with a line of the same form, so
  // its output name is again in column 3.
  zt::testing::WriteFile(pending + audiospooler::kCurrentJobFile, PendingLine("Now"));
  Run([&](frmMP3Spooler& m) {
    EXPECT_EQ(m.lvPending.ItemText(1), "<None>");
    EXPECT_EQ(m.lvCompleted.ListCount(), 0);  // blank lines: no row at all
    EXPECT_TRUE(m.cmdClearCompleted.Enabled());
    EXPECT_EQ(m.lvCurrent.SubItem(1, 3), "Now.mp3");
    m.Unload();
  });
}

}  // namespace
}  // namespace audioexport
